// A second corpus file copied into a corpus folder already analysed: a run
// without a window does not replace the first corpus's results, and leaves
// every file as it was; accepted, it runs, and from then on the programs
// that show the results name the corpus they were made from, the first
// corpus's plan is refused without step A and asked for with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "editor/core/analysis_summary.h"
#include "main/runner/other_corpus.h"
#include "main/runner/run_engine.h"
#include "main/runner/run_preparation.h"
#include "rirazuz/core/treatment.h"
#include "stages/common/protocol.h"
#include "tests/support/install_tree.h"
#include "tests/support/plan_runs.h"
#include "tests/support/temp_folder.h"

namespace {

// Every file under the folder, by its path there, with its bytes.
std::map<std::string, std::string> filesUnder(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[std::filesystem::relative(e.path(), folder).string()] =
            tvr::testing::readAll(in);
    }
    return files;
}

std::string header(const e2e::InstallTree& tree, const std::string& corpusFile) {
    TraitementOuvert t;
    rirazuz::fixerDossiers(t, tree.corpusFolder());
    t.fichierCorpus = corpusFile;
    t.identifiant = "121";
    return rirazuz::texteEnteteCorpus(t);
}

std::string summaryCorpusLine(const PlanAnalyse& plan) {
    redigel::TAnalyse summary;
    summary.fichierPlan = plan.CheminPlan;
    summary.identifiant = "121";
    summary.Creer();
    return summary.corpusResultats;
}

TEST(SecondCorpus, ARunWithoutAWindowDoesNotReplaceAnotherCorpussResults) {
    e2e::InstallTree tree;
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) tree.installReal(std::string(stage.program));
    ASSERT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    tree.writeCorpus("teletravail.txt", e2e::InstallTree::sampleCorpus("corpus_fr.txt"));
    const PlanAnalyse first = tree.writePlan("teletravail.txt", "tele.pl");
    runner::RunOutcome outcome = e2e::runSavedPlan(tree, first);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(header(tree, "teletravail.txt").find("Corpus : teletravail.txt; taille : "), 0u);

    tree.writeCorpus("second.txt", e2e::InstallTree::surveyCorpus(" *lieu_"));
    const PlanAnalyse second = tree.writePlan("second.txt", "second.pl");
    ASSERT_EQ(EnregistrerPlan(second.CheminPlan, second).etat, EtatEcriture::Ok);
    const auto before = filesUnder(tree.path(""));
    runner::RunRequest request = tree.request(second);
    const runner::Preparation refused = runner::PreparerAnalyse(request);
    EXPECT_FALSE(refused.canStart);
    EXPECT_EQ(refused.otherCorpus, "teletravail.txt");
    ASSERT_FALSE(refused.messages.empty());
    EXPECT_NE(refused.messages.front().find("résultats de l'analyse du corpus teletravail.txt"), std::string::npos)
        << refused.messages.front();
    EXPECT_TRUE(filesUnder(tree.path("")) == before) << "a refused run writes nothing";

    // Accepted, as the window asks it: the second corpus's results.
    request.replacesOtherCorpus = true;
    ASSERT_TRUE(runner::PreparerAnalyse(request).canStart);
    runner::RunEngine engine(request, nullptr);
    outcome = engine.runToEnd();
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;

    // The first plan's results are named as the second corpus's, never as a
    // modified first corpus; the editor's summary says the same.
    const std::string seen = header(tree, "teletravail.txt");
    EXPECT_EQ(seen.find("Corpus : second.txt; taille : "), 0u) << seen;
    EXPECT_EQ(seen.find("modifié"), std::string::npos) << seen;
    EXPECT_EQ(header(tree, "second.txt").find("Corpus : second.txt; taille : "), 0u);
    EXPECT_EQ(summaryCorpusLine(first), "second.txt");
    EXPECT_EQ(summaryCorpusLine(second), "");

    // The first corpus's plan: without step A it would describe the second
    // text; with it, it asks in turn.
    PlanAnalyse firstWithoutA = first;
    firstWithoutA.EtapeA = 0;
    const runner::Preparation withoutA = runner::PreparerAnalyse(tree.request(firstWithoutA));
    EXPECT_FALSE(withoutA.canStart);
    EXPECT_TRUE(withoutA.stepAInputChanged);
    EXPECT_EQ(runner::otherCorpusOfResults(first).value_or(""), "second.txt");
}

}  // namespace
