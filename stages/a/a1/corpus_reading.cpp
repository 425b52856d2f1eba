// First pass of Tvr_A1: reads the corpus line by line, recognises and
// numbers the starred lines that open the initial units, gathers the text
// lines into blocks for fragment cutting, and ends with the segments of
// "A0_segm0".

#include "stages/a/a1/tables.h"
#include "stages/common/corpus_print.h"

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/recio.h"
#include "stages/common/stage.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace a1 {

// ------------------------------------------------------------ corpus lines

namespace {

constexpr std::size_t kPiece = 1 << 16;  // small enough to stay in the cache
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Length of the run of ASCII bytes that starts at p (at most n): most of a
// French text, looked at sixteen bytes at a time where the machine can.
std::size_t ascii_run(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
        if (high != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
    }
#endif
    for (std::uint64_t w; i + 8 <= n; i += 8) {
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull) break;
    }
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

// Decodes UTF-8 to the code page as cp1252::from_utf8 does (characters the
// code page lacks folded as it folds them), appending to
// `out` (or only counting, when null): a byte that is no part of a valid
// sequence is taken on its own as Windows-1252, that is kept as it is. The
// census counts as cp1252::census_utf8 does; `offset` is where `in` starts
// in the file.
// `added` (when given) receives the offsets, counted from `base` at the
// start of what this call writes, of the letters that a ligature adds, and
// `dropped` those of the byte after each character that writes nothing (a
// combining mark, a zero-width character): the user typed them all.
void decode_utf8(std::string_view in, std::string* out, cp1252::Utf8Census& census, std::size_t offset,
                 std::vector<std::size_t>* added = nullptr, std::size_t base = 0,
                 std::vector<std::size_t>* dropped = nullptr) {
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const std::size_t n = in.size();
    // The text never grows: written in place after what `out` holds.
    const std::size_t held = out ? out->size() : 0;
    if (out) out->resize(held + n);
    char* const begin = out ? out->data() + held : nullptr;
    char* o = begin;
    std::size_t i = 0;
    while (i < n) {
        const std::size_t run = ascii_run(p + i, n - i);
        if (o) {
            std::memcpy(o, p + i, run);
            o += run;
        }
        i += run;
        if (i == n) break;
        char32_t v;
        std::size_t len;
        if (p[i] >= 0xC2 && p[i] <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
            // Two bytes, always valid: the accented letters of most texts,
            // decoded here rather than by the general reading.
            v = static_cast<char32_t>(((p[i] & 0x1F) << 6) | (p[i + 1] & 0x3F));
            len = 2;
        } else {
            len = cp1252::utf8_char_at(in, i, v);
        }
        if (len == 0) {
            if (census.invalid++ == 0) census.first_invalid = offset + i;
            if (o) *o++ = static_cast<char>(p[i]);
            ++i;
            continue;
        }
        if (census.characters++ == 0) census.first_character = offset + i;
        i += len;
        const int b = v >= 0xA0 && v <= 0xFF ? static_cast<int>(v) : cp1252::from_unicode(v);
        if (b >= 0) {
            if (o) *o++ = static_cast<char>(b);
            continue;
        }
        // Pasted text: a combining mark joins the letter before it (in this
        // piece or at the end of the text held), a ligature gives its
        // letters (no more bytes than its own three), a zero-width
        // character nothing.
        if (cp1252::is_combining_mark(v)) {
            if (o && o > out->data()) {
                const unsigned char c = cp1252::compose(static_cast<unsigned char>(o[-1]), v);
                if (c != 0) o[-1] = static_cast<char>(c);
            }
            if (o && dropped) dropped->push_back(base + static_cast<std::size_t>(o - begin));
            continue;
        }
        char folded[3];
        const int k = cp1252::fold_lacking(v, folded);
        if (k == 0) {
            if (o && dropped) dropped->push_back(base + static_cast<std::size_t>(o - begin));
            continue;
        }
        if (k < 0) {
            ++census.lacking;
            if (o) *o++ = cp1252::is_fullwidth_digit(v) ? cp1252::kFullWidthDigit : ' ';
            continue;
        }
        if (o) {
            if (added)
                for (int j = 1; j < k; ++j) added->push_back(base + static_cast<std::size_t>(o - begin) + j);
            std::memcpy(o, folded, static_cast<std::size_t>(k));
            o += k;
        }
    }
    if (out) out->resize(held + static_cast<std::size_t>(o - begin));
}

// Where a piece that the file continues may be cut so that no character is
// split: before the first byte of its last character, or after a last ASCII
// byte; the whole piece when it ends in more continuation bytes than a
// character has (none of them can belong to a character the next piece ends).
std::size_t utf8_cut(std::string_view piece) {
    const std::size_t n = piece.size();
    for (std::size_t j = n; j > 0 && n - j < 4; --j) {
        const auto c = static_cast<unsigned char>(piece[j - 1]);
        if (c < 0x80) return j;
        if (c >= 0xC0) return j - 1;
    }
    return n;
}

// The line (from 1) that holds the byte at `offset` of the file.
std::size_t line_at(int fd, std::size_t offset) {
    std::string buffer(kPiece, '\0');
    std::size_t line = 1;
    for (std::size_t at = 0; at < offset;) {
        const ssize_t r = ::pread(fd, buffer.data(), std::min(kPiece, offset - at), static_cast<off_t>(at));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        line += static_cast<std::size_t>(std::count(buffer.data(), buffer.data() + r, '\n'));
        at += static_cast<std::size_t>(r);
    }
    return line;
}

}  // namespace

CorpusFile::~CorpusFile() {
    if (fd_ >= 0) ::close(fd_);
}

// Fills raw_ after the carry with up to a piece of the file; the count of
// bytes now held, and `eof` when the file has no more; npos on a failure.
std::size_t CorpusFile::read_piece() {
    raw_.resize(kPiece);
    std::size_t have = carry_;
    while (have < kPiece) {
        const ssize_t r = ::read(fd_, raw_.data() + have, kPiece - have);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            raw_.clear();
            return std::string::npos;
        }
        if (r == 0) break;
        if (hashing_) {
            hash_.update(raw_.data() + have, static_cast<std::size_t>(r));
            hashed_ += r;
        }
        have += static_cast<std::size_t>(r);
    }
    if (hashing_ && have < kPiece) read_whole_ = true;
    raw_.resize(have);
    carry_ = 0;
    return have;
}

