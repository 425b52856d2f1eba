#include "main/runner/replaced_treatments.h"
#include "main/runner/step_b_check.h"
#include "main/runner/treatments.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plan/plan.h"
#include "stages/common/seal.h"
#include "tests/support/step_b_files.h"
#include "tests/support/temp_folder.h"

namespace runner {
namespace {

using tvr::testing::kTraceB2Run;
using tvr::testing::kTraceB3Run;
using tvr::testing::kTraceMean;
using tvr::testing::traceTable;

struct Table {
    char digit;
    int length;
    int units;
    int uce;
};

// A run that makes the results of the operations `ops` of steps A and B
// with the settings of `plan` notes them as each operation ends.
void madeBy(const PlanAnalyse& plan, std::initializer_list<const char*> ops = {"A1", "A2", "A3", "B1", "B3"}) {
    for (const char* op : ops) EXPECT_TRUE(recordOperationMade(plan.DossierCorpus, plan, op)) << op;
}

// The standard plan of "essai.pl" on the corpus folder "c/", whose analysis
// folder holds the tables given and "B1_dim" with 12 u.c.e., and whose trace
// holds the lines given. The run that made the results noted its settings
// (noted as the first check comes, once the test has written them), or,
// for an analysis made before the record, not.
class Folder {
public:
    explicit Folder(bool recorded = true) : recorded_(recorded) {
        PlanStandard(plan);
        plan.DossierCorpus = tmp.folder("c");
        plan.FichierPlan = "essai.pl";
        std::filesystem::create_directories(tmp.path("c"));
        tvr::testing::writeB1Dim(tmp.path("c/&&_0"), 12);
        made_ = plan;
    }
    void table(const Table& t) { tvr::testing::writeStepBTable(tmp.path("c/&&_0"), t.digit, t.length, t.units, t.uce); }
    void trace(const std::vector<std::string>& lines) { tmp.write_lines("prog/TVR_t_essai.pl", lines); }
    // What the analysis records of its last Tvr_B1: its mean of forms per u.c.e.
    void record(int mean, int selected = 12) { tvr::testing::writeB1Val(tmp.path("c/&&_0"), mean, selected); }
    // Every file of the folder sealed as its stage would (Tvr_sceaux).
    void seal() {
        io::seal::Table table;
        table.analysis = "analyse";
        for (const auto& e : std::filesystem::recursive_directory_iterator(tmp.path("c"))) {
            if (!e.is_regular_file()) continue;
            const std::string name = std::filesystem::relative(e.path(), tmp.path("c")).generic_string();
            if (!io::seal::is_sealed_name(name) || name.find("Tvr_") != std::string::npos) continue;
            io::seal::Entry entry;
            entry.analysis = table.analysis;
            entry.name = name;
            entry.writer = name.find("B3_") != std::string::npos ? "B3" : name.find("B2_") != std::string::npos ? "B2" : "B1";
            EXPECT_TRUE(io::seal::hash_file(e.path().string(), entry.size, entry.hash));
            table.entries.push_back(entry);
        }
        tmp.write("c/Tvr_sceaux", io::seal::table_text(table));
    }
    std::optional<StepBOutOfStep> check() {
        if (recorded_) madeBy(made_);
        recorded_ = false;
        return stepBOutOfStep(plan.DossierCorpus, tmp.path("prog"), plan);
    }

