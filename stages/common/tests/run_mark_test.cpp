#include "stages/common/run_mark.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files.h"
#include "stages/common/protocol.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unreadable_files.h"

namespace {

using tvr::run_mark::Interruption;

TEST(RunMark, NoMarkLeavesEveryStepWhole) {
    tvr::testing::TempFolder dir;
    const auto mark = tvr::run_mark::read(dir.path());
    EXPECT_FALSE(mark);
    for (char step : {'A', 'B', 'C', 'D'}) EXPECT_TRUE(tvr::run_mark::stepWhole(mark, step));
    EXPECT_TRUE(tvr::run_mark::fileWhole(mark, "D1_UCE.121"));
}

// The marked stage's step and every later one may be mixed; earlier ones
// are whole. A mark of no known stage offers nothing.
TEST(RunMark, StepsBeforeTheMarkedStageAreWhole) {
    struct Case {
        const char* bytes;
        char step;
        const char* whole;  // the steps that stay whole
    };
    const Case cases[] = {
        {"Tvr_D3\r\n", 'D', "ABC"}, {"Tvr_C1\r\n", 'C', "AB"}, {"Tvr_B2\n", 'B', "A"},
        {"Tvr_A21\r\n", 'A', ""},   {"Tvr_Debut\r\n", 'A', ""}, {"Tvr_Fin\r\n", 'D', "ABC"},
        {"tvr_zz\r\n", 'A', ""},    {"", 'A', ""},
    };
    for (const Case& c : cases) {
        tvr::testing::TempFolder dir;
        dir.write("Tvr_incomplet", c.bytes);
        const auto mark = tvr::run_mark::read(dir.path());
        ASSERT_TRUE(mark) << c.bytes;
        EXPECT_EQ(mark->step, c.step) << c.bytes;
        for (char step : {'A', 'B', 'C', 'D'})
            EXPECT_EQ(tvr::run_mark::stepWhole(mark, step), std::string(c.whole).find(step) != std::string::npos)
                << c.bytes << " step " << step;
    }
}

// A mark that is there but cannot be read (a folder, a read error, a FIFO
// that would hold the open, a link loop) never throws nor waits: it offers
// nothing, as a mark of no known stage, and every sentence names it with
// the reason.
TEST(RunMark, AnUnreadableMarkOffersNothingAndIsNamedWithItsReason) {
    using namespace tvr::testing;
    for (const VarianteIllisible& v : variantesIllisibles()) {
        SCOPED_TRACE(v.raison);
        TempFolder dir;
        dir.write("Tvr_incomplet", "Tvr_D3\r\n");
        rendreIllisible(dir.path("Tvr_incomplet"), v.sorte);
        const auto mark = tvr::run_mark::read(dir.path());
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->unreadable, v.raison);
        for (char step : {'A', 'B', 'C', 'D'}) EXPECT_FALSE(tvr::run_mark::stepWhole(mark, step));
        for (const std::string& said : {tvr::run_mark::interruptedSentence(*mark),
                                        tvr::run_mark::interruptedResultsNotice(*mark)}) {
            EXPECT_NE(said.find("« Tvr_incomplet »"), std::string::npos) << said;
            EXPECT_NE(said.find(v.raison), std::string::npos) << said;
        }
        rendreLisible(dir.path("Tvr_incomplet"), v.sorte, "");
    }
}

TEST(RunMark, FilesFollowTheStepOfTheirName) {
    const std::optional<Interruption> mark = Interruption{12, 'D'};
    struct Case {
        const char* name;
        bool whole;
    };
    const Case cases[] = {
        {"A2_DICO", true},     {"a3_dicb", true},      {"C2_PROFp.121", true}, {"C_Dendro.121", true},
        {"D1_UCE.121", false}, {"D2_SR.121", false},   {"RAPPORT", false},     {"Tvr_cle", false},
    };
    for (const Case& c : cases) EXPECT_EQ(tvr::run_mark::fileWhole(mark, c.name), c.whole) << c.name;
}

