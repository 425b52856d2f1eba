/*
 * Filters the dictionary and the u.c.e. records for one class, then crosses what is left into a
 * square word-by-word table. The choice of words fixes the order of that table: the word at
 * position w of WordChoice is line w and column w, under label w. The u.c.e. are chosen apart from
 * the words, and cooccurrences() joins the two through the records of B1_donn.0.
 */
#include "stages/d/d3/selection.h"

#include <algorithm>
#include <functional>

namespace d3 {

char class_code(int k) {
    if (k >= 1 && k <= kMaxClasses) return kClassCodes[static_cast<std::size_t>(k - 1)];
    return '$';
}

std::vector<int> class_levels(const D3Inputs& in, int d33) {
    std::vector<int> level(static_cast<std::size_t>(in.classes) + 1, -1);
    level[0] = d33;
    for (int k = 1; k <= in.classes; ++k) {
        const int count = in.class_uce[static_cast<std::size_t>(k - 1)];
        // A class of 2500 u.c.e. with D33 = 2 gets max(3, 2) = 3. There is no upper limit here:
        // 12000 u.c.e. give 13, which the stage caps at kMaxLevel before selecting.
        if (count > kMinUce) level[static_cast<std::size_t>(k)] = std::max(count / 1000 + 1, d33);
    }
    return level;
}

bool word_taken(const DicRow& row, const WordRule& rule) {
    const bool both = rule.d32 == '+';
    const char wanted = both ? 'a' : rule.d32;
    const char type = both && row.type == 'r' ? 'a' : row.type;
    if (type != wanted) return false;
    // The test is on the row's own type, not the folded one, so a key of 'M' bars "r" words under
    // "+" as well as under "r".
    if (row.type == 'r' && row.key == 'M') return false;
    if (rule.cls >= 1) {
        if (row.best != class_code(rule.cls)) return false;
        const std::size_t c = static_cast<std::size_t>(rule.cls - 1);
        if ((c < row.counts.size() ? row.counts[c] : 0) < rule.f) return false;
    } else if (row.freq < rule.f) {
        return false;
    }
    // cooccurrences() uses the line number as an index into an array of kMaxWordLine + 1 entries,
    // so this bound also keeps that index in range.
    return row.level >= rule.level && row.line >= 1 && row.line <= kMaxWordLine;
}

std::string word_label(const DicRow& row, int cls) {
    std::string label(15, ' ');
    label[0] = cls >= 1 ? class_code(cls) : row.best;
    label[1] = static_cast<char>('0' + std::clamp(row.level, 0, kMaxLevel));
    label.replace(3, 12, (row.word + std::string(12, ' ')).substr(0, 12));
    return label;
}

WordChoice select_words(const std::vector<DicRow>& dic, WordRule rule, const Out& out) {
    const char code = class_code(rule.cls);
    for (;;) {
        out.con_free("Sélection des mots de la clé : ", std::string(1, code));
        out.con_free("Valeur de clé minimum        :", rule.level);
        out.rap_free("Fréquence minimum d'un mot         :", rule.f);
        out.con_free("Fréquence minimum d'un mot   :", rule.f);

        WordChoice choice;
        bool too_many = false;
        for (std::size_t r = 0; r < dic.size(); ++r) {
            if (!word_taken(dic[r], rule)) continue;
            if (static_cast<int>(choice.rows.size()) == kMaxWords) {
                too_many = true;
                break;
            }
            choice.rows.push_back(static_cast<int>(r));
            choice.labels.push_back(word_label(dic[r], rule.cls));
        }
        if (!too_many) {
            choice.f = rule.f;
            choice.level = rule.level;
            return choice;
        }
        // Each attempt starts from an empty choice, since a raised threshold can drop words
        // already taken. A class starting at f = 6 and level 8 tries f 7 and 8, then level 9, then
        // f 13, 18 and so on.
        if (rule.cls == 0)
            rule.f += 2;
        else if (rule.f < 8)
            ++rule.f;
        else if (rule.level < kMaxLevel)
            ++rule.level;
        else
            rule.f += 5;
    }
}

UceChoice select_uce(const std::vector<TuceRow>& tuce, int cls) {
    auto in_class = [cls](const TuceRow& r) { return cls == 0 || (r.origin == cls && r.new_class == cls); };
    // The 1501st highest value, when there is one, must be left out: the
    // threshold goes one above it.
    std::vector<int> values;
    for (const TuceRow& r : tuce)
        if (in_class(r) && r.value >= 0) values.push_back(r.value);
    UceChoice choice;
    if (static_cast<int>(values.size()) > kMaxUce) {
        // In descending order index 1500 holds the 1501st highest value. Ties with it go too: if
        // the two lowest of 1501 values are both 7, the threshold is 8 and 1499 u.c.e. stay.
        std::nth_element(values.begin(), values.begin() + kMaxUce, values.end(), std::greater<int>());
        choice.threshold = values[kMaxUce] + 1;
    }
    for (const TuceRow& r : tuce)
        if (in_class(r) && r.value >= choice.threshold) choice.uces.push_back(r.uce);
    return choice;
}

Cooccurrences cooccurrences(const DonnTable& donn, const std::vector<int>& uces,
                            const std::vector<DicRow>& dic, const WordChoice& words) {
    const int j = static_cast<int>(words.rows.size());
    Cooccurrences co;
    co.table.labels = words.labels;
    co.table.t.assign(static_cast<std::size_t>(j), std::vector<double>(static_cast<std::size_t>(j), 0.0));

    std::vector<int> word_of_line(kMaxWordLine + 1, -1);
    for (int w = 0; w < j; ++w) word_of_line[static_cast<std::size_t>(dic[words.rows[w]].line)] = w;
    int top = 0;
    for (int u : uces) top = std::max(top, u);
    std::vector<char> chosen(static_cast<std::size_t>(top) + 1, 0);
    for (int u : uces)
        if (u >= 0) chosen[static_cast<std::size_t>(u)] = 1;

    std::vector<int> list;
    for (std::size_t r = 0; r < donn.size(); ++r) {
        const int uce = donn.uce[r];
        if (uce < 0 || uce > top || !chosen[static_cast<std::size_t>(uce)]) continue;
        list.clear();
        // The table keeps only lines 1..kMaxWordLine.
        for (const std::uint16_t line : donn.lines(r))
            if (word_of_line[line] >= 0) list.push_back(word_of_line[line]);
        // Counted before the next test, so a u.c.e. holding a single selected word adds to the
        // total but not to the table.
        co.incidences += static_cast<long>(list.size());
        if (list.size() < 2) continue;
        // Starting k at i fills the diagonal for each entry but the last. For the list {4, 7, 2},
        // T[4][4] and T[7][7] go up, T[2][2] does not, and the three pairs are counted on both
        // sides.
        for (std::size_t i = 0; i + 1 < list.size(); ++i)
            for (std::size_t k = i; k < list.size(); ++k) {
                const auto a = static_cast<std::size_t>(list[i]);
                const auto b = static_cast<std::size_t>(list[k]);
                co.table.t[a][b] += 1;
                if (a != b) co.table.t[b][a] += 1;
            }
    }
    return co;
}

}  // namespace d3
