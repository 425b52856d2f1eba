// Runs of the stage runner in a temporary installation tree, with the real
// Tvr_Debut and Tvr_Fin when the build has them and the fake stage program
// for every other stage.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "tests/support/install_tree.h"
#include "platform/files.h"
#include "plan/plan.h"
#include "main/runner/run_engine.h"
#include "main/runner/run_lock.h"
#include "main/runner/run_preparation.h"
#include "main/runner/stage_runner.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"
#include "stages/common/step_a_inputs.h"

namespace {

using namespace std::chrono_literals;
using Programs = std::vector<std::string>;

const char* const kCorpus =
    "**** *suj_1 *sexe_f\n"
    "Le chat dort sur le tapis rouge de la maison. Il r\xC3\xAAve de souris.\n"
    "**** *suj_2 *sexe_m\n"
    "Le chien garde la maison et aboie contre les passants du village.\n";

// Records what the runner reports.
struct Recorder : runner::RunObserver {
    void operationChanged(std::string_view oper) override { operations.emplace_back(oper); }
    void progressChanged(int value, int maximum) override {
        progress = value;
        this->maximum = maximum;
    }
    void statusFailure(const std::string& text) override { failures.push_back(text); }
    void runFinished(const runner::RunOutcome&) override { ++finishedCount; }
    std::vector<std::string> operations;
    std::vector<std::string> failures;
    int progress = -1, maximum = -1, finishedCount = 0;
};

runner::RunEngine::Options fastOptions() {
    runner::RunEngine::Options o;
    o.finTimeout = 30s;
    return o;
}

// The stages a run of the plan starts after Tvr_Debut, Tvr_Fin included:
// each is preceded by a whole-file write of the mark of an interrupted run.
long stagesAfterDebut(const PlanAnalyse& p) {
    long n = 0;
    for (std::size_t i = runner::kFirstStage + 1; i < runner::kStageCount; ++i)
        n += runner::stageSelected(runner::stageTable()[i], p) ? 1 : 0;
    return n;
}

bool markersLeft(const std::string& prog) {
    for (const auto& e : std::filesystem::directory_iterator(prog)) {
        const std::string n = e.path().filename().string();
        if (!n.empty() && (n.back() == '$' || n.back() == '#')) return true;
    }
    return false;
}

class RunInTree : public ::testing::Test {
protected:
    void SetUp() override {
        tree.installStages();
        tree.writeCorpus("corpus.txt", kCorpus);
    }

    PlanAnalyse plan(void (*change)(PlanAnalyse&) = nullptr) {
        return tree.writePlan("corpus.txt", "essai.pl", change);
    }

    // Prepares and runs the plan to its end with the run engine.
    runner::RunOutcome run(const PlanAnalyse& p, runner::RunEngine::Options o = fastOptions()) {
        const runner::RunRequest request = tree.request(p);
        const runner::Preparation prep = runner::PreparerAnalyse(request);
        EXPECT_TRUE(prep.canStart);
        runner::RunEngine engine(request, &rec, o);
        runner::RunOutcome outcome = engine.runToEnd();
        EXPECT_EQ(rec.finishedCount, 1);
        return outcome;
    }

    // The reports kept in "&rapconv.tvr" of the corpus folder.
    std::string keptReports() const {
        const std::string path = "Analyses Tavelor/corpus/&rapconv.tvr";
        return tree.exists(path) ? tree.read(path) : std::string();
    }

    bool reportExists() const {
        return tree.exists("Analyses Tavelor/corpus/RAPPORT") ||
               tree.exists("Analyses Tavelor/corpus/Rapport");
    }

    e2e::InstallTree tree;
    Recorder rec;
};

const Programs kStandardOrder = {"Tvr_Debut", "Tvr_A1",  "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3", "Tvr_B1",
                                 "Tvr_B2",    "Tvr_B3",  "Tvr_C1",  "Tvr_C2",  "Tvr_C3",  "Tvr_D1", "Tvr_D21",
                                 "Tvr_D22",   "Tvr_D23", "Tvr_D24", "Tvr_D3",  "Tvr_Fin"};

TEST_F(RunInTree, StandardPlanRunsEveryStageInOrder) {
    const runner::RunOutcome outcome = run(plan());
    EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, kStandardOrder);
    // Each stage's wall time, in the order they ran.
    Programs timed;
    for (const runner::StageTime& t : outcome.stageTimes) timed.push_back(t.program);
    EXPECT_EQ(timed, kStandardOrder);
    EXPECT_TRUE(rec.failures.empty());
    EXPECT_EQ(rec.maximum, 21);
    EXPECT_EQ(rec.progress, 21);
    EXPECT_EQ(rec.operations.back(), "Fin de l'analyse");
    // Every stage starts in the program folder, with no argument.
    const std::string prog = std::filesystem::canonical(tree.prog()).string();
    for (const e2e::Start& s : tree.starts()) {
        EXPECT_EQ(s.argumentCount, 0) << s.program;
        EXPECT_EQ(s.workingFolder, prog) << s.program;
    }
    EXPECT_FALSE(reportExists());
    EXPECT_FALSE(markersLeft(tree.prog()));
    EXPECT_TRUE(tree.exists("base/Tvr/Prog/resume"));
    // What the stages print goes to the run's log, both streams, in order.
    const std::string log = tree.read("base/Tvr/Prog/" + std::string(runner::kStageLog));
    EXPECT_NE(log.find("Tvr_A1 : sortie standard\nTvr_A1 : sortie d'erreur\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Tvr_D3 : sortie standard\n"), std::string::npos) << log;
}

TEST_F(RunInTree, EachRunStartsAFreshLog) {
    tree.write("base/Tvr/Prog/" + std::string(runner::kStageLog), "ancien\n");
    run(plan([](PlanAnalyse& p) { p.EtapeB = p.EtapeC = p.EtapeD = 0; }));
    const std::string log = tree.read("base/Tvr/Prog/" + std::string(runner::kStageLog));
    EXPECT_EQ(log.find("ancien"), std::string::npos) << log;
}

// A link or a hard-linked copy planted in the log's place: the run writes a
// log of its own, and the file it led to keeps its bytes.
TEST_F(RunInTree, TheLogIsNeverWrittenThroughALink) {
    for (const bool symbolic : {true, false}) {
        SCOPED_TRACE(symbolic ? "lien symbolique" : "lien physique");
        rec = {};
        const std::string outside = tree.path(symbolic ? "dehors.txt" : "copie.txt");
        std::ofstream(outside, std::ios::binary) << "à garder\n";
        const std::string log = tree.path("base/Tvr/Prog/" + std::string(runner::kStageLog));
        std::filesystem::remove(log);
        if (symbolic)
            std::filesystem::create_symlink(outside, log);
        else
            std::filesystem::create_hard_link(outside, log);
        const runner::RunOutcome outcome = run(plan([](PlanAnalyse& p) { p.EtapeB = p.EtapeC = p.EtapeD = 0; }));
        EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
        EXPECT_EQ(tree.read(symbolic ? "dehors.txt" : "copie.txt"), "à garder\n");
        EXPECT_FALSE(std::filesystem::is_symlink(log));
        EXPECT_EQ(std::filesystem::hard_link_count(log), 1u);
        const std::string written = tree.read("base/Tvr/Prog/" + std::string(runner::kStageLog));
        EXPECT_NE(written.find("Tvr_A1 : sortie standard\n"), std::string::npos) << written;
    }
}

TEST_F(RunInTree, OperationD4StartsIndexThenD4) {
    const runner::RunOutcome outcome = run(plan([](PlanAnalyse& p) { p.OperationD4 = p.OperationD5 = 1; }));
    EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
    Programs expected = kStandardOrder;
    expected.insert(expected.end() - 1, {"Tvr_Index", "Tvr_D4", "Tvr_D5"});
    EXPECT_EQ(outcome.started, expected);
    EXPECT_EQ(rec.progress, 24);
    EXPECT_EQ(rec.maximum, 24);
    const auto d4 = std::count(rec.operations.begin(), rec.operations.end(), "Opération D4");
    EXPECT_EQ(d4, 2);
}

TEST_F(RunInTree, StepWithoutOperationsStartsNoneOfItsPrograms) {
    const runner::RunOutcome outcome = run(plan([](PlanAnalyse& p) {
        p.EtapeB = p.EtapeC = p.EtapeD = 0;
        p.OperationA1 = p.OperationA2 = p.OperationA3 = 0;
    }));
    EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, (Programs{"Tvr_Debut", "Tvr_Fin"}));
    EXPECT_EQ(rec.progress, 4);
    // Nothing rewritten, nothing marked.
    EXPECT_FALSE(tree.exists(tree.corpusFile("Tvr_incomplet")));
}

