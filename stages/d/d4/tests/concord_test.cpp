// Concordances read from the index base, the line sort and the cumul mode.
#include "stages/d/d4/concord.h"
#include "stages/d/d4/index_base.h"
#include "index_fixture.h"

#include <gtest/gtest.h>

namespace {

using tvr::testing::StageSandbox;

class Concord : public ::testing::Test {
protected:
    StageSandbox box;
    void SetUp() override {
        d4test::write_classified_corpus(box);
        ASSERT_EQ(box.run_in_process(tvr::stage_info("Index"), ind::work), 0) << box.verif();
    }
    void set_d4(const std::string& line) { box.set_par_line(line); }
    int run() {
        tvr::StageInfo info;
        box.in_prog([&] { info = d4::stage_for_run(); });
        return box.run_in_process(info, d4::work);
    }
    std::string conc() const { return box.analysis_folder() + "D4_CONC.121"; }
};

// 35 columns before the mark, the mark, up to 32 after it.
std::string line(int u, int k, int chi, const std::string& left, const std::string& right) {
    return io::format("(I4,2I3,1X,a)", u, k, chi, std::string(35 - left.size(), ' ') + left + "#" + right);
}

TEST_F(Concord, ClassFormsInTheUnitsOfTheirClass) {
    // Standard plan: class dictionary, threshold -2 from each class's best
    // level, only the u.c.e. of the form's class.
    ASSERT_EQ(run(), 0) << box.verif();
    EXPECT_EQ(box.read_lines(conc()),
              (std::vector<std::string>{"  ", "**** *A3 chat *cl_01", "  ",
                                        line(1, 1, 5, " le ", "chat mange"), "  ", "**** *B2 dormir *cl_02",
                                        "  ", line(3, 2, 99, " le chien court le chat ", "dort")}));
    EXPECT_TRUE(box.exists("D4$"));
}

TEST_F(Concord, AllUnitsAndEveryOccurrence) {
    set_d4("D4   0   1   1");
    ASSERT_EQ(run(), 0) << box.verif();
    const auto lines = box.read_lines(conc());
    // "chat" occurs in u.c.e. 1 and 3; u.c.e. 2 is in class 1 by origin only.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "**** *chat"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), line(3, 2, 99, " le chien court le ", "chat dort")),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), line(2, 1, 0, " la souris ", "dort")), lines.end());
}

TEST_F(Concord, ChosenWordAloneIntoTheReport) {
    set_d4("D4   0   1   0   dormir");
    ASSERT_EQ(run(), 0) << box.verif();
    EXPECT_FALSE(box.exists(conc()));
    const std::string report = box.read_file(box.corpus_folder() + "RAPPORT");
    EXPECT_NE(report.find("D4: Concordances de dormir"), std::string::npos);
    EXPECT_NE(report.find(line(3, 2, 99, " le chien court le chat ", "dort")), std::string::npos);
    // Only the chosen word: "chat" has a key digit but is not given.
    EXPECT_EQ(report.find("#chat"), std::string::npos);
}

TEST_F(Concord, WordTheDictionaryLacksIsReportedAndNothingWritten) {
    set_d4("D4   0   1   0   licorne");
    ASSERT_EQ(run(), 0) << box.verif();
    EXPECT_EQ(box.read_file(box.corpus_folder() + "RAPPORT").find('#'), std::string::npos);
}

TEST_F(Concord, NoThresholdNoConcordance) {
    set_d4("D4   1   0   1");
    ASSERT_EQ(run(), 0) << box.verif();
    EXPECT_FALSE(box.exists(conc()));
}

TEST_F(Concord, MissingIndexStops) {
    box.remove(box.corpus_folder() + "&&_base/B_uce");
    EXPECT_NE(run(), 0);
    EXPECT_TRUE(box.exists("D4#"));
    EXPECT_NE(box.verif().find("B_uce est introuvable"), std::string::npos);
}

TEST_F(Concord, CumulModeGathersSortsAndAppends) {
    box.write_lines("TVR_exe", {"cumul-oui"});
    box.write_lines("TVR_motch", {"dormir              suite"});
    box.write_lines("TVR_cumul", {"ancien bloc", "$", "perdu"});
    box.write_file("Index$", "");
    ASSERT_EQ(run(), 0) << box.verif();
    EXPECT_FALSE(box.exists("TVR_motch"));
    EXPECT_TRUE(box.exists("Index$"));  // the next round keeps its index
    const auto cumul = box.read_lines("TVR_cumul");
    ASSERT_EQ(cumul.size(), 7u);
    EXPECT_EQ(cumul[0], "ancien bloc");
    EXPECT_EQ(cumul[1], " ");
    EXPECT_EQ(cumul[2], "           **** *dormir  ");
    EXPECT_EQ(cumul[4], line(2, 1, 0, " la souris ", "dort"));
    EXPECT_EQ(cumul.back(), "$");
    // Sorted on the left context read backwards from the mark: "souris"
    // ("siruos") before "chat" ("tahc").
    const auto resume = box.read_lines("TVR_resume");
    ASSERT_EQ(resume.size(), 3u);
    EXPECT_EQ(resume[0], line(2, 1, 0, " la souris ", "dort"));
    EXPECT_EQ(resume.back(), "$");
    EXPECT_NE(box.read_file(box.corpus_folder() + "RAPPORT").find("D4: Calcul du concordancier"),
              std::string::npos);
}

TEST(TvrTri, SortsOnColumnsOrOnColumnsReadBackwards) {
    StageSandbox box;
    box.write_lines("f", {"xab", "yba", "zaa", "$", "lost"});
    box.in_prog([] { d4::TVR_TRI("f", 2, 3, 'a', 'n'); });
    EXPECT_EQ(box.read_lines("f"), (std::vector<std::string>{"zaa", "xab", "yba", "$"}));
    // Read backwards: "ab" sorts as "ba", "ba" as "ab".
    box.in_prog([] { d4::TVR_TRI("f", 2, 3, 'a', 'o'); });
    EXPECT_EQ(box.read_lines("f"), (std::vector<std::string>{"zaa", "yba", "xab", "$"}));
    box.in_prog([] { d4::TVR_TRI("f", 2, 3, 'd', 'n'); });
    EXPECT_EQ(box.read_lines("f"), (std::vector<std::string>{"yba", "xab", "zaa", "$"}));
}

// The cumulated concordance grows with every run: any number of lines.
TEST(TvrTri, AFileOfAnyLengthIsSortedWhole) {
    StageSandbox box;
    std::vector<std::string> lines(5000, "b");
    lines.push_back("a");
    box.write_lines("f", lines);
    box.in_prog([] { d4::TVR_TRI("f", 1, 1, 'a', 'n'); });
    const std::vector<std::string> sorted = box.read_lines("f");
    ASSERT_EQ(sorted.size(), 5002u);
    EXPECT_EQ(sorted.front(), "a");
    EXPECT_EQ(sorted.back(), "$");
}

}  // namespace