TEST(RunMark, WriteThenReadThenClear) {
    tvr::testing::TempFolder dir;
    ASSERT_TRUE(tvr::run_mark::write(dir.path(), 9));  // Tvr_C1
    EXPECT_EQ(dir.read("Tvr_incomplet"), "Tvr_C1\r\n");
    ASSERT_TRUE(tvr::run_mark::read(dir.path()));
    EXPECT_EQ(tvr::run_mark::read(dir.path())->stage, 9u);
    EXPECT_TRUE(tvr::run_mark::clear(dir.path()));
    EXPECT_FALSE(tvr::run_mark::read(dir.path()));
    EXPECT_TRUE(tvr::run_mark::clear(dir.path()));
}

// What is known of a stop goes with the mark, and an older mark of one
// line reads as an interruption that may have mixed two runs.
TEST(RunMark, AStopAndWhetherItStoodAloneReadBackWithTheMark) {
    struct Case {
        bool stopped, alone;
        const char* message;
        const char* bytes;
        bool readStopped;  // a stop whose message was lost reads as an interruption
        const char* standsOn = "";  // the print of steps A and B that the treatments stand on
    };
    const Case cases[] = {
        {false, false, "", "Tvr_B3\r\n", false},
        {false, true, "", "Tvr_B3\r\nseul\r\n", false},
        {true, false, "### B3: Pas de partition possible", "Tvr_B3\r\narret\r\n### B3: Pas de partition possible\r\n",
         true},
        {true, true, "### B3: ligne 1\n### B3: réunissez des textes",
         "Tvr_B3\r\narret seul\r\n### B3: ligne 1\r\n### B3: r\xE9unissez des textes\r\n", true},
        {true, false, "", "Tvr_B3\r\n", false},
        {false, false, "", "Tvr_B3\r\nab=00c0ffee12345678\r\n", false, "00c0ffee12345678"},
        {true, true, "### B3: ligne 1", "Tvr_B3\r\narret seul ab=1f\r\n### B3: ligne 1\r\n", true, "1f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        tvr::testing::TempFolder dir;
        Interruption mark(8, 'B');
        mark.stopped = c.stopped;
        mark.alone = c.alone;
        mark.message = c.message;
        mark.standsOn = c.standsOn;
        ASSERT_TRUE(tvr::run_mark::write(dir.path(), mark));
        EXPECT_EQ(dir.read("Tvr_incomplet"), c.bytes);
        const auto back = tvr::run_mark::read(dir.path());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->stage, 8u);
        EXPECT_EQ(back->stopped, c.readStopped);
        EXPECT_EQ(back->alone, c.alone);
        EXPECT_EQ(back->message, c.readStopped ? c.message : "");
        EXPECT_EQ(back->standsOn, c.standsOn);
    }
    const std::optional<Interruption> interrupted = tvr::run_mark::Interruption(8, 'B');
    EXPECT_EQ(tvr::run_mark::interruptedResultsNotice(*interrupted),
              "Ces résultats proviennent d'une analyse interrompue pendant l'étape B : ils peuvent mêler deux "
              "analyses. Relancez l'analyse à partir de l'étape B.");
    Interruption stopped(8, 'B');
    stopped.stopped = stopped.alone = true;
    stopped.message = "### B3: Pas de partition possible";
    EXPECT_EQ(tvr::run_mark::interruptedResultsNotice(stopped),
              "Ces résultats proviennent d'une analyse arrêtée pendant l'étape B sur ce message : « ### B3: Pas de "
              "partition possible » : ils sont incomplets. Changez ce que demande ce message, puis relancez "
              "l'analyse à partir de l'étape B (de l'étape A si vous changez le corpus).");
}

