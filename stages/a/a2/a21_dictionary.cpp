#include "stages/a/a2/a21_dictionary.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "stages/a/a2/a2_record.h"
#include "stages/common/stage.h"
#include "platform/cp1252.h"
#include "stages/common/fields.h"
#include "stages/common/recio.h"
#include "stages/common/routines.h"
#include "stages/common/units.h"

namespace a21 {

namespace {

using Word = A21Tables::Word;

// The index starts small and grows four times whenever it is half full,
// so that a probe stays short however many forms the corpus has (four
// times rather than twice: fewer fresh pages on the way to its last size).
constexpr std::size_t kFirstIndexSlots = std::size_t{1} << 13;

// Hash of a form held blank-padded in kFormWidth bytes, and of its length.
// Only the 8-byte words that the length reaches are mixed: the rest are
// blanks for every form of a given length.
std::uint32_t hash_of(const char* form, int len) {
    std::uint64_t h = static_cast<std::uint64_t>(len) * 0x9E3779B97F4A7C15ull;
    const int words = std::clamp((len + 7) / 8, 1, kFormWidth / 8);
    for (int i = 0; i < words; ++i) {
        std::uint64_t w;
        std::memcpy(&w, form + 8 * i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    return static_cast<std::uint32_t>(h);
}

// The form as the table holds it: kFormWidth bytes, blank-padded.
struct PaddedForm {
    char bytes[kFormWidth];
    explicit PaddedForm(std::string_view form) {
        std::memset(bytes, ' ', kFormWidth);
        std::copy_n(form.begin(), std::min<size_t>(form.size(), kFormWidth), bytes);
    }
};

// The two forms of kFormWidth bytes are equal: asked for nearly every word
// of the corpus, so compared 16 bytes at a time.
bool same_form(const char* a, const char* b) {
#if defined(__SSE2__)
    static_assert(kFormWidth == 32);
    const __m128i* x = reinterpret_cast<const __m128i*>(a);
    const __m128i* y = reinterpret_cast<const __m128i*>(b);
    const __m128i low = _mm_cmpeq_epi8(_mm_loadu_si128(x), _mm_loadu_si128(y));
    const __m128i high = _mm_cmpeq_epi8(_mm_loadu_si128(x + 1), _mm_loadu_si128(y + 1));
    return _mm_movemask_epi8(_mm_and_si128(low, high)) == 0xFFFF;
#else
    return std::memcmp(a, b, kFormWidth) == 0;
#endif
}

std::uint16_t tag_of(std::uint32_t hash) { return static_cast<std::uint16_t>(hash >> 16); }

// The entry of the form, 0 when absent; `slot` gets the index slot where
// the form is or would go.
// (inline: asked for every word, it is worth its place in the reading loop)
inline int probe(const A21Tables& t, const char* form, int len, std::uint32_t hash, std::size_t& slot) {
    const std::size_t mask = t.index.size() - 1;
    const std::uint16_t tag = tag_of(hash);
    std::size_t i = hash & mask;
    while (true) {
        const A21Tables::Slot s = t.index[i];
        if (s.entry == 0) break;
        if (s.tag == tag &&
            same_form(t.forms.data() + static_cast<size_t>(s.entry) * kFormWidth, form) &&
            t.lengths[s.entry] == len) {
            slot = i;
            return s.entry;
        }
        i = (i + 1) & mask;
    }
    slot = i;
    return 0;
}

// Four times the slots, the forms placed again.
void grow_index(A21Tables& t) {
    std::vector<A21Tables::Slot> larger(4 * t.index.size());
    const std::size_t mask = larger.size() - 1;
    for (const A21Tables::Slot s : t.index) {
        if (s.entry == 0) continue;
        const std::uint32_t hash =
            hash_of(t.forms.data() + static_cast<size_t>(s.entry) * kFormWidth, t.lengths[s.entry]);
        std::size_t i = hash & mask;
        while (larger[i].entry != 0) i = (i + 1) & mask;
        larger[i] = s;
    }
    t.index.swap(larger);
}

// Number 1..9 of a separator, 0 for any other character: a table, as it
// is asked for the last byte of every word.
constexpr std::array<unsigned char, 256> kSeparatorNumbers = [] {
    std::array<unsigned char, 256> n{};
    for (size_t i = 0; i < kSeparators.size(); ++i) n[static_cast<unsigned char>(kSeparators[i])] = i + 1;
    return n;
}();
int separator_number(char c) { return kSeparatorNumbers[static_cast<unsigned char>(c)]; }

// Position of the first " *" of the text: a star is rare, a blank is not.
size_t find_blank_star(std::string_view text) {
    for (size_t from = 1; from < text.size();) {
        const void* star = std::memchr(text.data() + from, '*', text.size() - from);
        if (star == nullptr) break;
        const size_t at = static_cast<size_t>(static_cast<const char*>(star) - text.data());
        if (text[at - 1] == ' ') return at - 1;
        from = at + 1;
    }
    return std::string_view::npos;
}

// The blanks of a text field of kTextWidth columns as bits, 64 a word,
// with blanks beyond the field.
class BlankBits {
public:
    explicit BlankBits(const char* text) {
        for (int w = 0; w < kWords; ++w) {
            std::uint64_t bits = 0;
#if defined(__SSE2__)
            const __m128i blank = _mm_set1_epi8(' ');
            for (int k = 0; k < 64; k += 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 64 * w + k));
                const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, blank)));
                bits |= static_cast<std::uint64_t>(mask) << k;
            }
#else
            for (int k = 0; k < 64; ++k) bits |= static_cast<std::uint64_t>(text[64 * w + k] == ' ') << k;
#endif
            bits_[w] = bits;
        }
        bits_[kWords] = ~std::uint64_t{0};
    }
    // The first column from `from` on that is not a blank (kTextWidth or
    // more when none).
    size_t next_word(size_t from) const { return next(from, ~std::uint64_t{0}); }
    // The first blank from `from` on.
    size_t next_blank(size_t from) const { return next(from, 0); }

