// The analysis's own records damaged (the seal table, the corpus folder's
// key list, the list of cross-sorts, a cross-sort's profiles), put back from
// another analysis or left in an earlier version's form, every stage
// program run by the runner in a temporary installation tree, on the survey
// corpus with the standard analysis and cross-sorts on "*lieu_" and
// "*age_": each damage costs no result whose inputs are whole, is named with
// what makes it whole, and following that advice mends it in one run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "main/runner/run_preparation.h"
#include "main/windows/rules/cross_sort.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/core/treatment_list.h"
#include "stages/common/corpus_print.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"
#include "stages/common/seal.h"
#include "tests/support/install_tree.h"
#include "tests/support/plan_runs.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kAll{"$age_", "$lieu_", "121"};

// What a run told: the preparation's messages, then the stop.
struct Told {
    bool ok = false;
    std::string text;
};

class DamagedRecords : public ::testing::Test {
protected:
    void SetUp() override {
        for (const tvr::StageInfo& stage : tvr::protocol::kStages) tree.installReal(std::string(stage.program));
        if (!tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) GTEST_SKIP() << "the build has no dictionary set";
        // Each text a place among three and an age among two.
        std::istringstream in(e2e::InstallTree::surveyCorpus(" *lieu_"));
        std::string corpus;
        int n = 0;
        for (std::string line; std::getline(in, line);)
            corpus += line + (line.rfind("****", 0) == 0 ? std::string(" *age_") + "xy"[n++ % 2] : "") + "\n";
        tree.writeCorpus("corpus.txt", corpus);
        plan = tree.writePlan("corpus.txt", "essai.pl");
        ASSERT_TRUE(run(plan).ok);
        for (const char* variable : {"*lieu_", "*age_"}) {
            ASSERT_TRUE(AjouterCroisement(tree.corpusFolder() + "&&_0/variables.txt", variable));
            const Told crossed = run(crossSort(variable));
            ASSERT_TRUE(crossed.ok) << crossed.text;
        }
        ASSERT_EQ(offeredWhole(), kAll);
        // The folders as the three runs left them, for each case.
        fs::create_directories(tree.path("kept/prog"));
        fs::copy(tree.corpusFolder(), tree.path("kept/corpus"), fs::copy_options::recursive);
        for (const auto& e : fs::directory_iterator(tree.prog()))
            if (e.is_regular_file() && (e.status().permissions() & fs::perms::owner_exec) == fs::perms::none)
                fs::copy(e.path(), tree.path("kept/prog") + "/" + e.path().filename().string());
    }

    // The folders as SetUp left them.
    void restore() {
        fs::remove_all(tree.corpusFolder());
        fs::copy(tree.path("kept/corpus"), tree.corpusFolder(), fs::copy_options::recursive);
        for (const auto& e : fs::directory_iterator(tree.path("kept/prog")))
            fs::copy_file(e.path(), tree.prog() + "/" + e.path().filename().string(),
                          fs::copy_options::overwrite_existing);
    }

    Told run(const PlanAnalyse& p) {
        Told told;
        if (EnregistrerPlan(p.CheminPlan, p).etat != EtatEcriture::Ok) return told;
        const runner::Preparation prepared = runner::PreparerAnalyse(tree.request(p));
        for (const std::string& m : prepared.messages) told.text += m + "\n";
        if (!prepared.canStart) return told;
        runner::RunEngine::Options options;
        options.finTimeout = std::chrono::seconds(60);
        runner::RunEngine engine(tree.request(p), nullptr, options);
        const runner::RunOutcome outcome = engine.runToEnd();
        told.ok = outcome.analyseOk;
        told.text += outcome.failureText;
        for (const std::string& notice : outcome.notices) told.text += "\n" + notice;
        return told;
    }
    PlanAnalyse standard(char from = 'A') const {
        PlanAnalyse p = plan;
        p.EtapeA = from <= 'A';
        p.EtapeB = from <= 'B';
        return p;
    }
    PlanAnalyse crossSort(const std::string& variable) const {
        PlanAnalyse p = plan;
        PlanTriCroise(p, true, variable);
        p.CodeTraitement = "v";
        return p;
    }

