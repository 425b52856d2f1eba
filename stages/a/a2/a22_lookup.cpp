#include "stages/a/a2/a22_lookup.h"

#include <cstring>

#include "stages/a/a2/a2_record.h"
#include "stages/common/stage.h"
#include "stages/common/recio.h"

namespace a22 {

using a2::pad;

FormBuf to_form(std::string_view text) {
    FormBuf f;
    f.fill(' ');
    std::memcpy(f.data(), text.data(), std::min(text.size(), f.size()));
    return f;
}

void set_form(FormBuf& form, std::initializer_list<std::string_view> parts) {
    size_t n = 0;
    for (std::string_view p : parts) {
        size_t k = std::min(p.size(), form.size() - n);
        // memmove: a part may be the form's own start (its stem).
        std::memmove(form.data() + n, p.data(), k);
        n += k;
    }
    std::memset(form.data() + n, ' ', form.size() - n);
}

bool open_word(FormBuf& form, int& len, char& key) {
    len = a2::first_blank(view(form)) - 1;
    if (len <= 1) {
        key = 'r';
        return false;
    }
    if (form[len - 1] == '\'') form[len - 1] = 'e';
    return true;
}

std::uint64_t head_of(const char* form) {
    std::uint64_t h;
    std::memcpy(&h, form, sizeof h);
    return h;
}

Prefix Prefix::of(const char* text, int n) {
    // The mask is built in memory order, as the bytes are loaded, so that
    // it covers the first n bytes whatever the byte order of the machine.
    unsigned char ones[8] = {};
    for (int i = 0; i < std::min(n, 8); ++i) ones[i] = 0xFF;
    Prefix p;
    std::memcpy(&p.mask, ones, sizeof p.mask);
    p.head = head_of(text) & p.mask;
    return p;
}

void Gates::open_for(std::string_view text, int first_entry) {
    std::string label = pad(text, 2);
    if (!kw_label.empty() && kw_label.back() == label) return;
    bool new_letter = kw_label.empty() || kw_label.back()[0] != label[0];
    if (kw_count() + 1 > kMaxKw) tvr::stop("### A2: + de 500 portes kw");
    if (new_letter) {
        if (kww_count() + 1 > kMaxKww) tvr::stop("### A2: + de 50 portes kww");
        kww_label.push_back(label[0]);
        kww_start.push_back(kw_count());
    }
    kw_label.push_back(label);
    kw_start.push_back(first_entry);
}

void Gates::close(int entry_count) {
    io::write_list(io::Console, "Nombre de mots dans le dictionnaire :", entry_count);
    io::write_list(io::Console, "Nombre de portes kw  :", kw_count());
    io::write_list(io::Console, "Nombre de portes kww :", kww_count());
    if (kw_count() + 1 > kMaxKw) tvr::stop("### A2: Plus de 500 portes kw");
    kw_label.push_back("  ");
    kw_start.push_back(entry_count);
    if (kww_count() + 1 > kMaxKww) tvr::stop("### A2: Plus de 50 portes kww");
    kww_start.push_back(kw_count() - 1);
    // Every pair answered once here, so that a lookup reads one cell: a
    // row of 256 answers for each letter that has gates.
    pair_row.fill(-1);
    pair_gate.clear();
    for (int c1 = 0; c1 < 256; ++c1) {
        size_t k = kww_label.find(static_cast<char>(c1));
        if (k == std::string::npos) continue;
        pair_row[c1] = static_cast<std::int16_t>(pair_gate.size() / 256);
        pair_gate.resize(pair_gate.size() + 256, -2);
        std::int16_t* row = &pair_gate[pair_gate.size() - 256];
        // Backwards, so that the first gate of a repeated label wins.
        for (int g = kww_start[k + 1] - 1; g >= kww_start[k]; --g)
            if (static_cast<unsigned char>(kw_label[g][0]) == c1)
                row[static_cast<unsigned char>(kw_label[g][1])] = static_cast<std::int16_t>(g);
    }
    paired = true;
}

int Gates::find_pair(unsigned char c1, unsigned char c2) const {
    if (paired) return pair_row[c1] < 0 ? -1 : pair_gate[pair_row[c1] * 256u + c2];
    const char pair[2] = {static_cast<char>(c1), static_cast<char>(c2)};
    return find(std::string_view(pair, 2));
}

int Gates::find(std::string_view form) const {
    char c1 = a2::at(form, 1), c2 = a2::at(form, 2);
    // The first gate of the letter, as a search of the label string finds it.
    size_t k = kww_label.find(c1);
    if (k == std::string::npos) return -1;
    for (int g = kww_start[k]; g < kww_start[k + 1]; ++g)
        if (kw_label[g][0] == c1 && kw_label[g][1] == c2) return g;
    return -2;
}

bool in_list(std::string_view list, std::string_view word) {
    // The search for blank + word + blank, without building that text; the
    // word's first byte is compared before the rest.
    const size_t w = word.size();
    if (list.size() < w + 2) return false;
    if (w == 0) return list.find("  ") != std::string_view::npos;
    const char* l = list.data();
    const char first = word[0];
    for (size_t i = 0; i + w + 2 <= list.size(); ++i)
        if (l[i + 1] == first && l[i] == ' ' && l[i + w + 1] == ' ' &&
            std::memcmp(l + i + 2, word.data() + 1, w - 1) == 0)
            return true;
    return false;
}

EndingSet::EndingSet(std::string_view list) : list_(list) {
    two_blanks_ = list.find("  ") != std::string_view::npos;
    // The words with a blank on both sides: the only ones in_list() can
    // find, a word holding no blank being found exactly where it stands so.
    std::vector<Word> found;
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i] != ' ' || list[i + 1] == ' ') continue;
        size_t end = list.find(' ', i + 1);
        if (end == std::string_view::npos) break;
        found.push_back({static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(end - i - 1)});
    }
    std::array<std::uint16_t, 65> counts{};
    for (const Word& w : found) ++counts[bucket(list.substr(w.at, w.size))];
    for (size_t b = 0; b < 64; ++b) starts_[b + 1] = static_cast<std::uint16_t>(starts_[b] + counts[b]);
    words_.resize(found.size());
    std::array<std::uint16_t, 65> next = starts_;
    for (const Word& w : found) words_[next[bucket(list.substr(w.at, w.size))]++] = w;
}

