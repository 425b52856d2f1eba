// The result files that the runner itself reads, judged by their seals as
// the stages judge them, and the advice of a stop that follows it mends the
// folder: the sorted dictionary rebuilt only from a whole "A3_DICB", the
// tables before Tvr_C1 named when they are not this analysis's, the index
// base built again after a stop in its middle, a stop on files of an earlier
// step naming that step, and a killed Tvr_Fin leaving the results whole.
// Every stage program is the real one, in a temporary installation tree.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "main/runner/run_end.h"
#include "main/runner/run_engine.h"
#include "main/runner/run_lock.h"
#include "main/runner/run_preparation.h"
#include "main/runner/treatment_identifier.h"
#include "main/windows/rules/cross_sort.h"
#include "rirazuz/core/treatment_list.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"
#include "stages/common/seal.h"
#include "tests/support/install_tree.h"
#include "tests/support/survey_corpora.h"
#include "tests/support/interrupt_while_writing.h"
#include "tests/support/plan_runs.h"

namespace {

namespace fs = std::filesystem;

void install_all(e2e::InstallTree& tree) {
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) tree.installReal(std::string(stage.program));
}

runner::RunOutcome run(e2e::InstallTree& tree, const PlanAnalyse& plan) {
    return e2e::runSavedPlan(tree, plan);
}

using e2e::started;

void only(PlanAnalyse& p, const std::string& steps) {
    p.EtapeA = steps.find('A') != std::string::npos;
    p.EtapeB = steps.find('B') != std::string::npos;
    p.EtapeC = steps.find('C') != std::string::npos;
    p.EtapeD = steps.find('D') != std::string::npos;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The standard analysis of the sample corpus.
PlanAnalyse analysed(e2e::InstallTree& tree, void (*change)(PlanAnalyse&) = nullptr) {
    install_all(tree);
    EXPECT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    tree.writeCorpus("corpus.txt", e2e::InstallTree::sampleCorpus("corpus_fr.txt"));
    PlanAnalyse plan = tree.writePlan("corpus.txt", "essai.pl", change);
    const runner::RunOutcome outcome = run(tree, plan);
    EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
    return plan;
}

// A file's bytes with its middle line doubled, or cut at the end of its
// line but one: the damages that a reader counting nothing would take.
enum class Damage { LineTwice, LastLineLost };
void damage(e2e::InstallTree& tree, const std::string& relative, Damage d) {
    const std::string bytes = tree.read(relative);
    ASSERT_GT(bytes.size(), 4u) << relative;
    if (d == Damage::LastLineLost) {
        tree.write(relative, bytes.substr(0, bytes.rfind('\n', bytes.size() - 2) + 1));
        return;
    }
    const std::size_t middle = bytes.find('\n', bytes.size() / 2) + 1;
    const std::size_t next = bytes.find('\n', middle) + 1;
    tree.write(relative, bytes.substr(0, next) + bytes.substr(middle));
}

}  // namespace

// "A3_DICB" cut at a line end: a run of step D alone does not end well and
// leaves "A3_Tri" whole; it names the file and step A.
TEST(RunnerReads, TheSortedDictionaryIsRebuiltOnlyFromTheDictionaryOfStepA) {
    e2e::InstallTree tree;
    PlanAnalyse plan = analysed(tree);
    if (HasFatalFailure()) return;
    const std::string tri = tree.read(tree.corpusFile("A3_Tri"));
    ASSERT_FALSE(tri.empty());
    damage(tree, tree.corpusFile("A3_DICB"), Damage::LastLineLost);
    // Newer than "A3_Tri", as a damage by hand leaves it.
    fs::last_write_time(tree.path(tree.corpusFile("A3_DICB")),
                        fs::file_time_type::clock::now() + std::chrono::seconds(5));

    only(plan, "D");
    const runner::RunOutcome outcome = run(tree, plan);
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_TRUE(outcome.triFailed);
    EXPECT_FALSE(outcome.triRebuilt);
    EXPECT_TRUE(has(outcome.failureText, "A3_DICB")) << outcome.failureText;
    EXPECT_TRUE(has(outcome.failureText, "A3_Tri")) << outcome.failureText;
    EXPECT_TRUE(has(outcome.failureText, "depuis l'étape A")) << outcome.failureText;
    EXPECT_EQ(tree.read(tree.corpusFile("A3_Tri")), tri);
    const auto mark = tvr::run_mark::read(tree.corpusFolder());
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->step, 'A');

    // Following the advice mends it.
    PlanStandard(plan);
    const runner::RunOutcome again = run(tree, plan);
    ASSERT_TRUE(again.analyseOk) << again.failureText;
    EXPECT_EQ(tree.read(tree.corpusFile("A3_Tri")), tri);
    EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()));
}