TEST_F(RunInTree, AFailingStageStopsTheRun) {
    struct Case {
        const char* name;
        const char* action;
        const char* text;
    };
    const Case cases[] = {
        {"failure marker", "fail ### B2: Pas assez de formes",
         "### ARRET DU PROGRAMME ###\n### B2: Pas assez de formes"},
        {"shared failure marker", "sp ### NOM_DOS : Erreur dans la lecture du plan",
         "### ARRET DU PROGRAMME ###\n### NOM_DOS : Erreur dans la lecture du plan"},
        {"status shorter than noproblem$", "status noproblem", "noproblem"},
        {"crash without marker", "crash",
         "### Tvr_B2 : le programme s'est arrêté sans signaler sa fin (arrêt anormal, signal 9)"},
        {"end without marker", "exit 0",
         "### Tvr_B2 : le programme s'est arrêté sans signaler sa fin (code de sortie 0)"},
        {"no status file", "nostatus",
         "Impossible d'ouvrir le fichier Tvr_verif, il est absent ou utilisé par une autre "
         "application."},
        {"failure marker beside a good status", "failmarker",
         "### Tvr_B2 : le programme a signalé un échec sans laisser de message"},
        {"a stop on the console that the status file did not take", "consolestop ### B2: Pas assez de formes",
         "### ARRET DU PROGRAMME ###\n### B2: Pas assez de formes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::InstallTree t;
        t.installStages();
        t.writeCorpus("corpus.txt", kCorpus);
        t.behave("Tvr_B2", c.action);
        Recorder r;
        runner::RunEngine engine(t.request(t.writePlan("corpus.txt", "essai.pl")), &r, fastOptions());
        runner::PreparerAnalyse(engine.request());
        const runner::RunOutcome outcome = engine.runToEnd();
        EXPECT_FALSE(outcome.analyseOk);
        EXPECT_EQ(outcome.failedProgram, "Tvr_B2");
        EXPECT_EQ(outcome.failureText, c.text);
        EXPECT_EQ(r.failures, (Programs{c.text}));  // handed over once
        ASSERT_FALSE(outcome.started.empty());
        EXPECT_EQ(outcome.started.back(), "Tvr_B2");  // no later stage, no Tvr_Fin
        EXPECT_LT(r.progress, r.maximum);
        EXPECT_FALSE(t.exists("Analyses Tavelor/corpus/RAPPORT"));
        EXPECT_FALSE(markersLeft(t.prog()));
    }
}

TEST_F(RunInTree, AnnulerWhileTheStatusIsShownEndsTheRunOnce) {
    // The window shows the status in a message box; "Annuler" may be pressed
    // meanwhile, from within the runner's own call.
    struct CancelOnFailure : Recorder {
        runner::RunEngine* engine = nullptr;
        void statusFailure(const std::string& text) override {
            Recorder::statusFailure(text);
            engine->cancel();
        }
    } observer;
    tree.behave("Tvr_A1", "fail ### A1: Ligne vide");
    runner::RunEngine engine(tree.request(plan()), &observer, fastOptions());
    observer.engine = &engine;
    runner::PreparerAnalyse(engine.request());
    const runner::RunOutcome outcome = engine.runToEnd();
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_EQ(observer.failures.size(), 1u);
    EXPECT_EQ(observer.finishedCount, 1);
    EXPECT_EQ(outcome.started.back(), "Tvr_A1");
    EXPECT_FALSE(reportExists());
}

// The runs of "&rapconv.tvr" as the editor's report summary finds them: each
// opened by the banner line of Tvr_Debut, ended by the next or by the end of
// the file; for each, whether it holds the end of the analysis.
std::vector<bool> runsEnded(const std::string& bytes) {
    std::vector<bool> runs;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        if (line.find("* Logiciel TAVELOR") != std::string::npos) runs.push_back(false);
        if (line.find("* Fin de l'analyse *") != std::string::npos && !runs.empty()) runs.back() = true;
        start = end + 1;
    }
    return runs;
}

bool everyLineEndsWithCrLf(const std::string& bytes) {
    if (bytes.empty() || bytes.back() != '\n') return false;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
    return true;
}

TEST_F(RunInTree, EachRunsReportIsKeptInOrder) {
    // A good run, an interrupted one, a good one: three reports, in order,
    // the interrupted one without its end.
    runner::RunOutcome outcome = run(plan());
    EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_TRUE(outcome.reportKept);
    const std::string first = keptReports();
    EXPECT_EQ(runsEnded(first), (std::vector<bool>{true}));
    EXPECT_TRUE(everyLineEndsWithCrLf(first));
    EXPECT_FALSE(reportExists());

    tree.behave("Tvr_B2", "fail ### B2: Pas assez de formes");
    rec = Recorder();
    outcome = run(plan());
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_TRUE(outcome.reportKept);
    EXPECT_FALSE(reportExists());
    tree.behave("Tvr_B2", "ok");
    rec = Recorder();
    outcome = run(plan());
    EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;

    const std::string all = keptReports();
    EXPECT_EQ(all.substr(0, first.size()), first);  // the earlier runs are left as they were
    EXPECT_EQ(runsEnded(all), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(everyLineEndsWithCrLf(all));
    if (e2e::InstallTree::realProgramExists("Tvr_Debut")) {
        // The banner block of each run: plan and date line, corpus line.
        std::size_t n = 0;
        for (std::size_t p = all.find(" Plan de l'analyse :essai.pl"); p != std::string::npos;
             p = all.find(" Plan de l'analyse :essai.pl", p + 1))
            ++n;
        EXPECT_EQ(n, 3u) << all;
    }
}

TEST_F(RunInTree, AReportThatCannotBeKeptStaysAndFailsTheRun) {
    tree.write("Analyses Tavelor/corpus/&rapconv.tvr", " ancien\r\n");
    // A first run notes the settings of steps A and B; the run again with
    // the same settings and the same results has nothing new to note.
    ASSERT_TRUE(run(plan()).analyseOk);
    const std::string kept = keptReports();
    const runner::RunRequest request = tree.request(plan());
    ASSERT_TRUE(runner::PreparerAnalyse(request).canStart);
    runner::RunEngine engine(request, &rec, fastOptions());
    // The run's whole-file writes: the mark of the stage under way before
    // each stage after Tvr_Debut but Tvr_Fin (before which the mark of the
    // analysis made is removed), then the kept reports.
    fsx::testing::fail_nth_replace(stagesAfterDebut(request.plan));
    const runner::RunOutcome outcome = engine.runToEnd();
    fsx::testing::fail_nth_replace(0);
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_FALSE(outcome.reportKept);
    const std::string text = runner::reportKeepingFailure(tree.corpusFolder());
    EXPECT_EQ(outcome.failureText, text);
    EXPECT_EQ(rec.failures, (Programs{text}));
    EXPECT_EQ(keptReports(), kept);
    EXPECT_TRUE(reportExists());  // this run's report is not lost
}

TEST_F(RunInTree, StatusWithMoreAfterNoproblemPasses) {
    tree.behave("Tvr_B2", "status noproblem$ et la suite\r\nautre ligne");
    const runner::RunOutcome outcome = run(plan());
    EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, kStandardOrder);
}

TEST_F(RunInTree, MissingStageProgramIsAFailedStartNamingIt) {
    tree.uninstall("Tvr_B1");
    const runner::RunOutcome outcome = run(plan());
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_EQ(outcome.failedProgram, "Tvr_B1");
    EXPECT_EQ(outcome.failureText.rfind("### Tvr_B1 : programme introuvable", 0), 0u) << outcome.failureText;
    EXPECT_EQ(outcome.started.back(), "Tvr_A3");
    EXPECT_EQ(rec.failures.size(), 1u);
}

TEST_F(RunInTree, FailureOfTvrDebutStartsNoOtherStage) {
    const PlanAnalyse p = plan();
    if (e2e::InstallTree::realProgramExists("Tvr_Debut"))
        std::filesystem::remove(p.CheminPlan);  // the real one stops on a missing plan
    else
        tree.behave("Tvr_Debut", "fail ### DEBUT: Le plan d'analyse n'existe pas !");
    const runner::RunOutcome outcome = run(p);
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_EQ(outcome.started, (Programs{"Tvr_Debut"}));
    EXPECT_EQ(outcome.failureText, "### ARRET DU PROGRAMME ###\n### DEBUT: Le plan d'analyse n'existe pas !");
    EXPECT_FALSE(markersLeft(tree.prog()));
}

TEST_F(RunInTree, StaleFailureMarkerOfAnEarlierRunIsNotTakenForAnEnd) {
    tree.write("base/Tvr/Prog/SP#", "");
    tree.write("base/Tvr/Prog/B2#", "");
    const runner::RunOutcome outcome = run(plan());
    EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_FALSE(markersLeft(tree.prog()));
}