unsigned EndingSet::bucket(std::string_view word) {
    auto u = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)); };
    return (static_cast<unsigned>(word.size()) * 7 + u(word.front()) * 3 + u(word.back())) & 63u;
}

bool EndingSet::contains(std::string_view word) const {
    if (word.empty()) return two_blanks_;
    if (word.find(' ') != std::string_view::npos) return in_list(list_, word);
    const unsigned b = bucket(word);
    for (unsigned k = starts_[b]; k < starts_[b + 1]; ++k)
        if (words_[k].size == word.size() &&
            std::memcmp(list_.data() + words_[k].at, word.data(), word.size()) == 0)
            return true;
    return false;
}

void IN_MO(const std::vector<std::string>& lines, bool fo, LookupTable& t) {
    IN_MO(a2::vector_feed(lines), fo, t, lines.size());
}

void IN_MO(const a2::LineFeed& next, bool fo, LookupTable& t, size_t line_count) {
    io::write_list(io::Console, "*APPEL de IN_MO :", fo ? 3 : 2);
    io::write_list(io::Console, "lfo=", fo);
    t = LookupTable{};
    // Growing the vectors entry by entry would copy them and touch fresh
    // memory each time.
    const size_t most = std::min(line_count, static_cast<size_t>(kMaxForms));
    t.texts.reserve(most * kFormWidth);
    t.length_codes.reserve(most);
    t.keys.reserve(most);
    t.prefixes.reserve(most);
    t.stem_lengths.reserve(most);
    std::string_view line;
    while (next(line)) {
        // Columns 3-32: the form field holds 30 of the 32 columns.
        std::string_view field = line.substr(std::min<size_t>(2, line.size()), 30);
        FormBuf form = to_form(field);
        if (a2::is_blank(view(form))) continue;
        char key = a2::at(line, 1);
        if (key == ' ') key = 'y';
        int n = t.count() + 1;
        if (n == 1) io::write_list(io::Console, "IN_MO :", std::string(1, key), " ", view(form));
        if (n > kMaxForms) tvr::stop("### A2: Plus de 12000 formes initiales !");
        size_t lt = view(form).find('<', 1);
        FormBuf stored = form;
        int code;
        if (lt != std::string::npos) {
            // A column always follows "<": the field's last two are blank.
            int cls = static_cast<unsigned char>(form[lt + 1]) - 96;
            if (cls < 0) cls = 0;
            if (cls > 26) {
                io::write_list(io::Console, cls, " ", view(form));
                tvr::stop("### A2: Erreur dans le code du suffixe!");
            }
            set_form(stored, {view(form).substr(0, lt)});
            code = -cls;
        } else {
            code = a2::word_length(view(form));
        }
        t.gates.open_for(view(stored), n - 1);
        int s = a2::word_length(view(stored));
        t.prefixes.push_back(Prefix::of(stored.data(), code > 0 ? 8 : s));
        t.stem_lengths.push_back(s);
        t.texts.insert(t.texts.end(), stored.begin(), stored.end());
        t.length_codes.push_back(code);
        t.keys.push_back(key);
    }
    t.gates.close(t.count());
}

