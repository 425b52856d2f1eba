// Redigel, the editor: its session from the command line, and its main
// window, maximised.
#include "main_window.h"
#include "session.h"
#include "widgets/command_options.h"
#include "widgets/qt_french.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUtilisation =
    "Utilisation : Redigel [--help] [FICHIER [*]]\n"
    "              Redigel R PLAN IDENTIFICATEUR\n"
    "              Redigel RAPPORT [SELECTEUR]\n"
    "\n"
    "L'éditeur de Tavelor. Sans argument, il ouvre un document vide ; avec FICHIER, ce texte, et\n"
    "« * » après lui vérifie le corpus aussitôt. « R », un plan et l'identificateur d'un traitement\n"
    "donnent le résumé de cette analyse tiré de ses fichiers de résultats ; un fichier dont le nom\n"
    "contient « &rapconv.tvr » donne le résumé de sa dernière analyse, ou de la dernière dont\n"
    "l'identification contient SELECTEUR. Un chemin qui commence par « - » s'écrit « ./-nom ».\n"
    "\n"
    "  -h, --help   affiche cette aide et s'arrête\n";

}  // namespace

int main(int argc, char** argv) {
    // The help and a refused option need no screen: both are answered
    // before Qt starts. The arguments are kept as they came, each whole: Qt
    // takes its own options out of argv, and a path must never be one of
    // them.
    options::Lecture lecture = options::lireOptions(argc, argv, true);
    if (const int statut = options::repondre(lecture, "Redigel", kUtilisation, std::cout, std::cerr); statut >= 0)
        return statut;
    std::vector<std::string> arguments = std::move(lecture.arguments);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Redigel"));
    qtfr::installFrench(app);
    try {
        RedigelSession session(std::move(arguments), QCoreApplication::applicationDirPath());
        TMainForm fenetre(session);
        fenetre.showMaximized();
        return app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Redigel"), QString::fromUtf8(e.what()));
        return 1;
    }
}
