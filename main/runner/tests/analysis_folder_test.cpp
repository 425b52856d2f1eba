/*
 * Checks how a corpus folder is made ready for an analysis, using real files under a temporary
 * folder. CopierCles copies the active key list out of the base's program tree and returns a code,
 * which messageCopieCles turns into the user's text. layoutCorpusFolder does the whole layout and
 * returns its messages, so an empty vector means it had nothing to report.
 */
#include "main/runner/analysis_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "tests/support/temp_folder.h"

using tvr::testing::TempFolder;

namespace runner {
namespace {

TEST(CopierCles, CopiesTheActiveKeyListByteForByte) {
    TempFolder tmp;
    const std::string base = tmp.path("base");
    tmp.write("base/Tvr/Prog/Tvr/Tvr_cle", "A 1 Adjectifs\r\n$");
    tmp.mkdir("corpus");
    EXPECT_EQ(CopierCles(base, tmp.folder("corpus")), CopieCles::Ok);
    EXPECT_EQ(tmp.read("corpus/Tvr_cle"), "A 1 Adjectifs\r\n$");

    // The source is still readable here and "absent" was never made, so the failure comes from the
    // destination; the removal below then makes the source the cause.
    EXPECT_EQ(CopierCles(base, tmp.folder("absent")), CopieCles::CopieImpossible);
    EXPECT_EQ(messageCopieCles(CopieCles::CopieImpossible), "Problème lors de la copie du fichier Tvr_cle");

    std::filesystem::remove(tmp.path("base/Tvr/Prog/Tvr/Tvr_cle"));
    EXPECT_EQ(CopierCles(base, tmp.folder("corpus")), CopieCles::SourceIllisible);
    EXPECT_EQ(messageCopieCles(CopieCles::SourceIllisible),
              "Problème lors de l'ouverture du fichier tvr_cle");
    // The failed call must leave the copy made by the first one as it was, neither emptied nor
    // removed.
    EXPECT_EQ(tmp.read("corpus/Tvr_cle"), "A 1 Adjectifs\r\n$");
    EXPECT_TRUE(messageCopieCles(CopieCles::Ok).empty());
}

TEST(LayoutCorpusFolder, MakesTheAnalysisFoldersAndKeepsTheCrossSortLists) {
    TempFolder tmp;
    const std::string base = tmp.path("base");
    tmp.write("base/Tvr/Prog/Tvr/Tvr_cle", "cles");
    tmp.write("corpus/&&_0/formes.txt", "garde\r\n");
    EXPECT_TRUE(layoutCorpusFolder(base, tmp.folder("corpus"), "v").empty());
    EXPECT_TRUE(tmp.exists("corpus/&&_base"));
    EXPECT_EQ(tmp.read("corpus/&&_0/formes.txt"), "garde\r\n");
    EXPECT_EQ(tmp.read("corpus/&&_0/variables.txt"), "");
    // The third argument becomes the one line of plan.txt, ended by CR LF.
    EXPECT_EQ(tmp.read("corpus/&&_0/plan.txt"), "v\r\n");
    EXPECT_EQ(tmp.read("corpus/Tvr_cle"), "cles");

    // Without the active key list the rest is laid out and the user is told.
    std::filesystem::remove(tmp.path("base/Tvr/Prog/Tvr/Tvr_cle"));
    // "autre" was not made beforehand, so the layout has to create the corpus folder itself.
    EXPECT_EQ(layoutCorpusFolder(base, tmp.folder("autre"), "d"),
              std::vector<std::string>{"Problème lors de l'ouverture du fichier tvr_cle"});
    EXPECT_EQ(tmp.read("autre/&&_0/plan.txt"), "d\r\n");
}

TEST(LayoutCorpusFolder, AFolderTheStagesWouldCutGetsNothing) {
    for (const char* folder : {"b   x", "b&&_1"}) {
        TempFolder tmp;
        tmp.write("base/Tvr/Prog/Tvr/Tvr_cle", "cles");
        tmp.mkdir(folder);
        const auto messages = layoutCorpusFolder(tmp.path("base"), tmp.folder(folder), "d");
        ASSERT_EQ(messages.size(), 1u) << folder;
        EXPECT_NE(messages[0].find("Le chemin du dossier du corpus contient"), std::string::npos)
            << messages[0];
        // The folder existed before the call, so 0 entries show that the refusal comes before
        // anything is written, the key list included.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path(folder)),
                                std::filesystem::directory_iterator()),
                  0)
            << folder;
    }
}

}  // namespace
}  // namespace runner