bool CorpusFile::open(const std::string& path) {
    fd_ = ::open(fsx::resolve(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    // The first reading judges the whole file: how its non-ASCII bytes read
    // as UTF-8, the characters the code page lacks, and NUL bytes anywhere.
    cp1252::Utf8Census census;
    bool starts_with_bom = false;
    bool first = true;
    std::size_t offset = 0;  // of raw_[0] in the file
    for (;;) {
        const std::size_t n = read_piece();
        if (n == std::string::npos) return false;
        const bool last = n < kPiece;
        const std::string_view piece(raw_);
        if (first) {
            fault_ = cp1252::text_fault(piece);
        } else if (fault_ == cp1252::TextFault::None && std::memchr(piece.data(), '\0', n) != nullptr) {
            fault_ = cp1252::TextFault::Binary;
        }
        // A byte-order mark is valid UTF-8 but no character of the text.
        std::size_t from = 0;
        if (first && piece.substr(0, 3) == kBom) {
            starts_with_bom = true;
            from = kBom.size();
        }
        first = false;
        const std::size_t cut = last ? n : std::max(from, utf8_cut(piece));
        decode_utf8(piece.substr(from, cut - from), nullptr, census, offset + from);
        if (last) break;
        carry_ = n - cut;
        offset += cut;
        std::memmove(raw_.data(), raw_.data() + cut, carry_);
    }
    utf8_ = cp1252::reads_as_utf8(census.characters, census.invalid, starts_with_bom);
    bom_ = starts_with_bom;
    was_utf8_ = utf8_ && (starts_with_bom || census.characters > 0);
    lacking_ = utf8_ ? census.lacking : 0;
    invalid_ = utf8_ ? census.invalid : 0;
    first_invalid_line_ = invalid_ > 0 ? line_at(fd_, census.first_invalid) : 0;
    utf8_characters_ = utf8_ ? 0 : census.characters;
    first_utf8_line_ = utf8_characters_ > 0 ? line_at(fd_, census.first_character) : 0;
    carry_ = 0;
    first_ = true;
    hash_.reset();
    hashed_ = 0;
    hashing_ = true;
    read_whole_ = false;
    return ::lseek(fd_, 0, SEEK_SET) == 0;
}

std::string CorpusFile::print() const {
    if (!read_whole_) return {};
    return tvr::corpus_print::text(hashed_, hash_.digest());
}

bool CorpusFile::next(std::string& out) {
    const std::size_t n = read_piece();
    if (n == std::string::npos) tvr::stop("### A1: Le fichier ne peut pas être lu !");
    if (n == 0) return false;
    const bool last = n < kPiece;
    std::string_view piece(raw_);
    if (first_ && bom_) piece.remove_prefix(kBom.size());
    first_ = false;
    if (!utf8_) {
        out.append(piece);
        decoded_ += piece.size();
        return true;
    }
    const std::size_t cut = last ? piece.size() : utf8_cut(piece);
    cp1252::Utf8Census census;
    const std::size_t held = out.size();
    decode_utf8(piece.substr(0, cut), &out, census, 0, &added_, decoded_, &dropped_);
    decoded_ += out.size() - held;
    const std::size_t kept = piece.size() - cut;  // a character the next piece ends
    std::memmove(raw_.data(), raw_.data() + (n - kept), kept);
    carry_ = kept;
    return true;
}

namespace {

// A letter of Windows-1252.
bool is_letter(unsigned char c) {
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
    if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
    return c == 0x83 || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

constexpr char kSoftHyphen = '\xAD';

// A blank of the text other than the space (the characters the code page
// lacks are spaces already, as read).
bool other_blank(char c) { return c != ' ' && kBlanks.find(c) != std::string_view::npos; }

}  // namespace

namespace {

// Whether the line holds a soft hyphen, a backtick or a star: without
// them fold_line changes nothing. Every line of the corpus comes here, and
// most hold none: one look at sixteen bytes at a time for all three.
bool may_fold(std::string_view line) {
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t n = line.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i soft = _mm_set1_epi8(kSoftHyphen);
    const __m128i backtick = _mm_set1_epi8('`');
    const __m128i star = _mm_set1_epi8('*');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, soft), _mm_cmpeq_epi8(v, backtick)), _mm_cmpeq_epi8(v, star));
        if (_mm_movemask_epi8(hit) != 0) return true;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == static_cast<unsigned char>(kSoftHyphen) || p[i] == '`' || p[i] == '*') return true;
    return false;
}

}  // namespace

std::string_view fold_line(std::string_view line, std::string& room) {
    // The blanks before the first word and after the last one are spaces,
    // whatever their kinds and order: a line of them alone is all spaces.
    const LineWords words = line_words(line);
    const auto other_blanks = [line](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (other_blank(line[i])) return true;
        return false;
    };
    const bool edges = other_blanks(0, words.first) || other_blanks(words.end, line.size());
    if (!edges && !may_fold(line)) return line;
    if (words.blank() && !edges) return line;  // nothing in it to fold
    const std::size_t first = words.first;
    const bool soft = line.find(kSoftHyphen) != std::string_view::npos;
    const bool backtick = line.find('`') != std::string_view::npos;
    const bool starred = line.substr(first, kRecordWidth).find('*') != std::string_view::npos &&
                         line.find_first_of(kBlanks.substr(1)) != std::string_view::npos;
    if (!soft && !backtick && !starred && !edges) return line;
    room.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == kSoftHyphen) continue;
        if (c == '`' && !room.empty() && is_letter(static_cast<unsigned char>(room.back())) && i + 1 < line.size() &&
            is_letter(static_cast<unsigned char>(line[i + 1]))) {
            room += '\'';
            continue;
        }
        room += (starred || i < first || i >= words.end) && other_blank(c) ? ' ' : c;
    }
    // Folded, the line may hold "*" in columns it did not reach before.
    if (!starred && std::string_view(room).substr(first_word(room), kRecordWidth).find('*') != std::string::npos)
        for (char& c : room)
            if (other_blank(c)) c = ' ';
    return room;
}

bool CorpusLines::more() {
    if (!file_) return false;
    // Text before the oldest line a step back may return to is done with.
    std::size_t keep = backs_ > 0 ? back_[0] : next_;
    keep = std::min(keep, end());
    if (keep > base_) {
        text_.erase(0, keep - base_);
        base_ = keep;
    }
    return file_->next(text_);
}

