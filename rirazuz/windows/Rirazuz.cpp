// Rirazuz: the results viewer ("Module de rirazuzation"). Started by Tavelor
// from the program folder after a good run, it reads "init.txt" there and
// shows the treatment just computed; when a viewer of that folder already
// runs (or is starting, or is stopped for a while), that one does it, and
// this one ends once it has taken the start. It takes no option of its own
// but "--help": an option it does not know is refused before any viewer is
// asked, so that a mistyped command never costs the running one its views.
#include "rirazuz/windows/charts/charts_window.h"
#include "rirazuz/windows/class_views/class_views.h"
#include "rirazuz/windows/trees/cah_window.h"
#include "rirazuz/windows/trees/cdh_window.h"
#include "rirazuz/windows/dictionaries/full_form_dictionary.h"
#include "rirazuz/windows/factor_map/factor_map_view.h"
#include "rirazuz/windows/shell/main_window.h"
#include "rirazuz/windows/shell/pending_view.h"
#include "rirazuz/windows/dictionaries/reduced_form_dictionary.h"
#include "rirazuz/windows/shell/session.h"
#include "rirazuz/windows/shell/single_viewer.h"

#include "platform/files.h"
#include "rirazuz/core/init_file.h"
#include "stages/common/protocol.h"
#include "widgets/command_options.h"
#include "widgets/qt_french.h"

#include <QApplication>
#include <QIcon>

#include <cstdlib>
#include <iostream>

namespace {

constexpr const char* kUtilisation =
    "Utilisation : Rirazuz [--help]\n"
    "\n"
    "Le module de rirazuzation montre les résultats des analyses de Tavelor. Lancé depuis le\n"
    "dossier des programmes, il lit « Init.txt » et ouvre le traitement qui y est nommé ; quand\n"
    "un visualiseur de ce dossier est déjà ouvert, c'est lui qui l'ouvre.\n"
    "\n"
    "  -h, --help   affiche cette aide et s'arrête\n";

}  // namespace

int main(int argc, char** argv) {
    // The help and a refused option need no screen: both are answered
    // before Qt starts.
    if (const int statut = options::repondre(options::lireOptions(argc, argv, false), "Rirazuz", kUtilisation,
                                             std::cout, std::cerr);
        statut >= 0)
        return statut;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Module de rirazuzation"));
    qtfr::installFrench(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/rirazuz/rirazuz.png")));
    Session session(fsx::current_directory());
    // The window of the main program that started it gave it its analysis;
    // the programs it starts in turn are not given it.
    QByteArray init;
    if (const char* donne = std::getenv(tvr::protocol::kInitOfTheStart.data())) {
        if (const auto octets = rirazuz::initDeHexadecimal(donne)) {
            session.initDemarrage = *octets;
            init = QByteArray::fromStdString(*octets);
        }
        qunsetenv(tvr::protocol::kInitOfTheStart.data());
    }
    VisionneuseUnique unique(VisionneuseUnique::cheminSocket(QString::fromStdString(session.dossierDemarrage)),
                             nullptr, init);
    if (unique.confierOuPrendre()) return 0;
    // The one viewer: later starts hand over to it from now on (their
    // demands wait until its windows are up).
    unique.ecouter();
    enregistrerVuesEnAttente(session);
    enregistrerVueGraphiques(session);
    enregistrerVuesClasses(session);
    enregistrerVueCDH(session);
    enregistrerVueCAH(session);
    enregistrerVueFormesCompletes(session);
    enregistrerVueFormesReduites(session);
    enregistrerVueAfc(session);
    TForm1 fenetre(session);
    QObject::connect(&unique, &VisionneuseUnique::demarrageConfie, &fenetre, &TForm1::demarrageConfie);
    fenetre.show();
    return app.exec();
}