// A stop that a full disk (or a folder no longer writable) keeps from being
// written as a new file goes into the mark that the run left as the stage
// started, in place, whatever stage it names: the stop's message is kept.
// Without such a mark there is nothing to write into.
TEST(RunMark, AStopGoesIntoTheMarkInPlaceWhenNoNewFileCanBeWritten) {
    tvr::testing::TempFolder dir;
    Interruption started(8, 'B');
    started.alone = true;
    started.standsOn = "1f";
    ASSERT_TRUE(tvr::run_mark::write(dir.path(), started));
    struct Case {
        std::size_t stage;
        bool stopped;
        const char* bytes;
    };
    const Case cases[] = {
        {8, true, "Tvr_B3\r\narret\r\n### B3: plus de place\r\n"},
        {5, true, "Tvr_A3\r\narret\r\n### B3: plus de place\r\n"},
        {8, false, "Tvr_B3\r\n"},  // shorter: the rest goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Interruption stop(c.stage, tvr::run_mark::stepOfStage(c.stage));
        stop.stopped = c.stopped;
        stop.message = c.stopped ? "### B3: plus de place" : "";
        fsx::testing::fail_nth_replace(1);
        EXPECT_TRUE(tvr::run_mark::write(dir.path(), stop));
        fsx::testing::fail_nth_replace(0);
        EXPECT_EQ(dir.read("Tvr_incomplet"), c.bytes);
        const auto back = tvr::run_mark::read(dir.path());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->stage, c.stage);
        EXPECT_EQ(back->stopped, c.stopped);
    }
    tvr::testing::TempFolder empty;
    fsx::testing::fail_nth_replace(1);
    EXPECT_FALSE(tvr::run_mark::write(empty.path(), Interruption(8, 'B')));
    fsx::testing::fail_nth_replace(0);
    EXPECT_FALSE(std::filesystem::exists(empty.path() + "/Tvr_incomplet"));
}

// The treatment whose run left a mark of every treatment reads back with
// it, beside the other words, and a mark without it reads as unknown.
TEST(RunMark, TheTreatmentWhoseRunLeftTheMarkReadsBack) {
    tvr::testing::TempFolder dir;
    Interruption mark(14, 'D');
    mark.stopped = true;
    mark.message = "### D21: arrêt";
    mark.madeBy = "121";
    ASSERT_TRUE(tvr::run_mark::write(dir.path(), mark));
    EXPECT_EQ(dir.read("Tvr_incomplet").substr(0, dir.read("Tvr_incomplet").find("\r\n###")),
              std::string(tvr::protocol::kStages[14].program) + "\r\narret par=121");
    auto back = tvr::run_mark::read(dir.path());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->madeBy, "121");
    EXPECT_TRUE(back->treatment.empty());
    EXPECT_TRUE(tvr::run_mark::concerns(*back, "$lieu_"));
    mark.madeBy = "*lieu_";
    mark.treatment = "111";
    ASSERT_TRUE(tvr::run_mark::write(dir.path(), mark));
    back = tvr::run_mark::read(dir.path());
    EXPECT_EQ(back->madeBy, "$lieu_");
    EXPECT_EQ(back->treatment, "111");
    ASSERT_TRUE(tvr::run_mark::write(dir.path(), Interruption(14, 'D')));
    EXPECT_TRUE(tvr::run_mark::read(dir.path())->madeBy.empty());
}

// A cross-sort of steps C and D alone marks its own files only: the other
// treatments' files stay whole, files of no treatment do not, and what is
// said names the cross-sort without asking to change anything.
TEST(RunMark, ACrossSortsMarkConcernsThatCrossSortAlone) {
    tvr::testing::TempFolder dir;
    Interruption mark(9, 'C');  // Tvr_C1
    mark.stopped = mark.alone = true;
    mark.message = "### C1: La variable *uni_ n'a qu'une modalité (*uni_seul) : elle ne peut pas définir de classes !";
    mark.treatment = "*uni_";
    ASSERT_TRUE(tvr::run_mark::write(dir.path(), mark));
    EXPECT_EQ(dir.read("Tvr_incomplet").substr(0, 40), "Tvr_C1\r\narret seul tri=$uni_\r\n### C1: La");
    const auto back = tvr::run_mark::read(dir.path());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->treatment, "$uni_");
    EXPECT_TRUE(back->stopped && back->alone);
    EXPECT_EQ(back->message, mark.message);

    for (const char* other : {"121", "111", "$lieu_", "chat"}) EXPECT_FALSE(tvr::run_mark::concerns(*back, other));
    for (const char* own : {"$uni_", "*uni_"}) EXPECT_TRUE(tvr::run_mark::concerns(*back, own));
    EXPECT_TRUE(tvr::run_mark::concerns(Interruption(9, 'C'), "121"));  // a mark of every treatment
    struct Case {
        const char* name;
        bool whole;
    };
    const Case cases[] = {
        {"B1_dim", true},         {"C2_PROFp.121", true},    {"D1_UCE.$lieu_", true},  {"C2_PROFp.$uni_", false},
        {"C1_rcdh.$uni_", false}, {"D2_SR", false},          {"C2_PROFp.", false},     {"Tvr_cle", false},
    };
    for (const Case& c : cases) EXPECT_EQ(tvr::run_mark::fileWhole(back, c.name), c.whole) << c.name;

    const std::string said = tvr::run_mark::interruptedSentence(*back);
    EXPECT_EQ(said.rfind("Le tri-croisé « *uni_ » de ce corpus s'est arrêté pendant l'étape C sur ce message :\n", 0),
              0u)
        << said;
    EXPECT_EQ(tvr::run_mark::restartSentence(*back), "Les autres traitements de ce corpus restent proposés.");
    Interruption cut(12, 'D');
    cut.treatment = "$lieu_";
    EXPECT_EQ(tvr::run_mark::interruptedResultsNotice(cut),
              "Ces résultats proviennent d'un tri-croisé interrompu pendant l'étape D : ils peuvent mêler deux "
              "analyses. Relancez ce tri-croisé pour avoir ses résultats ; les autres traitements de ce corpus "
              "restent proposés.");
    for (const std::string& text : {said, tvr::run_mark::restartSentence(*back),
                                    tvr::run_mark::interruptedResultsNotice(*back)})
        EXPECT_EQ(text.find("Changez"), std::string::npos) << text;
}

