// The start of the outside dendrogram program: a stand-in "Ramivue" records
// the "init.txt" of its working folder and that folder.
#include "editor/core/dendrogram_viewer.h"

#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using redigel::DemarrageRamivue;

std::string lire(const std::string& chemin) {
    std::ifstream in(chemin, std::ios::binary);
    return tvr::testing::readAll(in);
}

// A program that copies "init.txt" of its working folder and names that
// folder, into `sortie`.
void installer(const std::string& chemin, const std::string& sortie) {
    std::filesystem::create_directories(std::filesystem::path(chemin).parent_path());
    std::ofstream(chemin) << "#!/bin/sh\ncp init.txt '" << sortie << "/init.txt'\npwd > '" << sortie << "/dossier'\n";
    ::chmod(chemin.c_str(), 0755);
}

class Ramivue : public ::testing::Test {
protected:
    void SetUp() override {
        prog = tmp.path("base/Tvr/Prog");
        sortie = tmp.path("sortie");
        std::filesystem::create_directories(sortie);
        std::filesystem::create_directories(tmp.path("corpus"));
    }
    tvr::testing::TempFolder tmp;
    std::string prog, sortie;
};

TEST_F(Ramivue, HandsTheReportFolderThroughAPrivateInitFile) {
    installer(prog + "/Ramivue", sortie);
    const std::string rapport = tmp.path("corpus") + "/&rapconv.tvr";
    for (int fois = 0; fois < 2; ++fois) {  // a second start writes the same text
        std::filesystem::remove(sortie + "/init.txt");
        const DemarrageRamivue r = redigel::VisualiserDendrogrammes(rapport, prog);
        ASSERT_EQ(r.etat, DemarrageRamivue::Termine) << r.detail;
        EXPECT_EQ(lire(sortie + "/init.txt"), tmp.path("corpus") + "/");  // no line end
    }
    // Neither the program folder nor the current folder got an "init.txt";
    // the private working folder is gone.
    EXPECT_FALSE(fsx::exists(prog + "/init.txt"));
    EXPECT_FALSE(fsx::exists("init.txt"));
    std::string dossier = lire(sortie + "/dossier");
    dossier.pop_back();
    EXPECT_NE(dossier, std::filesystem::current_path().string());
    EXPECT_FALSE(std::filesystem::exists(dossier));
}

TEST_F(Ramivue, ReportPathsAndTheirFolder) {
    struct Case {
        const char* rapport;
        const char* dossier;
    };
    const Case cases[] = {
        {"C:\\Analyses\\Corpus1\\&rapconv.tvr", "C:\\Analyses\\Corpus1\\"},
        {"/a/b/rapport", "/a/b/"},
        {"rapport", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(redigel::dossierDuRapport(c.rapport), c.dossier) << c.rapport;

    // A relative report path names its folder from the current folder.
    installer(prog + "/Ramivue", sortie);
    const std::string courant = std::filesystem::current_path().string();
    ASSERT_EQ(redigel::VisualiserDendrogrammes("sous/&rapconv.tvr", prog).etat, DemarrageRamivue::Termine);
    EXPECT_EQ(lire(sortie + "/init.txt"), courant + "/sous/");
    ASSERT_EQ(redigel::VisualiserDendrogrammes("&rapconv.tvr", prog).etat, DemarrageRamivue::Termine);
    EXPECT_EQ(lire(sortie + "/init.txt"), courant + "/");
}

TEST_F(Ramivue, OnlyTheProgramFolderIsLookedIn) {
    // A "Ramivue" in the current folder and on the search path is never run.
    const std::string ailleurs = tmp.path("ailleurs");
    installer(ailleurs + "/Ramivue", sortie);
    const std::string ancien = std::filesystem::current_path().string();
    std::filesystem::current_path(ailleurs);
    const char* path = std::getenv("PATH");
    const std::string ancienPath = path ? path : "";
    ::setenv("PATH", (ailleurs + ":" + ancienPath).c_str(), 1);
    const DemarrageRamivue r = redigel::VisualiserDendrogrammes(tmp.path("corpus") + "/r", prog);
    ::setenv("PATH", ancienPath.c_str(), 1);
    std::filesystem::current_path(ancien);
    EXPECT_EQ(r.etat, DemarrageRamivue::Absent);
    EXPECT_EQ(r.programme, prog + "/Ramivue");
    EXPECT_FALSE(std::filesystem::exists(sortie + "/init.txt"));

    // A file that cannot run is no program.
    std::ofstream(prog + "/Ramivue") << "texte";
    EXPECT_EQ(redigel::VisualiserDendrogrammes(tmp.path("corpus") + "/r", prog).etat, DemarrageRamivue::Absent);
    // No report opened: nothing at all.
    EXPECT_EQ(redigel::VisualiserDendrogrammes("", prog).etat, DemarrageRamivue::PasDeRapport);
}

TEST_F(Ramivue, AnInitFileThatCannotBeWrittenStartsNothing) {
    installer(prog + "/Ramivue", sortie);
    fsx::testing::fail_nth_replace(1);
    const DemarrageRamivue r = redigel::VisualiserDendrogrammes(tmp.path("corpus") + "/r", prog);
    fsx::testing::fail_nth_replace(0);
    EXPECT_EQ(r.etat, DemarrageRamivue::EchecInit);
    EXPECT_FALSE(std::filesystem::exists(sortie + "/init.txt"));
}

}  // namespace
