// Treatments that follow one another on one corpus, every stage program run
// by the runner in a temporary installation tree: a run of steps C and D
// crosses only classifications of the plan's own step B, a new analysis from
// step A leaves no cross-sort of the earlier one to offer, a run interrupted
// in step A or B withholds the treatments until a run shows whether they
// still stand, and a classification identifier set in the simplified form
// after a cross-sort gives the classification of a fresh plan.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "editor/core/analysis_summary.h"
#include "main/params/param_simple.h"
#include "main/runner/replaced_treatments.h"
#include "main/runner/run_end.h"
#include "main/runner/run_lock.h"
#include "main/runner/run_preparation.h"
#include "main/windows/rules/cross_sort.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/core/treatment_list.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"
#include "stages/common/seal.h"
#include "tests/support/install_tree.h"
#include "tests/support/interrupt_while_writing.h"
#include "tests/support/plan_runs.h"
#include "tests/support/temp_folder.h"

namespace {

void install_all(e2e::InstallTree& tree) {
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) tree.installReal(std::string(stage.program));
}

// The French sample corpus, each text starred with a place among three.
std::string survey_corpus() { return e2e::InstallTree::surveyCorpus(" *lieu_"); }

// Saves the plan "essai.pl" as it stands in memory, as the forms do, and
// runs it as the progress window does after the confirmation.
runner::RunOutcome run(e2e::InstallTree& tree, const PlanAnalyse& plan) {
    return e2e::runSavedPlan(tree, plan);
}

using e2e::started;

// The classified share of the trace's "$C1y" line of the plan "essai.pl".
std::string classified(e2e::InstallTree& tree) {
    for (const std::string& line : tree.lines("base/Tvr/Prog/TVR_t_essai.pl"))
        if (line.rfind("$C1y", 0) == 0) return line;
    return {};
}

std::vector<std::string> offered(const std::string& corpusFolder) {
    std::vector<std::string> ids;
    for (const rirazuz::LigneTraitement& l :
         rirazuz::ScannerTraitements(corpusFolder + "&&_0/", rirazuz::Genre::Tous, ""))
        ids.push_back(l.identifiant);
    return ids;
}

void steps_c_and_d(PlanAnalyse& p) {
    p.EtapeA = 0;
    p.EtapeB = 0;
}

// The treatments that the viewer offers: listed and not withheld by the
// mark of an interrupted run.
std::vector<std::string> offeredWhole(const std::string& corpusFolder) {
    const auto mark = rirazuz::interruptionAnalyse(corpusFolder);
    std::vector<std::string> ids;
    if (!rirazuz::classificationEntiere(mark)) return ids;
    for (const std::string& id : offered(corpusFolder))
        if (rirazuz::traitementEntier(mark, id)) ids.push_back(id);
    return ids;
}

std::vector<std::string> offeredWhole(e2e::InstallTree& tree) { return offeredWhole(tree.corpusFolder()); }

// The bytes of every file of the treatment `suffix` in the analysis folder
// (of the corpus folder `corpusFolder`, or of the tree's).
std::map<std::string, std::string> treatmentFiles(const std::string& corpusFolder, const std::string& suffix) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(corpusFolder + "&&_0")) {
        const std::string name = e.path().filename().string();
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            name[name.size() - suffix.size() - 1] == '.') {
            std::ifstream in(e.path(), std::ios::binary);
            files[name] = tvr::testing::readAll(in);
        }
    }
    return files;
}
std::map<std::string, std::string> treatmentFiles(e2e::InstallTree& tree, const std::string& suffix) {
    return treatmentFiles(tree.corpusFolder(), suffix);
}

// Runs `plan` with the stage `program` as the fake one: "crash" (the stage
// killed by a signal), or "kill" (the stage hangs and the runner dies, as
// when Tavelor is killed); then the real stage again.
void interruptIn(e2e::InstallTree& tree, const PlanAnalyse& plan, const std::string& program,
                 const std::string& how) {
    tree.installFake(program);
    if (how == "crash") {
        tree.behave(program, "crash");
        EXPECT_FALSE(run(tree, plan).analyseOk);
    } else {
        tree.behave(program, "hang");
        ASSERT_EQ(EnregistrerPlan(plan.CheminPlan, plan).etat, EtatEcriture::Ok);
        const std::size_t before = tree.starts().size();
        const pid_t runnerPid = ::fork();
        ASSERT_GE(runnerPid, 0);
        if (runnerPid == 0) {
            runner::PreparerAnalyse(tree.request(plan));
            runner::RunEngine engine(tree.request(plan), nullptr);
            engine.runToEnd();
            ::_exit(0);
        }
        bool started = false;
        for (int i = 0; i < 2400 && !started; ++i) {
            const auto starts = tree.starts();
            for (std::size_t k = before; k < starts.size(); ++k) started |= starts[k].program == program;
            if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(runnerPid, SIGKILL);
        int raw = 0;
        ::waitpid(runnerPid, &raw, 0);
        ASSERT_TRUE(started);
        // The stage dies with the runner; the lock of the program folder
        // goes with it.
        std::optional<std::string> locked = runner::lockProgramFolder(tree.prog());
        for (int i = 0; i < 1200 && locked; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            locked = runner::lockProgramFolder(tree.prog());
        }
        ASSERT_FALSE(locked);
        runner::unlockProgramFolder(tree.prog());
    }
    tree.uninstall(program);
    ASSERT_TRUE(tree.installReal(program));
}

// `plan` made the plan of the cross-sort on "*lieu_" (variables.txt must
// list it).
void crossSortOnLieu(PlanAnalyse& plan) {
    PlanTriCroise(plan, true, "*lieu_");
    plan.CodeTraitement = "v";
}

// A copy of `plan` made the plan of the cross-sort on "*lieu_".
PlanAnalyse crossSortOf(PlanAnalyse plan) {
    crossSortOnLieu(plan);
    return plan;
}

// The standard analysis of the survey corpus, by the plan "essai.pl".
void standardAnalysis(e2e::InstallTree& tree, PlanAnalyse& plan) {
    install_all(tree);
    ASSERT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    tree.writeCorpus("corpus.txt", survey_corpus());
    plan = tree.writePlan("corpus.txt", "essai.pl");
    ASSERT_TRUE(run(tree, plan).analyseOk);
}

// The standard analysis of the survey corpus and a cross-sort on "*lieu_".
void standardAndCrossSort(e2e::InstallTree& tree, PlanAnalyse& plan) {
    standardAnalysis(tree, plan);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(AjouterCroisement(tree.corpusFolder() + "&&_0/variables.txt", "*lieu_"));
    crossSortOnLieu(plan);
    const runner::RunOutcome outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    ASSERT_EQ(offeredWhole(tree), (std::vector<std::string>{"121", "$lieu_"}));
    PlanStandard(plan);
}

// Runs `plan` (saved) and stops it while the stage `program` writes a file of
// the corpus folder: "Annuler" (`cancel`) or the stage killed. The stage is
// held still while it is looked at; one that a step of its run took past its
// last file is not interrupted, and the run is tried again. The outcome of
// the run stopped, and the attempts as told (empty outcome when it was never
// stopped).
runner::RunOutcome stopWhileWriting(e2e::InstallTree& tree, const PlanAnalyse& plan, const std::string& program,
                                    bool cancel, std::string& attempts) {
    runner::RunOutcome stopped;
    if (EnregistrerPlan(plan.CheminPlan, plan).etat != EtatEcriture::Ok) return stopped;
    constexpr int kAttempts = 5;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (!runner::PreparerAnalyse(tree.request(plan)).canStart) break;
        runner::RunEngine engine(tree.request(plan), nullptr);
        const bool seen = e2e::runAndActWhileWriting(engine, program, tree.corpusFolder(),
                                                     [cancel](pid_t pid, runner::RunEngine& e) {
                                                         if (cancel)
                                                             e.cancel();
                                                         else
                                                             ::kill(pid, SIGKILL);
                                                     });
        stopped = engine.outcome();
        attempts += "\n  essai " + std::to_string(attempt) + " : " +
                    (!seen ? "pas vu en train d'écrire" : stopped.analyseOk ? "fini avant l'arrêt" : "arrêté");
        if (seen && !stopped.analyseOk) return stopped;
    }
    stopped.analyseOk = true;
    return stopped;
}

}  // namespace