// Each file that the check before Tvr_C1 reads, damaged: the refusal names
// that file as the stages would, blames no intact table, and offers the run
// again from step B, which mends it.
TEST(RunnerReads, TheCheckBeforeTvrC1NamesTheTableFileThatIsNotThisAnalysiss) {
    e2e::InstallTree tree;
    PlanAnalyse plan = analysed(tree);
    if (HasFatalFailure()) return;
    for (const char* name : {"B1_dim", "B2_nuce.1", "B2_donn.1", "B3_rcdh.1", "B2_donn.2"}) {
        SCOPED_TRACE(name);
        const std::string bytes = tree.read(tree.analysisFile(name));
        damage(tree, tree.analysisFile(name), Damage::LineTwice);
        PlanStandard(plan);
        only(plan, "CD");
        const runner::RunOutcome outcome = run(tree, plan);
        EXPECT_FALSE(outcome.analyseOk);
        EXPECT_FALSE(started(outcome, "Tvr_C1"));
        EXPECT_TRUE(outcome.stepBOutOfStep);
        EXPECT_TRUE(outcome.stepBAgain) << outcome.failureText;
        EXPECT_TRUE(has(outcome.failureText,
                        "Fichier endommagé ou d'une autre analyse : " + tree.path(tree.analysisFile(name))))
            << outcome.failureText;
        for (const char* blame : {"il vient d'une autre analyse", "n'est pas celle de ce tableau",
                                  "en a sélectionné", "mots par u.c."})
            EXPECT_FALSE(has(outcome.failureText, blame)) << blame << "\n" << outcome.failureText;
        const bool secondTable = std::string(name) == "B2_donn.2";
        EXPECT_EQ(has(outcome.failureText, "B2_donn.1"), !secondTable && std::string(name) != "B1_dim")
            << outcome.failureText;
        EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder())) << "nothing was changed";

        PlanStandard(plan);
        only(plan, "BCD");
        const runner::RunOutcome again = run(tree, plan);
        ASSERT_TRUE(again.analyseOk) << again.failureText;
        EXPECT_EQ(tree.read(tree.analysisFile(name)), bytes);
    }
}

// A cross-sort crosses the selection of step B: each of its files damaged,
// the run stops before Tvr_C1, names it, and offers step B again, which
// mends it.
TEST(RunnerReads, ACrossSortNamesTheFileOfStepBThatIsNotThisAnalysiss) {
    e2e::InstallTree tree;
    PlanAnalyse plan = analysed(tree);
    if (HasFatalFailure()) return;
    for (const char* name : {"B1_dim", "B1_donn.0", "B1_DICB"}) {
        SCOPED_TRACE(name);
        const std::string bytes = tree.read(tree.analysisFile(name));
        damage(tree, tree.analysisFile(name), Damage::LastLineLost);
        ASSERT_TRUE(AjouterCroisement(tree.corpusFolder() + "&&_0/variables.txt", "*doc_"));
        PlanStandard(plan);
        PlanTriCroise(plan, false, "*doc_");
        plan.CodeTraitement = "v";
        const runner::RunOutcome outcome = run(tree, plan);
        EXPECT_FALSE(outcome.analyseOk);
        EXPECT_FALSE(started(outcome, "Tvr_C1"));
        EXPECT_TRUE(outcome.stepBOutOfStep);
        EXPECT_TRUE(outcome.stepBAgain) << outcome.failureText;
        EXPECT_TRUE(has(outcome.failureText, tree.path(tree.analysisFile(name)))) << outcome.failureText;
        EXPECT_TRUE(has(outcome.failureText, "tri-croisé « *doc_ »")) << outcome.failureText;

        plan.EtapeB = 1;
        plan.OperationB1 = plan.OperationB2 = plan.OperationB3 = 1;
        const runner::RunOutcome again = run(tree, plan);
        ASSERT_TRUE(again.analyseOk) << again.failureText;
        EXPECT_EQ(tree.read(tree.analysisFile(name)), bytes);
    }
}

