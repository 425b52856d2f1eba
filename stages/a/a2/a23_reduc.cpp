#include "stages/a/a2/a23_reduc.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "stages/a/a2/a2_record.h"
#include "stages/common/stage.h"
#include "stages/common/recio.h"

namespace a23 {

using a2::at;
using a2::pad;

int form_length(std::string_view form) {
    size_t p = form.find(' ');
    return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

namespace {

int ending_hash(std::uint64_t head, std::uint16_t tail) {
    const std::uint64_t mixed = (head ^ (std::uint64_t{tail} << 48) ^ tail) * 0x9E3779B97F4A7C15ULL;
    return static_cast<int>(mixed >> 59);  // SuffixTable::kHashes buckets
}

}  // namespace

namespace {
// The line (from 1) of the suffix list that a stop of lect is about.
size_t g_stop_line = 0;
}  // namespace

size_t su_stop_line() { return g_stop_line; }

void lect(const std::vector<std::string>& lines, size_t& pos, SuffixTable& t) {
    t = SuffixTable{};
    bool error = false;
    size_t first_error = 0;
    int current = 0;
    while (pos < lines.size()) {
        const std::string& line = lines[pos++];
        g_stop_line = pos;
        if (a2::is_blank(a2::cols(line, 1, 20))) continue;
        long d1 = 0, d2 = 0;
        if (!a2::read_int(a2::cols(line, 5, 5), d1) || !a2::read_int(a2::cols(line, 6, 6), d2) || d1 < 0 ||
            d2 < 0)
            tvr::stop("### A2: REDUC : erreur de lecture dans TVR_SU");
        std::string text = a2::cols(line, 7, 20);
        size_t lead = text.find_first_not_of(' ');
        if (lead == std::string::npos) {
            // A section header: the ending length of the entries that follow.
            // Lengths without a section get an empty one, so that the
            // section before them keeps its entries.
            if (current > 0 && d2 <= current) tvr::stop("### A2: REDUC : sections de TVR_SU non croissantes");
            if (d2 > kMaxSection) tvr::stop("### A2: REDUC : section de TVR_SU de 10 lettres ou plus");
            for (int l = current + 1; l <= d2; ++l) t.start[l] = t.count;
            t.start[d2] = t.count;
            current = static_cast<int>(d2);
            continue;
        }
        text = pad(text.substr(lead), 14);
        if (a2::trim_right(text) == "...") break;
        int p = static_cast<int>(text.find('.'));  // -1 when there is no dot
        int q = static_cast<int>(text.find(' '));  // -1 when there is no blank
        int n = q - p - 1;
        ++t.count;
        if (t.count > kMaxSuffixes)
            tvr::stop("### A2: REDUC : plus de 200 suffixes dans une table de TVR_SU");
        std::string stored;
        if (p < 0 || n != current || q <= p + 1) {
            io::write_list(io::Console, "*** erreur dans lect ***", t.count, p, q, n, current, text);
            if (!error) first_error = pos;
            error = true;
        } else {
            stored = pad(text.substr(0, p) + text.substr(p + 1, q - p - 1), 10);
        }
        t.texts.push_back(pad(stored, 10));
        t.letters.push_back(std::max(p, 0));
        char ending[10];
        std::fill_n(ending, 10, ' ');
        const std::string& kept = t.texts.back();
        const size_t from = static_cast<size_t>(std::max(p, 0));
        for (size_t c = from; c < kept.size(); ++c) ending[c - from] = kept[c];
        std::uint64_t head;
        std::uint16_t tail;
        std::memcpy(&head, ending, 8);
        std::memcpy(&tail, ending + 8, 2);
        t.ending_head.push_back(head);
        t.ending_tail.push_back(tail);
        t.weights.push_back(static_cast<int>(d1));
        t.polarities.push_back(static_cast<int>(d2));
    }
    t.start[current + 1] = t.count;
    if (error) {
        g_stop_line = first_error;
        tvr::stop("### A2: REDUC : erreur 2");
    }
    t.next_of.assign(static_cast<size_t>(t.count) + 1, 0);
    for (int le = 1; le < 30; ++le) {
        const int a = std::max(t.start[le] + 1, 1), b = std::min(t.start[le + 1], t.count);
        bool valid = true;
        for (int k = a; k <= b; ++k) valid = valid && t.letters[k] >= 0 && t.letters[k] <= 9;
        t.checked[le] = valid;
        for (int k = b; k >= a; --k) {
            std::uint8_t& first = t.first_of[le][ending_hash(t.ending_head[k], t.ending_tail[k])];
            t.next_of[k] = first;
            first = static_cast<std::uint8_t>(k);
        }
    }
}

void LEC_SU(const std::vector<std::string>& lines, ReducTables& r) {
    size_t pos = 0;
    lect(lines, pos, r.table1);
    lect(lines, pos, r.table2);
}

int PREF_COM(std::string_view a, std::string_view b) {
    auto len = [](std::string_view f) {
        size_t p = f.find(' ');
        return p == std::string_view::npos ? static_cast<int>(f.size()) : static_cast<int>(p);
    };
    int n = std::min(len(a), len(b));
    int i = 0;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

bool BSUF(ReducTables& r, std::string_view stem, int L, std::string_view ending, int le,
          const SuffixTable& t) {
    if (le == 0 || le >= 30) return false;
    int a = t.start[le] + 1, b = t.start[le + 1];
    if (b < a || a < 1 || b > kMaxSuffixes) return false;
    // The ending blank-padded to 10 columns, compared with each entry's
    // stored ending part without building a string per entry.
    char end10[10];
    std::uint64_t head;
    std::uint16_t tail;
    if (ending.size() >= 10) {
        // Read straight from the ending: bytes just stored one by one and
        // read back as a number would wait on each other.
        std::memcpy(end10, ending.data(), 10);
        std::memcpy(&head, ending.data(), 8);
        std::memcpy(&tail, ending.data() + 8, 2);
    } else {
        std::fill(end10, end10 + 10, ' ');
        std::copy_n(ending.data(), ending.size(), end10);
        std::memcpy(&head, end10, 8);
        std::memcpy(&tail, end10 + 8, 2);
        if (ending.size() == 9) {  // an ending after a doubled consonant
            std::memcpy(&head, ending.data(), 8);
            const auto last = static_cast<std::uint16_t>(static_cast<unsigned char>(ending[8]));
            const std::uint16_t blank = ' ';
            tail = std::endian::native == std::endian::little ? static_cast<std::uint16_t>(last | blank << 8)
                                                              : static_cast<std::uint16_t>(last << 8 | blank);
        }
    }
    bool remembered = false;
    // Entry k with the same ending: -1 to go on, else the answer.
    auto matched = [&](int k, int c) {
        r.weight = t.weights[k];
        if (c == 1) return 1;
        int nl = c - 1;
        if (L - nl < 1) {
            if (t.polarities[k] != 0) remembered = true;
        } else if (stem.substr(L - nl, nl) == std::string_view(t.texts[k]).substr(0, nl)) {
            return t.polarities[k] == 0 ? 1 : 0;
        } else if (t.polarities[k] == 1) {
            remembered = true;
        }
        return -1;
    };
    if (t.checked[le]) {
        for (int k = t.first_of[le][ending_hash(head, tail)]; k != 0; k = t.next_of[k]) {
            if (t.ending_head[k] != head || t.ending_tail[k] != tail) continue;
            const int answer = matched(k, t.letters[k] + 1);
            if (answer >= 0) return answer == 1;
        }
        return remembered;
    }
    for (int k = a; k <= b; ++k) {
        int c = t.letters[k] + 1;
        if (c < 1 || c > 10) {
            io::write_list(io::Console, "BSUF :k1,k2,ls,i,k :", a, b, le, k, c);
            io::write_list(io::Console, std::string(stem), " ", std::string(end10, 10), L, k, t.texts[k]);
            tvr::stop("### A2: REDUC : erreur 1");
        }
        if (t.ending_head[k] != head || t.ending_tail[k] != tail) continue;
        const int answer = matched(k, c);
        if (answer >= 0) return answer == 1;
    }
    return remembered;
}

namespace {

// The doubled consonants that may stand between a stem and its ending.
bool doubled(char last, std::string_view ending, int& kind) {
    char e = at(ending, 1);
    if (last == 's' && e == 's') {
        kind = 2;
        return true;
    }
    if (last == e && (e == 't' || e == 'l' || e == 'm' || e == 'n')) return true;
    return last == 'g' && e == 'e' && (at(ending, 2) == 'a' || at(ending, 2) == 'o');
}

bool weak(const ReducTables& r, int L) { return r.weight == 0 || (r.weight == 1 && L < 5); }

}  // namespace

bool SUFF1(ReducTables& r, std::string_view stem, int L, std::string_view ending, int le, int& kind) {
    if (at(stem, L) == '+') return false;
    if (BSUF(r, stem, L, ending, le, r.table1)) {
        if (weak(r, L)) kind = 2;
        return true;
    }
    if (le - 1 == 0) return false;
    if (!doubled(at(stem, L), ending, kind)) return false;
    if (!BSUF(r, stem, L, ending.substr(1), le - 1, r.table1)) return false;
    if (weak(r, L)) kind = 2;
    if (r.weight == 3) r.weight = 2;
    return true;
}

bool SUFF2(ReducTables& r, std::string_view stem, int L, std::string_view ending, int le, int& kind) {
    if (at(stem, L) == '+') return false;
    if (BSUF(r, stem, L, ending, le, r.table2)) {
        if (weak(r, L)) kind = 2;
        return true;
    }
    if (!doubled(at(stem, L), ending, kind)) return false;
    if (!BSUF(r, stem, L, ending.substr(1), le - 1, r.table2)) return false;
    if (weak(r, L)) kind = 2;
    return true;
}

namespace {

// The characters of the form from column p on are x followed by blanks only.
bool ends_at(std::string_view form, int p, std::string_view x) {
    if (p < 1) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (at(form, p + i) != x[i]) return false;
    for (size_t c = p + x.size(); c <= form.size(); ++c)
        if (form[c - 1] != ' ') return false;
    return true;
}

// a.substr(0, n) == b.substr(0, n), without a library call for these few
// bytes.
bool same_start(std::string_view a, std::string_view b, size_t n) {
    const size_t na = std::min(n, a.size()), nb = std::min(n, b.size());
    if (na != nb) return false;
    for (size_t i = 0; i < na; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool stem_ends(std::string_view stem, int L, std::string_view x) {
    int n = static_cast<int>(x.size());
    return L >= n && same_start(stem.substr(L - n, n), x, x.size());
}

}  // namespace

bool COMPAR(ReducTables& r, std::string_view stem, int L, std::string_view form, int lw, int& kind) {
    kind = 0;
    bool irregular = false;
    if (lw + 2 < L) return false;
    bool to_step6 = false;
    if (L < 3) {
        if (!same_start(form, stem, static_cast<size_t>(L))) return false;
    } else {
        if (!same_start(form, stem, static_cast<size_t>(L - 2))) return false;
        if (same_start(form, stem, static_cast<size_t>(L))) {
            if (lw == L) {
                r.weight = 3;
                return true;
            }
            to_step6 = true;
        } else {
            irregular = true;
            bool same = at(stem, L - 1) == at(form, L - 1);
            char last = at(stem, L);
            if (stem_ends(stem, L, "ail") && ends_at(form, L - 2, "aux")) return true;
            if (stem_ends(stem, L, "eus") && ends_at(form, L - 2, "eux")) return true;
            if (stem_ends(stem, L, "ign")) {
                std::string f3{at(form, L - 2), at(form, L - 1), at(form, L)};
                if (f3 == "ind" || f3 == "int") {
                    kind = 3;
                } else if (ends_at(form, L - 2, "ins") || ends_at(form, L - 2, "in")) {
                    kind = 3;
                    return true;
                } else {
                    return false;
                }
            } else if (same && last == 'v' && (ends_at(form, L, "f") || ends_at(form, L, "fs"))) {
                kind = 2;
                return true;
            } else if (stem_ends(stem, L, "al") && ends_at(form, L - 1, "aux")) {
                return true;
            } else if (same && last == 'i' && at(form, L) == 'y' &&
                       (at(form, L + 1) == 'o' || at(form, L + 1) == 'a' || at(form, L + 1) == 'e')) {
                // on to the ending
            } else if (stem_ends(stem, L, "iel") && ends_at(form, L - 2, "ieux")) {
                kind = 2;
                return true;
            } else {
                return false;
            }
        }
    }
    if (!to_step6 && lw <= L) return false;
    // Columns L + 1 to L + 10 of the form, copied whole when the form has
    // them (the suffix lookup reads them as numbers).
    char ending[10];
    if (L >= 0 && form.size() >= static_cast<size_t>(L) + 10)
        std::memcpy(ending, form.data() + L, 10);
    else
        for (int i = 0; i < 10; ++i) ending[i] = at(form, L + 1 + i);
    int le = lw - L;
    if (le >= 11) return false;
    if (SUFF1(r, stem, L, std::string_view(ending, 10), le, kind)) return true;
    if (ending[le - 1] == 's' || ending[le - 1] == '\'') {
        ending[le - 1] = ' ';
        --le;
        if (le < 1) {
            if (irregular) {
                r.weight = 0;
                kind = 2;
            } else {
                kind = 0;
                r.weight = 3;
            }
            return true;
        }
    }
    return SUFF2(r, stem, L, std::string_view(ending, 10), le, kind);
}

namespace {

// How many leading characters a form must share with the stem for COMPAR
// to accept it: L, but L - 1 when the stem's last letter may change ("v"
// to "f", "i" to "y") and L - 2 for the irregular endings ("ail"/"aux",
// "eus"/"eux", "ign"/"in", "al"/"aux", "iel"/"ieux"). A form that does not
// share them is refused by COMPAR before it touches the weight.
int shared_length(std::string_view stem, int L) {
    if (L < 3) return L;
    const std::string_view end3 = stem.substr(static_cast<size_t>(L - 3), 3);
    const char last = at(stem, L);
    if (end3 == "ail" || end3 == "eus" || end3 == "ign" || end3.substr(1) == "al" || end3 == "iel")
        return L - 2;
    if (last == 'v' || last == 'i') return L - 1;
    return L;
}

}  // namespace

int MOTCLE(ReducTables& r, std::vector<Slot>& slots, int last) {
    int matches = 0;
    if (last > 50)
        io::write_list(io::Console, "* MOTCLE *  moa =", slots[1].work, "mob =", slots[last].work, last);
    if (last == 1) return matches;
    std::vector<int> lengths(static_cast<size_t>(last) + 1);
    for (int j = 1; j <= last; ++j) {
        slots[j].best = 0;
        slots[j].next_form.assign(20, ' ');
        lengths[static_cast<size_t>(j)] = form_length(slots[j].work);
    }
    std::vector<int> found;
    std::vector<char> found_kind3;
    // A form can match a stem only when it shares the stem's leading
    // characters (shared_length): the forms are looked up in sorted order,
    // where those sharing a stem's first characters stand together around
    // the form the stem comes from, instead of comparing every form with
    // every stem; the candidates are then tried in the group's order, as
    // COMPAR's weight carries from one call to the next.
    std::vector<int> sorted(static_cast<size_t>(last));
    for (int m = 1; m <= last; ++m) sorted[static_cast<size_t>(m - 1)] = m;
    auto before_in_order = [&](int a, int b) { return slots[a].work < slots[b].work; };
    // Most groups come already in that order: their candidates are then in
    // the group's order as found, without a sort of their own.
    const bool in_order = std::is_sorted(sorted.begin(), sorted.end(), before_in_order);
    if (!in_order) std::stable_sort(sorted.begin(), sorted.end(), before_in_order);
    // place[m]: where form m stands in that order; common[i]: the leading
    // characters that the forms at i - 1 and i share.
    std::vector<int> place(static_cast<size_t>(last) + 1), common(static_cast<size_t>(last));
    for (size_t i = 0; i < sorted.size(); ++i) {
        place[static_cast<size_t>(sorted[i])] = static_cast<int>(i);
        if (i > 0) {
            const std::string_view a = slots[sorted[i - 1]].work, b = slots[sorted[i]].work;
            const size_t n = std::min(a.size(), b.size());
            size_t k = 0;
            while (k < n && a[k] == b[k]) ++k;
            common[i] = static_cast<int>(k);
        }
    }
    std::vector<int> candidates;
    const std::string first_before = pad(std::string_view(slots[1].work).substr(0, 1), 20);
    std::string_view previous = first_before;
    for (int j = 1; j <= last; ++j) {
        const std::string_view cur = slots[j].work;
        const std::string_view before = previous;
        const std::string_view next = slots[j + 1].work;
        previous = cur;
        if (cur == before) continue;
        int l1 = PREF_COM(cur, before);
        int l2 = PREF_COM(cur, next);
        int top = std::min(std::max(l1, l2) + 2, lengths[static_cast<size_t>(j)]);
        int low = l1 + 1;
        if (low < 2) {
            io::write_list(io::Console, "*** erreur nl1=", low, top, std::string(cur), std::string(cur.substr(0, l1)),
                           std::string(before), std::string(next));
            low = 2;
        }
        for (int L = top; L >= low; --L) {
            std::string_view stem(cur.data(), L);
            int count = 0, points = 0, longs = 1;
            found.clear();
            found_kind3.clear();
            const int q = shared_length(stem, L);
            int from = place[static_cast<size_t>(j)], to = from;
            while (from > 0 && common[static_cast<size_t>(from)] >= q) --from;
            while (to + 1 < last && common[static_cast<size_t>(to) + 1] >= q) ++to;
            const int* first = sorted.data() + from;
            const int* end = sorted.data() + to + 1;
            if (!in_order) {
                candidates.assign(first, end);
                std::sort(candidates.begin(), candidates.end());
                first = candidates.data();
                end = first + candidates.size();
            }
            for (const int* c = first; c != end; ++c) {
                const int m = *c;
                int kind = 0;
                if (!COMPAR(r, stem, L, slots[m].work, lengths[static_cast<size_t>(m)], kind)) continue;
                ++count;
                found.push_back(m);
                found_kind3.push_back(kind == 3);
                points += kind < 2 ? 2 : 1;
                if (r.weight >= 3) ++longs;
            }
            if (count <= 1) continue;
            int score = (std::min(L, 8) - 2) * count + (longs * points) / 2 + L;
            for (size_t i = 0; i < found.size(); ++i) {
                Slot& s = slots[found[i]];
                if (s.best >= score) continue;
                if (!found_kind3[i] && L > 2 && !(L == 3 && longs < 3)) {
                    s.best = score;
                    s.next_form.assign(stem);
                    s.next_form.push_back('+');
                    s.next_form.resize(20, ' ');
                } else if (s.best == 0) {
                    s.next_form = s.work;
                    s.best = 1;
                }
            }
            matches += count;
        }
    }
    if (matches > 0)
        for (int j = 1; j <= last; ++j)
            if (slots[j].best != 0) slots[j].work = slots[j].next_form;
    return matches;
}

namespace {

// Columns a..b (1-based) of a record into `to`, blank-padded to b - a + 1,
// reusing the string's room.
void take_cols(std::string& to, std::string_view line, size_t a, size_t b) {
    to.assign(b - a + 1, ' ');
    if (a <= line.size()) {
        const size_t n = std::min(line.size(), b) - a + 1;
        line.copy(to.data(), n, a - 1);
    }
}

// Columns a..b of a record, as far as the record goes.
std::string_view field(std::string_view line, size_t a, size_t b) {
    if (a > line.size()) return {};
    return line.substr(a - 1, std::min(line.size(), b) - a + 1);
}

// "(2I5,A1,A4,1X,A,A)": 66 columns, the key field in columns 14-15.
void format_reduc(LineBlock& out, std::string& scratch, long number, long frequency, char type,
                  std::string_view key_field, std::string_view reduced, std::string_view raw) {
    scratch.clear();
    a2::put_int(scratch, number, 5);
    a2::put_int(scratch, frequency, 5);
    scratch.push_back(type);
    scratch.append(2, ' ');
    scratch.append(key_field.substr(0, 2));
    scratch.append(2 - std::min<size_t>(key_field.size(), 2), ' ');
    scratch.push_back(' ');
    scratch.append(reduced.substr(0, 20));
    scratch.append(20 - std::min<size_t>(reduced.size(), 20), ' ');
    scratch.append(raw.substr(0, 30));
    scratch.append(30 - std::min<size_t>(raw.size(), 30), ' ');
    out.push_back(scratch);
}

}  // namespace

void reduce_dictionary(LineSource& dic3, ReducTables& r, LineBlock& out) {
    out.clear();
    std::string_view line;
    bool have = false;
    // Lines before the first one with a reduced form are passed over.
    while ((have = dic3.next(line)) && a2::is_blank(field(line, 17, 36))) {
    }
    if (!have) tvr::stop("### A2: A2_dic3 ne contient aucune forme !");
    std::string first = a2::cols(line, 17, 36);
    io::write_list(io::Console, "premier mot lu :", first);
    std::string group_prefix = first.substr(0, 2);

    std::vector<Slot> slots(kGroupSlots + 2);
    std::string scratch, key_field, reduced, raw;
    int k = 0;  // forms of the group
    auto finish_group = [&]() {
        if (k == 0) return;
        slots[k + 1].work.assign(20, ' ');
        MOTCLE(r, slots, k);
        for (int j = 1; j <= k; ++j) {
            const Slot& s = slots[j];
            format_reduc(out, scratch, s.number, s.frequency, 'a', s.key_field, s.work, s.raw);
        }
        k = 0;
    };
    while (have) {
        long number = 0, frequency = 0;
        if (!a2::read_int(field(line, 1, 5), number) || !a2::read_int(field(line, 6, 10), frequency))
            tvr::stop("### A2: REDUC : erreur de lecture dans A2_dic3");
        char type = at(line, 11);
        take_cols(key_field, line, 14, 15);
        take_cols(reduced, line, 17, 36);
        take_cols(raw, line, 37, 68);
        const std::string_view prefix = std::string_view(reduced).substr(0, 2);
        if (type != 'a') {
            format_reduc(out, scratch, number, frequency, type, key_field, reduced, raw);
            have = dic3.next(line);
            continue;
        }
        Slot& s = slots[k + 1];
        s.number = number;
        s.frequency = frequency;
        s.key_field = key_field;
        s.raw = raw;
        s.work.assign(raw, 0, 20);
        if (k + 1 >= kGroupSlots) {
            io::write(io::Console, "(a)", "Coupure arbitraire car dimension de Dicoinsuffisante! ");
        } else if (prefix == group_prefix) {
            ++k;
            have = dic3.next(line);
            continue;
        }
        // The record that ended the group is read again as the first of the
        // next: `line` is kept.
        finish_group();
        group_prefix = prefix;
    }
    finish_group();
}

}  // namespace a23
