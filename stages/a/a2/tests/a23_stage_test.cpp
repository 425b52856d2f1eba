// The sort of the dictionary of forms and the contraction of lone stems.
#include <gtest/gtest.h>

#include <algorithm>

#include "stages/a/a2/a23_stage.h"
#include "stages/common/recio.h"
#include "stages/common/testing/stage_testing.h"
#include "stages/a/a2/a2_record.h"
#include "stages/a/a2/tests/a2_fixtures.h"

namespace {

const auto line = a2test::dico_line;

// The final layout: 36 columns, the raw form and one blank.
std::string final_line(int n, int f, char type, char key, const std::string& reduced,
                       const std::string& raw) {
    // The cut at column 36 keeps the number, frequency, type, key and padded reduced form. The
    // blank after the raw form matters, since the files are compared as whole lines.
    return line(n, f, type, key, reduced, "").substr(0, 36) + raw + " ";
}

TEST(RecodedType, LettersOfTheEarlierProgramsBecomeBlankRAndZ) {
    struct C {
        char type, key, out;
    };
    // For type "w" the key decides: "4" gives "r", "Z" gives "z" and "U" a blank. "r" and blank
    // come out as they went in, so those two survive a second recoding.
    const C cases[] = {{'w', 'U', ' '}, {'w', '4', 'r'}, {'w', 'Z', 'z'}, {'o', '1', 'r'}, {'m', 'y', ' '},
                       {'v', 'V', ' '}, {'a', ' ', 'a'}, {'s', ' ', 's'}, {'r', 'X', 'r'}, {' ', ' ', ' '}};
    for (const C& c : cases) EXPECT_EQ(a23::recoded_type(c.type, c.key), c.out) << c.type << c.key;
}

// A sandbox for the routines of Tvr_A23 run on their own, each reading its
// file: reduction type 3 with a coefficient of the mean frequency, the mean
// in the trace as stage A writes it.
class A23Routines : public ::testing::Test {
protected:
    // The marking threshold is the coefficient times the mean: plan(2, 5) needs more than 10
    // occurrences, and a coefficient of 0 turns marking off. The parameter line then reads "A2   3
    // 2", while the mean goes into the trace line "$A22".
    void plan(int coefficient, int mean) {
        box.write_batch_run({"$A20     100       3 Nbre d'occ./ Nbre segm.",
                             "$A22" + tvr::testing::rjust(mean, 6) + " Frequence moyenne"});
        box.set_par_line(io::format("(2HA2,2i4)", 3, coefficient));
    }
    int run(const tvr::StageWork& routine) { return box.run_in_process(tvr::stage_info("A23"), routine); }
    std::string file(const std::string& name) const { return box.corpus_folder() + name; }
    // Compares whole lines, so a search for "$A28CLE: $" does not match "$A28CLE: $X"; the tests
    // rely on this to tell a run without marking from one with it.
    bool traced(const std::string& line) const {
        const std::vector<std::string> trace = box.read_lines("TVR_t_essai.pl");
        return std::find(trace.begin(), trace.end(), line) != trace.end();
    }