private:
    static constexpr int kWords = kTextWidth / 64;
    size_t next(size_t from, std::uint64_t flip) const {
        size_t w = from / 64;
        if (w > kWords) return from;
        std::uint64_t m = (bits_[w] ^ flip) & (~std::uint64_t{0} << (from % 64));
        while (m == 0) {
            if (++w > kWords) return 64 * (kWords + 1);
            m = bits_[w] ^ flip;
        }
        return 64 * w + static_cast<size_t>(__builtin_ctzll(m));
    }
    std::uint64_t bits_[kWords + 1];
};

// The form of n bytes at `from` (which has kFormWidth bytes readable), in
// kFormWidth columns blank-padded: a fixed-size copy.
void copy_form(char* form, const char* from, int n) {
#if defined(__SSE2__)
    static_assert(kFormWidth == 32);
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i count = _mm_set1_epi8(static_cast<char>(n));
    for (int half = 0; half < 2; ++half) {
        const __m128i column = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        const __m128i in_form =
            _mm_cmplt_epi8(_mm_add_epi8(column, _mm_set1_epi8(static_cast<char>(16 * half))), count);
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * half));
        const __m128i out = _mm_or_si128(_mm_and_si128(in_form, bytes), _mm_andnot_si128(in_form, blank));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(form + 16 * half), out);
    }
#else
    std::memcpy(form, from, kFormWidth);
    std::memset(form + n, ' ', kFormWidth - n);
#endif
}

void store(A21Tables& t, int entry, std::string_view form, int len) {
    char* slot = t.forms.data() + static_cast<size_t>(entry) * kFormWidth;
    std::memset(slot, ' ', kFormWidth);
    std::memcpy(slot, form.data(), std::min<size_t>(form.size(), kFormWidth));
    t.lengths[entry] = len;
}

// Adds the form (kFormWidth bytes) at the free slot `slot` that probe gave.
int add_at(A21Tables& t, const char* form, int len, std::uint32_t hash, std::size_t slot) {
    if (t.entries >= kMaxEntries) {
        io::write(io::Console, "(1X,A,'éliminé')", std::string(form, kFormWidth));
        t.dropped.emplace(form, kFormWidth);
        return 0;
    }
    int e = ++t.entries;
    store(t, e, std::string_view(form, kFormWidth), len);
    t.index[slot] = {static_cast<std::uint16_t>(e), tag_of(hash)};
    if (2 * static_cast<std::size_t>(++t.indexed) > t.index.size()) grow_index(t);
    return e;
}

}  // namespace

namespace {

constexpr size_t kTableEntries = static_cast<size_t>(kSlots) + 1;
constexpr size_t kFrequencyBytes = kTableEntries * sizeof(long);
constexpr size_t kLengthBytes = kTableEntries * sizeof(int);
static_assert(kFrequencyBytes % alignof(int) == 0);

}  // namespace

