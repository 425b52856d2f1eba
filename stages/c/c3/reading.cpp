/*
 * Turns plan lines and the two text tables of a treatment into the structures the factor analysis
 * works on, and words the messages for data that leave too little to analyse. The order of calls
 * matters: read_rprof fills Classes, retain_classes then blanks the codes and zeroes the u.c.e. of
 * dropped classes, and read_rows relies on both marks to leave out rows and counts. A dropped
 * class keeps its place with 0, so class numbers do not shift here.
 */
#include "stages/c/c3/reading.h"

#include "stages/common/protocol.h"

#include <algorithm>
#include <array>
#include <functional>
#include <span>

namespace c3 {

Suffix read_suffix(const std::string& c1_line) {
    Suffix s;
    int unused = 0;
    io::Text field(kSuffixLength);
    // Both layouts start the field at column 10, as 2 + 4 + 3 = 9 columns come before it. The
    // second serves a line whose number does not read, so a bad number does not cost the suffix.
    if (io::try_read_internal(c1_line, "(2x,i4,3x,a)", unused, field) != io::Rd::Ok)
        io::read_internal(c1_line, "(9x,a)", field);
    s.field = tvr::padded(field.str(), kSuffixLength);
    s.name = s.field.substr(0, s.field.find(' '));
    return s;
}

Params read_c3_line(const std::string& c3_line) {
    Params p;
    if (io::try_read_internal(c3_line, "(2x,6i4)", p.c31, p.c32, p.c33, p.c34, p.c35, p.c36) != io::Rd::Ok)
        stop("### C3: Erreur dans la ligne C3 du plan");
    return p;
}

Params with_defaults(Params p, int u) {
    // An exact 0 gives way here, while a negative C31 stays as given. With u = 6000 the defaults
    // are 15, 200 and 60; with u = 0 they are the floors 8, 10 and 6.
    if (p.c31 == 0) p.c31 = std::max(u / 400, 8);
    if (p.c32 <= 0) p.c32 = std::max(u / 30, 10);
    if (p.c33 <= 0) p.c33 = std::max(u / 100, 6);
    return p;
}

TraceCount read_trace_count(const std::string& line) {
    TraceCount t;
    io::Text field(kSuffixLength);
    int count = 0;
    if (io::try_read_internal(line, "(5x,a,1x,i5)", field, count) == io::Rd::Ok) {
        t.suffix = tvr::padded(field.str(), kSuffixLength);
        t.count = count;
    } else {
        // The blank field differs from the suffix of a named treatment, so a caller that compares
        // the two sets the count aside.
        t.suffix = std::string(kSuffixLength, ' ');
    }
    return t;
}

bool read_rprof(int unit, Classes& classes) {
    io::Text codes(kMaxClasses);
    if (io::try_read(unit, "(a)", codes) != io::Rd::Ok) return false;
    classes.codes = tvr::padded(codes.str(), kMaxClasses);
    std::vector<float> uce(kMaxClasses, 0.0f);
    int n = 0;
    if (io::try_read(unit, "(i4,62F5.0)", n, std::span(uce)) != io::Rd::Ok) return false;
    // n is stored as read, while the u.c.e. are cut to at most kMaxClasses entries; a caller must
    // check the range of n before it indexes by class.
    classes.n = n;
    classes.uce.assign(uce.begin(), uce.begin() + std::clamp(n, 0, kMaxClasses));
    return true;
}

int retain_classes(Classes& classes, int min_uce, const Out& out) {
    int kept = 0;
    for (int k = 1; k <= classes.n; ++k) {
        double& uce = classes.uce[k - 1];
        char& code = classes.codes[k - 1];
        // A class already at 0 u.c.e. is dropped too, even with a min_uce of 0, because the test
        // below asks for more than 0.
        if (code == ' ' || uce < min_uce) uce = 0;
        if (uce > 0) {
            ++kept;
        } else {
            code = ' ';
            out.con_free("La classe", k, " est éliminée...");
        }
    }
    return kept;
}

io::Rd read_dicb_line(int unit, int n, DicbLine& line) {
    constexpr std::string_view layout = "(4X,I4,A1,A1,I1,1X,A1,1X,A19,1X,(62F5.0))";
    const std::size_t count = static_cast<std::size_t>(std::max(n, 0));
    // The usual count of classes is read into the stack, not into a block
    // of memory taken and given back for each line.
    std::array<float, kMaxClasses> fixed;
    std::vector<float> more;
    std::span<float> counts;
    if (count <= fixed.size()) {
        counts = std::span(fixed).first(count);
    } else {
        more.resize(count);
        counts = std::span(more);
    }
    std::fill(counts.begin(), counts.end(), 0.0f);
    io::Rd r = io::try_read(unit, layout, line.freq, line.type, line.class_code, line.level, line.category_key,
                            line.word, counts);
    if (r == io::Rd::Ok) {
        line.word = tvr::padded(line.word, kWordLength);
        line.counts.assign(counts.begin(), counts.end());
    }
    return r;
}

void read_rows(int unit, const Classes& classes, const Params& p, AfcTables& t, const Out& out) {
    const int n = classes.n;
    t.columns.clear();
    for (int k = 1; k <= n; ++k) {
        Column c;
        c.label = column_label(k);
        c.klass = k;
        c.uce = classes.uce[k - 1];
        t.columns.push_back(c);
    }
    bool analysed_fixed = false;
    // At most kMaxRows rows: their room reserved once (only the rows
    // stored touch it).
    t.rows.reserve(kMaxRows);
    std::vector<float> shown;
    DicbLine line;
    while (read_dicb_line(unit, n, line) == io::Rd::Ok) {
        // Noted before any row is dropped, so that a shortage message can name the best frequency
        // even when no class or form reaches its threshold.
        if ((line.type == ' ' || line.type == 'a') && line.word.front() != '*')
            t.highest_form_freq = std::max(t.highest_form_freq, line.freq);
        // A dropped class has a blank code, so its rows find no match. A row whose own code is
        // blank passes as long as the list holds a blank, as it does once a class has been
        // dropped.
        if (classes.codes.find(line.class_code) == std::string::npos) {
            out.con_free(std::string(1, line.class_code), line.level, line.word, " est éliminé");
            continue;
        }
        if (line.type == 'z') continue;
        if (line.type == 's' && line.freq < p.c33) continue;
        double total = 0;
        for (int k = 1; k <= n; ++k) {
            // Counts in dropped classes do not enter the total, so a word found in those classes
            // alone ends with 0 and is skipped.
            if (classes.uce[k - 1] <= 0) line.counts[k - 1] = 0;
            total += line.counts[k - 1];
        }
        if (!(total > 0)) continue;
        // An 's' line has to reach both C33 and this threshold.
        if (line.freq < p.c31) continue;

        const bool starred = line.word.front() == '*';
        const int level = std::clamp(line.level, 0, kKeyLevels - 1);
        const bool analysed_type = line.type == ' ' || line.type == 'a';
        const int code = starred ? 8 : row_code(line.type, line.class_code, level, line.category_key);
        if (starred) {
            ++t.counts.starred;
        } else {
            if (analysed_type && line.class_code != ' ') {
                ++t.counts.a_keyed;
                ++t.key_levels[static_cast<std::size_t>(level)];
            }
            if (analysed_type && line.class_code == ' ') ++t.counts.a_unkeyed;
            if (code >= 1 && code <= 6) ++t.counts.r_keyed;
            if (line.type == 'r' && category_group(line.category_key) == 0) ++t.counts.r_unkeyed;
        }
        // The first starred or 'r' row to be stored fixes the number of analysed rows as the rows
        // before it: after 40 forms, analysed is 40 and keeps that value whatever follows. The
        // order of lines in the file therefore matters.
        if (!analysed_fixed && (starred || line.type == 'r')) {
            t.analysed = static_cast<int>(t.rows.size());
            analysed_fixed = true;
        }
        if (static_cast<int>(t.rows.size()) == kMaxRows) stop("### C3: Plus de 3000 lignes dans DICB...");
        Row row;
        row.label =
            starred ? tvr::padded(line.word, kLabelLength) : row_label(line.word, line.class_code, code);
        row.code = code;
        row.starred = starred;
        row.weight = total;
        row.counts = line.counts;
        t.rows.push_back(std::move(row));
        shown.assign(line.counts.begin(), line.counts.end());
        out.lst("(1X,I4,1X,A,(12F5.0))", static_cast<int>(t.rows.size()), t.rows.back().label,
                std::span<const float>(shown));
    }
    if (!analysed_fixed) t.analysed = static_cast<int>(t.rows.size());
}

std::string too_little_for_afc(const Shortage& s) {
    // The thresholds are named with the values the stage used, so that the
    // user sees why a small classification has nothing left to analyse.
    const bool classes = s.kept == 0;
    const bool forms = !classes && s.highest_form_freq < s.c31;
    std::string text = std::string(" : trop peu de ") + (classes ? "classes" : "formes") +
                       " pour l'analyse factorielle : ";
    std::string change;
    if (classes) {
        text += "aucune des " + std::to_string(s.classes) + " classes n'a les " + std::to_string(s.c32) +
                " u.c.e. que demande C32 (nombre minimal d'u.c.e. d'une classe ; la plus grande en a " +
                std::to_string(s.largest) + ")";
        // At least 1, because with_defaults would take a C32 of 0 as a request for its default.
        change = "C32 = " + std::to_string(std::max(s.smallest, 1));
        // The forms are weighed too: a second stop for them would follow.
        if (s.highest_form_freq > 0 && s.highest_form_freq < s.c31)
            change += " et C31 = " + std::to_string(std::min(s.highest_form_freq, kAdvisedC31));
    } else if (forms && s.highest_form_freq > 0) {
        text += "aucune forme analysée n'a les " + std::to_string(s.c31) +
                " occurrences que demande C31 (fréquence minimale d'une forme ; la plus fréquente en a " +
                std::to_string(s.highest_form_freq) + ")";
        // With C31 = 8 and a best frequency of 6 the advice is 4; with a best of 3 it is 3, which
        // still keeps that form.
        change = "C31 = " + std::to_string(std::min(s.highest_form_freq, kAdvisedC31));
    } else {
        text += "aucune forme analysée n'est restée dans les classes retenues";
    }
    if (change.empty()) return text;
    return text + ". Donnez " + change +
           " (Paramétrage expert, ligne C3), puis relancez l'analyse à partir de l'étape C.";
}

std::string two_classes_for_afc(const std::string& treatment, const std::vector<int>& class_uce, int c32) {
    std::vector<int> sizes = class_uce;
    std::sort(sizes.begin(), sizes.end(), std::greater<int>());
    // The C32 that keeps a third class, no higher than the 5 u.c.e. that
    // small classifications are made with.
    constexpr int kSmallClass = 5;
    std::string shown = treatment;
    if (!shown.empty() && shown[0] == '$') shown[0] = '*';
    std::string text = std::string(tvr::protocol::kNoFactorMapOpening) + shown + " : seules deux de ses " + std::to_string(sizes.size()) +
                       " classes ont les " + std::to_string(c32) +
                       " u.c.e. que demande C32 (nombre minimal d'u.c.e. d'une classe), et l'analyse factorielle "
                       "en demande trois";
    // The sizes are in falling order, so index 2 is the third largest class. With 40, 30 and 12
    // u.c.e. the advice is 5; with a third class of 3 it is 3. A third class of 0 gets no advice,
    // since a C32 of 0 means the default.
    if (sizes.size() < 3 || sizes[2] < 1) return text + ".";
    return text + ". Donnez C32 = " + std::to_string(std::min(sizes[2], kSmallClass)) +
           " (Paramétrage expert, ligne C3), puis relancez l'analyse à partir de l'étape C.";
}

}  // namespace c3