TEST(Treatments, StepsCAndDCrossOnlyTheClassificationsOfThePlansOwnStepB) {
    e2e::InstallTree tree;
    install_all(tree);
    ASSERT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    tree.writeCorpus("corpus.txt", e2e::InstallTree::sampleCorpus("corpus_fr.txt"));

    // The standard analysis, then the same run of steps C and D: its share.
    PlanAnalyse plan = tree.writePlan("corpus.txt", "essai.pl");
    ASSERT_TRUE(run(tree, plan).analyseOk);
    steps_c_and_d(plan);
    runner::RunOutcome outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    const std::string standard = classified(tree);
    ASSERT_FALSE(standard.empty());

    // A simple classification on the u.c.i., every step, as the simplified
    // form makes it: it rewrites the first table alone.
    PlanStandard(plan);
    param::ControlesSimples simple = param::ControlesSimplesDuPlan(plan, param::Classification::Aucune);
    simple.classification = param::Classification::CSI;
    simple.c12 = "111";
    ASSERT_FALSE(param::AppliquerControlesSimples(simple, plan));
    outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    ASSERT_TRUE(tree.exists(tree.analysisFile("C2_PROFp.111")));

    // The standard plan, steps C and D alone: no mixture of the two runs.
    PlanStandard(plan);
    steps_c_and_d(plan);
    outcome = run(tree, plan);
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_FALSE(started(outcome, "Tvr_C1")) << outcome.failureText;
    EXPECT_TRUE(outcome.stepBOutOfStep);
    for (const char* said : {"B2_donn.1", "B2_donn.2", "tape B"})
        EXPECT_NE(outcome.failureText.find(said), std::string::npos) << said << "\n" << outcome.failureText;
    EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder())) << "no result was changed";
    EXPECT_TRUE(tree.exists(tree.analysisFile("C2_PROFp.111")));

    // Run again from step B, it gives the standard classification.
    plan.EtapeB = 1;
    outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(classified(tree), standard);
}

TEST(Treatments, ANewAnalysisFromStepALeavesNoCrossSortOfTheEarlierOne) {
    e2e::InstallTree tree;
    install_all(tree);
    ASSERT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    const std::string corpus = survey_corpus();
    tree.writeCorpus("corpus.txt", corpus);
    const std::string results = tree.corpusFolder() + "&&_0/";

    PlanAnalyse plan = tree.writePlan("corpus.txt", "essai.pl");
    ASSERT_TRUE(run(tree, plan).analyseOk);
    ASSERT_TRUE(AjouterCroisement(results + "variables.txt", "*lieu_"));
    crossSortOnLieu(plan);
    runner::RunOutcome outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    // The user's own files of the analysis folder beside them: an archive
    // of the viewer, a class exported as a corpus.
    tree.write(tree.analysisFile("Archive/Archive graphique.doc"), "{\\rtf1 }");
    tree.write(tree.analysisFile("classe A.txt"), "**** *lieu_a\r\ntexte\r\n");
    EXPECT_EQ(offered(tree.corpusFolder()), (std::vector<std::string>{"121", "$lieu_"}));

    // One text changes its place; the analysis runs again from step A.
    std::string edited = corpus;
    edited.replace(edited.find("*lieu_a"), 7, "*lieu_b");
    tree.writeCorpus("corpus.txt", edited);
    PlanStandard(plan);
    outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(offered(tree.corpusFolder()), (std::vector<std::string>{"121"}));
    for (const char* gone : {"C2_PROFp.$lieu_", "C2_TUCE.$lieu_", "C1_rcdh.$lieu_", "D1_UCE.$lieu_"})
        EXPECT_FALSE(tree.exists(tree.analysisFile(gone))) << gone;
    // What is not a treatment's result stays.
    EXPECT_TRUE(tree.exists(tree.analysisFile("variables.txt")));
    EXPECT_TRUE(tree.exists(tree.analysisFile("Archive/Archive graphique.doc")));
    EXPECT_TRUE(tree.exists(tree.analysisFile("classe A.txt")));
    EXPECT_TRUE(tree.exists(tree.analysisFile("C2_PROFp.121")));
}

TEST(Treatments, AClassificationSetInTheSimplifiedFormAfterACrossSortIsAFreshPlans) {
    e2e::InstallTree tree;
    install_all(tree);
    ASSERT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    tree.writeCorpus("corpus.txt", survey_corpus());
    const std::string results = tree.corpusFolder() + "&&_0/";

    // The standard analysis, then steps C and D on a fresh plan: the share.
    PlanAnalyse plan = tree.writePlan("corpus.txt", "essai.pl");
    ASSERT_TRUE(run(tree, plan).analyseOk);
    PlanAnalyse fresh = plan;
    steps_c_and_d(fresh);
    ASSERT_TRUE(run(tree, fresh).analyseOk);
    const std::string standard = classified(tree);
    const std::string afc = tree.read(tree.analysisFile("C3_AFC.121"));
    ASSERT_FALSE(standard.empty());

    // A cross-sort, then the identifier 121 in the simplified form.
    ASSERT_TRUE(AjouterCroisement(results + "variables.txt", "*lieu_"));
    crossSortOnLieu(plan);
    ASSERT_TRUE(run(tree, plan).analyseOk);
    param::ControlesSimples c = param::ControlesSimplesDuPlan(plan, param::Classification::Aucune);
    c.c12 = "121";
    ASSERT_FALSE(param::AppliquerControlesSimples(c, plan));
    EXPECT_EQ(plan.CodeTraitement, "d");
    EXPECT_EQ(plan.C11, 0);
    EXPECT_EQ(plan.OperationC3, 1);

    ASSERT_TRUE(run(tree, plan).analyseOk);
    EXPECT_EQ(classified(tree), standard);
    EXPECT_EQ(tree.read(tree.analysisFile("C3_AFC.121")).size(), afc.size());
    EXPECT_EQ(tree.lines("base/Tvr/Prog/Init.txt").at(2), "d");
}

// A run from step A interrupted early in Tvr_A21 changed no result; the same
// run again writes the results of steps A and B byte for byte: the
// treatments made on them stay, files and all. Until then none is offered.
TEST(Treatments, ARerunAfterAnInterruptedStepAThatWritesTheSameResultsKeepsTheTreatments) {
    for (const char* how : {"crash", "kill"}) {
        SCOPED_TRACE(how);
        e2e::InstallTree tree;
        PlanAnalyse plan;
        standardAndCrossSort(tree, plan);
        if (HasFatalFailure()) return;
        const std::map<std::string, std::string> crossSort = treatmentFiles(tree, "$lieu_");
        ASSERT_GE(crossSort.size(), 9u);

        interruptIn(tree, plan, "Tvr_A21", how);
        if (HasFatalFailure()) return;
        const auto mark = tvr::run_mark::read(tree.corpusFolder());
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->step, 'A');
        EXPECT_FALSE(mark->standsOn.empty());
        EXPECT_TRUE(offeredWhole(tree).empty());
        EXPECT_TRUE(treatmentFiles(tree, "$lieu_") == crossSort) << "the interrupted run removed nothing";

        const runner::RunOutcome outcome = run(tree, plan);
        ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
        EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()));
        EXPECT_EQ(offeredWhole(tree), (std::vector<std::string>{"121", "$lieu_"}));
        EXPECT_TRUE(treatmentFiles(tree, "$lieu_") == crossSort) << "the cross-sort's files as they were";
    }
}

// A new analysis interrupted in step B (the corpus edited, the results of
// step A rewritten): the treatments of the earlier analysis are not offered
// beside the new results, whether the stage or Tavelor was killed, and the
// run that ends it removes them.
TEST(Treatments, ANewAnalysisInterruptedInStepBWithholdsTheEarlierTreatments) {
    for (const char* how : {"crash", "kill"}) {
        SCOPED_TRACE(how);
        e2e::InstallTree tree;
        PlanAnalyse plan;
        standardAndCrossSort(tree, plan);
        if (HasFatalFailure()) return;
        std::string edited = survey_corpus();
        edited.replace(edited.find("*lieu_a"), 7, "*lieu_b");
        tree.writeCorpus("corpus.txt", edited);

        interruptIn(tree, plan, "Tvr_B2", how);
        if (HasFatalFailure()) return;
        const auto mark = tvr::run_mark::read(tree.corpusFolder());
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->step, 'B');
        EXPECT_TRUE(mark->treatment.empty());
        EXPECT_TRUE(offeredWhole(tree).empty());
        for (const char* withheld : {"C2_PROFp.121", "C2_PROFp.$lieu_", "D1_UCE.121"})
            EXPECT_FALSE(tvr::run_mark::fileWhole(mark, withheld)) << withheld;

        const runner::RunOutcome outcome = run(tree, plan);
        ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
        EXPECT_EQ(offeredWhole(tree), (std::vector<std::string>{"121"}));
        EXPECT_TRUE(treatmentFiles(tree, "$lieu_").empty());
        EXPECT_TRUE(tree.exists(tree.analysisFile("variables.txt")));
    }
}