    // The treatments the viewer offers with their figures, by identifier.
    std::vector<std::string> offeredWhole() const {
        const std::string folder = tree.corpusFolder();
        const auto mark = rirazuz::interruptionAnalyse(folder);
        std::vector<std::string> ids;
        if (!rirazuz::classificationEntiere(mark)) return ids;
        for (const rirazuz::LigneTraitement& l : rirazuz::ScannerTraitements(folder + "&&_0/", rirazuz::Genre::Tous, ""))
            if (rirazuz::traitementEntier(mark, l.identifiant) && l.nombreClasses) ids.push_back(l.identifiant);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The bytes of the cross-sorts' result files.
    std::map<std::string, std::string> crossSortFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(tree.corpusFolder() + "&&_0")) {
            const std::string name = e.path().filename().string();
            const std::string_view id = tvr::protocol::treatment_of_file(name);
            if (!id.empty() && id[0] == '$') files[name] = tree.read(tree.analysisFile(name));
        }
        return files;
    }

    // Every treatment offered whole, the cross-sorts' files as they were
    // (`before`) and their seals holding.
    void expectEveryTreatmentKept(const std::map<std::string, std::string>& before) const {
        EXPECT_EQ(offeredWhole(), kAll);
        EXPECT_TRUE(crossSortFiles() == before) << "the cross-sorts' files as they were";
        for (const char* id : {"$lieu_", "$age_"})
            EXPECT_EQ(rirazuz::refusSceau(tree.path(tree.analysisFile(std::string("C2_PROFp.") + id))), "") << id;
    }

    e2e::InstallTree tree;
    PlanAnalyse plan;
};

// A seal table cut or changed: the cross-sort is refused, naming the table
// and step A; the run from step A writes steps A and B again as they were
// and keeps every treatment, whose seals the table lost, byte for byte,
// read again without refusal; the cross-sort then runs.
TEST_F(DamagedRecords, ASealTableCutOrChangedCostsNoTreatment) {
    const std::string seals = tree.corpusFile(std::string(tvr::protocol::results::kSeals));
    const std::map<std::string, std::string> before = crossSortFiles();
    for (const int perMille : {250, 500, 750, 999, -1}) {
        SCOPED_TRACE(perMille);
        restore();
        std::string bytes = tree.read(seals);
        if (perMille < 0) bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
        else bytes.resize(bytes.size() * static_cast<std::size_t>(perMille) / 1000);
        tree.write(seals, bytes);
        const Told refused = run(crossSort("*lieu_"));
        ASSERT_FALSE(refused.ok);
        EXPECT_NE(refused.text.find("Tvr_sceaux"), std::string::npos) << refused.text;
        EXPECT_NE(refused.text.find("Relancez l'analyse à partir de l'étape A."), std::string::npos) << refused.text;
        const Told mended = run(standard('A'));
        ASSERT_TRUE(mended.ok) << mended.text;
        EXPECT_EQ(mended.text.find("supprimé"), std::string::npos) << mended.text;
        expectEveryTreatmentKept(before);
        const Told crossed = run(crossSort("*lieu_"));
        EXPECT_TRUE(crossed.ok) << crossed.text;
    }
}