A21Tables::A21Tables()
    : table_block(kFrequencyBytes + kLengthBytes + kTableEntries * kFormWidth),
      frequencies(reinterpret_cast<long*>(table_block.data()), kTableEntries),
      lengths(reinterpret_cast<int*>(table_block.data() + kFrequencyBytes), kTableEntries),
      forms(reinterpret_cast<char*>(table_block.data() + kFrequencyBytes + kLengthBytes),
            kTableEntries * kFormWidth),
      index(kFirstIndexSlots),
      words(kTextWidth / 2 + 1) {}

void init_separators(A21Tables& t) {
    // Stored without an index slot: the separators are never looked up.
    for (int u = 1; u <= 9; ++u) {
        std::string form = "P_";
        form.push_back(kSeparators[u - 1]);
        store(t, u, form, 4);
    }
    t.entries = 9;
}

int find_form(const A21Tables& t, std::string_view form, int len) {
    const PaddedForm f(form);
    std::size_t slot;
    return probe(t, f.bytes, len, hash_of(f.bytes, len), slot);
}

int add_form(A21Tables& t, std::string_view form, int len) {
    const PaddedForm f(form);
    const std::uint32_t hash = hash_of(f.bytes, len);
    // A new entry even for a form already there (callers look first).
    const std::size_t mask = t.index.size() - 1;
    std::size_t slot = hash & mask;
    while (t.index[slot].entry != 0) slot = (slot + 1) & mask;
    return add_at(t, f.bytes, len, hash, slot);
}

void read_record(A21Tables& t, std::string_view field, std::string_view text_in, RecordNumbers& out) {
    out.numbers.clear();
    out.uci = 0;
    // The text field has kTextWidth columns; the blanks that pad a shorter
    // record are implied rather than stored.
    std::string_view text = text_in.substr(0, kTextWidth);
    const size_t star = find_blank_star(text);
    // A unit without starred words has its number alone after "**** *".
    out.starred = star != std::string_view::npos || field == "**** ";
    if (out.starred) {
        // The number's field runs to the first blank. A word typed without
        // "*" right after "****" or after the number of a numbered line is
        // joined to the number by the segmentation ("0007_a"): it stays in
        // that field, as the editor's check warns, and the number is what
        // stands before the "_".
        std::string_view number_field = text.substr(0, text.find(' '));
        number_field = number_field.substr(0, number_field.find('_'));
        std::string number = a2::pad(number_field, 8);
        long uci = 0;
        if (!a2::read_int(number, uci)) {
            io::write(io::Console, "(a,1x,a)", std::string(field), std::string(a2::trim_right(text)));
            tvr::stop("### A21 : Erreur dans une ligne étoilée !");
        }
        if (uci < 1) {
            io::write(io::Console, "(a,a)", "Erreur dans le numéro d'uci !", a2::pad(text, 60));
            tvr::stop("### A21: Erreur dans le numéro d'uci !");
        }
        out.uci = uci;
        text = star != std::string_view::npos ? text.substr(star + 1) : std::string_view();
    }
    // The words are cut out first, with their hashes, and their index
    // slots and entries fetched ahead of the look-ups: most of the time of
    // a look-up is the wait for memory, and waits for the words of a
    // record overlap that way.
    Word* const words = t.words.data();
    int count = 0;
    size_t overflow = std::string_view::npos;  // start of a word that fills the field
    // The text, blank-padded far enough for a whole form to be copied from
    // any column, and its blanks as bits: the words are found by counting
    // bits rather than byte by byte.
    char padded[kTextWidth + kFormWidth];
    std::copy(text.begin(), text.end(), padded);
    std::memset(padded + text.size(), ' ', sizeof padded - text.size());
    BlankBits blanks(padded);
    size_t i = 0;
    while (true) {
        const size_t start = blanks.next_word(i);
        if (start >= text.size()) break;
        i = blanks.next_blank(start);
        if (i >= static_cast<size_t>(kTextWidth)) {
            // The word runs to the last column of the field (a starred
            // record's text, moved left, always ends in blanks).
            overflow = start;
            break;
        }
        Word& w = words[count];
        char* form = w.form;
        int len = static_cast<int>(i - start);
        const char* from = padded + start;
        if (len > kMaxFormLength) {
            copy_form(form, from, kMaxFormLength - 1);
            form[kMaxFormLength - 1] = '<';
            len = kMaxFormLength;
        } else {
            copy_form(form, from, len);
        }
        int u = separator_number(form[len - 1]);
        if (u != 0) {
            form[--len] = ' ';
            ++t.frequencies[u];
            if (len == 0) continue;
            if (u >= 8) {
                // An end-of-line mark may follow a separator of its own.
                int v = separator_number(form[len - 1]);
                if (v != 0) {
                    form[--len] = ' ';
                    ++t.frequencies[v];
                    if (len == 0) continue;
                }
            }
        }
        w.length = len;
        w.separator = u;
        w.hash = hash_of(form, len);
        __builtin_prefetch(&t.index[w.hash & (t.index.size() - 1)]);
        ++count;
    }
    for (int k = 0; k < count; ++k) {
        const int e = t.index[words[k].hash & (t.index.size() - 1)].entry;
        __builtin_prefetch(t.forms.data() + static_cast<size_t>(e) * kFormWidth);
        __builtin_prefetch(&t.frequencies[e], 1);
        __builtin_prefetch(&t.lengths[e]);
    }
    // Room for an entry and a separator a word, written through a pointer
    // rather than pushed one by one.
    out.numbers.resize(2 * static_cast<size_t>(count));
    int* put = out.numbers.data();
    for (int k = 0; k < count; ++k) {
        const Word& w = words[k];
        if (!out.starred) ++t.occurrences;
        std::size_t slot;
        int e = probe(t, w.form, w.length, w.hash, slot);
        if (e != 0) {
            ++t.frequencies[e];
        } else {
            e = add_at(t, w.form, w.length, w.hash, slot);
            if (e == 0) continue;
            t.frequencies[e] = 1;
            if (!out.starred) ++t.distinct;
        }
        *put++ = e;
        if (w.separator != 0) *put++ = w.separator;
    }
    out.numbers.resize(static_cast<size_t>(put - out.numbers.data()));
    if (overflow != std::string_view::npos) {
        io::write_list(io::Console, static_cast<int>(overflow) + 1, static_cast<int>(i),
                       std::string(a2::trim_right(text)));
        tvr::stop("### A2: Erreur dans la définition du mot");
    }
}

