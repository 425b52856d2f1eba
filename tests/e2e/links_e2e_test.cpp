// A run writes inside its analysis folder, never through a link: result
// files, the report and the control files of the corpus folder that are
// symbolic links are replaced by files of their own (what they led to keeps
// its bytes), a backup made of hard links keeps its bytes, and a folder of
// the analysis that is a link is refused with its name before anything is
// written. Every stage program is the real one, in a temporary tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "main/runner/run_preparation.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/core/treatment_list.h"
#include "stages/common/protocol.h"
#include "stages/common/seal.h"
#include "tests/support/install_tree.h"
#include "tests/support/plan_runs.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return tvr::testing::readAll(in);
}

// Every regular file under `folder` (links not followed), by its path
// relative to it.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && !e.is_symlink()) files[fs::relative(e.path(), folder).string()] = bytesOf(e.path());
    return files;
}

void install_all(e2e::InstallTree& tree) {
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) tree.installReal(std::string(stage.program));
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// After a first run, result files that a stage writes whole, opens again or
// appends to, the report and the runner's "plan.txt" replaced by links to
// files outside the analysis, and the corpus folder copied as hard links
// (cp -al) for a backup; then the same run again. Nothing outside changes,
// the backup keeps every byte and still reads as its analysis, the links
// are files of the analysis holding the run's results.
TEST(WritesInsideTheAnalysis, ALinkOrAnotherNameOfAResultIsReplacedNotWrittenThrough) {
    e2e::InstallTree tree;
    install_all(tree);
    ASSERT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    tree.writeCorpus("corpus.txt", e2e::InstallTree::sampleCorpus("corpus_fr.txt"));
    const PlanAnalyse plan = tree.writePlan("corpus.txt", "essai.pl");
    runner::RunOutcome outcome = e2e::runSavedPlan(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;

    const fs::path corpus = fs::path(tree.corpusFolder()).parent_path();
    const std::string report(tvr::protocol::results::kReportRuns);
    // Written whole, written whole by the runner, appended to by the
    // runner, a file of direct access opened again, a result of step A.
    const std::vector<std::string> linked = {"&&_0/C_Dendro.121", "&&_0/plan.txt", report,
                                             "&&_0/D1_UCE_A.121", "A2_DICO"};
    // The run's report, which the stages append to and the runner then
    // moves into the reports of every run: a link there before the run.
    const std::string runReport(tvr::protocol::results::kReport);
    ASSERT_FALSE(fs::exists(corpus / runReport));
    std::map<std::string, std::string> first;
    for (const std::string& name : linked) {
        ASSERT_TRUE(fs::is_regular_file(corpus / name)) << name;
        first[name] = bytesOf(corpus / name);
    }

    const fs::path backup = fs::path(tree.root()) / "sauvegarde";
    fs::copy(corpus, backup, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    const std::map<std::string, std::string> backupBefore = snapshot(backup);
    ASSERT_GT(backupBefore.size(), 40u);

    const fs::path outside = fs::path(tree.root()) / "dehors";
    fs::create_directories(outside);
    int k = 0;
    for (const std::string& name : linked) {
        const fs::path target = outside / ("f" + std::to_string(k++));
        std::ofstream(target, std::ios::binary) << "à garder tel quel\r\n";
        fs::remove(corpus / name);
        fs::create_symlink(target, corpus / name);
    }
    std::ofstream(outside / "rapport", std::ios::binary) << "à garder tel quel\r\n";
    fs::create_symlink(outside / "rapport", corpus / runReport);
    const std::map<std::string, std::string> outsideBefore = snapshot(outside);

    outcome = e2e::runSavedPlan(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;

    EXPECT_EQ(snapshot(outside), outsideBefore) << "a file outside the analysis was written";
    const std::map<std::string, std::string> backupAfter = snapshot(backup);
    for (const auto& [name, bytes] : backupBefore) {
        const auto it = backupAfter.find(name);
        EXPECT_TRUE(it != backupAfter.end() && it->second == bytes) << "the backup's " << name << " changed";
    }
    // The backup still reads as the analysis it holds: the viewer takes its
    // classification's files.
    for (const auto& [name, bytes] : backupBefore) {
        if (name.rfind("&&_0/", 0) == 0 && name.ends_with(".121")) {
            EXPECT_EQ(rirazuz::refusSceau((backup / name).string()), "") << name;
        }
    }

    EXPECT_FALSE(fs::is_symlink(corpus / runReport));
    for (const std::string& name : linked) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fs::is_symlink(corpus / name));
        EXPECT_EQ(fs::hard_link_count(corpus / name), 1u);
        const std::string now = bytesOf(corpus / name);
        if (name == report) {
            // The report is appended to: to what its name read, now a file
            // of the analysis.
            EXPECT_EQ(now.rfind("à garder tel quel\r\n", 0), 0u);
            EXPECT_GT(now.size(), first[name].size() / 3);
        } else {
            EXPECT_EQ(now, first[name]);
            EXPECT_EQ(io::seal::fault_of((corpus / name).string()), std::nullopt);
        }
    }
    const auto listed = rirazuz::ScannerTraitements(tree.corpusFolder() + "&&_0/", rirazuz::Genre::Tous, "");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].identifiant, "121");
}