// A key list cut short: steps C and D, which do not read it, run, told of
// it; a run from step A is refused before it starts, naming the keys
// editor; once "Initialiser" and "Ok" make it whole, that run keeps every
// treatment.
TEST_F(DamagedRecords, AKeyListCutShortStopsOnlyTheStepThatReadsItAndIsNamedWithItsMend) {
    const std::string keys = tree.corpusFile("Tvr_cle");
    const std::string whole = tree.read(keys);
    for (const std::size_t length : {whole.size() / 4, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(length);
        restore();
        tree.write(keys, whole.substr(0, length));
        const Told steps = run(standard('C'));
        EXPECT_TRUE(steps.ok) << steps.text;
        EXPECT_NE(steps.text.find("« Initialiser » puis « Ok »"), std::string::npos) << steps.text;
        const Told refused = run(standard('A'));
        EXPECT_FALSE(refused.ok);
        EXPECT_NE(refused.text.find("L'analyse n'est pas lancée"), std::string::npos) << refused.text;
        EXPECT_NE(refused.text.find("« Modification des clés catégorielles » : « Initialiser » puis « Ok »"),
                  std::string::npos)
            << refused.text;
        EXPECT_EQ(offeredWhole(), kAll) << "nothing withheld";
        // What "Initialiser" then "Ok" write: the active set's keys.
        tree.write(keys, tree.read("base/Tvr/Prog/Tvr/Tvr_cle"));
        const Told mended = run(standard('A'));
        ASSERT_TRUE(mended.ok) << mended.text;
        EXPECT_EQ(offeredWhole(), kAll);
    }
}

// The record of the settings of steps A and B deleted, cut or with a byte
// changed: steps C and D and a cross-sort are refused, naming it and step
// B, never as an analysis of an earlier version nor as other settings; the
// run from step B that the message asks for mends it in one run, and every
// treatment stays.
TEST_F(DamagedRecords, TheSettingsRecordDamagedIsNamedWithStepB) {
    const std::string record = tree.analysisFile("Tvr_reglages_AB");
    const std::string whole = tree.read(record);
    const std::vector<std::string> damaged = {
        "", whole.substr(0, whole.size() / 4), whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1),
        [&] {
            std::string b = whole;
            b[b.find("B1\t") + 5] ^= 1;  // a figure of the settings of step B
            return b;
        }()};
    for (std::size_t i = 0; i <= damaged.size(); ++i) {
        SCOPED_TRACE(i);
        restore();
        if (i == damaged.size()) fs::remove(tree.path(record));
        else tree.write(record, damaged[i]);
        for (const PlanAnalyse& p : {standard('C'), crossSort("*lieu_")}) {
            const Told refused = run(p);
            ASSERT_FALSE(refused.ok);
            EXPECT_NE(refused.text.find("&&_0/Tvr_reglages_AB"), std::string::npos) << refused.text;
            EXPECT_NE(refused.text.find(i == damaged.size() ? "n'est pas dans le dossier" : "est endommagé"),
                      std::string::npos)
                << refused.text;
            EXPECT_EQ(refused.text.find("version antérieure"), std::string::npos) << refused.text;
            EXPECT_EQ(refused.text.find("le plan en demande"), std::string::npos) << refused.text;
            EXPECT_TRUE(refused.text.ends_with("Relancez l'analyse à partir de l'étape B.")) << refused.text;
        }
        const Told mended = run(standard('B'));
        ASSERT_TRUE(mended.ok) << mended.text;
        const Told steps = run(standard('C'));
        EXPECT_TRUE(steps.ok) << steps.text;
        EXPECT_EQ(offeredWhole(), kAll);
    }
}

// The records of what step A read beside the corpus (the dictionary set,
// the keys) cut or changed: no step after A reads them: steps C and D, a
// cross-sort and a run from step B run, told that the record is damaged
// and that a run from step A writes it again, which it does.
TEST_F(DamagedRecords, StepAInputRecordsDamagedHoldBackNoStepThatDoesNotReadThem) {
    for (const char* name : {"Tvr_cle_A", "Tvr_dictionnaires_A"}) {
        const std::string path = tree.analysisFile(name);
        const std::string whole = tree.read(path);
        std::string changed = whole;
        changed[changed.size() / 2] ^= 1;
        for (const std::string& bytes : {whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1), changed}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(bytes.size()));
            restore();
            tree.write(path, bytes);
            for (const PlanAnalyse& p : {standard('C'), crossSort("*lieu_"), standard('B')}) {
                const Told told = run(p);
                ASSERT_TRUE(told.ok) << told.text;
                EXPECT_NE(told.text.find(std::string(name) + " » de cette analyse"), std::string::npos) << told.text;
                EXPECT_NE(told.text.find("est endommagé"), std::string::npos) << told.text;
            }
            EXPECT_EQ(offeredWhole(), kAll);
            const Told mended = run(standard('A'));
            ASSERT_TRUE(mended.ok) << mended.text;
            EXPECT_EQ(tree.read(path), whole);
        }
    }
}

