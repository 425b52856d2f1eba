// The headless driver tavelor-batch in a temporary installation tree.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "install_tree.h"

namespace {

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
    p.start(QString::fromStdString(std::string(std::getenv("TAVELOR_BIN_DIR")) + "/tavelor-batch"),
            args);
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
  EXPECT_NE(r.output.find("resume :"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Résultats : " + folder), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Opération D2 : Tvr_D24"), std::string::npos) << r.output;
  EXPECT_EQ(tree.read("mon corpus.txt"), "**** *suj_1\nLe chat dort.\n");
  EXPECT_TRUE(std::filesystem::exists(folder + "mon corpus.txt"));
  EXPECT_TRUE(std::filesystem::is_directory(folder + "&&_0"));
  EXPECT_TRUE(tree.exists("base/Tvr/Prog/batch.pl"));
  EXPECT_EQ(tree.read("base/Tvr/Prog/Tvr_np"), "$batch.pl\r\n");
  // The stages' own output stays off the terminal, in the log it names.
  EXPECT_EQ(r.output.find("sortie standard"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("sortie d'erreur"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Sorties des programmes : "), std::string::npos) << r.output;
  EXPECT_NE(tree.read("base/Tvr/Prog/journal_des_etapes.log").find("Tvr_B1 : sortie standard"), std::string::npos);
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
  tree.behave("Tvr_A1", "fail ### A1: Ligne \xE9toil\xE9" "e vide !");  // Windows-1252
  const Result r = run();
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("### ARRET DU PROGRAMME ###\n### A1: Ligne étoilée vide !"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("resume :"), std::string::npos) << r.output;
}

TEST_F(Batch, RefusesAnInstallationWithoutProgramFolder) {
  QProcess p;
  p.start(QString::fromStdString(std::string(std::getenv("TAVELOR_BIN_DIR")) + "/tavelor-batch"),
          {"--base", QString::fromStdString(tree.path("nowhere")),
           QString::fromStdString(tree.path("mon corpus.txt"))});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 2);
}

}  // namespace
