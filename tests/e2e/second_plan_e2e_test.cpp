// A second plan with the same settings as the first, which has no trace of
// its own, run on the analysis that the first made: from step C, then from
// step B, it writes every result file of steps B, C and D byte for byte as
// the first did, since every value a stage takes from an earlier step is
// read from what that step left for this analysis, not from the running
// plan's trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "main/windows/rules/cross_sort.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"
#include "tests/support/install_tree.h"
#include "tests/support/plan_runs.h"
#include "tests/support/temp_folder.h"

namespace {

// The bytes of every result file of steps B, C and D in the analysis folder.
std::map<std::string, std::string> stepsBToD(const e2e::InstallTree& tree) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(tree.corpusFolder() + "&&_0")) {
        const std::string name = e.path().filename().string();
        const char step = tvr::run_mark::stepOfFile(name);
        if (!e.is_regular_file() || step < 'B' || step > 'D') continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[name] = tvr::testing::readAll(in);
    }
    return files;
}

// The names of the files whose bytes differ, or that only one side has.
std::string differing(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    std::string names;
    for (const auto& [name, bytes] : a) {
        const auto other = b.find(name);
        if (other == b.end() || other->second != bytes) names += name + " ";
    }
    for (const auto& [name, bytes] : b)
        if (a.find(name) == a.end()) names += name + " ";
    return names;
}

TEST(SecondPlan, FromStepCOrBGivesTheFirstPlansFiles) {
    e2e::InstallTree tree;
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) tree.installReal(std::string(stage.program));
    ASSERT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    tree.writeCorpus("corpus.txt", e2e::InstallTree::sampleCorpus("corpus_fr.txt"));
    const PlanAnalyse first = tree.writePlan("corpus.txt", "essai.pl");
    runner::RunOutcome outcome = e2e::runSavedPlan(tree, first);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    const std::map<std::string, std::string> made = stepsBToD(tree);
    ASSERT_TRUE(made.count("D2_SR.121") && made.count("D1_UCE.121") && made.count("B1_val"));

    struct Case {
        const char* from;
        int etapeB;
    };
    for (const Case c : {Case{"C", 0}, Case{"B", 1}}) {
        SCOPED_TRACE(std::string("from step ") + c.from);
        const std::string trace = "base/Tvr/Prog/TVR_t_autre.pl";
        std::filesystem::remove(tree.path(trace));
        PlanAnalyse second = tree.writePlan("corpus.txt", "autre.pl");
        second.EtapeA = 0;
        second.EtapeB = c.etapeB;
        outcome = e2e::runSavedPlan(tree, second);
        ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
        EXPECT_EQ(differing(made, stepsBToD(tree)), "");
        // The trace of the run is its own; the report says what the stages
        // took from the earlier steps, and where.
        EXPECT_EQ(tree.read(trace).find("$A22"), std::string::npos);
        const std::string report = tree.read(tree.corpusFile("RAPPORT")) +
                                   tree.read(tree.corpusFile(std::string(tvr::protocol::results::kReportRuns)));
        EXPECT_NE(report.find("Valeur reprise de A2_val : $A22"), std::string::npos);
        EXPECT_NE(report.find("Valeur reprise de B1_val : $B16"), std::string::npos);
    }
}

// Plan 2, a copy of plan 1, ran from step B; plan 1 then ran from step A on
// a changed corpus. Plan 2's trace still records its step B of the earlier
// text (another mean, other tables, another selection): from step C, and
// its cross-sort from step C, it runs on the tables that plan 1 made, judged
// by what the analysis recorded of its last step B, and gives plan 1's
// files.
TEST(SecondPlan, ItsTraceOfAnEarlierStepBHoldsNothingBack) {
    e2e::InstallTree tree;
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) tree.installReal(std::string(stage.program));
    ASSERT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    tree.writeCorpus("corpus.txt", e2e::InstallTree::sampleCorpus("corpus_fr.txt"));
    const PlanAnalyse first = tree.writePlan("corpus.txt", "essai.pl");
    runner::RunOutcome outcome = e2e::runSavedPlan(tree, first);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    PlanAnalyse second = tree.writePlan("corpus.txt", "autre.pl");
    second.EtapeA = 0;
    outcome = e2e::runSavedPlan(tree, second);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    const std::string trace = tree.read("base/Tvr/Prog/TVR_t_autre.pl");
    const std::string earlierSelection = trace.substr(trace.find("$B19"), 29);

    // The corpus changed: its first 60 texts alone.
    const std::string whole = e2e::InstallTree::sampleCorpus("corpus_fr.txt");
    std::size_t cut = 0;
    for (int text = 0; text <= 60; ++text) cut = whole.find("\n****", cut + 1);
    ASSERT_NE(cut, std::string::npos);
    tree.writeCorpus("corpus.txt", whole.substr(0, cut + 1));
    outcome = e2e::runSavedPlan(tree, first);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    const std::map<std::string, std::string> made = stepsBToD(tree);
    const std::string record = tree.read(tree.analysisFile("B1_val"));
    ASSERT_EQ(record.find(earlierSelection), std::string::npos) << "the corpus changed: another selection";

    second.EtapeB = 0;
    outcome = e2e::runSavedPlan(tree, second);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_FALSE(outcome.stepBOutOfStep);
    EXPECT_EQ(differing(made, stepsBToD(tree)), "");
    ASSERT_NE(tree.read("base/Tvr/Prog/TVR_t_autre.pl").find(earlierSelection), std::string::npos)
        << "the trace keeps the earlier step B";

    ASSERT_TRUE(AjouterCroisement(tree.corpusFolder() + "&&_0/variables.txt", "*doc_"));
    PlanTriCroise(second, true, "*doc_");
    second.CodeTraitement = "v";
    outcome = e2e::runSavedPlan(tree, second);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_FALSE(outcome.stepBOutOfStep);
    EXPECT_TRUE(tree.exists(tree.analysisFile("C2_PROFp.$doc_")));
}

}  // namespace