// The list of cross-sorts deleted, cut or changed, or a cross-sort's
// profiles deleted: the cross-sorts stay listed and can be run again (any
// run gives the list its lines again); one whose profiles are gone names its
// own run, which mends it.
TEST_F(DamagedRecords, CrossSortsStayListedWithWhatMendsThem) {
    const std::string list = tree.analysisFile("variables.txt");
    struct Case {
        const char* what;
        void (*damage)(e2e::InstallTree&, const std::string& list);
    };
    const Case cases[] = {
        {"list deleted", [](e2e::InstallTree& t, const std::string& l) { fs::remove(t.path(l)); }},
        {"list cut", [](e2e::InstallTree& t, const std::string& l) { t.write(l, t.read(l).substr(0, 4)); }},
        {"list changed", [](e2e::InstallTree& t, const std::string& l) {
             std::string b = t.read(l);
             b[2] = 'X';
             t.write(l, b);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore();
        c.damage(tree, list);
        EXPECT_EQ(offeredWhole(), kAll);
        const Told crossed = run(crossSort("*lieu_"));
        ASSERT_TRUE(crossed.ok) << crossed.text;
        const std::vector<std::string> listed = rirazuz::identifiantsListe(tree.path(list));
        for (const char* id : {"$lieu_", "$age_"})
            EXPECT_NE(std::find(listed.begin(), listed.end(), id), listed.end()) << id;
        EXPECT_EQ(offeredWhole(), kAll);
    }

    restore();
    fs::remove(tree.path(tree.analysisFile("C2_PROFp.$lieu_")));
    const std::vector<rirazuz::LigneTraitement> rows =
        rirazuz::ScannerTraitements(tree.corpusFolder() + "&&_0/", rirazuz::Genre::Variable, "");
    const auto row = std::find_if(rows.begin(), rows.end(), [](const auto& l) { return l.identifiant == "$lieu_"; });
    ASSERT_NE(row, rows.end());
    EXPECT_FALSE(row->nombreClasses);
    const std::optional<std::string> said = rirazuz::profilsManquants(tree.corpusFolder() + "&&_0/", *row);
    ASSERT_TRUE(said);
    EXPECT_NE(said->find("Relancez ce tri-croisé"), std::string::npos) << *said;
    const Told crossed = run(crossSort("*lieu_"));
    ASSERT_TRUE(crossed.ok) << crossed.text;
    EXPECT_EQ(offeredWhole(), kAll);
}

// The seal table deleted: no result passes for whole (a class profile
// with a digit changed among them), every run after step A says so, naming
// the table and step A; the run from step A writes the table again, keeps
// every treatment whose inputs come out byte for byte as they were, and
// the cross-sort then runs.
TEST_F(DamagedRecords, ASealTableDeletedIsSaidAndWrittenAgainByStepAKeepingEveryTreatment) {
    const std::string seals = tree.corpusFile(std::string(tvr::protocol::results::kSeals));
    const std::map<std::string, std::string> before = crossSortFiles();
    const std::string profiles = tree.analysisFile("C2_PROFp.121");
    const std::string whole = tree.read(profiles);
    fs::remove(tree.path(seals));
    std::string changed = whole;
    const std::size_t digit = changed.find_first_of("123456789", changed.find(':'));
    ASSERT_NE(digit, std::string::npos);
    changed[digit] = changed[digit] == '9' ? '8' : static_cast<char>(changed[digit] + 1);
    tree.write(profiles, changed);
    const std::string refused = rirazuz::refusSceau(tree.path(profiles));
    EXPECT_NE(refused.find("Tvr_sceaux"), std::string::npos) << refused;
    EXPECT_NE(refused.find("depuis l'étape A"), std::string::npos) << refused;
    EXPECT_EQ(offeredWhole(), std::vector<std::string>{}) << "no figure read without seals";
    // The first run names the table; those after it, the step A that its
    // stop left not whole.
    bool first = true;
    for (const PlanAnalyse& p : {standard('B'), standard('C'), crossSort("*lieu_")}) {
        const Told told = run(p);
        EXPECT_FALSE(told.ok) << told.text;
        if (first) {
            EXPECT_NE(told.text.find("Tvr_sceaux"), std::string::npos) << told.text;
        }
        first = false;
        EXPECT_EQ(tvr::run_mark::stepNamedIn(told.text).value_or(0), 'A') << told.text;
        EXPECT_FALSE(tree.exists(seals));
    }
    tree.write(profiles, whole);
    const Told mended = run(standard('A'));
    ASSERT_TRUE(mended.ok) << mended.text;
    EXPECT_EQ(mended.text.find("supprimé"), std::string::npos) << mended.text;
    EXPECT_TRUE(tree.exists(seals));
    expectEveryTreatmentKept(before);
    const Told crossed = run(crossSort("*lieu_"));
    EXPECT_TRUE(crossed.ok) << crossed.text;
    EXPECT_EQ(offeredWhole(), kAll);
}

// A treatment's class profiles deleted: it stays listed, without figures,
// with the step whose run makes it again, and its opening says so; that one
// run mends it.
TEST_F(DamagedRecords, ATreatmentWhoseProfilesAreDeletedIsListedWithTheStepThatMakesItAgain) {
    for (const char* id : {"121", "$lieu_"}) {
        SCOPED_TRACE(id);
        restore();
        fs::remove(tree.path(tree.analysisFile(std::string("C2_PROFp.") + id)));
        const std::vector<rirazuz::LigneTraitement> rows =
            rirazuz::ScannerTraitements(tree.corpusFolder() + "&&_0/", rirazuz::Genre::Tous, "");
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&id](const auto& l) { return l.identifiant == id; });
        ASSERT_NE(row, rows.end()) << "still listed";
        EXPECT_FALSE(row->nombreClasses);
        EXPECT_EQ(row->etapeProfilsAbsents, 'C');
        EXPECT_EQ(rirazuz::cellulesLigne(*row, true)[1], "à refaire (C)");
        const std::optional<std::string> said = rirazuz::profilsManquants(tree.corpusFolder() + "&&_0/", *row);
        ASSERT_TRUE(said);
        const bool classification = std::string(id) == "121";
        EXPECT_NE(said->find(classification ? "Relancez l'analyse à partir de l'étape C" : "Relancez ce tri-croisé"),
                  std::string::npos)
            << *said;
        const Told mended = run(classification ? standard('C') : crossSort("*lieu_"));
        ASSERT_TRUE(mended.ok) << mended.text;
        EXPECT_EQ(offeredWhole(), kAll);
    }
}

