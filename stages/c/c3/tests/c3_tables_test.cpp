// Row labels and plot codes, the defaults of the plan values, the trace
// values of Tvr_C2, the weight control and the correction of the starred
// profiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stages/c/c3/reading.h"
#include "stages/c/c3/tables.h"
#include "stages/c/c3/weights.h"
#include "stages/common/recio.h"
#include "stages/common/stop.h"

namespace {

using c3::AfcTables;
using c3::Out;

TEST(C3Rows, LabelsAndPlotCodes) {
    struct Case {
        char type, klass;
        int level;
        char category;
        const char* word;
        int code;
        const char* label;
    };
    const std::vector<Case> cases = {
        {' ', 'C', 7, ' ', "correspondance", 11, "C9_correspondance  "},
        {' ', 'A', 0, ' ', "mot", 18, "A9_mot             "},
        {'a', ' ', 4, ' ', "commun", 0, "Z9_commun          "},
        {'r', ' ', 0, '8', "outil", 5, "Z5_outil           "},
        {'r', 'B', 0, '8', "outil", 5, "B5_outil           "},
        {'r', ' ', 0, ' ', "outil", 7, "Z7_outil           "},
        {'r', ' ', 0, '0', "outil", 7, "Z7_outil           "},
        {'r', ' ', 0, 'x', "outil", 7, "Z7_outil           "},
        {'r', ' ', 0, '1', "outil", 1, "Z1_outil           "},
        {'r', ' ', 0, '3', "outil", 2, "Z2_outil           "},
        {'r', ' ', 0, '6', "outil", 3, "Z3_outil           "},
        {'r', ' ', 0, '9', "outil", 6, "Z6_outil           "},
        // A type other than " ", "a", "r" with no category key: code 0.
        {'q', ' ', 0, ' ', "autre", 0, "Z9_autre           "},
        {'q', 'D', 0, ' ', "autre", 0, "D0_autre           "},
    };
    for (const Case& c : cases) {
        const int code = c3::row_code(c.type, c.klass, c.level, c.category);
        EXPECT_EQ(code, c.code) << c.word << " " << c.type << c.category;
        EXPECT_EQ(c3::row_label(c.word, c.klass, code), c.label) << c.word;
    }
    EXPECT_EQ(c3::row_label("*sexe_f", ' ', 8), "*sexe_f            ");
    EXPECT_EQ(c3::column_label(7), "#07                ");
    EXPECT_EQ(c3::column_label(62), "#62                ");
}

TEST(C3Plan, DefaultsFromTheClassifiedUnits) {
    struct Case {
        c3::Params in;
        int u;
        int c31, c32, c33;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, 1000, 8, 33, 10},     {{-1, 0, 0}, 1000, -1, 33, 10},  // a negative C31 keeps every word
        {{0, 0, 0}, 600, 8, 20, 6},       {{0, 0, 0}, 0, 8, 10, 6},
        {{0, -3, -1}, 4000, 10, 133, 40}, {{5, 7, 9}, 4000, 5, 7, 9},
    };
    for (const Case& c : cases) {
        const c3::Params p = c3::with_defaults(c.in, c.u);
        EXPECT_EQ(p.c31, c.c31) << c.u;
        EXPECT_EQ(p.c32, c.c32) << c.u;
        EXPECT_EQ(p.c33, c.c33) << c.u;
    }
}

TEST(C3Plan, LinesAndTraceValues) {
    const c3::Suffix s = c3::read_suffix(io::format("(a2,i4,3x,a)", "  ", 0, "$topic_"));
    EXPECT_EQ(s.name, "$topic_");
    EXPECT_EQ(s.field.size(), 30u);
    EXPECT_TRUE(c3::read_suffix(std::string(60, ' ')).name.empty());

    const c3::Params p = c3::read_c3_line("  " + io::format("(6i4)", 5, -1, 3, 2, 1, 3));
    EXPECT_EQ(p.c31, 5);
    EXPECT_EQ(p.c32, -1);
    EXPECT_EQ(p.c36, 3);

    const std::string line = io::format("(3a,i5)", "$C24 ", tvr::padded("121", 30), " ", 1234);
    const c3::TraceCount t = c3::read_trace_count(line);
    EXPECT_EQ(t.count, 1234);
    EXPECT_EQ(t.suffix, tvr::padded("121", 30));
    const c3::TraceCount none = c3::read_trace_count(std::string(60, ' '));
    EXPECT_EQ(none.count, 0);
}

// A table of n columns from rows of counts; the first `analysed` rows are
// analysed, rows whose label begins with "*" are starred.
AfcTables table(const std::vector<std::pair<std::string, std::vector<double>>>& rows, int analysed,
                std::vector<double> uce = {}) {
    AfcTables t;
    const std::size_t n = rows.front().second.size();
    for (std::size_t j = 0; j < n; ++j) {
        c3::Column c;
        c.label = c3::column_label(static_cast<int>(j) + 1);
        c.klass = static_cast<int>(j) + 1;
        c.uce = uce.empty() ? 10 : uce[j];
        t.columns.push_back(c);
    }
    for (const auto& [label, counts] : rows) {
        c3::Row r;
        r.label = tvr::padded(label, 19);
        r.starred = label.front() == '*';
        r.counts = counts;
        t.rows.push_back(r);
    }
    t.analysed = analysed;
    return t;
}