// "&&_0" or "&&_base" a link to a folder outside the analysis: the run is
// refused before it writes anything, naming the folder, and what the link
// leads to keeps every byte. The corpus folder itself may be reached
// through a link.
TEST(WritesInsideTheAnalysis, AFolderOfTheAnalysisThatIsALinkIsRefusedWithItsName) {
    for (const std::string folder : {"&&_0", "&&_base"}) {
        SCOPED_TRACE(folder);
        e2e::InstallTree tree;
        install_all(tree);
        tree.writeCorpus("corpus.txt", e2e::InstallTree::sampleCorpus("corpus_fr.txt"));
        PlanAnalyse plan = tree.writePlan("corpus.txt", "essai.pl");
        const fs::path corpus = fs::path(tree.corpusFolder()).parent_path();
        const fs::path outside = fs::path(tree.root()) / "dehors" / folder;
        fs::create_directories(outside.parent_path());
        fs::rename(corpus / folder, outside);
        std::ofstream(outside / "B_stc.121", std::ios::binary) << "à garder\r\n";
        fs::create_directory_symlink(outside, corpus / folder);
        const std::map<std::string, std::string> before = snapshot(outside);

        ASSERT_EQ(EnregistrerPlan(plan.CheminPlan, plan).etat, EtatEcriture::Ok);
        const runner::Preparation prepared = runner::PreparerAnalyse(tree.request(plan));
        EXPECT_FALSE(prepared.canStart);
        ASSERT_EQ(prepared.messages.size(), 1u);
        EXPECT_TRUE(has(prepared.messages[0], "Le dossier " + folder + " du dossier du corpus")) << prepared.messages[0];
        EXPECT_TRUE(has(prepared.messages[0], "lien symbolique")) << prepared.messages[0];
        EXPECT_EQ(snapshot(outside), before);
        EXPECT_TRUE(fs::is_symlink(corpus / folder));

        // The same analysis reached through a link to its corpus folder runs.
        fs::remove(corpus / folder);
        fs::rename(outside, corpus / folder);
        fs::remove(corpus / folder / "B_stc.121");
        const fs::path through = fs::path(tree.root()) / "raccourci";
        fs::create_directory_symlink(corpus, through);
        plan.DossierCorpus = through.string() + "/";
        plan.CheminCorpus = plan.DossierCorpus + plan.FichierCorpus;
        const runner::RunOutcome outcome = e2e::runSavedPlan(tree, plan);
        EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
        EXPECT_TRUE(fs::is_regular_file(corpus / "&&_0" / "C2_TUCE.121"));
    }
}