// An older seal table put back from a backup after step B ran again with
// other settings: no whole file is called damaged for itself; the table is
// named as older than the files, with step B, whose one run mends.
TEST_F(DamagedRecords, AnOlderSealTablePutBackNamesTheStepWhoseRunMends) {
    const std::string seals = tree.corpusFile(std::string(tvr::protocol::results::kSeals));
    const std::string older = tree.read(seals);
    PlanAnalyse other = standard('B');
    other.B22 = other.B22 == 40 ? 30 : 40;
    const Told changed = run(other);
    ASSERT_TRUE(changed.ok) << changed.text;
    tree.write(seals, older);
    const std::string said = rirazuz::refusSceau(tree.path(tree.analysisFile("C2_PROFp.121")));
    EXPECT_NE(said.find("Table des sceaux plus ancienne que les fichiers"), std::string::npos) << said;
    EXPECT_EQ(said.find("endommagé"), std::string::npos) << said;
    EXPECT_EQ(tvr::run_mark::stepNamedIn(said).value_or(0), 'B') << said;
    const Told mended = run(standard('B'));
    ASSERT_TRUE(mended.ok) << mended.text;
    EXPECT_EQ(rirazuz::refusSceau(tree.path(tree.analysisFile("C2_PROFp.121"))), "");
    const std::vector<std::string> offered = offeredWhole();
    EXPECT_NE(std::find(offered.begin(), offered.end(), "121"), offered.end());
}

