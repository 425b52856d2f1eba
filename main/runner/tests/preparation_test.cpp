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

#include "main/runner/handed_values_check.h"
#include "main/runner/run_lock.h"
#include "main/runner/step_b_check.h"
#include "main/runner/treatment_identifier.h"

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
