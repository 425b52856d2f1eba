// Stages A to C end to end: Tvr_Debut, stage A, stage B, Tvr_C1, Tvr_C2,
// Tvr_C3 and Tvr_Fin run by the stage runner with the build's French
// dictionary set on the sample corpus; the listing "C3_AFC." read back by
// its structural reader, with the identities of the analysis.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "install_tree.h"
#include "run_engine.h"
#include "run_preparation.h"
#include "stages/c/c3/tests/c3_listing_reader.h"

namespace {

using Programs = std::vector<std::string>;

const Programs kPrograms = {"Tvr_Debut", "Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3", "Tvr_B1",
                            "Tvr_B2",    "Tvr_B3", "Tvr_C1",  "Tvr_C2",  "Tvr_C3",  "Tvr_Fin"};

std::string sample_corpus() { return e2e::InstallTree::sampleCorpus("corpus_fr.txt"); }

class StagesToC3 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(tree.installAllReal(kPrograms), "") << "is not built";
        ASSERT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    }

    runner::RunOutcome run(const std::string& corpus) {
        tree.writeCorpus("corpus.txt", corpus);
        return tree.runPlan("corpus.txt", [](PlanAnalyse& p) { p.EtapeD = 0; });
    }

    std::vector<std::string> lines(const std::string& name) const {
        return tree.lines(tree.analysisFile(name));
    }

    e2e::InstallTree tree;
};

TEST_F(StagesToC3, ListingOfTheSampleCorpusReadsBack) {
    const std::string corpus = sample_corpus();
    ASSERT_FALSE(corpus.empty());
    const runner::RunOutcome outcome = run(corpus);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, kPrograms);

    const std::vector<std::string> listing = lines("C3_AFC.121");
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
    const std::vector<std::string> rprof = lines("C2_rprof.121");
    ASSERT_GE(rprof.size(), 2u);
    EXPECT_EQ(a.classes, std::stoi(rprof[1].substr(0, 4)));
}

}  // namespace