std::optional<std::string_view> CorpusLines::read() {
    while (next_ >= end()) {
        if (!more()) {
            // Reading past the end leaves the position after the last line,
            // so that a step back returns to it.
            past_end_ = true;
            return std::nullopt;
        }
    }
    std::size_t from = next_;
    std::size_t nl;
    for (;;) {
        const char* data = text_.data();
        const void* hit = std::memchr(data + (from - base_), '\n', end() - from);
        if (hit) {
            nl = base_ + static_cast<std::size_t>(static_cast<const char*>(hit) - data);
            break;
        }
        from = end();
        if (!more()) {
            nl = end();
            break;
        }
    }
    std::string_view line(text_.data() + (next_ - base_), nl - next_);
    // Every carriage return before the line feed is part of the line end
    // (a file saved twice through a CR LF conversion ends its lines CR CR LF).
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A carriage return alone within the line (an old Mac line end in a
    // file of LF lines) is read as a blank, never as nothing that would
    // glue two words; the line stays one line, as the editor shows it.
    lone_cr_ = std::memchr(line.data(), '\r', line.size()) != nullptr;
    if (lone_cr_) {
        cr_room_.assign(line);
        std::replace(cr_room_.begin(), cr_room_.end(), '\r', ' ');
        line = cr_room_;
    }
    if (backs_ == static_cast<int>(back_.size())) {
        for (std::size_t i = 1; i < back_.size(); ++i) back_[i - 1] = back_[i];
        --backs_;
    }
    back_[backs_++] = next_;
    line_start_ = next_;
    const std::vector<std::size_t>& added = file_ ? file_->added_letters() : own_added_;
    added_in_line_ = added.empty() ? 0
                                   : static_cast<int>(std::lower_bound(added.begin(), added.end(), nl) -
                                                      std::lower_bound(added.begin(), added.end(), next_));
    next_ = nl + 1;
    ++number_;
    return fold_line(line, folded_);
}

int CorpusLines::typed_column(std::size_t at) const {
    const std::vector<std::size_t>& added = file_ ? file_->added_letters() : own_added_;
    int column = static_cast<int>(at + 1);
    if (!added.empty())
        column -= static_cast<int>(std::lower_bound(added.begin(), added.end(), line_start_ + at) -
                                   std::lower_bound(added.begin(), added.end(), line_start_));
    // The characters that stood before it and wrote nothing, up to the one
    // right before it.
    if (file_ && !file_->dropped_characters().empty()) {
        const std::vector<std::size_t>& dropped = file_->dropped_characters();
        column += static_cast<int>(std::upper_bound(dropped.begin(), dropped.end(), line_start_ + at) -
                                   std::lower_bound(dropped.begin(), dropped.end(), line_start_));
    }
    return column;
}

std::size_t first_word(std::string_view line) {
    const std::size_t first = line.find_first_not_of(kBlanks);
    return first == std::string_view::npos ? line.size() : first;
}

std::string_view from_first_word(std::string_view line) { return line.substr(first_word(line)); }

LineWords line_words(std::string_view line) {
    LineWords w;
    w.first = first_word(line);
    if (w.first == line.size()) {
        w.end = w.first;
        return w;
    }
    w.end = line.find_last_not_of(kBlanks) + 1;
    w.comment = line[w.first] == '&';
    return w;
}

void CorpusLines::back() {
    if (past_end_) {
        past_end_ = false;
        return;
    }
    if (backs_ > 0) {
        next_ = back_[--backs_];
        --number_;
    }
}

std::string invalid_bytes_notice(const A1Tables& t) {
    return cp1252::from_source(cp1252::invalid_bytes_notice(t.invalid_bytes, t.first_invalid_line));
}

std::string utf8_characters_notice(const A1Tables& t) {
    return cp1252::from_source(cp1252::utf8_characters_notice(t.utf8_characters, t.first_utf8_line));
}

std::string joined_words_notice(const A1Tables& t) {
    return cp1252::from_source(joined_words_lines_notice(t.pass.joined_word_lines));
}

std::vector<std::string> reading_notices(const A1Tables& t) {
    std::vector<std::string> notices;
    if (!t.pass.empty_answer_lines.empty())
        notices.push_back(cp1252::from_source(empty_answers_notice(t.pass.empty_answer_lines)));
    if (!t.pass.joined_word_lines.empty()) notices.push_back(joined_words_notice(t));
    if (!t.pass.star_blank_lines.empty())
        notices.push_back(cp1252::from_source(star_blank_notice(t.pass.star_blank_lines)));
    if (!t.pass.lone_star_lines.empty())
        notices.push_back(cp1252::from_source(lone_star_notice(t.pass.lone_star_lines)));
    if (!t.pass.double_star_lines.empty())
        notices.push_back(cp1252::from_source(double_star_notice(t.pass.double_star_lines)));
    if (!t.pass.thematic_joined_lines.empty())
        notices.push_back(cp1252::from_source(thematic_joined_notice(t.pass.thematic_joined_lines)));
    if (!t.pass.empty_thematic_lines.empty())
        notices.push_back(cp1252::from_source(empty_thematic_notice(t.pass.empty_thematic_lines)));
    if (!t.pass.lone_cr_lines.empty())
        notices.push_back(cp1252::from_source(lone_cr_notice(t.pass.lone_cr_lines)));
    return notices;
}

std::optional<cp1252::DecodedText> read_corpus(const std::string& path) {
    CorpusFile file;
    if (!file.open(path)) return std::nullopt;
    cp1252::DecodedText d;
    d.was_utf8 = file.was_utf8();
    d.had_bom = file.had_bom();
    d.lacking = file.lacking();
    d.invalid = file.invalid();
    d.first_invalid_line = file.first_invalid_line();
    while (file.next(d.text)) {}
    return d;
}

// ------------------------------------------------------------ helpers

namespace {

constexpr std::string_view kClosing = "$\xA3.;?:!,.../";  // the characters that close a block

std::string_view first_cols(std::string_view s, std::size_t n) { return s.substr(0, std::min(n, s.size())); }

// Columns first..last (1-based) of s taken as a blank-padded text.
std::string cols(std::string_view s, std::size_t first, std::size_t last) {
    std::string out;
    for (std::size_t c = first; c <= last; ++c) out.push_back(c <= s.size() ? s[c - 1] : ' ');
    return out;
}

int closing_position(char c) {
    const std::size_t p = kClosing.find(c);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// The unit number as a starred record carries it: four digits with zeros
// in front, more when the number needs them.
std::string uci_number(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return buf;
}

void console_line(std::string_view text) { io::write_list(io::Console, text); }

// A starred line over its width: shown as its first 240 columns and, after
// "// ", the columns that should have been blank.
void show_starred(std::string_view line) {
    io::write_list(io::Console, cols(line, 1, kStarredWidth));
    io::write_list(io::Console, "// ", cols(line, kStarredWidth + 1, kRecordWidth));
}

// Whether a starred record in its numbered form holds a starred word after
// its number: a "*" followed by a character that is neither a blank nor "*".
bool has_starred_word(std::string_view record) {
    std::size_t from = 0;
    const std::size_t num = record.find("*-");
    if (num != std::string_view::npos) {
        from = record.find(' ', num);
        if (from == std::string_view::npos) return false;
    }
    for (std::size_t i = from; i + 1 < record.size(); ++i)
        if (record[i] == '*' && record[i + 1] != ' ' && record[i + 1] != '*') return true;
    return false;
}

// Whether a line is a "****" line without " *": four stars alone, or
// followed by a blank.
bool opens_unit_without_star(std::string_view line) {
    line = first_cols(line, kRecordWidth);
    const std::size_t b = line.find_first_not_of(' ');
    if (b == std::string_view::npos) return false;
    line.remove_prefix(b);
    return line.compare(0, 4, "****") == 0 && (line.size() == 4 || line[4] == ' ');
}

// Gives the current starred line a new unit number: the token after its
// "*-", whatever its width.
void renumber(std::string& star, int n) {
    const std::size_t num = star.find("*-");
    if (num == std::string::npos) return;
    const std::size_t from = num + 2;
    std::size_t to = star.find(' ', from);
    if (to == std::string::npos) to = star.size();
    star.replace(from, to - from, uci_number(n));
}

// Reads the number of a numbered starred line ("(bn,i8)": blanks ignored,
// a sign may lead). False when the field is no integer.
bool read_number(std::string_view field, long& value) {
    std::string digits;
    for (char c : field)
        if (c != ' ') digits.push_back(c);
    std::size_t i = 0;
    bool negative = false;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
    if (i == digits.size()) {
        value = 0;
        return i == 0;  // an empty field reads 0; a sign alone is no number
    }
    value = 0;
    for (; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9') return false;
        value = value * 10 + (digits[i] - '0');
    }
    if (negative) value = -value;
    return true;
}

}  // namespace

std::string COPIE_LIGNE(std::string_view source, int columns) {
    const std::string_view first = first_cols(source, static_cast<std::size_t>(columns));
    const std::size_t b = first.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const std::size_t e = first.find_last_not_of(' ');
    return std::string(first.substr(b, e - b + 1));
}

int FIN_LIGNE(std::string_view block, int first, int last) {
    for (int p = std::min<int>(last, static_cast<int>(block.size())); p >= first; --p)
        if (block[p - 1] != ' ') return p + 1;
    return first;
}

// ------------------------------------------------------------ starred lines

namespace {

[[noreturn]] void stop_long_starred_line(int line_number) {
    tvr::stop(std::string(cp1252::from_source("### A1: Ligne ")) + std::to_string(line_number) +
              std::string(cp1252::from_source(" : ligne étoilée de plus de ")) +
              std::to_string(kLongestStarredLine) +
              std::string(cp1252::from_source(" caractères ! Raccourcissez ses mots étoilés")));
}

// A thematic line adds its starred words to the starred line of its text:
// the stop names the thematic line, and the starred line when the two
// together are over the record.
[[noreturn]] void stop_long_thematic_line(const FirstPass& s, bool with_starred_line) {
    std::string text = "### A1: Ligne " + std::to_string(s.line_number) + " : ligne thématique (« -* ») ";
    if (!with_starred_line) {
        text += "de plus de " + std::to_string(kStarredWidth) + " caractères ! Raccourcissez ses mots étoilés";
    } else {
        text += "dont les mots étoilés, ajoutés à ceux de la ligne étoilée de son texte";
        if (s.current_star_line > 0) text += " (ligne " + std::to_string(s.current_star_line) + ")";
        text += ", font plus de " + std::to_string(kLongestThematicWithStarred) +
                " caractères ! Raccourcissez les mots étoilés de l'une ou de l'autre";
    }
    tvr::stop(cp1252::from_source(text));
}

// A stop for a starred line: its line named (the default unit's, which has
// none, is the text's first line).
[[noreturn]] void stop_in_starred_line(const FirstPass& s, std::string_view reason) {
    tvr::stop(cp1252::from_source("### A1: Ligne " + std::to_string(std::max(s.line_number, 1)) + " : " +
                                  std::string(reason)));
}

}  // namespace

std::string star_fault_text(StarFault fault, char separator) {
    switch (fault) {
        case StarFault::FullWidth:
            return kFullWidthNumber;
        case StarFault::Number:
            return "numéro de ligne étoilée hors de 1 à 99999999 ! Changez ce numéro, ou commencez la ligne par "
                   "« **** »";
        case StarFault::Separator:
            return std::string("ligne étoilée dont les mots sont séparés par « ") + separator +
                   " », comme les écrit un tableur ! Séparez les mots étoilés par des blancs (« **** *a_1 *b_2 »)";
        case StarFault::AfterStarred:
            return "ligne étoilée juste après une ligne étoilée, sans le texte de son unité entre elles ! Écrivez "
                   "ce texte entre les deux lignes, ou ôtez l'une d'elles";
        case StarFault::Star:
            break;
    }
    return kStarOutsideStarredLine;
}

std::string star_outside_starred_line(int line_number, StarFault fault, int others, char separator, int column) {
    std::string text = "### A1: Ligne " + std::to_string(line_number);
    if (column > 0) text += ", colonne " + std::to_string(column);
    text += " : " + star_fault_text(fault, separator);
    if (others > 0)
        text += " ; " + std::to_string(others) + (others == 1 ? " autre ligne est" : " autres lignes sont") +
                " dans ce cas";
    return cp1252::from_source(text);
}

char spreadsheet_separator(std::string_view line, bool continuation) {
    line = first_cols(line, kRecordWidth);
    if (line.find('*') == std::string_view::npos) return 0;
    const auto is_separator = [](char c) { return c == ',' || c == ';'; };
    // The next character that is neither a blank nor a cell's quote.
    const auto past_blanks_and_quotes = [&line](std::size_t i) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '"')) ++i;
        return i;
    };
    const auto past_quotes = [&line](std::size_t i) {
        while (i < line.size() && line[i] == '"') ++i;
        return i;
    };
    const std::size_t b = past_blanks_and_quotes(0);
    std::size_t head = b;
    if (line.compare(b, 4, "****") == 0) {
        head = b + 4;
        // Right after the four stars, where a blank should stand.
        const std::size_t after = past_quotes(head);
        if (after < line.size() && is_separator(line[after])) return line[after];
    } else if (b < line.size() && line[b] >= '0' && line[b] <= '9') {
        // A unit's number as a cell: the separator right after it, and a
        // starred word's cell right after that ("12;*a_1", not "2024; *a").
        while (head < line.size() && line[head] >= '0' && line[head] <= '9') ++head;
        if (head - b > 8) return 0;
        const std::size_t after = past_quotes(head);
        if (after >= line.size() || !is_separator(line[after])) return 0;
        const std::size_t cell = past_quotes(after + 1);
        if (cell >= line.size() || line[cell] != '*') return 0;
    } else if (!(continuation && b < line.size() && line[b] == '*')) {
        return 0;
    }
    // Between cells: a separator before a starred word, another separator
    // or the end of the line ("*age_20,5" is one word).
    for (std::size_t i = head; i < line.size(); ++i) {
        if (!is_separator(line[i])) continue;
        const std::size_t next = past_blanks_and_quotes(i + 1);
        if (next == line.size() || line[next] == '*' || is_separator(line[next])) return line[i];
    }
    return 0;
}