void CHERCH0(const std::vector<std::string>& lines, SuffixClasses& sfx) {
    int k = 0;
    for (const std::string& line : lines) {
        if (k == 26) break;
        if (line.compare(0, 3, "...") == 0) continue;
        std::string rec = pad(line, 103);
        sfx.codes[k] = rec.substr(0, 3);
        std::string list = rec.substr(3, 100);
        size_t bang = list.find('!');
        if (bang != std::string::npos && bang > 0) list = pad(list.substr(0, bang), 100);
        sfx.endings[k] = list;
        sfx.ending_sets[k] = EndingSet(list);
        ++k;
    }
    if (k < 26) tvr::stop("### A2: Erreur dans la lecture de TVR_SFX !");
    io::write(io::Console, "(a)", " ");
}

namespace {

// The form becomes the stem, "+" and the code of the class.
void to_stem(FormBuf& form, std::string_view stem, std::string_view code) {
    set_form(form, {stem, "+", code});
}

}  // namespace

void CHERCH_MOT(std::string& form, char& key, const LookupTable& t, const SuffixClasses& sfx) {
    on_buffer(form, [&](FormBuf& f) { CHERCH_MOT(f, key, t, sfx); });
}

namespace {

// A form of one character: found only as a whole entry of the table ("à",
// "a", "y"), since no stem or ending can be read in one letter; any other
// one takes the key "r", as open_word() gives it. The final apostrophe is
// not read as "e" here: "'" alone is no elided word.
void one_character(const FormBuf& form, char& key, const LookupTable& t) {
    key = 'r';
    int g = t.gates.find_pair(static_cast<unsigned char>(form[0]), static_cast<unsigned char>(form[1]));
    if (g < 0) return;
    for (int e = t.gates.kw_start[g]; e < t.gates.kw_start[g + 1]; ++e)
        if (t.length_codes[e] == 1 && std::memcmp(t.text(e).data(), form.data(), kFormWidth) == 0) {
            key = t.keys[e];
            return;
        }
}

}  // namespace

void CHERCH_MOT(FormBuf& form, char& key, const LookupTable& t, const SuffixClasses& sfx) {
    if (a2::first_blank(view(form)) == 2) {
        one_character(form, key, t);
        return;
    }
    int len;
    if (!open_word(form, len, key)) return;
    int g = t.gates.find_pair(static_cast<unsigned char>(form[0]), static_cast<unsigned char>(form[1]));
    if (g == -1) return;
    if (g == -2) {
        key = ' ';
        return;
    }
    const std::uint64_t head = head_of(form.data());
    for (int e = t.gates.kw_start[g]; e < t.gates.kw_start[g + 1]; ++e) {
        if (!t.prefixes[e].admits(head)) continue;
        const char* entry = t.text(e).data();
        int code = t.length_codes[e];
        if (code > 0) {
            if (code == len && std::memcmp(entry, form.data(), kFormWidth) == 0) {
                key = t.keys[e];
                return;
            }
            continue;
        }
        int c = -code;
        int s = t.stem_lengths[e];
        if (s > 8 && std::memcmp(form.data() + 8, entry + 8, s - 8) != 0) continue;
        std::string_view stem(entry, s);
        if (c == 0) {
            set_form(form, {stem, "<"});
            key = t.keys[e];
            return;
        }
        const std::string& list = sfx.endings[c - 1];
        const EndingSet& set = sfx.ending_sets[c - 1];
        const std::string& cls_code = sfx.codes[c - 1];
        bool empty_ending = list.compare(0, 2, "  ") == 0;
        if (len == s) {
            if (empty_ending) {
                to_stem(form, stem, cls_code);
                key = t.keys[e];
                return;
            }
            continue;
        }
        std::string_view ending(form.data() + s, len - s);
        if (set.contains(ending)) {
            to_stem(form, stem, cls_code);
            key = t.keys[e];
            return;
        }
        // An empty stem (an entry opening with a blank) has no last letter.
        char last = stem.empty() ? ' ' : stem.back();
        if (std::string_view("lmnsrpt").find(last) != std::string_view::npos && form[s] == last) {
            ending = std::string_view(form.data() + s + 1, len - s - 1);
            if (ending.empty()) continue;
            if (set.contains(ending)) {
                to_stem(form, stem, cls_code);
                key = t.keys[e];
                return;
            }
        }
        if (form[len - 1] != 's') continue;
        if (ending == "s") {
            if (empty_ending) {
                to_stem(form, stem, cls_code);
                key = t.keys[e];
                return;
            }
        } else if (set.contains(ending.substr(0, ending.size() - 1))) {
            to_stem(form, stem, cls_code);
            key = t.keys[e];
            return;
        }
    }
    key = ' ';
}

}  // namespace a22