// The corpus folder copied (as "cp -a", times kept, or "cp -r"), moved or
// renamed, and the plan pointed at the new place as a new plan of that
// corpus would be: the same corpus and settings run again from step A (or
// from step B) write the same results, whatever the folder names in them,
// so the run made no new analysis and every treatment stays, files and all.
TEST(Treatments, ACopiedMovedOrRenamedAnalysisKeepsItsTreatments) {
    namespace fs = std::filesystem;
    enum class How { CopyKeepingTimes, Copy, Move, Rename };
    struct Case {
        const char* what;
        How how;
        bool fromStepB;
    };
    const Case cases[] = {
        {"cp -a", How::CopyKeepingTimes, false}, {"cp -r", How::Copy, false},
        {"déplacé", How::Move, false},           {"renommé", How::Rename, false},
        {"renommé, depuis l'étape B", How::Rename, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::InstallTree tree;
        PlanAnalyse plan;
        standardAndCrossSort(tree, plan);
        if (HasFatalFailure()) return;
        const std::map<std::string, std::string> classification = treatmentFiles(tree, "121");
        const std::map<std::string, std::string> crossSort = treatmentFiles(tree, "$lieu_");
        ASSERT_GE(crossSort.size(), 9u);

        const fs::path from = fs::path(tree.corpusFolder()).parent_path();
        const fs::path to = c.how == How::Move ? fs::path(tree.root()) / "ailleurs" / from.filename()
                                               : from.parent_path() / "copie";
        fs::create_directories(to.parent_path());
        if (c.how == How::Move || c.how == How::Rename) {
            fs::rename(from, to);
        } else {
            fs::copy(from, to, fs::copy_options::recursive);
            if (c.how == How::CopyKeepingTimes)
                for (const auto& e : fs::recursive_directory_iterator(from))
                    fs::last_write_time(to / fs::relative(e.path(), from), fs::last_write_time(e.path()));
        }
        const std::string folder = to.string() + "/";
        plan.DossierCorpus = folder;
        plan.CheminCorpus = folder + plan.FichierCorpus;
        if (c.fromStepB) plan.EtapeA = 0;
        const runner::RunOutcome outcome = run(tree, plan);
        ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
        EXPECT_TRUE(e2e::started(outcome, "Tvr_B3"));
        EXPECT_FALSE(tvr::run_mark::read(folder));
        EXPECT_EQ(offeredWhole(folder), (std::vector<std::string>{"121", "$lieu_"}));
        EXPECT_TRUE(treatmentFiles(folder, "$lieu_") == crossSort) << "the cross-sort's files as they were";
        // Kept, they read as this analysis's: the stages' seals and the
        // viewer's reader take them (the tree that names the folder is no
        // change of the analysis).
        for (const auto& [name, bytes] : crossSort) {
            const std::string path = folder + "&&_0/" + name;
            EXPECT_EQ(io::seal::fault_of(path), std::nullopt) << path;
            EXPECT_EQ(rirazuz::refusSceau(path), "") << path;
        }
        EXPECT_EQ(treatmentFiles(folder, "121").size(), classification.size());
        // The tree of the classification names the folder it now lies in.
        const std::string tree1 = tree.read(fs::relative(to / "&&_0" / "B3_arbre.1", tree.root()).string());
        EXPECT_NE(tree1.find(folder + "&&_0/"), std::string::npos);
    }
}

// A run from step A that a kill or "Annuler" ends while one of its stages
// writes its results has made no new analysis: it removes nothing, and the
// run again, which writes the results of steps A and B byte for byte as
// before, offers every treatment again with its files as they were, and
// leaves no seal of a work file that the stopped run left and the run again
// deleted (Tvr_A23 deletes those of Tvr_A21 and Tvr_A22).
TEST(Treatments, ARunStoppedWhileAStageOfStepAOrBWritesRemovesNoTreatment) {
    struct Case {
        const char* program;
        bool cancel;  // "Annuler", else the stage killed
    };
    for (const Case c : {Case{"Tvr_A1", false}, Case{"Tvr_A21", false}, Case{"Tvr_A22", false},
                         Case{"Tvr_A3", false}, Case{"Tvr_B3", false}, Case{"Tvr_A21", true}}) {
        const std::string which = std::string(c.program) + (c.cancel ? " Annuler" : " tué");
        SCOPED_TRACE(which);
        e2e::InstallTree tree;
        PlanAnalyse plan;
        standardAndCrossSort(tree, plan);
        if (HasFatalFailure()) return;
        const std::map<std::string, std::string> classification = treatmentFiles(tree, "121");
        const std::map<std::string, std::string> crossSort = treatmentFiles(tree, "$lieu_");
        ASSERT_GE(crossSort.size(), 9u);

        // A good run of the same input, which keeps every treatment, is
        // tried again.
        std::string attempts;
        const runner::RunOutcome stopped = stopWhileWriting(tree, plan, c.program, c.cancel, attempts);
        ASSERT_FALSE(stopped.analyseOk) << which << " n'a pu être arrêté en écrivant :" << attempts;
        EXPECT_EQ(stopped.started.back(), c.program) << attempts;
        const auto mark = tvr::run_mark::read(tree.corpusFolder());
        ASSERT_TRUE(mark) << attempts;
        EXPECT_LE(mark->step, 'B');
        EXPECT_FALSE(mark->standsOn.empty()) << "the mark keeps what the treatments stand on";
        EXPECT_TRUE(treatmentFiles(tree, "121") == classification) << "the stopped run removed nothing";
        EXPECT_TRUE(treatmentFiles(tree, "$lieu_") == crossSort) << "the stopped run removed nothing";

        const runner::RunOutcome outcome = run(tree, plan);
        ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
        EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()));
        EXPECT_EQ(offeredWhole(tree), (std::vector<std::string>{"121", "$lieu_"}));
        EXPECT_TRUE(treatmentFiles(tree, "$lieu_") == crossSort) << "the cross-sort's files as they were";
        // As after a run never stopped: every seal of the table, the earlier
        // analysis's ("avant …") among them, is of a file that is there.
        for (const std::string& line : tree.lines(tree.corpusFile("Tvr_sceaux"))) {
            std::istringstream fields(line.rfind("avant ", 0) == 0 ? line.substr(6) : line);
            std::string analysis, size, hash, writer, name;
            if (!(fields >> analysis >> size >> hash >> writer) || hash.size() != 16) continue;
            std::getline(fields >> std::ws, name);
            EXPECT_TRUE(std::filesystem::exists(tree.path(tree.corpusFile(name)))) << line;
        }
    }
}

// A run that makes a new analysis keeps every file that its own stages
// wrote of its treatment, whether the run's list of kept results names it
// or not: steps C and D run again write no file that it lacked.
TEST(Treatments, ANewAnalysisKeepsEveryFileItsStagesWroteOfItsTreatment) {
    e2e::InstallTree tree;
    PlanAnalyse plan;
    standardAnalysis(tree, plan);
    if (HasFatalFailure()) return;
    std::string edited = survey_corpus();
    edited.replace(edited.find("*lieu_a"), 7, "*lieu_b");
    tree.writeCorpus("corpus.txt", edited);
    ASSERT_TRUE(run(tree, plan).analyseOk);  // a new analysis over the first one's treatment
    std::vector<std::string> made;
    for (const auto& [name, bytes] : treatmentFiles(tree, "121")) made.push_back(name);
    steps_c_and_d(plan);
    ASSERT_TRUE(run(tree, plan).analyseOk);
    std::vector<std::string> again;
    for (const auto& [name, bytes] : treatmentFiles(tree, "121")) again.push_back(name);
    EXPECT_EQ(made, again);
}

// A file of steps A or B deleted, then the analysis run again from the step
// that writes it: the run writes it as it was, so every treatment stays,
// the cross-sort's files and all. A run that ends well while a result of
// step A that no later stage reads is missing names it and its step.
TEST(Treatments, ARerunThatWritesAMissingFileAsItWasKeepsEveryTreatment) {
    e2e::InstallTree tree;
    PlanAnalyse plan;
    standardAndCrossSort(tree, plan);
    if (HasFatalFailure()) return;
    const std::map<std::string, std::string> crossSort = treatmentFiles(tree, "$lieu_");
    const std::map<std::string, std::string> standard = treatmentFiles(tree, "121");
    ASSERT_GE(crossSort.size(), 9u);
    const std::string variables = tree.read(tree.analysisFile("variables.txt"));
    struct Case {
        const char* file;  // under the corpus folder
        char from;         // the step the run starts from
    };
    const Case cases[] = {
        {"&&_0/B1_dim", 'B'},     {"&&_0/B1_donn.0", 'B'}, {"&&_0/B2_donn.1", 'B'}, {"&&_0/B3_rcdh.2", 'B'},
        {"&&_0/B1_DICB", 'B'},    {"A2_DICO", 'A'},        {"A3_is", 'A'},          {"A0_STC", 'A'},
        {"A3_DICB.tri", 'A'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove(tree.corpusFolder() + c.file);
        PlanStandard(plan);
        if (c.from == 'B') plan.EtapeA = 0;
        const runner::RunOutcome outcome = run(tree, plan);
        ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
        EXPECT_TRUE(std::filesystem::exists(tree.corpusFolder() + c.file));
        EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()));
        EXPECT_EQ(offeredWhole(tree), (std::vector<std::string>{"121", "$lieu_"}));
        EXPECT_TRUE(treatmentFiles(tree, "$lieu_") == crossSort) << "the cross-sort's files as they were";
        EXPECT_TRUE(treatmentFiles(tree, "121") == standard);
        EXPECT_EQ(tree.read(tree.analysisFile("variables.txt")), variables);
    }

    // Results of step A that no later stage reads: the run from step B ends
    // well, and says which are missing and which step writes them.
    for (const char* gone : {"A1_STC", "A3_hapax"}) std::filesystem::remove(tree.corpusFolder() + gone);
    PlanStandard(plan);
    plan.EtapeA = 0;
    runner::RunOutcome outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    std::string notices;
    for (const std::string& n : outcome.notices) notices += n + "\n";
    for (const char* said : {"A1_STC", "A3_hapax", "l'étape A"})
        EXPECT_NE(notices.find(said), std::string::npos) << said << "\n" << notices;
    EXPECT_EQ(offeredWhole(tree), (std::vector<std::string>{"121", "$lieu_"}));
    // The run from step A that it advises writes them again; nothing is said.
    PlanStandard(plan);
    outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_TRUE(outcome.notices.empty());
    EXPECT_TRUE(std::filesystem::exists(tree.corpusFolder() + "A1_STC"));
    EXPECT_TRUE(treatmentFiles(tree, "$lieu_") == crossSort);
}

