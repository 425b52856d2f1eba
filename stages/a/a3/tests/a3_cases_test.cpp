// The dictionary of reduced forms on the cases that decide line numbers and
// the index: groups dropped under the minimum, merges on 19 characters and
// across a boundary of the sort, the limit of starred words, entry numbers,
// and the layout of "A3_is".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stages/common/testing/stage_testing.h"
#include "stages/a/a3/dicb.h"
#include "stages/a/a3/tests/a3_fixtures.h"

namespace {

using a3test::dico;
using tvr::padded;
using tvr::testing::rjust;

// A line of "A3_DICB" (33 columns).
std::string dicb(int line, int frequency, char type, char key, const std::string& reduced) {
    return rjust(line, 4) + rjust(frequency, 4) + type + "   " + key + " " + padded(reduced, 19);
}

a3::Dicb build(const std::vector<std::string>& lines, a3::Thresholds t = {}) {
    const a3::KeyList keys = a3::read_key_list({"  1 Formes non reconnues", "N 1 Noms", "V 2 Verbes"});
    return a3::build_dicb(a3::parse_dico(lines), keys, t);
}

TEST(A3Groups, ADroppedGroupLeavesItsLineNumberToTheNextAndItsEntriesAtZero) {
    a3::Thresholds t;
    t.fmin = 3;
    t.fmins = 4;
    const a3::Dicb d = build(
        {
            dico(10, 5, 'a', ' ', "arbre"),
            dico(11, 1, 'a', ' ', "bois"),  // frequency 1 + 1: dropped, not a hapax
            dico(12, 1, 'a', ' ', "bois"),
            dico(13, 1, 'a', ' ', "cerf"),  // dropped, a hapax
            dico(14, 4, 'a', ' ', "daim"),
            dico(15, 3, 's', ' ', "*a_1"),  // below the starred minimum
            dico(16, 4, 's', ' ', "*a_2"),
        },
        t);
    EXPECT_EQ(d.lines.strings(), (std::vector<std::string>{dicb(1, 5, 'a', ' ', "arbre"), dicb(2, 4, 'a', ' ', "daim"),
                                                 dicb(3, 4, 's', ' ', "*a_2")}));
    EXPECT_EQ(d.hapax.strings(), (std::vector<std::string>{padded("cerf", 19)}));
    const std::vector<int> expected = {1, 0, 0, 0, 2, 0, 3};
    for (int e = 10; e <= 16; ++e) EXPECT_EQ(d.line_of[e], expected[e - 10]) << "entry " << e;
}

TEST(A3Groups, ReducedFormsMergeOnTheirFirstNineteenCharacters) {
    const std::string stem = "abcdefghijklmnopqrs";  // 19 characters
    const a3::Dicb d = build({dico(10, 2, 'a', ' ', stem + "t"), dico(11, 3, 'a', ' ', stem + "u")});
    EXPECT_EQ(d.lines.strings(), (std::vector<std::string>{dicb(1, 5, 'a', ' ', stem)}));
    EXPECT_EQ(d.line_of[10], 1);
    EXPECT_EQ(d.line_of[11], 1);
}

TEST(A3Groups, AMergeAcrossABoundaryOfTheSortKeepsTheFirstLinesTypeAndKey) {
    // The last "V" verb and the first unrecognised form share "porte": the
    // group is a verb (value 2: supplementary) of frequency 7.
    const a3::Dicb d = build(
        {dico(10, 4, ' ', 'V', "porte"), dico(11, 3, 'a', ' ', "porte"), dico(12, 6, 'a', ' ', "porter")});
    EXPECT_EQ(d.lines.strings(),
              (std::vector<std::string>{dicb(1, 7, 'r', 'V', "porte"), dicb(2, 6, 'a', ' ', "porter")}));
    EXPECT_EQ(d.supplementary, 7);
}

TEST(A3Groups, TheStarredWordsOfAPassStopAfterTheThousandAndFirst) {
    struct Case {
        int starred;
        int fmins;  // as used by the last pass
        int ns;
        int passes;
    };
    const Case cases[] = {
        {1001, 2, 1001, 1},  // 1001 written: no later line is completed after them
        {1002, 3, 0, 2},     // the 1002nd finds 1001 written: FMINS rises and none of frequency 2 stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starred);
        std::vector<std::string> lines = {dico(10, 5, 'a', ' ', "mot")};
        for (int i = 0; i < c.starred; ++i)
            lines.push_back(dico(11 + i, 2, 's', ' ', "*v_" + std::to_string(1000 + i)));
        a3::Thresholds t;
        t.fmins = 2;
        const a3::Dicb d = build(lines, t);
        EXPECT_EQ(d.used.fmins, c.fmins);
        EXPECT_EQ(d.ns, c.ns);
        EXPECT_EQ(d.passes, c.passes);
    }
}

TEST(A3Groups, EntryNumbersOutsideTheTableStopTheStage) {
    EXPECT_STAGE_STOP(build({dico(50002, 2, 'a', ' ', "mot")}), "### A3: CDD : Erreur de numéro dans DICO!",
                      "A3#");
    EXPECT_STAGE_STOP(build({dico(10, 2, 'a', ' ', "mot"), dico(0, 2, 'a', ' ', "nom")}),
                      "### A3: CDICB: Erreur de N° dans DICO!", "A3#");
    // A skipped line is not checked, but its number still counts for the index.
    const a3::Dicb d = build({dico(10, 2, 'a', ' ', "mot"), dico(60000, 2, 'z', ' ', "P_.")});
    EXPECT_EQ(d.highest, 60000);
    EXPECT_EQ(a3::index_records(d).size(), 3001u);
}

TEST(A3Groups, AMinimumBelowOneStillRisesOverLinesOfFrequencyZero) {
    // A plan minimum below 1 keeps lines of frequency 0 (an initial
    // dictionary's forms absent from the corpus) or less; when they are too
    // many, the minimum rises to 1 instead of searching for ever.
    std::vector<std::string> lines = {dico(1, 5, 'a', ' ', "a0"), dico(2, -3, 'a', ' ', "a1")};
    for (int i = 0; i < 10000; ++i)
        lines.push_back(dico(3 + i, 0, 'a', ' ', "b" + std::to_string(10000 + i)));
    a3::Thresholds t;
    t.fmin = -5;
    const a3::Dicb d = build(lines, t);
    EXPECT_EQ(d.used.fmin, 1);
    EXPECT_EQ(d.lines.strings(), (std::vector<std::string>{dicb(1, 5, 'a', ' ', "a0")}));
}

TEST(A3Index, TwentyValuesARecordTheCountFirst) {
    std::vector<std::string> lines;
    for (int e = 1; e <= 45; ++e) lines.push_back(dico(e, 2, 'a', ' ', "f" + std::to_string(100 + e)));
    const std::vector<std::string> records = a3::index_records(build(lines));
    ASSERT_EQ(records.size(), 3u);
    std::string first = rjust(45, 5);
    for (int e = 1; e <= 19; ++e) first += rjust(e, 5);
    EXPECT_EQ(records[0], first);
    EXPECT_EQ(records[1].size(), 100u);
    EXPECT_EQ(records[2],
              rjust(40, 5) + rjust(41, 5) + rjust(42, 5) + rjust(43, 5) + rjust(44, 5) + rjust(45, 5));
}

}  // namespace
