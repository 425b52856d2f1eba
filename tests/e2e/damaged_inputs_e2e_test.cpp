// An input of the first stage of a run, from an earlier step or from the
// dictionary set, that is missing, not a file, cut short or far too large:
// the real stage stops at once and its stop names the file and says why,
// in the words the windows use; only a missing file is "introuvable".
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "main/runner/analysis_folder.h"
#include "main/runner/run_engine.h"
#include "main/runner/run_preparation.h"
#include "plan/plan.h"
#include "tests/support/temp_folder.h"
#include "tests/support/viewer_results.h"

namespace {

namespace fs = std::filesystem;

enum class Damage { Missing, Fifo, Folder, LinkLoop, Cut, FarTooLarge, BadRecord };

struct Case {
    const char* what;
    char firstStep;        // the run starts at this step
    const char* file;      // relative to the corpus folder, or "Prog/..." in the program folder
    Damage damage;
    const char* program;   // the stage that stops
    const char* saying;    // what its stop says, after the file's name ("" for a missing file)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void damage(const fs::path& file, Damage d) {
    const std::string bytes = readAll(file);
    fs::remove(file);
    switch (d) {
        case Damage::Missing:
            break;
        case Damage::Fifo:
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
            break;
        case Damage::Folder:
            fs::create_directory(file);
            break;
        case Damage::LinkLoop:
            fs::create_symlink(file.filename(), file);
            break;
        case Damage::Cut:  // at half, inside a line
            ASSERT_NE(bytes[bytes.size() / 2 - 1], '\n');
            std::ofstream(file, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
            break;
        case Damage::BadRecord: {  // a line in the middle that no writer of the stages writes
            const std::size_t middle = bytes.find('\n', bytes.size() / 2) + 1;
            const std::size_t next = bytes.find('\n', middle) + 1;
            std::ofstream(file, std::ios::binary)
                << bytes.substr(0, middle) << "la ligne d'un autre fichier\r\n" << bytes.substr(next);
            break;
        }
        case Damage::FarTooLarge:  // its bytes, then zeros up to 2 GB: a sparse file
            std::ofstream(file, std::ios::binary) << bytes;
            fs::resize_file(file, std::uintmax_t{2} << 30);
            break;
    }
}

class DamagedInputs : public testing::TestWithParam<Case> {};

TEST_P(DamagedInputs, TheStageStopsAndNamesTheFileAndWhy) {
    const Case& c = GetParam();
    // The fixture's installation and results, copied: the standard analysis
    // "121" of the sample corpus.
    tvr::testing::TempFolder tmp;
    const fs::path fixture = fs::path(rirazuz::resultats::corpusFixture()).parent_path().parent_path().parent_path();
    ASSERT_TRUE(fs::is_directory(fixture / "base")) << fixture;
    // The programs are linked to, not copied: they are most of its size.
    for (const auto& e : fs::recursive_directory_iterator(fixture / "base")) {
        const fs::path to = tmp.root() / "base" / fs::relative(e.path(), fixture / "base");
        if (e.is_directory())
            fs::create_directories(to);
        else if ((e.status().permissions() & fs::perms::owner_exec) != fs::perms::none)
            fs::create_symlink(e.path(), to);
        else
            fs::copy_file(e.path(), to);
    }
    fs::copy(fixture / "Analyses Tavelor", tmp.root() / "Analyses Tavelor", fs::copy_options::recursive);
    const fs::path prog = tmp.root() / "base" / "Tvr" / "Prog";
    const fs::path corpus = tmp.root() / "Analyses Tavelor" / "corpus";

    const std::string file(c.file);
    const fs::path damaged =
        file.rfind("Prog/", 0) == 0 ? prog / file.substr(5) : corpus / file;
    ASSERT_TRUE(fs::is_regular_file(damaged)) << damaged;
    damage(damaged, c.damage);

    runner::RunRequest request;
    request.dossierBase = (tmp.root() / "base").string();
    PlanAnalyse& plan = request.plan;
    PlanStandard(plan);
    plan.DossierCorpus = corpus.string() + "/";
    plan.FichierCorpus = "corpus.txt";
    plan.CheminCorpus = plan.DossierCorpus + plan.FichierCorpus;
    plan.FichierPlan = "standard.pl";
    plan.CheminPlan = (prog / plan.FichierPlan).string();
    plan.C12 = "121";
    plan.CodeTraitement = "d";
    plan.EtapeA = c.firstStep <= 'A';
    plan.EtapeB = c.firstStep <= 'B';
    plan.EtapeC = c.firstStep <= 'C';
    ASSERT_EQ(EnregistrerPlan(plan.CheminPlan, plan).etat, EtatEcriture::Ok);
    ASSERT_TRUE(runner::PreparerAnalyse(request).canStart);
    runner::RunEngine::Options options;
    options.stageTimeout = std::chrono::seconds(120);  // a stage held on the FIFO fails, not the suite
    runner::RunEngine engine(request, nullptr, options);
    const runner::RunOutcome& outcome = engine.runToEnd();

    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_EQ(outcome.failedProgram, c.program) << outcome.failureText;
    const std::string& said = outcome.failureText;
    if (c.damage == Damage::Missing) {
        EXPECT_NE(said.find("introuvable"), std::string::npos) << said;
    } else if (c.damage == Damage::BadRecord) {
        EXPECT_NE(said.find(std::string(c.saying) + " " + damaged.string()), std::string::npos) << said;
    } else {
        EXPECT_NE(said.find(fs::path(c.file).filename().string() + " (" + c.saying), std::string::npos) << said;
        EXPECT_EQ(said.find("introuvable"), std::string::npos) << said;
    }
}

const std::string kFarTooLarge = "fichier endommagé, beaucoup trop grand : " + std::to_string(std::int64_t{2} << 30);

const Case kCases[] = {
    // An input of step B from step A.
    {"A3_DICB missing", 'B', "A3_DICB", Damage::Missing, "Tvr_B1", ""},
    {"A3_DICB a FIFO", 'B', "A3_DICB", Damage::Fifo, "Tvr_B1", "ce n'est pas un fichier ordinaire"},
    {"A3_DICB a folder", 'B', "A3_DICB", Damage::Folder, "Tvr_B1", "c'est un dossier"},
    {"A3_DICB a link loop", 'B', "A3_DICB", Damage::LinkLoop, "Tvr_B1", "boucle de liens symboliques"},
    {"A3_DICB cut at half", 'B', "A3_DICB", Damage::Cut, "Tvr_B1", "coupé"},
    {"A3_DICB far too large", 'B', "A3_DICB", Damage::FarTooLarge, "Tvr_B1", kFarTooLarge.c_str()},
    {"A3_DICB with a line of another file", 'B', "A3_DICB", Damage::BadRecord, "Tvr_B1",
     "Enregistrement illisible dans"},
    // An input of step C from step B (Tvr_C1 reads others).
    {"B1_DICB a FIFO", 'C', "&&_0/B1_DICB", Damage::Fifo, "Tvr_C2", "ce n'est pas un fichier ordinaire"},
    {"B1_DICB cut at half", 'C', "&&_0/B1_DICB", Damage::Cut, "Tvr_C2", "coupé"},
    {"B1_DICB far too large", 'C', "&&_0/B1_DICB", Damage::FarTooLarge, "Tvr_C2", kFarTooLarge.c_str()},
    // An input of step D from step C that the stage may do without.
    {"C2_TUCI a folder", 'D', "&&_0/C2_TUCI.121", Damage::Folder, "Tvr_D1", "c'est un dossier"},
    {"C2_TUCI a link loop", 'D', "&&_0/C2_TUCI.121", Damage::LinkLoop, "Tvr_D1", "boucle de liens symboliques"},
    // A dictionary file of the active set.
    {"TVR_FO a FIFO", 'A', "Prog/Tvr/Tvr_fo", Damage::Fifo, "Tvr_A22", "ce n'est pas un fichier ordinaire"},
    {"TVR_FO cut at half", 'A', "Prog/Tvr/Tvr_fo", Damage::Cut, "Tvr_A22", "coupé"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, DamagedInputs, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
