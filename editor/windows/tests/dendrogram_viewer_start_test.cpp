// The dendrogram command's messages: none when the program ran or when no
// report is open, a French message naming the program folder when the
// program is not installed.
#include "editor/windows/dendrogram_viewer_start.h"

#include "widgets/dialog_service.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

TEST(DendrogramViewerStart, TellsWhenTheProgramIsMissing) {
    tvr::testing::TempFolder tmp;
    const std::string prog = tmp.path("Prog");
    std::filesystem::create_directories(prog);
    ScriptedDialogService dialogues;

    EXPECT_FALSE(VisualiserLesDendrogrammes(nullptr, "", prog));
    EXPECT_TRUE(dialogues.appels.empty());

    EXPECT_FALSE(VisualiserLesDendrogrammes(nullptr, tmp.path("c") + "/&rapconv.tvr", prog));
    ASSERT_EQ(dialogues.appels.size(), 1u);
    EXPECT_EQ(dialogues.appels[0].titre, QString::fromUtf8("Boîte de message"));
    EXPECT_TRUE(dialogues.appels[0].texte.startsWith(QString::fromUtf8(
        "Le programme de visualisation des dendrogrammes « Ramivue » n'est pas installé.")))
        << dialogues.appels[0].texte.toStdString();
    EXPECT_TRUE(dialogues.appels[0].texte.endsWith(QString::fromStdString(prog)));

    dialogues.effacer();
    std::ofstream(prog + "/Ramivue") << "#!/bin/sh\nexit 3\n";
    ::chmod((prog + "/Ramivue").c_str(), 0755);
    EXPECT_TRUE(VisualiserLesDendrogrammes(nullptr, tmp.path("c") + "/&rapconv.tvr", prog));
    EXPECT_TRUE(dialogues.appels.empty());  // its own result is not judged
}

}  // namespace