// Runs in sequence on one analysis, each by a new plan whose trace begins
// with that run: whatever the first run did, the full run after it reads
// the values of its own steps, ends well, and gives the results of the
// standard analysis byte for byte.
struct FirstRun {
    const char* name;
    void (*first)(e2e::InstallTree&, PlanAnalyse&);
};

class EveryRun : public testing::TestWithParam<FirstRun> {};

TEST_P(EveryRun, ReadsItsPlansLastRun) {
    const FirstRun& c = GetParam();
    e2e::InstallTree tree;
    PlanAnalyse first;
    standardAnalysis(tree, first);
    if (HasFatalFailure()) return;
    const std::map<std::string, std::string> standard = treatmentFiles(tree, "121");

    PlanAnalyse plan = tree.writePlan("corpus.txt", "autre.pl");
    c.first(tree, plan);
    if (HasFatalFailure()) return;
    runner::RunOutcome outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;

    PlanStandard(plan);
    outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_FALSE(outcome.stepBOutOfStep);
    EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()));
    EXPECT_TRUE(treatmentFiles(tree, "121") == standard);
    const std::vector<std::string> offer = offeredWhole(tree);
    EXPECT_NE(std::find(offer.begin(), offer.end(), "121"), offer.end());
    // The trace holds that run alone.
    const std::vector<std::string> trace = tree.lines("base/Tvr/Prog/TVR_t_autre.pl");
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front().rfind("$A1 ", 0), 0u) << trace.front();
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](const std::string& l) { return l.rfind("$C1 ", 0) == 0; }),
              1);

    // Steps C and D alone after it read the same run.
    steps_c_and_d(plan);
    outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_TRUE(treatmentFiles(tree, "121") == standard);
}

const FirstRun kFirstRuns[] = {
    {"full", [](e2e::InstallTree&, PlanAnalyse&) {}},
    {"steps_C_and_D_alone", [](e2e::InstallTree&, PlanAnalyse& p) { steps_c_and_d(p); }},
    {"a_cross_sort",
     [](e2e::InstallTree& tree, PlanAnalyse& p) {
         ASSERT_TRUE(AjouterCroisement(tree.corpusFolder() + "&&_0/variables.txt", "*lieu_"));
         crossSortOnLieu(p);
     }},
    {"operation_B1_off",
     [](e2e::InstallTree&, PlanAnalyse& p) {
         p.EtapeA = 0;
         p.OperationB1 = 0;
         p.B21 = 14;
     }},
    {"step_A_off", [](e2e::InstallTree&, PlanAnalyse& p) { p.EtapeA = 0; }},
};

INSTANTIATE_TEST_SUITE_P(Treatments, EveryRun, testing::ValuesIn(kFirstRuns),
                         [](const testing::TestParamInfo<FirstRun>& info) { return std::string(info.param.name); });

// An analysis whose step B ran before its settings were recorded (the
// record gone): steps C and D alone are not run on tables that nothing
// tells, whatever the plan asks of step B. The run from step B offered
// records them; steps C and D alone then give the same results, and a
// setting changed since is named.
TEST(Treatments, AnAnalysisMadeBeforeItsSettingsWereRecordedRunsStepBFirst) {
    e2e::InstallTree tree;
    PlanAnalyse plan;
    standardAnalysis(tree, plan);
    if (HasFatalFailure()) return;
    const std::map<std::string, std::string> standard = treatmentFiles(tree, "121");
    ASSERT_TRUE(std::filesystem::remove(tree.corpusFolder() + "&&_0/Tvr_reglages_AB"));

    plan.B16 = 15;
    steps_c_and_d(plan);
    runner::RunOutcome outcome = run(tree, plan);
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_FALSE(started(outcome, "Tvr_C1")) << outcome.failureText;
    EXPECT_TRUE(outcome.stepBOutOfStep);
    EXPECT_TRUE(outcome.stepBAgain);
    EXPECT_TRUE(outcome.stepBUnknown);
    EXPECT_NE(outcome.failureText.find("rien ne dit que les tableaux"), std::string::npos) << outcome.failureText;
    EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()));
    EXPECT_TRUE(treatmentFiles(tree, "121") == standard);

    // The offer taken, with the settings of the analysis.
    plan.B16 = 0;
    plan.EtapeB = 1;
    outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_TRUE(treatmentFiles(tree, "121") == standard);
    steps_c_and_d(plan);
    outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_TRUE(treatmentFiles(tree, "121") == standard);
    plan.B16 = 15;
    outcome = run(tree, plan);
    EXPECT_FALSE(outcome.stepBUnknown);
    EXPECT_NE(outcome.failureText.find("B16 (nombre d'occurrences par u.c.e.) : 0 \xC3\xA0 la derni\xC3\xA8re "
                                       "\xC3\xA9tape B, le plan en demande 15"),
              std::string::npos)
        << outcome.failureText;
}

// A table that the plan asks for and that the last step B did not make is
// said before the run, with the offer of step B; nothing is marked, and
// every treatment stays offered. A stop of step C on a file of step B leaves
// the results of step B whole.
TEST(Treatments, ATableTheLastStepBNeverMadeIsSaidBeforeTheRun) {
    e2e::InstallTree tree;
    PlanAnalyse plan;
    standardAnalysis(tree, plan);
    if (HasFatalFailure()) return;

    plan.B23 = 3;
    plan.TablesCDH[2] = 1;
    plan.C12 = "131";
    steps_c_and_d(plan);
    runner::RunOutcome outcome = run(tree, plan);
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_FALSE(started(outcome, "Tvr_C1")) << outcome.failureText;
    EXPECT_TRUE(outcome.stepBOutOfStep);
    EXPECT_TRUE(outcome.stepBAgain);
    for (const char* said : {"B2_donn.3", "dernière étape B", "tape B"})
        EXPECT_NE(outcome.failureText.find(said), std::string::npos) << said << "\n" << outcome.failureText;
    EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()));
    EXPECT_FALSE(std::filesystem::exists(tree.corpusFolder() + std::string(tvr::protocol::results::kIncompleteRun)));
    EXPECT_EQ(offeredWhole(tree), (std::vector<std::string>{"121"}));

    // The classification 121 of steps C and D runs as before.
    plan.C12 = "121";
    outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()));

    // The offer taken: step B makes the table, and 131 runs.
    plan.C12 = "131";
    plan.EtapeB = 1;
    outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_TRUE(tree.exists(tree.analysisFile("C2_PROFp.131")));

    // Step C stopped on a file of step B that is gone: the mark, if any, is
    // never of step B, and the advice still names step B.
    plan.EtapeB = 0;
    std::filesystem::remove(tree.corpusFolder() + "&&_0/B1_DICB");
    outcome = run(tree, plan);
    ASSERT_FALSE(outcome.analyseOk);
    EXPECT_NE(outcome.failureText.find("tape B"), std::string::npos) << outcome.failureText;
    const auto mark = tvr::run_mark::read(tree.corpusFolder());
    if (mark) {
        EXPECT_GE(mark->step, 'C') << outcome.failureText;
    }
}

namespace {

// The analysis folder as a copy leaves it that keeps no file times: every
// file written anew in name order ("rsync -r", "cp" file by file in sorted
// order), each with the time of its writing or, with `scramble`, a time of
// its own days apart.
void copyInNameOrder(const std::filesystem::path& from, const std::filesystem::path& to, bool scramble) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(from))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), from));
    std::sort(files.begin(), files.end());
    const auto now = fs::file_time_type::clock::now();
    for (std::size_t i = 0; i < files.size(); ++i) {
        fs::create_directories((to / files[i]).parent_path());
        fs::copy_file(from / files[i], to / files[i]);
        if (scramble) fs::last_write_time(to / files[i], now - std::chrono::hours(24) * static_cast<int>((i * 7) % 5));
    }
}

// Whether the files of a run in the corpus folder `to` are those a run in
// `from` wrote, but the folder that some of them name (in listings that
// wrap it over two lines).
bool sameButTheFolder(const std::map<std::string, std::string>& copied, std::map<std::string, std::string> original,
                      const std::string& from, const std::string& to) {
    const auto unwrapped = [](std::string bytes) {
        for (std::size_t at = bytes.find("\r\n "); at != std::string::npos; at = bytes.find("\r\n ", at))
            bytes.erase(at, 3);
        return bytes;
    };
    std::map<std::string, std::string> copy;
    for (const auto& [name, bytes] : copied) copy[name] = unwrapped(bytes);
    for (auto& [name, bytes] : original) {
        bytes = unwrapped(bytes);
        for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
            bytes.replace(at, from.size(), to);
    }
    return copy == original;
}