bool opens_starred_line(std::string_view line) {
    line = first_cols(line, kRecordWidth);
    if (opens_unit_without_star(line)) return true;
    const std::string copy = COPIE_LIGNE(line);
    if (copy.find('*') == std::string::npos) return false;
    const std::string nine = cols(copy, 1, 9);
    const std::size_t blank_at = nine.find(' ');
    long value = 0;
    return blank_at != std::string::npos && blank_at > 0 &&
           read_number(std::string_view(nine).substr(0, blank_at), value) && value >= 1 && value <= 99999999;
}

std::string ligatures_too_long(bool thematic) {
    return std::string(thematic ? "ligne thématique (« -* »)" : "ligne étoilée") +
           " de plus de 249 caractères une fois ses ligatures écrites en lettres (chacune compte pour ses "
           "lettres : deux pour « fi », trois pour « ffi ») ! Raccourcissez ses mots étoilés";
}

MovedWords append_continuation(std::string& record, std::size_t k, std::string_view raw) {
    record.resize(k, ' ');
    if (!opens_unit_without_star(raw)) {
        record.append(raw);
        return {};
    }
    const std::string_view rest = raw.substr(4);
    // The words without "*" that open what follows the four stars.
    std::size_t end = 0;  // of the last of them
    for (std::size_t w = rest.find_first_not_of(' '); w != std::string_view::npos && rest[w] != '*';
         w = rest.find_first_not_of(' ', end)) {
        end = rest.find(' ', w);
        if (end == std::string_view::npos) end = rest.size();
    }
    if (end == 0) {
        record.append(rest);
        return {};
    }
    // After the unit's number and the words without "*" that follow it.
    const std::size_t number = record.find("*-");
    std::size_t at = number == std::string::npos ? record.size() : record.find(' ', number);
    if (at == std::string::npos) at = record.size();
    for (std::size_t w = record.find_first_not_of(' ', at); w != std::string::npos && record[w] != '*';
         w = record.find_first_not_of(' ', at)) {
        at = record.find(' ', w);
        if (at == std::string::npos) at = record.size();
    }
    const std::string_view stray = rest.substr(0, end);
    const std::string moved = " " + std::string(stray.substr(stray.find_first_not_of(' ')));
    record.insert(at, moved);
    record.append(rest.substr(end));
    return {at, moved.size()};
}

std::string starred_record_as_read(std::string_view record) {
    // Runs of blanks shrink to one blank.
    std::string line;
    line.reserve(record.size());
    for (char c : record)
        if (!(c == ' ' && !line.empty() && line.back() == ' ')) line.push_back(c);
    // A blank that does not open a starred word joins the words around it
    // with "_" (one "_" when the next word already begins with one).
    for (int i = static_cast<int>(line.size()); i >= 6; --i) {
        const char next = i < static_cast<int>(line.size()) ? line[i] : ' ';
        if (next == '*') continue;
        if (line[i - 1] == ' ' && next != ' ') {
            if (next != '_')
                line[i - 1] = '_';
            else
                line.erase(i - 1, 1);
        }
    }
    return line;
}

void RecordLines::insert(std::size_t at, std::size_t length, int line) {
    const int before = line_at(at);
    for (Piece& p : pieces_)
        if (p.at >= at) p.at += length;
    pieces_.push_back({at, line});
    pieces_.push_back({at + length, before});
    std::stable_sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) { return a.at < b.at; });
}

int RecordLines::line_at(std::size_t at) const {
    int line = pieces_.empty() ? 0 : pieces_.front().line;
    for (const Piece& p : pieces_)
        if (p.at <= at) line = p.line;
    return line;
}

std::size_t joined_word(std::string_view record, std::size_t from) {
    const std::size_t number = record.find("*-");
    if (number == std::string_view::npos) return std::string_view::npos;
    std::size_t previous = number;  // start of the word before
    std::size_t at = record.find(' ', number);
    while (at != std::string_view::npos) {
        const std::size_t word = record.find_first_not_of(' ', at);
        if (word == std::string_view::npos) break;
        std::size_t end = record.find(' ', word);
        if (end == std::string_view::npos) end = record.size();
        if (word >= from && record[word] != '*' && record[word] != '_') {
            const std::string_view before = record.substr(previous, at - previous);
            if (previous == number || before.find('_') != std::string_view::npos) return word;
        }
        previous = word;
        at = end == record.size() ? std::string_view::npos : end;
    }
    return std::string_view::npos;
}

std::string joined_words_notice(int lines, int first_line) {
    return "Lignes étoilées dont un mot sans « * » se joint au mot d'avant (numéro de l'unité ou mot étoilé) : " +
           std::to_string(lines) + ", la première à la ligne " + std::to_string(first_line);
}

std::size_t star_before_blank(std::string_view record, std::size_t from) {
    // The unit's number and the four stars before it are no starred word.
    std::size_t at = from;
    if (const std::size_t number = record.find("*-"); number != std::string_view::npos && number >= from)
        at = record.find(' ', number);
    for (; at != std::string_view::npos && at < record.size(); ++at) {
        if (record[at] != '*' || (at > 0 && record[at - 1] != ' ') || at + 1 >= record.size() ||
            record[at + 1] != ' ')
            continue;
        const std::size_t next = record.find_first_not_of(' ', at + 1);
        if (next != std::string_view::npos && record[next] != '*') return at;
    }
    return std::string_view::npos;
}

std::string line_numbers_text(const std::vector<int>& given) {
    constexpr std::size_t kShown = 10;
    if (given.empty()) return {};
    // In the order of the text, whatever the order they were met in.
    std::vector<int> lines(given);
    std::sort(lines.begin(), lines.end());
    if (lines.size() == 1) return "la ligne " + std::to_string(lines.front());
    std::string text = "lignes ";
    const std::size_t shown = std::min(lines.size(), kShown);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) text += i + 1 == shown && lines.size() <= kShown ? " et " : ", ";
        text += std::to_string(lines[i]);
    }
    if (lines.size() > kShown) text += " et " + std::to_string(lines.size() - kShown) + " autres";
    return text;
}

std::string empty_answers_notice(const std::vector<int>& lines) {
    return "Réponses sans texte laissées de côté (ligne « **** » suivie d'une autre ligne « **** » sans texte entre elles) : " +
           std::to_string(lines.size()) + ", " + line_numbers_text(lines) +
           ". Écrivez le texte de la réponse sous sa ligne étoilée, ou ôtez cette ligne";
}