// The index base: Tvr_Index killed while it writes, or its record of inputs
// damaged, and the runs of step D that follow, as the advice says, end
// well; the base is the one that a whole build gives.
TEST(RunnerReads, TheIndexBaseIsBuiltAgainAfterAStopInItsMiddle) {
    e2e::InstallTree tree;
    PlanAnalyse plan = analysed(tree, [](PlanAnalyse& p) { p.OperationD4 = 1; });
    if (HasFatalFailure()) return;
    const std::string base = tree.corpusFile("&&_base/");
    std::map<std::string, std::string> whole;
    for (const auto& e : fs::directory_iterator(tree.path(base)))
        whole[e.path().filename().string()] = tree.read(base + e.path().filename().string());
    ASSERT_TRUE(whole.count("B_empreinte"));
    ASSERT_TRUE(whole.count("B_stc.121"));

    struct Case {
        const char* what;
        bool kill;
    };
    for (const Case c : {Case{"Tvr_Index tué", true}, Case{"B_empreinte endommagé", false}}) {
        SCOPED_TRACE(c.what);
        // A base of other inputs, so that the run builds every file again.
        fs::remove(tree.path(base + "B_empreinte"));
        PlanStandard(plan);
        plan.OperationD4 = 1;
        only(plan, "D");
        if (c.kill) {
            ASSERT_EQ(EnregistrerPlan(plan.CheminPlan, plan).etat, EtatEcriture::Ok);
            ASSERT_TRUE(runner::PreparerAnalyse(tree.request(plan)).canStart);
            runner::RunEngine engine(tree.request(plan), nullptr);
            // Killed once it has put at least one file in place.
            bool recorded = false;
            const bool seen = e2e::runAndActWhileWriting(
                engine, "Tvr_Index", tree.corpusFolder() + "&&_base", [&](pid_t pid, runner::RunEngine&) {
                    recorded = fs::exists(tree.path(base + "B_empreinte"));
                    ::kill(pid, SIGKILL);
                });
            ASSERT_TRUE(seen);
            EXPECT_FALSE(engine.outcome().analyseOk);
            (void)recorded;
        } else {
            ASSERT_TRUE(run(tree, plan).analyseOk);
            tree.write(base + "B_empreinte",
                       tree.read(base + "B_empreinte") + "B_autre 0123456789abcdef\r\n");
            ASSERT_TRUE(io::seal::fault_of(tree.path(base + "B_empreinte")));
        }
        for (const char* from : {"D", "CD"}) {
            SCOPED_TRACE(from);
            PlanStandard(plan);
            plan.OperationD4 = 1;
            only(plan, from);
            const runner::RunOutcome outcome = run(tree, plan);
            ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
            EXPECT_FALSE(io::seal::fault_of(tree.path(base + "B_empreinte")));
            for (const auto& [name, bytes] : whole) EXPECT_EQ(tree.read(base + name), bytes) << name;
        }
    }
}

// Two treatments with their index (121, then a simple classification 111),
// then Tvr_Index killed while it builds 121's again: the run that mends it
// keeps the record of the inputs of 111's index files, which it did not
// build, as they were.
TEST(RunnerReads, AKilledIndexBuildKeepsTheOtherTreatmentsRecords) {
    e2e::InstallTree tree;
    PlanAnalyse plan = analysed(tree, [](PlanAnalyse& p) { p.OperationD4 = 1; });
    if (HasFatalFailure()) return;
    plan.C12 = "111";
    plan.CodeTraitement = "s";
    only(plan, "CD");
    ASSERT_TRUE(run(tree, plan).analyseOk);
    const std::string record = tree.corpusFile("&&_base/B_empreinte");
    std::vector<std::string> simple;
    for (const std::string& line : tree.lines(record))
        if (line.find(".111 ") != std::string::npos) simple.push_back(line);
    ASSERT_GE(simple.size(), 3u) << tree.read(record);

    PlanStandard(plan);
    plan.OperationD4 = 1;
    only(plan, "D");
    // The base of 121 built again from its start, so that the kill finds it
    // at work.
    for (const std::string& line : tree.lines(record))
        if (line.find(".121 ") != std::string::npos)
            fs::remove(tree.path(tree.corpusFile("&&_base/" + line.substr(0, line.find(' ')))));
    ASSERT_EQ(EnregistrerPlan(plan.CheminPlan, plan).etat, EtatEcriture::Ok);
    bool killed = false;
    for (int attempt = 1; attempt <= 5 && !killed; ++attempt) {
        ASSERT_TRUE(runner::PreparerAnalyse(tree.request(plan)).canStart);
        runner::RunEngine engine(tree.request(plan), nullptr);
        // Killed once it has recorded a file it put in place: the record is
        // then this build's, not sealed.
        const fs::file_time_type start = fs::last_write_time(tree.path(record));
        const bool seen = e2e::runAndActWhileWriting(
            engine, "Tvr_Index", tree.corpusFolder() + "&&_base",
            [](pid_t pid, runner::RunEngine&) { ::kill(pid, SIGKILL); },
            [&] {
                std::error_code gone;
                return fs::last_write_time(tree.path(record), gone) != start;
            });
        killed = seen && !engine.outcome().analyseOk;
    }
    ASSERT_TRUE(killed) << "Tvr_Index n'a pu être arrêté en écrivant";

    const runner::RunOutcome outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    std::vector<std::string> after;
    for (const std::string& line : tree.lines(record))
        if (line.find(".111 ") != std::string::npos) after.push_back(line);
    EXPECT_EQ(after, simple);
    EXPECT_FALSE(io::seal::fault_of(tree.path(record)));
}