std::vector<std::string> L_DICIN(A21Tables& t, const std::vector<std::string>& dicin, long* bad_line) {
    std::vector<std::string> copied;
    for (std::size_t i = 0; i < dicin.size(); ++i) {
        const std::string& record = dicin[i];
        if (a2::at(record, 11) == 's') break;
        int last = tvr::S_LONG(record, 60);
        int len = last - 36;
        if (len <= 0) {
            io::write(io::Console, "(a)", a2::pad(record, 60));
            io::write_list(io::Console, "lm =", len, " m2 =", last, " kmo =", t.entries);
            if (bad_line) *bad_line = static_cast<long>(i) + 1;
            tvr::stop("### A2:L_DICIN:Erreur / définition du mot");
        }
        std::string form = a2::pad(std::string_view(record).substr(36, len), kFormWidth);
        if (find_form(t, form, len) != 0) continue;
        int e = add_form(t, form, len);
        if (e == 0) continue;
        std::string out;
        a2::put_int(out, e, 5);
        out += record.substr(5, last - 5);
        copied.push_back(std::move(out));
    }
    io::write_list(io::Console, "Nombre de mots dans DICIN :", t.entries);
    return copied;
}

int TYPE_RED(std::string_view stage_line) {
    for (const char* line :
         {" ", "* Type de réduction : ", " ", "0 : Pas de reconnaissance ;",
          "1 : reconnaissance des formes usuelles ;", "2 : reconnaissance et réduction des formes usuelles ;",
          "3 : + réduction des autres formes ;", " ", "**** votre choix ?", " "})
        io::write(io::Console, "(a)", cp1252::from_source(line));
    long type = 0;
    if (!a2::read_int(a2::cols(stage_line, 3, 6), type) || type < 0 || type > 3)
        tvr::stop("### A2: Erreur dans la valeur du paramètre A21 !");
    io::write_list(io::Console, type);
    io::write(io::Console, "(a)", " ");
    return static_cast<int>(type);
}

Closing close_entries(A21Tables& t, bool dicin, int first_corpus_entry) {
    std::vector<std::string> records;
    Closing c =
        close_entries(t, dicin, first_corpus_entry, [&](std::string_view r) { records.emplace_back(r); });
    c.records = std::move(records);
    return c;
}

