#include "main/runner/run_preparation.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "main/runner/other_corpus.h"
#include "main/runner/handed_values_check.h"
#include "main/runner/run_lock.h"
#include "main/runner/step_b_check.h"
#include "main/runner/treatment_identifier.h"
#include "platform/files.h"

#include "tests/support/temp_folder.h"

namespace runner {
namespace {

PlanAnalyse standardPlan() {
    PlanAnalyse plan;
    PlanStandard(plan);
    return plan;
}

TEST(PasProgression, CountsFourFixedStepsAndEachSelectedProgram) {
    struct Case {
        const char* name;
        void (*change)(PlanAnalyse&);
        int expected;
    };
    const Case cases[] = {
        {"standard plan", [](PlanAnalyse&) {}, 21},
        {"every operation", [](PlanAnalyse& p) { p.OperationD4 = p.OperationD5 = 1; }, 24},
        {"only step A, without operations",
         [](PlanAnalyse& p) {
             p.EtapeB = p.EtapeC = p.EtapeD = 0;
             p.OperationA1 = p.OperationA2 = p.OperationA3 = 0;
         },
         4},
        {"operations under a step at 0", [](PlanAnalyse& p) { p.EtapeB = 0; }, 18},
        {"a flag other than 1 does not count", [](PlanAnalyse& p) { p.OperationA2 = 2; }, 18},
    };
    for (const Case& c : cases) {
        PlanAnalyse plan = standardPlan();
        c.change(plan);
        EXPECT_EQ(PasProgression(plan), c.expected) << c.name;
    }
}

class Preparer : public ::testing::Test {
protected:
    void SetUp() override {
        tmp.mkdir("base/Tvr/Prog");
        tmp.mkdir("corpus 100%/&&_0");
        request.dossierBase = tmp.path("base");
        request.plan = standardPlan();
        request.plan.DossierCorpus = tmp.folder("corpus 100%");
        request.plan.FichierCorpus = " essai.txt ";
        request.plan.CheminCorpus = request.plan.DossierCorpus + request.plan.FichierCorpus;
        request.plan.FichierPlan = "ess%d.pl";
        request.plan.CheminPlan = tmp.path("base/Tvr/Prog/ess%d.pl");
        request.plan.C12 = "121";
        request.plan.CodeTraitement = "s";
    }
    tvr::testing::TempFolder tmp;
    RunRequest request;
};

TEST_F(Preparer, WritesTheFourFilesCharacterForCharacter) {
    const Preparation p = PreparerAnalyse(request);
    EXPECT_TRUE(p.canStart);
    EXPECT_TRUE(p.messages.empty());
    EXPECT_EQ(p.pasProgression, 21);
    EXPECT_EQ(tmp.read("base/Tvr/Prog/Tvr_verif"), "noproblem$\r\n");
    EXPECT_EQ(tmp.read("base/Tvr/Prog/Tvr_np"), "$ess%d.pl\r\n");
    // The identifier 121 is a double classification, whichever kind the
    // plan ticked: the viewer is handed it as one; the plan keeps its code.
    EXPECT_EQ(
        tmp.read("base/Tvr/Prog/Init.txt"),
        request.plan.DossierCorpus + "\r\n121\r\nd\r\nessai.txt\r\n" + request.plan.CheminPlan + "\r\n");
    EXPECT_EQ(tmp.read("corpus 100%/&&_0/plan.txt"), "s\r\n");
}

// A cross-sort's identifier typed in a form, under the code of a
// classification: the viewer is handed the cross-sort of the list that
// holds it, a starred variable or a form.
TEST_F(Preparer, ACrossSortIdentifierIsHandedToTheViewerAsACrossSort) {
    tmp.write("corpus 100%/&&_0/variables.txt", "$doc_\r\n");
    tmp.write("corpus 100%/&&_0/formes.txt", "$doc_1\r\n");
    for (const auto& [c12, code] : {std::pair{"$doc_", "v"}, std::pair{"*doc_", "v"}, std::pair{"$doc_1", "f"}}) {
        SCOPED_TRACE(c12);
        request.plan.C12 = c12;
        request.plan.CodeTraitement = "d";
        ASSERT_TRUE(PreparerAnalyse(request).canStart);
        unlockProgramFolder(request.dossierBase + "/Tvr/Prog");
        const std::string init = tmp.read("base/Tvr/Prog/Init.txt");
        EXPECT_NE(init.find(std::string("\r\n") + code + "\r\n"), std::string::npos) << init;
    }
}

// The dictionary set is a setting of step A: the end of its operation A2
// notes the set it read, never the preparation (a run from step A that
// stops in Tvr_A1 leaves the earlier note); a later run without step A
// after a switch is told, naming both sets, and refused; with the same
// set, or step A, nothing is said.
TEST_F(Preparer, ADictionarySwitchSinceStepAIsToldBeforeARunWithoutIt) {
    tmp.mkdir("base/Tvr/Tvr_Anglais");
    tmp.write("base/Tvr/Prog/Tvr/Tvr_type", "Fran\xe7" "ais\r\n");
    noteStepAInputs(request.dossierBase, request.plan, "A2");
    // English chosen, a run from step A prepared (it stops in Tvr_A1): the
    // note still names the set that the last whole step A read.
    tmp.write("base/Tvr/Prog/Tvr/Tvr_type", "Anglais\r\n");
    ASSERT_TRUE(PreparerAnalyse(request).canStart);
    unlockProgramFolder(programFolder(request.dossierBase));
    PlanAnalyse sansA = request.plan;
    sansA.EtapeA = sansA.EtapeB = 0;
    tmp.write("base/Tvr/Prog/Tvr/Tvr_type", "Fran\xe7" "ais\r\n");
    EXPECT_FALSE(dictionarySetChangedSinceStepA(request.dossierBase, sansA));
    // Operation A2 ended well with English.
    tmp.write("base/Tvr/Prog/Tvr/Tvr_type", "Anglais\r\n");
    noteStepAInputs(request.dossierBase, request.plan, "A2");
    EXPECT_EQ(tvr::step_a_inputs::read(tmp.path("corpus 100%/&&_0"), kStepADictionaries).content, "Anglais\r\n");
    EXPECT_FALSE(dictionarySetChangedSinceStepA(request.dossierBase, sansA));
    tmp.write("base/Tvr/Prog/Tvr/Tvr_type", "Fran\xe7" "ais\r\n");
    const std::optional<std::string> said = dictionarySetChangedSinceStepA(request.dossierBase, sansA);
    ASSERT_TRUE(said);
    for (const char* part : {"Les dictionnaires actifs sont les dictionnaires Français",
                             "la dernière étape A de cette analyse a lu les dictionnaires Anglais",
                             "Relancez l'analyse à partir de l'étape A"})
        EXPECT_NE(said->find(part), std::string::npos) << part << "\n" << *said;
    EXPECT_FALSE(dictionarySetChangedSinceStepA(request.dossierBase, request.plan));
    // The runner's preparation refuses the run without step A, saying it,
    // and writes nothing: a run prepared without the window is told too.
    std::filesystem::remove(tmp.path("base/Tvr/Prog/Tvr_verif"));
    RunRequest withoutA = request;
    withoutA.plan = sansA;
    const Preparation p = PreparerAnalyse(withoutA);
    EXPECT_FALSE(p.canStart);
    EXPECT_TRUE(p.stepAInputChanged);
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_EQ(p.messages.front(), *said);
    EXPECT_FALSE(tmp.exists("base/Tvr/Prog/Tvr_verif"));
    EXPECT_FALSE(lockProgramFolder(programFolder(request.dossierBase))) << "no lock left held";
    unlockProgramFolder(programFolder(request.dossierBase));
    // With step A it runs.
    const Preparation withA = PreparerAnalyse(request);
    EXPECT_TRUE(withA.canStart);
    EXPECT_FALSE(withA.stepAInputChanged);
    unlockProgramFolder(programFolder(request.dossierBase));
    // An analysis whose step A left no record tells nothing.
    std::filesystem::remove(tmp.path("corpus 100%/&&_0/Tvr_dictionnaires_A"));
    EXPECT_FALSE(dictionarySetChangedSinceStepA(request.dossierBase, sansA));
}

// A damaged record is never quoted as a set: the message says it is
// damaged and that a run from step A writes it again. A record of the
// earlier form (one line, no check) still speaks while it names a set.
TEST_F(Preparer, ADamagedDictionaryRecordIsToldAsDamaged) {
    tmp.mkdir("base/Tvr/Tvr_Anglais");
    tmp.write("base/Tvr/Prog/Tvr/Tvr_type", "Fran\xe7" "ais\r\n");
    noteStepAInputs(request.dossierBase, request.plan, "A2");
    const std::string whole = tmp.read("corpus 100%/&&_0/Tvr_dictionnaires_A");
    std::string changed = whole;
    changed[3] = 'x';
    std::string checkChanged = whole;
    checkChanged[whole.size() - 3] ^= 1;
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;  // nullptr: nothing
    };
    const Case cases[] = {
        {"cut", whole.substr(0, 5), "endommagé"},
        {"one byte of the name", changed, "endommagé"},
        {"one byte of its check", checkChanged, "endommagé"},
        {"emptied", "", "endommagé"},
        {"earlier form, its set", "Fran\xe7" "ais\r\n", nullptr},
        {"earlier form, a set stored", "Anglais\r\n", "a lu les dictionnaires Anglais"},
        {"earlier form, a byte changed", "Fran\xe1" "ais\r\n", "endommagé"},
        {"earlier form, cut", "Fran\xe7", "endommagé"},
    };
    PlanAnalyse sansA = request.plan;
    sansA.EtapeA = sansA.EtapeB = 0;
    // Tvr_A1 alone reads the set; Tvr_A21, which does too, writes the record again.
    PlanAnalyse a1 = request.plan;
    a1.OperationA2 = a1.OperationA3 = 0;
    a1.EtapeB = a1.EtapeC = a1.EtapeD = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tmp.write("corpus 100%/&&_0/Tvr_dictionnaires_A", c.bytes);
        const std::optional<std::string> said = dictionarySetChangedSinceStepA(request.dossierBase, a1);
        ASSERT_EQ(said.has_value(), c.said != nullptr) << said.value_or("");
        EXPECT_FALSE(dictionarySetChangedSinceStepA(request.dossierBase, request.plan));
        if (!said) continue;
        EXPECT_NE(said->find(c.said), std::string::npos) << *said;
        EXPECT_TRUE(PreparerAnalyse(RunRequest{request.dossierBase, a1}).stepAInputChanged);
        const bool damaged = std::string(c.said) == "endommagé";
        if (damaged) {
            EXPECT_EQ(said->find("a lu les dictionnaires"), std::string::npos) << *said;
            EXPECT_NE(said->find("Relancez l'analyse à partir de l'étape A"), std::string::npos) << *said;
        }
        // Steps B to D do not read the set: a damaged record is said and
        // they run; a set changed since step A is refused.
        EXPECT_EQ(dictionarySetChangedSinceStepA(request.dossierBase, sansA).has_value(), !damaged);
        const Preparation p = PreparerAnalyse(RunRequest{request.dossierBase, sansA});
        EXPECT_EQ(p.canStart, damaged);
        EXPECT_EQ(p.stepAInputChanged, !damaged);
        if (damaged) {
            ASSERT_EQ(p.messages.size(), 1u);
            EXPECT_NE(p.messages[0].find("Tvr_dictionnaires_A » de cette analyse, qui note les dictionnaires que sa "
                                         "dernière étape A a lus, est endommagé"),
                      std::string::npos)
                << p.messages[0];
            EXPECT_NE(p.messages[0].find("la prochaine analyse à partir de l'étape A le réécrit"), std::string::npos);
        }
        unlockProgramFolder(programFolder(request.dossierBase));
    }
}