// A new analysis of an edited corpus from step A alone, then step D alone:
// the stop names step B, whose tables are the earlier analysis's, and the
// results of steps B to D are not offered; the run from step B then ends
// well. After step B alone with other settings, the stop names step C.
TEST(RunnerReads, AStopOnFilesOfAnEarlierStepNamesThatStep) {
    e2e::InstallTree tree;
    PlanAnalyse plan = analysed(tree);
    if (HasFatalFailure()) return;
    std::string edited = e2e::InstallTree::sampleCorpus("corpus_fr.txt");
    edited.erase(edited.find("****", edited.size() / 2));
    tree.writeCorpus("corpus.txt", edited);
    only(plan, "A");
    ASSERT_TRUE(run(tree, plan).analyseOk);

    struct Step {
        const char* runs;
        char named;  // the step that the stop names
    };
    for (const Step s : {Step{"D", 'B'}, Step{"CD", 'B'}}) {
        SCOPED_TRACE(s.runs);
        PlanStandard(plan);
        only(plan, s.runs);
        const runner::RunOutcome outcome = run(tree, plan);
        EXPECT_FALSE(outcome.analyseOk);
        EXPECT_TRUE(has(outcome.failureText, std::string("l'étape ") + s.named)) << outcome.failureText;
        EXPECT_FALSE(has(outcome.failureText, "à partir de l'étape D")) << outcome.failureText;
        const auto mark = tvr::run_mark::read(tree.corpusFolder());
        if (mark) {
            EXPECT_EQ(mark->step, s.named);
            const std::string said = runner::messageAnalyseInterrompue(tree.corpusFolder());
            EXPECT_TRUE(has(said, "Seuls les résultats de l'étape A sont proposés")) << said;
            EXPECT_TRUE(has(said, "Relancez l'analyse à partir de l'étape B.")) << said;
            EXPECT_FALSE(has(said, "étape D.")) << said;
        } else {
            EXPECT_TRUE(outcome.stepBOutOfStep) << outcome.failureText;
            EXPECT_TRUE(outcome.stepBAgain);
        }
    }
    PlanStandard(plan);
    only(plan, "BCD");
    runner::RunOutcome outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;

    // Step B alone with fewer terminal classes: a new classification is needed.
    PlanStandard(plan);
    plan.B31 = 4;
    only(plan, "B");
    ASSERT_TRUE(run(tree, plan).analyseOk);
    only(plan, "D");
    outcome = run(tree, plan);
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_TRUE(has(outcome.failureText, "à partir de l'étape C")) << outcome.failureText;
    const auto mark = tvr::run_mark::read(tree.corpusFolder());
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->step, 'C');
    only(plan, "CD");
    outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()));
}

