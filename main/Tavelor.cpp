// The main program: creates its session and its main window, which creates
// the other windows, and runs until the main window closes. It takes no
// argument; the folder current at start is its base.

#include "main/windows/main_window.h"
#include "main/windows/messages.h"
#include "widgets/qt_french.h"
#include "main/windows/session.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

int main(int argc, char** argv) {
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
