// The sort of the dictionary of forms and the contraction of lone stems.
#include <gtest/gtest.h>

#include "stages/a/a2/a23_stage.h"
#include "stages/common/testing/stage_testing.h"
#include "stages/a/a2/a2_record.h"
#include "stages/a/a2/tests/a2_fixtures.h"

namespace {

const auto line = a2test::dico_line;

// The final layout: 36 columns, the raw form and one blank.
std::string final_line(int n, int f, char type, char key, const std::string& reduced,
                       const std::string& raw) {
    return line(n, f, type, key, reduced, "").substr(0, 36) + raw + " ";
}

TEST(RecodedType, LettersOfTheEarlierProgramsBecomeBlankRAndZ) {
    struct C {
        char type, key, out;
    };
    const C cases[] = {{'w', 'U', ' '}, {'w', '4', 'r'}, {'w', 'Z', 'z'}, {'o', '1', 'r'}, {'m', 'y', ' '},
                       {'v', 'V', ' '}, {'a', ' ', 'a'}, {'s', ' ', 's'}, {'r', 'X', 'r'}, {' ', ' ', ' '}};
    for (const C& c : cases) EXPECT_EQ(a23::recoded_type(c.type, c.key), c.out) << c.type << c.key;
}

TEST(SortDictionary, TypeKeyAndReducedFormOrderWithMarking) {
    std::vector<std::string> in = {
        line(10, 11, 'a', ' ', "chant+", "chanta"), line(11, 10, 'a', ' ', "chant+", "chante"),
        line(12, 3, 'v', 'V', "aller", "va"),       line(13, 40, 'o', '1', "le", "le"),
        line(1, 7, 'z', ' ', "P_.", "P_."),         line(14, 2, 'a', ' ', "abri", "abri"),
    };
    a23::SortOptions opt;
    opt.recode = true;
    opt.marking = true;
    opt.mean = 5;
    opt.threshold = 10;  // coefficient 2
    long marked = 0;
    std::vector<std::string> out = a23::sort_dictionary(in, opt, marked);
    std::vector<std::string> expected = {
        final_line(12, 3, ' ', 'V', "aller", "va"),       final_line(14, 2, 'a', ' ', "abri", "abri"),
        final_line(10, 11, 'a', 'X', "chanta", "chanta"),  // 11 > 10: marked
        final_line(11, 10, 'a', ' ', "chant+", "chante"),  // 10: not
        final_line(13, 40, 'r', '1', "le", "le"),         final_line(1, 7, 'z', ' ', "P_.", "P_."),
    };
    EXPECT_EQ(out, expected);
    EXPECT_EQ(marked, 1);
    // Without marking nothing gets "X"; equal lines keep their order.
    marked = 0;
    std::vector<std::string> plain = a23::sort_dictionary(in, a23::SortOptions{}, marked);
    EXPECT_EQ(marked, 0);
    EXPECT_EQ(plain[0], final_line(14, 2, 'a', ' ', "abri", "abri"));
    EXPECT_EQ(plain[1], final_line(10, 11, 'a', ' ', "chant+", "chanta"));
    EXPECT_EQ(plain[2], final_line(11, 10, 'a', ' ', "chant+", "chante"));
}

TEST(Contract, LoneStemsGetTheirRawFormBack) {
    std::vector<std::string> dic4 = {
        final_line(10, 1, 'a', ' ', "chant+", "chanta"),
        final_line(11, 1, 'a', ' ', "chant+", "chante"),
        final_line(12, 1, 'a', ' ', "chantons+", "chantons"),
        final_line(13, 1, ' ', '5', "grand+", "grands"),  // not an "a" line: kept
        final_line(14, 1, 'a', ' ', "zoo+", "zoos"),
    };
    std::vector<std::string> expected = {
        final_line(10, 1, 'a', ' ', "chant+", "chanta"),     final_line(11, 1, 'a', ' ', "chant+", "chante"),
        final_line(12, 1, 'a', ' ', "chantons", "chantons"), final_line(13, 1, ' ', '5', "grand+", "grands"),
        final_line(14, 1, 'a', ' ', "zoos", "zoos"),  // the last line: one neighbour
    };
    EXPECT_EQ(a23::contract(dic4), expected);
    EXPECT_EQ(a23::contract({final_line(10, 1, 'a', ' ', "chant+", "chanta")}),
              (std::vector<std::string>{final_line(10, 1, 'a', ' ', "chanta", "chanta")}));
    EXPECT_STAGE_STOP(a23::contract({}), "### A2: Erreur lecture sur le fichier nl 3", "A23#");
}

TEST(Contract, TheNeighbourBeforeIsTheTextWrittenForIt) {
    // The first line is restored to "abc", which the second line shares:
    // the second keeps its reduced form, though it differs from the text
    // read on the line before it.
    std::vector<std::string> dic4 = {
        final_line(10, 1, 'a', ' ', "ab+", "abc"),
        final_line(11, 1, 'a', ' ', "abc", "abcd"),
        final_line(12, 1, 'a', ' ', "zz+", "zzz"),
    };
    std::vector<std::string> out = a23::contract(dic4);
    EXPECT_EQ(out[0], final_line(10, 1, 'a', ' ', "abc", "abc"));
    EXPECT_EQ(out[1], final_line(11, 1, 'a', ' ', "abc", "abcd"));
    EXPECT_EQ(out[2], final_line(12, 1, 'a', ' ', "zzz", "zzz"));
}

}  // namespace