std::string settingsRecord(const std::string& corpusFolder) {
    std::ifstream in(corpusFolder + "&&_0/Tvr_reglages_AB", std::ios::binary);
    return tvr::testing::readAll(in);
}

}  // namespace

// A standard analysis and a cross-sort, copied by a copy that keeps no file
// times: steps C and D alone run on the copy as on the original, with the
// same results; the corpus, byte for byte the one step A read, is not said
// changed; a run refused for a setting changed names it as the original
// would and leaves the record as it was.
TEST(Treatments, ACopyThatKeepsNoTimesRunsItsStepsCAndDAsTheOriginal) {
    namespace fs = std::filesystem;
    for (const bool scramble : {false, true}) {
        SCOPED_TRACE(scramble ? "times scrambled" : "times of the copy");
        e2e::InstallTree tree;
        PlanAnalyse plan;
        standardAndCrossSort(tree, plan);
        if (HasFatalFailure()) return;
        steps_c_and_d(plan);
        ASSERT_TRUE(run(tree, plan).analyseOk);
        const std::map<std::string, std::string> classification = treatmentFiles(tree, "121");
        const std::map<std::string, std::string> crossSort = treatmentFiles(tree, "$lieu_");
        const std::string record = settingsRecord(tree.corpusFolder());

        const fs::path from = fs::path(tree.corpusFolder()).parent_path();
        // A name as long as the original's: listings that name their folder
        // wrap it at the same place.
        const fs::path to = from.parent_path() / "double";
        ASSERT_EQ(to.filename().string().size(), from.filename().string().size());
        copyInNameOrder(from, to, scramble);
        const std::string folder = to.string() + "/";
        plan.DossierCorpus = folder;
        plan.CheminCorpus = folder + plan.FichierCorpus;
        EXPECT_FALSE(runner::corpusChangedSinceStepA(plan));

        runner::RunOutcome outcome = run(tree, plan);
        ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
        EXPECT_TRUE(started(outcome, "Tvr_C1"));
        EXPECT_FALSE(tvr::run_mark::read(folder));
        EXPECT_TRUE(sameButTheFolder(treatmentFiles(folder, "121"), classification, tree.corpusFolder(), folder))
            << "the original's bytes, but the folder they name";
        EXPECT_EQ(offeredWhole(folder), (std::vector<std::string>{"121", "$lieu_"}));
        EXPECT_EQ(settingsRecord(folder), record);

        // A setting changed: named, as on the original; the record stays.
        plan.B16 = 15;
        outcome = run(tree, plan);
        EXPECT_FALSE(outcome.analyseOk);
        EXPECT_TRUE(outcome.stepBOutOfStep);
        EXPECT_FALSE(outcome.stepBUnknown) << outcome.failureText;
        EXPECT_NE(outcome.failureText.find("B16 (nombre d'occurrences par u.c.e.) : 0"), std::string::npos)
            << outcome.failureText;
        EXPECT_EQ(settingsRecord(folder), record);
        plan.B16 = 0;
        // A cross-sort's run runs as well, and the record still stands.
        crossSortOnLieu(plan);
        outcome = run(tree, plan);
        ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
        EXPECT_TRUE(sameButTheFolder(treatmentFiles(folder, "$lieu_"), crossSort, tree.corpusFolder(), folder));
        EXPECT_EQ(settingsRecord(folder), record);

        // Other bytes in the corpus are said.
        std::string edited = survey_corpus();
        edited.replace(edited.find("*lieu_a"), 7, "*lieu_b");
        std::ofstream(folder + "corpus.txt", std::ios::binary) << edited;
        fs::last_write_time(folder + "corpus.txt", fs::file_time_type::clock::now() - std::chrono::hours(200));
        EXPECT_TRUE(runner::corpusChangedSinceStepA(plan));
    }
}

// Step B offered for a table that the last step B did not make: its run
// writes again, byte for byte, every file that 121 and the cross-sort read,
// and both stay, files and all, beside 131. A change of B22 then makes
// table 2 anew: 121, which crosses it, goes with its index entries; the
// cross-sort and 131, which do not read it, stay.
TEST(Treatments, AStepBRunKeepsEachTreatmentWhoseFilesItWritesTheSame) {
    e2e::InstallTree tree;
    PlanAnalyse plan;
    standardAndCrossSort(tree, plan);
    if (HasFatalFailure()) return;
    const std::map<std::string, std::string> classification = treatmentFiles(tree, "121");
    const std::map<std::string, std::string> crossSort = treatmentFiles(tree, "$lieu_");
    const std::string variables = tree.read(tree.analysisFile("variables.txt"));

    plan.B23 = 3;
    plan.TablesCDH[2] = 1;
    plan.C12 = "131";
    steps_c_and_d(plan);
    runner::RunOutcome outcome = run(tree, plan);
    ASSERT_TRUE(outcome.stepBOutOfStep) << outcome.failureText;
    ASSERT_TRUE(outcome.stepBAgain);
    plan.EtapeB = 1;
    // What the confirmation names before the run is what the run removes,
    // and its end names: here nothing.
    const auto replaced = [&] { return runner::treatmentsReplacedBy(tree.corpusFolder(), tree.prog(), plan); };
    EXPECT_TRUE(replaced().empty());
    outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_TRUE(outcome.notices.empty()) << outcome.notices.front();
    EXPECT_TRUE(treatmentFiles(tree, "121") == classification) << "121's files as they were";
    EXPECT_TRUE(treatmentFiles(tree, "$lieu_") == crossSort) << "the cross-sort's files as they were";
    EXPECT_EQ(tree.read(tree.analysisFile("variables.txt")), variables);
    EXPECT_EQ(offeredWhole(tree), (std::vector<std::string>{"121", "131", "$lieu_"}));
    const std::map<std::string, std::string> made131 = treatmentFiles(tree, "131");

    plan.B22 = 40;
    EXPECT_EQ(replaced(), (std::vector<std::string>{"121"}));
    outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.notices, (std::vector<std::string>{runner::removedTreatmentsNotice({"121"})}));
    EXPECT_EQ(outcome.notices.front(), "Le traitement 1.2.1 a été supprimé du dossier d'analyse : cette analyse a "
                                       "refait les résultats des étapes A et B sur lesquels il reposait.");
    EXPECT_TRUE(treatmentFiles(tree, "121").empty());
    EXPECT_FALSE(tree.exists(tree.corpusFile("&&_base/B_cdh.121")));
    EXPECT_TRUE(treatmentFiles(tree, "$lieu_") == crossSort);
    EXPECT_EQ(tree.read(tree.analysisFile("variables.txt")), variables);
    EXPECT_EQ(treatmentFiles(tree, "131").size(), made131.size());
    EXPECT_EQ(offeredWhole(tree), (std::vector<std::string>{"131", "$lieu_"}));
}

// A simple classification made from step B leaves the second table of the
// standard plan, which it does not read: a stop of its steps C and D is
// never blamed on that table, even when it is no longer as Tvr_B2 wrote it,
// nor sent back to step B.
TEST(Treatments, AStopIsNeverBlamedOnATableThePlanDoesNotRead) {
    e2e::InstallTree tree;
    PlanAnalyse plan;
    standardAnalysis(tree, plan);
    if (HasFatalFailure()) return;
    plan.EtapeA = 0;
    e2e::simpleClassificationOnUce(plan);
    runner::RunOutcome outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    tree.write(tree.analysisFile("B2_donn.2"), tree.read(tree.analysisFile("B2_donn.1")));
    steps_c_and_d(plan);
    plan.C32 = 5000;
    outcome = run(tree, plan);
    ASSERT_FALSE(outcome.analyseOk);
    EXPECT_NE(outcome.failureText.find("trop peu de classes pour l'analyse factorielle"), std::string::npos)
        << outcome.failureText;
    EXPECT_EQ(outcome.failureText.find("B2_donn.2"), std::string::npos) << outcome.failureText;
    EXPECT_EQ(outcome.failureText.find("étape B"), std::string::npos) << outcome.failureText;
}

