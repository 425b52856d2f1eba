// Rirazuz: the results viewer ("Module de rirazuzation"). Started by Tavelor
// from the program folder after a good run, it reads "init.txt" there and
// shows the treatment just computed; when a viewer of that folder already
// runs (or is starting, or is stopped for a while), that one does it, and
// this one ends once it has taken the start.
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
#include "widgets/qt_french.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Module de rirazuzation"));
    qtfr::installFrench(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/rirazuz/rirazuz.png")));
    Session session(fsx::current_directory());
    VisionneuseUnique unique(VisionneuseUnique::cheminSocket(QString::fromStdString(session.dossierDemarrage)));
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
