// Stages A and B end to end: Tvr_Debut, Tvr_A1 to Tvr_A3, Tvr_B1, Tvr_B2,
// Tvr_B3 and Tvr_Fin run by the stage runner in a temporary installation
// tree with the build's French dictionary set, on the small sample corpus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "install_tree.h"
#include "run_engine.h"
#include "run_preparation.h"

namespace {

using Programs = std::vector<std::string>;

const Programs kPrograms = {"Tvr_Debut", "Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23",
                            "Tvr_A3",    "Tvr_B1", "Tvr_B2",  "Tvr_B3",  "Tvr_Fin"};

std::string sample_corpus() { return e2e::InstallTree::sampleCorpus("small_fr.txt"); }

class StagesAB : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(tree.installAllReal(kPrograms), "") << "is not built";
        ASSERT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    }

    runner::RunOutcome run(const std::string& corpus) {
        tree.writeCorpus("corpus.txt", corpus);
        return tree.runPlan("corpus.txt", [](PlanAnalyse& p) { p.EtapeC = p.EtapeD = 0; });
    }

    std::string analysis(const std::string& name) const { return tree.analysisFile(name); }
    std::vector<std::string> lines(const std::string& relative) const { return tree.lines(relative); }

    e2e::InstallTree tree;
};

TEST_F(StagesAB, SmallCorpusIsClassifiedFromItsDictionaries) {
    const std::string corpus = sample_corpus();
    ASSERT_FALSE(corpus.empty());
    const runner::RunOutcome outcome = run(corpus);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, kPrograms);

    // "B1_DICB" numbers the analysed words first, the starred words last.
    const std::vector<std::string> dicb = lines(analysis("B1_DICB"));
    ASSERT_FALSE(dicb.empty());
    EXPECT_EQ(std::string("rs").find(dicb.front()[8]), std::string::npos);
    EXPECT_EQ(dicb.back().substr(8, 1), "s");
    EXPECT_EQ(dicb.back().substr(14, 5), "*doc_");
    const std::vector<std::string> dim = lines(analysis("B1_dim"));
    ASSERT_EQ(dim.size(), 1u);
    const int selected = std::stoi(dim[0].substr(30, 6));
    EXPECT_GE(selected, 10);
    EXPECT_EQ(std::stoi(dim[0].substr(36, 6)), 10);  // every u.c.i. of the corpus
    EXPECT_EQ(std::stoi(lines(analysis("B2_nuce.1"))[0].substr(0, 4)), selected);
    for (const char* name : {"B1_donn.0", "B1_cple", "B2_donn.1", "B2_donn.2", "B3_rcdh.1", "B3_arbre.1"})
        EXPECT_TRUE(tree.exists(analysis(name))) << name;
    // "A3_DICB" stays sorted the way Tvr_B1 left it.
    const std::vector<std::string> a3 = lines(tree.corpusFolder().substr(tree.root().size() + 1) + "A3_DICB");
    ASSERT_FALSE(a3.empty());
    EXPECT_NE(a3.front().substr(8, 1), "s");
    EXPECT_EQ(a3.back().substr(8, 1), "s");
}

}  // namespace