TEST(C3Weights, LightColumnGivesItsPlaceToTheNext) {
    // Column 2 totals 9 over the analysed rows: below 10.
    AfcTables t = table({{"a", {10, 4, 6, 8}}, {"b", {5, 5, 7, 9}}, {"r", {3, 50, 2, 1}}}, 2);
    c3::PIPJ(t, 10.0f, Out::off());
    ASSERT_EQ(t.columns.size(), 3u);
    EXPECT_EQ(t.columns[1].label, c3::column_label(3));
    EXPECT_EQ(t.columns[1].klass, 3);
    EXPECT_EQ(t.columns[1].weight, 13);
    EXPECT_EQ(t.rows[0].counts, (std::vector<double>{10, 6, 8}));
    EXPECT_EQ(t.rows[2].weight, 6);      // a supplementary row loses the column too
    EXPECT_EQ(t.total_weight, 24 + 21);  // analysed rows only
    EXPECT_EQ(t.column_total, 45);
}

TEST(C3Weights, RowLeftEmptyIsDroppedAndTheAnalysedCountFollows) {
    AfcTables t = table({{"a", {10, 0, 6}}, {"b", {0, 5, 0}}, {"c", {8, 0, 9}}, {"s", {0, 3, 0}}}, 3);
    c3::PIPJ(t, 10.0f, Out::off());
    ASSERT_EQ(t.columns.size(), 2u);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.analysed, 2);
    EXPECT_EQ(t.rows[1].label.front(), 'c');
}

TEST(C3Weights, LastColumnEliminatedMovesNothing) {
    AfcTables t = table({{"a", {10, 12, 2}}, {"b", {5, 5, 3}}}, 2);
    c3::PIPJ(t, 10.0f, Out::off());
    ASSERT_EQ(t.columns.size(), 2u);
    EXPECT_EQ(t.columns[1].klass, 2);
    EXPECT_EQ(t.rows[1].counts, (std::vector<double>{5, 5}));
}

TEST(C3Weights, StopsWhenNothingIsLeft) {
    AfcTables no_column = table({{"a", {1, 2}}, {"b", {2, 1}}}, 2);
    try {
        c3::PIPJ(no_column, 10.0f, Out::off());
        FAIL();
    } catch (const StageStop& s) {
        EXPECT_EQ(s.message(),
                  "### C3: Toutes les colonnes sont \xE9limin\xE9"
                  "es : trop peu de formes pour l'analyse factorielle : aucune classe n'a, dans ses formes analys\xE9"
                  "es, les 10 occurrences que demande C32 (nombre minimal d'u.c.e. d'une classe, et d'occurrences "
                  "dans ses formes ; la plus riche en a 3). Donnez C32 = 3 (Param\xE9trage expert, ligne C3), puis "
                  "relancez l'analyse \xE0 partir de l'\xE9tape C.");
        EXPECT_EQ(s.marker(), "C3#");
    }
    // With a floor of 0 an empty column stays and the analysed rows all go.
    AfcTables no_row = table({{"a", {0, 0}}, {"s", {20, 20}}}, 1);
    try {
        c3::PIPJ(no_row, 0.0f, Out::off());
        FAIL();
    } catch (const StageStop& s) {
        EXPECT_EQ(s.message(),
                  "### C3: toutes les colonnes sont \xE9limin\xE9"
                  "es");
    }
}

TEST(C3Weights, CorrectionReachesOnlyTheStarredRows) {
    // The starred row "*x" is removed by the weight control; the row before
    // the last starred row is a supplementary word and must stay as it is.
    AfcTables t = table(
        {{"a", {10, 20, 30}}, {"b", {10, 20, 10}}, {"r", {4, 4, 4}}, {"*x", {0, 0, 0}}, {"*y", {3, 1, 2}}}, 2,
        {20, 0, 10});
    c3::PIPJ(t, 1.0f, Out::off());
    ASSERT_EQ(c3::starred_rows(t), 1);
    c3::CORRS(t, Out::off());
    EXPECT_EQ(t.rows[2].counts, (std::vector<double>{4, 4, 4}));
    EXPECT_EQ(t.rows[2].weight, 12);
    // Coefficients: 20 / 20, 40 / 1 (no u.c.e. counts as one), 40 / 10.
    EXPECT_EQ(t.rows[3].counts, (std::vector<double>{3, 40, 8}));
    EXPECT_EQ(t.rows[3].weight, 51);
    EXPECT_EQ(t.total_weight, 100);  // starred rows are supplementary
}

}  // namespace

// Classes under C32 whose forms are also under C31: both values are named at
// once, so that a second stop does not follow the first.
TEST(C3Shortage, ClassesAndFormsTooSmallAreNamedTogether) {
    c3::Shortage s;
    s.classes = 3;
    s.largest = 7;
    s.smallest = 5;
    s.c31 = 8;
    s.c32 = 10;
    s.highest_form_freq = 6;
    EXPECT_EQ(c3::too_little_for_afc(s),
              " : trop peu de classes pour l'analyse factorielle : aucune des 3 classes n'a les 10 u.c.e. que demande "
              "C32 (nombre minimal d'u.c.e. d'une classe ; la plus grande en a 7). Donnez C32 = 5 et C31 = 4 "
              "(Paramétrage expert, ligne C3), puis relancez l'analyse à partir de l'étape C.");
    s.highest_form_freq = 3;
    EXPECT_NE(c3::too_little_for_afc(s).find("Donnez C32 = 5 et C31 = 3 "), std::string::npos);
}