// An input of a stage of step D deleted, that stage alone of its step: the
// run stops naming the file and the step that writes it, and the stage's
// result of the earlier run keeps its bytes (it is not written again from
// nothing). The file is put back after each case.
TEST(RunnerReads, AStageOfStepDMissingAnInputStopsAndKeepsItsResult) {
    e2e::InstallTree tree;
    PlanAnalyse plan = analysed(tree, [](PlanAnalyse& p) { p.OperationD4 = 1; });
    if (HasFatalFailure()) return;
    struct Case {
        const char* deleted;  // under the corpus folder
        void (*operations)(PlanAnalyse&);
        const char* kept;     // the stage's result
        char step;            // the step the stop names
    };
    const Case cases[] = {
        {"A2_DICO",
         [](PlanAnalyse& p) { p.OperationD1 = p.OperationD2 = p.OperationD3 = 0, p.OperationD4 = 1; },
         "&&_0/D4_CONC.121", 'A'},
        {"&&_0/C2_TUCE.121",
         [](PlanAnalyse& p) { p.OperationD1 = p.OperationD3 = 0, p.OperationD2 = 1; },
         "&&_0/D2_SR.121", 'C'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        const std::string deleted = tree.corpusFile(c.deleted);
        const std::string kept = tree.corpusFile(c.kept);
        const std::string input = tree.read(deleted);
        const std::string result = tree.read(kept);
        ASSERT_FALSE(input.empty());
        ASSERT_FALSE(result.empty());
        fs::remove(tree.path(deleted));
        PlanStandard(plan);
        only(plan, "D");
        c.operations(plan);
        const runner::RunOutcome outcome = run(tree, plan);
        EXPECT_FALSE(outcome.analyseOk);
        EXPECT_TRUE(has(outcome.failureText, fs::path(c.deleted).filename().string())) << outcome.failureText;
        EXPECT_TRUE(has(outcome.failureText, std::string("l'étape ") + c.step)) << outcome.failureText;
        const std::string after = tree.read(kept);
        EXPECT_TRUE(after == result) << c.kept << ": " << after.size() << " bytes, " << result.size() << " before";
        tree.write(deleted, input);
    }
}

// "Classification double" with the identifier 111 makes the simple
// classification 1.1.1: the viewer is handed it as one and lists it. The
// identifier 131, which names a table the plan does not compute, is
// refused before the run starts and withholds no treatment.
TEST(RunnerReads, TheTreatmentMadeIsTheOneHandedToTheViewer) {
    e2e::InstallTree tree;
    PlanAnalyse plan = analysed(tree);
    if (HasFatalFailure()) return;
    plan.C12 = "111";
    plan.CodeTraitement = "d";
    runner::RunOutcome outcome = run(tree, plan);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    ASSERT_TRUE(tree.exists(tree.analysisFile("C2_PROFp.111")));
    const std::vector<std::string> init = tree.lines("base/Tvr/Prog/Init.txt");
    ASSERT_GE(init.size(), 3u);
    EXPECT_EQ(init[1], "111");
    EXPECT_EQ(init[2], "s");
    std::vector<std::string> simple;
    for (const rirazuz::LigneTraitement& l :
         rirazuz::ScannerTraitements(tree.corpusFolder() + "&&_0/", rirazuz::Genre::Simple, ""))
        simple.push_back(l.identifiant);
    EXPECT_EQ(simple, std::vector<std::string>{"111"});

    const std::string profiles = tree.read(tree.analysisFile("C2_PROFp.121"));
    plan.C12 = "131";
    const runner::Preparation refused = runner::PreparerAnalyse(tree.request(plan));
    EXPECT_FALSE(refused.canStart);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_NE(refused.messages[0].find("le plan ne calcule pas le tableau 3"), std::string::npos);
    EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder())) << "no file was changed";
    EXPECT_EQ(tree.read(tree.analysisFile("C2_PROFp.121")), profiles);
}

// Tvr_Fin killed: every result of the run is whole, and none is withheld.
TEST(RunnerReads, AKilledTvrFinLeavesTheResultsWhole) {
    e2e::InstallTree tree;
    PlanAnalyse plan = analysed(tree);
    if (HasFatalFailure()) return;
    tree.installFake("Tvr_Fin");
    tree.behave("Tvr_Fin", "crash");
    const runner::RunOutcome outcome = run(tree, plan);
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_EQ(outcome.failedProgram, "Tvr_Fin");
    EXPECT_FALSE(tvr::run_mark::read(tree.corpusFolder()))
        << runner::messageAnalyseInterrompue(tree.corpusFolder());
    EXPECT_TRUE(outcome.menus.resultats);
    EXPECT_FALSE(outcome.menus.interrompue);
}