    tvr::testing::TempFolder tmp;
    PlanAnalyse plan;

private:
    bool recorded_;
    PlanAnalyse made_;
};

TEST(StepBOutOfStep, NamesEveryTableThatIsNotTheAnalysissOwn) {
    struct Case {
        const char* what;
        std::vector<Table> tables;
        int mean;  // "$B17" of the analysis's record; 0: no record (an earlier version)
        void (*change)(PlanAnalyse&);
        std::vector<const char*> said;  // empty: in step
        bool runStepBAgain;
    };
    const Case cases[] = {
        {"the tables of the analysis's last step B", {{'1', 23, 6, 12}, {'2', 26, 5, 12}}, 25, nullptr, {}, true},
        {"a cross-sort crosses no table", {}, 0, [](PlanAnalyse& p) { p.C12 = "*lieu_"; }, {}, true},
        {"a simple classification crosses its one table", {{'1', 23, 6, 12}}, 25,
         [](PlanAnalyse& p) { p.C12 = "111"; }, {}, true},
        // A simple classification on the u.c.i. rewrote the first table.
        {"one table of another length", {{'1', 3000, 6, 12}, {'2', 26, 5, 12}}, 25, nullptr,
         {"B2_donn.1 : 3000 mots par u.c., le plan en demande 23"}, true},
        {"a table of one word per u.c.", {{'1', 1, 6, 12}, {'2', 26, 5, 12}}, 25, nullptr,
         {"B2_donn.1 : 1 mot par u.c., le plan en demande 23"}, true},
        // A table missing is left to Tvr_C1, which names it, unless the
        // seals say that the analysis's step B never made it (below).
        {"a table missing", {{'1', 23, 6, 12}}, 25, [](PlanAnalyse& p) { p.EtapeB = 0; }, {}, true},
        {"a table missing that the run's own step B was to write", {{'1', 23, 6, 12}}, 25, nullptr, {}, true},
        // The automatic lengths follow the mean that the analysis recorded.
        {"tables of another mean", {{'1', 14, 9, 12}, {'2', 14, 9, 12}}, 25, nullptr,
         {"B2_donn.1 : 14 mots par u.c., le plan en demande 23", "B2_donn.2 : 14 mots par u.c., le plan en demande 26"},
         true},
        {"lengths the plan no longer asks for", {{'1', 23, 6, 12}, {'2', 26, 5, 12}}, 25,
         [](PlanAnalyse& p) { p.B21 = 30; }, {"B2_donn.1 : 23 mots par u.c., le plan en demande 30"}, true},
        {"tables of other u.c.e.", {{'1', 23, 6, 14}, {'2', 26, 5, 12}}, 25, nullptr,
         {"B2_donn.1 : il porte sur 14 u.c.e., l'\xC3\xA9tape B en a s\xC3\xA9lectionn\xC3\xA9 12"}, true},
        {"the plan makes no second table", {{'1', 3000, 6, 12}, {'2', 26, 5, 12}}, 25,
         [](PlanAnalyse& p) {
             p.B21 = 3000;
             p.B22 = 0;
             p.TablesCDH[1] = 0;
         },
         {"B2_donn.2 : le plan ne calcule pas ce tableau", "Changez l'identificateur",
          "puis relancez l'analyse \xC3\xA0 partir de l'\xC3\xA9tape C."},
         false},
        // An identifier naming a table that the plan does not compute is
        // refused whether or not a file of that table lies there.
        {"an identifier naming a table the plan does not compute, no file of it",
         {{'1', 23, 6, 12}, {'2', 26, 5, 12}}, 25, [](PlanAnalyse& p) { p.C12 = "131"; },
         {"B2_donn.3 : le plan ne calcule pas ce tableau", "Changez l'identificateur",
          "puis relancez l'analyse \xC3\xA0 partir de l'\xC3\xA9tape C."},
         false},
        {"an identifier naming a table the plan does not classify, no file of it",
         {{'1', 23, 6, 12}, {'2', 26, 5, 12}}, 25, [](PlanAnalyse& p) { p.TablesCDH[1] = 0; },
         {"B2_donn.2 : le plan ne classe pas ce tableau"}, false},
        // An analysis made before the record of the mean: its explicit
        // lengths are checked, its automatic ones cannot be.
        {"no record of the mean, automatic lengths", {{'1', 23, 6, 12}, {'2', 26, 5, 12}}, 0, nullptr, {}, true},
        {"no record of the mean, an explicit length", {{'1', 23, 6, 12}, {'2', 26, 5, 12}}, 0,
         [](PlanAnalyse& p) { p.B22 = 40; }, {"B2_donn.2 : 26 mots par u.c., le plan en demande 40"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        for (const Table& t : c.tables) f.table(t);
        if (c.mean) f.record(c.mean);
        if (c.change) c.change(f.plan);
        const std::optional<StepBOutOfStep> out = f.check();
        if (c.said.empty()) {
            EXPECT_FALSE(out) << out->message;
            continue;
        }
        ASSERT_TRUE(out);
        for (const char* said : c.said) EXPECT_NE(out->message.find(said), std::string::npos) << said << "\n" << out->message;
        EXPECT_EQ(out->runStepBAgain, c.runStepBAgain);
        EXPECT_EQ(out->message.find("### L'\xC3\xA9tape C n'a pas \xC3\xA9t\xC3\xA9 lanc\xC3\xA9" "e"), 0u) << out->message;
        EXPECT_EQ(out->message.find("autre analyse"), std::string::npos) << out->message;
    }
}

// The running plan's trace is never read: one left by the plan's own run of
// step B on an earlier state of the analysis (another plan, or this one
// from step A, ran since), or by a run of another corpus, says nothing of
// the tables; the analysis's own record does.
TEST(StepBOutOfStep, ThePlansTraceSaysNothingOfTheTables) {
    const std::vector<std::vector<std::string>> traces = {
        {kTraceMean, kTraceB2Run, traceTable('1', 14, 9), traceTable('2', 14, 9), kTraceB3Run},
        {"$B17 Nbre fa / u.c.e.  :   15", "$B19 Nbre d'u.c.e. sel.:   30", "$B14 Nbre de lignes de B1_DICB :  999",
         kTraceB2Run, traceTable('1', 14, 9)},
        {kTraceMean, kTraceB2Run, traceTable('1', 23, 6), traceTable('2', 26, 5)},  // not classified since
    };
    for (const char* c12 : {"121", "111", "*lieu_"}) {
        for (const std::vector<std::string>& trace : traces) {
            SCOPED_TRACE(std::string(c12) + " " + trace[0]);
            Folder f;
            f.table({'1', 23, 6, 12});
            f.table({'2', 26, 5, 12});
            f.tmp.write("c/&&_0/B1_DICB", "   1 forme\r\n   2 autre\r\n");
            f.record(25);
            f.seal();
            f.trace(trace);
            f.plan.C12 = c12;
            f.plan.EtapeA = f.plan.EtapeB = 0;
            const std::optional<StepBOutOfStep> out = f.check();
            EXPECT_FALSE(out) << out->message;
        }
    }
}

// With the seals of the folder: a table of the plan that the analysis's
// last step B did not make (no seal of it) is named before the run; one it
// made and that is gone since is left to Tvr_C1, which names it. A
// selection of another run than the values the analysis recorded is named
// for a cross-sort.
TEST(StepBOutOfStep, WhatTheAnalysisRecordsOfItsLastStepB) {
    {
        Folder f;
        f.table({'1', 23, 6, 12});
        f.record(25);
        f.seal();
        f.plan.EtapeB = 0;
        const std::optional<StepBOutOfStep> out = f.check();
        ASSERT_TRUE(out);
        EXPECT_NE(out->message.find("B2_donn.2 : n'est pas dans le dossier, la derni\xC3\xA8re \xC3\xA9tape B de "
                                    "cette analyse ne l'a pas calcul\xC3\xA9"),
                  std::string::npos)
            << out->message;
        EXPECT_TRUE(out->runStepBAgain);
    }
    {
        Folder f;
        f.table({'1', 23, 6, 12});
        f.table({'2', 26, 5, 12});
        f.record(25);
        f.seal();
        std::filesystem::remove(f.tmp.path("c/&&_0/B2_donn.2"));
        f.plan.EtapeB = 0;
        EXPECT_FALSE(f.check());
    }
    {
        Folder f;
        f.record(25, 10);
        f.plan.C12 = "*lieu_";
        const std::optional<StepBOutOfStep> out = f.check();
        ASSERT_TRUE(out);
        EXPECT_NE(out->message.find("B1_dim : 12 u.c.e. s\xC3\xA9lectionn\xC3\xA9" "es dans le dossier, 10 \xC3\xA0 la "
                                    "derni\xC3\xA8re \xC3\xA9tape B de cette analyse (B1_val)"),
                  std::string::npos)
            << out->message;
        EXPECT_TRUE(out->runStepBAgain);
    }
}

// With automatic lengths and no run of step B in the trace, neither the
// lengths nor the trace can tell a classification of another table: only
// the u.c. that it classifies, more than the table holds.
// Every setting of steps A and B that the tables depend on is the one with
// which its operation last made the results in the folder, as the run that
// made them recorded it; each other one is named as a unit length is.
TEST(StepBOutOfStep, EverySettingThatTheTablesDependOnIsChecked) {
    struct Case {
        const char* what;
        void (*change)(PlanAnalyse&);
        const char* said;  // nullptr: in step
        const char* advice;
        bool runStepBAgain;
        const char* box = nullptr;  // the change in the simplified form's words
    };
    const Case cases[] = {
        {"the settings of the run", nullptr, nullptr, nullptr, true},
        {"B16 from 0 to 15", [](PlanAnalyse& p) { p.B16 = 15; },
         "B16 (nombre d'occurrences par u.c.e.) : 0 \xC3\xA0 la derni\xC3\xA8re \xC3\xA9tape B, le plan en "
         "demande 15",
         "Relancez l'analyse \xC3\xA0 partir de l'\xC3\xA9tape B.", true},
        {"B12", [](PlanAnalyse& p) { p.B12 = 6; }, "B12 (fr\xC3\xA9quence minimale d'une forme analys\xC3\xA9" "e) : 4",
         "Relancez l'analyse \xC3\xA0 partir de l'\xC3\xA9tape B.", true},
        {"B31, the classes of step B's classification", [](PlanAnalyse& p) { p.B31 = 12; },
         "B31 (nombre de classes terminales par classification) : 10 \xC3\xA0 la derni\xC3\xA8re \xC3\xA9tape B, "
         "le plan en demande 12",
         "Relancez l'analyse \xC3\xA0 partir de l'\xC3\xA9tape B.", true},
        {"the lemmatisation, a setting of step A", [](PlanAnalyse& p) { p.A21 = 0; p.A22 = 5; },
         "A21 (traitement des formes) : 3 \xC3\xA0 la derni\xC3\xA8re \xC3\xA9tape A, le plan en demande 0",
         "Relancez l'analyse \xC3\xA0 partir de l'\xC3\xA9tape A.", false,
         "\xC2\xAB Lemmatisation \xC2\xBB (formulaire simplifi\xC3\xA9) : coch\xC3\xA9" "e \xC3\xA0 la derni\xC3\xA8re "
         "\xC3\xA9tape A, d\xC3\xA9" "coch\xC3\xA9" "e dans le plan"},
        // Another marking of line ends: the box of lines as u.c.e. stays unticked.
        {"line ends marked otherwise", [](PlanAnalyse& p) { p.A12 = 1; },
         "A12 (marquage des fins de lignes) : 0 \xC3\xA0 la derni\xC3\xA8re \xC3\xA9tape A, le plan en demande 1",
         "Relancez l'analyse \xC3\xA0 partir de l'\xC3\xA9tape A.", false},
        {"lines of text as u.c.e.", [](PlanAnalyse& p) { p.A12 = 3; },
         "A12 (marquage des fins de lignes) : 0 \xC3\xA0 la derni\xC3\xA8re \xC3\xA9tape A, le plan en demande 3",
         "Relancez l'analyse \xC3\xA0 partir de l'\xC3\xA9tape A.", false,
         "\xC2\xAB Prendre les lignes du texte comme u.c.e. \xC2\xBB (formulaire simplifi\xC3\xA9) : "
         "d\xC3\xA9" "coch\xC3\xA9" "e \xC3\xA0 la derni\xC3\xA8re \xC3\xA9tape A, coch\xC3\xA9" "e dans le plan"},
        // A cross-sort crosses step B's selection, not its classifications.
        {"a cross-sort, B16", [](PlanAnalyse& p) { p.C12 = "*lieu_"; p.B16 = 15; },
         "B16 (nombre d'occurrences par u.c.e.) : 0", "Relancez l'analyse \xC3\xA0 partir de l'\xC3\xA9tape B.",
         true},
        {"a cross-sort, B31", [](PlanAnalyse& p) { p.C12 = "*lieu_"; p.B31 = 12; }, nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        f.table({'1', 23, 6, 12});
        f.table({'2', 26, 5, 12});
        f.record(25);
        // The run of steps A and B that made the results.
        for (const char* name : {"c/A1_STC", "c/A2_DICO", "c/A3_is"}) f.tmp.write(name, "x");
        if (c.change) c.change(f.plan);
        const std::optional<StepBOutOfStep> out = f.check();
        if (!c.said) {
            EXPECT_FALSE(out) << out->message;
            continue;
        }
        ASSERT_TRUE(out);
        EXPECT_NE(out->message.find("\n- " + std::string(c.said)), std::string::npos) << out->message;
        EXPECT_EQ(out->message.substr(out->message.rfind('\n') + 1), c.advice) << out->message;
        EXPECT_EQ(out->runStepBAgain, c.runStepBAgain);
        EXPECT_FALSE(out->settingsUnknown);
        const bool boxSaid = out->message.find("formulaire simplifi") != std::string::npos;
        EXPECT_EQ(boxSaid, c.box != nullptr) << out->message;
        if (c.box) {
            EXPECT_NE(out->message.find("\n- " + std::string(c.box)), std::string::npos) << out->message;
        }
        // Run again from the step named: the settings are the plan's.
        if (c.runStepBAgain) madeBy(f.plan, {"B1", "B3"});
        else madeBy(f.plan);
        EXPECT_FALSE(f.check());
    }
}

// The settings stand for the results that their run made, named by their
// content: a run prepared but stopped before an operation ran leaves that
// operation's results with the settings of its run before; results that a
// run made without noting them (Tavelor killed as the stage ended), and a
// folder whose runs noted nothing (made before the record), have settings
// that nothing tells: only a run of step B makes its tables known.
TEST(StepBOutOfStep, TheSettingsOfARunThatDidNotReachAnOperationAreNotItsResults) {
    Folder f(false);
    f.table({'1', 23, 6, 12});
    f.table({'2', 26, 5, 12});
    f.plan.B16 = 15;
    const auto unknown = [&f](const char* what) {
        SCOPED_TRACE(what);
        const std::optional<StepBOutOfStep> out = f.check();
        ASSERT_TRUE(out);
        EXPECT_TRUE(out->settingsUnknown);
        EXPECT_TRUE(out->runStepBAgain);
        EXPECT_EQ(out->message.find("### L'\xC3\xA9tape C n'a pas \xC3\xA9t\xC3\xA9 lanc\xC3\xA9" "e : rien ne dit que "
                                    "les tableaux"),
                  0u)
            << out->message;
        EXPECT_NE(out->message.find("\n- B11 \xC3\xA0 B17 (op\xC3\xA9ration B1) et B31, B32 (op\xC3\xA9ration B3) : la "
                                    "derni\xC3\xA8re \xC3\xA9tape B ne les a pas not\xC3\xA9s"),
                  std::string::npos)
            << out->message;
    };
    unknown("an analysis made before the record");
    // A run of steps C and D alone writes no record.
    PlanAnalyse cd = f.plan;
    cd.EtapeA = cd.EtapeB = 0;
    ASSERT_TRUE(recordStepsABSettings(cd.DossierCorpus, cd));
    EXPECT_FALSE(f.tmp.exists("c/&&_0/Tvr_reglages_AB"));
    unknown("a run of steps C and D since");
    ASSERT_TRUE(recordStepsABSettings(f.plan.DossierCorpus, f.plan));
    unknown("a run of step B prepared, nothing made");
    madeBy(f.plan, {"B1", "B3"});
    ASSERT_FALSE(f.check());
    // The next run asks for 20 and stops before Tvr_B1: the tables stay those of 15.
    f.plan.B16 = 20;
    ASSERT_TRUE(recordStepsABSettings(f.plan.DossierCorpus, f.plan));
    std::optional<StepBOutOfStep> out = f.check();
    ASSERT_TRUE(out);
    EXPECT_NE(out->message.find("B16 (nombre d'occurrences par u.c.e.) : 15 \xC3\xA0 la derni\xC3\xA8re "
                                "\xC3\xA9tape B, le plan en demande 20"),
              std::string::npos)
        << out->message;
    // A run of steps C and D alone, refused, changes nothing of the record.
    const std::string record = f.tmp.read("c/&&_0/Tvr_reglages_AB");
    cd = f.plan;
    cd.EtapeA = cd.EtapeB = 0;
    ASSERT_TRUE(recordStepsABSettings(cd.DossierCorpus, cd));
    EXPECT_TRUE(f.check());
    EXPECT_EQ(f.tmp.read("c/&&_0/Tvr_reglages_AB"), record);
    // Tvr_B3 classified the tables again and nothing noted it: nothing
    // tells its settings, the record is older than its results.
    f.tmp.write("c/&&_0/B3_rcdh.2", f.tmp.read("c/&&_0/B3_rcdh.2") + " ");
    out = f.check();
    ASSERT_TRUE(out);
    EXPECT_NE(out->message.find("\n- B31, B32 (op\xC3\xA9ration B3) : le fichier &&_0/Tvr_reglages_AB est plus "
                                "ancien que les r\xC3\xA9sultats de l'\xC3\xA9tape B du dossier"),
              std::string::npos)
        << out->message;
}

// The record names the results by their content, never by the files'
// times: the folder copied file by file in name order with new times (as
// "rsync -r" or "cp -r" leave it), or its files touched, reads as the
// original.
TEST(StepBOutOfStep, ACopiedOrTouchedFolderReadsAsTheOriginal) {
    namespace fs = std::filesystem;
    Folder f;
    f.table({'1', 23, 6, 12});
    f.table({'2', 26, 5, 12});
    for (const char* name : {"c/A1_STC", "c/A2_DICO", "c/A3_is"}) f.tmp.write(name, "x");
    ASSERT_FALSE(f.check());
    f.plan.B16 = 15;
    const std::optional<StepBOutOfStep> original = f.check();
    ASSERT_TRUE(original);
    ASSERT_FALSE(original->settingsUnknown);

    // The copy: every file in name order, each time set to a time of its own.
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(f.tmp.path("c")))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), f.tmp.path("c")));
    std::sort(files.begin(), files.end());
    const auto now = fs::file_time_type::clock::now();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path to = fs::path(f.tmp.path("copie")) / files[i];
        fs::create_directories(to.parent_path());
        fs::copy_file(fs::path(f.tmp.path("c")) / files[i], to);
        // The record first, the results later or earlier.
        fs::last_write_time(to, now - std::chrono::hours(3) * static_cast<int>(i % 3));
    }
    PlanAnalyse copied = f.plan;
    copied.DossierCorpus = f.tmp.folder("copie");
    const auto checkOf = [&](const PlanAnalyse& p) { return stepBOutOfStep(p.DossierCorpus, f.tmp.path("prog"), p); };
    std::optional<StepBOutOfStep> out = checkOf(copied);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->message, original->message);
    copied.B16 = 0;
    EXPECT_FALSE(checkOf(copied)) << checkOf(copied)->message;
    // Touched: the same.
    for (const fs::path& name : files)
        fs::last_write_time(fs::path(f.tmp.path("copie")) / name, now + std::chrono::hours(1));
    fs::last_write_time(f.tmp.path("copie/&&_0/Tvr_reglages_AB"), now + std::chrono::hours(2));
    EXPECT_FALSE(checkOf(copied));
}

