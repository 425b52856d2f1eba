// The headless driver tavelor-batch in a temporary installation tree.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/install_tree.h"
#include "tests/support/survey_corpora.h"
#include "platform/cp1252.h"
#include "stages/common/protocol.h"
#include "tests/support/temp_folder.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return tvr::testing::readAll(in);
}

struct Result {
    int exitCode = -1;
    std::string output;
};

class Batch : public ::testing::Test {
protected:
    void SetUp() override {
        tree.installStages();
        tree.write("mon corpus.txt", "**** *suj_1\nLe chat dort.\n");
    }
    Result run(QStringList extra = {}) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args{"--base", QString::fromStdString(tree.base())};
        args << extra << QString::fromStdString(tree.path("mon corpus.txt"));
        p.start(QString::fromStdString(std::string(std::getenv("TAVELOR_BIN_DIR")) + "/tavelor-batch"), args);
        EXPECT_TRUE(p.waitForFinished(90000));
        return {p.exitCode(), p.readAll().toStdString()};
    }
    // The one analysis folder made under <base>/Analyses.
    std::string analysisFolder() const {
        std::string found;
        for (const auto& e : std::filesystem::directory_iterator(tree.base() + "/Analyses"))
            found = e.path().string() + "/";
        return found;
    }
    e2e::InstallTree tree;
};

