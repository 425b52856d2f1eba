// The editor's windows in tests: an editor started with a command line and
// its dialogs answered by script, and the answer to a modal window, given
// once it shows.
#pragma once

#include "widgets/dialog_service.h"
#include "editor/windows/main_window.h"
#include "editor/windows/session.h"
#include "widgets/testing/window_testing.h"

#include <QApplication>
#include <QFocusEvent>
#include <QListWidget>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Editeur {
    explicit Editeur(std::vector<std::string> args = {}, QString dossierProgramme = QStringLiteral("/nonexistent"))
        : session(std::move(args), std::move(dossierProgramme)) {
        window = std::make_unique<TMainForm>(session);
        window->resize(1000, 650);
    }

    QTextEdit* texte() const { return findControl<QTextEdit>(window.get(), "RichEdit1"); }
    QAction* action(const char* nom) const { return findControl<QAction>(window.get(), nom); }
    void declencher(const char* nom) const { action(nom)->trigger(); }
    // The first focus of the text area: the command line is handled.
    void focus() const {
        QFocusEvent e(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(texte(), &e);
        QApplication::processEvents();
    }
    void placer(int position, int longueur = 0) const {
        QTextCursor c = texte()->textCursor();
        c.setPosition(position);
        c.setPosition(position + longueur, QTextCursor::KeepAnchor);
        texte()->setTextCursor(c);
    }
    std::pair<int, int> selection() const {
        const QTextCursor c = texte()->textCursor();
        return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
    }
    void setTexte(const QString& t) const {
        texte()->setPlainText(t);
        texte()->document()->setModified(false);
    }

    ScriptedDialogService dialogs;
    RedigelSession session;
    std::unique_ptr<TMainForm> window;
};

// The texts of a list's items, in order.
inline QStringList listTexts(QListWidget* liste) {
    QStringList r;
    for (int i = 0; i < liste->count(); ++i) r << liste->item(i)->text();
    return r;
}

// Runs `action` on the next modal window to show (the test fails when none
// shows within the time given).
inline void quandModal(std::function<void(QWidget*)> action, int delaiMs = 10000) {
    auto* minuterie = new QTimer;
    auto reste = std::make_shared<int>(delaiMs / 10);
    minuterie->setInterval(10);
    QObject::connect(minuterie, &QTimer::timeout, [minuterie, reste, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            minuterie->stop();
            minuterie->deleteLater();
            action(modal);
        } else if (--*reste <= 0) {
            minuterie->stop();
            minuterie->deleteLater();
            ADD_FAILURE() << "no modal window showed";
        }
    });
    minuterie->start();
}
