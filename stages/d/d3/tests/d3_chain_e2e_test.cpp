// Tvr_D3 end to end: Tvr_Debut, stages A and B, Tvr_C1, Tvr_C2, Tvr_D3 and
// Tvr_Fin run by the stage runner on the French sample corpus with the
// standard plan ("121", D32 "a"); the listing is read back as the viewer's
// CAH window reads it. Skipped while a program of the chain is not built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "d3_listing.h"
#include "install_tree.h"
#include "run_engine.h"
#include "run_preparation.h"

namespace {

using namespace d3test;
using Programs = std::vector<std::string>;

const Programs kPrograms = {"Tvr_Debut", "Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3", "Tvr_B1",
                            "Tvr_B2",    "Tvr_B3", "Tvr_C1",  "Tvr_C2",  "Tvr_D3",  "Tvr_Fin"};

std::string sample_corpus() { return e2e::InstallTree::sampleCorpus("corpus_fr.txt"); }

class D3Chain : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(tree.installAllReal(kPrograms), "") << "is not built";
        ASSERT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    }

    runner::RunOutcome run(const std::string& corpus) {
        tree.writeCorpus("corpus.txt", corpus);
        return tree.runPlan("corpus.txt",
                            [](PlanAnalyse& p) { p.OperationC3 = p.OperationD1 = p.OperationD2 = 0; });
    }

    std::string analysis(const std::string& name) const { return tree.analysisFile(name); }
    std::vector<std::string> lines(const std::string& relative) const { return tree.lines(relative); }

    e2e::InstallTree tree;
};

TEST_F(D3Chain, StandardPlanClassifiesEachClassVocabulary) {
    const std::string corpus = sample_corpus();
    ASSERT_FALSE(corpus.empty());
    const runner::RunOutcome outcome = run(corpus);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, kPrograms);

    // The classes as Tvr_C2 left them: those of more than 10 u.c.e. are analysed.
    const std::vector<std::string> rprof = lines(analysis("C2_rprof.121"));
    ASSERT_GE(rprof.size(), 2u);
    const int classes = std::stoi(rprof[1].substr(0, 4));
    ASSERT_GE(classes, 2);
    int analysed = 0;
    for (int k = 0; k < classes; ++k)
        analysed += std::stoi(rprof[1].substr(4 + 5 * static_cast<std::size_t>(k), 4)) > 10;

    const std::vector<std::string> listing = lines(analysis("D3_CAHa.121"));
    ASSERT_FALSE(listing.empty());
    const ViewerView v = viewer_first_pass(listing);
    EXPECT_EQ(v.analysed, analysed);
    int computed = 0;
    for (int k = 1; k <= classes; ++k) {
        const std::size_t h = header_of(listing, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"[k - 1]);
        if (h + 3 >= listing.size() || listing[h + 3] != "  DISTRIBUTIONS DES COLONNES") continue;
        ++computed;
        const Block b = read_block(listing, h);
        EXPECT_GE(b.labels.size(), 4u) << k;
        EXPECT_EQ(b.nodes.size() + 1, b.labels.size()) << k;
        std::set<std::string> drawn;
        for (const std::string& d : b.drawn) drawn.insert(d.substr(1, 15));
        EXPECT_EQ(drawn, std::set<std::string>(b.labels.begin(), b.labels.end())) << k;
        for (const std::string& label : b.labels)
            EXPECT_EQ(label[0], "ABCDEFGHIJKLMNOPQRSTUVWXYZ"[k - 1]) << label;
    }
    EXPECT_GE(computed, 1);
    EXPECT_NE(tree.read("base/Tvr/Prog/TVR_t_essai.pl").find("$D32A"), std::string::npos);
}

}  // namespace