// A classification run from step C whose factor analysis stopped for its
// small classes: Tvr_C1 and Tvr_C2 ended well, its classes are whole and
// offered, the factor analysis and step D are not. An interruption there,
// or a stop of Tvr_C1, leaves the classes in doubt.
TEST(RunMark, AStopOfTheFactorAnalysisLeavesTheClassesWhole) {
    Interruption stop(11, 'C');  // Tvr_C3
    stop.stopped = true;
    stop.treatment = "111";
    stop.message = "### C3: AFC : ERREUR DANS LES DONNEES... : trop peu de classes pour l'analyse factorielle : "
                   "aucune des 4 classes n'a les 10 u.c.e. que demande C32 (nombre minimal d'u.c.e. d'une classe ; "
                   "la plus grande en a 8). Donnez C32 = 5 (Paramétrage expert, ligne C3), puis relancez l'analyse "
                   "à partir de l'étape C.";
    Interruption cut = stop;
    cut.stopped = false;
    Interruption c1 = stop;
    c1.stage = 9;
    Interruption everyTreatment = stop;
    everyTreatment.treatment.clear();
    struct Case {
        const char* name;
        const Interruption& mark;
        bool classes;  // classificationWholeAtStop
        std::vector<std::pair<const char*, bool>> files;
    };
    const Case cases[] = {
        {"Tvr_C3 stopped", stop, true,
         {{"C1_rcdh.111", true}, {"C_Dendro.111", true}, {"C2_PROFp.111", true}, {"C2_TUCE.111", true},
          {"C3_AFC.111", false}, {"D1_UCE.111", false}, {"C2_PROFp.121", true}}},
        {"Tvr_C3 interrupted", cut, false, {{"C2_PROFp.111", false}, {"C3_AFC.111", false}}},
        {"Tvr_C1 stopped", c1, false, {{"C2_PROFp.111", false}}},
        {"a mark of every treatment", everyTreatment, false, {{"C2_PROFp.111", false}, {"C2_PROFp.121", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tvr::run_mark::classificationWholeAtStop(c.mark), c.classes);
        for (const auto& [file, whole] : c.files) EXPECT_EQ(tvr::run_mark::fileWhole(c.mark, file), whole) << file;
    }
    // Its advice: the values that the message names, from step C.
    for (const char* message :
         {stop.message.c_str(),
          "### C3: Toutes les colonnes sont éliminées : trop peu de formes pour l'analyse factorielle : aucune classe "
          "n'a, dans ses formes analysées, les 10 occurrences que demande C32 (nombre minimal d'u.c.e. d'une classe, "
          "et d'occurrences dans ses formes ; la plus riche en a 7). Donnez C32 = 5 et C31 = 4 (Paramétrage expert, "
          "ligne C3), puis relancez l'analyse à partir de l'étape C."}) {
        SCOPED_TRACE(message);
        const auto advice = tvr::run_mark::smallCorpusAdvice(message, {});
        ASSERT_TRUE(advice);
        EXPECT_EQ(advice->from, 'C');
        EXPECT_EQ(advice->changes.front(), (std::pair<std::string, std::string>{"C32", "5"}));
        EXPECT_NE(advice->text.find("Les classes elles-mêmes sont faites"), std::string::npos) << advice->text;
        Interruption mark = stop;
        mark.message = message;
        mark.treatment.clear();
        EXPECT_EQ(tvr::run_mark::restartStep(mark), 'C');
    }
    const auto none = tvr::run_mark::smallCorpusAdvice(
        "### C3: AFC : ERREUR DANS LES DONNEES... : trop peu de formes pour l'analyse factorielle : aucune forme "
        "analysée n'est restée dans les classes retenues",
        {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->changes.empty());
    EXPECT_EQ(none->from, 'A');
}

}  // namespace

// The stop's message is the end of a sentence that other sentences follow:
// it ends with a full stop, unless it has its own end.
TEST(RunMark, TheStopsMessageEndsItsSentence) {
    struct Case {
        const char* message;
        const char* ending;
    };
    const Case cases[] = {
        {"### C1: Le fichier B2_nuce.3 est introuvable", "introuvable."},
        {"### A1: Ligne étoilée vide !", "vide !"},
        {"### B3: Pas de partition possible ?", "possible ?"},
        {"### C1: les tableaux.\nRelancez l'analyse à partir de l'étape B.", "étape B."},
        {"### D2: trop de segments…", "segments…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Interruption mark(9, 'C');
        mark.stopped = true;
        mark.message = c.message;
        const std::string ending(c.ending);
        const std::string said = tvr::run_mark::interruptedSentence(mark);
        ASSERT_GE(said.size(), ending.size());
        EXPECT_EQ(said.substr(said.size() - ending.size()), ending) << said;
        mark.treatment = "$lieu_";
        const std::string crossSort = tvr::run_mark::interruptedSentence(mark);
        EXPECT_EQ(crossSort.substr(crossSort.size() - ending.size()), ending) << crossSort;
    }
}

namespace {

// A corpus too small to classify stops a run with a message that asks for
// nothing: what it means is said in place of the request to change what it
// asks. A setting is named only where the forms accept a value that the
// plan does not have already; otherwise the advice says that no setting
// helps and what the corpus needs, and the run starts again from step A.
TEST(RunMark, AStopForACorpusTooSmallToClassifySaysWhatMayHelp) {
    using Facts = tvr::run_mark::SmallCorpusFacts;
    using Changes = std::vector<std::pair<std::string, std::string>>;
    const Facts unknown;
    const Facts standard{4, true, 300, {}, {}, {}, {}, {}, {}};
    const Facts b12High{9, true, 300, {}, {}, {}, {}, {}, {}};
    const Facts simple{4, false, 300, {}, {}, {}, {}, {}, {}};
    const Facts simpleComputedClasses{4, false, 300, {}, {}, {}, 0, {}, {}};
    const Facts simpleSmallClasses{4, false, 300, {}, {}, {}, 5, {}, {}};
    const Facts fewUce{4, true, 7, {}, {}, {}, {}, {}, {}};
    const Facts automaticLengths{4, true, 300, 2, 2, 0, {}, {}, {}};
    const Facts uceLength{4, false, 300, 1, 0, 0, {}, {}, {}};
    const Facts linesAsUce{4, true, 300, 2, 2, 3, {}, {}, {}};
    struct Case {
        const char* message;
        Facts facts;
        Changes changes;   // what the advice tells to change; none: nothing helps
        const char* said;  // a part of its text
        char from;
    };
    const Case cases[] = {
        {"### B1: Pas de mot analysé !", standard, {}, "Aucun réglage des formulaires n'y aide", 'A'},
        {"### B1: Pas de mot analysé !", unknown, {}, "Aucun réglage des formulaires n'y aide", 'A'},
        {"### B1: Pas de mot analysé !", b12High, {{"B12", "4"}}, "Le plan lui donne 9 : B12 = 4", 'B'},
        {"### B3: Moins de dix racines !", standard, {}, "plus de dix formes pleines", 'A'},
        {"### B3: Moins de dix racines !", b12High, {{"B12", "4"}}, "B12 = 4 en analyse davantage", 'B'},
        {"### B2 : moins de 10 u.c. !", automaticLengths, {{"C12", "111"}, {"B21", "1"}, {"B22", "0"}},
         "avec une longueur de 1, chaque u.c.e. d'au moins deux formes analysées différentes fait une u.c.", 'B'},
        {"### B2 : moins de 10 u.c. !", uceLength, {}, "les u.c. ont déjà la longueur d'une u.c.e. (B21 = 1)", 'A'},
        {"### B2 : moins de 10 u.c. !", fewUce, {}, "l'étape B n'a retenu que 7 u.c.e.", 'A'},
        {"### B2 : moins de 10 u.c. !", b12High, {{"B12", "4"}}, "que le plan met à 9 : B12 = 4", 'B'},
        {"### B2: Aucune uc à analyser!!", standard, {}, "Aucun réglage des formulaires n'y aide", 'A'},
        {"### B2: Aucune uce à analyser!!", standard, {}, "Aucun réglage des formulaires n'y aide", 'A'},
        {"### B1: CDD0: - de 10 u.c.e.!", standard, {}, "au moins 10 textes, ou des textes plus longs", 'A'},
        {"### B1: Moins de 5 u.c.e. !", standard, {}, "« Prendre les lignes du texte comme u.c.e. »", 'A'},
        {"### B1: Moins de 5 u.c.e. !", linesAsUce, {}, "le nombre d'occurrences par u.c.e. (B16) n'en donne pas", 'A'},
        {"### B3: Moins de quatre u.c. !", standard, {}, "plus de textes", 'A'},
        {"### C1: Pas de partition conseillée !", standard, {{"C12", "111"}, {"B21", "1"}, {"B22", "0"}},
         "une classification simple (identificateur 111", 'B'},
        {"### C1: Pas de partition possible !", simple, {}, "Aucun réglage des formulaires n'y aide", 'A'},
        {"### C1: Pas de partition possible !", simpleComputedClasses, {{"C11", "5"}},
         "le plan lui donne C11 = 0 (0 : calculé, au moins 10 u.c.e. par classe). Avec C11 = 5", 'C'},
        {"### C1: Pas de partition possible !", simpleSmallClasses, {}, "Aucun réglage des formulaires n'y aide", 'A'},
        {"### C1: Pas de partition possible !", unknown, {}, "si le plan fait une classification double", 'B'},
        // The stage tried the settings on the classifications it read: only
        // the one that gives a partition is advised, from step C.
        {"### C1: Pas de partition conseillée avec les réglages du plan ! (réglage essayé qui en donne une : C12 = 111)", standard,
         {{"C12", "111"}}, "C12 = 111 (Paramétrage expert, ligne C1) en donne une, c'est le réglage qui aide", 'C'},
        {"### C1: Pas de partition possible avec les réglages du plan ! (réglage essayé qui en donne une : C11 = 5)", simpleComputedClasses,
         {{"C11", "5"}}, "C11 = 5 (Paramétrage expert, ligne C1) en donne une", 'C'},
        {"### C1: Pas de partition conseillée avec les réglages du plan ! (réglage essayé qui en donne une : C12 = 112 et C11 = 5)", standard,
         {{"C12", "112"}, {"C11", "5"}}, "C12 = 112 et C11 = 5 (Paramétrage expert, ligne C1) en donne une", 'C'},
        {"### C1: Pas de partition conseillée ! (réglages essayés, aucun n'en donne : C12 = 111 ; C11 = 5 ; C12 = "
         "111 et C11 = 5)",
         standard, {}, "aucun n'en donne. Aucun réglage des formulaires n'y aide", 'A'},
        {"### C1: Pas de partition possible ! (réglages essayés, aucun n'en donne : C11 = 5)", simpleComputedClasses,
         {}, "les réglages qui pourraient aider (C11 = 5) : aucun n'en donne", 'A'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " " + c.said);
        const std::optional<tvr::run_mark::SmallCorpusAdvice> advice =
            tvr::run_mark::smallCorpusAdvice(c.message, c.facts);
        ASSERT_TRUE(advice);
        EXPECT_EQ(advice->changes, c.changes);
        EXPECT_EQ(advice->from, c.from);
        tvr::run_mark::Interruption mark(8, c.message[4]);
        mark.stopped = true;
        mark.message = c.message;
        const std::string said = tvr::run_mark::restartSentence(mark, c.facts);
        EXPECT_EQ(said, advice->text);
        EXPECT_EQ(said.find("Changez ce que demande"), std::string::npos) << said;
        EXPECT_NE(said.find("trop peu de mots analysés ou d'unités pour une classification"), std::string::npos);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // Nothing below what the forms accept, nor a value the plan has.
        // C11 = 5 only where the plan computes the minimum or asks for more.
        const bool smallerClasses = std::string_view(c.message).find("C11 = 5") != std::string_view::npos ||
                                    (!c.changes.empty() && c.changes.front().first == "C11");
        for (const char* never : {"B12 = 2", "B12 = 1", "C11 = 5", "un C11 plus bas", "un B12 plus bas"})
            if (!smallerClasses || std::string_view(never) != "C11 = 5") {
                EXPECT_EQ(said.find(never), std::string::npos) << never << "\n" << said;
            }
        EXPECT_NE(said.find("majuscules en minuscules"), std::string::npos);
        EXPECT_NE(said.find(std::string("Puis relancez l'analyse à partir de l'étape ") + c.from), std::string::npos)
            << said;
    }
    tvr::run_mark::Interruption other(8, 'B');
    other.stopped = true;
    other.message = "### B3: Pas de partition possible";
    EXPECT_NE(tvr::run_mark::restartSentence(other).find("Changez ce que demande ce message"), std::string::npos);
    EXPECT_FALSE(tvr::run_mark::tooSmallToClassify("### A1: Ligne 3 : plus de 1499 caractères !"));
}

// A run holds the corpus folder it analyses by a lock on the folder itself:
// while it does, the mark it writes there is that of a run going on. The
// lock of the program folder, which every corpus of an installation shares,
// tells nothing of a corpus. Asking never keeps the folder from a run that
// starts next.
TEST(RunMark, ARunGoingOnIsTheHolderOfItsCorpusFolder) {
    tvr::testing::TempFolder dir;
    const std::string prog = dir.path("Prog");
    const std::string corpus = dir.path("corpus");
    const std::string other = dir.path("other");
    for (const std::string& d : {prog, corpus, other}) std::filesystem::create_directories(d);
    EXPECT_FALSE(tvr::run_mark::runGoingOn(corpus));
    EXPECT_FALSE(tvr::run_mark::runGoingOn(dir.path("absent")));
    EXPECT_FALSE(tvr::run_mark::runGoingOn(""));

    // A run of another corpus: the program folder and that corpus held.
    const int programs = ::open(prog.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(programs, 0);
    ASSERT_EQ(::flock(programs, LOCK_EX | LOCK_NB), 0);
    const int run = tvr::run_mark::holdAnalysis(other);
    ASSERT_GE(run, 0);
    EXPECT_TRUE(tvr::run_mark::runGoingOn(other));
    EXPECT_FALSE(tvr::run_mark::runGoingOn(corpus));
    // A second run of the same corpus cannot have it.
    EXPECT_EQ(tvr::run_mark::holdAnalysis(other), -1);
    ::close(run);
    ::close(programs);
    EXPECT_FALSE(tvr::run_mark::runGoingOn(other));

    // The run of this corpus, named with its trailing "/" as the viewer
    // names it; asked meanwhile, the next run still takes it at once.
    const int mine = tvr::run_mark::holdAnalysis(corpus + "/");
    ASSERT_GE(mine, 0);
    EXPECT_TRUE(tvr::run_mark::runGoingOn(corpus + "/"));
    ::close(mine);
    EXPECT_FALSE(tvr::run_mark::runGoingOn(corpus));
    const int next = tvr::run_mark::holdAnalysis(corpus);
    EXPECT_GE(next, 0);
    ::close(next);
    EXPECT_EQ(tvr::run_mark::holdAnalysis(dir.path("absent")), -1);
}

// A stop whose message asks only for a run from a step (a file damaged or
// another analysis's) is not told to change anything; one that asks for a
// change is.
TEST(RunMark, AStopThatAsksOnlyForARunAgainIsToldToRunAgain) {
    struct Case {
        const char* message;
        char step;
        const char* said;
    };
    const Case cases[] = {
        {"### Le dictionnaire trié A3_Tri n'a pas été refait : le dictionnaire dont il vient n'est pas celui de "
         "l'analyse.\nFichier endommagé ou d'une autre analyse : /c/A3_DICB (6590 octets au lieu des 10675 que "
         "Tvr_A3 a écrits) ; relancez l'analyse depuis l'étape A",
         'A', "Relancez l'analyse à partir de l'étape A."},
        {"### C1: les tableaux.\nRelancez l'analyse à partir de l'étape B.", 'B',
         "Relancez l'analyse à partir de l'étape B."},
        {"### A1: Ligne étoilée vide !", 'A', "Changez ce que demande ce message, puis relancez l'analyse à partir de "
                                               "l'étape A."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        tvr::run_mark::Interruption mark(c.step == 'A' ? 5 : 9, c.step);
        mark.stopped = true;
        mark.message = c.message;
        EXPECT_EQ(tvr::run_mark::restartSentence(mark), c.said);
    }
}

// A stop of a later stage whose message asks for a run from an earlier step
// (a file of that step missing or not this analysis's): every sentence
// names that step, and only the steps before it are whole.
TEST(RunMark, TheStepThatTheStopNamesIsTheOneToRunAgainEverywhere) {
    struct Case {
        const char* message;
        std::size_t stage;
        char step;         // of the mark
        char runAgain;     // the step every sentence names
    };
    const Case cases[] = {
        {"### ARRET DU PROGRAMME ###\n### D1: Le fichier A2_DICO est introuvable\n### 1 fichier de résultats a "
         "disparu du dossier du corpus /c/ pendant l'analyse (A2_DICO) : l'analyse n'est pas complète. Relancez-la "
         "à partir de l'étape A.",
         14, 'D', 'A'},
        {"### C1: Fichier introuvable : /c/&&_0/B3_rcdh.1 ; relancez l'analyse depuis l'étape B", 9, 'C', 'B'},
        {"### C2: Fichier d'une autre analyse : /c/&&_0/B1_DICB ; relancez l'analyse depuis l'étape B et relancez "
         "l'analyse depuis l'étape A",
         10, 'C', 'A'},
        {"### D1: Fichier introuvable : /c/&&_0/C2_TUCI.121 ; relancez l'analyse depuis l'étape C", 14, 'D', 'C'},
        {"### A1: Ligne étoilée vide !", 2, 'A', 'A'},
        {"### C1: Pas de partition possible !", 9, 'C', 'B'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        tvr::run_mark::Interruption mark(c.stage, c.step);
        mark.stopped = true;
        mark.message = c.message;
        EXPECT_EQ(tvr::run_mark::restartStep(mark), c.runAgain);
        const std::string again = std::string("à partir de l'étape ") + c.runAgain;
        for (const std::string& said : {tvr::run_mark::restartSentence(mark), tvr::run_mark::interruptedResultsNotice(mark)}) {
            EXPECT_NE(said.find(again), std::string::npos) << said;
            for (char other = 'A'; other <= 'D'; ++other) {
                if (other == c.runAgain) continue;
                EXPECT_EQ(said.find(std::string("à partir de l'étape ") + other), std::string::npos) << said;
            }
        }
        // Only the steps before it are offered (a too-small corpus's stop
        // leaves the steps before the stopped one whole).
        const char notWhole = std::string_view(c.message).find("partition") != std::string_view::npos ? c.step : c.runAgain;
        EXPECT_EQ(tvr::run_mark::firstStepNotWhole(mark), notWhole);
        for (char step = 'A'; step <= 'D'; ++step)
            EXPECT_EQ(tvr::run_mark::stepWhole(mark, step), step < notWhole) << step;
    }
    // An interruption without a stop: the marked step.
    tvr::run_mark::Interruption killed(14, 'D');
    EXPECT_EQ(tvr::run_mark::restartStep(killed), 'D');
    EXPECT_TRUE(tvr::run_mark::stepWhole(killed, 'C'));
}

}  // namespace
