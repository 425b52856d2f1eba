#include "stages/a/a2/a22_lookup.h"

#include "stages/a/a2/a2_record.h"
#include "stages/common/stage.h"
#include "stages/common/recio.h"

namespace a22 {

using a2::pad;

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
    std::string probe;
    probe.reserve(word.size() + 2);
    probe.push_back(' ');
    probe += word;
    probe.push_back(' ');
    return list.find(probe) != std::string_view::npos;
}

void IN_MO(const std::vector<std::string>& lines, bool fo, LookupTable& t) {
    io::write_list(io::Console, "*APPEL de IN_MO :", fo ? 3 : 2);
    io::write_list(io::Console, "lfo=", fo);
    t = LookupTable{};
    for (const std::string& line : lines) {
        std::string form = pad(a2::cols(line, 3, 32), 32);
        if (a2::is_blank(form)) continue;
        char key = a2::at(line, 1);
        if (key == ' ') key = 'y';
        int n = static_cast<int>(t.forms.size()) + 1;
        if (n == 1) io::write_list(io::Console, "IN_MO :", std::string(1, key), " ", form);
        if (n > kMaxForms) tvr::stop("### A2: Plus de 12000 formes initiales !");
        size_t lt = form.find('<', 1);
        std::string stored;
        int code;
        if (lt != std::string::npos) {
            // The form field holds 30 of the 32 columns, so a column follows "<".
            int cls = static_cast<unsigned char>(form[lt + 1]) - 96;
            if (cls < 0) cls = 0;
            if (cls > 26) {
                io::write_list(io::Console, cls, " ", form);
                tvr::stop("### A2: Erreur dans le code du suffixe!");
            }
            stored = pad(form.substr(0, lt), 32);
            code = -cls;
        } else {
            stored = form;
            code = a2::word_length(form);
        }
        t.gates.open_for(stored, n - 1);
        t.forms.push_back(std::move(stored));
        t.length_codes.push_back(code);
        t.keys.push_back(key);
    }
    t.gates.close(static_cast<int>(t.forms.size()));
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
        ++k;
    }
    if (k < 26) tvr::stop("### A2: Erreur dans la lecture de TVR_SFX !");
    io::write(io::Console, "(a)", " ");
}

namespace {

// The form becomes the stem, "+" and the code of the class.
void to_stem(std::string& form, std::string_view stem, const std::string& code) {
    form = pad(std::string(stem) + "+" + code, 32);
}

}  // namespace

void CHERCH_MOT(std::string& form, char& key, const LookupTable& t, const SuffixClasses& sfx) {
    form = pad(form, 32);
    int len = a2::first_blank(form) - 1;
    if (len <= 1) {
        key = 'r';
        return;
    }
    if (form[len - 1] == '\'') form[len - 1] = 'e';
    int g = t.gates.find(form);
    if (g == -1) return;
    if (g == -2) {
        key = ' ';
        return;
    }
    for (int e = t.gates.kw_start[g]; e < t.gates.kw_start[g + 1]; ++e) {
        const std::string& entry = t.forms[e];
        int code = t.length_codes[e];
        if (code > 0) {
            if (code == len && entry == form) {
                key = t.keys[e];
                form = entry;
                return;
            }
            continue;
        }
        int c = -code;
        int s = a2::word_length(entry);
        if (form.compare(0, s, entry, 0, s) != 0) continue;
        std::string_view stem(entry.data(), s);
        if (c == 0) {
            form = pad(std::string(stem) + "<", 32);
            key = t.keys[e];
            return;
        }
        const std::string& list = sfx.endings[c - 1];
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
        std::string ending = form.substr(s, len - s);
        if (in_list(list, ending)) {
            to_stem(form, stem, cls_code);
            key = t.keys[e];
            return;
        }
        char last = stem.back();
        if (std::string_view("lmnsrpt").find(last) != std::string_view::npos && form[s] == last) {
            ending = form.substr(s + 1, len - s - 1);
            if (ending.empty()) continue;
            if (in_list(list, ending)) {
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
        } else if (in_list(list, ending.substr(0, ending.size() - 1))) {
            to_stem(form, stem, cls_code);
            key = t.keys[e];
            return;
        }
    }
    key = ' ';
}

}  // namespace a22
