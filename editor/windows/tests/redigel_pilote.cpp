// Redigel as the main program starts it before a run, driven for the tests
// of that road: the real editor, whose message boxes are answered by script
// and whose modal windows are answered as a user would. It writes what it
// saw into "redigel_pilote.txt" of its working folder:
//   start <arguments separated by "|">
//   Form4 <label>               the box of a good corpus, answered "&Retour"
//   Form3 <error line>          one line per error of the error window
//   end
// With REDIGEL_PILOTE=Redigel the box is answered "&Redigel" instead, and
// the editor is then closed as the user would close it.
#include "widgets/dialog_service.h"
#include "editor/windows/main_window.h"
#include "editor/windows/session.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

void journal(const std::string& ligne) {
    std::ofstream("redigel_pilote.txt", std::ios::binary | std::ios::app) << ligne << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string tous;
    for (const std::string& a : arguments) tous += (tous.empty() ? "" : "|") + a;
    journal("start " + tous);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Redigel"));
    ScriptedDialogService dialogues;
    RedigelSession session(std::move(arguments), QCoreApplication::applicationDirPath());
    TMainForm fenetre(session);
    const char* choix = std::getenv("REDIGEL_PILOTE");
    const bool rester = choix && std::string(choix) == "Redigel";

    QTimer pilote;
    pilote.setInterval(20);
    QObject::connect(&pilote, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (modal->objectName() == QLatin1String("Form4")) {
            journal("Form4 " + modal->findChild<QLabel*>(QStringLiteral("Label1"))->text().toStdString());
            modal->findChild<QPushButton*>(rester ? QStringLiteral("BitBtn2") : QStringLiteral("BitBtn1"))->click();
            if (rester) QTimer::singleShot(200, &fenetre, [&fenetre] { fenetre.close(); });
        } else if (modal->objectName() == QLatin1String("Form3")) {
            auto* liste = modal->findChild<QListWidget*>(QStringLiteral("ListBox1"));
            for (int i = 0; i < liste->count(); ++i) journal("Form3 " + liste->item(i)->text().toStdString());
            modal->findChild<QPushButton*>(QStringLiteral("OK"))->click();
            // The user leaves the editor to mend the corpus later.
            QTimer::singleShot(200, &fenetre, [&fenetre] { fenetre.close(); });
        }
    });
    pilote.start();
    fenetre.showMaximized();
    const int etat = app.exec();
    journal("end");
    return etat;
}
