#include "main/runner/run_end.h"
#include "platform/files.h"

#include "plan/plan.h"

#include <chrono>
#include <cstdio>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "tests/support/temp_folder.h"

namespace runner {
namespace {

TEST(VerifierEtape, JudgesTheFirstTenCharacters) {
    struct Case {
        const char* bytes;
        StageStatus::Kind kind;
        const char* text;
    };
    const Case cases[] = {
        {"noproblem$\r\n", StageStatus::Good, ""},
        {"noproblem$", StageStatus::Good, ""},
        {"noproblem$ and more text\r\nsecond line\r\n", StageStatus::Good, ""},
        {"noproblem", StageStatus::Bad, "noproblem"},
        {"", StageStatus::Bad, ""},
        {"NOPROBLEM$", StageStatus::Bad, "NOPROBLEM$"},
        {"### ARRET DU PROGRAMME ###\r\n### B2: Le fichier est vide\r\n", StageStatus::Bad,
         "### ARRET DU PROGRAMME ###\n### B2: Le fichier est vide"},
        {"### ARRET DU PROGRAMME ###\n### A1: Ligne \xE9toil\xE9"
         "e vide !\n",
         StageStatus::Bad, "### ARRET DU PROGRAMME ###\n### A1: Ligne étoilée vide !"},
    };
    for (const Case& c : cases) {
        tvr::testing::TempFolder tmp;
        tmp.write("TVR_verif", c.bytes);
        const StageStatus s = VerifierEtape(tmp.path());
        EXPECT_EQ(s.kind, c.kind) << c.bytes;
        EXPECT_EQ(s.text, c.text) << c.bytes;
    }
}

TEST(VerifierEtape, MissingStatusIsUnreadable) {
    tvr::testing::TempFolder tmp;
    const StageStatus s = VerifierEtape(tmp.path());
    EXPECT_EQ(s.kind, StageStatus::Unreadable);
    EXPECT_EQ(s.text,
              "Impossible d'ouvrir le fichier Tvr_verif, il est absent ou utilisé par une autre "
              "application.");
}

TEST(DeleteReport, FindsTheReportIgnoringCase) {
    tvr::testing::TempFolder tmp;
    tmp.write("c/RAPPORT", "x");
    deleteReport(tmp.folder("c"));
    EXPECT_FALSE(tmp.exists("c/RAPPORT"));
    deleteReport(tmp.folder("c"));  // nothing left: no harm
}

TEST(KeepReport, AppendsEachRunsReportWithItsLineEnds) {
    struct Case {
        const char* name;
        const char* runs;    // "&rapconv.tvr" before, nullptr: none
        const char* report;  // "Rapport", nullptr: none
        ReportKeeping result;
        const char* after;  // "&rapconv.tvr" after, nullptr: none
    };
    const Case cases[] = {
        {"first run", nullptr, " \r\n -----\r\n * Logiciel TAVELOR (4.5 - 01/10/99) *\r\n", ReportKeeping::Kept,
         " \r\n -----\r\n * Logiciel TAVELOR (4.5 - 01/10/99) *\r\n"},
        {"second run after the first", " A\r\n", " B\r\n", ReportKeeping::Kept, " A\r\n B\r\n"},
        {"a report cut short gets its line end", " A\r\n", " B", ReportKeeping::Kept, " A\r\n B\r\n"},
        {"a file cut short gets its line end", " A", " B\r\n", ReportKeeping::Kept, " A\r\n B\r\n"},
        {"no report", " A\r\n", nullptr, ReportKeeping::NoReport, " A\r\n"},
        {"an empty report", nullptr, "", ReportKeeping::NoReport, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tvr::testing::TempFolder tmp;
        std::filesystem::create_directories(tmp.path("c"));
        if (c.runs) tmp.write("c/&rapconv.tvr", c.runs);
        if (c.report) tmp.write("c/Rapport", c.report);  // found ignoring case
        EXPECT_EQ(keepReport(tmp.folder("c")), c.result);
        ASSERT_EQ(tmp.exists("c/&rapconv.tvr"), c.after != nullptr);
        if (c.after) {
            EXPECT_EQ(tmp.read("c/&rapconv.tvr"), c.after);
        }
        EXPECT_EQ(tmp.exists("c/Rapport"), c.report != nullptr);  // deleting it is the caller's
    }
}

TEST(KeepReport, AFailedWriteKeepsTheEarlierRuns) {
    tvr::testing::TempFolder tmp;
    tmp.write("c/&rapconv.tvr", " A\r\n");
    tmp.write("c/RAPPORT", " B\r\n");
    fsx::testing::fail_nth_replace(1);
    EXPECT_EQ(keepReport(tmp.folder("c")), ReportKeeping::Failed);
    fsx::testing::fail_nth_replace(0);
    EXPECT_EQ(tmp.read("c/&rapconv.tvr"), " A\r\n");
    EXPECT_EQ(tmp.read("c/RAPPORT"), " B\r\n");
}

// A record of "A3_DICB": number, count, type, key field, blank, form.
std::string dicbRecord(int number, int count, char type, char key, const char* form) {
    char line[64];
    std::snprintf(line, sizeof line, "%4d%4d%c   %c %-19s\r\n", number, count, type, key, form);
    return line;
}

TEST(TrierDicb, SortsTheRecordsOnTheirFormText) {
    tvr::testing::TempFolder tmp;
    const std::string dicb = dicbRecord(1, 12, 'a', '1', "chant+er") + dicbRecord(2, 3, 's', '0', "*loc_1") +
                             dicbRecord(3, 7, 'a', '2', "\xE9t\xE9") +  // été, after "z"
                             dicbRecord(4, 5, 'b', '1', "zone") + dicbRecord(5, 9, 'a', '1', "abeille") +
                             dicbRecord(6, 1, 'c', '3', "chant+er");  // same text: file order
    tmp.write("A3_DICB", dicb);
    const std::string dst = tmp.path("A3_Tri");
    EXPECT_TRUE(TrierDicb(tmp.path("A3_Dicb"), dst));
    EXPECT_EQ(tmp.read("A3_Tri"),
              "*loc_1                 3   2s   0 \r\n"
              "abeille                9   5a   1 \r\n"
              "chant+er              12   1a   1 \r\n"
              "chant+er               1   6c   3 \r\n"
              "zone                   5   4b   1 \r\n"
              "\xE9t\xE9                    7   3a   2 \r\n");
}

TEST(TrierDicb, AcceptsLineFeedsAndSkipsPartRecords) {
    tvr::testing::TempFolder tmp;
    tmp.write("A3_DICB", "   2   4a   1 beta\n   1   3a   1 alpha\n  12\n");
    TrierDicb(tmp.path("A3_DICB"), tmp.path("A3_Tri"));
    EXPECT_EQ(tmp.read("A3_Tri"),
              "alpha                  3   1a   1 \r\n"
              "beta                   4   2a   1 \r\n");
}

TEST(TrierDicb, EmptySourceGivesEmptyFileAndMissingSourceNone) {
    tvr::testing::TempFolder tmp;
    tmp.write("A3_DICB", "");
    TrierDicb(tmp.path("A3_DICB"), tmp.path("A3_Tri"));
    EXPECT_TRUE(tmp.exists("A3_Tri"));
    EXPECT_EQ(tmp.read("A3_Tri"), "");
    TrierDicb(tmp.path("none/A3_DICB"), tmp.path("other"));
    EXPECT_FALSE(tmp.exists("other"));
}

TEST(TrierDicb, AFailedWriteIsReportedAndLeavesTheOldFile) {
    tvr::testing::TempFolder tmp;
    tmp.write("A3_DICB", "   1   3a   1 alpha\n");
    tmp.write("A3_Tri", "old\r\n");
    ::plan_testing::EchecEcriture(1);  // the next write meets a full disk
    EXPECT_FALSE(TrierDicb(tmp.path("A3_DICB"), tmp.path("A3_Tri")));
    EXPECT_EQ(tmp.read("A3_Tri"), "old\r\n");
    EXPECT_TRUE(TrierDicb(tmp.path("A3_DICB"), tmp.path("A3_Tri")));
    EXPECT_EQ(tmp.read("A3_Tri"), "alpha                  3   1a   1 \r\n");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path("")),
                            std::filesystem::directory_iterator()),
              2);
}

