// The corpus text written back with the classes, each u.c.e. paired with its
// own text segments.
#include "stages/d/d4/index_base.h"
#include "stages/d/d4/marked_units.h"
#include "index_fixture.h"

#include <gtest/gtest.h>

namespace {

using tvr::testing::StageSandbox;
using Lines = std::vector<std::string>;

// Runs the D5 stage in process on the small classified corpus and compares the files it writes
// line by line. The setup replaces the classified text with one that lists only u.c.e. 1 and 3, so
// a text paired by position instead of by number would show up as wrong segments. Each test
// changes the plan line or the control files first, then runs the stage, then reads its output
// from the analysis folder.
class MarkedUnits : public ::testing::Test {
protected:
    StageSandbox box;
    void SetUp() override {
        d4test::write_classified_corpus(box);
        // U.c.e. 2 is not in the classified text: the one after it must still
        // get its own segments.
        box.write_lines(box.analysis_folder() + "D1_UCE.121",
                        {"   1 *0001  *a_x *K_1", "   1   1   5 le #chat mange", "   2 *0002  *a_y *K_2",
                         "   3   2  99 le chien court le #chat dort"});
    }
    // The selector and threshold go into columns four wide: -2 and 0 give "D5  -2   0".
    void set_d5(int selector, int threshold) {
        box.set_par_line(io::format("(a2,2i4)", "D5", selector, threshold));
    }
    // The stage info depends on the mode, so it is asked for at each run, after the test has
    // written "TVR_exe".
    int run() {
        tvr::StageInfo info;
        box.in_prog([&] { info = d5::stage_for_run(); });
        return box.run_in_process(info, d5::work);
    }
    Lines out(const std::string& name) const { return box.read_lines(box.analysis_folder() + name); }
};

TEST_F(MarkedUnits, SelectorsAndThresholds) {
    const struct {
        int selector, threshold;
        const char* file;
        Lines lines;
    } cases[] = {
        {0,
         0,
         "D5_UCE.121",
         {"0001  *a_x", "-*Cl_01", " le chat mange", "0002  *a_y", "-*Cl_02", " le chien court",
          " le chat dort"}},
        {0,
         10,
         "D5_UCE.121",
         {"0001  *a_x", "-*Cl_00", " le chat mange", "0002  *a_y", "-*Cl_02", " le chien court",
          " le chat dort"}},
        // A u.c.i. without a u.c.e. of the class leaves no header.
        {2, 0, "D5_UCE_B.121", {"0002  *a_y", " le chien court", " le chat dort", "$"}},
        {-2, 0, "D5_UCE_B.121", {"**** *0002  *a_y", "   3  le chien court", "   3  le chat dort", "$"}},
        {1, 10, "D5_UCE_A.121", {}},
    };
    for (const auto& c : cases) {
        set_d5(c.selector, c.threshold);
        ASSERT_EQ(run(), 0) << box.verif();
        EXPECT_EQ(out(c.file), c.lines) << c.selector << " " << c.threshold;
    }
    EXPECT_TRUE(box.exists("D5$"));
}

TEST_F(MarkedUnits, UnitMissingFromTheCorpusTablesStops) {
    // The classified text still lists u.c.e. 3, which now has no row giving its segments.
    box.write_lines(box.analysis_folder() + "B1_tuce", {"    1    1       1    1    1"});
    EXPECT_NE(run(), 0);
    EXPECT_TRUE(box.exists("D5#"));
    EXPECT_NE(box.verif().find("nucew _ nuce"), std::string::npos);
}

TEST_F(MarkedUnits, MissingClassifiedTextStops) {
    box.remove(box.analysis_folder() + "D1_UCE.121");
    EXPECT_NE(run(), 0);
    EXPECT_NE(box.verif().find("D1_UCE\" est inexistant"), std::string::npos);
}

TEST_F(MarkedUnits, CumulModeWritesTheListedUnitsOnce) {
    ASSERT_EQ(box.run_in_process(tvr::stage_info("Index"), ind::work), 0) << box.verif();
    box.write_lines("TVR_exe", {"cumul-non"});
    box.write_file("D4$", "");
    // U.c.e. 3 is listed twice but written once, headings without a u.c.e. are dropped, and u.c.e.
    // 1 stands after the "$" that ends the list.
    box.write_lines("TVR_cumul", {" ", "           **** *dormir  ", " ", "   3  2 99 le chat #dort",
                                  "   3  2 99 le #chien", "           **** *seul", "           **** *autre",
                                  "$", "   1  1  5 after the end"});
    ASSERT_EQ(run(), 0) << box.verif();
    EXPECT_EQ(out("D5_CUMUL"), (Lines{"**** *dormir", "le chien court", "le chat dort$"}));
    EXPECT_TRUE(box.exists("D4$"));
}

TEST(MarkedUnitLines, ContinuationLinesAreNotUnits) {
    StageSandbox box;
    const std::string full = "  12   3  40 " + std::string(5000, 'x');  // a full line: a continuation follows
    // The third line opens with 13 where a u.c.e. number would stand; only the full line before it
    // marks it as a continuation.
    box.write_lines("D1_UCE.t", {"   1 *0001  *a", full, "  13 words that continue", "  14   2   7 next"});
    std::vector<d5::MarkedUnit> units;
    box.in_prog([&] { units = d5::read_marked_units("D1_UCE.t"); });
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].uce, 12);
    EXPECT_EQ(units[0].cls, 3);
    EXPECT_EQ(units[1].uce, 14);
    EXPECT_EQ(units[1].chi2, 7);
}

}  // namespace