std::string joined_words_lines_notice(const std::vector<int>& lines) {
    return "Lignes étoilées dont un mot sans « * » se joint au mot d'avant (numéro de l'unité ou mot étoilé) : " +
           std::to_string(lines.size()) + ", " + line_numbers_text(lines) +
           ". Mettez « * » devant ce mot s'il est une variable, ou « _ » à la place du blanc qui le précède "
           "s'il fait partie du mot d'avant";
}

std::string star_blank_notice(const std::vector<int>& lines) {
    return "Lignes étoilées dont une « * » est suivie d'un blanc (« * mot » est lu « *_mot ») : " +
           std::to_string(lines.size()) + ", " + line_numbers_text(lines) + ". Collez le mot à sa « * »";
}

std::string lone_star_notice(const std::vector<int>& lines) {
    return "Lignes étoilées dont une « * » seule, sans mot collé, est laissée de côté (« *csp_ouvr * » est lu "
           "« *csp_ouvr ») : " +
           std::to_string(lines.size()) + ", " + line_numbers_text(lines) +
           ". Ôtez cette « * », ou collez-lui le mot étoilé qu'elle devait ouvrir";
}

std::string double_star_notice(const std::vector<int>& lines) {
    return "Lignes étoilées dont un mot commence par plusieurs « * », lues comme une seule (« **sexe_h » est lu "
           "« *sexe_h ») : " +
           std::to_string(lines.size()) + ", " + line_numbers_text(lines) + ". Ne laissez qu'une « * » devant ce mot";
}

std::string thematic_joined_notice(const std::vector<int>& lines) {
    return "Lignes thématiques (« -* ») dont un mot sans « * » se joint au thème d'avant (« -*theme_travail suite » "
           "est lu « *theme_travail_suite ») : " +
           std::to_string(lines.size()) + ", " + line_numbers_text(lines) +
           ". Mettez « * » devant ce mot s'il est un autre thème, ou « _ » à la place du blanc qui le précède s'il "
           "fait partie du thème";
}

std::string empty_thematic_notice(const std::vector<int>& lines) {
    return "Lignes thématiques (« -* ») sans texte laissées de côté (suivies d'une autre ligne thématique ou "
           "étoilée sans texte entre elles) : " +
           std::to_string(lines.size()) + ", " + line_numbers_text(lines) +
           ". Écrivez le texte de ce thème sous sa ligne, ou ôtez-la";
}

std::string lone_cr_notice(const std::vector<int>& lines) {
    return "Lignes étoilées ou thématiques qui tiennent un retour chariot seul (CR), lu comme un blanc et non "
           "comme une fin de ligne : " +
           std::to_string(lines.size()) + ", " + line_numbers_text(lines) +
           ". Coupez la ligne à cet endroit par un retour à la ligne ordinaire";
}

namespace {

// The offset of the first starred word past the unit's number, or `from`.
std::size_t words_from(std::string_view record, std::size_t from) {
    if (const std::size_t number = record.find("*-"); number != std::string_view::npos && number >= from)
        return record.find(' ', number);
    return from;
}

// Calls `each(word, end)` for every word of the record from `from`.
template <typename F>
void for_each_word(std::string_view record, std::size_t from, F each) {
    for (std::size_t at = words_from(record, from); at != std::string_view::npos && at < record.size();) {
        const std::size_t word = record.find_first_not_of(' ', at);
        if (word == std::string_view::npos) break;
        std::size_t end = record.find(' ', word);
        if (end == std::string_view::npos) end = record.size();
        each(word, end);
        at = end;
    }
}

}  // namespace

std::vector<std::size_t> lone_stars(std::string_view record, std::size_t from) {
    std::vector<std::size_t> found;
    for_each_word(record, from, [&](std::size_t word, std::size_t end) {
        if (record.find_first_not_of('*', word) < end) return;
        // A star with a word after its blank is "* mot", said otherwise.
        const std::size_t next = record.find_first_not_of(' ', end);
        if (next == std::string_view::npos || record[next] == '*') found.push_back(word);
    });
    return found;
}

std::vector<std::size_t> double_stars(std::string_view record, std::size_t from) {
    std::vector<std::size_t> found;
    for_each_word(record, from, [&](std::size_t word, std::size_t end) {
        if (end - word > 2 && record[word] == '*' && record[word + 1] == '*' &&
            record.find_first_not_of('*', word) < end)
            found.push_back(word);
    });
    return found;
}

std::size_t word_without_star(std::string_view record, std::size_t from) {
    std::size_t found = std::string_view::npos;
    bool after_star_alone = false;  // "* mot" is a blank after a star, said otherwise
    for_each_word(record, from, [&](std::size_t word, std::size_t end) {
        if (found == std::string_view::npos && !after_star_alone && record[word] != '*' && record[word] != '_')
            found = word;
        after_star_alone = record.find_first_not_of('*', word) >= end;
    });
    return found;
}

