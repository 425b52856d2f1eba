// Tvr_D3 end to end: Tvr_Debut, stages A and B, Tvr_C1, Tvr_C2, Tvr_D3 and
// Tvr_Fin run by the stage runner on the French sample corpus with the
// standard plan ("121", D32 "a"); the listing is read back as the viewer's
// CAH window reads it. Fails while a program of the chain is not built.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "d3_listing.h"
#include "stages/common/testing/chain_testing.h"

namespace {

using namespace d3test;
using tvr::testing::chain;
using tvr::testing::ChainTest;
using tvr::testing::kStageA;
using tvr::testing::kStageB;

class D3Chain : public ChainTest<> {
protected:
    D3Chain() : ChainTest(chain({kStageA, kStageB, {"Tvr_C1", "Tvr_C2", "Tvr_D3"}})) {}
};

TEST_F(D3Chain, StandardPlanClassifiesEachClassVocabulary) {
    const runner::RunOutcome outcome = run_sample(
        "corpus_fr.txt", [](PlanAnalyse& p) { p.OperationC3 = p.OperationD1 = p.OperationD2 = 0; });
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, programs());

    // The classes as Tvr_C2 left them: those of more than 10 u.c.e. are analysed.
    const std::vector<std::string> rprof = analysis_lines("C2_rprof.121");
    ASSERT_GE(rprof.size(), 2u);
    const int classes = std::stoi(rprof[1].substr(0, 4));
    ASSERT_GE(classes, 2);
    int analysed = 0;
    for (int k = 0; k < classes; ++k)
        analysed += std::stoi(rprof[1].substr(4 + 5 * static_cast<std::size_t>(k), 4)) > 10;

    const std::vector<std::string> listing = analysis_lines("D3_CAHa.121");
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