Closing close_entries(A21Tables& t, bool dicin, int first_corpus_entry,
                      const std::function<void(std::string_view)>& emit) {
    Closing c;
    std::string out;
    c.histogram.assign(kHistogram + 1, 0);
    for (int r = 1; r <= t.entries; ++r) {
        long f = t.frequencies[r];
        std::string_view form = t.form(r);
        if (r > 9) {
            c.maximum = std::max(c.maximum, f);
            if (form[0] != '*' && f >= 1 && f <= kHistogram) ++c.histogram[f];
        }
        if (f > kFrequencyCap) {
            io::write(io::Console, "(a,a,a)", "*** Attention : fréquence de ", std::string(form), " > 65000");
            f = kFrequencyCap;
            t.frequencies[r] = f;
        }
        std::string_view text = form.substr(0, t.lengths[r]);
        out.clear();
        if (!dicin) {
            a2::put_hex(out, r, 4);
            a2::put_hex(out, f, 4);
            out += text;
        } else if (r <= 9 || r >= first_corpus_entry) {
            a2::put_int(out, r, 5);
            a2::put_int(out, f, 5);
            if (r <= 9)
                out += "z     ";
            else if (form[0] == '*')
                out += "s     ";
            else
                out += "w   U ";
            out += a2::pad(form, 20);
            out += text;
        } else {
            continue;  // the records of "DICIN" were copied as they were read
        }
        emit(out);
    }
    return c;
}

long mean_frequency(long occurrences, long distinct) {
    if (distinct == 0) return 0;
    return static_cast<long>(static_cast<double>(occurrences) / static_cast<double>(distinct) + 0.5);
}

std::vector<FrequencyClass> frequency_classes(const Closing& c, long occurrences, long distinct,
                                              long& cumulated_occurrences) {
    std::vector<FrequencyClass> classes;
    long step = occurrences / 10;
    long bound = std::min<long>(c.maximum, kClassBound);
    long threshold = step;
    int number = 0;
    long cum_occ = 0, cum_forms = 0;
    for (long f = 1; f <= bound; ++f) {
        cum_occ += c.histogram[f] * f;
        cum_forms += c.histogram[f];
        if (cum_occ > threshold) {
            // One step only, even when the count has passed several.
            threshold += step;
            ++number;
            float p_occ = occurrences == 0
                              ? 0.0f
                              : 100.0f * static_cast<float>(cum_occ) / static_cast<float>(occurrences);
            float p_forms =
                distinct == 0 ? 0.0f : 100.0f * static_cast<float>(cum_forms) / static_cast<float>(distinct);
            classes.push_back({number, f, cum_forms, cum_occ, p_occ, p_forms});
        }
    }
    cumulated_occurrences = cum_occ;
    return classes;
}

