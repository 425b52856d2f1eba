// Results deleted while a run goes on, the real stage programs running:
// the run is no success, says which files are gone and from which step to
// run it again, marks that step, and offers no result of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/install_tree.h"
#include "main/runner/run_end.h"
#include "main/runner/run_preparation.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> allPrograms() {
    std::vector<std::string> programs;
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) programs.emplace_back(stage.program);
    return programs;
}

// Empties the corpus folder of its files (its sub-folders stay), as the
// user who deletes them while `program` runs. The program is held at its
// start (InstallTree::installHeld): the files go once the runner has
// started it and before it reads any, then it goes on.
struct EmptiesTheFolder : runner::RunObserver {
    EmptiesTheFolder(const e2e::InstallTree& tree, std::string program)
        : tree_(tree), program_(std::move(program)) {}
    void stageStarted(const runner::StageRow& row) override {
        if (row.program != program_) return;
        for (const auto& e : fs::directory_iterator(tree_.corpusFolder()))
            if (e.is_regular_file()) fs::remove(e.path());
        tree_.release(program_);
    }
    void statusFailure(const std::string& text) override { failures.push_back(text); }
    const e2e::InstallTree& tree_;
    std::string program_;
    std::vector<std::string> failures;
};

runner::RunOutcome run(e2e::InstallTree& tree, runner::RunObserver* observer) {
    const PlanAnalyse plan = tree.writePlan("corpus.txt", "essai.pl");
    const runner::RunRequest request = tree.request(plan);
    EXPECT_TRUE(runner::PreparerAnalyse(request).canStart);
    runner::RunEngine::Options options;
    options.finTimeout = std::chrono::seconds(60);
    runner::RunEngine engine(request, observer, options);
    return engine.runToEnd();
}

// The files of step A, the stages' report and the corpus deleted while a
// stage of step C or D runs: the table of seals goes with them, so the
// stage stops at its next read of a sealed file, and the run says which
// files went (a missing file is never read as empty).
TEST(LostResults, FilesDeletedWhileAStageRunsFailTheRun) {
    for (const char* program : {"Tvr_C3", "Tvr_D24", "Tvr_D3"}) {
        SCOPED_TRACE(program);
        e2e::InstallTree tree;
        ASSERT_EQ(tree.installAllReal(allPrograms()), "");
        ASSERT_TRUE(tree.installHeld(program));
        tree.useKeptDictionarySet();
        tree.writeCorpus("corpus.txt", e2e::InstallTree::sampleCorpus("small_fr.txt"));
        EmptiesTheFolder user(tree, program);
        const runner::RunOutcome outcome = run(tree, &user);
        EXPECT_FALSE(outcome.analyseOk);
        // The table of seals went with the files: the stage, which reads
        // sealed files, stops naming it and step A, and the run names the
        // files of step A, its record of handed values and the key list.
        EXPECT_EQ(outcome.started.back(), program);
        const std::string said =
            "### ARRET DU PROGRAMME ###\n### Table des sceaux absente : " + tree.corpusFolder() +
            "Tvr_sceaux (les étapes de l'analyse de ce dossier l'ont écrite ; sans elle, leurs fichiers "
            "ne peuvent plus être reconnus comme les leurs) ; relancez l'analyse depuis l'étape A\n"
            "### 11 fichiers de résultats ont disparu du dossier du corpus " +
            tree.corpusFolder() +
            " pendant l'analyse (A0_STC, A1_STC, A2_Mot, A2_num et 7 autres) : l'analyse n'est pas "
            "complète. Relancez-la à partir de l'étape A.";
        EXPECT_EQ(outcome.failureText, said);
        EXPECT_EQ(user.failures, std::vector<std::string>{said});
        // Nothing of the analysis is offered until a run from step A.
        const auto mark = tvr::run_mark::read(tree.corpusFolder());
        ASSERT_TRUE(mark.has_value());
        EXPECT_EQ(mark->step, 'A');
        EXPECT_FALSE(mark->stopped);
        EXPECT_FALSE(outcome.menus.resultats);
        EXPECT_FALSE(outcome.menus.triCroise);
    }
}

// The analysis folder "&&_0" deleted while Tvr_Fin runs: every file of
// steps B to D is gone, and the run says so from step B on.
TEST(LostResults, TheAnalysisFolderDeletedDuringTvrFinFailsTheRun) {
    e2e::InstallTree tree;
    ASSERT_EQ(tree.installAllReal(allPrograms()), "");
    tree.installFake("Tvr_Fin");
    tree.behave("Tvr_Fin", "drop &&_0");
    tree.useKeptDictionarySet();
    tree.writeCorpus("corpus.txt", e2e::InstallTree::sampleCorpus("small_fr.txt"));
    const runner::RunOutcome outcome = run(tree, nullptr);
    EXPECT_FALSE(outcome.analyseOk);
    const std::string start = "fichiers de résultats écrits par l'analyse ont disparu du dossier du corpus " +
                              tree.corpusFolder() + " avant sa fin (&&_0/B1_DICB, &&_0/B1_cple, &&_0/B1_dim, ";
    EXPECT_NE(outcome.failureText.find(start), std::string::npos) << outcome.failureText;
    EXPECT_NE(outcome.failureText.find("Relancez-la à partir de l'étape B."), std::string::npos)
        << outcome.failureText;
    const auto mark = tvr::run_mark::read(tree.corpusFolder());
    ASSERT_TRUE(mark.has_value());
    EXPECT_EQ(mark->step, 'B');
    // Step A is whole: its results stay offered.
    EXPECT_TRUE(outcome.menus.resultats);
}