TEST(TrierDicbNeeded, RebuildsOnlyWhenMissingOrOlder) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        bool dicb, tri;
        std::chrono::seconds dicbAge, triAge;  // before now
        bool needed;
    };
    const Case cases[] = {
        {"no A3_Tri", true, false, 0s, 0s, true},       {"no A3_Tri, no A3_DICB", false, false, 0s, 0s, true},
        {"A3_DICB newer", true, true, 10s, 100s, true}, {"A3_DICB older", true, true, 100s, 10s, false},
        {"same time", true, true, 50s, 50s, false},     {"no A3_DICB", false, true, 0s, 10s, false},
    };
    for (const Case& c : cases) {
        tvr::testing::TempFolder tmp;
        const auto now = std::filesystem::file_time_type::clock::now();
        if (c.dicb) {
            tmp.write("A3_DICB", "x");
            std::filesystem::last_write_time(tmp.path("A3_DICB"), now - c.dicbAge);
        }
        if (c.tri) {
            tmp.write("A3_Tri", "x");
            std::filesystem::last_write_time(tmp.path("A3_Tri"), now - c.triAge);
        }
        EXPECT_EQ(trierDicbNeeded(tmp.folder("")), c.needed) << c.name;
    }
}

TEST(VerifierAfc, DeletesAListingWithoutItsColumnTable) {
    struct Case {
        const char* name;
        const char* file;
        const char* content;
        const char* c12;
        bool deleted;
    };
    const Case cases[] = {
        {"whole listing", "C3_AFC.121", "AFC\r\n Poids, inerties et pourcentages des colonnes :\r\n 1 2\r\n",
         "121", false},
        {"cut short", "C3_AFC.121", "AFC\r\n Poids, inerties et pourcentages des lignes :\r\n", "121", true},
        {"empty listing", "C3_AFC.111", "", "111", true},
        {"another identifier", "C3_AFC.121", "", "111", false},
        {"starred identifier names its listing with $", "C3_AFC.$loc_1", "", "*loc_1", true},
        {"starred listing kept when whole", "C3_AFC.$loc_1",
         " Poids, inerties et pourcentages des colonnes :\r\n", "*loc_1", false},
        {"backslash in the identifier", "C3_AFC.a\\b", "", "a\\b", false},
        {"control character in the identifier", "C3_AFC.a\tb", "", "a\tb", false},
        {"identifier leading elsewhere", "C3_AFC.x", "", "../../&&_0/C3_AFC.x", false},
    };
    for (const Case& c : cases) {
        tvr::testing::TempFolder tmp;
        tmp.write(std::string("c/&&_0/") + c.file, c.content);
        EXPECT_EQ(VerifierAfc(tmp.folder("c"), c.c12), c.deleted) << c.name;
        EXPECT_EQ(tmp.exists(std::string("c/&&_0/") + c.file), !c.deleted) << c.name;
    }
}

