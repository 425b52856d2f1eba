// Saving a plan as a whole: the file holds the new plan, or its old bytes.

#include "main/params/plan_save.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>

using tvr::testing::TempFolder;
using tvr::testing::writeFile;
using tvr::testing::readFile;

namespace fs = std::filesystem;

namespace {

struct Dossier : TempFolder {
    std::string operator/(const std::string& nom) const { return path(nom); }
    int entrees() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(root())) ++n;
        return n;
    }
};

PlanAnalyse plan() {
    PlanAnalyse p;
    PlanStandard(p);
    p.DossierCorpus = "/home/lea/Analyses Tavelor/";
    p.FichierCorpus = "corpus.txt";
    p.CheminCorpus = p.DossierCorpus + p.FichierCorpus;
    return p;
}

std::string octetsAttendus(const PlanAnalyse& p) {
    std::string t;
    for (const auto& l : LignesPlan(p)) t += l + "\r\n";
    return t;
}

}  // namespace

TEST(SauvegardePlan, ReplacesTheFileWithThePlan) {
    Dossier d;
    const std::string chemin = d / "essai.pl";
    writeFile(chemin, "ancien contenu, plus long que rien\r\n");
    ::chmod(chemin.c_str(), 0640);
    PlanAnalyse p = plan();
    p.B23 = 5;
    p.TablesCDH[2] = 1;
    ASSERT_TRUE(SauverPlanEntier(chemin, p));
    EXPECT_EQ(readFile(chemin), octetsAttendus(p));
    EXPECT_EQ(d.entrees(), 1);  // no temporary file left
    struct stat st;
    ASSERT_EQ(::stat(chemin.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(SauvegardePlan, CreatesAMissingFileAndFollowsTheSpellingOnDisk) {
    Dossier d;
    ASSERT_TRUE(SauverPlanEntier(d / "nouveau.pl", plan()));
    EXPECT_EQ(readFile(d / "nouveau.pl"), octetsAttendus(plan()));

    // The plan named "Essai.pl" in memory is the file "ESSAI.PL" on disk.
    writeFile(d / "ESSAI.PL", "x");
    ASSERT_TRUE(SauverPlanEntier(d / "Essai.pl", plan()));
    EXPECT_EQ(readFile(d / "ESSAI.PL"), octetsAttendus(plan()));
    EXPECT_FALSE(fs::exists(d / "Essai.pl"));
}

TEST(SauvegardePlan, FailureKeepsTheOldFile) {
    Dossier d;
    std::string raison;

    // The folder does not exist.
    EXPECT_FALSE(SauverPlanEntier(d / "absent/essai.pl", plan(), &raison));
    EXPECT_FALSE(raison.empty());

    // The plan's name is taken by a folder: the rename fails.
    fs::create_directory(d / "dossier.pl");
    writeFile(d / "dossier.pl/dedans", "garde");
    EXPECT_FALSE(SauverPlanEntier(d / "dossier.pl", plan()));
    EXPECT_EQ(readFile(d / "dossier.pl/dedans"), "garde");

    // A plan that the file cannot hold writes nothing.
    writeFile(d / "essai.pl", "ancien");
    PlanAnalyse mauvais = plan();
    mauvais.D52 = "12345";
    raison.clear();
    EXPECT_FALSE(SauverPlanEntier(d / "essai.pl", mauvais, &raison));
    EXPECT_NE(raison.find("D52"), std::string::npos);
    EXPECT_EQ(readFile(d / "essai.pl"), "ancien");
    EXPECT_EQ(d.entrees(), 2);
}

TEST(SauvegardePlan, WriteErrorKeepsTheOldFile) {
    // A disk that fills up in the middle of the plan: the file-size limit
    // makes the write fail, whoever runs the test.
    Dossier d;
    const std::string chemin = d / "essai.pl";
    writeFile(chemin, "ancien");
    auto ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit avant{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &avant), 0);
    rlimit petit = avant;
    petit.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &petit), 0);
    std::string raison;
    const bool ok = SauverPlanEntier(chemin, plan(), &raison);
    ::setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, ancienSignal);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(raison.empty());
    EXPECT_EQ(readFile(chemin), "ancien");
    EXPECT_EQ(d.entrees(), 1);
}

// What a form compares to know whether the plan file changed, and what it
// takes from the file when it did.
TEST(PlanEnregistre, ReadsTheFileWholeAndTakesOnlyItsParameters) {
    Dossier d;
    EXPECT_FALSE(PlanEnregistre(d / "absent.pl"));
    EXPECT_FALSE(PlanEnregistre(""));
    writeFile(d / "abime.pl", "pas un plan\r\n");
    EXPECT_FALSE(PlanEnregistre(d / "abime.pl"));

    PlanAnalyse p = plan();
    ASSERT_TRUE(SauverPlanEntier(d / "essai.pl", p));
    const auto avant = PlanEnregistre(d / "essai.pl");
    ASSERT_TRUE(avant);
    EXPECT_EQ(PlanEnregistre(d / "essai.pl"), avant);
    p.B31 = 12;
    ASSERT_TRUE(SauverPlanEntier(d / "essai.pl", p));
    const auto apres = PlanEnregistre(d / "essai.pl");
    ASSERT_TRUE(apres);
    EXPECT_NE(apres, avant);

    // The open plan takes the file's values, and keeps what the main window
    // shows of it.
    PlanAnalyse ouvert = plan();
    ouvert.DossierCorpus = "/ailleurs/";
    ouvert.CheminPlan = d / "essai.pl";
    ouvert.FichierPlan = "essai.pl";
    ouvert.CodeTraitement = "s";
    ReprendreParametres(ouvert, *apres);
    EXPECT_EQ(ouvert.B31, 12);
    EXPECT_EQ(ouvert.DossierCorpus, "/ailleurs/");
    EXPECT_EQ(ouvert.CodeTraitement, "s");
    EXPECT_EQ(ouvert.CheminPlan, d / "essai.pl");
}
