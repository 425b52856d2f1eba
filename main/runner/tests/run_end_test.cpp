#include "main/runner/run_end.h"
#include "main/runner/stage_table.h"
#include "platform/files.h"
#include "stages/common/seal.h"

#include "plan/plan.h"

#include <chrono>
#include <cstdio>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <thread>

#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"
#include "stages/common/run_mark.h"

namespace runner {
namespace {

// A stop that nothing can write into the corpus folder (neither a new mark
// nor the one there): the mark still names the stage as it started, and
// what this process says of the folder gives the stop's cause, until a
// mark is written there again.
TEST(SetMark, AStopThatNoMarkCanKeepIsStillToldWithItsCause) {
    tvr::testing::TempFolder dir;
    const std::string corpus = dir.path() + "/";
    ASSERT_FALSE(setMark(corpus, std::optional<std::size_t>(6)));
    tvr::run_mark::Interruption stop(6, 'B');
    stop.stopped = true;
    stop.message = "### Écriture impossible dans B1_donn : plus de place sur le disque";
    {
        tvr::testing::AutreUtilisateur personne;
        EXPECT_TRUE(setMark(corpus, stop));
    }
    ASSERT_TRUE(tvr::run_mark::read(corpus));
    EXPECT_FALSE(tvr::run_mark::read(corpus)->stopped);
    EXPECT_EQ(messageAnalyseInterrompue(corpus),
              "La dernière analyse de ce corpus s'est arrêtée pendant l'étape B sur ce message :\n### Écriture "
              "impossible dans B1_donn : plus de place sur le disque.\nSeuls les résultats de l'étape A sont "
              "proposés : ceux des étapes suivantes peuvent mêler deux analyses.\nChangez ce que demande ce "
              "message, puis relancez l'analyse à partir de l'étape B (de l'étape A si vous changez le corpus).");
    ASSERT_FALSE(setMark(corpus, std::optional<std::size_t>(6)));
    EXPECT_EQ(messageAnalyseInterrompue(corpus).find("s'est arrêtée"), std::string::npos);
}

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

// "A3_Tri" is judged by its bytes against the sort of "A3_DICB": a sorted
// dictionary cut, changed or another analysis's is made again, whatever
// the times of the two files.
TEST(TrierDicb, NeededWhenTheSortedDictionaryIsNotTheSortOfItsSource) {
    tvr::testing::TempFolder tmp;
    tmp.write("A3_DICB", "   2   4a   1 beta\r\n   1   3a   1 alpha\r\n");
    const std::string sorted = "alpha                  3   1a   1 \r\nbeta                   4   2a   1 \r\n";
    struct Case {
        const char* what;
        const char* tri;  // nullptr: no "A3_Tri"
        bool needed;
    };
    const Case cases[] = {
        {"missing", nullptr, true},
        {"as sorted", sorted.c_str(), false},
        {"cut", "alpha                  3   1a   1 \r\n", true},
        {"a digit changed", "alpha                  3   1a   1 \r\nbeta                   5   2a   1 \r\n", true},
        {"of another analysis", "gamma                  1   1a   1 \r\n", true},
        {"empty", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(tmp.path("A3_Tri"));
        if (c.tri) tmp.write("A3_Tri", c.tri);
        // Written after its source: no time makes it good.
        EXPECT_EQ(trierDicbNeeded(tmp.path("")), c.needed);
    }
    std::filesystem::remove(tmp.path("A3_DICB"));
    EXPECT_FALSE(trierDicbNeeded(tmp.path("")));  // nothing to make it from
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

// The times of the two files decide nothing: "A3_Tri" that is the sort of
// "A3_DICB" stays, however old, and a missing one is made.
TEST(TrierDicbNeeded, RebuildsOnlyWhenMissingOrNotTheSortWhateverTheTimes) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        bool dicb, tri;
        std::chrono::seconds dicbAge, triAge;  // before now
        bool needed;
    };
    const Case cases[] = {
        {"no A3_Tri", true, false, 0s, 0s, true},       {"no A3_Tri, no A3_DICB", false, false, 0s, 0s, true},
        {"A3_DICB newer", true, true, 10s, 100s, false}, {"A3_DICB older", true, true, 100s, 10s, false},
        {"same time", true, true, 50s, 50s, false},     {"no A3_DICB", false, true, 0s, 10s, false},
    };
    for (const Case& c : cases) {
        tvr::testing::TempFolder tmp;
        const auto now = std::filesystem::file_time_type::clock::now();
        if (c.dicb) {
            tmp.write("A3_DICB", "   1   3a   1 alpha\r\n");
            std::filesystem::last_write_time(tmp.path("A3_DICB"), now - c.dicbAge);
        }
        if (c.tri) {
            tmp.write("A3_Tri", "alpha                  3   1a   1 \r\n");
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

// A stage's files are those it created or changed since it started, however
// soon after an earlier run's end it started: a file left as it was is not
// taken for its own, even when written within the same second.
TEST(WrittenSince, TellsTheFilesAStageWroteFromThoseLeftAsTheyWere) {
    tvr::testing::TempFolder tmp;
    for (const char* name : {"left", "rewritten", "renamed", "gone"}) tmp.write(name, "x\r\n");
    std::vector<KeptResult> there;
    for (const char* name : {"left", "rewritten", "renamed", "gone"}) there.push_back({1, name, tmp.path(name)});
    const FileStamps before = stampsOf(there);
    // A stage starts well after the clock tick of the files' times that
    // saw the stamps taken, as a process must be started first.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    tmp.write("rewritten", "x\r\n");  // the same bytes, in place
    tmp.write("renamed.tmp", "x\r\n");
    std::filesystem::rename(tmp.path("renamed.tmp"), tmp.path("renamed"));
    tmp.write("new", "y\r\n");
    std::filesystem::remove(tmp.path("gone"));
    std::vector<KeptResult> now;
    for (const char* name : {"left", "rewritten", "renamed", "new"}) now.push_back({1, name, tmp.path(name)});
    std::vector<std::string> written;
    for (const KeptResult& k : writtenSince(now, before)) written.push_back(k.shown);
    EXPECT_EQ(written, (std::vector<std::string>{"rewritten", "renamed", "new"}));
}

// A cut listing is deleted only when it is the one its stage wrote for this
// analysis: one that differs from its seal is left for the viewer to name.
TEST(VerifierAfc, LeavesAListingThatIsNotAsItsStageWroteIt) {
    for (const bool damaged : {false, true}) {
        tvr::testing::TempFolder tmp;
        const std::string listing = tmp.write("c/&&_0/C3_AFC.121", "AFC\r\n Poids, inerties et pourcentages des lignes :\r\n");
        io::seal::Table table;
        table.analysis = "a1";
        io::seal::Entry e;
        e.analysis = "a1";
        e.writer = "C3";
        e.name = "&&_0/C3_AFC.121";
        ASSERT_TRUE(io::seal::hash_file(listing, e.size, e.hash));
        if (damaged) e.hash ^= 1;
        table.entries.push_back(e);
        tmp.write("c/Tvr_sceaux", io::seal::table_text(table));
        EXPECT_EQ(VerifierAfc(tmp.folder("c"), "121"), !damaged) << damaged;
        EXPECT_EQ(tmp.exists("c/&&_0/C3_AFC.121"), damaged);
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

// A refusal for the corpus's size is known by the stage and its whole
// stop, never by words of the message.
TEST(RefusedForSize, IsAStageSizeStopOfTheProtocolWhole) {
    const std::string heading = "### ARRET DU PROGRAMME ###\n";
    const std::string a1 =
        "### A1: Plus de 99999 segments de texte calibrés : le corpus dépasse la taille admise (environ 16 Mo) "
        "; découpez-le";
    struct Case {
        const char* program;
        std::string text;
        bool size;
    };
    const Case cases[] = {
        {"Tvr_A1", heading + a1, true},
        {"Tvr_A22", heading + "### A2: TRIDIC1 : DICO TROP GRAND!", true},
        // Too small a corpus is refused for its size too.
        {"Tvr_A21", heading + "### A2: Nombre d'occurrences insuffisant !", true},
        {"Tvr_A21", heading + "### A2: Nombre d'occurrences insuffisant ! (3 occurrences ; l'analyse en demande plus de 10)",
         true},
        {"Tvr_A21", heading + "### A2: Nombre d'occurrences insuffisant ! (3 occurrences", false},
        {"Tvr_A21", heading + "### A2: Nombre d'occurrences insuffisant !x(3)", false},
        {"Tvr_A23", heading + "### A2: TRIDICO : DICO TROP GRAND!", true},
        // A stop for one line, whatever its words.
        {"Tvr_A1", heading + "### A1: Ligne 7 : plus de 1499 caractères ! Coupez-la en lignes plus courtes", false},
        {"Tvr_A1", heading + "### A1: Ligne 4 : ligne étoilée de plus de 232 caractères ! Raccourcissez ses mots étoilés",
         false},
        // Another stage's stop, or the same words from another stage.
        {"Tvr_A21", heading + a1, false},
        {"Tvr_A22", heading + "### A2: TRIDICO : DICO TROP GRAND!", false},
        {"Tvr_D1", heading + "### D1:Le fichier à trier est trop grand", false},
        // The runner's own failures, a message cut or added to.
        {"Tvr_A1", "### Tvr_A1 : le programme s'est arrêté sans signaler sa fin (arrêt anormal, signal 9)", false},
        {"Tvr_A1", a1, false},
        {"Tvr_A1", heading + a1 + "\nplus", false},
        {"", heading + a1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(refusedForSize(c.program, c.text), c.size) << c.program;
    }
}

// The marking sequence of a run: the mark it found, the stage it starts,
// what it writes; what a good run over some stages leaves.
TEST(RunMark, TheMarkWhileRunningAndAfterAGoodRun) {
    const auto at = [](const char* program) -> Mark {
        if (!program) return std::nullopt;
        for (std::size_t i = 0; i < kStageCount; ++i)
            if (stageTable()[i].program == program)
                return tvr::run_mark::Interruption{i, i == kLastStage ? 'D' : stageTable()[i].stage->step};
        return tvr::run_mark::Interruption{0, 'A'};
    };
    // No program: no stage (a run of Tvr_Debut and Tvr_Fin alone).
    const auto index = [&](const char* program) { return program ? at(program)->stage : std::size_t{0}; };
    struct Case {
        const char* found;    // the mark when the run started (null: none)
        const char* running;  // the stage under way
        const char* written;  // the mark while it runs
    };
    const Case running[] = {
        {nullptr, "Tvr_A1", "Tvr_A1"},
        {nullptr, "Tvr_D21", "Tvr_D21"},
        {"Tvr_B2", "Tvr_C1", "Tvr_B2"},
        {"Tvr_D1", "Tvr_C1", "Tvr_C1"},
        {"Tvr_Debut", "Tvr_D1", "Tvr_Debut"},  // a mark that names no stage of a step
    };
    for (const Case& c : running)
        EXPECT_EQ(markWhileRunning(at(c.found), index(c.running)), index(c.written)) << c.running;

    struct Good {
        const char* found;
        const char* first;
        const char* last;
        const char* left;  // null: no mark
    };
    const Good good[] = {
        {nullptr, "Tvr_A1", "Tvr_D3", nullptr},
        {"Tvr_D21", "Tvr_C1", "Tvr_D3", nullptr},
        {"Tvr_C1", "Tvr_C1", "Tvr_D3", nullptr},
        {"Tvr_B2", "Tvr_C1", "Tvr_D3", "Tvr_B2"},
        {"Tvr_D21", "Tvr_A1", "Tvr_C3", "Tvr_D21"},
        {"Tvr_Debut", "Tvr_B1", "Tvr_D3", "Tvr_Debut"},
        // Tvr_Fin runs in every good run, whatever stages ran before it.
        {"Tvr_Fin", "Tvr_A1", "Tvr_D3", nullptr},
        {"Tvr_Fin", "Tvr_A1", "Tvr_C3", nullptr},
        {"Tvr_Fin", "Tvr_D1", "Tvr_D3", nullptr},
        {"Tvr_Fin", nullptr, nullptr, nullptr},
        // Tvr_Debut and Tvr_Fin alone rewrote no result of a step.
        {"Tvr_B2", nullptr, nullptr, "Tvr_B2"},
        {nullptr, nullptr, nullptr, nullptr},
    };
    for (const Good& g : good) {
        const auto left = markAfterGoodRun(at(g.found), index(g.first), index(g.last));
        EXPECT_EQ(left, g.left ? std::optional<std::size_t>(index(g.left)) : std::nullopt)
            << (g.found ? g.found : "-") << " " << g.first;
    }
}

// The menus follow the result files of the steps that the mark leaves
// whole, and the message names the interrupted step.
TEST(ResultMenus, FollowTheStepsTheMarkLeavesWhole) {
    struct Case {
        const char* mark;
        bool resultats, triCroise;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, true, true, ""},
        {"Tvr_A21\r\n", false, false,
         "La dernière analyse de ce corpus a été interrompue pendant l'étape A.\nSes résultats ne sont pas "
         "proposés : ils peuvent mêler deux analyses.\nRelancez l'analyse à partir de l'étape A."},
        {"Tvr_B2\r\n", true, true,
         "La dernière analyse de ce corpus a été interrompue pendant l'étape B.\nSeuls les résultats de "
         "l'étape A sont proposés : ceux des étapes suivantes peuvent mêler deux analyses.\nRelancez "
         "l'analyse à partir de l'étape B."},
        {"Tvr_C3\r\n", true, true,
         "La dernière analyse de ce corpus a été interrompue pendant l'étape C.\nSeuls les résultats des "
         "étapes A et B sont proposés : ceux des étapes C et D peuvent mêler deux analyses.\nRelancez "
         "l'analyse à partir de l'étape C."},
        {"Tvr_Index\r\n", true, true,
         "La dernière analyse de ce corpus a été interrompue pendant l'étape D.\nSeuls les résultats des "
         "étapes A à C sont proposés : ceux de l'étape D peuvent mêler deux analyses.\nRelancez "
         "l'analyse à partir de l'étape D."},
        {"", false, false, nullptr},  // a mark that names nothing known: step A
        // A stop of step B: the cross-sort, which runs on step B, is not
        // offered; a stop of a treatment's step C leaves it offered.
        {"Tvr_B1\r\narret seul\r\n### B1: Moins de 5 u.c.e. !\r\n", true, false, nullptr},
        {"Tvr_C1\r\narret\r\n### C1: Pas de partition possible\r\n", true, true, nullptr},
        // A cross-sort reads only what Tvr_B1 wrote of step B.
        {"Tvr_B3\r\narret\r\n### B3: Pas de partition possible\r\n", true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark ? c.mark : "(none)");
        tvr::testing::TempFolder tmp;
        tmp.write("c/A2_DICO", "");
        tmp.write("c/A3_DICB", "");
        if (c.mark) tmp.write("c/Tvr_incomplet", c.mark);
        const ResultMenus m = resultMenus(tmp.folder("c"));
        EXPECT_EQ(m.interrompue, c.mark != nullptr);
        EXPECT_EQ(m.resultats, c.resultats);
        EXPECT_EQ(m.triCroise, c.triCroise);
        if (c.message) {
            EXPECT_EQ(messageAnalyseInterrompue(tmp.folder("c")), c.message);
        }
    }
}

TEST(RunMark, SetMarkWritesOrClearsItAndSaysWhyItCannot) {
    tvr::testing::TempFolder tmp;
    tmp.mkdir("c");
    EXPECT_FALSE(setMark(tmp.folder("c"), 12));
    EXPECT_EQ(tmp.read("c/Tvr_incomplet"), "Tvr_D1\r\n");
    EXPECT_FALSE(setMark(tmp.folder("c"), std::nullopt));
    EXPECT_FALSE(tmp.exists("c/Tvr_incomplet"));
    const auto fault = setMark(tmp.folder("absent"), 12);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->rfind("### Impossible d'écrire le fichier Tvr_incomplet dans le dossier du corpus (", 0), 0u)
        << *fault;
}

}  // namespace
}  // namespace runner