TEST_F(RunInTree, ReportStaysUntilTvrFinHasEnded) {
    tree.installFake("Tvr_Fin");
    tree.behave("Tvr_Fin", "sleep 500");
    const runner::RunOutcome outcome = run(plan());
    EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
    // Tvr_Fin read the report whole (the header of Tvr_Debut and its own
    // closing section), and the report went only after it had ended.
    const std::string resume = tree.read("base/Tvr/Prog/resume");
    EXPECT_NE(resume.find("Logiciel TAVELOR"), std::string::npos) << resume;
    EXPECT_NE(resume.find("* Fin de l'analyse *"), std::string::npos) << resume;
    EXPECT_FALSE(reportExists());
}

TEST_F(RunInTree, StatusLeftByTvrFinIsChecked) {
    tree.installFake("Tvr_Fin");
    tree.behave("Tvr_Fin", "fail ### Le plan est vide !");
    const runner::RunOutcome outcome = run(plan());
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_EQ(outcome.failedProgram, "Tvr_Fin");
    EXPECT_EQ(outcome.failureText, "### ARRET DU PROGRAMME ###\n### Le plan est vide !");
    EXPECT_FALSE(reportExists());
}

// The running child of this process (the runner's stage), 0 when none.
pid_t runningChild() {
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(e.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == ::getpid() && state != 'Z') return std::stoi(e.path().filename().string());
    }
    return 0;
}

TEST_F(RunInTree, TvrFinThatDoesNotEndIsStopped) {
    tree.installFake("Tvr_Fin");
    tree.behave("Tvr_Fin", "hang");
    // Tvr_Fin's process as the runner has started it: on a loaded machine
    // the time limit may end it before it could log its own start.
    struct SeesFin : Recorder {
        pid_t fin = 0;
        void stageStarted(const runner::StageRow& row) override {
            if (row.program == "Tvr_Fin") fin = runningChild();
        }
    } seen;
    runner::RunEngine::Options o = fastOptions();
    o.finTimeout = 1s;
    runner::RunEngine engine(tree.request(plan()), &seen, o);
    EXPECT_TRUE(runner::PreparerAnalyse(engine.request()).canStart);
    const runner::RunOutcome outcome = engine.runToEnd();
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_EQ(outcome.failedProgram, "Tvr_Fin");
    EXPECT_EQ(outcome.failureText.rfind("### Tvr_Fin : le programme ne s'est pas terminé", 0), 0u);
    ASSERT_NE(seen.fin, 0);
    EXPECT_EQ(::kill(seen.fin, 0), -1);  // ended and reaped
}