// The keys are a setting of step A too: the end of Tvr_A3 notes the key
// list it read; a run without it after a change of a value is told with
// each change and refused. The same values in other bytes (the keys editor
// writes its own layout), other labels, or a plan that runs Tvr_A3, say
// nothing.
TEST_F(Preparer, KeysChangedSinceStepAAreToldBeforeARunWithoutIt) {
    const std::string keys = "A 1 Adjectifs\nB 1 Adverbes\nV 1 Verbes\n$";
    tmp.write("corpus 100%/Tvr_cle", keys);
    noteStepAInputs(request.dossierBase, request.plan, "A3");
    EXPECT_EQ(tvr::step_a_inputs::read(tmp.path("corpus 100%/&&_0"), "Tvr_cle_A").content, keys + "\r\n");
    PlanAnalyse sansA = request.plan;
    sansA.EtapeA = sansA.EtapeB = 0;
    PlanAnalyse sansA3 = request.plan;
    sansA3.OperationA3 = 0;
    struct Case {
        const char* name;
        std::string now;
        std::vector<const char*> said;  // empty: nothing
    };
    const Case cases[] = {
        {"the same", keys, {}},
        {"the same values in the editor's layout", "A 1 Adjectifs\r\nB 1 Adverbes\r\nV 1 Verbes\r\n$\r\n", {}},
        {"other labels", "A 1 Adjectifs (qualificatifs)\nB 1 Adv.\nV 1 Verbes\n$", {}},
        {"two changed",
         "A 2 Adjectifs\nB 0 Adverbes\nV 1 Verbes\n$",
         {"Adjectifs Supplémentaire (Analysée à l'étape A), Adverbes Rejetée (Analysée à l'étape A)",
          "Relancez l'analyse à partir de l'étape A"}},
        {"a key gone counts as rejected", "A 1 Adjectifs\nB 1 Adverbes\n$", {"Verbes Rejetée (Analysée à l'étape A)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tmp.write("corpus 100%/Tvr_cle", c.now);
        const std::optional<std::string> said = keysChangedSinceStepA(sansA);
        EXPECT_EQ(keysChangedSinceStepA(sansA3), said);
        EXPECT_FALSE(keysChangedSinceStepA(request.plan));
        ASSERT_EQ(said.has_value(), !c.said.empty()) << said.value_or("");
        for (const char* part : c.said) EXPECT_NE(said->find(part), std::string::npos) << part << "\n" << *said;
        const Preparation p = PreparerAnalyse(RunRequest{request.dossierBase, sansA});
        EXPECT_EQ(p.stepAInputChanged, said.has_value());
        if (said) {
            EXPECT_FALSE(p.canStart);
            EXPECT_EQ(p.messages, std::vector<std::string>{*said});
        }
        unlockProgramFolder(programFolder(request.dossierBase));
    }
    // A damaged record, cut or with a byte changed, is told as such; no
    // stage but Tvr_A3, which reads the keys again, applies them: the run
    // goes on.
    std::string changed = tmp.read("corpus 100%/&&_0/Tvr_cle_A");
    changed[2] ^= 1;
    for (const std::string& bytes : {keys.substr(0, 10), std::string(), changed}) {
        SCOPED_TRACE(bytes);
        tmp.write("corpus 100%/&&_0/Tvr_cle_A", bytes);
        EXPECT_FALSE(keysChangedSinceStepA(sansA));
        const Preparation p = PreparerAnalyse(RunRequest{request.dossierBase, sansA});
        EXPECT_TRUE(p.canStart);
        ASSERT_EQ(p.messages.size(), 1u);
        EXPECT_NE(p.messages[0].find("Tvr_cle_A » de cette analyse, qui note les clés catégorielles"),
                  std::string::npos)
            << p.messages[0];
        EXPECT_NE(p.messages[0].find("est endommagé"), std::string::npos) << p.messages[0];
        unlockProgramFolder(programFolder(request.dossierBase));
        EXPECT_TRUE(stepAInputRecordDamaged(request.dossierBase, request.plan).empty());
    }
}

// A value that an earlier step hands on, whose record is not there (an
// analysis made before the records, or the record deleted): the run whose
// stages read it is refused, naming the record and the step that writes
// it; a run that reads none of them, or writes it first, goes on.
TEST_F(Preparer, AValueHandedOnWithoutItsRecordIsNeverReadAs0) {
    tmp.write("corpus 100%/A2_Mot", "x");
    tmp.write("corpus 100%/&&_0/B1_dim", "x");
    tmp.write("corpus 100%/&&_0/variables.txt", "$lieu_\r\n");
    struct Case {
        const char* what;
        void (*change)(PlanAnalyse&);
        const char* saidA;  // A2_val missing: what is said (nullptr: it starts)
        const char* saidB;  // the same, B1_val missing
    };
    const auto fromC = [](PlanAnalyse& p) { p.EtapeA = p.EtapeB = 0; };
    const Case cases[] = {
        {"from step A", nullptr, nullptr, nullptr},
        {"from step B", [](PlanAnalyse& p) { p.EtapeA = 0; }, "l'opération D2 (D21 automatique) y lit la valeur $A22",
         nullptr},
        {"steps C and D", fromC, "l'opération D2 (D21 automatique) y lit la valeur $A22",
         "l'opération D1 (D11 automatique) y lit la valeur $B16"},
        {"steps C and D, D11 and D21 given",
         [](PlanAnalyse& p) {
             p.EtapeA = p.EtapeB = 0;
             p.D11 = "5";
             p.D21 = 3;
         },
         nullptr, "l'opération D2 (nombre de couples) y lit la valeur $B1A"},
        {"steps C and D without D1 and D2",
         [](PlanAnalyse& p) {
             p.EtapeA = p.EtapeB = 0;
             p.OperationD1 = p.OperationD2 = 0;
         },
         nullptr, nullptr},
        {"step C alone", [](PlanAnalyse& p) { p.EtapeA = p.EtapeB = p.EtapeD = 0; }, nullptr, nullptr},
        {"a cross-sort",
         [](PlanAnalyse& p) {
             p.EtapeA = p.EtapeB = p.EtapeD = 0;
             p.C12 = "*lieu_";
             p.CodeTraitement = "v";
         },
         nullptr, nullptr},
        {"B2 alone",
         [](PlanAnalyse& p) {
             p.EtapeA = p.EtapeC = p.EtapeD = 0;
             p.OperationB1 = p.OperationB3 = 0;
         },
         nullptr, "l'opération B2 (longueur des u.c.) y lit la valeur $B17"},
        {"A3 with a maximum by class",
         [](PlanAnalyse& p) {
             p.OperationA1 = p.OperationA2 = 0;
             p.A33 = 3;
         },
         "l'opération A3 (A33, fréquence maximale par classe) y lit la valeur $A24", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* record : {"A2_val", "&&_0/B1_val"}) {
            SCOPED_TRACE(record);
            // Each record missing in turn, the other there.
            tmp.write("corpus 100%/A2_val", "$A22     4 Fr\xe9quence moyenne par mot\r\n");
            tmp.write("corpus 100%/&&_0/B1_val", "$B17 Nbre fa / u.c.e.  :   25\r\n");
            std::filesystem::remove(tmp.path(std::string("corpus 100%/") + record));
            const char* expected = record[0] == 'A' ? c.saidA : c.saidB;
            RunRequest r = request;
            if (c.change) c.change(r.plan);
            const std::optional<HandedRecordMissing> missing = handedRecordMissing(r.plan);
            const std::optional<std::string> said =
                missing ? std::optional<std::string>(missing->message) : std::nullopt;
            ASSERT_EQ(said.has_value(), expected != nullptr) << said.value_or("");
            const Preparation p = PreparerAnalyse(r);
            unlockProgramFolder(programFolder(request.dossierBase));
            EXPECT_EQ(p.canStart, expected == nullptr) << (p.messages.empty() ? "" : p.messages[0]);
            if (!said) continue;
            const std::string step = record[0] == 'A' ? "A" : "B";
            EXPECT_NE(said->find("le fichier " + std::string(record) + ", où l'étape " + step), std::string::npos)
                << *said;
            EXPECT_NE(said->find(expected), std::string::npos) << *said;
            EXPECT_TRUE(said->ends_with("Seule l'étape " + step + " l'écrit.\nRelancez l'analyse à partir de l'étape " +
                                        step + "."))
                << *said;
            EXPECT_EQ(missing->step, step[0]);
            EXPECT_EQ(p.runAgainFrom, step[0]);
            EXPECT_EQ(p.messages, std::vector<std::string>{*said});
        }
    }
    // A folder whose earlier steps made nothing yet: the stages say it.
    std::filesystem::remove(tmp.path("corpus 100%/A2_Mot"));
    std::filesystem::remove(tmp.path("corpus 100%/A2_val"));
    std::filesystem::remove(tmp.path("corpus 100%/&&_0/B1_dim"));
    std::filesystem::remove(tmp.path("corpus 100%/&&_0/B1_val"));
    PlanAnalyse cd = request.plan;
    cd.EtapeA = cd.EtapeB = 0;
    EXPECT_FALSE(handedRecordMissing(cd));
}

// "A2_Mot" deleted: the count of occurrences that an automatic unit length
// of Tvr_B1 is made of is gone, so a run of step B that does not run step A
// first is refused, naming the file and step A; a given unit length, a run
// from step A, and steps C and D read none of it.
TEST_F(Preparer, ARunOfStepBWithoutTheCountsOfStepAIsRefused) {
    tmp.write("corpus 100%/A2_num", "x");
    tmp.write("corpus 100%/A2_val", "$A22     4 Fr\xe9quence moyenne par mot\r\n");
    tmp.write("corpus 100%/&&_0/B1_dim", "x");
    tmp.write("corpus 100%/&&_0/B1_val", "$B17 Nbre fa / u.c.e.  :   25\r\n");
    struct Case {
        const char* what;
        void (*change)(PlanAnalyse&);
        bool refused;
    };
    const Case cases[] = {
        {"from step B", [](PlanAnalyse& p) { p.EtapeA = 0; }, true},
        {"from step B, B16 of 1", [](PlanAnalyse& p) { p.EtapeA = 0; p.B16 = 1; }, true},
        {"from step B, B16 given", [](PlanAnalyse& p) { p.EtapeA = 0; p.B16 = 15; }, false},
        {"from step A", [](PlanAnalyse&) {}, false},
        {"steps C and D", [](PlanAnalyse& p) { p.EtapeA = p.EtapeB = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunRequest r = request;
        c.change(r.plan);
        const std::optional<HandedRecordMissing> missing = handedRecordMissing(r.plan);
        ASSERT_EQ(missing.has_value(), c.refused) << (missing ? missing->message : "");
        const Preparation p = PreparerAnalyse(r);
        unlockProgramFolder(programFolder(request.dossierBase));
        EXPECT_EQ(p.canStart, !c.refused);
        if (!c.refused) continue;
        EXPECT_EQ(p.runAgainFrom, 'A');
        EXPECT_NE(missing->message.find("le fichier A2_Mot des résultats de l'étape A"), std::string::npos)
            << missing->message;
        EXPECT_NE(missing->message.find("l'opération B1 (B16 automatique"), std::string::npos) << missing->message;
        EXPECT_TRUE(missing->message.ends_with("Relancez l'analyse à partir de l'étape A.")) << missing->message;
        EXPECT_EQ(p.messages, std::vector<std::string>{missing->message});
    }
}

// A key list cut short (without its line "$") is no change of the keys:
// steps that do not read it run, told what makes it whole; a run of Tvr_A3,
// which would stop on it after step A's first stages, does not start.
TEST_F(Preparer, AKeyListCutShortStopsNoStepThatDoesNotReadIt) {
    const std::string keys = "A 1 Adjectifs\r\nB 1 Adverbes\r\nV 1 Verbes\r\n$";
    tmp.write("corpus 100%/Tvr_cle", keys);
    noteStepAInputs(request.dossierBase, request.plan, "A3");
    PlanAnalyse sansA = request.plan;
    sansA.EtapeA = sansA.EtapeB = 0;
    const std::string mend = "« Analyse » → « Modification des clés catégorielles » : « Initialiser » puis « Ok »";
    for (const std::size_t length : {std::size_t{0}, keys.size() / 4, keys.size() / 2, keys.size() - 1}) {
        SCOPED_TRACE(length);
        tmp.write("corpus 100%/Tvr_cle", keys.substr(0, length));
        EXPECT_FALSE(keysChangedSinceStepA(sansA));
        const Preparation steps = PreparerAnalyse(RunRequest{request.dossierBase, sansA});
        EXPECT_TRUE(steps.canStart);
        unlockProgramFolder(programFolder(request.dossierBase));
        ASSERT_FALSE(steps.messages.empty());
        const std::string& told = steps.messages.back();
        EXPECT_NE(told.find("ne la lisent pas"), std::string::npos) << told;
        EXPECT_NE(told.find(mend), std::string::npos) << told;
        std::filesystem::remove(tmp.path("base/Tvr/Prog/Tvr_verif"));
        const Preparation withA = PreparerAnalyse(request);
        EXPECT_FALSE(withA.canStart);
        ASSERT_EQ(withA.messages.size(), 1u);
        EXPECT_EQ(withA.messages[0].rfind("L'analyse n'est pas lancée. La liste des clés catégorielles « Tvr_cle » du "
                                          "dossier du corpus est coupée",
                                          0),
                  0u)
            << withA.messages[0];
        EXPECT_NE(withA.messages[0].find(mend), std::string::npos) << withA.messages[0];
        EXPECT_FALSE(std::filesystem::exists(tmp.path("base/Tvr/Prog/Tvr_verif"))) << "nothing written";
    }
    // Made whole, it says nothing.
    tmp.write("corpus 100%/Tvr_cle", keys);
    EXPECT_FALSE(keyListCut(request.plan));
    for (const std::string& told : PreparerAnalyse(RunRequest{request.dossierBase, sansA}).messages)
        EXPECT_EQ(told.find("Tvr_cle"), std::string::npos) << told;
    unlockProgramFolder(programFolder(request.dossierBase));
}

// "Le corpus … a été modifié" is said by the corpus's bytes, as step A read
// them: a copy or a touch that changes no byte says nothing, whatever the
// times; other bytes are said. An analysis whose step A left no print is
// judged by the times, as before.
TEST_F(Preparer, ACorpusIsSaidChangedByItsBytesAlone) {
    namespace fs = std::filesystem;
    const std::string corpus = tmp.write("corpus 100%/essai.txt", "**** *a_1\r\ntexte\r\n");
    const std::string stc = tmp.write("corpus 100%/A1_STC", "segments\r\n");
    PlanAnalyse sansA = request.plan;
    sansA.EtapeA = 0;
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(stc, now - std::chrono::hours(2));
    fs::last_write_time(corpus, now);
    ASSERT_TRUE(corpusChangedSinceStepA(sansA)) << "no print: the times";
    // The run of Tvr_A1 notes the corpus it read.
    ASSERT_TRUE(recordOperationMade(request.plan.DossierCorpus, request.plan, "A1", corpusPrint(corpus)));
    EXPECT_FALSE(corpusChangedSinceStepA(sansA)) << "newer, the same bytes";
    fs::last_write_time(corpus, now + std::chrono::hours(5));
    EXPECT_FALSE(corpusChangedSinceStepA(sansA));
    tmp.write("corpus 100%/essai.txt", "**** *a_2\r\ntexte\r\n");
    fs::last_write_time(corpus, now - std::chrono::hours(5));
    const std::optional<std::string> said = corpusChangedSinceStepA(sansA);
    ASSERT_TRUE(said) << "older, other bytes";
    EXPECT_EQ(said->find("Le corpus essai.txt a \xC3\xA9t\xC3\xA9 modifi\xC3\xA9 depuis la derni\xC3\xA8re \xC3\xA9tape A"), 0u)
        << *said;
    // A plan of another analysis of the corpus reads the same print.
    PlanAnalyse other = sansA;
    other.B11 = 1;
    EXPECT_TRUE(corpusChangedSinceStepA(other));
    tmp.write("corpus 100%/essai.txt", "**** *a_1\r\ntexte\r\n");
    EXPECT_FALSE(corpusChangedSinceStepA(other));
}

// A corpus folder holds one corpus's results. A plan of another corpus file
// of the folder is refused before anything is written, naming whose results
// it would replace, until the user accepted it (a window asks); without
// step A it would describe the other text under its own name, and is
// refused as a changed input of step A. Analyses recorded without the name
// are judged by the bytes: another file with them is named, a corpus saved
// since is still the plan's.
TEST_F(Preparer, AnotherCorpusOfTheFolderIsNamedBeforeItsResultsAreReplaced) {
    const std::string first = tmp.write("corpus 100%/essai.txt", "**** *a_1\r\ntexte\r\n");
    tmp.write("corpus 100%/second.txt", "**** *b_1\r\nautre texte\r\n");
    PlanAnalyse ofFirst = request.plan;
    ASSERT_TRUE(recordOperationMade(ofFirst.DossierCorpus, ofFirst, "A1", corpusPrint(first)));
    const std::string record = tmp.read("corpus 100%/&&_0/Tvr_reglages_AB");
    ASSERT_NE(record.find("\tessai.txt\r\n"), std::string::npos) << record;
    // The record as the version before wrote it: no name, no check of its
    // own bytes.
    std::string olderRecord = record;
    olderRecord.erase(olderRecord.find("\tessai.txt"), std::string("\tessai.txt").size());
    olderRecord.erase(olderRecord.find("controle\t"));
    ASSERT_EQ(olderRecord.compare(0, 10, "reglages 3"), 0) << olderRecord;
    olderRecord.replace(0, 10, "reglages 2");

    PlanAnalyse ofSecond = request.plan;
    ofSecond.FichierCorpus = "second.txt";
    PlanAnalyse secondWithoutA = ofSecond;
    secondWithoutA.EtapeA = 0;
    PlanAnalyse firstInOtherCase = request.plan;
    firstInOtherCase.FichierCorpus = "ESSAI.TXT ";
    struct Case {
        const char* name;
        bool older;           // the record keeps no name
        const char* firstIs;  // the bytes of essai.txt now, when changed
        const PlanAnalyse* plan;
        const char* other;    // the corpus named, "" for none
        bool withoutStepA;
    };
    const Case cases[] = {
        {"the plan's own corpus", false, nullptr, &ofFirst, "", false},
        {"its name in another case", false, nullptr, &firstInOtherCase, "", false},
        {"another corpus, run from step A", false, nullptr, &ofSecond, "essai.txt", false},
        {"another corpus, without step A", false, nullptr, &secondWithoutA, "essai.txt", true},
        {"the name kept, the first corpus saved since", false, "**** *a_9\r\n", &ofSecond, "essai.txt", false},
        {"older record: the bytes of another file", true, nullptr, &ofSecond, "essai.txt", false},
        {"older record: the plan's own bytes", true, nullptr, &ofFirst, "", false},
        {"older record: no file has the bytes", true, "**** *a_9\r\n", &ofSecond, "", false},
        {"older record: the plan's corpus saved since", true, "**** *a_9\r\n", &ofFirst, "", false},
    };
    for (const Case& c : cases) {
        tmp.write("corpus 100%/&&_0/Tvr_reglages_AB", c.older ? olderRecord : record);
        tmp.write("corpus 100%/essai.txt", c.firstIs ? c.firstIs : "**** *a_1\r\ntexte\r\n");
        fsx::remove(tmp.path("base/Tvr/Prog/Tvr_np"));
        fsx::remove(tmp.path("base/Tvr/Prog/Init.txt"));
        EXPECT_EQ(otherCorpusOfResults(*c.plan).value_or(""), c.other) << c.name;
        RunRequest asked = request;
        asked.plan = *c.plan;
        const Preparation p = PreparerAnalyse(asked);
        if (std::string(c.other).empty()) {
            EXPECT_TRUE(p.otherCorpus.empty()) << c.name;
            unlockProgramFolder(programFolder(request.dossierBase));
            continue;
        }
        EXPECT_FALSE(p.canStart) << c.name;
        ASSERT_FALSE(p.messages.empty()) << c.name;
        EXPECT_NE(p.messages.front().find("corpus essai.txt"), std::string::npos) << p.messages.front();
        EXPECT_EQ(p.stepAInputChanged, c.withoutStepA) << c.name;
        EXPECT_EQ(p.otherCorpus, c.withoutStepA ? "" : "essai.txt") << c.name;
        // Nothing was written, and no lock is left held.
        EXPECT_FALSE(tmp.exists("base/Tvr/Prog/Tvr_np")) << c.name;
        EXPECT_FALSE(tmp.exists("base/Tvr/Prog/Init.txt")) << c.name;
        EXPECT_EQ(tmp.read("corpus 100%/&&_0/Tvr_reglages_AB"), c.older ? olderRecord : record) << c.name;
        EXPECT_FALSE(lockProgramFolder(programFolder(request.dossierBase))) << c.name;
        unlockProgramFolder(programFolder(request.dossierBase));
        // Accepted (a window asked), a run from step A starts.
        asked.replacesOtherCorpus = true;
        const Preparation accepted = PreparerAnalyse(asked);
        EXPECT_EQ(accepted.canStart, !c.withoutStepA) << c.name;
        if (accepted.canStart) {
            EXPECT_EQ(accepted.init, tmp.read("base/Tvr/Prog/Init.txt")) << c.name;
        }
        unlockProgramFolder(programFolder(request.dossierBase));
    }
}

// A corpus renamed in its folder, its bytes kept, is the corpus whose
// results lie there: its plan runs without the question about another
// corpus's results. Edited, or its old name still there (a copy), the
// results are another file's, named as before.
TEST_F(Preparer, ACorpusRenamedWithItsBytesIsNotAnotherCorpus) {
    const std::string texte = "**** *a_1\r\ntexte\r\n";
    const std::string first = tmp.write("corpus 100%/essai.txt", texte);
    ASSERT_TRUE(recordOperationMade(request.plan.DossierCorpus, request.plan, "A1", corpusPrint(first)));
    PlanAnalyse renamed = request.plan;
    renamed.FichierCorpus = "essaiR.txt";
    renamed.CheminCorpus = renamed.DossierCorpus + renamed.FichierCorpus;
    struct Case {
        const char* name;
        const char* renamedBytes;  // the bytes of essaiR.txt
        bool oldNameThere;         // essai.txt still in the folder
        const char* other;         // the corpus named, "" for none
    };
    const Case cases[] = {
        {"renamed, the same bytes", "**** *a_1\r\ntexte\r\n", false, ""},
        {"renamed and edited", "**** *a_1\r\nautre\r\n", false, "essai.txt"},
        {"copied under another name", "**** *a_1\r\ntexte\r\n", true, "essai.txt"},
    };
    for (const Case& c : cases) {
        fsx::remove(first);
        if (c.oldNameThere) tmp.write("corpus 100%/essai.txt", texte);
        tmp.write("corpus 100%/essaiR.txt", c.renamedBytes);
        EXPECT_EQ(otherCorpusOfResults(renamed).value_or(""), c.other) << c.name;
        RunRequest asked = request;
        asked.plan = renamed;
        const Preparation p = PreparerAnalyse(asked);
        EXPECT_EQ(p.otherCorpus, c.other) << c.name;
        EXPECT_EQ(p.canStart, std::string(c.other).empty()) << c.name;
        unlockProgramFolder(programFolder(request.dossierBase));
    }
}

// A headless run leaves the viewer's hand-over to the window: what the
// viewer opens stays the window's open plan.
TEST_F(Preparer, ARunThatHandsNothingOverToTheViewerLeavesInitTxtAlone) {
    tmp.write("base/Tvr/Prog/Init.txt", "the window's plan\r\n");
    request.handOverToViewer = false;
    const Preparation p = PreparerAnalyse(request);
    EXPECT_TRUE(p.canStart);
    EXPECT_TRUE(p.messages.empty());
    EXPECT_EQ(tmp.read("base/Tvr/Prog/Init.txt"), "the window's plan\r\n");
    EXPECT_EQ(tmp.read("base/Tvr/Prog/Tvr_np"), "$ess%d.pl\r\n");
    unlockProgramFolder(programFolder(request.dossierBase));
}

// The key list that stage A uses lies in the corpus folder: one deleted
// since the plan was made is copied again from the active set; one the
// keys editor changed is the user's and stays.
TEST_F(Preparer, WritesTheActiveKeyListIntoACorpusFolderThatLacksOne) {
    tmp.write("base/Tvr/Prog/Tvr/Tvr_cle", "N 1 Nom\n$");
    PreparerAnalyse(request);
    unlockProgramFolder(programFolder(request.dossierBase));
    EXPECT_EQ(tmp.read("corpus 100%/Tvr_cle"), "N 1 Nom\n$");
    tmp.write("corpus 100%/Tvr_cle", "N 2 Nom\n$");
    PreparerAnalyse(request);
    unlockProgramFolder(programFolder(request.dossierBase));
    EXPECT_EQ(tmp.read("corpus 100%/Tvr_cle"), "N 2 Nom\n$");
    // A copy that cannot be made is told; the run may go on (stage A says
    // what it lacks).
    std::filesystem::remove(tmp.path("corpus 100%/Tvr_cle"));
    std::filesystem::permissions(tmp.path("corpus 100%"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const Preparation p = PreparerAnalyse(request);
    unlockProgramFolder(programFolder(request.dossierBase));
    std::filesystem::permissions(tmp.path("corpus 100%"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    if (::geteuid() != 0) {
        EXPECT_TRUE(p.canStart);
        EXPECT_EQ(p.messages, std::vector<std::string>{"Problème lors de la copie du fichier Tvr_cle"});
    }
}

TEST_F(Preparer, StatusSeedReplacesAStopLeftByTheLastRun) {
    tmp.write("base/Tvr/Prog/TVR_verif", "### ARRET DU PROGRAMME ###\r\n### B2: x\r\n");
    PreparerAnalyse(request);
    EXPECT_EQ(tmp.read("base/Tvr/Prog/TVR_verif"), "noproblem$\r\n");
    EXPECT_FALSE(tmp.exists("base/Tvr/Prog/Tvr_verif"));
}

TEST_F(Preparer, RefusesWithoutAStepButTheFilesStayWritten) {
    request.plan.EtapeA = request.plan.EtapeB = request.plan.EtapeC = request.plan.EtapeD = 0;
    const Preparation p = PreparerAnalyse(request);
    EXPECT_FALSE(p.canStart);
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_EQ(p.messages[0], "Pas d'analyse possible, aucune étape n'est cochée");
    EXPECT_EQ(p.pasProgression, 4);
    EXPECT_TRUE(tmp.exists("base/Tvr/Prog/Tvr_verif"));
    EXPECT_TRUE(tmp.exists("base/Tvr/Prog/Tvr_np"));
    EXPECT_TRUE(tmp.exists("base/Tvr/Prog/Init.txt"));
    EXPECT_TRUE(tmp.exists("corpus 100%/&&_0/plan.txt"));
}

TEST_F(Preparer, RefusesWhenTheControlFilesCannotBeWritten) {
    // A folder in the place of each file: none can be replaced.
    for (const char* name : {"Tvr_verif", "Tvr_np", "Init.txt"})
        tmp.mkdir(std::string("base/Tvr/Prog/") + name);
    const Preparation p = PreparerAnalyse(request);
    EXPECT_FALSE(p.canStart);
    ASSERT_EQ(p.messages.size(), 3u);
    // Each says the system's reason.
    EXPECT_EQ(p.messages[0],
              "Impossible d'écrire le fichier Tvr_verif dans le dossier des programmes (c'est un dossier) : "
              "l'analyse ne peut pas être lancée.");
    EXPECT_EQ(p.messages[1],
              "Impossible d'écrire le fichier Tvr_np dans le dossier des programmes (c'est un dossier) : "
              "l'analyse ne peut pas être lancée.");
    EXPECT_EQ(p.messages[2], "Problème lors de la création du fichier init.txt");
}

TEST_F(Preparer, GoesOnWithoutTheAnalysisFolder) {
    std::filesystem::remove_all(tmp.path("corpus 100%/&&_0"));
    const Preparation p = PreparerAnalyse(request);
    EXPECT_TRUE(p.canStart);
    EXPECT_TRUE(p.messages.empty());
}

TEST_F(Preparer, RefusesHostileCorpusPathsWritingNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"b   x", "essai.txt"},        {"b&&_1", "essai.txt"},     {"corpus 100%", "mon   corpus.txt"},
        {"corpus 100%", "x&&_0y.txt"}, {"corpus 100%", "Rapport"}, {"corpus 100%", "tvr_CLE"},
        {"corpus 100%", "a0_stc"}};
    for (const auto& [folder, name] : cases) {
        tmp.mkdir(std::string(folder) + "/&&_0");
        request.plan.DossierCorpus = tmp.folder(folder);
        request.plan.FichierCorpus = name;
        const Preparation p = PreparerAnalyse(request);
        EXPECT_FALSE(p.canStart) << folder << name;
        ASSERT_EQ(p.messages.size(), 1u);
        EXPECT_EQ(p.messages[0], *ErreurCheminCorpus(tmp.folder(folder), name));
        for (const char* f : {"base/Tvr/Prog/Tvr_verif", "base/Tvr/Prog/Tvr_np", "base/Tvr/Prog/Init.txt"})
            EXPECT_FALSE(tmp.exists(f)) << f;
        EXPECT_FALSE(tmp.exists(std::string(folder) + "/&&_0/plan.txt"));
    }
}

// A plan opened under a name that Tvr_Fin refuses would run to its end and
// be lost there: it never starts, and nothing is written.
TEST_F(Preparer, RefusesAPlanNameTheStagesRefuseWritingNothing) {
    for (const char* name : {"ab.pl", "-c.pl", "x.essai.pl"}) {
        request.plan.FichierPlan = name;
        request.plan.CheminPlan = tmp.path(std::string("base/Tvr/Prog/") + name);
        const Preparation p = PreparerAnalyse(request);
        EXPECT_FALSE(p.canStart) << name;
        ASSERT_EQ(p.messages.size(), 1u) << name;
        EXPECT_EQ(p.messages[0], *ErreurNomPlanEtapes(name));
        for (const char* f : {"base/Tvr/Prog/Tvr_verif", "base/Tvr/Prog/Tvr_np", "base/Tvr/Prog/Init.txt"})
            EXPECT_FALSE(tmp.exists(f)) << f;
        EXPECT_FALSE(tmp.exists("corpus 100%/&&_0/plan.txt"));
    }
    // The lock was not taken: a plan the stages take starts.
    request.plan.FichierPlan = "P_ab.pl";
    EXPECT_TRUE(PreparerAnalyse(request).canStart);
}

// A plan may come from elsewhere than the forms (edited by hand, copied):
// an identifier under which no window would offer the results never starts,
// and nothing is written. Every identifier that names a treatment the viewer
// lists starts.
TEST_F(Preparer, RefusesAnIdentifierThatNamesNoTreatmentTheViewerShows) {
    tmp.write("corpus 100%/&&_0/variables.txt", "$lieu_\r\n$age_\r\n");
    tmp.write("corpus 100%/&&_0/formes.txt", "maison\r\n");
    struct Case {
        const char* c12;
        void (*change)(PlanAnalyse&);
        const char* cause;  // nullptr: it starts
    };
    const Case cases[] = {
        {"121", nullptr, nullptr},
        {"111", nullptr, nullptr},
        {"122", nullptr, nullptr},
        {"129", nullptr, nullptr},
        {"131", [](PlanAnalyse& p) { p.B23 = 12; p.TablesCDH[2] = 1; }, nullptr},
        {"*lieu_", nullptr, nullptr},
        {"*age_", nullptr, nullptr},
        {"$lieu_", nullptr, nullptr},  // the plan file writes "*lieu_" so
        {"maison", nullptr, nullptr},
        {"1234567890123", nullptr, "une classification s'identifie par trois chiffres"},
        {"12", nullptr, "une classification s'identifie par trois chiffres"},
        {"12a", nullptr, "une classification s'identifie par trois chiffres"},
        {"120", nullptr, "le troisième chiffre va de 1 à 9"},
        {"191", nullptr, "les tableaux de données sont numérotés de 1 à 8"},
        {"211", nullptr, "le premier tableau précède le second (« 121 » et non « 211 »)"},
        {"131", nullptr, "le plan ne calcule pas le tableau 3 (B23 vaut 0)"},
        {"121", [](PlanAnalyse& p) { p.TablesCDH[1] = 0; }, "le plan ne classe pas le tableau 2"},
        {"abc", nullptr, "ce n'est pas un tri-croisé préparé par la fenêtre du tri-croisé"},
        {"*sexe_", nullptr, "ce n'est pas un tri-croisé préparé par la fenêtre du tri-croisé"},
        {"", nullptr, "ce n'est pas un tri-croisé préparé par la fenêtre du tri-croisé"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c12);
        request.plan = standardPlan();
        request.plan.DossierCorpus = tmp.folder("corpus 100%");
        request.plan.FichierCorpus = "essai.txt";
        request.plan.FichierPlan = "essai.pl";
        request.plan.C12 = c.c12;
        if (c.change) c.change(request.plan);
        for (const char* f : {"base/Tvr/Prog/Tvr_verif", "base/Tvr/Prog/Tvr_np", "base/Tvr/Prog/Init.txt"})
            std::filesystem::remove(tmp.path(f));
        const Preparation p = PreparerAnalyse(request);
        unlockProgramFolder(programFolder(request.dossierBase));
        if (!c.cause) {
            EXPECT_TRUE(p.canStart);
            EXPECT_TRUE(p.messages.empty()) << p.messages[0];
            continue;
        }
        EXPECT_FALSE(p.canStart);
        ASSERT_EQ(p.messages.size(), 1u);
        const std::string& said = p.messages[0];
        EXPECT_EQ(said.find("L'analyse n'est pas lancée. L'identificateur « " + std::string(c.c12) + " »"), 0u)
            << said;
        EXPECT_NE(said.find(c.cause), std::string::npos) << said;
        // What an identifier is, and where to change it.
        EXPECT_NE(said.find(kWhatAnIdentifierIs), std::string::npos) << said;
        EXPECT_NE(said.find("Changez l'identificateur dans « Analyse » → « Paramétrage »."), std::string::npos);
        for (const char* f : {"base/Tvr/Prog/Tvr_verif", "base/Tvr/Prog/Tvr_np", "base/Tvr/Prog/Init.txt"})
            EXPECT_FALSE(tmp.exists(f)) << f;
    }
}

TEST_F(Preparer, RefusesWhileAnotherRunHoldsTheProgramFolder) {
    // Another run: a lock taken through another open of the program folder.
    const int other = ::open(tmp.path("base/Tvr/Prog").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const Preparation p = PreparerAnalyse(request);
    EXPECT_FALSE(p.canStart);
    EXPECT_EQ(p.messages,
              std::vector<std::string>{"Une analyse est déjà en cours dans ce dossier de programmes"});
    EXPECT_FALSE(tmp.exists("base/Tvr/Prog/Tvr_verif"));
    ::close(other);  // that run has ended
    EXPECT_TRUE(PreparerAnalyse(request).canStart);
    EXPECT_TRUE(holdsProgramFolder(programFolder(request.dossierBase)));
    unlockProgramFolder(programFolder(request.dossierBase));
}

// The lock is the program folder itself: no file of it can be deleted to
// let a second run in beside the first.
TEST_F(Preparer, TheLockOfARunCannotBeDeletedFromUnderIt) {
    const std::string prog = programFolder(request.dossierBase);
    std::vector<std::string> before;
    for (const auto& e : std::filesystem::directory_iterator(prog)) before.push_back(e.path().string());
    ASSERT_FALSE(lockProgramFolder(prog));
    std::vector<std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(prog)) after.push_back(e.path().string());
    EXPECT_EQ(after, before);  // nothing made that could be removed
    // Another run, in another process, with every file of the folder
    // removed under the first run: still refused with today's message.
    for (const std::string& f : after)
        if (std::filesystem::is_regular_file(f)) std::filesystem::remove(f);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A process of its own: the copy of the first run's descriptor goes
        // (the lock stays with the first run's).
        unlockProgramFolder(prog);
        const auto refused = lockProgramFolder(prog);
        const std::string said = refused ? *refused : "";
        [[maybe_unused]] const auto n = ::write(pipe[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string said;
    char block[256];
    for (ssize_t n; (n = ::read(pipe[0], block, sizeof block)) > 0;) said.append(block, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(said, "Une analyse est déjà en cours dans ce dossier de programmes");
    unlockProgramFolder(prog);
}

TEST(EffacerMarqueurs, DeletesSuccessMarkersOnlyIgnoringCase) {
    tvr::testing::TempFolder tmp;
    const char* const deleted[] = {"lancement$", "A1$", "A21$", "Index$", "D5$", "FIN$"};
    const char* const kept[] = {"SP#", "B2#", "DEBUT#", "Fin de l'analyse", "A1"};
    for (const char* n : deleted) tmp.write(n, "");
    for (const char* n : kept) tmp.write(n, "");
    EffacerMarqueurs(tmp.path());
    for (const char* n : deleted) EXPECT_FALSE(tmp.exists(n)) << n;
    for (const char* n : kept) EXPECT_TRUE(tmp.exists(n)) << n;
}

}  // namespace
}  // namespace runner