namespace {

constexpr int kA1Stc = 1, kDicin = 13, kDico = 2, kNum = 3, kMot = 222, kA0Stc = 14;
constexpr int kTrace = tvr::units::kTrace, kReport = tvr::units::kReport;
// A corpus of that many occurrences or fewer is too small to analyse.
constexpr long kFewestOccurrences = 10;

// The segment lines of "A0_STC" as the second pass of Tvr_A1 reads them
// (neither a starred line, nor blank, nor opening with "&"): Tvr_A1 writes
// one coded segment for each.
long stc_segments(const std::string& path, std::string& opened) {
    io::open(kA0Stc, path, io::Status::Old);
    opened = io::path_of(kA0Stc);
    io::detail::Unit& in = io::detail::unit(kA0Stc);
    std::string_view record;
    long segments = 0;
    while (in.next_record(record) == io::Rd::Ok) {
        std::string_view text = record.size() > 6 ? record.substr(6, kTextWidth) : std::string_view();
        const std::size_t last = text.find_last_not_of(' ');
        if (last == std::string_view::npos || text[0] == '&') continue;
        text = text.substr(0, last + 1);
        // (a unit without starred words has its number alone after "**** *")
        if (text.find('*') == std::string_view::npos && !record.starts_with("**** *")) ++segments;
    }
    io::close(kA0Stc);
    return segments;
}

// The records that one record of "A1_STC" gives to "A2_num", gathered with
// their line ends (the unit's files end their lines with CR LF) and handed
// to the unit's buffer at once: about one record per word of the corpus,
// too many for the layout interpreter or a buffer request each.
class NumRecords {
public:
    explicit NumRecords(int unit) : u_(io::detail::unit(unit)) {}
    // An integer right-aligned in W columns ("Iw").
    template <int W>
    void number(long value) {
        static_assert(W >= 1 && W <= 9);
        char* p = grow(W);
        if (value >= 0 && value < kFits[W]) {
            // Every digit, then blanks for the leading zeros: a fixed
            // number of steps whatever the value.
            auto v = static_cast<std::uint32_t>(value);
            char digits[W];
            for (int k = W - 1; k >= 0; --k) {
                digits[k] = static_cast<char>('0' + v % 10);
                v /= 10;
            }
            int blanks = W - 1;
            for (int k = 1; k < W; ++k) blanks -= value >= kFits[k];
            for (int k = 0; k < W; ++k) p[k] = k < blanks ? ' ' : digits[k];
        } else {
            io::detail::put_int(p, W, -1, value);
        }
    }
    // An entry number ("I5"). Nearly every word of the corpus gives one and
    // the same entries come back again and again: the columns of each are
    // made at its first use and copied after.
    void entry(int value) {
        if (value < 0 || value >= kSlots) {
            number<5>(value);
            return;
        }
        std::uint64_t& columns = entry_columns_[value];
        if (columns == 0) {
            // (never 0 once made: its bytes are digits and blanks)
            number<5>(value);
            std::memcpy(&columns, block_.data() + size_ - 7, 5);
            return;
        }
        std::memcpy(grow(5), &columns, 5);
    }
    // A record of text: a, then b.
    void text(std::string_view a, std::string_view b = {}) {
        char* p = grow(a.size() + b.size());
        std::copy(a.begin(), a.end(), p);
        std::copy(b.begin(), b.end(), p + a.size());
    }
    // Hands the records gathered to the unit.
    void flush() {
        if (size_ == 0) return;
        // The unit adds the last line end.
        char* p = u_.record_space(size_ - 2);
        std::memcpy(p, block_.data(), size_ - 2);
        u_.record_done();
        size_ = 0;
    }

private:
    // Room for a record of n bytes and its line end.
    char* grow(size_t n) {
        if (size_ + n + 2 > block_.size()) block_.resize(std::max(2 * block_.size(), size_ + n + 2));
        char* p = block_.data() + size_;
        p[n] = '\r';
        p[n + 1] = '\n';
        size_ += n + 2;
        return p;
    }
    // The values that fit in w columns: below 10^w.
    static constexpr long kFits[] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};
    io::detail::Unit& u_;
    tvr::TableVector<std::uint64_t> entry_columns_ = tvr::TableVector<std::uint64_t>(kSlots);
    std::vector<char> block_ = std::vector<char>(4096);
    size_t size_ = 0;
};

}  // namespace