// Steps C and D of 121 stopped in Tvr_C1 on a table of step B that is gone:
// the stop withholds 121, which reads it, and not the cross-sort, which
// reads none of it; the run from step B that it advises offers both again.
TEST(Treatments, AStopOnAMissingTableWithholdsOnlyTheTreatmentsThatReadIt) {
    e2e::InstallTree tree;
    PlanAnalyse plan;
    standardAndCrossSort(tree, plan);
    if (HasFatalFailure()) return;
    const std::map<std::string, std::string> crossSort = treatmentFiles(tree, "$lieu_");
    std::filesystem::remove(tree.corpusFolder() + "&&_0/B3_rcdh.1");
    steps_c_and_d(plan);
    runner::RunOutcome outcome = run(tree, plan);
    ASSERT_FALSE(outcome.analyseOk);
    EXPECT_EQ(outcome.started.back(), "Tvr_C1") << outcome.failureText;
    const auto mark = tvr::run_mark::read(tree.corpusFolder());
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->step, 'C');
    EXPECT_EQ(mark->treatment, "121");
    EXPECT_EQ(offeredWhole(tree), (std::vector<std::string>{"$lieu_"}));
    const std::string said = runner::messageAnalyseInterrompue(tree.corpusFolder(), plan);
    EXPECT_EQ(said.find("La classification 1.2.1 de ce corpus s'est arr\xC3\xAAt\xC3\xA9" "e pendant l'\xC3\xA9tape C"),
              0u)
        << said;
    // What Tavelor says is offered is what the viewer offers.
    EXPECT_NE(said.find("Les autres traitements de ce corpus restent propos\xC3\xA9s."), std::string::npos) << said;
    EXPECT_EQ(said.find("Seuls les r\xC3\xA9sultats"), std::string::npos) << said;
    EXPECT_EQ(tvr::run_mark::stepNamedIn(said), 'B') << said;
    EXPECT_TRUE(treatmentFiles(tree, "$lieu_") == crossSort);

    PlanStandard(plan);
    plan.EtapeA = 0;
    outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()));
    EXPECT_EQ(offeredWhole(tree), (std::vector<std::string>{"121", "$lieu_"}));
    EXPECT_TRUE(treatmentFiles(tree, "$lieu_") == crossSort);
}

// Tavelor killed in Tvr_A21: a cross-sort's steps C and D then do not run
// to results that nothing would offer; the run says that step A is
// incomplete and offers it, and the run from step A offers every treatment.
TEST(Treatments, StepsCAndDAfterAKillInStepASayItAndOfferStepA) {
    e2e::InstallTree tree;
    PlanAnalyse plan;
    standardAndCrossSort(tree, plan);
    if (HasFatalFailure()) return;
    const std::map<std::string, std::string> crossSort = treatmentFiles(tree, "$lieu_");
    interruptIn(tree, plan, "Tvr_A21", "kill");
    if (HasFatalFailure()) return;

    PlanAnalyse crossing = crossSortOf(plan);
    runner::RunOutcome outcome = run(tree, crossing);
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_FALSE(started(outcome, "Tvr_C1")) << outcome.failureText;
    EXPECT_TRUE(outcome.stepAAgain);
    EXPECT_FALSE(outcome.stepBOutOfStep);
    EXPECT_NE(outcome.failureText.find("l'\xC3\xA9tape A de l'analyse de ce corpus n'est pas compl\xC3\xA8te"),
              std::string::npos)
        << outcome.failureText;
    EXPECT_NE(outcome.failureText.find("\xC3\xA9tape A"), std::string::npos) << outcome.failureText;
    const auto mark = tvr::run_mark::read(tree.corpusFolder());
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->step, 'A');
    EXPECT_TRUE(treatmentFiles(tree, "$lieu_") == crossSort);

    // The offer taken: step A, then the plan's steps.
    crossing.EtapeA = crossing.EtapeB = 1;
    crossing.OperationA1 = crossing.OperationA2 = crossing.OperationA3 = 1;
    crossing.OperationB1 = crossing.OperationB2 = crossing.OperationB3 = 1;
    outcome = run(tree, crossing);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()));
    EXPECT_EQ(offeredWhole(tree), (std::vector<std::string>{"121", "$lieu_"}));
}

namespace {

// The runs of a sequence on one corpus folder: the standard analysis
// again from step A, step B with B22 changed or as it was (each with steps
// C and D of 121), steps C and D of 111 or of a cross-sort on "*lieu_".
enum class Next { StepA, StepBChanged, StepBBack, Simple, CrossSort };

struct Sequence {
    PlanAnalyse plan;  // the standard plan, with the B22 of the last step B
    int b22 = 0;       // B22 of the standard plan
    std::set<std::string> made{"121"};

    void run(e2e::InstallTree& tree, Next r) {
        PlanAnalyse p = plan;
        switch (r) {
            case Next::StepA:
                break;
            case Next::StepBChanged:
            case Next::StepBBack:
                p.B22 = r == Next::StepBChanged ? 40 : b22;
                p.EtapeA = 0;
                plan.B22 = p.B22;
                break;
            case Next::Simple:
                steps_c_and_d(p);
                p.C12 = "111";
                p.CodeTraitement = "s";
                made.insert("111");
                break;
            case Next::CrossSort:
                ASSERT_TRUE(AjouterCroisement(tree.corpusFolder() + "&&_0/variables.txt", "*lieu_"));
                crossSortOnLieu(p);
                made.insert("$lieu_");
                break;
        }
        const runner::RunOutcome outcome = e2e::runSavedPlan(tree, p);
        ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    }
};

std::set<std::string> asSet(const std::vector<std::string>& ids) { return {ids.begin(), ids.end()}; }

// Whether the viewer opens the treatment: listed with its classes, and none
// of its files refused by the seals.
std::string refusedInTheViewer(e2e::InstallTree& tree, const std::string& id) {
    bool listed = false;
    for (const rirazuz::LigneTraitement& l :
         rirazuz::ScannerTraitements(tree.corpusFolder() + "&&_0/", rirazuz::Genre::Tous, ""))
        if (l.identifiant == id) {
            if (!l.nombreClasses) return id + " listed as \"? classes\"";
            listed = true;
        }
    if (!listed) return id + " not listed";
    for (const auto& [name, bytes] : treatmentFiles(tree, id))
        if (std::string refus = rirazuz::refusSceau(tree.corpusFolder() + "&&_0/" + name); !refus.empty())
            return refus;
    return {};
}

}  // namespace

// Sequences of runs on one corpus folder: after each, every treatment made
// stays and opens in the viewer, and in the end each is byte for byte what
// a fresh analysis with the last settings makes.
TEST(Treatments, EveryTreatmentKeptThroughASequenceOfRunsOpensAsAFreshOne) {
    const std::vector<std::vector<Next>> sequences = {
        {Next::CrossSort, Next::StepA, Next::StepBChanged, Next::StepA},
        {Next::Simple, Next::CrossSort, Next::StepBChanged, Next::StepA, Next::StepBBack},
        {Next::CrossSort, Next::StepBChanged, Next::StepBBack, Next::Simple, Next::StepA, Next::StepA},
    };
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        SCOPED_TRACE("sequence " + std::to_string(s));
        e2e::InstallTree tree;
        Sequence seq;
        standardAnalysis(tree, seq.plan);
        if (HasFatalFailure()) return;
        seq.b22 = seq.plan.B22;
        for (std::size_t i = 0; i < sequences[s].size(); ++i) {
            SCOPED_TRACE("run " + std::to_string(i));
            seq.run(tree, sequences[s][i]);
            if (HasFatalFailure()) return;
            EXPECT_EQ(asSet(offeredWhole(tree)), seq.made);
            for (const std::string& id : seq.made) EXPECT_EQ(refusedInTheViewer(tree, id), "");
        }
        // A fresh analysis with the last settings, and the same treatments.
        e2e::InstallTree fresh;
        Sequence again;
        again.b22 = seq.b22;
        install_all(fresh);
        fresh.writeCorpus("corpus.txt", survey_corpus());
        again.plan = fresh.writePlan("corpus.txt", "essai.pl");
        again.plan.B22 = seq.plan.B22;
        ASSERT_TRUE(e2e::runSavedPlan(fresh, again.plan).analyseOk);
        if (seq.made.count("111")) again.run(fresh, Next::Simple);
        if (seq.made.count("$lieu_")) again.run(fresh, Next::CrossSort);
        if (HasFatalFailure()) return;
        for (const std::string& id : seq.made)
            EXPECT_TRUE(sameButTheFolder(treatmentFiles(tree, id), treatmentFiles(fresh, id), fresh.corpusFolder(),
                                         tree.corpusFolder()))
                << id;
    }
}

namespace {

// The step that a text advises to run the analysis again from, as every
// program reads it; 0 when it names none.
char stepAdvised(const std::string& text) { return tvr::run_mark::stepNamedIn(text).value_or(0); }

// What every window says of the plan's treatment after a stop: of a mark
// that concerns it, Tavelor's message on the interrupted run, the viewer's
// box, the editor's summary, each weighing the facts of the plan; without
// one (a run refused before its first stage, another treatment's mark),
// what the viewer says of a treatment's file that the seals refuse.
std::vector<std::string> windowsSay(e2e::InstallTree& tree, const PlanAnalyse& plan) {
    const auto mark = tvr::run_mark::read(tree.corpusFolder());
    if (mark && runner::AnalyseInterrompue(tree.corpusFolder(), plan.C12)) {
        const tvr::run_mark::SmallCorpusFacts facts = tvr::run_mark::smallCorpusFactsOf(tree.corpusFolder(), plan);
        return {runner::messageAnalyseInterrompue(tree.corpusFolder(), plan),
                rirazuz::messageAnalyseInterrompue(*mark, facts), redigel::phraseEtapesEntieres(*mark, facts)};
    }
    std::vector<std::string> said;
    for (const char* file : {"C2_PROFp.121", "C2_PROFp.$lieu_"})
        if (std::string refus = rirazuz::refusSceau(tree.corpusFolder() + "&&_0/" + file); !refus.empty())
            said.push_back(refus);
    return said;
}

}  // namespace