std::string without_star_slips(std::string_view record, std::size_t from) {
    std::string out(record);
    const std::vector<std::size_t> lone = lone_stars(record, from);
    const std::vector<std::size_t> more = double_stars(record, from);
    if (lone.empty() && more.empty()) return out;
    // From the right, so that the offsets before stay valid.
    std::vector<std::size_t> at(lone);
    at.insert(at.end(), more.begin(), more.end());
    std::sort(at.rbegin(), at.rend());
    for (const std::size_t word : at) {
        const std::size_t stars = out.find_first_not_of('*', word);
        if (stars == std::string::npos || out[stars] == ' ') {
            out.erase(word, (stars == std::string::npos ? out.size() : stars) - word);  // a star alone
        } else {
            out.erase(word, stars - word - 1);  // one star kept
        }
    }
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

void note_lone_cr(FirstPass& s, int line_number) {
    if (s.lone_cr_lines.empty() || s.lone_cr_lines.back() != line_number) s.lone_cr_lines.push_back(line_number);
}

void note_star_error(FirstPass& s, int line_number, StarFault fault, char separator, int column) {
    s.star_error = true;
    if (s.star_errors++ == 0) {
        s.first_star_error = line_number;
        s.first_star_column = fault == StarFault::Star ? column : 0;
        s.star_fault = fault;
        s.star_error_separator = separator;
    }
}

bool SUITE_ETOILE(A1Tables& t, CorpusLines& corpus, std::string& line) {
    // Blank lines after the starred line: what follows them is judged as if
    // they were not there for an answer without text, else read again.
    bool after_blank = false;
    for (;;) {
        // The first column blank to the end, as the user typed the line
        // (a ligature one character), and as the record holds it.
        const int k = FIN_LIGNE(line, 1, static_cast<int>(line.size()));
        // The default unit of a text that opens without a starred line
        // has no line of its own: the line that goes on with it is named.
        const int named = t.pass.line_number > 0 ? t.pass.line_number : corpus.number();
        if (k - t.pass.star_added > kStarredWidth) {
            show_starred(line);
            stop_long_starred_line(named);
        }
        if (k > kRecordWidth + 1) {
            show_starred(line);
            tvr::stop(cp1252::from_source("### A1: Ligne " + std::to_string(named) + " : " + ligatures_too_long(false)));
        }
        if (line.size() > kRecordWidth) line.resize(kRecordWidth);
        const std::optional<std::string_view> next = corpus.read();
        if (!next && after_blank) {
            // Blank lines alone after it end the corpus: an answer without
            // text, left out and said, as any.
            corpus.back();
            return false;
        }
        if (!next) {
            show_starred(line);
            // The default unit has no line of its own: the last line going
            // on with it is named.
            tvr::stop(cp1252::from_source("### A1: Ligne " +
                                          std::to_string(t.pass.line_number > 0 ? t.pass.line_number
                                                                                : corpus.number()) +
                                          " : " + kStarredLineAtEnd));
        }
        // A comment line is passed over here too, whatever it holds.
        const LineWords kind = line_words(*next);
        if (kind.comment) continue;
        if (kind.blank()) {
            after_blank = true;
            continue;
        }
        // Judged from its first word, whatever blanks stand before it.
        const std::size_t shift = first_word(*next);
        const std::string_view words = next->substr(shift);
        const std::string_view raw = first_cols(words, kRecordWidth);
        const std::size_t star = raw.find('*');
        if (after_blank) {
            // The next answer's "****" line after blank lines: this answer
            // has no text, left out as without them. Any other line is
            // read again by the pass, the blank lines being nothing.
            corpus.back();
            return !(opens_unit_without_star(raw) && !spreadsheet_separator(raw, true));
        }
        if (star == std::string_view::npos) {
            corpus.back();
            return true;
        }
        if (const char separator = spreadsheet_separator(raw, true)) {
            // Read on, such a line would make one starred word of all its
            // words: refused wherever it stands.
            console_line(line);
            note_star_error(t.pass, corpus.number(), StarFault::Separator, separator);
            return true;
        }
        if (opens_unit_without_star(raw)) {
            // The next answer's "****" line: this one has no text (an
            // unanswered question). Joined, the next answer would carry
            // both lines' variables; it is read again as its own line.
            corpus.back();
            return false;
        }
        if (star == 0) {
            // A continuation: appended after one blank (column k stays
            // blank). A second starred line gives its starred words: its
            // "****" is no word, and the words of the lines before stay.
            if (corpus.lone_cr()) note_lone_cr(t.pass, corpus.number());
            t.pass.record_lines.append(static_cast<std::size_t>(k), corpus.number());
            const MovedWords moved = append_continuation(line, static_cast<std::size_t>(k), raw);
            if (moved.length > 0) t.pass.record_lines.insert(moved.at, moved.length, corpus.number());
            t.pass.star_added += corpus.added();
            continue;
        }
        if (star == 1 && raw[0] == '-') {
            corpus.back();  // a thematic line follows
            return true;
        }
        // A "*" that neither goes on with the starred line nor opens a
        // thematic line: the line is shown and dropped like any line holding
        // "*" out of a starred line, so that the stop at the end of the pass
        // names the first of them and counts the others.
        console_line(line);
        const std::string shown(first_cols(raw, 60));
        io::write(io::Console, "(1x,60a1)", std::span<const char>(shown.data(), shown.size()));
        note_star_error(t.pass, corpus.number(),
                        opens_starred_line(raw) ? StarFault::AfterStarred : StarFault::Star, ',',
                        corpus.typed_column(shift + star));
        return true;
    }
}

void LIGNE_ETOILE(A1Tables& t, std::string line, int mode) {
    FirstPass& s = t.pass;
    // With no text since the last starred record, a thematic line merges
    // with it, and a starred line replaces the default unit of a text that
    // opens without one. A unit of the user's without text (an empty answer,
    // or one that codes to nothing: "?", "...", an emoji) is kept with its
    // starred words, as one whose text is "-" is: all count alike.
    // A record of the user's without text before this one (a thematic
    // line, or an answer followed by blank lines and a numbered line) is
    // left out as an answer followed directly by the next, and said.
    // (A text that codes to nothing is a text: its unit stays as before.)
    if (t.fragment_count == s.fragments_at_star && !t.fragments.empty() &&
        t.fragments.back().code == kStarredRecord) {
        const bool no_text = !s.text_since_record;
        if (no_text && s.last_record_thematic) {
            t.fragments.pop_back();
            s.empty_thematic_lines.push_back(std::max(s.last_record_line, 1));
        } else if (no_text && mode == 1 && s.current_star_line > 0 && s.last_record_line > 0) {
            t.fragments.pop_back();
            s.empty_answer_lines.push_back(s.last_record_line);
        } else if (mode == 0 || s.current_star_line == 0) {
            t.fragments.pop_back();
        }
    }

    // A thematic line before any starred line, after a line holding "*"
    // that was no starred line (perhaps the one meant): that line is the
    // first fault of the text, named first, and this line counted with it.
    if (mode == 0 && s.current_star.empty() && s.star_error) {
        console_line(line);
        tvr::stop(star_outside_starred_line(s.first_star_error, s.star_fault, s.star_errors, s.star_error_separator,
                                            s.first_star_column));
    }

    // The line's width as the user typed it; the letters that its
    // ligatures add have room up to the record's width.
    const int width = std::min(kRecordWidth, kStarredWidth + s.star_added);
    const int end = FIN_LIGNE(line, 1, static_cast<int>(line.size())) - 1;
    const int typed_end = end - s.star_added;
    if (typed_end > kStarredWidth || end > width) {
        show_starred(line);
        if (typed_end <= kStarredWidth) stop_in_starred_line(s, ligatures_too_long(mode == 0));
        if (mode == 0) stop_long_thematic_line(s, false);
        stop_long_starred_line(s.line_number);
    }
    line.resize(static_cast<std::size_t>(end));

    if (mode == 1) {
        s.current_star = line;
        s.current_star_line = s.line_number;
        s.current_star_added = s.star_added;
    } else {
        if (s.current_star.empty()) {
            // A thematic line with no starred line before it has nothing to
            // extend.
            console_line(line);
            stop_in_starred_line(s, "erreur dans la ligne étoilée !");
        }
        line = s.current_star + line;
        const int added = s.current_star_added + s.star_added;
        if (line.size() > kRecordWidth + static_cast<std::size_t>(added)) {
            console_line(line);
            stop_long_thematic_line(s, true);
        }
        if (line.size() > kRecordWidth) {
            console_line(line);
            stop_in_starred_line(s, ligatures_too_long(true));
        }
    }
    if (line.size() <= 6) {
        console_line(line);
        stop_in_starred_line(s, "erreur dans la ligne étoilée !");
    }
    if (mode == 1 && !has_starred_word(line)) {
        // A unit without starred words ("**** " alone, or its number alone):
        // its record is its number, and the stars that open no word go.
        const std::size_t last = line.find_last_not_of(" *");
        line.resize(std::max(last + 1, line.find("*-") + 2));
    }

    // The line named is the one where the joined word stands.
    if (const std::size_t word = mode == 1 ? joined_word(line) : std::string::npos; word != std::string::npos) {
        const int at = std::max(s.record_lines.line_at(word), 1);
        if (s.joined_words++ == 0) s.first_joined_word = at;
        s.joined_word_lines.push_back(at);
    }
    // A star with a blank after it ("* statut_employe", read
    // "*_statut_employe"): the line where it stands (a thematic line's
    // words follow those of the starred line of its text).
    const std::size_t own = mode == 1 ? 0 : s.current_star.size();
    if (const std::size_t star = star_before_blank(line, own); star != std::string::npos) {
        const int at = mode == 1 ? std::max(s.record_lines.line_at(star), 1) : std::max(s.line_number, 1);
        s.star_blank_lines.push_back(at);
    }
    // A word without "*" on a thematic line joins the theme before it.
    if (mode == 0 && word_without_star(line, own) != std::string::npos)
        s.thematic_joined_lines.push_back(std::max(s.line_number, 1));
    // A star alone is left out, more stars than one opening a word are one:
    // the line of each said once.
    const auto note_lines = [&](const std::vector<std::size_t>& words, std::vector<int>& lines) {
        for (const std::size_t word : words) {
            const int at = mode == 1 ? std::max(s.record_lines.line_at(word), 1) : std::max(s.line_number, 1);
            if (lines.empty() || lines.back() != at) lines.push_back(at);
        }
    };
    note_lines(lone_stars(line, own), s.lone_star_lines);
    note_lines(double_stars(line, own), s.double_star_lines);
    line = without_star_slips(line, own);
    // The thematic lines that follow extend the line as read.
    if (mode == 1) s.current_star = without_star_slips(s.current_star);

    line = starred_record_as_read(line);

    t.fragments.push_back({kStarredRecord, line});
    s.fragments_at_star = t.fragment_count;
    s.last_record_line = s.line_number;
    s.last_record_thematic = mode == 0;
    s.text_since_record = false;
}

// ------------------------------------------------------------ first pass

namespace {

class Reader {
public:
    Reader(A1Tables& t, CorpusLines& corpus) : t_(t), s_(t.pass), corpus_(corpus) {}

    // A line as the pass reads it into the block.
    void take(std::string_view line) {
        s_.line_number = corpus_.number();
        const LineWords words = line_words(line);
        if (words.passed_over()) return;
        // Measured from its first word to its last, as the user typed it: a
        // ligature is one character, though the text holds its letters.
        s_.line_added = corpus_.added();
        taking_ = true;
        if (words.too_long(static_cast<std::size_t>(s_.line_added))) {
            io::write_list(io::Console, "*** La ligne est trop longue...");
            console_line(first_cols(line.substr(words.first), kMaxLineLength));
            tvr::stop(std::string(cp1252::from_source("### A1: Ligne ")) + std::to_string(s_.line_number) +
                      " : plus de " + std::to_string(kMaxLineLength - 1) +
                      std::string(cp1252::from_source(" caractères ! Coupez-la en lignes plus courtes")));
        }
        // A line that would not fit its window with room to spare starts a
        // new block once the block is well filled.
        if (read_position() > kBlockFlushAfter && static_cast<int>(words.length()) >= kLongLine)
            close_block_early();
        process(line.substr(0, words.end));
        taking_ = false;
    }

    // A non-blank line at the read position (the default unit's starred line
    // comes here directly).
    void process(std::string_view line) {
        // The usual text line, judged without its copy: without "*" in its
        // first 250 columns from its first word (the line is not blank: it
        // holds a word somewhere).
        const int columns = kLineCopy + s_.line_added;
        const std::size_t shift = first_word(line);
        const std::string_view words = line.substr(shift);
        const std::string_view judged = first_cols(words, static_cast<std::size_t>(columns));
        if (judged.find('*') == std::string_view::npos) {
            ++s_.lines_read;
            // A "*" further on is no more part of a text than in the
            // first columns: the line is dropped and said as any such
            // line, wherever the "*" stands.
            if (const std::size_t star = words.size() > judged.size() ? words.find('*', judged.size()) : std::string_view::npos;
                star != std::string_view::npos) {
                const std::size_t at = shift + star;
                const std::string shown(first_cols(line.substr(at - std::min<std::size_t>(at, 30)), 60));
                io::write(io::Console, "(1x,60a1)", std::span<const char>(shown.data(), shown.size()));
                io::write_list(io::Console, "colonne :", static_cast<long>(typed_column(at)));
                note_star_error(s_, s_.line_number, StarFault::Star, ',', typed_column(at));
                return;
            }
            // Its blanks before its first word are no part of the text: the
            // cut of long lines and of the block count its words alone.
            text_line(words);
            return;
        }
        // The copy starts at the first word, wherever it stands: a starred
        // line's words past the judged columns are read, and measured.
        std::string copy = COPIE_LIGNE(words, columns);
        ++s_.lines_read;  // holds "*": not blank
        s_.star_added = s_.line_added;
        if (taking_ && corpus_.lone_cr()) note_lone_cr(s_, s_.line_number);

        if (read_position() != 1) {
            // A starred line never joins the text before it: that text is
            // closed by a full stop and handed over first.
            s_.block.push_back('.');
            hand_over();
        }

        if (copy[0] == '-' && copy.find('*') == 1) {
            thematic(copy);
            return;
        }
        if (const char separator = spreadsheet_separator(copy)) {
            note_star_error(s_, s_.line_number, StarFault::Separator, separator);
            return;
        }
        const bool four_stars = copy.compare(0, 4, "****") == 0 && (copy.size() == 4 || copy[4] == ' ');
        if (!four_stars) {
            if (!numbered(line, copy)) return;
        } else {
            s_.thematic = false;
            ++s_.uci_counter;
            io::write_list(io::Console, s_.uci_counter);
            copy = uci_number(s_.uci_counter) + copy.substr(4);
        }
        std::string record = "**** *-" + copy;
        s_.record_lines.start(s_.line_number);
        if (!SUITE_ETOILE(t_, corpus_, record)) {
            // An answer without text is left out (its number is not used
            // again) and said with its line. The unit the stage opens
            // before a text without a starred line is no answer of the
            // user's: it just gives way.
            // (Lines that went on with that unit are the user's: the last is named.)
            const int named = s_.line_number > 0 ? s_.line_number : s_.record_lines.line_at(kLineCopy);
            if (named > 0) s_.empty_answer_lines.push_back(named);
            return;
        }
        LIGNE_ETOILE(t_, record, 1);
    }

    void end_of_corpus() {
        const std::size_t k = s_.block.find_last_not_of(' ');
        if (k == std::string::npos) {
            s_.block.clear();
            return;
        }
        s_.block.resize(k + 1);
        s_.block.push_back('.');
        hand_over();
    }

    // A thematic line without text ends the corpus: left out and said, as
    // before the next line.
    void drop_last_empty_theme() {
        if (t_.fragment_count != s_.fragments_at_star || t_.fragments.empty() ||
            t_.fragments.back().code != kStarredRecord || !s_.last_record_thematic || s_.text_since_record)
            return;
        t_.fragments.pop_back();
        s_.empty_thematic_lines.push_back(std::max(s_.last_record_line, 1));
    }

private:
    int read_position() const { return static_cast<int>(s_.block.size()) + 1; }

    // The column (from 1) of the byte `at` (from 0) of the line being read,
    // as the user typed it: a ligature is one character, and a character
    // that the reading dropped is one.
    int typed_column(std::size_t at) const { return corpus_.typed_column(at); }

    void hand_over() {
        COUPE_FRAG(t_, s_.block);
        s_.block.clear();
        if (t_.joiner) t_.joiner->take_held(true);
    }

    void text_line(std::string_view line) {
        s_.text_since_record = true;
        std::string& block = s_.block;
        const int len = static_cast<int>(line.size());
        const std::size_t from = block.size();
        block.append(line);
        // An underscore in the text (a blank to fill, a non-answer "___")
        // is punctuation, no letter of a word: it separates as a blank.
        // (The underscores of starred words are their own.)
        for (std::size_t u = block.find('_', from); u != std::string::npos; u = block.find('_', u + 1))
            block[u] = ' ';
        int k = static_cast<int>(block.size());
        char c = line.back();
        if (t_.A12 > 0) {
            block.push_back(t_.end_mark);
            ++k;
            c = t_.end_mark;
        } else if (len > kSlashedLine || k >= kSlashedPosition) {
            block.push_back('/');
            ++k;
        }
        block.push_back(' ');
        const int r = closing_position(c);
        if (r == 0 && k < kBlockClose) return;
        block.resize(k);
        if (r == 0 || c == '.') block.push_back('/');
        hand_over();
    }

    // The text in the block is closed as after its last line, before a long
    // line is read into an empty block.
    void close_block_early() {
        std::string& block = s_.block;
        block.resize(block.size() - 1);  // the blank after the last line
        const char last = block.back();
        if (t_.A12 > 0) {
            block.push_back(t_.end_mark);
        } else {
            block.push_back('/');
            if (closing_position(last) == 0) block.push_back('/');
        }
        hand_over();
    }

    void thematic(std::string& copy) {
        if (t_.A13 == 1 && s_.thematic) {
            ++s_.uci_counter;
            io::write_list(io::Console, s_.uci_counter);
            renumber(s_.current_star, s_.uci_counter);
        }
        s_.thematic = true;
        copy[0] = ' ';
        LIGNE_ETOILE(t_, copy, 0);
    }

    // A numbered starred line keeps its own number; any other line holding
    // "*" is reported and dropped, and the stage stops at the end of the pass.
    bool numbered(std::string_view line, const std::string& copy) {
        const std::string nine = cols(copy, 1, 9);
        const std::size_t blank_at = nine.find(' ');
        long value = 0;
        const bool number =
            blank_at != std::string::npos && read_number(std::string_view(nine).substr(0, blank_at), value);
        bool ok = number;
        if (ok && (value < 1 || value > 99999999)) {
            console_line(copy);
            ok = false;
        }
        if (ok) return true;
        const std::string shown = cols(line, 1, 60);
        io::write(io::Console, "(1x,60a1)", std::span<const char>(shown.data(), shown.size()));
        io::write_list(io::Console, "numero :", nine);
        // A number typed in full-width digits is none: said so.
        const bool fullwidth =
            std::string_view(nine).substr(0, blank_at).find(cp1252::kFullWidthDigit) != std::string_view::npos;
        note_star_error(s_, s_.line_number,
                        fullwidth ? StarFault::FullWidth
                        : number  ? StarFault::Number
                                  : StarFault::Star,
                        ',', typed_column(line.find('*')));
        return false;
    }

    A1Tables& t_;
    FirstPass& s_;
    CorpusLines& corpus_;
    bool taking_ = false;  // the line processed is the corpus line last read
};

}  // namespace

void first_pass(A1Tables& t, CorpusLines& corpus) {
    Reader reader(t, corpus);
    // Leading blank lines are skipped; the first non-blank line is read again.
    std::optional<std::string_view> line;
    while ((line = corpus.read()) && line_words(*line).blank()) {}
    if (!line) return;
    corpus.back();
    // Text before any starred line belongs to a default unit "**** *TVR";
    // a "****" line opens its own unit, starred words or not.
    // A spreadsheet's starred line is refused there as anywhere.
    // A comment line is no starred line, whatever "*" it holds.
    const std::string_view first = from_first_word(*line);
    if (line_words(*line).comment || (!opens_unit_without_star(first) && !spreadsheet_separator(first) &&
                                      first_cols(first, kRecordWidth).find(" *") == std::string_view::npos))
        reader.process("**** *TVR ");
    while ((line = corpus.read())) reader.take(*line);
    reader.end_of_corpus();
    reader.drop_last_empty_theme();
}

namespace {

// The corpus as this stage read it, for the run's record of step A; none
// when it was not read to its end.
void write_corpus_print(const CorpusFile& file) {
    const std::string name(tvr::protocol::kCorpusPrint);
    const std::string print = file.print();
    if (print.empty() || !fsx::replace_file(name, print + "\r\n")) fsx::remove(name);
}

}  // namespace

void LIT_CORPUS(tvr::StageContext& ctx, A1Tables& t) {
    console_line("------------------------------------------------------");
    io::write_list(io::Console, "*  ETAPE 1: SEGMENTATION ET CALCUL DES DICTIONNAIRES *");
    console_line("------------------------------------------------------");
    console_line("  ");
    io::write_list(io::Console, "+++ A1 : Lecture et découpage du texte en segments +++");
    io::write_list(io::Console, "    (Chaque segment aura moins de 240 caractères)");
    console_line(" ");

    const tvr::ParLine& par = ctx.par();
    const std::string folder = par.corpus_folder();
    const std::string path = folder + par.corpus_file_name();
    const std::string shown_path = cp1252::from_utf8(path);
    io::write_list(io::Console, "Nom du corpus : ", first_cols(shown_path, 140));

    // The stage deletes and writes these files of the corpus folder: a
    // corpus of one of their names would be lost.
    for (std::string_view own : {files::kA0Stc, files::kA1Stc, files::kSegments}) {
        if (fsx::same_name_ignoring_case(par.corpus_file_name(), own)) {
            console_line(shown_path);
            ctx.stop("### A1: Le corpus porte le nom d'un fichier de l'étape A1 !");
        }
    }
    if (io::exists(folder + std::string(files::kA0Stc))) {
        fsx::remove(folder + std::string(files::kA0Stc));
        fsx::remove(folder + std::string(files::kA1Stc));
        io::write_list(io::Console, "Destruction des fichiers A0_stc et A1_stc");
    }
    if (!io::exists(path)) {
        console_line(shown_path);
        ctx.stop("### A1: Le fichier est introuvable!");
    }
    // There but not a readable file (a folder, a FIFO, a link loop), or far
    // beyond what the stage admits: said at once, without reading it.
    if (const fsx::FileRead there = fsx::check_readable(path, fsx::FileKind::Corpus); !there.ok()) {
        console_line(shown_path);
        if (there.fault == fsx::ReadFault::TooLarge)
            ctx.stop(cp1252::from_source("### A1: " + fsx::corpus_too_large(there.size)));
        ctx.stop(cp1252::from_source("### A1: Le fichier ne peut pas être lu (" + fsx::read_fault_reason(there) +
                                     ") !"));
    }
    CorpusFile corpus_file;
    if (!corpus_file.open(path)) {
        console_line(shown_path);
        ctx.stop("### A1: Le fichier ne peut pas être lu !");
    }
    if (corpus_file.fault() != cp1252::TextFault::None) {
        console_line(shown_path);
        ctx.stop(cp1252::from_source("### A1: " + cp1252::text_fault_message(corpus_file.fault()) + " !"));
    }
    t.corpus_was_utf8 = corpus_file.was_utf8();
    t.lacking = corpus_file.lacking();
    t.invalid_bytes = corpus_file.invalid();
    t.first_invalid_line = corpus_file.first_invalid_line();
    if (t.corpus_was_utf8) {
        io::write_list(io::Console, "*** Corpus en UTF-8, lu en Windows-1252");
        if (t.lacking > 0)
            io::write_list(io::Console, "*** Caractères absents de Windows-1252 (remplacés par un blanc) :",
                           static_cast<long>(t.lacking));
        if (t.invalid_bytes > 0) io::write_list(io::Console, "*** " + invalid_bytes_notice(t));
    }
    t.utf8_characters = corpus_file.utf8_characters();
    t.first_utf8_line = corpus_file.first_utf8_line();
    if (t.utf8_characters > 0) io::write_list(io::Console, "*** " + utf8_characters_notice(t));

    int a14 = 0;
    io::read_internal(par.line, "(2x,4i4)", t.A11, t.A12, t.A13, a14);
    LIT_CDB(t, folder);
    // The coding of the second pass too: a calibrated segment that it would
    // code to nothing is left out of "A0_STC" as it is written.
    LIT_COD_LOC(t, folder);

    console_line("  ");
    io::write_list(io::Console, "Valeur de A12                 :", t.A12);
    if (t.A12 + 1 < 1 || t.A12 + 1 > 4) t.A12 = 0;
    t.end_mark = kEndMarks[t.A12];
    io::write_list(io::Console, std::string(cp1252::from_source("La marque de fin de ligne est : ")) + '"' +
                                    t.end_mark + '"');
    console_line(" ");
    io::write_list(io::Console, "knf:=", par.corpus_len);

    io::open(units::kSegments, folder + std::string(files::kSegments), io::Status::Replace);
    t.fragments.clear();
    t.fragment_count = 0;
    t.pass = FirstPass{};
    console_line(" ");

    // The segments are joined and calibrated as the corpus is read: the
    // calibrated segments go to "A0_STC" at once (LUCE ends the file), so
    // that a corpus over the segment limit stops without being read whole.
    // A stop of the pass (a corpus too large, a line too long) leaves
    // neither "A0_STC" nor "A0_segm0" behind: each is as large as the corpus.
    const std::string stc = folder + std::string(files::kA0Stc);
    io::open(units::kStcOut, stc, io::Status::Replace);
    t.calibrated_segments = 0;
    t.calibrator = std::make_shared<Calibrator>(t, units::kStcOut);
    SegmentJoiner joiner(t);
    t.joiner = &joiner;
    try {
        CorpusLines corpus(corpus_file);
        first_pass(t, corpus);
    } catch (...) {
        t.joiner = nullptr;
        t.calibrator.reset();
        io::close(units::kStcOut, true);
        if (io::is_open(units::kSegments)) io::close(units::kSegments, true);
        throw;
    }
    t.joiner = nullptr;
    write_corpus_print(corpus_file);

    io::write_list(io::Console, "Nombre de lignes lues       :", t.pass.lines_read);
    for (const std::string& notice : reading_notices(t)) io::write_list(io::Console, "*** " + notice);
    console_line(" ");
    io::write_list(io::Console, "* Appel de def_uce *");
    console_line(" ");
    try {
        joiner.take_held(false);
        joiner.finish();
    } catch (...) {
        t.calibrator.reset();
        io::close(units::kStcOut, true);
        if (io::is_open(units::kSegments)) io::close(units::kSegments, true);
        throw;
    }
    io::endfile(units::kSegments);
    io::close(units::kSegments);
    t.fragments.clear();
    t.fragments.shrink_to_fit();
    console_line(" ");
    if (t.pass.star_error) {
        t.calibrator.reset();
        io::close(units::kStcOut, true);
        // As large as the corpus, like "A0_STC": no stop leaves it behind.
        fsx::remove(folder + std::string(files::kSegments));
        ctx.stop(star_outside_starred_line(t.pass.first_star_error, t.pass.star_fault, t.pass.star_errors - 1,
                                           t.pass.star_error_separator, t.pass.first_star_column));
    }
    // Said again at the end of the run: a reading that changes who said
    // what must not stay in the report alone.
    for (const std::string& notice : reading_notices(t)) tvr::leave_notice("*** Tvr_A1 : " + notice);
}

}  // namespace a1
