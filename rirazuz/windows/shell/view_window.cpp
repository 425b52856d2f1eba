#include "view_window.h"

#include "widgets/window_text.h"

#include <QCloseEvent>
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QWindow>

TVue::TVue(Session& session, const DemandeVue& demande, QWidget* parent)
    : QMainWindow(parent), session_(session), demande_(demande), traitement_(session.traitement) {
    ToolBar1 = new BarreVue(session_, this, ConfigBarre::pour(demande.vue));
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    // After an interrupted run, a view whose files may mix two runs says so
    // as long as it is open.
    if (traitement_) {
        const std::string avis = rirazuz::avisInterruption(*traitement_, demande.vue);
        if (!avis.empty()) {
            auto* texte = new QLabel(u8(avis));
            texte->setObjectName(QStringLiteral("AvisInterruption"));
            texte->setWordWrap(true);
            texte->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
            statusBar()->addWidget(texte, 1);
        }
    }
}

void TVue::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) return;  // a window brought back by the window system is not a new show
    ToolBar1->entree();
    FormShow();
    // A view that closes while it is being shown (a file it cannot read) is
    // hidden for Qt, but its window is mapped once the show goes on: it is
    // taken off the screen when the show is over.
    if (!isVisible())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Hiding again does nothing to a widget Qt holds hidden: its
                // window-system window goes (a later show makes another).
                if (!isVisible() && windowHandle() && windowHandle()->isVisible()) destroy();
            },
            Qt::QueuedConnection);
}

void TVue::closeEvent(QCloseEvent* event) {
    // A view that is already hidden has had its close: a second close by
    // the main window's closing of all views changes nothing.
    const bool visible = isVisible();
    if (visible) FormClose();
    QMainWindow::closeEvent(event);
    if (event->isAccepted() && visible) ToolBar1->sortie();
}
