// The main program: creates its session and its main window, which creates
// the other windows, and runs until the main window closes. It takes no
// argument but "--help"; the folder current at start is its base.

#include "main/windows/main_window.h"
#include "main/windows/messages.h"
#include "widgets/command_options.h"
#include "widgets/qt_french.h"
#include "main/windows/session.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <iostream>

namespace {

constexpr const char* kUtilisation =
    "Utilisation : Tavelor [--help]\n"
    "\n"
    "La fenêtre principale de Tavelor : les plans d'analyse, leurs analyses et leurs résultats. Le\n"
    "dossier courant au lancement est sa base ; ses programmes sont dans Tvr/Prog sous la base.\n"
    "\n"
    "  -h, --help   affiche cette aide et s'arrête\n";

}  // namespace

int main(int argc, char** argv) {
    // The help and a refused option need no screen: both are answered
    // before Qt starts.
    if (const int statut = options::repondre(options::lireOptions(argc, argv, false), "Tavelor", kUtilisation,
                                             std::cout, std::cerr);
        statut >= 0)
        return statut;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kTitreApplication));
    // The buttons and file dialogs of Qt itself speak French too.
    qtfr::installFrench(app);
    try {
        Session session;
        Tform1 fenetre(session);
        fenetre.show();
        return QApplication::exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QString::fromUtf8(kTitreTavelor), QString::fromUtf8(e.what()));
        return 1;
    }
}