// A file of step A or B damaged (cut short, one byte changed), or a line of
// the seal table changed: a cross-sort's run stops on it, and its stop and every window name the step
// that writes it. The run from that step, as offered, mends the analysis in
// one run: every treatment stays, byte for byte, and opens in the viewer.
TEST(Treatments, ADamagedFileOfStepAOrBIsMendedByOneRunFromItsStepKeepingEveryTreatment) {
    struct Case {
        const char* file;  // under the corpus folder
        bool cut;          // cut short, else one byte changed
        char step;
    };
    const Case cases[] = {
        {"&&_0/B1_tuce", true, 'B'},
        {"&&_0/B1_is", false, 'B'},
        {"A2_DICO", true, 'A'},
        {"Tvr_sceaux", false, 'A'},  // the hash on the line of "B1_tuce"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        e2e::InstallTree tree;
        PlanAnalyse plan;
        standardAndCrossSort(tree, plan);
        if (HasFatalFailure()) return;
        const std::map<std::string, std::string> classification = treatmentFiles(tree, "121");
        const std::map<std::string, std::string> crossSort = treatmentFiles(tree, "$lieu_");
        const std::string path = tree.corpusFile(c.file);
        std::string bytes = tree.read(path);
        ASSERT_GT(bytes.size(), 40u);
        const std::size_t at = std::string_view(c.file) == "Tvr_sceaux" ? bytes.find(" B1 &&_0/B1_tuce") - 1
                                                                         : bytes.size() / 2;
        if (c.cut) bytes.resize(bytes.size() / 2);
        else bytes[at] = bytes[at] == '7' ? '8' : '7';
        tree.write(path, bytes);

        PlanAnalyse crossSortPlan = crossSortOf(plan);
        runner::RunOutcome outcome = run(tree, crossSortPlan);
        ASSERT_FALSE(outcome.analyseOk);
        EXPECT_EQ(stepAdvised(outcome.failureText), c.step) << outcome.failureText;
        const std::vector<std::string> windows = windowsSay(tree, crossSortPlan);
        EXPECT_FALSE(windows.empty());
        for (const std::string& said : windows) EXPECT_EQ(stepAdvised(said), c.step) << said;
        // Tavelor offers that step: a run from step A after a refusal
        // before Tvr_C1 that only step A mends.
        if (outcome.stepBOutOfStep) {
            EXPECT_EQ(outcome.stepAAgain, c.step == 'A');
        }

        // The offer: the same plan from the step named.
        int runs = 0;
        do {
            crossSortPlan.EtapeA = c.step == 'A';
            crossSortPlan.EtapeB = 1;
            outcome = run(tree, crossSortPlan);
            ++runs;
        } while (!outcome.analyseOk && runs < 3);
        EXPECT_EQ(runs, 1) << outcome.failureText;
        EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()));
        EXPECT_EQ(asSet(offeredWhole(tree)), (std::set<std::string>{"121", "$lieu_"}));
        EXPECT_TRUE(treatmentFiles(tree, "121") == classification);
        EXPECT_TRUE(treatmentFiles(tree, "$lieu_") == crossSort);
        for (const char* id : {"121", "$lieu_"}) EXPECT_EQ(refusedInTheViewer(tree, id), "");
    }
}

// Step B with another B22, then a file of step A damaged: steps C and D of
// the standard plan are refused before Tvr_C1, and the step offered is A,
// the earliest that mends both; the run from step A is whole at once.
TEST(Treatments, TablesOutOfStepBesideADamagedFileOfStepAOfferStepA) {
    e2e::InstallTree tree;
    PlanAnalyse plan;
    standardAnalysis(tree, plan);
    if (HasFatalFailure()) return;
    PlanAnalyse other = plan;
    other.B22 = 40;
    other.EtapeA = 0;
    ASSERT_TRUE(run(tree, other).analyseOk);
    std::string dicb = tree.read(tree.corpusFile("A3_DICB"));
    dicb[dicb.size() / 2] = dicb[dicb.size() / 2] == '7' ? '8' : '7';
    tree.write(tree.corpusFile("A3_DICB"), dicb);

    PlanAnalyse cd = plan;
    steps_c_and_d(cd);
    runner::RunOutcome outcome = run(tree, cd);
    ASSERT_TRUE(outcome.stepBOutOfStep) << outcome.failureText;
    EXPECT_TRUE(outcome.stepAAgain);
    EXPECT_FALSE(outcome.stepBAgain);
    EXPECT_EQ(stepAdvised(outcome.failureText), 'A') << outcome.failureText;
    EXPECT_NE(outcome.failureText.find("A3_DICB"), std::string::npos) << outcome.failureText;
    // The offer: the plan from step A.
    outcome = run(tree, plan);
    EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()));
    EXPECT_EQ(offeredWhole(tree), (std::vector<std::string>{"121"}));
}

// A backup of the analysis put back over its folder after a later step B
// made table 3 (for 131): the files of that run left there are no results
// of the analysis put back, and steps C and D with the original plan run.
TEST(Treatments, ABackupPutBackOverALaterStepBRunsStepsCAndD) {
    namespace fs = std::filesystem;
    e2e::InstallTree tree;
    PlanAnalyse plan;
    standardAnalysis(tree, plan);
    if (HasFatalFailure()) return;
    const fs::path folder = tree.corpusFolder();
    const fs::path backup = folder.parent_path().parent_path() / "sauvegarde";
    fs::copy(folder, backup, fs::copy_options::recursive);

    PlanAnalyse later = plan;
    later.EtapeA = 0;
    later.B23 = 3;
    later.TablesCDH[2] = 1;
    later.C12 = "131";
    ASSERT_TRUE(run(tree, later).analyseOk);
    ASSERT_TRUE(tree.exists(tree.analysisFile("B3_rcdh.3")));

    fs::copy(backup, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    PlanAnalyse cd = plan;
    steps_c_and_d(cd);
    const runner::RunOutcome outcome = run(tree, cd);
    EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_FALSE(outcome.stepBOutOfStep);
    EXPECT_EQ(refusedInTheViewer(tree, "121"), "");
}

// A classification stopped in step D (the stage killed, or "Annuler"), then
// another treatment's good run (a cross-sort): the stop stays said for that
// classification alone, which no window offers as whole, while the
// cross-sort is offered; the run that Tavelor's message names mends it in
// one run, its files as before the stop.
TEST(Treatments, AStopInStepDStaysSaidThroughAnotherTreatmentsRun) {
    struct Case {
        const char* program;
        bool cancel;
        bool stepsCAndD;  // the classification's run of steps C and D, else from step A
    };
    for (const Case c : {Case{"Tvr_D21", false, false}, Case{"Tvr_D24", false, true}, Case{"Tvr_D3", true, true}}) {
        const std::string which = std::string(c.program) + (c.cancel ? " Annuler" : " tué") +
                                  (c.stepsCAndD ? ", étapes C et D" : ", depuis l'étape A");
        SCOPED_TRACE(which);
        e2e::InstallTree tree;
        PlanAnalyse plan;
        standardAndCrossSort(tree, plan);
        if (HasFatalFailure()) return;
        const std::map<std::string, std::string> classification = treatmentFiles(tree, "121");
        PlanAnalyse stopped = plan;
        if (c.stepsCAndD) steps_c_and_d(stopped);
        std::string attempts;
        ASSERT_FALSE(stopWhileWriting(tree, stopped, c.program, c.cancel, attempts).analyseOk) << attempts;

        PlanAnalyse crossSort = crossSortOf(plan);
        const runner::RunOutcome outcome = run(tree, crossSort);
        ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
        const auto mark = tvr::run_mark::read(tree.corpusFolder());
        ASSERT_TRUE(mark) << "the stop of 121 is forgotten";
        EXPECT_TRUE(tvr::run_mark::concerns(*mark, "121"));
        EXPECT_FALSE(tvr::run_mark::concerns(*mark, "$lieu_"));
        EXPECT_TRUE(runner::AnalyseInterrompue(tree.corpusFolder(), "121"));
        EXPECT_FALSE(tvr::run_mark::fileWhole(mark, "D1_UCE.121"));
        EXPECT_TRUE(tvr::run_mark::fileWhole(mark, "D1_UCE.$lieu_"));
        const std::vector<std::string> offered = offeredWhole(tree);
        EXPECT_NE(std::find(offered.begin(), offered.end(), "$lieu_"), offered.end());
        const std::string said = runner::messageAnalyseInterrompue(tree.corpusFolder(), plan);
        EXPECT_NE(said.find("1.2.1"), std::string::npos) << said;
        const char step = stepAdvised(said);
        ASSERT_GE(step, 'C') << said;

        // The advice followed: the classification's run from that step.
        PlanAnalyse again = plan;
        steps_c_and_d(again);
        again.EtapeC = step == 'C';
        const runner::RunOutcome mended = run(tree, again);
        ASSERT_TRUE(mended.analyseOk) << mended.failureText;
        EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()));
        EXPECT_EQ(asSet(offeredWhole(tree)), (std::set<std::string>{"121", "$lieu_"}));
        EXPECT_TRUE(treatmentFiles(tree, "121") == classification);
    }
}