// A result of step A that no stage of a run from step B reads, cut in half
// or with one byte changed: judged by its seal, it is named with step A
// (the run from step B does not end without a word), and the run from step
// A mends it.
TEST_F(DamagedRecords, AStepAFileCutOrChangedIsNamedWithStepA) {
    for (const char* name : {"A0_STC", "A1_STC", "A2_Mot", "A3_hapax"})
        for (const bool cut : {true, false}) {
            SCOPED_TRACE(std::string(name) + (cut ? " cut" : " changed"));
            restore();
            const std::string file = tree.corpusFile(name);
            std::string bytes = tree.read(file);
            ASSERT_GT(bytes.size(), 2u);
            if (cut) bytes.resize(bytes.size() / 2);
            else bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
            tree.write(file, bytes);
            const Told told = run(standard('B'));
            EXPECT_NE(told.text.find(name), std::string::npos) << told.text;
            EXPECT_EQ(tvr::run_mark::stepNamedIn(told.text).value_or(0), 'A') << told.text;
            const Told mended = run(standard('A'));
            ASSERT_TRUE(mended.ok) << mended.text;
            EXPECT_EQ(mended.text.find(name), std::string::npos) << mended.text;
            EXPECT_EQ(offeredWhole(), kAll);
        }
}

// The same records deleted: said as deleted, never passed over in silence,
// and written again by the run from step A.
TEST_F(DamagedRecords, StepAInputRecordsDeletedAreSaid) {
    for (const char* name : {"Tvr_cle_A", "Tvr_dictionnaires_A"}) {
        SCOPED_TRACE(name);
        restore();
        const std::string path = tree.analysisFile(name);
        const std::string whole = tree.read(path);
        fs::remove(tree.path(path));
        for (const PlanAnalyse& p : {standard('C'), crossSort("*lieu_")}) {
            const Told told = run(p);
            ASSERT_TRUE(told.ok) << told.text;
            EXPECT_NE(told.text.find(std::string(name) + " » de cette analyse"), std::string::npos) << told.text;
            EXPECT_NE(told.text.find("a été supprimé"), std::string::npos) << told.text;
        }
        const Told mended = run(standard('A'));
        ASSERT_TRUE(mended.ok) << mended.text;
        EXPECT_EQ(mended.text.find(name), std::string::npos) << mended.text;
        EXPECT_EQ(tree.read(path), whole);
    }
}

// The sorted dictionary of step A cut, changed or another analysis's: it
// is no result that a stage reads, and the windows offer its lists. Any run
// makes it again from the dictionary of step A, without a word, whatever
// the times of the two files.
TEST_F(DamagedRecords, ASortedDictionaryDamagedIsMadeAgainByAnyRun) {
    const std::string file = tree.corpusFile(std::string(tvr::protocol::results::kSortedDictionary));
    const std::string whole = tree.read(file);
    ASSERT_GT(whole.size(), 100u);
    std::string changed = whole;
    changed[changed.size() / 2] = static_cast<char>(changed[changed.size() / 2] ^ 1);
    const std::string other = "zzautre                1   1a   1 \r\n" + whole.substr(whole.find('\n') + 1);
    const std::pair<std::string, PlanAnalyse> cases[] = {
        {whole.substr(0, whole.size() / 2), standard('C')},
        {changed, standard('D')},
        {other, crossSort("*lieu_")},
    };
    for (const auto& [bytes, p] : cases) {
        SCOPED_TRACE(bytes.size());
        restore();
        tree.write(file, bytes);
        // Written after the dictionary it comes from: no time vouches for it.
        fs::last_write_time(tree.path(file),
                            fs::last_write_time(tree.path(tree.corpusFile("A3_DICB"))) + std::chrono::seconds(10));
        const Told told = run(p);
        ASSERT_TRUE(told.ok) << told.text;
        EXPECT_EQ(told.text.find("A3_Tri"), std::string::npos) << told.text;
        EXPECT_EQ(tree.read(file), whole);
    }
}