// "A3_Tri" is rebuilt when it is not the sort of "A3_DICB", whatever the
// times of the two files.
TEST_F(RunInTree, SortedDictionaryIsRebuiltOnlyWhenNotTheSortOfItsSource) {
    struct Case {
        const char* name;
        std::chrono::seconds dicbAge, triAge;
        const char* tri;
        bool rebuilt;
    };
    const Case cases[] = {
        {"another A3_Tri, A3_DICB newer", 10s, 100s, "old\r\n", true},
        {"another A3_Tri, A3_DICB older", 100s, 10s, "old\r\n", true},
        {"its sort, A3_DICB newer", 10s, 100s, "mot                    5   1a   1 \r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::InstallTree t;
        t.installStages();
        t.writeCorpus("corpus.txt", kCorpus);
        const PlanAnalyse p = t.writePlan("corpus.txt", "essai.pl", [](PlanAnalyse& q) {
            q.EtapeA = q.EtapeB = 0;  // steps C and D only
        });
        t.write("Analyses Tavelor/corpus/A3_DICB", "   1   5a   1 mot\r\n");
        t.write("Analyses Tavelor/corpus/A3_Tri", c.tri);
        const auto now = std::filesystem::file_time_type::clock::now();
        std::filesystem::last_write_time(t.path("Analyses Tavelor/corpus/A3_DICB"), now - c.dicbAge);
        std::filesystem::last_write_time(t.path("Analyses Tavelor/corpus/A3_Tri"), now - c.triAge);
        runner::RunEngine engine(t.request(p), nullptr, fastOptions());
        runner::PreparerAnalyse(engine.request());
        const runner::RunOutcome outcome = engine.runToEnd();
        EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
        EXPECT_EQ(outcome.triRebuilt, c.rebuilt);
        EXPECT_EQ(t.read("Analyses Tavelor/corpus/A3_Tri"), "mot                    5   1a   1 \r\n");
        EXPECT_TRUE(outcome.menus.triCroise);
        EXPECT_FALSE(outcome.menus.resultats);
    }
}

// No stage may change a result file unless the mark is on the disk.
TEST_F(RunInTree, AMarkThatCannotBeWrittenStartsNoStage) {
    const runner::RunRequest request = tree.request(plan());
    ASSERT_TRUE(runner::PreparerAnalyse(request).canStart);
    runner::RunEngine engine(request, &rec, fastOptions());
    fsx::testing::fail_nth_replace(1);
    const runner::RunOutcome outcome = engine.runToEnd();
    fsx::testing::fail_nth_replace(0);
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_EQ(outcome.started, (Programs{"Tvr_Debut"}));
    EXPECT_EQ(outcome.failureText.rfind("### Impossible d'écrire le fichier Tvr_incomplet dans le dossier du corpus (", 0), 0u)
        << outcome.failureText;
    EXPECT_EQ(rec.failures, (Programs{outcome.failureText}));
    EXPECT_FALSE(tree.exists(tree.corpusFile("Tvr_incomplet")));
}

TEST_F(RunInTree, AFullDiskAtTheSortedDictionaryFailsTheRun) {
    const PlanAnalyse p = tree.writePlan("corpus.txt", "essai.pl", [](PlanAnalyse& q) {
        q.EtapeA = q.EtapeB = 0;  // steps C and D only
    });
    tree.write("Analyses Tavelor/corpus/A3_DICB", "   1   5a   1 mot\r\n");
    runner::RunEngine engine(tree.request(p), nullptr, fastOptions());
    ASSERT_TRUE(runner::PreparerAnalyse(engine.request()).canStart);
    // The runner's write of "A3_Tri" meets a full disk: before it, the mark
    // of the stage under way before each stage after Tvr_Debut but Tvr_Fin,
    // then the kept report.
    ::plan_testing::EchecEcriture(stagesAfterDebut(p) + 1);
    const runner::RunOutcome outcome = engine.runToEnd();
    ::plan_testing::EchecEcriture(0);
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_TRUE(outcome.triFailed);
    EXPECT_FALSE(outcome.triRebuilt);
    EXPECT_NE(outcome.failureText.find("Impossible d'écrire le fichier A3_Tri"), std::string::npos)
        << outcome.failureText;
    EXPECT_NE(outcome.failureText.find("(plus de place sur le disque)"), std::string::npos) << outcome.failureText;
    EXPECT_FALSE(tree.exists("Analyses Tavelor/corpus/A3_Tri"));
    // Step A is not whole until a run from step A writes both dictionaries
    // again; what the user is told of the folder says why.
    const std::string said = runner::messageAnalyseInterrompue(tree.corpusFolder());
    EXPECT_EQ(said.rfind("La dernière analyse de ce corpus s'est arrêtée pendant l'étape A sur ce message :\n### "
                         "Impossible d'écrire le fichier A3_Tri",
                         0),
              0u)
        << said;
    EXPECT_NE(said.find("relancez l'analyse à partir de l'étape A."), std::string::npos) << said;
    const runner::RunOutcome again = run(tree.writePlan("corpus.txt", "essai.pl"));
    EXPECT_TRUE(again.analyseOk) << again.failureText;
    EXPECT_FALSE(tree.exists(tree.corpusFile("Tvr_incomplet")));
}

// A corpus folder deleted while Tvr_Fin ends the run: no result is left, and
// the run does not end as a good one.
TEST_F(RunInTree, AFolderDeletedDuringTheRunIsNoSuccess) {
    tree.installFake("Tvr_Fin");
    tree.behave("Tvr_Fin", "dropcorpus");
    const runner::RunOutcome outcome = run(plan());
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_EQ(outcome.failureText,
              "### Le dossier du corpus " + tree.corpusFolder() + " n'existe plus : les résultats de l'analyse sont perdus.");
    EXPECT_EQ(rec.failures, (Programs{outcome.failureText}));
}

// The key list of the corpus folder, deleted while any stage runs: the run
// fails, names it and marks step A, whose forms it classes. The next run
// copies the active one there again.
TEST_F(RunInTree, AKeyListDeletedDuringTheRunFailsItAndTheNextRunWritesItAgain) {
    const std::string keys = tree.corpusFile("Tvr_cle");
    tree.write("base/Tvr/Prog/Tvr/Tvr_cle", "N 1 Nom\n$");
    for (const char* program : {"Tvr_A1", "Tvr_C2", "Tvr_D3"}) {
        SCOPED_TRACE(program);
        std::filesystem::remove(tree.path(keys));
        std::filesystem::remove(tree.path(tree.corpusFile("Tvr_incomplet")));
        std::filesystem::remove(tree.prog() + "/fake_stages.txt");
        tree.behave(program, "drop Tvr_cle");
        rec = Recorder();
        const runner::RunOutcome outcome = run(plan());
        EXPECT_FALSE(outcome.analyseOk);
        const std::string said = "### 1 fichier de résultats écrit par l'analyse a disparu du dossier du corpus " +
                                 tree.corpusFolder() +
                                 " avant sa fin (Tvr_cle) : l'analyse n'est pas complète. Relancez-la à partir "
                                 "de l'étape A.";
        EXPECT_EQ(outcome.failureText, said);
        EXPECT_EQ(rec.failures, Programs{said});
        const auto mark = tvr::run_mark::read(tree.corpusFolder());
        ASSERT_TRUE(mark.has_value());
        EXPECT_EQ(mark->step, 'A');
        EXPECT_FALSE(tree.exists(keys));
    }
    std::filesystem::remove(tree.prog() + "/fake_stages.txt");
    rec = Recorder();
    const runner::RunOutcome again = run(plan());
    EXPECT_TRUE(again.analyseOk) << again.failureText;
    EXPECT_EQ(tree.read(keys), "N 1 Nom\n$");
}

// What step A reads beside the corpus changed under it by another window
// (the dictionary set switched or changed, the keys saved) after its
// stages began to read it: the run stops at the end of the operation that
// read it, says what changed and asks for step A again; no record names
// what the stages did not read. Unchanged, the records note what the stages
// found when they started, byte for byte.
TEST_F(RunInTree, SettingsOfStepAChangedUnderItStopTheRunAndAreNotNoted) {
    const std::string francais = "Fran\xe7" "ais\r\n";
    const struct {
        const char* program;
        const char* action;  // nullptr: nothing changes
        const char* said;
        bool setNoted, keysNoted;
    } cases[] = {
        {"Tvr_A22", "put Tvr/Tvr_type Anglais",
         "### Les dictionnaires actifs ont changé pendant l'étape A de cette analyse : ses programmes ont lu les "
         "dictionnaires Français, et les dictionnaires actifs sont maintenant les dictionnaires Anglais",
         false, false},
        {"Tvr_A1", "put Tvr/Tvr_fo chat", "ses programmes ont lu les dictionnaires Français, qui ont été modifiés depuis",
         false, false},
        {"Tvr_A3", "put @/Tvr_cle N 0 Nom",
         "### Les clés catégorielles de ce corpus ont changé pendant l'étape A de cette analyse, après que Tvr_A3 les "
         "a lues",
         true, false},
        {"Tvr_A3", nullptr, nullptr, true, true},
        // A file of another name beside the set (an export's) is none of
        // the set's: step A read the same dictionaries.
        {"Tvr_A22", "put Tvr/notes.txt mes notes", nullptr, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + (c.action ? c.action : "nothing"));
        tree.write("base/Tvr/Prog/Tvr/Tvr_type", francais);
        tree.write("base/Tvr/Prog/Tvr/Tvr_fo", "");
        tree.write("base/Tvr/Prog/Tvr/Tvr_cle", "N 1 Nom\n$");
        std::filesystem::remove(tree.path(tree.corpusFile("Tvr_cle")));
        std::filesystem::remove(tree.prog() + "/fake_stages.txt");
        for (const char* record : {"Tvr_dictionnaires_A", "Tvr_cle_A"})
            std::filesystem::remove(tree.path(tree.analysisFile(record)));
        if (c.action) tree.behave(c.program, c.action);
        rec = Recorder();
        const runner::RunOutcome outcome = run(plan());
        EXPECT_EQ(outcome.analyseOk, c.said == nullptr) << outcome.failureText;
        if (c.said) {
            EXPECT_NE(outcome.failureText.find(c.said), std::string::npos) << outcome.failureText;
            EXPECT_NE(outcome.failureText.find("Relancez l'analyse à partir de l'étape A"), std::string::npos);
            const auto mark = tvr::run_mark::read(tree.corpusFolder());
            ASSERT_TRUE(mark.has_value());
            EXPECT_EQ(mark->step, 'A');
        }
        const std::string folder = tree.corpusFolder() + "&&_0";
        const auto set = tvr::step_a_inputs::read(folder, tvr::step_a_inputs::kDictionaries);
        EXPECT_EQ(set.state == tvr::step_a_inputs::Record::Whole, c.setNoted);
        if (c.setNoted) {
            EXPECT_EQ(set.content, francais);
        }
        const auto keys = tvr::step_a_inputs::read(folder, tvr::step_a_inputs::kKeys);
        EXPECT_EQ(keys.state == tvr::step_a_inputs::Record::Whole, c.keysNoted);
        if (c.keysNoted) {
            EXPECT_EQ(keys.content, "N 1 Nom\n$\r\n");
        }
    }
}

TEST_F(RunInTree, ARunOnAProgramFolderLockedByAnotherRunStartsNoStage) {
    const PlanAnalyse p = tree.writePlan("corpus.txt", "essai.pl");
    const int other = ::open(tree.prog().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    Recorder rec;
    runner::RunEngine engine(tree.request(p), &rec, fastOptions());
    const runner::RunOutcome outcome = engine.runToEnd();
    ::close(other);
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_TRUE(outcome.started.empty());
    EXPECT_EQ(rec.failures,
              std::vector<std::string>{"### Une analyse est déjà en cours dans ce dossier de programmes"});
    EXPECT_EQ(rec.finishedCount, 1);
}

// While a run goes on it holds the corpus folder it analyses: the viewer
// says that a run of that corpus goes on, and of no other corpus, although
// the run holds the program folder that every corpus shares. It holds it
// too between two stages, the one before ended and the next not started
// (as a slow disk holds it). Its end gives the folder back.
TEST_F(RunInTree, ARunHoldsItsCorpusFolderWhileItGoesOn) {
    struct Seen : Recorder {
        std::string corpus, other;
        int stages = 0, held = 0, heldOther = 0, between = 0, heldBetween = 0;
        void stageStarted(const runner::StageRow&) override {
            ++stages;
            held += tvr::run_mark::runGoingOn(corpus) ? 1 : 0;
            heldOther += tvr::run_mark::runGoingOn(other) ? 1 : 0;
        }
        void operationChanged(std::string_view) override {
            ++between;
            heldBetween += tvr::run_mark::runGoingOn(corpus) ? 1 : 0;
        }
    } seen;
    seen.corpus = tree.corpusFolder();
    seen.other = tree.root() + "/autre corpus";
    std::filesystem::create_directories(seen.other);
    runner::RunEngine engine(tree.request(plan()), &seen, fastOptions());
    EXPECT_TRUE(runner::PreparerAnalyse(engine.request()).canStart);
    const runner::RunOutcome outcome = engine.runToEnd();
    EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_GT(seen.stages, 1);
    EXPECT_EQ(seen.held, seen.stages);
    EXPECT_EQ(seen.heldBetween, seen.between);
    EXPECT_GE(seen.between, seen.stages);
    EXPECT_EQ(seen.heldOther, 0);
    EXPECT_FALSE(tvr::run_mark::runGoingOn(tree.corpusFolder()));
}

// Tvr_Fin ended by a signal, or leaving an empty status, tells nothing of
// its own: the runner names the stage and how it ended.
TEST_F(RunInTree, TvrFinEndedWithoutAWordIsNamed) {
    struct Case {
        const char* action;
        const char* said;
    };
    const Case cases[] = {
        {"crash", "### Tvr_Fin : le programme s'est arrêté sans signaler sa fin (arrêt anormal, signal 9)"},
        {"status", "### Tvr_Fin : le programme s'est arrêté sans laisser de message (code de sortie 0)"},
    };
    tree.installFake("Tvr_Fin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        tree.behave("Tvr_Fin", c.action);
        Recorder seen;
        runner::RunEngine engine(tree.request(plan()), &seen, fastOptions());
        EXPECT_TRUE(runner::PreparerAnalyse(engine.request()).canStart);
        const runner::RunOutcome outcome = engine.runToEnd();
        EXPECT_FALSE(outcome.analyseOk);
        EXPECT_EQ(outcome.failedProgram, "Tvr_Fin");
        EXPECT_EQ(outcome.failureText, c.said);
        EXPECT_EQ(seen.failures, Programs{c.said});
    }
}

// The real Tvr_Fin, ended by SIGTERM once it has started. The first file
// it opens, "Tvr_np", is under a write lease of the test: its open waits for
// the test, so the signal finds it running whatever the speed of the build.
TEST_F(RunInTree, TvrFinKilledAsItStartsIsNamedWithItsSignal) {
    if (!tree.installReal("Tvr_Fin")) GTEST_SKIP() << "the build has no Tvr_Fin";
    struct KillsFin : Recorder {
        std::string program, held;
        int lease = -1, leaseError = 0;
        bool killed = false;
        // Before Tvr_Fin starts: the lease on its first input.
        void operationChanged(std::string_view oper) override {
            Recorder::operationChanged(oper);
            if (lease >= 0 || oper != runner::stageTable()[runner::kLastStage].oper) return;
            lease = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
            if (lease < 0) leaseError = errno;
            if (lease >= 0 && ::fcntl(lease, F_SETLEASE, F_WRLCK) != 0) {
                leaseError = errno;
                ::close(lease);
                lease = -1;
            }
        }
        // The process of the real Tvr_Fin, once it has started.
        pid_t fin() const {
            for (const auto& e : std::filesystem::directory_iterator("/proc")) {
                std::error_code ec;
                if (std::filesystem::read_symlink(e.path() / "exe", ec).string() == program)
                    return std::stoi(e.path().filename().string());
            }
            return 0;
        }
        void stageStarted(const runner::StageRow& row) override {
            if (row.program != "Tvr_Fin" || lease < 0) return;
            // The lease is broken by Tvr_Fin's open, which then waits (up to
            // the system's lease break time, 45 s by default).
            pid_t pid = 0;
            for (int i = 0; i < 20000 && pid == 0; ++i) {
                if (::fcntl(lease, F_GETLEASE) != F_WRLCK) pid = fin();
                if (pid == 0) std::this_thread::sleep_for(1ms);
            }
            killed = pid != 0 && ::kill(pid, SIGTERM) == 0;
            ::fcntl(lease, F_SETLEASE, F_UNLCK);
            ::close(lease);
        }
    } seen;
    seen.program = tree.prog() + "/Tvr_Fin";
    seen.held = tree.prog() + "/" + std::string(tvr::protocol::kNp);
    // The lease breaker's signal to its holder (SIGIO) would end the test.
    struct sigaction quiet {}, before {};
    quiet.sa_handler = SIG_IGN;
    ::sigaction(SIGIO, &quiet, &before);
    runner::RunEngine engine(tree.request(plan()), &seen, fastOptions());
    EXPECT_TRUE(runner::PreparerAnalyse(engine.request()).canStart);
    const runner::RunOutcome outcome = engine.runToEnd();
    ::sigaction(SIGIO, &before, nullptr);
    ASSERT_GE(seen.lease, 0) << "no write lease on " << seen.held << ": " << std::strerror(seen.leaseError);
    ASSERT_TRUE(seen.killed) << "Tvr_Fin was not seen opening " << seen.held;
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_EQ(outcome.failureText,
              "### Tvr_Fin : le programme s'est arrêté sans signaler sa fin (arrêt anormal, signal 15)");
    EXPECT_EQ(seen.failures, Programs{outcome.failureText});
}

TEST_F(RunInTree, ARunnerThatDiesTakesItsStageAlong) {
    // Tavelor killed in the middle of a stage: its runner in a process of its
    // own, killed once the stage has started.
    tree.behave("Tvr_A21", "hang");
    const PlanAnalyse p = plan();
    const pid_t runnerPid = ::fork();
    ASSERT_GE(runnerPid, 0);
    if (runnerPid == 0) {
        runner::RunEngine engine(tree.request(p), nullptr, fastOptions());
        runner::PreparerAnalyse(engine.request());
        engine.runToEnd();
        ::_exit(0);
    }
    int stage = 0;
    for (int i = 0; i < 2400 && stage == 0; ++i) {
        for (const e2e::Start& s : tree.starts())
            if (s.program == "Tvr_A21") stage = s.pid;
        if (stage == 0) std::this_thread::sleep_for(50ms);
    }
    ASSERT_NE(stage, 0);
    ::kill(runnerPid, SIGKILL);
    int raw = 0;
    ASSERT_EQ(::waitpid(runnerPid, &raw, 0), runnerPid);
    // The stage ends with it; the lock goes with the last of them.
    std::optional<std::string> locked = runner::lockProgramFolder(tree.prog());
    for (int i = 0; i < 1200 && locked; ++i) {
        std::this_thread::sleep_for(50ms);
        locked = runner::lockProgramFolder(tree.prog());
    }
    EXPECT_FALSE(locked);
    runner::unlockProgramFolder(tree.prog());
    std::ifstream stat("/proc/" + std::to_string(stage) + "/stat");
    std::string line;
    std::getline(stat, line);
    EXPECT_TRUE(line.empty() || line.find(") Z ") != std::string::npos) << line;

    tree.behave("Tvr_A21", "ok");
    const runner::RunOutcome outcome = run(p);
    EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
}

// The mark of an interrupted run through sequences of runs on one corpus
// folder: it names the stage under way when a run stopped (on the disk
// before the stage starts, so that a runner that dies leaves it right),
// keeps the earliest stage when runs are interrupted in turn, is left as it
// was by a run stopped in Tvr_Debut, and goes after a good run that wrote
// that stage again. The result menus follow the steps it leaves whole.
namespace mark_sequences {

using Change = void (*)(PlanAnalyse&);
const Change whole = nullptr;
const Change fromB = [](PlanAnalyse& p) { p.EtapeA = 0; };
const Change fromC = [](PlanAnalyse& p) { p.EtapeA = p.EtapeB = 0; };
const Change toC = [](PlanAnalyse& p) { p.EtapeD = 0; };
const char* const fail = "fail ### erreur";

struct Run {
    const char* program;  // the stage that stops the run (or before which the runner stops it); null: a good run
    const char* action;   // the fake's action there; "kill": the runner dies during it
    Change change;
    const char* mark;  // the mark after the run ("" none)
    bool resultats;    // "Résultats" offered after it
    bool triCroise;    // "Analyse tri-croisé" offered after it
};
struct Case {
    const char* name;
    std::vector<Run> runs;
};

// Runs the plan of `run` to its end, or kills its runner once the stage it
// names has started, as when Tavelor is killed.
void runOrKill(e2e::InstallTree& t, const Run& run) {
    const PlanAnalyse p = t.writePlan("corpus.txt", "essai.pl", run.change);
    if (!run.program || std::string(run.action) != "kill") {
        if (run.program) t.behave(run.program, run.action);
        runner::RunEngine engine(t.request(p), nullptr, fastOptions());
        runner::PreparerAnalyse(engine.request());
        const runner::RunOutcome outcome = engine.runToEnd();
        EXPECT_EQ(outcome.analyseOk, run.program == nullptr) << outcome.failureText;
        return;
    }
    t.behave(run.program, "hang");
    const std::size_t before = t.starts().size();
    const pid_t runnerPid = ::fork();
    ASSERT_GE(runnerPid, 0);
    if (runnerPid == 0) {
        runner::RunEngine engine(t.request(p), nullptr, fastOptions());
        runner::PreparerAnalyse(engine.request());
        engine.runToEnd();
        ::_exit(0);
    }
    bool started = false;
    for (int i = 0; i < 2400 && !started; ++i) {
        const auto starts = t.starts();
        for (std::size_t k = before; k < starts.size(); ++k) started |= starts[k].program == run.program;
        if (!started) std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(started);
    ::kill(runnerPid, SIGKILL);
    int raw = 0;
    ASSERT_EQ(::waitpid(runnerPid, &raw, 0), runnerPid);
    // The next run waits for the lock that the stage holds until it dies.
    std::optional<std::string> locked = runner::lockProgramFolder(t.prog());
    for (int i = 0; i < 1200 && locked; ++i) {
        std::this_thread::sleep_for(50ms);
        locked = runner::lockProgramFolder(t.prog());
    }
    ASSERT_FALSE(locked);
    runner::unlockProgramFolder(t.prog());
}

// The real stages between fake first and last ones, with the sample corpus.
void installMarkTree(e2e::InstallTree& t) {
    t.installStages();
    t.installFake("Tvr_Debut");
    t.installFake("Tvr_Fin");
    t.writeCorpus("corpus.txt", kCorpus);
}

void check(const Case& c) {
    SCOPED_TRACE(c.name);
    e2e::InstallTree t;
    installMarkTree(t);
    t.write(t.corpusFile("A2_DICO"), "");
    t.write(t.corpusFile("A3_DICB"), "   1   7r   N chat\r\n");
    for (const Run& run : c.runs) {
        SCOPED_TRACE(run.program ? run.program : "good run");
        std::filesystem::remove(t.prog() + "/fake_stages.txt");
        runOrKill(t, run);
        const std::string path = t.corpusFile("Tvr_incomplet");
        const std::string bytes = t.exists(path) ? t.read(path) : "";
        EXPECT_EQ(bytes.substr(0, bytes.find('\n') + 1), *run.mark ? std::string(run.mark) + "\r\n" : "");
        const runner::ResultMenus menus = runner::resultMenus(t.corpusFolder());
        EXPECT_EQ(menus.interrompue, *run.mark != 0);
        EXPECT_EQ(menus.resultats, run.resultats);
        EXPECT_EQ(menus.triCroise, run.triCroise);
    }
}

TEST(RunMark, NamesTheStageUnderWayUntilAGoodRunWritesItAgain) {
    const Case cases[] = {
        {"interrupted in A", {{"Tvr_A22", fail, whole, "Tvr_A22", false, false}}},
        {"interrupted in B", {{"Tvr_B2", fail, whole, "Tvr_B2", true, true}}},
        {"interrupted in C, then a good run from C",
         {{"Tvr_C2", fail, whole, "Tvr_C2", true, true}, {nullptr, nullptr, fromC, "", true, true}}},
        {"interrupted in D, then a good run of C and D",
         {{"Tvr_D21", fail, whole, "Tvr_D21", true, true}, {nullptr, nullptr, fromC, "", true, true}}},
    };
    for (const Case& c : cases) check(c);
}

TEST(RunMark, ARunnerKilledDuringAStageLeavesThatStage) {
    const Case cases[] = {
        {"a runner killed in D", {{"Tvr_D1", "kill", whole, "Tvr_D1", true, true}}},
        {"a runner killed in A", {{"Tvr_A3", "kill", whole, "Tvr_A3", false, false}}},
        {"a runner killed in Tvr_Debut",
         {{"Tvr_D21", fail, whole, "Tvr_D21", true, true}, {"Tvr_Debut", "kill", fromC, "Tvr_D21", true, true}}},
    };
    for (const Case& c : cases) check(c);
}

TEST(RunMark, KeepsTheEarliestStageOfRunsInterruptedInTurn) {
    const Case cases[] = {
        {"runs interrupted in turn",
         {{"Tvr_B2", fail, whole, "Tvr_B2", true, true},
          {"Tvr_D1", fail, fromC, "Tvr_B2", true, true},
          {nullptr, nullptr, fromC, "Tvr_B2", true, true},
          {nullptr, nullptr, fromB, "", true, true}}},
        // Step A left incomplete: the run from B stops before Tvr_C1 would
        // classify tables that no result would be offered for.
        {"interrupted in A, then a run from B, stopped before Tvr_C1",
         {{"Tvr_A1", fail, whole, "Tvr_A1", false, false}, {"Tvr_C1", "ok", fromB, "Tvr_A1", false, false}}},
    };
    for (const Case& c : cases) check(c);
}

TEST(RunMark, AGoodOrAStoppedRunThatDidNotReachTheMarkLeavesIt) {
    const Case cases[] = {
        {"a good run that stops before the marked step",
         {{"Tvr_D3", fail, whole, "Tvr_D3", true, true},
          {nullptr, nullptr, toC, "Tvr_D3", true, true},
          {nullptr, nullptr, whole, "", true, true}}},
        {"stopped in Tvr_Debut",
         {{"Tvr_Debut", fail, whole, "", true, true},
          {"Tvr_D21", fail, whole, "Tvr_D21", true, true},
          {"Tvr_Debut", fail, fromC, "Tvr_D21", true, true}}},
    };
    for (const Case& c : cases) check(c);
}

// What the user is told of a run that did not end well: a stage's stop
// (a refusal of the corpus or the plan) with its message and what to
// change, an interruption with the step to run again from; two runs' files
// only where an earlier run's files lay in the folder.
TEST(RunMark, SaysAStopFromAnInterruptionAndMixedFromIncomplete) {
    struct Case {
        const char* name;
        bool earlier;         // result files of steps A and D of an earlier run lie in the folder
        const char* program;  // the stage that ends the run
        const char* action;
        std::vector<const char*> said, unsaid;
    };
    const Case cases[] = {
        {"a refusal in A in a fresh folder", false, "Tvr_A1", "fail ### A1: Ligne 3 trop longue",
         {"La dernière analyse de ce corpus s'est arrêtée pendant l'étape A sur ce message :\n"
          "### A1: Ligne 3 trop longue.\n",
          "Ses résultats ne sont pas proposés : ils sont incomplets.\n",
          "Changez ce que demande ce message, puis relancez l'analyse à partir de l'étape A."},
         {"mêler", "interrompue"}},
        {"a refusal in B over an earlier run's files", true, "Tvr_B3", "fail ### B3: Pas de partition possible",
         {"s'est arrêtée pendant l'étape B sur ce message :\n### B3: Pas de partition possible.\n",
          "ceux des étapes suivantes peuvent mêler deux analyses.",
          "Changez ce que demande ce message, puis relancez l'analyse à partir de l'étape B (de l'étape A si "
          "vous changez le corpus)."},
         {"incomplets"}},
        // Step C writes the files of its own treatment alone: the others
        // stay offered as their seals judge them.
        {"a stage killed in a fresh folder", false, "Tvr_C2", "crash",
         {"La classification 1.2.1 de ce corpus a été interrompue pendant l'étape C.\n",
          "Ses résultats ne sont pas proposés : ils sont incomplets.",
          "\nPour refaire cette classification, relancez l'analyse à partir de l'étape C."},
         {"mêler", "message"}},
        {"a runner killed over an earlier run's files", true, "Tvr_D1", "kill",
         {"a été interrompue pendant l'étape D.\n", "ceux de l'étape D peuvent mêler deux analyses."},
         {"incomplets"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::InstallTree t;
        installMarkTree(t);
        if (c.earlier) {
            t.write(t.corpusFile("A2_DICO"), "");
            t.write(t.corpusFile("&&_0/D1_UCE.121"), "");
        }
        runOrKill(t, {c.program, c.action, whole, c.program, false, false});
        const std::string said = runner::messageAnalyseInterrompue(t.corpusFolder());
        for (const char* text : c.said) EXPECT_NE(said.find(text), std::string::npos) << text << "\n" << said;
        for (const char* text : c.unsaid) EXPECT_EQ(said.find(text), std::string::npos) << text << "\n" << said;
    }
    // A stage stopped, then started again and killed: the new end is told,
    // not the old stop.
    e2e::InstallTree t;
    installMarkTree(t);
    runOrKill(t, {"Tvr_A21", "fail ### A2: refus", whole, "Tvr_A21", false, false});
    EXPECT_NE(runner::messageAnalyseInterrompue(t.corpusFolder()).find("### A2: refus"), std::string::npos);
    runOrKill(t, {"Tvr_A21", "crash", whole, "Tvr_A21", false, false});
    const std::string said = runner::messageAnalyseInterrompue(t.corpusFolder());
    EXPECT_EQ(said.rfind("La dernière analyse de ce corpus a été interrompue pendant l'étape A.", 0), 0u) << said;
    EXPECT_EQ(said.find("refus"), std::string::npos) << said;
}

// A run after a stop tells its own end: the earlier stop's stage, when this
// run started it again and went past it, is whole again; when it did not,
// the mark keeps its step, without the other run's message as this run's
// cause.
TEST(RunMark, AnEarlierStopIsNeverToldAsThisRunsCause) {
    struct Case {
        const char* name;
        Change second;          // the plan of the run after the stop
        const char* killed;     // the stage killed in it
        const char* mark;       // the mark it leaves
        const char* sentence;   // what is said first
    };
    const Case cases[] = {
        {"the stopped stage passed, then Tvr_Fin killed: every result is whole", whole, "Tvr_Fin", "", ""},
        {"the stopped stage not run again, then a later stage killed",
         [](PlanAnalyse& p) { p.OperationD2 = 0; }, "Tvr_D3", "Tvr_D24",
         "La dernière analyse de ce corpus a été interrompue pendant l'étape D."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::InstallTree t;
        installMarkTree(t);
        runOrKill(t, {"Tvr_D24", "fail ### D24: D2_sccr est introuvable", whole, "Tvr_D24", false, false});
        std::filesystem::remove(t.prog() + "/fake_stages.txt");
        const PlanAnalyse p = t.writePlan("corpus.txt", "essai.pl", c.second);
        t.behave(c.killed, "crash");
        runner::RunEngine engine(t.request(p), nullptr, fastOptions());
        runner::PreparerAnalyse(engine.request());
        const runner::RunOutcome outcome = engine.runToEnd();
        EXPECT_FALSE(outcome.analyseOk);
        EXPECT_EQ(outcome.failedProgram, c.killed);
        EXPECT_NE(outcome.failureText.find("signal"), std::string::npos) << outcome.failureText;
        if (!*c.mark) {
            EXPECT_FALSE(t.exists(t.corpusFile("Tvr_incomplet")));
            continue;
        }
        const std::string bytes = t.read(t.corpusFile("Tvr_incomplet"));
        EXPECT_EQ(bytes.substr(0, bytes.find('\n') + 1), std::string(c.mark) + "\r\n");
        const std::string said = runner::messageAnalyseInterrompue(t.corpusFolder());
        EXPECT_EQ(said.rfind(c.sentence, 0), 0u) << said;
        EXPECT_EQ(said.find("D2_sccr"), std::string::npos) << said;
    }
}

// Tvr_Fin writes only its summary and the run's report: a stop or a kill of
// it leaves every result whole, and no mark; an earlier mark that the run
// did not heal stays.
TEST(RunMark, AStopInTvrFinLeavesTheResultsWhole) {
    const Case cases[] = {
        {"Tvr_Fin killed, then a good run from C",
         {{"Tvr_Fin", "crash", whole, "", true, true}, {nullptr, nullptr, fromC, "", true, true}}},
        {"Tvr_Fin killed, then a good run of A to C",
         {{"Tvr_Fin", "crash", whole, "", true, true}, {nullptr, nullptr, toC, "", true, true}}},
        {"Tvr_Fin failed, then a good run of the whole plan",
         {{"Tvr_Fin", fail, whole, "", true, true}, {nullptr, nullptr, whole, "", true, true}}},
        {"Tvr_Fin failed after an earlier mark, then good runs",
         {{"Tvr_B2", fail, whole, "Tvr_B2", true, true},
          {"Tvr_Fin", fail, fromC, "Tvr_B2", true, true},
          {nullptr, nullptr, fromC, "Tvr_B2", true, true},
          {nullptr, nullptr, fromB, "", true, true}}},
    };
    for (const Case& c : cases) check(c);
}

// A cross-sort of steps C and D alone writes only its own treatment's files:
// its failure marks that cross-sort, which the other treatments' runs leave
// marked and its own good run clears; the other treatments stay offered and
// their runs end as good ones. A run over a mark of every treatment marks
// them all; a run from step A marks its own treatment in step C, the
// stages of which write only its files, and says whose run left a mark of
// step D.
TEST(RunMark, ACrossSortThatFailsMarksItselfAlone) {
    const Change crossUni = [](PlanAnalyse& p) {
        p.EtapeA = p.EtapeB = 0;
        p.C12 = "*uni_";
    };
    const Change crossLieu = [](PlanAnalyse& p) {
        p.EtapeA = p.EtapeB = 0;
        p.C12 = "*lieu_";
    };
    const char* const stop = "fail ### C1: La variable *uni_ n'a qu'une modalit\xE9 (*uni_seul)";
    struct Step {
        Change change;
        const char* failing;  // the stage that stops the run; null: a good run
        const char* mark;     // the first two lines of the mark after the run ("" none)
        bool concernsRun;     // the run's outcome tells of the mark
    };
    struct Sequence {
        const char* name;
        std::vector<Step> steps;
    };
    const Sequence sequences[] = {
        {"the cross-sort fails, other runs leave its mark, its own good run clears it",
         {{crossUni, "Tvr_C1", "Tvr_C1\r\narret seul tri=$uni_\r\n", true},
          {crossLieu, nullptr, "Tvr_C1\r\narret seul tri=$uni_\r\n", false},
          {fromC, nullptr, "Tvr_C1\r\narret seul tri=$uni_\r\n", false},
          {whole, nullptr, "Tvr_C1\r\narret seul tri=$uni_\r\n", false},
          {crossUni, nullptr, "", false}}},
        {"over a mark of every treatment", {{fromC, "Tvr_D1", "Tvr_D1\r\narret seul par=121\r\n", true},
                                             {crossUni, "Tvr_C1", "Tvr_C1\r\narret\r\n", true}}},
        {"a run from step A marks its own treatment in step C", {{[](PlanAnalyse& p) { p.C12 = "*uni_"; }, "Tvr_C1",
                                                                 "Tvr_C1\r\narret seul tri=$uni_\r\n", true}}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        e2e::InstallTree t;
        installMarkTree(t);
        t.write(t.corpusFile("A2_DICO"), "");
        t.write(t.corpusFile("A3_DICB"), "   1   7r   N chat\r\n");
        t.write(t.corpusFile("&&_0/C2_PROFp.121"), "");
        // The cross-sorts as their set-up lists them.
        t.write(t.corpusFile("&&_0/variables.txt"), "$uni_\r\n$lieu_\r\n");
        for (const Step& step : sequence.steps) {
            SCOPED_TRACE(step.failing ? step.failing : "good run");
            const PlanAnalyse p = t.writePlan("corpus.txt", "essai.pl", step.change);
            for (const char* program : {"Tvr_C1", "Tvr_D1"})
                t.behave(program, step.failing && std::string(step.failing) == program
                                      ? (std::string(program) == "Tvr_C1" ? stop : fail)
                                      : "ok");
            runner::RunEngine engine(t.request(p), nullptr, fastOptions());
            runner::PreparerAnalyse(engine.request());
            const runner::RunOutcome outcome = engine.runToEnd();
            EXPECT_EQ(outcome.analyseOk, step.failing == nullptr) << outcome.failureText;
            const std::string path = t.corpusFile("Tvr_incomplet");
            const std::string bytes = t.exists(path) ? t.read(path) : "";
            const std::size_t second = bytes.find('\n', bytes.find('\n') + 1);
            EXPECT_EQ(bytes.substr(0, second == std::string::npos ? bytes.size() : second + 1), step.mark);
            EXPECT_EQ(outcome.menus.interrompue, step.concernsRun);
            EXPECT_TRUE(outcome.menus.resultats);
            EXPECT_TRUE(outcome.menus.triCroise);
        }
    }

    // What Tavelor says of it: the cross-sort and its stop, the other
    // treatments still offered, nothing to change nor to run again.
    e2e::InstallTree t;
    installMarkTree(t);
    t.write(t.corpusFile("A2_DICO"), "");
    t.write(t.corpusFile("&&_0/variables.txt"), "$uni_\r\n");
    const PlanAnalyse p = t.writePlan("corpus.txt", "essai.pl", crossUni);
    t.behave("Tvr_C1", stop);
    runner::RunEngine engine(t.request(p), nullptr, fastOptions());
    runner::PreparerAnalyse(engine.request());
    engine.runToEnd();
    const std::string said = runner::messageAnalyseInterrompue(t.corpusFolder());
    for (const char* text :
         {"Le tri-croisé « *uni_ » de ce corpus s'est arrêté pendant l'étape C sur ce message :\n### C1: La "
          "variable *uni_ n'a qu'une modalité (*uni_seul).\n",
          "Ses résultats ne sont pas proposés : ils sont incomplets.\n",
          "Les autres traitements de ce corpus restent proposés."})
        EXPECT_NE(said.find(text), std::string::npos) << text << "\n" << said;
    for (const char* text : {"Changez", "Relancez", "étapes A et B"})
        EXPECT_EQ(said.find(text), std::string::npos) << text << "\n" << said;
    EXPECT_TRUE(runner::AnalyseInterrompue(t.corpusFolder(), "*uni_"));
    EXPECT_FALSE(runner::AnalyseInterrompue(t.corpusFolder(), "121"));
    EXPECT_FALSE(runner::AnalyseInterrompue(t.corpusFolder(), "*lieu_"));
}

// A classification of steps C and D alone whose factor analysis stops: its
// classes stay offered, and Tavelor says so with the values the stop names.
TEST(RunMark, AStopOfTheFactorAnalysisLeavesTheClassesOffered) {
    e2e::InstallTree t;
    installMarkTree(t);
    t.write(t.corpusFile("A2_DICO"), "");
    const PlanAnalyse p = t.writePlan("corpus.txt", "essai.pl", [](PlanAnalyse& plan) {
        plan.EtapeA = plan.EtapeB = 0;
        plan.C12 = "111";
        plan.CodeTraitement = "s";
    });
    t.behave("Tvr_C3", "fail ### C3: AFC : ERREUR DANS LES DONNEES... : trop peu de classes pour l'analyse "
                       "factorielle. Donnez C32 = 5 (Param\xE9trage expert, ligne C3), puis relancez l'analyse "
                       "\xE0 partir de l'\xE9tape C.");
    runner::RunEngine engine(t.request(p), nullptr, fastOptions());
    runner::PreparerAnalyse(engine.request());
    EXPECT_FALSE(engine.runToEnd().analyseOk);
    const auto mark = tvr::run_mark::read(t.corpusFolder());
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->treatment, "111");
    EXPECT_TRUE(tvr::run_mark::classificationWholeAtStop(*mark));
    const std::string said = runner::messageAnalyseInterrompue(t.corpusFolder(), p);
    for (const char* text :
         {"La classification 1.1.1 de ce corpus s'est arrêtée pendant l'étape C sur ce message :\n### C3: AFC",
          "Donnez C32 = 5", "\nSes classes restent proposées ; son analyse factorielle manque",
          "\nRelancez l'analyse à partir de l'étape C."})
        EXPECT_NE(said.find(text), std::string::npos) << text << "\n" << said;
    EXPECT_EQ(said.find("ne sont pas proposés"), std::string::npos) << said;
}

}  // namespace mark_sequences

TEST_F(RunInTree, IncompleteCorrespondenceListingIsDeleted) {
    tree.write("Analyses Tavelor/corpus/&&_0/C3_AFC.121", " AFC\r\n Valeurs propres\r\n");
    tree.write("Analyses Tavelor/corpus/&&_0/C3_AFC.111",
               " AFC\r\n Poids, inerties et pourcentages des colonnes :\r\n");
    const runner::RunOutcome outcome = run(plan());
    EXPECT_TRUE(outcome.afcDeleted);
    EXPECT_FALSE(tree.exists("Analyses Tavelor/corpus/&&_0/C3_AFC.121"));
    EXPECT_TRUE(tree.exists("Analyses Tavelor/corpus/&&_0/C3_AFC.111"));
}

// The QtCore driver, as the progress window uses it.
class RunnerInEventLoop : public RunInTree {
protected:
    // Runs to the end in the event loop; false when it did not end in time.
    bool runInLoop(runner::StageRunner& r) {
        runner::PreparerAnalyse(tree.request(planUsed));
        bool ended = false;
        QObject::connect(&r, &runner::StageRunner::finished, [&] { ended = true; });
        r.start();
        QElapsedTimer clock;
        clock.start();
        while (!ended && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return ended;
    }
    // The fake viewer logs its start asynchronously.
    bool waitForStartOf(const std::string& program, int milliseconds = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            for (const auto& s : tree.starts())
                if (s.program == program) return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return false;
    }

    int argc = 1;
    char arg0[8] = "e2e";
    char* argv[1] = {arg0};
    QCoreApplication app{argc, argv};
    PlanAnalyse planUsed;
};

TEST_F(RunnerInEventLoop, GoodRunStartsTheViewerInTheProgramFolder) {
    planUsed = plan();
    runner::StageRunner::Options o;
    o.engine = fastOptions();
    runner::StageRunner r(tree.request(planUsed), o);
    int lastValue = -1, lastMaximum = -1;
    QObject::connect(&r, &runner::StageRunner::progressChanged, [&](int v, int m) {
        lastValue = v;
        lastMaximum = m;
    });
    ASSERT_TRUE(runInLoop(r));
    EXPECT_TRUE(r.outcome().analyseOk) << r.outcome().failureText;
    EXPECT_EQ(lastValue, 21);
    EXPECT_EQ(lastMaximum, 21);
    EXPECT_TRUE(r.viewerStarted());
    ASSERT_TRUE(waitForStartOf("Rirazuz"));
    const e2e::Start viewer = tree.starts().back();
    EXPECT_EQ(viewer.argumentCount, 0);
    EXPECT_EQ(viewer.workingFolder, std::filesystem::canonical(tree.prog()).string());
    ASSERT_FALSE(viewer.rest.empty());
    EXPECT_EQ(viewer.rest[0], tree.corpusFolder());  // "init.txt" line 1
}

// The real programs of step A, and the folder emptied of its files while
// Tvr_Fin runs: the run is no success, says so once, and the viewer is not
// started on what is left.
TEST_F(RunnerInEventLoop, ResultsDeletedDuringTheRunStartNoViewer) {
    for (const char* program : {"Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3"})
        if (!tree.installReal(program)) GTEST_SKIP() << "the build has no " << program;
    tree.writeCorpus("corpus.txt", e2e::InstallTree::sampleCorpus("small_fr.txt"));
    tree.installFake("Tvr_Fin");
    tree.behave("Tvr_Fin", "drop *");
    planUsed = plan([](PlanAnalyse& p) { p.EtapeB = p.EtapeC = p.EtapeD = 0; });
    runner::StageRunner::Options o;
    o.engine = fastOptions();
    runner::StageRunner r(tree.request(planUsed), o);
    QStringList shown;
    QObject::connect(&r, &runner::StageRunner::statusFailure, [&](const QString& text) { shown << text; });
    ASSERT_TRUE(runInLoop(r));
    EXPECT_FALSE(r.outcome().analyseOk);
    ASSERT_EQ(shown.size(), 1);
    // The files of step A, its record of handed values and the key list that
    // classed its forms.
    EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8("### 11 fichiers de résultats écrits par l'analyse ont disparu")))
        << shown[0].toStdString();
    EXPECT_FALSE(r.viewerStarted());
    EXPECT_FALSE(waitForStartOf("Rirazuz", 500));
    EXPECT_FALSE(r.outcome().menus.resultats);
}

TEST_F(RunnerInEventLoop, FailedRunShowsItsStatusOnceAndStartsNoViewer) {
    planUsed = plan();
    tree.behave("Tvr_B2", "fail ### B2: Pas assez de formes");
    runner::StageRunner::Options o;
    o.engine = fastOptions();
    runner::StageRunner r(tree.request(planUsed), o);
    QStringList shown;
    QObject::connect(&r, &runner::StageRunner::statusFailure, [&](const QString& text) { shown << text; });
    ASSERT_TRUE(runInLoop(r));
    EXPECT_EQ(shown, QStringList{"### ARRET DU PROGRAMME ###\n### B2: Pas assez de formes"});
    EXPECT_FALSE(r.viewerStarted());
    EXPECT_FALSE(waitForStartOf("Rirazuz", 1000));
    EXPECT_FALSE(reportExists());
}

TEST_F(RunnerInEventLoop, AnnulerEndsTheRunningStage) {
    planUsed = plan();
    tree.behave("Tvr_A21", "hang");
    runner::StageRunner r(tree.request(planUsed));
    int failures = 0;
    QObject::connect(&r, &runner::StageRunner::statusFailure, [&] { ++failures; });
    // "Annuler" once the stage is running for sure (it has logged its start).
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (const e2e::Start& s : tree.starts())
            if (s.program == "Tvr_A21") {
                watch.stop();
                r.cancel();
            }
    });
    QObject::connect(&r, &runner::StageRunner::stageStarted, [&](const QString& program) {
        if (program == "Tvr_A21") watch.start();
    });
    ASSERT_TRUE(runInLoop(r));
    EXPECT_TRUE(r.outcome().cancelled);
    EXPECT_FALSE(r.outcome().analyseOk);
    EXPECT_EQ(r.outcome().started.back(), "Tvr_A21");
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(r.viewerStarted());
    EXPECT_FALSE(reportExists());
    // The report of the interrupted run is kept, without an end.
    EXPECT_EQ(runsEnded(keptReports()), (std::vector<bool>{false}));
    const auto starts = tree.starts();
    const auto a21 = std::find_if(starts.begin(), starts.end(),
                                  [](const e2e::Start& s) { return s.program == "Tvr_A21"; });
    ASSERT_NE(a21, starts.end());
    EXPECT_EQ(::kill(a21->pid, 0), -1);  // ended and reaped
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(RunnerInEventLoop, AnnulerLeavesNoWorkFileOfTheEndedStage) {
    planUsed = plan();
    tree.behave("Tvr_B1", "hang");
    runner::StageRunner r(tree.request(planUsed));
    QObject::connect(&r, &runner::StageRunner::stageStarted, [&](const QString& program) {
        if (program != "Tvr_B1") return;
        // What Tvr_B1 leaves beside the dictionary when it is ended while it
        // sorts, and the start time of the run that only Tvr_Fin removes.
        tree.write(tree.corpusFile("A3_DICB.tmp"), "");
        tree.write("base/Tvr/Prog/Temps_calcul_total", "12");
        r.cancel();
    });
    ASSERT_TRUE(runInLoop(r));
    EXPECT_TRUE(r.outcome().cancelled);
    EXPECT_EQ(r.outcome().started.back(), "Tvr_B1");
    EXPECT_FALSE(tree.exists(tree.corpusFile("A3_DICB.tmp")));
    EXPECT_FALSE(tree.exists("base/Tvr/Prog/Temps_calcul_total"));
    EXPECT_FALSE(markersLeft(tree.prog()));
}

TEST_F(RunnerInEventLoop, AnnulerBeforeTheStartRunsNoStage) {
    planUsed = plan();
    runner::StageRunner r(tree.request(planUsed));
    r.cancel();
    ASSERT_TRUE(runInLoop(r));
    EXPECT_TRUE(r.outcome().cancelled);
    EXPECT_TRUE(r.outcome().started.empty());
}

}  // namespace
