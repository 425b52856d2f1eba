// Tavelor started in a temporary installation tree as a user starts it from
// its base folder: the fake stage programs (Tvr_Debut and Tvr_Fin fake too),
// the home folder inside the tree, the base as the current folder, scripted
// message boxes. The viewer and the editor are stood for by programs of the
// build that the test names.
#pragma once

#include "widgets/dialog_service.h"
#include "tests/support/install_tree.h"
#include "main/windows/main_window.h"
#include "main/windows/session.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TavelorDansUnArbre : public ::testing::Test {
protected:
    // Lays out the tree with the categorical keys `cles`, installs each
    // program of `remplacants` (name in the program folder, program of the
    // build) and shows the main window.
    void demarrer(const std::string& cles, const std::vector<std::pair<std::string, std::string>>& remplacants) {
        namespace fs = std::filesystem;
        tree = std::make_unique<e2e::InstallTree>();
        tree->write("base/Tvr/Prog/Tvr/Tvr_type",
                    "Fran\xe7"
                    "ais\r\n");
        tree->write("base/Tvr/Prog/Tvr/Tvr_cle", cles);
        tree->installStages();
        for (const char* p : {"Tvr_Debut", "Tvr_Fin"}) tree->installFake(p);
        for (const auto& [nom, programme] : remplacants) {
            tree->uninstall(nom);
            fs::create_symlink(fs::path(std::getenv("TAVELOR_BIN_DIR")) / programme, fs::path(tree->prog()) / nom);
        }
        const char* h = std::getenv("HOME");
        homeAvant = h ? h : "";
        setenv("HOME", tree->root().c_str(), 1);
        cwdAvant = fs::current_path();
        fs::current_path(tree->base());
        dialogues = std::make_unique<ScriptedDialogService>();
        session = std::make_unique<Session>();
        form1 = std::make_unique<Tform1>(*session);
        form1->show();
        QApplication::processEvents();
    }

    void TearDown() override {
        form1.reset();
        session.reset();
        dialogues.reset();
        if (!cwdAvant.empty()) std::filesystem::current_path(cwdAvant);
        setenv("HOME", homeAvant.c_str(), 1);
        tree.reset();
    }

    std::unique_ptr<e2e::InstallTree> tree;
    std::unique_ptr<ScriptedDialogService> dialogues;
    std::string homeAvant;
    std::filesystem::path cwdAvant;
    std::unique_ptr<Session> session;
    std::unique_ptr<Tform1> form1;
};