// The records of handed values as the version before the mark of the table
// wrote them ("A2_val", "B1_val" without their line "$SCEAUX"), sealed so:
// an analysis made by that version. A run from step B or from step A with
// the plan's own settings brings them to the current form and keeps every
// treatment, byte for byte and read without refusal.
TEST_F(DamagedRecords, AnAnalysisOfTheVersionBeforeKeepsEveryTreatmentThroughRunsFromStepsBAndA) {
    const std::map<std::string, std::string> before = crossSortFiles();
    const std::string mark = std::string(tvr::protocol::results::kSealedMark) + "\r\n";
    for (const char from : {'B', 'A'}) {
        SCOPED_TRACE(std::string("from step ") + from);
        restore();
        for (const std::string name : {"A2_val", "&&_0/B1_val"}) {
            const std::string bytes = tree.read(tree.corpusFile(name));
            ASSERT_EQ(bytes.rfind(mark, 0), 0u) << name;
            ASSERT_TRUE(io::seal::reseal_in_new_form(tree.corpusFolder(), name, bytes.substr(mark.size()))) << name;
        }
        ASSERT_EQ(offeredWhole(), kAll) << "the earlier version's analysis reads whole";
        const Told told = run(standard(from));
        ASSERT_TRUE(told.ok) << told.text;
        EXPECT_EQ(told.text.find("supprimé"), std::string::npos) << told.text;
        expectEveryTreatmentKept(before);
        for (const std::string name : {"A2_val", "&&_0/B1_val"})
            EXPECT_EQ(tree.read(tree.corpusFile(name)).rfind(mark, 0), 0u) << name;
    }
    const Told crossed = run(crossSort("*lieu_"));
    EXPECT_TRUE(crossed.ok) << crossed.text;
    EXPECT_EQ(offeredWhole(), kAll);
}

// A seal table of before the cross-sorts put back: their files, which it
// does not record, are refused; the run from step A writes steps A and B
// again as they were and keeps them, sealed again, with no word of a
// removal.
TEST_F(DamagedRecords, ASealTableOfBeforeTheCrossSortsPutBackCostsNoCrossSortOnARunFromStepA) {
    const std::map<std::string, std::string> before = crossSortFiles();
    const std::string seals = tree.corpusFile(std::string(tvr::protocol::results::kSeals));
    std::optional<io::seal::Table> table = io::seal::parse_table(tree.read(seals));
    ASSERT_TRUE(table);
    std::erase_if(table->entries, [](const io::seal::Entry& e) {
        const std::string name = fs::path(e.name).filename().string();
        const std::string_view id = tvr::protocol::treatment_of_file(name);
        return !id.empty() && id[0] == '$';
    });
    tree.write(seals, io::seal::table_text(*table));
    const std::string refused = rirazuz::refusSceau(tree.path(tree.analysisFile("C2_PROFp.$lieu_")));
    EXPECT_NE(refused.find("étranger"), std::string::npos) << refused;
    const Told mended = run(standard('A'));
    ASSERT_TRUE(mended.ok) << mended.text;
    EXPECT_EQ(mended.text.find("supprimé"), std::string::npos) << mended.text;
    expectEveryTreatmentKept(before);
}

