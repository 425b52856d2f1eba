#include "stages/a/a2/a22_verbs.h"

#include <algorithm>
#include <cstring>

#include "stages/a/a2/a2_record.h"
#include "stages/common/stage.h"
#include "stages/common/recio.h"

namespace a22 {

using a2::pad;

void IN_VI(const std::vector<std::string>& vi, const std::vector<std::string>& fvi, IrregularTables& t) {
    IN_VI(a2::vector_feed(vi), a2::vector_feed(fvi), t, fvi.size());
}

void IN_VI(const a2::LineFeed& next_vi, const a2::LineFeed& next_fvi, IrregularTables& t, size_t fvi_lines) {
    t = IrregularTables{};
    std::string_view line;
    t.verb_keys.fill(' ');
    for (std::string& inf : t.infinitives) inf = pad("", 20);
    // Growing the vectors form by form would copy them and touch fresh
    // memory each time. A line gives up to four forms (a participle).
    const size_t most = std::min(4 * fvi_lines, static_cast<size_t>(kMaxForms));
    t.texts.reserve(most * kFormWidth);
    t.lengths.reserve(most);
    t.verbs.reserve(most);
    while (next_vi(line)) {
        long number = 0;
        // A malformed number is no verb number either.
        if (!a2::read_int(a2::cols(line, 1, 3), number)) number = 0;
        std::string inf = a2::cols(line, 7, 38);
        char key = a2::at(line, 5);
        if (key == ' ') key = 'V';
        if (number == 1) io::write_list(io::Console, "TVR_FVI :", number, std::string(1, key), inf);
        if (number < 1 || number > kMaxVerbs) {
            io::write(io::Console, "(a)", "**** ERREUR DANS TVR_VI ****");
            tvr::stop("### A2: ERREUR DANS TVR_VI");
        }
        if (a2::is_blank(inf)) continue;
        t.infinitives[number] = inf.substr(0, 20);
        t.verb_keys[number] = key;
    }
    auto add = [&](std::initializer_list<std::string_view> parts, int length, int verb) {
        if (t.count() + 1 > kMaxForms) tvr::stop("### A2: ERREUR 2 DANS TVR_FVI ");
        FormBuf f;
        set_form(f, parts);
        t.texts.insert(t.texts.end(), f.begin(), f.end());
        t.lengths.push_back(length);
        t.verbs.push_back(verb);
    };
    while (next_fvi(line)) {
        // Columns 4-35.
        std::string_view text = line.substr(std::min<size_t>(3, line.size()), 32);
        if (a2::is_blank(text)) continue;
        FormBuf form = to_form(text);
        long number = 0;
        if (!a2::read_int(line.substr(0, 3), number)) number = 0;
        if (number < 1 || number > kMaxVerbs) tvr::stop("### A2: ERREUR 1 DANS TVR_FVI ");
        t.gates.open_for(view(form), t.count());
        const int verb = static_cast<int>(number);
        size_t plus = view(form).find('+', 2);
        if (plus == std::string::npos) {
            add({view(form)}, a2::word_length(view(form)), verb);
        } else {
            // A participle: the text before "+" and its three inflections.
            int p = static_cast<int>(plus) + 1;
            std::string_view base = view(form).substr(0, plus);
            add({base}, p - 1, verb);
            add({base, "e"}, p, verb);
            add({base, "s"}, p, verb);
            add({base, "es"}, p + 1, verb);
        }
        if (t.count() == 1) io::write_list(io::Console, "TVR_FVI :", number, " ", view(form));
    }
    t.gates.close(t.count());
    // A form is found by its slot rather than by a walk through its gate,
    // which holds up to some thousand forms.
    size_t slots = 64;
    while (slots < 2 * static_cast<size_t>(t.count())) slots *= 2;
    t.slot_first.assign(slots, -1);
    t.next_in_slot.assign(t.count(), -1);
    for (int e = t.count() - 1; e >= 0; --e) {
        size_t h = t.slot_of(t.text(e));
        t.next_in_slot[e] = t.slot_first[h];
        t.slot_first[h] = e;
    }
}

size_t IrregularTables::slot_of(const char* text) const {
    std::uint64_t w[4];
    std::memcpy(w, text, sizeof w);
    std::uint64_t h = w[0] * 0x9E3779B97F4A7C15ULL ^ w[1] * 0xC2B2AE3D27D4EB4FULL ^
                      w[2] * 0x165667B19E3779F9ULL ^ w[3] * 0xD6E8FEB86659FD93ULL;
    h ^= h >> 29;
    return static_cast<size_t>(h * 0x94D049BB133111EBULL >> 32) & (slot_first.size() - 1);
}

void CHERCH_VI(std::string& form, char& key, const IrregularTables& t) {
    on_buffer(form, [&](FormBuf& f) { CHERCH_VI(f, key, t); });
}

void CHERCH_VI(FormBuf& form, char& key, const IrregularTables& t) {
    int len = a2::first_blank(view(form)) - 1;
    if (len >= 1 && form[len - 1] == '\'') form[len - 1] = 'e';
    const Gates& g = t.gates;
    size_t k = g.kww_label.find(form[0]);
    if (k == std::string::npos) return;
    // The two-letter gates come in ascending order: the walk stops at the
    // first label above the form's first two characters.
    auto u = [](char c) { return static_cast<unsigned char>(c); };
    int gate = -1;
    for (int i = g.kww_start[k]; i < g.kww_start[k + 1]; ++i) {
        const std::string& label = g.kw_label[i];
        if (u(form[0]) < u(label[0]) || (form[0] == label[0] && u(form[1]) < u(label[1]))) return;
        if (form[0] == label[0] && form[1] == label[1]) {
            gate = i;
            break;
        }
    }
    if (gate < 0) return;
    // The first form of the gate with the same 32 columns and length: the
    // forms of a slot come in order.
    const int first = g.kw_start[gate], end = g.kw_start[gate + 1];
    for (int e = t.slot_first[t.slot_of(form.data())]; e >= 0 && e < end; e = t.next_in_slot[e]) {
        if (e < first) continue;
        if (t.lengths[e] == len && std::memcmp(t.text(e), form.data(), kFormWidth) == 0) {
            key = t.verb_keys[t.verbs[e]];
            form = to_form(t.infinitives[t.verbs[e]]);
            return;
        }
    }
}

void IN_VR(const std::vector<std::string>& svr, const std::vector<std::string>& vr, RegularTables& t) {
    IN_VR(svr, a2::vector_feed(vr), t, vr.size());
}

void IN_VR(const std::vector<std::string>& svr, const a2::LineFeed& next_vr, RegularTables& t,
           size_t vr_lines) {
    t = RegularTables{};
    if (svr.size() < 4) tvr::stop("### A2: Erreur dans TVR_SVR!");
    for (int i = 0; i < 4; ++i) {
        t.endings[i] = pad(svr[i], 256);
        t.ending_sets[i] = EndingSet(t.endings[i]);
    }
    // Growing the vectors stem by stem would copy them and touch fresh
    // memory each time.
    const size_t most = std::min(vr_lines, static_cast<size_t>(kMaxForms));
    t.texts.reserve(most * kFormWidth);
    t.stem_lengths.reserve(most);
    t.keys.reserve(most);
    t.conjugations.reserve(most);
    t.prefixes.reserve(most);
    std::string_view line;
    while (next_vr(line)) {
        // Columns 4-35.
        std::string_view field = line.substr(std::min<size_t>(3, line.size()), 32);
        if (a2::is_blank(field)) continue;
        FormBuf text = to_form(field);
        // Beyond the table the stems would have no room (the same limit and
        // message as the other tables).
        if (t.count() + 1 > kMaxForms) tvr::stop("### A2: Plus de 12000 formes initiales !");
        size_t plus = view(text).find('+');
        if (plus == std::string::npos) {
            io::write(io::Console, "(a)", view(text));
            // The message names the table "TVR_FR": kept as users know it.
            tvr::stop("### A2: ERREUR DANS TVR_FR ");
        }
        std::string_view after = a2::trim_right(view(text).substr(plus + 1));
        int conj = after == "er" ? 1 : after == "ir" ? 2 : 3;
        char key = a2::at(line, 1);
        if (key == ' ') key = 'y';
        t.gates.open_for(view(text), t.count());
        t.prefixes.push_back(Prefix::of(text.data(), static_cast<int>(plus)));
        t.texts.insert(t.texts.end(), text.begin(), text.end());
        t.stem_lengths.push_back(static_cast<int>(plus));
        t.keys.push_back(key);
        t.conjugations.push_back(conj);
    }
    t.gates.close(t.count());
}

void CHERCH_VR(std::string& form, char& key, const RegularTables& t) {
    on_buffer(form, [&](FormBuf& f) { CHERCH_VR(f, key, t); });
}

void CHERCH_VR(FormBuf& form, char& key, const RegularTables& t) {
    int len;
    if (!open_word(form, len, key)) return;
    int g = t.gates.find_pair(static_cast<unsigned char>(form[0]), static_cast<unsigned char>(form[1]));
    if (g < 0) return;
    const std::uint64_t head = head_of(form.data());
    for (int e = t.gates.kw_start[g]; e < t.gates.kw_start[g + 1]; ++e) {
        if (!t.prefixes[e].admits(head)) continue;
        int s = t.stem_lengths[e];
        if (s > 8 && std::memcmp(form.data() + 8, t.text(e) + 8, s - 8) != 0) continue;
        if (CONJUG(form, s, t.ending_sets, t.conjugations[e])) {
            key = t.keys[e];
            return;
        }
    }
}

namespace {

bool in_list_of(const std::string& list, std::string_view word) { return in_list(list, word); }
bool in_list_of(const EndingSet& set, std::string_view word) { return set.contains(word); }

template <class List>
bool in_either(const List& a, const List& b, std::string_view word) {
    return in_list_of(a, word) || in_list_of(b, word);
}

// The conjugation test over a form of any length; the infinitive (stem,
// "+" and ending) is left in `out` when found.
template <class List>
bool conjugate(std::string_view form, int s, const std::array<List, 4>& endings, int c, FormBuf& out) {
    std::string_view tail = form.substr(s);
    if (a2::is_blank(tail)) return false;
    int t = a2::first_blank(tail);
    // The word before the first blank of the rest (the whole rest when it
    // holds no blank); its first byte is read even when it is empty.
    std::string_view word = t == 0 ? tail : tail.substr(0, t - 1);
    const char first = tail[0];
    std::string_view stem = form.substr(0, s);
    auto rewrite = [&](std::string_view infinitive) {
        set_form(out, {stem, "+", infinitive});
        return true;
    };
    if (c == 3) {
        if ((first == 'i' || first == 'y') && in_either(endings[0], endings[1], word.substr(1)))
            return rewrite("yer");
        return false;
    }
    if (t > 10) return false;
    if (in_either(endings[2 * c - 2], endings[2 * c - 1], word)) return rewrite(c == 1 ? "er" : "ir");
    if (c != 1) return false;
    char last = stem.empty() ? ' ' : stem.back();
    if (((last == 'l' && first == 'l') || (last == 't' && first == 't')) &&
        in_either(endings[0], endings[1], word.substr(1)))
        return rewrite("er");
    if (last == 'g' && first == 'e' && in_either(endings[0], endings[1], word.substr(1)))
        return rewrite("er");
    return false;
}

}  // namespace

bool CONJUG(std::string& form, int s, const std::array<std::string, 4>& endings, int c) {
    FormBuf out;
    if (!conjugate(form, s, endings, c, out)) return false;
    form.assign(out.data(), out.size());
    return true;
}

bool CONJUG(FormBuf& form, int s, const std::array<EndingSet, 4>& endings, int c) {
    return conjugate(view(form), s, endings, c, form);
}

}  // namespace a22