// Tvr_B1 sorts "A3_DICB" of step A again before it selects the units. A
// corpus of one-word texts then stops it ("Pas de mot analysé"), and a kill
// while it writes "B1_donn" cuts it short: either way the stop is step B's,
// "A3_DICB" is still step A's as sealed, "A3_Tri" is rebuilt, step A's
// results are offered and the mark names step B; a run from step B then
// ends well (the kill) or stops the same way (the corpus).
TEST(RunnerReads, TvrB1StoppedOrKilledAfterItSortedA3DicbLeavesStepAWhole) {
    struct Case {
        const char* what;
        bool kill;
    };
    for (const Case c : {Case{"un mot par texte", false}, Case{"Tvr_B1 tué pendant qu'il écrit B1_donn", true}}) {
        SCOPED_TRACE(c.what);
        e2e::InstallTree tree;
        install_all(tree);
        std::string corpus = e2e::InstallTree::sampleCorpus("corpus_fr.txt");
        if (!c.kill) {
            corpus.clear();
            const char* words[] = {"oui", "non", "peut-être", "bof"};
            for (int i = 1; i <= 300; ++i)
                corpus += "**** *r_" + std::to_string(i) + "\n" + words[i % 4] + "\n";
        }
        tree.writeCorpus("corpus.txt", corpus);
        PlanAnalyse plan = tree.writePlan("corpus.txt", "essai.pl", nullptr);
        runner::RunOutcome outcome;
        if (c.kill) {
            ASSERT_TRUE(runner::PreparerAnalyse(tree.request(plan)).canStart);
            runner::RunEngine engine(tree.request(plan), nullptr);
            const bool seen = e2e::runAndActWhileWriting(engine, "Tvr_B1", tree.corpusFolder() + "&&_0",
                                                         [](pid_t pid, runner::RunEngine&) { ::kill(pid, SIGKILL); });
            ASSERT_TRUE(seen);
            outcome = engine.outcome();
        } else {
            outcome = run(tree, plan);
        }
        EXPECT_FALSE(outcome.analyseOk);
        EXPECT_EQ(outcome.failedProgram, "Tvr_B1") << outcome.failureText;
        if (!c.kill) {
            EXPECT_TRUE(has(outcome.failureText, "Pas de mot analysé")) << outcome.failureText;
        }
        for (const char* wrong : {"A3_Tri", "endommagé", "étape A"})
            EXPECT_FALSE(has(outcome.failureText, wrong)) << wrong << "\n" << outcome.failureText;
        EXPECT_FALSE(outcome.triFailed);
        EXPECT_FALSE(io::seal::fault_of(tree.path(tree.corpusFile("A3_DICB"))));
        EXPECT_TRUE(tree.exists(tree.corpusFile("A3_Tri")));
        EXPECT_TRUE(outcome.menus.resultats);
        // A cross-sort reads the files of Tvr_B1: after its stop, not offered.
        EXPECT_EQ(outcome.menus.triCroise, c.kill);
        const auto mark = tvr::run_mark::read(tree.corpusFolder());
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->step, 'B');
        EXPECT_EQ(mark->stopped, !c.kill);
        // A stop for the size of the corpus: its advice is not to change a
        // setting of step B.
        if (!c.kill) {
            EXPECT_TRUE(tvr::run_mark::tooSmallToClassify(mark->message)) << mark->message;
        }

        // The advice: from step B.
        only(plan, "BCD");
        const runner::RunOutcome again = run(tree, plan);
        EXPECT_EQ(again.analyseOk, c.kill) << again.failedProgram << ": " << again.failureText;
        if (!c.kill) {
            EXPECT_EQ(again.failedProgram, "Tvr_B1");
        }
        EXPECT_FALSE(io::seal::fault_of(tree.path(tree.corpusFile("A3_DICB"))));
    }
}

namespace {

// The stop of a run stopped for the size of its corpus, and its advice
// weighed with the plan that made it.
struct SizeStop {
    std::string message;
    std::optional<tvr::run_mark::SmallCorpusAdvice> advice;
};

SizeStop sizeStop(e2e::InstallTree& tree, const PlanAnalyse& plan, const runner::RunOutcome& outcome) {
    SizeStop s;
    if (outcome.analyseOk) return s;
    const auto mark = tvr::run_mark::read(tree.corpusFolder());
    if (!mark || !mark->stopped) return s;
    s.message = mark->message;
    s.advice = tvr::run_mark::smallCorpusAdvice(mark->message, runner::smallCorpusFacts(tree.corpusFolder(), plan));
    return s;
}

// The stage of a stop's message ("### C1: ..." gives "C1", "### B2 : ..."
// "B2"): stages compare in the order they run.
std::string stopStage(const std::string& message) { return message.size() > 5 ? message.substr(4, 2) : ""; }

void applyAdvice(PlanAnalyse& p, const tvr::run_mark::SmallCorpusAdvice& advice) {
    for (const auto& [code, value] : advice.changes) {
        if (code == "B12") p.B12 = std::stoi(value);
        else if (code == "B21") p.B21 = std::stoi(value);
        else if (code == "B22") p.B22 = std::stoi(value);
        else if (code == "C12") p.C12 = value;
        else if (code == "C11") p.C11 = std::stoi(value);
        else if (code == "C31") p.C31 = std::stoi(value);
        else if (code == "C32") p.C32 = std::stoi(value);
        else ADD_FAILURE() << "a setting the test does not know: " << code;
    }
    // A table the plan no longer computes is no longer classified, as the
    // forms keep it.
    p.TablesCDH[1] = p.B22 != 0 ? 1 : 0;
    if (p.C12.size() == 3 && p.C12[0] == p.C12[1]) p.CodeTraitement = "s";
    only(p, std::string("ABCD").substr(static_cast<std::size_t>(advice.from - 'A')));
}

}  // namespace