TEST(ResultMenus, FollowTheDictionariesIgnoringCase) {
    tvr::testing::TempFolder tmp;
    tmp.mkdir("c");
    EXPECT_FALSE(resultMenus(tmp.folder("c")).triCroise);
    EXPECT_FALSE(resultMenus(tmp.folder("c")).resultats);
    tmp.write("c/A3_DICB", "");
    EXPECT_TRUE(resultMenus(tmp.folder("c")).triCroise);
    EXPECT_FALSE(resultMenus(tmp.folder("c")).resultats);
    tmp.write("c/A2_DICO", "");
    EXPECT_TRUE(resultMenus(tmp.folder("c")).resultats);
}

TEST(RefusedForSize, TellsAStageStopForALimitFromOtherFailures) {
    struct Case {
        const char* text;
        bool size;
    };
    const Case cases[] = {
        {"### ARRET DU PROGRAMME ###\n### A1: Plus de 99999 segments de texte calibrés !\n", true},
        {"### ARRET DU PROGRAMME ###\n### A2: Plus de 12000 formes initiales !\n", true},
        {"### ARRET DU PROGRAMME ###\n###C2: CAH: Plus de 200 noeuds\n", true},
        {"### ARRET DU PROGRAMME ###\n### D1:Le fichier à trier est trop grand\n", true},
        {"### ARRET DU PROGRAMME ###\n### TRIDICB: fichier à trier trop grand!\n", true},
        // A stop for another reason, a bad parameter, the runner's own failures.
        {"### ARRET DU PROGRAMME ###\n### A1: Ligne étoilée vide !\n", false},
        {"### ARRET DU PROGRAMME ###\n### B1: la valeur de B19 est trop grande!\n", false},
        {"### ARRET DU PROGRAMME ###\n### B2: Pas assez de formes, plus de formes attendues\n", false},
        {"### Tvr_A1 : le programme s'est arrêté sans signaler sa fin (arrêt anormal, signal 9)", false},
        {"### Plus de 99999 segments", false},
        {"noproblem", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(refusedForSize(c.text), c.size);
    }
}

// The mark of an unfinished run names the earliest stage that such runs
// started from; a good run clears it only when it started there or before.
TEST(ResultMenus, NothingIsOfferedFromAFolderWhoseLastRunDidNotEnd) {
    struct Case {
        const char* mark;  // the mark's content before the run, null: none
        void (*plan)(PlanAnalyse&);
        const char* written;  // the mark the run writes as it starts
        bool cleared;         // a good end of that run clears it
    };
    const auto entier = [](PlanAnalyse&) {};
    const auto depuisB = [](PlanAnalyse& p) { p.EtapeA = 0; };
    const auto depuisA3 = [](PlanAnalyse& p) { p.OperationA1 = p.OperationA2 = 0; };
    const auto depuisD = [](PlanAnalyse& p) { p.EtapeA = p.EtapeB = p.EtapeC = 0; };
    const Case cases[] = {
        {nullptr, entier, "Tvr_A1\r\n", true},
        {nullptr, depuisB, "Tvr_B1\r\n", true},
        {"Tvr_B1\r\n", depuisD, "Tvr_B1\r\n", false},
        {"Tvr_B1\r\n", depuisA3, "Tvr_A3\r\n", true},
        {"Tvr_A1\r\n", depuisB, "Tvr_A1\r\n", false},
        {"Tvr_D1", depuisD, "Tvr_D1\r\n", true},
        {"", depuisB, "Tvr_A1\r\n", false},  // a mark that says nothing known: from the start
        {"Tvr_D3\r\n", [](PlanAnalyse& p) { p.OperationD4 = 1; }, "Tvr_A1\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark ? c.mark : "(none)");
        tvr::testing::TempFolder tmp;
        tmp.mkdir("c");
        tmp.write("c/A2_DICO", "");
        tmp.write("c/A3_DICB", "");
        if (c.mark) tmp.write("c/Tvr_incomplet", c.mark);
        PlanAnalyse plan;
        PlanStandard(plan);
        c.plan(plan);
        MarquerAnalyseEnCours(tmp.folder("c"), plan);
        EXPECT_EQ(tmp.read("c/Tvr_incomplet"), c.written);
        const ResultMenus pendant = resultMenus(tmp.folder("c"));
        EXPECT_TRUE(pendant.interrompue);
        EXPECT_FALSE(pendant.resultats);
        EXPECT_FALSE(pendant.triCroise);
        MarquerAnalyseComplete(tmp.folder("c"), plan);
        const ResultMenus apres = resultMenus(tmp.folder("c"));
        EXPECT_EQ(!AnalyseInterrompue(tmp.folder("c")), c.cleared);
        EXPECT_EQ(apres.resultats, c.cleared);
        EXPECT_EQ(apres.triCroise, c.cleared);
        EXPECT_EQ(apres.interrompue, !c.cleared);
    }
    // The message names the step of the marked stage.
    tvr::testing::TempFolder tmp;
    tmp.write("c/Tvr_incomplet", "Tvr_Index\r\n");
    EXPECT_EQ(messageAnalyseInterrompue(tmp.folder("c")),
              "La dernière analyse de ce corpus a été interrompue avant sa fin : ses résultats sont incomplets "
              "et ne sont pas proposés.\nRelancez l'analyse à partir de l'étape D.");
}

}  // namespace
}  // namespace runner