// A record of the version before: per operation the settings its last run
// prepared and those of the results before it. Both equal, or nothing
// before (the first run), they stand; two that differ tell nothing, since
// only the files' times told them apart. The next run of step A or B
// writes it in the current form, keeping what it told.
TEST(StepBOutOfStep, AnOlderRecordTellsWhatItsColumnsAgreeOn) {
    struct Case {
        const char* what;
        const char* b1;  // the line of operation B1
        bool unknown;
    };
    const Case cases[] = {
        {"both columns the same", "B1\t0 4 0 1 1 0 1\t0 4 0 1 1 0 1", false},
        {"the first run", "B1\t0 4 0 1 1 0 1\t", false},
        {"a change of B16 since", "B1\t0 4 0 1 1 15 1\t0 4 0 1 1 0 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f(false);
        f.table({'1', 23, 6, 12});
        f.table({'2', 26, 5, 12});
        f.tmp.write("c/&&_0/Tvr_reglages_AB", std::string(c.b1) + "\r\nB3\t10 4\t10 4\r\n");
        const auto said = [&f] {
            const std::optional<StepBOutOfStep> out = f.check();
            return out ? out->message : std::string();
        };
        const std::string first = said();
        EXPECT_EQ(first.find("rien ne dit") != std::string::npos, c.unknown) << first;
        if (!c.unknown) {
            EXPECT_EQ(first, "");
        }
        // A run of step A converts it and says the same of step B.
        PlanAnalyse a = f.plan;
        a.EtapeB = a.EtapeC = a.EtapeD = 0;
        ASSERT_TRUE(recordStepsABSettings(a.DossierCorpus, a));
        EXPECT_EQ(f.tmp.read("c/&&_0/Tvr_reglages_AB").rfind("reglages 3\r\n", 0), 0u);
        EXPECT_EQ(said(), first);
    }
}

// An analysis made before the record: what nothing tells is said as such,
// beside what the tables themselves show out of step.
TEST(StepBOutOfStep, AnAnalysisMadeBeforeTheRecordIsToldApartFromOneOutOfStep) {
    struct Case {
        const char* what;
        void (*change)(PlanAnalyse&);
        const char* heading;
        std::vector<const char*> said, unsaid;
        bool settingsUnknown;
    };
    const Case cases[] = {
        {"a classification", nullptr, "rien ne dit que les tableaux de l'\xC3\xA9tape B du dossier sont ceux que "
         "croise la classification 1.2.1 de ce plan.", {"(op\xC3\xA9ration B1)", "(op\xC3\xA9ration B3)"}, {}, true},
        // A cross-sort crosses the selection of step B, not its classifications.
        {"a cross-sort", [](PlanAnalyse& p) { p.C12 = "*lieu_"; },
         "rien ne dit que les r\xC3\xA9sultats de l'\xC3\xA9tape B du dossier sont ceux que croise le tri-crois\xC3\xA9 "
         "\xC2\xAB *lieu_ \xC2\xBB de ce plan.",
         {"(op\xC3\xA9ration B1)"}, {"(op\xC3\xA9ration B3)"}, true},
        {"a length the tables do not have", [](PlanAnalyse& p) { p.B21 = 30; },
         "les tableaux de l'\xC3\xA9tape B du dossier ne sont pas ceux que croise la classification 1.2.1 de ce plan.",
         {"(op\xC3\xA9ration B1)", "B2_donn.1 : 23 mots par u.c., le plan en demande 30"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f(false);
        f.table({'1', 23, 6, 12});
        f.table({'2', 26, 5, 12});
        if (c.change) c.change(f.plan);
        const std::optional<StepBOutOfStep> out = f.check();
        ASSERT_TRUE(out);
        EXPECT_EQ(out->message.find("### L'\xC3\xA9tape C n'a pas \xC3\xA9t\xC3\xA9 lanc\xC3\xA9" "e : " +
                                    std::string(c.heading)),
                  0u)
            << out->message;
        for (const char* said : c.said) EXPECT_NE(out->message.find(said), std::string::npos) << said;
        for (const char* said : c.unsaid) EXPECT_EQ(out->message.find(said), std::string::npos) << said;
        EXPECT_EQ(out->settingsUnknown, c.settingsUnknown);
        EXPECT_TRUE(out->runStepBAgain);
        EXPECT_EQ(out->message.substr(out->message.rfind('\n') + 1), kRunStepBAgain);
    }
}

// The record of the settings deleted, cut, changed or put back from an
// older copy: named as such, with step B whose run writes it again, never
// read as other settings nor taken for an analysis of an earlier version.
TEST(StepBOutOfStep, TheSettingsRecordDamagedIsNamedWithTheStepThatWritesIt) {
    const std::string deleted = "n'est pas dans le dossier";
    const std::string damaged = "est endommag\xC3\xA9";
    const std::string older = "est plus ancien que les r\xC3\xA9sultats";
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> change;  // of the record's bytes; nullopt: deleted
        bool remove;
        std::string said;
    };
    std::vector<Case> cases = {
        {"deleted", nullptr, true, deleted},
        {"cut to nothing", [](const std::string&) { return std::string(); }, false, damaged},
        {"cut in its heading", [](const std::string& r) { return r.substr(0, 5); }, false, damaged},
        {"cut before its check", [](const std::string& r) { return r.substr(0, r.find("controle")); }, false, damaged},
        {"cut in its check", [](const std::string& r) { return r.substr(0, r.size() - 7); }, false, damaged},
        {"without its last line end", [](const std::string& r) { return r.substr(0, r.size() - 2); }, false, damaged},
        {"the same with a line added", [](const std::string& r) { return r + "B1\t0 4 0 1 1 0 1\t\r\n"; }, false, damaged},
    };
    // One byte changed at each place: a setting (B12 of 4 read as 5), a
    // seal, the heading, the check.
    for (const char* at : {"\t0 ", "B1_dim:", "reglage", "controle\t"}) {
        cases.push_back({at, [at](const std::string& r) {
                             std::string c = r;
                             const std::size_t i = c.find(at) + std::string(at).size();
                             c[i] = c[i] == '4' ? '5' : static_cast<char>(c[i] ^ 1);
                             return c;
                         },
                         false, damaged});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        f.table({'1', 23, 6, 12});
        f.table({'2', 26, 5, 12});
        f.record(25);
        f.seal();
        ASSERT_FALSE(f.check());
        const std::string path = f.tmp.path("c/&&_0/Tvr_reglages_AB");
        if (c.remove) std::filesystem::remove(path);
        else f.tmp.write("c/&&_0/Tvr_reglages_AB", c.change(f.tmp.read("c/&&_0/Tvr_reglages_AB")));
        const std::optional<StepBOutOfStep> out = f.check();
        ASSERT_TRUE(out);
        EXPECT_NE(out->message.find("(op\xC3\xA9ration B1) et B31, B32 (op\xC3\xA9ration B3) : le fichier "
                                    "&&_0/Tvr_reglages_AB, o\xC3\xB9 l'\xC3\xA9tape B note les r\xC3\xA9glages avec "
                                    "lesquels elle fait ses r\xC3\xA9sultats, " + c.said),
                  std::string::npos)
            << out->message;
        EXPECT_EQ(out->message.find("version ant\xC3\xA9rieure"), std::string::npos) << out->message;
        EXPECT_EQ(out->message.find("le plan en demande"), std::string::npos) << out->message;
        EXPECT_TRUE(out->settingsUnknown);
        EXPECT_TRUE(out->runStepBAgain);
        EXPECT_EQ(out->runAgainFrom, 'B');
        // A run of step B writes it again.
        ASSERT_TRUE(recordStepsABSettings(f.plan.DossierCorpus, f.plan));
        madeBy(f.plan, {"B1", "B3"});
        EXPECT_FALSE(f.check());
    }
    // An older copy put back after a run of step B made other tables.
    {
        Folder f;
        f.table({'1', 23, 6, 12});
        f.table({'2', 26, 5, 12});
        f.record(25);
        f.seal();
        ASSERT_FALSE(f.check());
        const std::string copy = f.tmp.read("c/&&_0/Tvr_reglages_AB");
        f.tmp.write("c/&&_0/B3_rcdh.2", f.tmp.read("c/&&_0/B3_rcdh.2") + " ");
        f.seal();
        madeBy(f.plan, {"B1", "B3"});
        ASSERT_FALSE(f.check());
        f.tmp.write("c/&&_0/Tvr_reglages_AB", copy);
        const std::optional<StepBOutOfStep> out = f.check();
        ASSERT_TRUE(out);
        EXPECT_NE(out->message.find("B31, B32 (op\xC3\xA9ration B3) : le fichier &&_0/Tvr_reglages_AB " + older),
                  std::string::npos)
            << out->message;
        EXPECT_TRUE(out->runStepBAgain);
    }
    // Deleted from an analysis whose step B left no "B1_val": made by an
    // earlier version, which did not write the record.
    {
        Folder f(false);
        f.table({'1', 23, 6, 12});
        f.table({'2', 26, 5, 12});
        const std::optional<StepBOutOfStep> out = f.check();
        ASSERT_TRUE(out);
        EXPECT_NE(out->message.find("la derni\xC3\xA8re \xC3\xA9tape B ne les a pas not\xC3\xA9s (version "
                                    "ant\xC3\xA9rieure de Tavelor)"),
                  std::string::npos)
            << out->message;
    }
}

TEST(StepBOutOfStep, AClassificationOfMoreUnitsThanItsTableHoldsIsNamed) {
    Folder f;
    f.table({'1', 23, 6, 12});
    f.table({'2', 26, 5, 12});
    ASSERT_FALSE(f.check());
    // The classification of the first table (6 u.c.) put in place of the
    // second's (5 u.c.).
    f.tmp.write("c/&&_0/B3_rcdh.2", f.tmp.read("c/&&_0/B3_rcdh.1"));
    const std::optional<StepBOutOfStep> out = f.check();
    ASSERT_TRUE(out);
    EXPECT_NE(out->message.find("B2_donn.2 : sa classification (B3_rcdh.2) n'est pas celle de ce tableau"),
              std::string::npos)
        << out->message;
    EXPECT_TRUE(out->runStepBAgain);
}

TEST(StepBOutOfStep, ADamagedTableIsNamedWithItsPathAndTheStepThatWritesIt) {
    struct Case {
        const char* file;
        const char* bytes;
    };
    const Case cases[] = {
        {"B2_donn.2", "  xx\r\n"},              // no first record
        {"B2_nuce.2", "  12   1   1\r\n"},      // cut short
        {"B3_rcdh.2", "   5\r\n   1   1\r\n"},  // fewer pairs than it says
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Folder f;
        f.table({'1', 23, 6, 12});
        f.table({'2', 26, 5, 12});
        f.tmp.write(std::string("c/&&_0/") + c.file, c.bytes);
        const std::optional<StepBOutOfStep> out = f.check();
        ASSERT_TRUE(out);
        EXPECT_NE(out->message.find(std::string("B2_donn.2 : fichier ") + c.file +
                                    " endommag\xC3\xA9 : " + f.tmp.path(std::string("c/&&_0/") + c.file) +
                                    " ; relancez l'analyse depuis l'\xC3\xA9tape B\n"),
                  std::string::npos)
            << out->message;
        EXPECT_TRUE(out->runStepBAgain);
    }
}

// Of a table of megabytes only the first lines are read: what that finds is
// what a reading of the whole table finds, a first line longer than the
// part read included.
TEST(StepBOutOfStep, ALargeTableIsJudgedByItsFirstLinesAsByTheWhole) {
    const std::string moreLines = [] {
        std::string lines;
        while (lines.size() < 100000) lines += "   1   2   3   4   5   6   7   8   9  10\r\n";
        return lines;
    }();
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> change;  // of the table's bytes
        bool damaged;
    };
    const Case cases[] = {
        {"lines added after it", [&](const std::string& t) { return t + moreLines; }, false},
        {"a first line longer than the part read",
         [&](const std::string& t) { return t.substr(0, t.find('\r')) + std::string(70000, ' ') + t.substr(t.find('\r')); },
         false},
        {"no first record, then lines", [&](const std::string&) { return "  xx\r\n" + moreLines; }, true},
        {"one long line, no other", [&](const std::string& t) { return t.substr(0, 16) + std::string(70000, ' '); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        f.table({'1', 23, 6, 12});
        f.table({'2', 26, 5, 12});
        f.tmp.write("c/&&_0/B2_donn.2", c.change(f.tmp.read("c/&&_0/B2_donn.2")));
        const std::optional<StepBOutOfStep> out = f.check();
        EXPECT_EQ(out && out->message.find("fichier B2_donn.2 endommag") != std::string::npos, c.damaged)
            << (out ? out->message : "");
    }
}

TEST(Treatments, OnlyTheResultFilesOfATreatmentAreRemoved) {
    struct Case {
        const char* name;
        bool treatment;
    };
    const Case cases[] = {
        {"C2_PROFp.121", true},   {"c2_profp.$lieu_", true}, {"C1_rcdh.111", true}, {"C_Dendro.$lieu_", true},
        {"D1_UCE_A.121", true},   {"D1_UCE=a.121", true},    {"D3_CAHa.121", true}, {"D3_CAHar.121", true},
        {"D2_sccrm.121", true},   {"D5_UCE_0.121", true},    {"C3_AFC.121", true},
        // Not a treatment's: the user's regrouping request, the lists of
        // cross-sorts, step B's tables, an export, a name without identifier.
        {"C1_choix.121", false},  {"variables.txt", false},  {"formes.txt", false}, {"B2_donn.1", false},
        {"B3_rcdh.1", false},     {"C2_mine.txt", false},    {"C2_PROFp.", false},  {"D2_SR", false},
        {"plan.txt", false},
    };
    tvr::testing::TempFolder tmp;
    for (const Case& c : cases) {
        EXPECT_EQ(treatmentOfFile(c.name).has_value(), c.treatment) << c.name;
        tmp.write(std::string("a/") + c.name, "x\r\n");
    }
    tmp.write("a/Archive/Archive graphique.doc", "{\\rtf1}");
    const RemovedTreatments removed = removeTreatments(tmp.path("a"));
    EXPECT_TRUE(removed.left.empty());
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(tmp.path(std::string("a/") + c.name)), !c.treatment) << c.name;
    EXPECT_TRUE(std::filesystem::exists(tmp.path("a/Archive/Archive graphique.doc")));
}

// What a treatment reads, by which the runner judges whether a run left it
// standing and whether a file can be the cause of its stop.
TEST(Treatments, WhatATreatmentReads) {
    struct Case {
        const char* file;
        const char* treatment;
        bool read;
    };
    const Case cases[] = {
        {"B2_donn.1", "111", true},    {"B2_donn.2", "111", false},   {"B3_rcdh.2", "111", false},
        {"B2_nuce.2", "121", true},    {"B3_cdh.3", "121", false},    {"B2_donn.1", "$lieu_", false},
        {"B1_dim", "111", true},       {"A2_DICO", "$lieu_", true},   {"B1_donn.0", "121", true},
        {"C2_PROFp.111", "111", true}, {"C2_PROFp.121", "111", false}, {"D1_UCE.$lieu_", "121", false},
    };
    for (const Case& c : cases) EXPECT_EQ(readByTreatment(c.file, c.treatment), c.read) << c.file << " " << c.treatment;
}

// The treatments a run replaces, as the confirmation and the end of the run
// name them.
TEST(Treatments, TheTreatmentsRemovedAreNamedAsTheFormsNameThem) {
    EXPECT_EQ(treatmentsWithClassesIn({"C2_PROFp.121", "D1_UCE.121", "C2_PROFp.$lieu_", "B1_dim"}),
              (std::vector<std::string>{"121", "$lieu_"}));
    // A run stopped in Tvr_C1 left files of 111 but no classes: no result of
    // the user's goes with them.
    EXPECT_EQ(treatmentsWithClassesIn({"C1_cpcdh.111", "C_Crois.111", "C_Dendro.111", "d1_uce.121", "c2_profp.121"}),
              (std::vector<std::string>{"121"}));
    EXPECT_EQ(treatmentsNamed({"121"}), "le traitement 1.2.1");
    EXPECT_EQ(treatmentsNamed({"121", "131", "$lieu_"}), "les traitements 1.2.1, 1.3.1 et *lieu_");
    EXPECT_EQ(removedTreatmentsNotice({"121", "$lieu_"}),
              "Les traitements 1.2.1 et *lieu_ ont été supprimés du dossier d'analyse : cette analyse a refait les "
              "résultats des étapes A et B sur lesquels ils reposaient.");
}

TEST(Treatments, TheOwnTreatmentThatTheRunWroteStays) {
    tvr::testing::TempFolder tmp;
    for (const char* name : {"C2_PROFp.121", "D3_CAHa.121", "C2_PROFp.$lieu_"}) tmp.write(std::string("a/") + name, "x");
    // C2_PROFp.121 written again by the run, D3_CAHa.121 left by an earlier one.
    const RemovedTreatments removed = removeTreatments(tmp.path("a"), "121", {"c2_profp.121"});
    EXPECT_TRUE(std::filesystem::exists(tmp.path("a/C2_PROFp.121")));
    EXPECT_FALSE(std::filesystem::exists(tmp.path("a/D3_CAHa.121")));  // a stage that did not run
    EXPECT_FALSE(std::filesystem::exists(tmp.path("a/C2_PROFp.$lieu_")));
    EXPECT_EQ(removed.removed.size(), 2u);
}

// A removed treatment leaves no name behind: its line of the lists of
// cross-sorts, its files of the index base and their lines of the record of
// what each was built from go; the run's own treatment and one whose files
// could not all be removed keep theirs.
TEST(Treatments, ARemovedTreatmentLeavesNoNameBehind) {
    tvr::testing::TempFolder tmp;
    for (const char* name : {"C2_PROFp.121", "C2_PROFp.$lieu_", "D1_UCE.$lieu_", "C2_PROFp.chat"})
        tmp.write(std::string("c/&&_0/") + name, "x");
    tmp.write("c/&&_0/variables.txt", "$lieu_\r\n$age_\r\n");
    tmp.write("c/&&_0/formes.txt", "chat\r\nchien\r\n");
    const std::vector<std::string> index = {"B_cdh.", "B_stc.", "B_tuce."};
    std::string prints = "B_dim 0011\r\nB_uce 0022\r\n";
    for (const char* id : {"121", "$lieu_", "chat"})
        for (const std::string& prefix : index) {
            tmp.write("c/&&_base/" + prefix + id, "i");
            prints += prefix + id + " 00" + std::string(id) + "\r\n";
        }
    tmp.write("c/&&_base/B_empreinte", prints);

    const RemovedTreatments removed = removeTreatments(tmp.path("c/&&_0"), "121", {"C2_PROFp.121"});
    EXPECT_EQ(removed.removed.size(), 3u);
    EXPECT_EQ(tmp.read("c/&&_0/variables.txt"), "$age_\r\n");
    EXPECT_EQ(tmp.read("c/&&_0/formes.txt"), "chien\r\n");
    for (const std::string& prefix : index) {
        EXPECT_TRUE(std::filesystem::exists(tmp.path("c/&&_base/" + prefix + "121"))) << prefix;
        EXPECT_FALSE(std::filesystem::exists(tmp.path("c/&&_base/" + prefix + "$lieu_"))) << prefix;
        EXPECT_FALSE(std::filesystem::exists(tmp.path("c/&&_base/" + prefix + "chat"))) << prefix;
    }
    EXPECT_EQ(tmp.read("c/&&_base/B_empreinte"),
              "B_dim 0011\r\nB_uce 0022\r\nB_cdh.121 00121\r\nB_stc.121 00121\r\nB_tuce.121 00121\r\n");
}

// After a cross-sort that did not end well, "Init.txt" hands the viewer a
// treatment that it still offers, of the plan's own kind first.
TEST(Treatments, TheViewerIsHandedATreatmentThatIsOffered) {
    struct Case {
        const char* name;
        const char* mark;                 // "Tvr_incomplet", "" none
        std::vector<const char*> files;   // in "&&_0"
        const char* c12;                  // handed over
        const char* code;
    };
    const Case cases[] = {
        {"no mark", "", {"C2_PROFp.121", "C2_PROFp.$lieu_"}, "*lieu_", "v"},
        {"a mark of every treatment", "Tvr_C1\r\n", {"C2_PROFp.121"}, "*lieu_", "v"},
        {"another cross-sort's mark", "Tvr_C1\r\ntri=$age_\r\n", {"C2_PROFp.121"}, "*lieu_", "v"},
        {"another cross-sort on a variable first", "Tvr_C1\r\ntri=$lieu_\r\n",
         {"C2_PROFp.121", "C2_PROFp.$lieu_", "C2_PROFp.$age_"}, "*age_", "v"},
        {"else the double classification", "Tvr_C1\r\ntri=$lieu_\r\n", {"C2_PROFp.121", "C2_PROFp.111"}, "121",
         "d"},
        {"else a simple one", "Tvr_C2\r\ntri=$lieu_\r\n", {"C2_PROFp.$lieu_", "C2_profp.112"}, "112", "s"},
        // Stopped in step D, its classification is whole and listed.
        {"the cross-sort's own step D", "Tvr_D1\r\ntri=$lieu_\r\n", {"C2_PROFp.121", "C2_PROFp.$lieu_"}, "*lieu_",
         "v"},
        {"none offered", "Tvr_C1\r\ntri=$lieu_\r\n", {"C2_PROFp.$lieu_"}, "*lieu_", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tvr::testing::TempFolder tmp;
        tmp.write("c/&&_0/variables.txt", "*lieu_\r\n*age_\r\n");
        for (const char* f : c.files) tmp.write(std::string("c/&&_0/") + f, "");
        if (*c.mark) tmp.write("c/Tvr_incomplet", c.mark);
        PlanAnalyse plan;
        PlanStandard(plan);
        plan.DossierCorpus = tmp.path("c") + "/";
        plan.C12 = "*lieu_";
        plan.CodeTraitement = "v";
        const PlanAnalyse handed = planForTheViewer(plan);
        EXPECT_EQ(handed.C12, c.c12);
        EXPECT_EQ(handed.CodeTraitement, c.code);
        EXPECT_EQ(handed.CheminPlan, plan.CheminPlan);
    }
}

TEST(StepsABFingerprint, ChangesWithTheResultsOfStepsAAndBAlone) {
    tvr::testing::TempFolder tmp;
    tmp.write("c/corpus.txt", "**** *a_1\r\ntexte\r\n");
    tmp.write("c/A2_DICO", "dico\r\n");
    tmp.write("c/&&_0/B2_donn.1", "  40  45  50  23\r\n");
    tmp.write("c/&&_0/C2_PROFp.121", "profils\r\n");
    const auto print = [&] { return stepsABFingerprint(tmp.path("c"), tmp.path("c/&&_0"), "corpus.txt"); };
    const std::string before = print();
    // Neither the corpus, nor a treatment, nor the sorted dictionary counts;
    // the same bytes written again are the same results.
    tmp.write("c/corpus.txt", "**** *a_2\r\ntexte\r\n");
    tmp.write("c/&&_0/C2_PROFp.121", "autres profils\r\n");
    tmp.write("c/A3_Tri", "tri\r\n");
    tmp.write("c/A2_DICO", "dico\r\n");
    EXPECT_EQ(print(), before);
    tmp.write("c/&&_0/B2_donn.1", "  40  45  50  26\r\n");
    EXPECT_NE(print(), before);
    tmp.write("c/&&_0/B2_donn.1", "  40  45  50  23\r\n");
    tmp.write("c/A0_STC", "segments\r\n");
    EXPECT_NE(print(), before);
}

// A file of steps A and B that is not there counts by its seal: a run that
// writes it again as it was leaves the same print, one that writes other
// bytes another; a file that no seal records counts as absent.
TEST(StepsABFingerprint, AMissingFileCountsByItsSeal) {
    tvr::testing::TempFolder tmp;
    tmp.write("c/corpus.txt", "**** *a_1\r\ntexte\r\n");
    io::seal::Table table;
    table.analysis = "analyse";
    for (const char* name : {"A2_DICO", "&&_0/B1_dim", "&&_1/B1_dim"}) {
        io::seal::Entry e;
        e.analysis = table.analysis;
        e.name = name;
        e.writer = name[0] == 'A' ? "A23" : "B1";
        const std::string path = tmp.write(std::string("c/") + name, std::string(name) + " octets\r\n");
        ASSERT_TRUE(io::seal::hash_file(path, e.size, e.hash));
        table.entries.push_back(e);
    }
    tmp.write("c/Tvr_sceaux", io::seal::table_text(table));
    tmp.write("c/&&_0/B2_donn.1", "  40  45  50  23\r\n");
    const auto print = [&] { return stepsABFingerprint(tmp.path("c"), tmp.path("c/&&_0"), "corpus.txt"); };
    const std::string whole = print();

    std::filesystem::remove(tmp.path("c/A2_DICO"));
    std::filesystem::remove(tmp.path("c/&&_0/B1_dim"));
    EXPECT_EQ(print(), whole);
    tmp.write("c/A2_DICO", "A2_DICO octets\r\n");
    EXPECT_EQ(print(), whole);
    tmp.write("c/&&_0/B1_dim", "autres octets\r\n");
    EXPECT_NE(print(), whole);
    tmp.write("c/&&_0/B1_dim", "&&_0/B1_dim octets\r\n");
    EXPECT_EQ(print(), whole);
    // Another analysis folder's seal says nothing of this one.
    std::filesystem::remove(tmp.path("c/&&_1/B1_dim"));
    EXPECT_EQ(print(), whole);
    std::filesystem::remove(tmp.path("c/&&_0/B2_donn.1"));
    EXPECT_NE(print(), whole);
}

// A treatment reads every file of steps A and B but the tables of step B
// that it does not cross.
TEST(StepsABFingerprint, ATreatmentReadsTheTablesItCrossesAlone) {
    const std::string print = "A2_DICO\t1 1\n&&/B1_dim\t2 2\n&&/B2_donn.1\t3 3\n&&/B2_nuce.2\t4 4\n"
                              "&&/B3_rcdh.3\t5 5\n&&/B3_cdh.1\t6 6\n&&/B1_donn.0\t7 7\n";
    struct Case {
        const char* treatment;
        const char* read;
    };
    const Case cases[] = {
        {"121", "A2_DICO\t1 1\n&&/B1_dim\t2 2\n&&/B2_donn.1\t3 3\n&&/B2_nuce.2\t4 4\n&&/B3_cdh.1\t6 6\n"
                "&&/B1_donn.0\t7 7\n"},
        {"131", "A2_DICO\t1 1\n&&/B1_dim\t2 2\n&&/B2_donn.1\t3 3\n&&/B3_rcdh.3\t5 5\n&&/B3_cdh.1\t6 6\n"
                "&&/B1_donn.0\t7 7\n"},
        {"$lieu_", "A2_DICO\t1 1\n&&/B1_dim\t2 2\n&&/B1_donn.0\t7 7\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(fingerprintRead(print, c.treatment), c.read) << c.treatment;
}

}  // namespace
}  // namespace runner
