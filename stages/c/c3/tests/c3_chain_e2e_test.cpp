// Stages A to C end to end: Tvr_Debut, stage A, stage B, Tvr_C1, Tvr_C2,
// Tvr_C3 and Tvr_Fin run by the stage runner with the build's French
// dictionary set on the sample corpus; the listing "C3_AFC." read back by
// its structural reader, with the identities of the analysis.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stages/c/c3/tests/c3_listing_reader.h"
#include "stages/common/testing/chain_testing.h"

namespace {

using tvr::testing::chain;
using tvr::testing::ChainTest;
using tvr::testing::kStageA;
using tvr::testing::kStageB;

class StagesToC3 : public ChainTest<> {
protected:
    StagesToC3() : ChainTest(chain({kStageA, kStageB, {"Tvr_C1", "Tvr_C2", "Tvr_C3"}})) {}
};

TEST_F(StagesToC3, ListingOfTheSampleCorpusReadsBack) {
    const runner::RunOutcome outcome = run_sample("corpus_fr.txt", [](PlanAnalyse& p) { p.EtapeD = 0; });
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, programs());

    const std::vector<std::string> listing = analysis_lines("C3_AFC.121");
    ASSERT_FALSE(listing.empty()) << "no listing (an analysis that ended quietly)";
    const c3test::AfcListing a = c3test::read_afc_listing(listing);
    EXPECT_GE(a.columns, 3);
    EXPECT_GE(a.analysed, 1);
    EXPECT_EQ(a.column_weights.size(), static_cast<std::size_t>(a.columns));
    EXPECT_NEAR(a.test_one, 1.0, 1e-4);
    double sum = 0;
    for (const auto& e : a.eigen) sum += e.value;
    EXPECT_NEAR(sum, a.inertia, 1e-4);
    for (int f = 0; f < a.q; ++f) {
        double c = 0, r = 0;
        for (const auto& v : a.tables[4].values) c += std::fabs(v[f]);
        for (int i = 0; i < a.analysed; ++i) r += std::fabs(a.tables[5].values[i][f]);
        EXPECT_NEAR(c, 1.0, 0.0005 * a.columns + 1e-9);
        EXPECT_NEAR(r, 1.0, 0.0005 * a.analysed + 1e-9);
    }
    for (int t : {2, 3})
        for (const auto& v : a.tables[t].values) EXPECT_LE(v.back(), 1.0005);
    // The classes of the listing are those Tvr_C2 kept.
    const std::vector<std::string> rprof = analysis_lines("C2_rprof.121");
    ASSERT_GE(rprof.size(), 2u);
    EXPECT_EQ(a.classes, std::stoi(rprof[1].substr(0, 4)));
}

}  // namespace