TEST_F(Batch, RunsTheStandardPlanOnACopyOfTheCorpus) {
    const Result r = run();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string folder = analysisFolder();
    EXPECT_NE(r.output.find("Résumé de l'analyse :"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Résultats : " + folder), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Opération D2 : Tvr_D24"), std::string::npos) << r.output;
    EXPECT_EQ(tree.read("mon corpus.txt"), "**** *suj_1\nLe chat dort.\n");
    EXPECT_TRUE(std::filesystem::exists(folder + "mon corpus.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "&&_0"));
    // The run's report is kept, whole, in the analysis folder.
    const std::string kept = readFile(folder + "&rapconv.tvr");
    EXPECT_NE(kept.find("* Logiciel TAVELOR"), std::string::npos) << kept;
    EXPECT_NE(kept.find("* Fin de l'analyse *"), std::string::npos) << kept;
    EXPECT_FALSE(std::filesystem::exists(folder + "RAPPORT"));
    EXPECT_TRUE(tree.exists("base/Tvr/Prog/tavelor-batch.pl"));
    EXPECT_EQ(tree.read("base/Tvr/Prog/Tvr_np"), "$tavelor-batch.pl\r\n");
    // The stages' own output stays off the terminal, in the log it names.
    EXPECT_EQ(r.output.find("sortie standard"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("sortie d'erreur"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Sorties des programmes : "), std::string::npos) << r.output;
    const std::string log = tree.read("base/Tvr/Prog/journal_des_etapes.log");
    EXPECT_NE(log.find("Tvr_B1 : sortie standard"), std::string::npos);
    // The time of each stage, after its output, and of the run.
    EXPECT_NE(log.find("Tvr_B1 : sortie d'erreur\n*** Durée de Tvr_B1 : "), std::string::npos) << log;
    EXPECT_NE(log.find("*** Durée de l'analyse : "), std::string::npos) << log;
    const std::size_t times = r.output.find("\nDurées des étapes :\n  Tvr_Debut ");
    ASSERT_NE(times, std::string::npos) << r.output;
    for (const char* program : {"Tvr_A1 ", "Tvr_D24 ", "Tvr_Fin "})
        EXPECT_NE(r.output.find(std::string("\n  ") + program, times), std::string::npos) << program;
    EXPECT_NE(r.output.find(" s\nDurée de l'analyse : ", times), std::string::npos) << r.output;
}

// Plans that the user made in Tavelor ("batch", "tavelor-", any name the
// plan window takes), their traces and the list of plans are left as they
// were: the headless run writes a plan of its own. Nor does it hand its
// results over to the viewer: the viewer that Tavelor starts opens the plan
// open there.
TEST_F(Batch, LeavesTheUsersPlansTheirListAndWhatTheViewerOpensAlone) {
    tree.writeCorpus("entretiens.txt", "**** *suj_1\nLe chat dort.\n");
    tree.writePlan("entretiens.txt", "batch.pl");
    tree.writePlan("entretiens.txt", "tavelor-.pl");
    tree.write("base/Tvr/Prog/TVR_t_batch.pl", "$A1---- trace\r\n");
    const std::string list = "batch.pl\t" + tree.corpusFolder() + "entretiens.txt\r\ntavelor-.pl\t" +
                             tree.corpusFolder() + "entretiens.txt\r\n";
    tree.write("base/Tvr/Prog/Analyses.txt", list);
    tree.write("base/Tvr/Prog/Init.txt", tree.corpusFolder() + "\r\n121\r\nd\r\nentretiens.txt\r\n" +
                                             tree.base() + "/Tvr/Prog/batch.pl\r\n");
    std::vector<std::pair<std::string, std::string>> before;
    for (const char* name : {"batch.pl", "tavelor-.pl", "TVR_t_batch.pl", "Init.txt"})
        before.emplace_back(name, tree.read(std::string("base/Tvr/Prog/") + name));
    for (int i = 0; i < 2; ++i) {
        const Result r = run();
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    for (const auto& [name, bytes] : before) EXPECT_EQ(tree.read("base/Tvr/Prog/" + name), bytes) << name;
    EXPECT_EQ(tree.read("base/Tvr/Prog/Analyses.txt"), list);
    EXPECT_TRUE(tree.exists("base/Tvr/Prog/tavelor-batch.pl"));
}

// The real programs of step A, and the analysis folder emptied of its files
// while Tvr_Fin runs: the run fails, says which files are gone, and does not
// present the folder as its results.
TEST_F(Batch, ResultsDeletedDuringTheRunFailIt) {
    for (const char* program : {"Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3"})
        if (!tree.installReal(program)) GTEST_SKIP() << "the build has no " << program;
    for (const tvr::StageInfo& stage : tvr::protocol::kStages)
        if (stage.step > 'A') tree.uninstall(std::string(stage.program));
    tree.write("mon corpus.txt", e2e::InstallTree::sampleCorpus("small_fr.txt"));
    tree.installFake("Tvr_Fin");
    tree.behave("Tvr_Fin", "drop *");
    const Result r = run();
    EXPECT_EQ(r.exitCode, 1) << r.output;
    const std::string folder = analysisFolder();
    // The files of step A, its record of handed values and the key list that
    // classed its forms.
    EXPECT_NE(r.output.find("Échec de l'analyse :\n### 11 fichiers de résultats écrits par l'analyse ont disparu du "
                            "dossier du corpus " + folder + " avant sa fin (A0_STC, A1_STC, A2_Mot, A2_num et 7 "
                            "autres) : l'analyse n'est pas complète. Relancez-la à partir de l'étape A."),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("Résultats : "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Résumé de l'analyse :"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("La dernière analyse de ce corpus a été interrompue pendant l'étape A."),
              std::string::npos)
        << r.output;
}

// The steps shown count the stage programs, Tvr_Debut to Tvr_Fin: the
// last one started is the last of the count.
TEST_F(Batch, TheStepsShownEndAtTheirTotal) {
    for (const QStringList& options : {QStringList{}, QStringList{"--standard"}}) {
        const Result r = run(options);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::vector<std::pair<int, int>> steps;
        std::string last;
        std::size_t at = 0;
        while ((at = r.output.find("\n[", at)) != std::string::npos) {
            const std::size_t end = r.output.find('\n', at + 1);
            const std::string line = r.output.substr(at + 1, end - at - 1);
            int step = 0, total = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "[%d/%d]", &step, &total), 2) << line;
            steps.emplace_back(step, total);
            last = line;
            at = end;
        }
        ASSERT_FALSE(steps.empty()) << r.output;
        const int total = steps.back().second;
        EXPECT_EQ(total, 19) << r.output;  // the standard plan: Tvr_Debut, 17 stage programs, Tvr_Fin
        for (std::size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(steps[i], std::make_pair(static_cast<int>(i) + 1, total)) << r.output;
        EXPECT_EQ(last, "[19/19] Fin de l'analyse : Tvr_Fin");
    }
}

// What a stage that went on has to say (the forms a full dictionary left
// out) ends the output, good run or not.
TEST_F(Batch, TheNoticesOfTheStagesAreShown) {
    tree.behave("Tvr_A21", "notice *** Tvr_A21 : le dictionnaire des formes est plein (49 999 entr\xE9"
                           "es au plus)");
    const Result r = run();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("\nAvis :\n*** Tvr_A21 : le dictionnaire des formes est plein (49 999 entrées au plus)\n"),
              std::string::npos)
        << r.output;
    tree.behave("Tvr_B2", "fail ### B2: erreur");
    const Result failed = run();
    EXPECT_EQ(failed.exitCode, 1) << failed.output;
    EXPECT_NE(failed.output.find("\nAvis :\n*** Tvr_A21 : le dictionnaire"), std::string::npos) << failed.output;
    // A run without a notice says none.
    tree.behave("Tvr_A21", "ok");
    tree.behave("Tvr_B2", "ok");
    EXPECT_EQ(run().output.find("Avis :"), std::string::npos);
}

TEST_F(Batch, DefaultPlanLeavesOutStagesThatAreNotInstalled) {
    tree.uninstall("Tvr_C3");
    const Result r = run();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("non installés, omis   : Tvr_C3"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Opération C3 : Tvr_C3"), std::string::npos) << r.output;
}

TEST_F(Batch, StandardPlanWithAMissingStageFailsNamingIt) {
    tree.uninstall("Tvr_C3");
    const Result r = run({"--standard"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("### Tvr_C3 : programme introuvable"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Analyse arrêtée (Tvr_C3)"), std::string::npos) << r.output;
}

TEST_F(Batch, FailedStageEndsWithItsStatusAndAnError) {
    tree.behave("Tvr_A1",
                "fail ### A1: Ligne \xE9toil\xE9"
                "e vide !");  // Windows-1252
    const Result r = run();
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("### ARRET DU PROGRAMME ###\n### A1: Ligne étoilée vide !"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("Résumé de l'analyse :"), std::string::npos) << r.output;
    // A refusal in a fresh folder: what to change, and no word of two runs.
    // The stop just shown is pointed at, its line printed once.
    EXPECT_NE(r.output.find("La dernière analyse de ce corpus s'est arrêtée pendant l'étape A sur le message "
                            "ci-dessus.\nSes résultats ne sont pas proposés : ils sont "
                            "incomplets.\nChangez ce que demande ce message, puis relancez l'analyse à partir de "
                            "l'étape A."),
              std::string::npos)
        << r.output;
    const std::size_t stopLine = r.output.find("### A1: Ligne étoilée vide !");
    EXPECT_EQ(r.output.find("### A1: Ligne étoilée vide !", stopLine + 1), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("mêler"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("interrompue"), std::string::npos) << r.output;
    // The failed run's report is kept too, without an end.
    const std::string kept = readFile(analysisFolder() + "&rapconv.tvr");
    EXPECT_NE(kept.find("* Logiciel TAVELOR"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("* Fin de l'analyse *"), std::string::npos) << kept;
}

TEST_F(Batch, RefusesAnInstallationWithoutProgramFolder) {
    QProcess p;
    p.start(QString::fromStdString(std::string(std::getenv("TAVELOR_BIN_DIR")) + "/tavelor-batch"),
            {"--base", QString::fromStdString(tree.path("nowhere")),
             QString::fromStdString(tree.path("mon corpus.txt"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 2);
}

// Every file and folder under the tree's root with its size and time, but
// the control files of the program folder (a refused run may leave those as
// they are: they are the program folder's own).
std::vector<std::string> listing(const e2e::InstallTree& tree) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    for (auto it = fs::recursive_directory_iterator(tree.root()); it != fs::recursive_directory_iterator();
         ++it) {
        std::string line = it->path().string();
        if (it->is_regular_file() && !it->is_symlink())
            line += "|" + std::to_string(it->file_size()) + "|" +
                    std::to_string(it->last_write_time().time_since_epoch().count());
        out.push_back(line);
    }
    std::sort(out.begin(), out.end());
    return out;
}

QString batchProgram() {
    return QString::fromStdString(std::string(std::getenv("TAVELOR_BIN_DIR")) + "/tavelor-batch");
}

Result runBatch(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(batchProgram(), args);
    EXPECT_TRUE(p.waitForFinished(90000));
    return {p.exitCode(), p.readAll().toStdString()};
}

// Waits until a fake stage has logged its start; its pid, 0 after two
// minutes (a loaded machine may take long to get there).
int waitForStart(const e2e::InstallTree& tree, const std::string& program) {
    for (int i = 0; i < 2400; ++i) {
        for (const e2e::Start& s : tree.starts())
            if (s.program == program) return s.pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

// Starts the driver on "mon corpus.txt" of `t` in `p` and waits until the
// fake `stage` has logged its start: its pid, 0 when it never started.
int startDriverUntil(QProcess& p, const e2e::InstallTree& t, const std::string& stage) {
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(batchProgram(),
            {"--base", QString::fromStdString(t.base()), QString::fromStdString(t.path("mon corpus.txt"))});
    return waitForStart(t, stage);
}

// Whether a process has ended within 30 s (or `tries` × 50 ms): gone, or a
// zombie that whoever inherited it has not reaped yet.
bool processGone(int pid, int tries = 600) {
    for (int i = 0; i < tries; ++i) {
        if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The analysis folder that a run names in its output.
std::string folderNamed(const std::string& output) {
    const std::string label = "Dossier analysé : ";
    const std::size_t at = output.find(label);
    if (at == std::string::npos) return {};
    return output.substr(at + label.size(), output.find('\n', at) - at - label.size());
}

TEST_F(Batch, HostilePathsAndNamesAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        std::string base;    // relative to the root
        std::string corpus;  // written in the root
        std::string message;
    };
    std::vector<Case> cases = {
        {"b   x/base", "mon corpus.txt", "Le chemin du dossier du corpus contient trois blancs de suite"},
        {"b&&_1/base", "mon corpus.txt", "Le chemin du dossier du corpus contient « &&_ »"},
        {"base", "mon   corpus.txt", "Le nom du fichier corpus contient trois blancs de suite"},
        {"base", "x&&_0y.txt", "Le nom du fichier corpus contient « &&_ »"},
        // The analysis folder takes the corpus's name: the name is the cause.
        {"base", "mon\ncorpus.txt", "Le nom du fichier corpus contient un caractère de contrôle"},
        {"base", "mon\tcorpus.txt", "Le nom du fichier corpus contient un caractère de contrôle"},
        {"base", std::string(240, 'a') + ".txt",
         "Le nom du fichier corpus compte 240 octets sans son extension : le dossier d'analyse prend ce nom suivi "
         "de la date et de l'heure (16 caractères), et un nom de dossier a au plus 255 octets"},
        // A newline in the base folder's path is the base folder's fault.
        {"b\nx/base", "mon corpus.txt", "Le chemin du dossier de base contient un caractère de contrôle"},
        {"base", [] { std::string e; for (int i = 0; i < 120; ++i) e += "é"; return e + ".txt"; }(),
         "Le nom du fichier corpus compte 240 octets"},
        {"base", std::string(251, 'b'), "Le nom du fichier corpus compte 251 octets"},
        {"base", std::string(250, 'c') + ".txt", "Le nom du fichier corpus compte 250 octets"},
    };
    // Each name of the run protocol's list, in turn as listed, in small and in
    // capital letters (the plan library's test runs every name in all three).
    int turn = 0;
    for (std::string_view name : tvr::protocol::kCorpusFolderNames) {
        std::string n(name);
        for (char& c : n) {
            const auto u = static_cast<unsigned char>(c);
            if (turn % 3 == 1) c = static_cast<char>(std::tolower(u));
            if (turn % 3 == 2) c = static_cast<char>(std::toupper(u));
        }
        ++turn;
        cases.push_back({"base", n, "est celui d'un fichier que l'analyse écrit ou lit"});
    }
    // An analysis folder one character too long for the stages' folder line
    // ("<base>/Analyses/mon corpus_YYYYMMDD_HHMMSS/" and "&&_0/" after it).
    const std::size_t fixed = (tree.root() + "//base/Analyses/mon corpus_20261214_113000/").size();
    const std::string longName(251 - fixed, 'L');
    cases.push_back({longName + "/base", "mon corpus.txt",
                     "Le chemin du dossier d'analyse dépasserait 250 caractères (251) : il est fait du dossier de "
                     "base et du nom du fichier corpus (10 octets sans son extension). Raccourcissez le nom du "
                     "corpus à 9 octets au plus"});
    // A name that fits NAME_MAX but not that folder line.
    cases.push_back({longName + "/base", std::string(200, 'n') + ".txt",
                     "Le chemin du dossier d'analyse dépasserait 250 caractères (441)"});
    std::filesystem::create_directory_symlink(tree.root(), tree.root() + "/" + longName);
    std::filesystem::create_directory_symlink(tree.root(), tree.root() + "/b\nx");
    // The same installation under folder names the stages would cut.
    std::filesystem::create_directory_symlink(tree.root(), tree.root() + "/b   x");
    std::filesystem::create_directory_symlink(tree.root(), tree.root() + "/b&&_1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base + " | " + c.corpus);
        const std::string corpus = "corpus/" + c.corpus;
        tree.write(corpus, "**** *suj_1\nLe chat dort.\n");
        const std::vector<std::string> before = listing(tree);
        const Result r = runBatch(
            {"--base", QString::fromStdString(tree.path(c.base)), QString::fromStdString(tree.path(corpus))});
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("tavelor-batch : "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(listing(tree), before);
        std::filesystem::remove(tree.path(corpus));
    }
}

// The length a refusal advises for the corpus name is one the next run
// takes: the folder's own name and the whole path both bound it.
TEST_F(Batch, TheAdvisedCorpusNameLengthIsAccepted) {
    // "<base>/Analyses/<name>_<date>_<time>/": 250 characters at most.
    const std::size_t byPath =
        250 - (tree.base() + "/Analyses/").size() - std::string("_20261214_113000/").size();
    const std::size_t advised = std::min<std::size_t>(239, byPath);
    const auto attempt = [&](std::size_t length) {
        const std::string corpus = "corpus/" + std::string(length, 'a') + ".txt";
        tree.write(corpus, "**** *suj_1\nLe chat dort.\n");
        const Result r = runBatch({"--base", QString::fromStdString(tree.base()), QString::fromStdString(tree.path(corpus))});
        std::filesystem::remove(tree.path(corpus));
        return r;
    };
    const Result refused = attempt(251);
    EXPECT_EQ(refused.exitCode, 2) << refused.output;
    EXPECT_NE(refused.output.find("Raccourcissez le nom du corpus à " + std::to_string(advised) + " octets au plus"),
              std::string::npos)
        << refused.output;
    const Result taken = attempt(advised);
    for (const char* refusal : {"Raccourcissez", "dépasserait", "trop long"})
        EXPECT_EQ(taken.output.find(refusal), std::string::npos) << refusal << "\n" << taken.output;
}

// "--" ends the options, so that a corpus named like one is read as a name;
// the usage says how.
TEST_F(Batch, DashDashTakesWhatFollowsAsTheCorpus) {
    tree.write("-c.txt", "**** *suj_1\nLe chat dort.\n");
    const auto inRoot = [&](const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(QString::fromStdString(tree.root()));
        p.start(batchProgram(), args);
        EXPECT_TRUE(p.waitForFinished(90000));
        return Result{p.exitCode(), p.readAll().toStdString()};
    };
    const QString base = QString::fromStdString(tree.base());
    const Result taken = inRoot({"--base", base, "-c.txt"});
    EXPECT_EQ(taken.exitCode, 2) << taken.output;
    EXPECT_NE(taken.output.find("[--] <corpus>"), std::string::npos) << taken.output;
    EXPECT_NE(taken.output.find("« -- » termine les options"), std::string::npos) << taken.output;
    const Result named = inRoot({"--base", base, "--", "-c.txt"});
    EXPECT_EQ(named.exitCode, 0) << named.output;
    EXPECT_TRUE(std::filesystem::exists(folderNamed(named.output) + "-c.txt")) << named.output;
    // After "--" nothing is an option, and there is one corpus.
    EXPECT_EQ(inRoot({"--base", base, "--", "-c.txt", "--standard"}).exitCode, 2);
}

// A folder that cannot be made says why, and a run that stops before any
// stage after Tvr_Debut removes the folder it made.
TEST_F(Batch, ARunThatNeverStartedSaysWhyAndLeavesNothing) {
    std::filesystem::create_directory_symlink(tree.path("nowhere"), tree.path("base/Analyses"));
    const Result dangling = run();
    EXPECT_EQ(dangling.exitCode, 2) << dangling.output;
    EXPECT_NE(dangling.output.find("impossible de préparer le dossier d'analyse " + tree.base() + "/Analyses/"),
              std::string::npos)
        << dangling.output;
    EXPECT_NE(dangling.output.find("(création de " + tree.base() + "/Analyses : File exists)"), std::string::npos)
        << dangling.output;
    std::filesystem::remove(tree.path("base/Analyses"));

    tree.installFake("Tvr_Debut");
    tree.behave("Tvr_Debut", "fail ### DEBUT: Nom du dossier du corpus trop long");
    const Result r = run();
    EXPECT_EQ(r.exitCode, 1) << r.output;
    const std::string folder = folderNamed(r.output);
    ASSERT_FALSE(folder.empty()) << r.output;
    EXPECT_NE(r.output.find("### DEBUT: Nom du dossier du corpus trop long"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("L'analyse n'a pas commencé : le dossier d'analyse " + folder + " a été supprimé."),
              std::string::npos)
        << r.output;
    EXPECT_TRUE(std::filesystem::is_empty(tree.base() + "/Analyses"));
}

TEST_F(Batch, ASecondRunOnTheSameProgramFolderIsRefusedAndTheFirstGoesOn) {
    // Tvr_A1 held until the second run has been refused.
    tree.hold("Tvr_A1");
    tree.write("autre.txt", "**** *suj_2\nLe chien aboie.\n");
    QProcess first;
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(batchProgram(), {"--base", QString::fromStdString(tree.base()),
                                 QString::fromStdString(tree.path("mon corpus.txt"))});
    ASSERT_NE(waitForStart(tree, "Tvr_A1"), 0);
    const std::string folder = analysisFolder();

    const Result second = runBatch(
        {"--base", QString::fromStdString(tree.base()), QString::fromStdString(tree.path("autre.txt"))});
    EXPECT_EQ(second.exitCode, 2) << second.output;
    EXPECT_NE(second.output.find("Une analyse est déjà en cours dans ce dossier de programmes"),
              std::string::npos)
        << second.output;
    EXPECT_EQ(analysisFolder(), folder);  // the second run made no folder

    tree.release("Tvr_A1");
    ASSERT_TRUE(first.waitForFinished(90000));
    const std::string output = first.readAll().toStdString();
    EXPECT_EQ(first.exitCode(), 0) << output;
    EXPECT_NE(output.find("Résultats : " + folder), std::string::npos) << output;
    EXPECT_EQ(tree.read("base/Tvr/Prog/Tvr_np"), "$tavelor-batch.pl\r\n");

    // The lock went with the first run.
    const Result third = runBatch(
        {"--base", QString::fromStdString(tree.base()), QString::fromStdString(tree.path("autre.txt"))});
    EXPECT_EQ(third.exitCode, 0) << third.output;
}

TEST_F(Batch, SigintSigtermAndSighupEndTheRunningStageAndTheDriver) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        e2e::InstallTree t;
        t.installStages();
        t.write("mon corpus.txt", "**** *suj_1\nLe chat dort.\n");
        t.behave("Tvr_A21", "hang");
        QProcess p;
        const int stage = startDriverUntil(p, t, "Tvr_A21");
        ASSERT_NE(stage, 0);
        ::kill(static_cast<pid_t>(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(30000));
        const std::string output = p.readAll().toStdString();
        EXPECT_EQ(p.exitCode(), 128 + signal) << output;
        EXPECT_NE(output.find("Analyse interrompue (signal " + std::to_string(signal) +
                              ") : l'étape en cours (Tvr_A21) a été arrêtée."),
                  std::string::npos)
            << output;
        EXPECT_TRUE(processGone(stage));
        EXPECT_EQ(t.startedPrograms().back(), "Tvr_A21");  // nothing ran after it
    }
}

TEST_F(Batch, AStageTimeOutEndsAHangingStageAndFailsTheRun) {
    tree.behave("Tvr_A1", "hang");
    // Long enough for the hanging stage to log its start on a loaded machine.
    const Result r = run({"--stage-timeout", "4"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(
        r.output.find("### Tvr_A1 : le programme ne s'est pas terminé au bout de 4 s ; il a été arrêté"),
        std::string::npos)
        << r.output;
    const int stage = waitForStart(tree, "Tvr_A1");
    ASSERT_NE(stage, 0);
    EXPECT_TRUE(processGone(stage));
    for (const char* bad : {"0", "-3", "x", "1s"}) {
        const Result refused = runBatch({"--base", QString::fromStdString(tree.base()), "--stage-timeout",
                                         bad, QString::fromStdString(tree.path("mon corpus.txt"))});
        EXPECT_EQ(refused.exitCode, 2) << bad;
    }
}

TEST_F(Batch, AStageKilledDuringTheRunFailsIt) {
    tree.behave("Tvr_A22", "hang");
    QProcess p;
    const int stage = startDriverUntil(p, tree, "Tvr_A22");
    ASSERT_NE(stage, 0);
    ::kill(stage, SIGKILL);
    ASSERT_TRUE(p.waitForFinished(30000));
    const std::string output = p.readAll().toStdString();
    EXPECT_EQ(p.exitCode(), 1) << output;
    EXPECT_NE(
        output.find("### Tvr_A22 : le programme s'est arrêté sans signaler sa fin (arrêt anormal, signal 9)"),
        std::string::npos)
        << output;
}

// What the driver says of the results after a stage killed or stopped: a
// stage of step B killed leaves step A's results and asks for a run from
// step B, nothing to change; a stop whose message asks only for a run again
// is not told to change anything; Tvr_Fin killed leaves every result whole
// and offered, only the summary lacking.
TEST_F(Batch, WhatIsLeftAfterAStageKilledOrStoppedIsToldAsItIs) {
    struct Case {
        const char* program;
        const char* action;
        std::vector<const char*> said, unsaid;
    };
    const Case cases[] = {
        {"Tvr_B1", "crash",
         {"Résultats partiels : ", "Seuls les résultats de l'étape A sont proposés",
          "Relancez l'analyse à partir de l'étape B."},
         {"Changez ce que demande"}},
        {"Tvr_A3",
         "fail ### Fichier endommag\xE9 ou d'une autre analyse : A2_DICO (ses octets ne sont plus ceux que Tvr_A23 a "
         "\xE9" "crits) ; relancez l'analyse depuis l'\xE9tape A",
         {"Résultats partiels : ", "\nRelancez l'analyse à partir de l'étape A.\n"},
         {"Changez ce que demande"}},
        {"Tvr_Fin", "crash",
         {"Résultats : ", "Les résultats de l'analyse sont entiers et proposés ; seul le résumé « resume » de "
                          "Tvr_Fin manque."},
         {"Résultats partiels", "Relancez", "Changez"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        e2e::InstallTree t;
        t.installStages();
        t.write("mon corpus.txt", "**** *suj_1\nLe chat dort.\n");
        t.installFake(c.program);
        t.behave(c.program, c.action);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(batchProgram(), {"--base", QString::fromStdString(t.base()), QString::fromStdString(t.path("mon corpus.txt"))});
        ASSERT_TRUE(p.waitForFinished(90000));
        const std::string output = p.readAll().toStdString();
        EXPECT_EQ(p.exitCode(), 1) << output;
        EXPECT_NE(output.find(std::string("Analyse arrêtée (") + c.program + ")"), std::string::npos) << output;
        for (const char* text : c.said) EXPECT_NE(output.find(text), std::string::npos) << text << "\n" << output;
        for (const char* text : c.unsaid) EXPECT_EQ(output.find(text), std::string::npos) << text << "\n" << output;
    }
}

TEST_F(Batch, ARunRefusedAfterTheCopyRemovesItsAnalysisFolder) {
    // A folder where the status seed goes: the preparation refuses the run.
    std::filesystem::create_directories(tree.path("base/Tvr/Prog/Tvr_verif"));
    const Result r = run();
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("Impossible d'écrire le fichier Tvr_verif dans le dossier des programmes (c'est un "
                            "dossier)"),
              std::string::npos)
        << r.output;
    EXPECT_TRUE(std::filesystem::is_empty(tree.base() + "/Analyses"));
    std::filesystem::remove(tree.path("base/Tvr/Prog/Tvr_verif"));

    // The plan cannot be written: the system's reason is told.
    std::filesystem::remove(tree.path("base/Tvr/Prog/tavelor-batch.pl"));
    std::filesystem::create_directories(tree.path("base/Tvr/Prog/tavelor-batch.pl"));
    const Result plan = run();
    EXPECT_EQ(plan.exitCode, 2) << plan.output;
    EXPECT_NE(plan.output.find("tavelor-batch : le plan ne peut pas être écrit : c'est un dossier (" + tree.base() +
                               "/Tvr/Prog/tavelor-batch.pl)"),
              std::string::npos)
        << plan.output;
    EXPECT_TRUE(std::filesystem::is_empty(tree.base() + "/Analyses"));
}

TEST_F(Batch, AKilledDriverTakesItsStageAlongAndTheNextRunIsItsOwn) {
    tree.behave("Tvr_A21", "hang");
    tree.write("autre.txt", "**** *suj_2\nLe chien aboie.\n");
    QProcess p;
    const int stage = startDriverUntil(p, tree, "Tvr_A21");
    ASSERT_NE(stage, 0);
    ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(processGone(stage));

    tree.behave("Tvr_A21", "ok");
    const Result next = runBatch(
        {"--base", QString::fromStdString(tree.base()), QString::fromStdString(tree.path("autre.txt"))});
    EXPECT_EQ(next.exitCode, 0) << next.output;
    const std::string folder = folderNamed(next.output);
    ASSERT_FALSE(folder.empty()) << next.output;
    EXPECT_NE(next.output.find("Résultats : " + folder), std::string::npos) << next.output;
    EXPECT_TRUE(std::filesystem::exists(folder + "autre.txt"));
}

TEST_F(Batch, ANewRunIsRefusedWhileAStageOfAKilledRunLives) {
    // A stage that outlives its driver, and then writes into the corpus
    // folder that "init.txt" names: a run let in beside it would get the
    // killed run's lines in its results. It lives on until the new run has
    // been refused.
    tree.behave("Tvr_A21", "outlive " + tree.gate("Tvr_A21"));
    tree.write("autre.txt", "**** *suj_2\nLe chien aboie.\n");
    QProcess p;
    const int stage = startDriverUntil(p, tree, "Tvr_A21");
    ASSERT_NE(stage, 0);
    ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(30000));
    const std::string killedFolder = analysisFolder();

    const Result refused = runBatch(
        {"--base", QString::fromStdString(tree.base()), QString::fromStdString(tree.path("autre.txt"))});
    EXPECT_EQ(refused.exitCode, 2) << refused.output;
    EXPECT_NE(refused.output.find("Une analyse est déjà en cours dans ce dossier de programmes"),
              std::string::npos)
        << refused.output;
    EXPECT_EQ(analysisFolder(), killedFolder);  // no folder made

    tree.release("Tvr_A21");
    ASSERT_TRUE(processGone(stage));
    tree.behave("Tvr_A21", "ok");
    const Result next = runBatch(
        {"--base", QString::fromStdString(tree.base()), QString::fromStdString(tree.path("autre.txt"))});
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(next.output.find("chiffres de l'analyse interrompue"), std::string::npos) << next.output;
    const std::string folder = folderNamed(next.output);
    ASSERT_FALSE(folder.empty()) << next.output;
    EXPECT_NE(folder, killedFolder);
    EXPECT_EQ(readFile(folder + "&rapconv.tvr").find("chiffres de l'analyse interrompue"), std::string::npos);
}

TEST_F(Batch, ARunRefusedForSizeInStepARemovesTheFolderItMadeAndNothingElse) {
    tree.write("base/Analyses/ancienne analyse/mon corpus.txt", "**** *suj_0\nUne autre fois.\n");
    // The stop of the protocol for a corpus too large, as Tvr_A1 writes it.
    tree.behave("Tvr_A1", "fail " + cp1252::from_utf8(std::string(tvr::protocol::find_size_stop("A1")->message)));
    const Result r = run();
    EXPECT_EQ(r.exitCode, 1) << r.output;
    const std::string folder = folderNamed(r.output);
    ASSERT_FALSE(folder.empty()) << r.output;
    EXPECT_NE(r.output.find("Corpus trop grand pour cette analyse : le dossier d'analyse " + folder +
                            " a été supprimé."),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("Résultats partiels"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\n  Tvr_A1 "), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(tree.read("base/Analyses/ancienne analyse/mon corpus.txt"), "**** *suj_0\nUne autre fois.\n");
    EXPECT_EQ(tree.read("mon corpus.txt"), "**** *suj_1\nLe chat dort.\n");

    // So does a corpus too small to analyse, said as such.
    tree.behave("Tvr_A1", "ok");
    tree.behave("Tvr_A21", "fail " + cp1252::from_utf8(std::string(tvr::protocol::find_size_stop("A21")->message)));
    const Result small = run();
    EXPECT_EQ(small.exitCode, 1) << small.output;
    const std::string smallFolder = folderNamed(small.output);
    ASSERT_FALSE(smallFolder.empty()) << small.output;
    EXPECT_NE(small.output.find("Corpus trop petit pour cette analyse : le dossier d'analyse " + smallFolder +
                                " a été supprimé."),
              std::string::npos)
        << small.output;
    EXPECT_FALSE(std::filesystem::exists(smallFolder));
    tree.behave("Tvr_A21", "ok");

    // Another failure, and a refusal once results exist, keep the folder and
    // what the stages left there.
    struct Case {
        const char* program;
        const char* action;
    };
    const Case kept[] = {
        {"Tvr_A1", "fail ### A1: Ligne vide"},
        // A stop for one line says "plus de" and a count: the message stays
        // as the stage wrote it.
        {"Tvr_A1",
         "fail ### A1: Ligne 3 : plus de 1499 caract\xE8res ! Coupez-la en lignes plus courtes"},
        {"Tvr_D1",
         "fail ### D1:Le fichier à"
         " trier est trop grand"},
    };
    for (const Case& c : kept) {
        SCOPED_TRACE(c.program);
        tree.behave("Tvr_A1", "ok");
        tree.behave(c.program, c.action);
        const Result other = run();
        EXPECT_EQ(other.exitCode, 1) << other.output;
        const std::string folder = folderNamed(other.output);
        EXPECT_NE(other.output.find(std::string("Analyse arrêtée (") + c.program + ")"), std::string::npos)
            << other.output;
        EXPECT_NE(other.output.find("Résultats partiels : " + folder), std::string::npos) << other.output;
        EXPECT_EQ(other.output.find("Corpus trop grand"), std::string::npos) << other.output;
        EXPECT_NE(other.output.find(cp1252::to_utf8(std::string(c.action).substr(5))), std::string::npos)
            << other.output;
        EXPECT_TRUE(std::filesystem::exists(folder + "mon corpus.txt"));
    }
}

// A folder deleted under the run leaves no result: the run says so and
// fails.
TEST_F(Batch, AnAnalysisFolderDeletedDuringTheRunIsNoSuccess) {
    tree.installFake("Tvr_Fin");
    tree.behave("Tvr_Fin", "dropcorpus");
    const Result r = run();
    EXPECT_EQ(r.exitCode, 1) << r.output;
    const std::string folder = folderNamed(r.output);
    ASSERT_FALSE(folder.empty()) << r.output;
    EXPECT_NE(r.output.find("### Le dossier du corpus " + folder + " n'existe plus : les résultats de l'analyse sont "
                            "perdus."),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Le dossier d'analyse " + folder + " n'existe plus."), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Résultats"), std::string::npos) << r.output;
}

// A corpus far beyond the size the stages admit is refused before it is
// copied: nothing is written, and the user is told its size.
TEST_F(Batch, ACorpusFarTooLargeIsRefusedBeforeItIsCopied) {
    const std::string corpus = tree.path("mon corpus.txt");
    const std::uintmax_t size = std::uintmax_t{2} << 30;  // sparse: no data written
    std::filesystem::resize_file(corpus, size);
    const Result r = run();
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("Le corpus compte " + std::to_string(size) + " octets : il dépasse de loin la taille admise"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(std::filesystem::exists(tree.base() + "/Analyses"));
    EXPECT_EQ(tree.starts().size(), 0u);
    EXPECT_EQ(std::filesystem::file_size(corpus), size);
}

// A corpus that is there but cannot be read is named with its cause, in the
// stages' words; only one that is not there is "introuvable". Nothing is
// written.
TEST_F(Batch, ACorpusThatCannotBeReadIsNamedWithItsCause) {
    namespace fs = std::filesystem;
    const std::string corpus = tree.path("mon corpus.txt");
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string says;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(corpus); }, "Fichier illisible : " + corpus + " (c'est un dossier)"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(corpus.c_str(), 0600), 0); },
         "Fichier illisible : " + corpus + " (ce n'est pas un fichier ordinaire)"},
        {"a link that loops", [&] { fs::create_symlink("mon corpus.txt", corpus); },
         "Fichier illisible : " + corpus + " (boucle de liens symboliques)"},
        {"a link to nothing", [&] { fs::create_symlink("parti.txt", corpus); }, "corpus introuvable : " + corpus},
        {"not there", [] {}, "corpus introuvable : " + corpus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(corpus);
        c.make();
        const Result r = run();
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("tavelor-batch : " + c.says + "\n"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(tree.base() + "/Analyses"));
        EXPECT_EQ(tree.starts().size(), 0u);
    }
}

}  // namespace

// A survey corpus with the slips such corpora hold, through the real
// programs of step A: every reading that departs from what was typed ends
// the output, each named by its line with what to do; the unanswered
// question is left out, never joined to the next answer.
TEST_F(Batch, TheSlipsOfASurveyCorpusEndTheOutputWithTheirLines) {
    for (const char* program : {"Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3"})
        if (!tree.installReal(program)) GTEST_SKIP() << "the build has no " << program;
    std::string corpus;
    for (int i = 0; i < 12; ++i) {
        std::string starred = e2e::survey::starredLine(i);
        if (i == 3) starred = "**** *statut_employe sexe_h";       // line 8: a star left out
        if (i == 5) starred = "**** statut_ouvrier *sexe_f";       // line 12: joins the unit's number
        if (i == 7) starred = "**** * statut_employe *sexe_f";     // line 16: a blank after a star
        corpus += starred + "\r\r\n";
        if (i == 9) continue;                                       // line 20: an unanswered question
        corpus += e2e::survey::answer(i) + "\r\r\n";
        if (i == 1) corpus += "& relu *deux fois\r\r\n";            // a comment holding a star
    }
    tree.write("mon corpus.txt", corpus);
    const Result r = run();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::size_t notices = r.output.find("\nAvis :\n");
    ASSERT_NE(notices, std::string::npos) << r.output;
    for (const char* said :
         {"*** Tvr_A1 : Réponses sans texte laissées de côté (ligne « **** » suivie d'une autre ligne "
          "« **** » sans texte entre elles) : 1, la ligne 20. Écrivez le texte de la réponse sous sa ligne étoilée, ou ôtez cette ligne\n",
          "*** Tvr_A1 : Lignes étoilées dont un mot sans « * » se joint au mot d'avant (numéro de l'unité ou mot "
          "étoilé) : 2, lignes 8 et 12. Mettez « * » devant ce mot",
          "*** Tvr_A1 : Lignes étoilées dont une « * » est suivie d'un blanc (« * mot » est lu « *_mot ») : 1, la "
          "ligne 16. Collez le mot à sa « * »\n"})
        EXPECT_NE(r.output.find(said, notices), std::string::npos) << said << "\n" << r.output;
    // The answer after the unanswered one keeps its own variables alone, and
    // no modality keeps a carriage return.
    const std::string dicb = readFile(analysisFolder() + "A3_DICB");
    EXPECT_EQ(dicb.find('\r' + std::string(" ")), std::string::npos);
    const std::string stc = readFile(analysisFolder() + "A1_STC");
    EXPECT_EQ(stc.find("*sexe_f *statut"), std::string::npos) << stc;
    EXPECT_EQ(stc.find("\r\r"), std::string::npos);
}

// The typing slips that used to change the data without a word, one each in
// a survey corpus, through the real programs of step A: each is named by its
// line in the output's notices; the same corpus typed cleanly ends without
// any notice of the corpus.
TEST_F(Batch, TypingSlipsOfASurveyCorpusAreNamedAndTheCleanCopyHasNone) {
    for (const char* program : {"Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3"})
        if (!tree.installReal(program)) GTEST_SKIP() << "the build has no " << program;
    struct Built {
        std::string text;
        std::map<std::string, int> lines;  // the line of each slip
    };
    const auto build = [](bool slips) {
        Built b;
        int line = 0;
        const auto add = [&](const std::string& l, const char* slip = nullptr) {
            b.text += l + "\n";
            ++line;
            if (slip) b.lines[slip] = line;
        };
        for (int i = 0; i < 14; ++i) {
            const std::string starred = e2e::survey::starredLine(i);
            if (slips && i == 2) {
                add(starred + " *", "lone");
            } else if (slips && i == 4) {
                add("**** *statut_ouvrier **sexe_h", "double");
            } else {
                add(starred);
            }
            if (slips && i == 6) {
                add("", nullptr);  // an unanswered question, a blank line after it
                b.lines["empty"] = line - 1;
                continue;
            }
            add(e2e::survey::answer(i));
            if (i == 8) {
                add(slips ? "-*theme_travail suite" : "-*theme_travail", slips ? "joined" : nullptr);
                add(e2e::survey::answer(i + 20));
            }
            if (i == 10) {
                add("-*theme_travail", slips ? "theme" : nullptr);
                if (!slips) add(e2e::survey::answer(i + 20));
                add("-*theme_famille");
                add(e2e::survey::answer(i + 21));
            }
        }
        return b;
    };
    const Built clean = build(false);
    tree.write("mon corpus.txt", clean.text);
    Result r = run();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("*** Tvr_A1"), std::string::npos) << r.output;
    // Each run has an analysis folder of its own: the clean run's goes, so
    // that the one read below is the slipped run's.
    for (const auto& e : std::filesystem::directory_iterator(tree.base() + "/Analyses"))
        std::filesystem::remove_all(e.path());

    const Built slipped = build(true);
    tree.write("mon corpus.txt", slipped.text);
    r = run();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::size_t notices = r.output.find("\nAvis :\n");
    ASSERT_NE(notices, std::string::npos) << r.output;
    const std::map<std::string, std::string> says = {
        {"lone", "*** Tvr_A1 : Lignes étoilées dont une « * » seule, sans mot collé, est laissée de côté"},
        {"double", "*** Tvr_A1 : Lignes étoilées dont un mot commence par plusieurs « * », lues comme une seule"},
        {"joined", "*** Tvr_A1 : Lignes thématiques (« -* ») dont un mot sans « * » se joint au thème d'avant"},
        {"theme", "*** Tvr_A1 : Lignes thématiques (« -* ») sans texte laissées de côté"},
        {"empty", "*** Tvr_A1 : Réponses sans texte laissées de côté"},
    };
    ASSERT_EQ(slipped.lines.size(), says.size());
    for (const auto& [slip, said] : says) {
        SCOPED_TRACE(slip);
        const std::size_t at = r.output.find(said, notices);
        ASSERT_NE(at, std::string::npos) << r.output;
        const std::string notice = r.output.substr(at, r.output.find('\n', at) - at);
        EXPECT_NE(notice.find(" : 1, la ligne " + std::to_string(slipped.lines.at(slip)) + ". "), std::string::npos)
            << notice;
    }
    // Read as the notices say: no star alone, no double star, no section
    // without text, the unanswered question's variables given to nobody.
    const std::string stc = readFile(analysisFolder() + "A1_STC");
    EXPECT_EQ(stc.find(" * "), std::string::npos) << stc;
    EXPECT_EQ(stc.find(" *\r"), std::string::npos) << stc;
    EXPECT_EQ(stc.find("**sexe"), std::string::npos) << stc;
    EXPECT_NE(stc.find("*theme_travail_suite"), std::string::npos) << stc;
}