// "A2_Mot" deleted: a run from step B, whose automatic unit length is made
// of its count of occurrences, is refused before it starts, naming it and
// step A, and changes nothing; the run from step A mends it and keeps
// every treatment.
TEST_F(DamagedRecords, TheCountsOfStepADeletedRefuseARunFromStepB) {
    const std::map<std::string, std::string> before = crossSortFiles();
    const std::string tables = tree.read(tree.analysisFile("B2_donn.1"));
    fs::remove(tree.path(tree.corpusFile("A2_Mot")));
    const Told refused = run(standard('B'));
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.text.find("le fichier A2_Mot"), std::string::npos) << refused.text;
    EXPECT_EQ(tvr::run_mark::stepNamedIn(refused.text).value_or(0), 'A') << refused.text;
    EXPECT_EQ(tree.read(tree.analysisFile("B2_donn.1")), tables);
    EXPECT_EQ(offeredWhole(), kAll);
    const Told mended = run(standard('A'));
    ASSERT_TRUE(mended.ok) << mended.text;
    EXPECT_EQ(mended.text.find("supprimé"), std::string::npos) << mended.text;
    EXPECT_TRUE(tree.exists(tree.corpusFile("A2_Mot")));
    EXPECT_EQ(tree.read(tree.analysisFile("B2_donn.1")), tables);
    EXPECT_EQ(offeredWhole(), kAll);
    EXPECT_TRUE(crossSortFiles() == before) << "the cross-sorts' files as they were";
}

// The settings record of another analysis put in the analysis folder (its
// settings of step A name other results, its line "corpus" another text):
// steps C and D and a cross-sort are refused, naming it as another
// analysis's, with step A; a run from step B all the same writes a record
// that keeps nothing of it, so that no program names the other corpus; the
// run from step A writes it whole again.
TEST_F(DamagedRecords, AnotherAnalysissSettingsRecordIsNamedAsSuchWithStepA) {
    const std::string record = tree.analysisFile("Tvr_reglages_AB");
    const std::string own = tree.read(record);
    std::string other = own.substr(0, own.find("controle\t"));
    const std::size_t corpusLine = other.find("\ncorpus\t");
    ASSERT_NE(corpusLine, std::string::npos) << own;
    other.replace(corpusLine, other.find("\r\n", corpusLine + 1) - corpusLine,
                  "\ncorpus\t1000:0123456789abcdef\tautre.txt");
    const std::size_t a1 = other.find("A1_STC:");
    ASSERT_NE(a1, std::string::npos) << own;
    other[other.find(':', a1 + 7) + 1] ^= 1;  // a figure of its seal: other results
    io::seal::StreamHash hash;
    hash.update(other.data(), other.size());
    other += "controle\t" + tvr::corpus_print::text(static_cast<std::int64_t>(other.size()), hash.digest()) + "\r\n";
    tree.write(record, other);
    for (const PlanAnalyse& p : {standard('C'), crossSort("*lieu_")}) {
        const Told refused = run(p);
        ASSERT_FALSE(refused.ok);
        EXPECT_NE(refused.text.find("&&_0/Tvr_reglages_AB est celui d'une autre analyse"), std::string::npos)
            << refused.text;
        EXPECT_EQ(refused.text.find("plus ancien"), std::string::npos) << refused.text;
        EXPECT_TRUE(refused.text.ends_with("Relancez l'analyse à partir de l'étape A.")) << refused.text;
    }
    const Told fromB = run(standard('B'));
    ASSERT_TRUE(fromB.ok) << fromB.text;
    EXPECT_EQ(tree.read(record).find("autre.txt"), std::string::npos) << tree.read(record);
    EXPECT_EQ(tvr::corpus_print::nameReadByStepA(tree.corpusFolder() + "&&_0"), "");
    const Told mended = run(standard('A'));
    ASSERT_TRUE(mended.ok) << mended.text;
    EXPECT_EQ(tree.read(record), own);
    EXPECT_EQ(tvr::corpus_print::nameReadByStepA(tree.corpusFolder() + "&&_0"), "corpus.txt");
    const Told steps = run(standard('C'));
    EXPECT_TRUE(steps.ok) << steps.text;
    EXPECT_EQ(offeredWhole(), kAll);
}

}  // namespace