// Corpora too small to classify, each run with its plan, then again with
// what its advice tells to change: the advice names only values the forms
// accept, and a run with them never stops the same way again; where no
// setting helps, the advice says so and asks for a run from step A after
// the corpus is completed.
TEST(RunnerReads, TheAdviceForACorpusTooSmallToClassifyMendsItsStopOrSaysNothingWill) {
    std::string oneWord;
    const char* words[] = {"oui", "non", "peut-être", "bof"};
    for (int i = 1; i <= 300; ++i) oneWord += "**** *r_" + std::to_string(i) + "\n" + words[i % 4] + "\n";
    const char* answers[] = {
        "Le travail me plaît beaucoup.", "Je n'aime pas les horaires.", "La paie est trop faible.",
        "Les collègues sont gentils.", "Le chef est exigeant.", "Je voudrais plus de vacances.",
        "Le bureau est bruyant.", "Le trajet est long.", "Les clients sont agréables.", "La cantine est bonne.",
        "Je manque de formation.", "Les outils sont vieux.", "Le travail est varié.",
        "On manque de personnel.", "Les horaires sont souples.", "La direction écoute peu.",
        "Je suis fatigué le soir.", "Les réunions sont longues.", "Le salaire augmente peu.",
        "Je reste par habitude."};
    std::string shortAnswers;
    for (int i = 0; i < 20; ++i) shortAnswers += "**** *q_" + std::to_string(i + 1) + "\n" + answers[i] + "\n";
    // Three texts of three sentences: fewer than 5 u.c.e.
    std::string threeTexts;
    for (int i = 0; i < 3; ++i) {
        threeTexts += "**** *t_" + std::to_string(i + 1) + "\n";
        for (int k = 0; k < 3; ++k) threeTexts += std::string(answers[(i * 3 + k) % 20]) + " ";
        threeTexts += "Le travail et le salaire comptent.\n";
    }
    struct Case {
        const char* what;
        std::string corpus;
        void (*change)(PlanAnalyse&);
    };
    const Case cases[] = {
        {"300 textes d'un mot", oneWord, nullptr},
        {"20 réponses courtes", shortAnswers, nullptr},
        {"3 textes de trois phrases", threeTexts, nullptr},
        {"small_fr.txt", e2e::InstallTree::sampleCorpus("small_fr.txt"), nullptr},
        {"small_fr.txt, B12 = 30", e2e::InstallTree::sampleCorpus("small_fr.txt"),
         [](PlanAnalyse& p) { p.B12 = 30; }},
        {"20 réponses courtes, classification simple", shortAnswers,
         e2e::simpleClassificationOnUce},
        {"30 réponses d'enquête", e2e::survey::answers(30), nullptr},
        {"30 réponses d'enquête, classification simple", e2e::survey::answers(30), e2e::simpleClassificationOnUce},
    };
    int stops = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::InstallTree tree;
        install_all(tree);
        tree.writeCorpus("corpus.txt", c.corpus);
        PlanAnalyse plan = tree.writePlan("corpus.txt", "essai.pl", c.change);
        const runner::RunOutcome first = run(tree, plan);
        const SizeStop stop = sizeStop(tree, plan, first);
        std::cout << c.what << " : " << (first.analyseOk ? "analyse faite" : stop.message) << "\n";
        if (!stop.advice) {
            EXPECT_TRUE(first.analyseOk) << first.failureText;
            continue;
        }
        ++stops;
        const std::string said = runner::messageAnalyseInterrompue(tree.corpusFolder(), plan);
        EXPECT_NE(said.find(stop.advice->text), std::string::npos) << said;
        std::cout << "  conseil : " << stop.advice->text << "\n";
        if (stop.advice->changes.empty()) {
            EXPECT_NE(stop.advice->text.find("Aucun réglage des formulaires n'y aide"), std::string::npos);
            EXPECT_EQ(stop.advice->from, 'A');
            continue;
        }
        // Each advice followed, to the end: a setting advised gets the run
        // past the stop it was given for; where none helps, it says so.
        SizeStop current = stop;
        for (int followed = 0; current.advice && !current.advice->changes.empty(); ++followed) {
            ASSERT_LT(followed, 4) << "advice after advice";
            applyAdvice(plan, *current.advice);
            EXPECT_GE(plan.B12, 4) << "below what the forms accept";
            EXPECT_FALSE(runner::identifierFault(plan)) << plan.C12;
            ASSERT_EQ(EnregistrerPlan(plan.CheminPlan, plan).etat, EtatEcriture::Ok);
            const runner::RunOutcome again = run(tree, plan);
            const SizeStop next = sizeStop(tree, plan, again);
            std::cout << "  avec le conseil : " << (again.analyseOk ? "analyse faite" : next.message) << "\n";
            EXPECT_NE(next.message, current.message) << "the advice did not mend its stop";
            // Past the stage that stopped: a later stage, or the end.
            if (!again.analyseOk) {
                EXPECT_GT(stopStage(next.message), stopStage(current.message))
                    << current.message << "\nfollowed by\n" << next.message;
            }
            if (next.advice) {
                EXPECT_NE(next.advice->changes, current.advice->changes) << "the same advice again";
                std::cout << "  conseil : " << next.advice->text << "\n";
            }
            current = next;
        }
        if (current.advice) {
            EXPECT_NE(current.advice->text.find("Aucun réglage des formulaires n'y aide"), std::string::npos);
            EXPECT_EQ(current.advice->from, 'A');
        }
    }
    EXPECT_GE(stops, 3) << "the table's corpora no longer stop: it checks no advice";
}