    tvr::testing::StageSandbox box;
};

// The sort compares recoded types: "va" is read with type "v" but comes out first, because "v"
// turns into a blank, which sorts before "a". "le", with 40 occurrences, is above the threshold
// and still keeps its key "1".
TEST_F(A23Routines, TheSortOrdersOnTypeKeyAndReducedFormAndMarksFrequentForms) {
    plan(2, 5);  // threshold 10
    box.write_lines(file("A2_DICO"), {
                                         line(10, 11, 'a', ' ', "chant+", "chanta"),
                                         line(11, 10, 'a', ' ', "chant+", "chante"),
                                         line(12, 3, 'v', 'V', "aller", "va"),
                                         line(13, 40, 'o', '1', "le", "le"),
                                         line(1, 7, 'z', ' ', "P_.", "P_."),
                                         line(14, 2, 'a', ' ', "abri", "abri"),
                                     });
    // Marking "chanta" sets its key to "X" and replaces "chant+" by the raw form. In "A2_DICO" it
    // still stands before "chante", its place under the blank key it was read with; "A2_dic4"
    // follows the new keys, and "X" sorts after a blank.
    ASSERT_EQ(run(a23::TRIDICO), 0) << box.stop_message();
    // The first sort recodes the types and marks, in its order of the keys read.
    EXPECT_EQ(box.read_lines(file("A2_DICO")),
              (std::vector<std::string>{
                  final_line(12, 3, ' ', 'V', "aller", "va"),
                  final_line(14, 2, 'a', ' ', "abri", "abri"),
                  final_line(10, 11, 'a', 'X', "chanta", "chanta"),  // 11 > 10: marked
                  final_line(11, 10, 'a', ' ', "chant+", "chante"),  // 10: not
                  final_line(13, 40, 'r', '1', "le", "le"),
                  final_line(1, 7, 'z', ' ', "P_.", "P_."),
              }));
    // The second sort puts the marked form after the unmarked ones.
    EXPECT_EQ(box.read_lines(file("A2_dic4")), (std::vector<std::string>{
                                                   final_line(12, 3, ' ', 'V', "aller", "va"),
                                                   final_line(14, 2, 'a', ' ', "abri", "abri"),
                                                   final_line(11, 10, 'a', ' ', "chant+", "chante"),
                                                   final_line(10, 11, 'a', 'X', "chanta", "chanta"),
                                                   final_line(13, 40, 'r', '1', "le", "le"),
                                                   final_line(1, 7, 'z', ' ', "P_.", "P_."),
                                               }));
    EXPECT_TRUE(traced("$A28CLE: $X"));
}

TEST_F(A23Routines, WithoutMarkingEqualLinesKeepTheirOrderAndBlankLinesGo) {
    plan(0, 5);
    // The two "chant+" lines tie on type, key and reduced form. Entry 11 is given before entry 10,
    // so a sort that fell back on the number or the raw form would swap them.
    box.write_lines(file("A2_DICO"), {
                                         line(11, 1, 'a', ' ', "chant+", "chante"),
                                         line(10, 11, 'a', ' ', "chant+", "chanta"),
                                         "",
                                         line(14, 2, 'a', ' ', "abri", "abri"),
                                     });
    ASSERT_EQ(run(a23::TRIDICO), 0) << box.stop_message();
    // No key changes between the two sorts, so both files must hold these same lines.
    const std::vector<std::string> expected = {
        final_line(14, 2, 'a', ' ', "abri", "abri"),
        final_line(11, 1, 'a', ' ', "chant+", "chante"),
        final_line(10, 11, 'a', ' ', "chant+", "chanta"),
    };
    EXPECT_EQ(box.read_lines(file("A2_DICO")), expected);
    EXPECT_EQ(box.read_lines(file("A2_dic4")), expected);
    EXPECT_TRUE(traced("$A28CLE: $"));
}

TEST_F(A23Routines, TheSortStopsOnAFrequencyThatIsNotANumber) {
    plan(0, 5);
    // The frequency field, columns 6 to 10, reads "  1x1", while the number before it is well
    // formed. The 60 blanks carry the line past the fixed columns, so it is not too short.
    box.write_lines(file("A2_DICO"), {"   10  1x1a   " + std::string(60, ' ')});
    EXPECT_NE(run(a23::TRIDICO), 0);
    EXPECT_TRUE(
        tvr::testing::run_stopped_with(box, "### A2: TRIDICO : erreur de lecture dans A2_DICO", "A23#"));
}

// Only the lines directly before and after count, so equal reduced forms must already stand
// together, as the sort leaves them. "chant+" is shared by entries 10 and 11 and stays;
// "chantons+" matches neither neighbour and gives way to "chantons".
TEST_F(A23Routines, TheContractionGivesLoneStemsTheirRawFormBack) {
    plan(0, 5);
    box.write_lines(file("A2_dic4"),
                    {
                        final_line(10, 1, 'a', ' ', "chant+", "chanta"),
                        final_line(11, 1, 'a', ' ', "chant+", "chante"),
                        final_line(12, 1, 'a', ' ', "chantons+", "chantons"),
                        final_line(13, 1, ' ', '5', "grand+", "grands"),  // not an "a" line: kept
                        final_line(14, 1, 'a', ' ', "zoo+", "zoos"),
                    });
    ASSERT_EQ(run(a23::CONTRAC), 0) << box.stop_message();
    EXPECT_EQ(
        box.read_lines(file("A2_DICO")),
        (std::vector<std::string>{
            final_line(10, 1, 'a', ' ', "chant+", "chanta"), final_line(11, 1, 'a', ' ', "chant+", "chante"),
            final_line(12, 1, 'a', ' ', "chantons", "chantons"),
            final_line(13, 1, ' ', '5', "grand+", "grands"),
            final_line(14, 1, 'a', ' ', "zoos", "zoos"),  // the last line: one neighbour
        }));
    // A single line has no neighbour at all, so its stem counts as lone. The result also shows
    // that "A2_DICO" is written anew, without the five lines of the run before.
    box.write_lines(file("A2_dic4"), {final_line(10, 1, 'a', ' ', "chant+", "chanta")});
    ASSERT_EQ(run(a23::CONTRAC), 0) << box.stop_message();
    EXPECT_EQ(box.read_lines(file("A2_DICO")),
              (std::vector<std::string>{final_line(10, 1, 'a', ' ', "chanta", "chanta")}));
}

TEST_F(A23Routines, TheContractionStopsOnAnEmptyDictionary) {
    plan(0, 5);
    box.write_file(file("A2_dic4"), "");
    // This line is put there beforehand so that opening "A2_DICO" for writing before the stop
    // would show as its loss.
    box.write_lines(file("A2_DICO"), {final_line(10, 1, 'a', ' ', "chant+", "chanta")});
    EXPECT_NE(run(a23::CONTRAC), 0);
    EXPECT_TRUE(tvr::testing::run_stopped_with(box, "### A2: Erreur lecture sur le fichier nl 3", "A23#"));
    // The stop comes before the dictionary of forms is written.
    EXPECT_EQ(box.read_lines(file("A2_DICO")),
              (std::vector<std::string>{final_line(10, 1, 'a', ' ', "chant+", "chanta")}));
}

TEST_F(A23Routines, TheContractionsNeighbourBeforeIsTheTextWrittenForIt) {
    // The first line is restored to "abc", which the second line shares:
    // the second keeps its reduced form, though it differs from the text
    // read on the line before it.
    plan(0, 5);
    // Against the text read for entry 10, "ab+", and for entry 12, "zz+", the "abc" of entry 11
    // would be alone and become "abcd"; against the written "abc" it has a match and stays.
    box.write_lines(file("A2_dic4"), {
                                         final_line(10, 1, 'a', ' ', "ab+", "abc"),
                                         final_line(11, 1, 'a', ' ', "abc", "abcd"),
                                         final_line(12, 1, 'a', ' ', "zz+", "zzz"),
                                     });
    ASSERT_EQ(run(a23::CONTRAC), 0) << box.stop_message();
    EXPECT_EQ(box.read_lines(file("A2_DICO")), (std::vector<std::string>{
                                                   final_line(10, 1, 'a', ' ', "abc", "abc"),
                                                   final_line(11, 1, 'a', ' ', "abc", "abcd"),
                                                   final_line(12, 1, 'a', ' ', "zzz", "zzz"),
                                               }));
}

}  // namespace