// The analysis folder "&&_0" removed as a stage of step C or D starts (the
// user deletes it between two stages): the stage, or a later one, stops for
// a file that step B wrote. The stop says which results are gone and that
// the analysis is to be run again from step B, and only step A is offered.
struct RemovesTheAnalysisFolder : runner::RunObserver {
    explicit RemovesTheAnalysisFolder(std::string program, std::string folder)
        : program_(std::move(program)), folder_(std::move(folder)) {}
    // The stage about to start follows the last one started in the run order
    // of the standard plan; its operation is named just before it starts.
    void stageStarted(const runner::StageRow& row) override { last_ = row.program; }
    void operationChanged(std::string_view) override {
        if (done_ || last_.empty()) return;
        const auto& order = kStandardOrder;
        const auto at = std::find(order.begin(), order.end(), last_);
        if (at == order.end() || at + 1 == order.end() || *(at + 1) != program_) return;
        done_ = true;
        fs::remove_all(folder_ + "&&_0");
    }
    void statusFailure(const std::string& text) override { failures.push_back(text); }
    static const std::vector<std::string> kStandardOrder;
    std::string program_, folder_, last_;
    bool done_ = false;
    std::vector<std::string> failures;
};
const std::vector<std::string> RemovesTheAnalysisFolder::kStandardOrder = {
    "Tvr_Debut", "Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3",  "Tvr_B1",  "Tvr_B2",  "Tvr_B3", "Tvr_C1",
    "Tvr_C2",    "Tvr_C3", "Tvr_D1",  "Tvr_D21", "Tvr_D22", "Tvr_D23", "Tvr_D24", "Tvr_D3", "Tvr_Fin"};

class AnalysisFolderRemoved : public ::testing::TestWithParam<const char*> {};

TEST_P(AnalysisFolderRemoved, TheStopSaysStepBIsLostAndOffersStepA) {
    e2e::InstallTree tree;
    ASSERT_EQ(tree.installAllReal(allPrograms()), "");
    tree.useKeptDictionarySet();
    tree.writeCorpus("corpus.txt", e2e::InstallTree::sampleCorpus("small_fr.txt"));
    RemovesTheAnalysisFolder user(GetParam(), tree.corpusFolder());
    const runner::RunOutcome outcome = run(tree, &user);
    EXPECT_TRUE(user.done_);
    EXPECT_FALSE(outcome.analyseOk);
    const std::string& said = outcome.failureText;
    EXPECT_EQ(user.failures, std::vector<std::string>{said});
    // The stage's own stop first, then what is lost.
    const std::string lost = "fichiers de résultats ont disparu du dossier du corpus " + tree.corpusFolder() +
                             " pendant l'analyse (&&_0/B1_DICB, &&_0/B1_cple, &&_0/B1_dim, &&_0/B1_donn et ";
    const std::size_t at = said.find(lost);
    EXPECT_NE(at, std::string::npos) << said;
    EXPECT_NE(said.find(") : l'analyse n'est pas complète. Relancez-la à partir de l'étape B."), std::string::npos)
        << said;
    EXPECT_EQ(said.find("Impossible d'écrire"), std::string::npos) << said;
    EXPECT_EQ(said.find("S_inquire"), std::string::npos) << said;
    // Steps B to D are not offered; step A is whole.
    const auto mark = tvr::run_mark::read(tree.corpusFolder());
    ASSERT_TRUE(mark.has_value());
    EXPECT_EQ(mark->step, 'B');
    EXPECT_FALSE(mark->stopped);
    EXPECT_TRUE(outcome.menus.resultats);
    const std::string told = runner::messageAnalyseInterrompue(tree.corpusFolder());
    EXPECT_NE(told.find("Seuls les résultats de l'étape A sont proposés"), std::string::npos) << told;
    EXPECT_NE(told.find("Relancez l'analyse à partir de l'étape B."), std::string::npos) << told;
}

INSTANTIATE_TEST_SUITE_P(EveryStageFromC1, AnalysisFolderRemoved,
                         ::testing::Values("Tvr_C1", "Tvr_C2", "Tvr_C3", "Tvr_D1", "Tvr_D21", "Tvr_D22",
                                           "Tvr_D23", "Tvr_D24", "Tvr_D3", "Tvr_Fin"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Without any deletion the same run is good: the files the stages left
// are all found at its end.
TEST(LostResults, AWholeRunFindsEveryFileItsStagesLeft) {
    e2e::InstallTree tree;
    ASSERT_EQ(tree.installAllReal(allPrograms()), "");
    tree.useKeptDictionarySet();
    tree.writeCorpus("corpus.txt", e2e::InstallTree::sampleCorpus("small_fr.txt"));
    const runner::RunOutcome outcome = run(tree, nullptr);
    EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()).has_value());
}

}  // namespace
