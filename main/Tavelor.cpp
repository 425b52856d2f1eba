// The main program: creates its windows and runs until the main window
// closes. It takes no argument; the folder current at start is its base.

#include "main_window.h"
#include "fenetres.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kTitreApplication));
    try {
        CreerFenetres();
        form1->show();
        const int code = QApplication::exec();
        DetruireFenetres();
        return code;
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QString::fromLatin1(kTitreApplication), QString::fromUtf8(e.what()));
        return 1;
    }
}