namespace {

// 49999 as "49 999".
std::string grouped(long n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string dropped_forms_notice(const A21Tables& t) {
    if (t.dropped.empty()) return {};
    long starred = 0;
    for (const std::string& form : t.dropped) starred += form[0] == '*' ? 1 : 0;
    const long forms = static_cast<long>(t.dropped.size()) - starred;
    return "*** Tvr_A21 : le dictionnaire des formes est plein (" + grouped(kMaxEntries) +
           " entrées au plus) : " + grouped(forms) + (forms > 1 ? " formes distinctes" : " forme distincte") +
           " et " + grouped(starred) + (starred > 1 ? " mots étoilés" : " mot étoilé") +
           " du corpus n'y sont pas entrés et ne comptent pas dans l'analyse.";
}

void CALC_DICO(tvr::StageContext& ctx) {
    A21Tables t;
    io::write(io::Console, "(a)", "  ");
    io::write(io::Console, "(a,a)", "+++ Opération A2 : Dictionnaire des formes et", " réduction");
    io::write(io::Console, "(a)", " ");
    io::write(io::Console, "(a)", "---> Recherche des Formes Brutes");
    const tvr::ParLine& par = ctx.par();
    const std::string folder = par.corpus_folder();
    TYPE_RED(par.line);
    const std::string a1_stc = folder + "A1_STC";
    if (!io::exists(a1_stc)) {
        io::write(io::Console, "(a)", "Le fichier est introuvable...");
        io::write(io::Console, "(a)", a1_stc);
        ctx.stop("### A2: A1_STC est introuvable!");
    }
    io::write(io::Console, "(a)", "*** Nom du dossier de travail ?");
    io::write(io::Console, "(a)", " ");
    io::write_list(io::Console, folder, par.corpus_len);
    io::write(io::Console, "(a)", " ");
    ctx.report("A2: Calcul du dictionnaire", " ");

    const bool dicin = io::exists(folder + "DICIN");
    io::open(kA1Stc, a1_stc, io::Status::Old);
    io::open(kDico, folder + (dicin ? "A2_DICO" : "A2_dic1"), io::Status::Replace);
    io::open(kNum, folder + "A2_num", io::Status::Replace);
    io::open(kMot, folder + "A2_Mot", io::Status::Replace);
    init_separators(t);
    io::write(io::Console, "(a)", "...");
    int first_corpus_entry = t.entries + 1;
    if (dicin) {
        std::vector<std::string> records;
        // The user's own file: its last line may lack its line end.
        io::open(kDicin, folder + "DICIN", io::kWordsByHand);
        std::string line;
        while (io::read_more(kDicin, "(a)", line)) records.push_back(line);
        io::close(kDicin);
        long bad_line = 0;
        std::vector<std::string> taken;
        try {
            taken = L_DICIN(t, records, &bad_line);
        } catch (const StageStop& stop) {
            io::stop_in_hand_file(stop, folder + "DICIN", bad_line);
        }
        for (const std::string& copied : taken) io::write(kDico, "(a)", copied);
        t.distinct = t.entries;
        first_corpus_entry = t.entries + 1;
    }
    // (the entries in use only: the pages beyond are still untouched)
    std::fill_n(t.frequencies.begin(), t.entries + 1, 0);
    const long dicin_entries = t.entries;

    // The pass over the coded segments. "A2_num" gets a record for about
    // every word of the corpus: its records go straight into the unit's
    // buffer, as "(5h   -1/i8)", "(i5)", "(5H99999)", "(8H       0)" and
    // "(3x,a)" would write them.
    io::detail::Unit& in = io::detail::unit(kA1Stc);
    NumRecords num(kNum);
    std::string_view record;
    RecordNumbers numbers;
    while (in.next_record(record) == io::Rd::Ok) {
        const std::string field = a2::cols(record, 1, 5);
        std::string_view text = record.size() > 6 ? record.substr(6, kTextWidth) : std::string_view();
        read_record(t, field, text, numbers);
        if (numbers.starred) {
            num.text("   -1");
            num.number<8>(numbers.uci);
        }
        for (int e : numbers.numbers) num.entry(e);
        num.text("99999");
        if (field == "**** ") {
            num.text("       0");
        } else {
            num.text("   ", field);
            ++t.segments;
        }
        num.flush();
    }
    io::write(io::Console, "(a)", "Sortie du dictionnaire");
    // Every segment of "A0_STC" is one coded segment: another count is a
    // file of another corpus, or one cut at a line end. The two files are
    // compared rather than the count of the trace, which a run of another
    // plan of this corpus folder leaves behind the files; the trace speaks
    // only for an "A0_STC" that is gone.
    const std::string a0_stc = folder + "A0_STC";
    if (io::exists(a0_stc)) {
        std::string opened;
        if (const long calibrated = stc_segments(a0_stc, opened); calibrated != t.segments)
            io::stop_disagreeing(io::path_of(kA1Stc), std::to_string(t.segments) + " segments de texte", opened,
                                 std::to_string(calibrated) + " segments de texte");
    } else if (const long counted = ctx.traced("$A13"); counted >= 0 && counted != t.segments) {
        io::stop_disagreeing(io::path_of(kA1Stc), std::to_string(t.segments) + " segments de texte", ctx.trace_path(),
                             "Tvr_A1 y a compté " + std::to_string(counted) + " segments de texte");
    }

    // Statistics of the vocabulary: report, trace values and "A2_Mot".
    ctx.report(" ", "$");
    if (dicin) {
        io::write_list(kReport, "### Utilisation du dictionnaire initial DICIN ###");
        io::write_list(kReport, "Nombre de formes dans DICIN                 :", dicin_entries);
        io::write_list(kReport, " ");
    }
    io::write_list(kReport, "Nombre de formes distinctes                 :", t.distinct);
    io::write_list(kReport, "Nombre d'occurrences                        :", t.occurrences);
    // Said only past the limit: below it the report is as it always was.
    if (const std::string notice = dropped_forms_notice(t); !notice.empty()) {
        const std::string said = cp1252::from_utf8(notice);
        io::write_list(kReport, said);
        tvr::leave_notice(said);
    }
    io::write_list(kMot, "Nombre de formes distinctes                 :", t.distinct);
    io::write_list(kMot, "Nombre d'occurrences                        :", t.occurrences);
    std::string none;
    tvr::S_VAL("  ", none, 0);
    tvr::HandedLines handed;
    io::write_list(io::Console, "Nombre d'occurrences        :", t.occurrences);
    io::write_list(io::Console, "Nombre de Segments de Texte  :", t.segments);
    io::write_list(io::Console, "Nombre de formes distinctes  :", t.distinct);
    const long starred_words = t.entries - 9 - t.distinct;
    io::write_list(io::Console, "Nombre de \"mots étoilés\"     :", starred_words);
    handed.add(io::format("(a,2i8,a)", "$A20", t.occurrences, t.segments, " Nbre d'occ./ Nbre segm."));
    handed.add(io::format("(a,2i6,2a)", "$A21", t.distinct, starred_words, " Nbre formes - Nbre", " mots étoilés"));
    const long mean = mean_frequency(t.occurrences, t.distinct);
    io::write_list(kReport, "Fréquence moyenne par forme                 :", mean);
    io::write_list(kMot, "Fréquence moyenne par forme                 :", mean);
    io::write_list(io::Console, "Fréquence moyenne par forme  :", mean);
    handed.add(io::format("(a,i6,a)", "$A22", mean, " Fréquence moyenne par mot"));

    io::detail::Unit& dico = io::detail::unit(kDico);
    Closing closing =
        close_entries(t, dicin, first_corpus_entry, [&](std::string_view r) { dico.put_record(r); });
    io::write_list(kReport, "Nombre de hapax                             :", closing.histogram[1]);
    io::write_list(kMot, "Nombre de hapax                             :", closing.histogram[1]);
    io::write_list(io::Console, "Fréquence maximum d'un mot   :", closing.maximum);
    handed.add(io::format("(a,i6,a)", "$A23", closing.maximum, " Fréquence maximum"));
    io::write_list(kReport, "Fréquence maximum d'une forme               :", closing.maximum);
    io::write_list(kReport, " ");
    io::write_list(kMot, "Fréquence maximum d'une forme               :", closing.maximum);
    io::write_list(kMot, " ");

    io::write(io::Console, "(a)", " ");
    long cumulated = 0;
    for (const FrequencyClass& c : frequency_classes(closing, t.occurrences, t.distinct, cumulated)) {
        io::write(io::Console, "(1x,i5,a,i5,a,i6,a,f6.2,a)", c.forms, " formes de freq. ²", c.frequency,
                  "; Nbre occ.:", c.occurrences, " soit", c.percent_occurrences, "%");
        handed.add(io::format("(a,i1,1x,2i6,I8,a)", "$A24", c.number, c.frequency, c.forms, c.occurrences,
                              " Fréq. Nbre-mots Nbre-occ."));
        io::write(kReport, "(f6.2,a,i6,a,f6.2,a)", c.percent_forms, "% des formes de fréq. <", c.frequency,
                  " recouvrent", c.percent_occurrences, "% des occur.;");
    }
    io::write_list(io::Console, "Nombre d'occurrences :", cumulated);
    // The stop says the count and the threshold, and names an empty corpus
    // as such.
    if (cumulated <= kFewestOccurrences)
        tvr::stop_for_size("A21", cumulated == 0
                                      ? "aucune occurrence : le corpus est vide, ou n'a que des lignes étoilées"
                                      : std::to_string(cumulated) + (cumulated == 1 ? " occurrence" : " occurrences") +
                                            " ; l'analyse en demande plus de " +
                                            std::to_string(kFewestOccurrences));
    io::write_list(kReport, " ");
    io::endfile(kTrace);
    io::close(kTrace);
    handed.save(folder + std::string(tvr::protocol::results::kHandedA));
    io::endfile(kReport);
    io::close(kReport);
    io::write(io::Console, "(a)", " ");
    io::write(io::Console, "(a)", "* Fin du calcul du dictionnaire ");
    io::close(kA1Stc);
    io::endfile(kDico);
    io::close(kDico);
    io::endfile(kNum);
    io::close(kNum);
    io::endfile(kMot);
    io::close(kMot);
}

}  // namespace a21
