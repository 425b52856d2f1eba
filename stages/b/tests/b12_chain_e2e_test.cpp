// Stages A and B end to end: Tvr_Debut, Tvr_A1 to Tvr_A3, Tvr_B1, Tvr_B2,
// Tvr_B3 and Tvr_Fin run by the stage runner in a temporary installation
// tree with the build's French dictionary set, on the small sample corpus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stages/common/testing/chain_testing.h"

namespace {

using tvr::testing::chain;
using tvr::testing::ChainTest;
using tvr::testing::kStageA;
using tvr::testing::kStageB;

class StagesAB : public ChainTest<> {
protected:
    StagesAB() : ChainTest(chain({kStageA, kStageB})) {}
};

TEST_F(StagesAB, SmallCorpusIsClassifiedFromItsDictionaries) {
    const runner::RunOutcome outcome =
        run_sample("small_fr.txt", [](PlanAnalyse& p) { p.EtapeC = p.EtapeD = 0; });
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, programs());

    // "B1_DICB" numbers the analysed words first, the starred words last.
    const std::vector<std::string> dicb = analysis_lines("B1_DICB");
    ASSERT_FALSE(dicb.empty());
    EXPECT_EQ(std::string("rs").find(dicb.front()[8]), std::string::npos);
    EXPECT_EQ(dicb.back().substr(8, 1), "s");
    EXPECT_EQ(dicb.back().substr(14, 5), "*doc_");
    const std::vector<std::string> dim = analysis_lines("B1_dim");
    ASSERT_EQ(dim.size(), 1u);
    const int selected = std::stoi(dim[0].substr(30, 6));
    EXPECT_GE(selected, 10);
    EXPECT_EQ(std::stoi(dim[0].substr(36, 6)), 10);  // every u.c.i. of the corpus
    EXPECT_EQ(std::stoi(analysis_lines("B2_nuce.1")[0].substr(0, 4)), selected);
    for (const char* name : {"B1_donn.0", "B1_cple", "B2_donn.1", "B2_donn.2", "B3_rcdh.1", "B3_arbre.1"})
        EXPECT_TRUE(tree.exists(analysis(name))) << name;
    // "A3_DICB" stays sorted the way Tvr_B1 left it.
    const std::vector<std::string> a3 = corpus_lines("A3_DICB");
    ASSERT_FALSE(a3.empty());
    EXPECT_NE(a3.front().substr(8, 1), "s");
    EXPECT_EQ(a3.back().substr(8, 1), "s");
}

}  // namespace
