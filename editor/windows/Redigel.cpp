// Redigel, the editor: its session from the command line, and its main
// window, maximised.
#include "main_window.h"
#include "session.h"
#include "widgets/qt_french.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The arguments as they came, each whole: Qt takes its own options out
    // of argv, and a path must never be one of them.
    std::vector<std::string> arguments(argv + 1, argv + argc);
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