// A cross-sort stopped on a missing "B1_DICB" asks for a run from step B,
// then the cross-sort. Once the run from step B has ended well, no window
// quotes the missing file or names step B: each asks for the cross-sort's
// own run alone, which then mends it.
TEST(Treatments, AdviceFollowedIsNoLongerGiven) {
    e2e::InstallTree tree;
    PlanAnalyse plan;
    standardAndCrossSort(tree, plan);
    if (HasFatalFailure()) return;
    std::filesystem::remove(tree.path(tree.analysisFile("B1_DICB")));
    PlanAnalyse crossSort = crossSortOf(plan);
    runner::RunOutcome outcome = run(tree, crossSort);
    ASSERT_FALSE(outcome.analyseOk);
    for (const std::string& said : windowsSay(tree, crossSort)) EXPECT_EQ(stepAdvised(said), 'B') << said;

    PlanAnalyse fromB = plan;
    fromB.EtapeA = 0;
    outcome = run(tree, fromB);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    const std::vector<std::string> windows = windowsSay(tree, crossSort);
    ASSERT_EQ(windows.size(), 3u);
    for (const std::string& said : windows) {
        EXPECT_EQ(said.find("B1_DICB"), std::string::npos) << said;
        EXPECT_EQ(stepAdvised(said), 0) << said;
        EXPECT_NE(said.find("Relancez ce tri-croisé"), std::string::npos) << said;
    }
    EXPECT_EQ(offeredWhole(tree), (std::vector<std::string>{"121"}));

    outcome = run(tree, crossSort);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()));
    EXPECT_EQ(offeredWhole(tree), (std::vector<std::string>{"121", "$lieu_"}));
}

// 111 from step B (tables of one u.c.e.) stopped in step C, then another
// run: 121 stands on tables that are no longer its own. After a cross-sort
// that ends well, the viewer refuses it naming step B, the step whose run
// the runner takes for it (a run from step C is refused for step B). When
// 121's own run from step C follows the stop, it is refused for step B, and
// every window names step B for 121, whether the stop marked 111 alone or,
// over the mark of an earlier stop in step D, every treatment. That one run
// mends it, the cross-sort kept.
TEST(Treatments, ATreatmentWhoseTablesAnotherRunMadeNamesStepB) {
    struct Case {
        const char* earlier;  // a stage of step D stopped before (killed), or none
        bool earlierOf111;    // in 111's run from step B, else in 121's steps C and D
        const char* program;  // the stage of step C stopped in 111's run from step B
        bool cancel;          // "Annuler", else the stage killed
        bool crossSortNext;   // a cross-sort runs after the stop, else 121 from step C
    };
    const Case cases[] = {
        {nullptr, false, "Tvr_C1", false, true},
        {nullptr, false, "Tvr_C1", false, false},
        {nullptr, false, "Tvr_C2", true, false},
        {"Tvr_D1", false, "Tvr_C1", false, false},
        {"Tvr_D1", true, "Tvr_C2", true, false},
    };
    for (const Case& c : cases) {
        const std::string which = (c.earlier ? std::string(c.earlier) + (c.earlierOf111 ? " de 111" : " de 121") +
                                                   " tué, puis "
                                             : std::string()) +
                                  c.program + (c.cancel ? " Annuler" : " tué") +
                                  (c.crossSortNext ? ", puis le tri-croisé" : ", puis 121 depuis l'étape C");
        SCOPED_TRACE(which);
        e2e::InstallTree tree;
        PlanAnalyse plan;
        standardAndCrossSort(tree, plan);
        if (HasFatalFailure()) return;
        const std::map<std::string, std::string> classification = treatmentFiles(tree, "121");
        const std::map<std::string, std::string> crossSort = treatmentFiles(tree, "$lieu_");
        PlanAnalyse simple = plan;
        e2e::simpleClassificationOnUce(simple);
        simple.EtapeA = 0;
        PlanAnalyse cd = plan;
        steps_c_and_d(cd);
        std::string attempts;
        if (c.earlier) {
            ASSERT_FALSE(stopWhileWriting(tree, c.earlierOf111 ? simple : cd, c.earlier, false, attempts).analyseOk)
                << attempts;
        }
        ASSERT_FALSE(stopWhileWriting(tree, simple, c.program, c.cancel, attempts).analyseOk) << attempts;
        if (c.crossSortNext) {
            PlanAnalyse crossing = crossSortOf(plan);
            ASSERT_TRUE(run(tree, crossing).analyseOk);
            EXPECT_EQ(refusedInTheViewer(tree, "121"), "121 listed as \"? classes\"");
            for (const char* file : {"C2_PROFp.121", "C1_rcdh.121", "D1_UCE.121"}) {
                const std::string refused = rirazuz::refusSceau(tree.corpusFolder() + "&&_0/" + file);
                EXPECT_EQ(stepAdvised(refused), 'B') << file << ": " << refused;
            }
        }
        const runner::RunOutcome fromC = run(tree, cd);
        EXPECT_FALSE(fromC.analyseOk);
        EXPECT_EQ(stepAdvised(fromC.failureText), 'B') << fromC.failureText;
        const std::vector<std::string> windows = windowsSay(tree, cd);
        EXPECT_FALSE(windows.empty());
        for (const std::string& said : windows) EXPECT_EQ(stepAdvised(said), 'B') << said;

        // The advice followed: 121's run from step B.
        PlanAnalyse fromB = plan;
        fromB.EtapeA = 0;
        const runner::RunOutcome outcome = run(tree, fromB);
        ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
        EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()));
        EXPECT_EQ(refusedInTheViewer(tree, "121"), "");
        EXPECT_EQ(refusedInTheViewer(tree, "$lieu_"), "");
        EXPECT_EQ(asSet(offeredWhole(tree)), (std::set<std::string>{"121", "$lieu_"}));
        EXPECT_TRUE(treatmentFiles(tree, "121") == classification);
        EXPECT_TRUE(treatmentFiles(tree, "$lieu_") == crossSort);
    }
}

// A simple classification run again from step B and stopped in Tvr_C1, a
// cross-sort, then the standard classification from step B, as the viewer
// advises for it: that run made step B again, which the stop's mark spoke
// of. No window goes on naming step C for 1.1.1 when a run from step C is
// refused for step B, and the step that the windows name mends it in one
// run.
TEST(Treatments, AStopOutlivedByARunOfStepBNamesTheStepWhoseRunMendsIt) {
    e2e::InstallTree tree;
    PlanAnalyse plan;
    standardAndCrossSort(tree, plan);
    if (::testing::Test::HasFatalFailure()) return;
    const std::string folder = tree.corpusFolder();
    PlanAnalyse simple = plan;
    param::ControlesSimples controls = param::ControlesSimplesDuPlan(simple, param::Classification::Aucune);
    controls.classification = param::Classification::CSI;
    controls.c12 = "111";
    ASSERT_FALSE(param::AppliquerControlesSimples(controls, simple));
    simple.EtapeA = 0;
    ASSERT_TRUE(run(tree, simple).analyseOk);
    interruptIn(tree, simple, "Tvr_C1", "crash");
    if (::testing::Test::HasFatalFailure()) return;
    run(tree, crossSortOf(plan));
    PlanAnalyse standard = plan;
    standard.EtapeA = 0;
    const runner::RunOutcome again = run(tree, standard);
    ASSERT_TRUE(again.analyseOk) << again.failureText;

    // What the windows name for 1.1.1: the mark's advice, or the seals' of
    // its profiles; nothing when it is no longer there.
    char named = 0;
    const auto mark = tvr::run_mark::read(folder);
    if (mark && runner::AnalyseInterrompue(folder, "111")) {
        const tvr::run_mark::SmallCorpusFacts facts = tvr::run_mark::smallCorpusFactsOf(folder, simple);
        named = stepAdvised(runner::messageAnalyseInterrompue(folder, simple));
        EXPECT_EQ(stepAdvised(rirazuz::messageAnalyseInterrompue(*mark, facts)), named);
        EXPECT_EQ(stepAdvised(redigel::phraseEtapesEntieres(*mark, facts)), named);
    } else if (tree.exists(tree.analysisFile("C2_PROFp.111"))) {
        named = stepAdvised(rirazuz::refusSceau(folder + "&&_0/C2_PROFp.111"));
    }
    PlanAnalyse fromC = simple;
    fromC.EtapeB = 0;
    const runner::RunOutcome c = run(tree, fromC);
    if (!c.analyseOk) {
        EXPECT_NE(named, 'C') << "a run from step C is refused:\n" << c.failureText;
        PlanAnalyse fromB = simple;
        const runner::RunOutcome b = run(tree, fromB);
        EXPECT_TRUE(b.analyseOk) << b.failureText;
    }
    const std::vector<std::string> offered = offeredWhole(tree);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "111"), offered.end());
    EXPECT_FALSE(tvr::run_mark::read(folder));
}