// A copy of the plan under a new name, which has no trace of its own, run
// from step B on the same analysis: the tables of step B are the original
// plan's byte for byte, for step B reads the counts of step A that its
// automatic unit length needs from step A's results. Without "A2_Mot",
// which holds them, the run is refused before it starts, naming it and the
// run from step A that mends it.
TEST(RunnerReads, ACopyOfThePlanMakesTheSameTablesOfStepB) {
    e2e::InstallTree tree;
    PlanAnalyse plan = analysed(tree);
    if (HasFatalFailure()) return;
    ASSERT_LE(plan.B16, 1);  // the automatic length of the standard plan
    const std::vector<std::string> tables = {"B1_donn.0", "B1_DICB", "B1_dim", "B2_donn.1", "B2_donn.2"};
    std::map<std::string, std::string> made;
    for (const std::string& name : tables) {
        made[name] = tree.read(tree.analysisFile(name));
        ASSERT_FALSE(made[name].empty()) << name;
    }
    PlanAnalyse copy = plan;
    copy.FichierPlan = "copie.pl";
    copy.CheminPlan = tree.prog() + "/copie.pl";
    only(copy, "BCD");
    ASSERT_FALSE(tree.exists("base/Tvr/Prog/TVR_t_copie.pl"));
    const runner::Preparation prepared = runner::PreparerAnalyse(tree.request(copy));
    runner::unlockProgramFolder(tree.prog());
    EXPECT_TRUE(prepared.messages.empty()) << prepared.messages.front();
    const runner::RunOutcome outcome = run(tree, copy);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    for (const std::string& name : tables) EXPECT_EQ(tree.read(tree.analysisFile(name)), made[name]) << name;

    // Without "A2_Mot" nothing tells step A's counts: refused before the run.
    fs::remove(tree.path(tree.corpusFile("A2_Mot")));
    const runner::Preparation told = runner::PreparerAnalyse(tree.request(copy));
    runner::unlockProgramFolder(tree.prog());
    ASSERT_EQ(told.messages.size(), 1u);
    EXPECT_TRUE(has(told.messages[0], "A2_Mot")) << told.messages[0];
    EXPECT_TRUE(has(told.messages[0], "à partir de l'étape A")) << told.messages[0];
    EXPECT_FALSE(told.canStart);
    EXPECT_EQ(told.runAgainFrom, 'A');
    for (const std::string& name : tables) EXPECT_EQ(tree.read(tree.analysisFile(name)), made[name]) << name;
    // A run from step A has no need of them.
    only(copy, "ABCD");
    const runner::Preparation fromA = runner::PreparerAnalyse(tree.request(copy));
    runner::unlockProgramFolder(tree.prog());
    EXPECT_TRUE(fromA.messages.empty()) << fromA.messages.front();
}
