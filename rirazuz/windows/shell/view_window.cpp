#include "view_window.h"

#include "file_messages.h"
#include "widgets/dialog_service.h"
#include "widgets/window_text.h"
#include "rirazuz/core/run_state.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

TVue::TVue(Session& session, const DemandeVue& demande, QWidget* parent)
    : QMainWindow(parent), session_(session), demande_(demande), traitement_(session.traitement) {
    ToolBar1 = new BarreVue(session_, this, ConfigBarre::pour(demande.vue));
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    // After an interrupted run, a view whose files may mix two runs says so
    // as long as it is open.
    if (traitement_) {
        avisInterruption_ = rirazuz::avisInterruption(*traitement_, demande.vue);
        montrerAvis();
        // A run of the corpus, from its first stage to its end, is said
        // whether or not it has written this view's files yet.
        auto* suivi = new QTimer(this);
        suivi->setInterval(1000);
        connect(suivi, &QTimer::timeout, this, &TVue::montrerAvis);
        suivi->start();
        empreinte_ = rirazuz::empreinteTraitement(*traitement_, demande.vue);
    }
    qApp->installEventFilter(this);
}

void TVue::montrerAvis() {
    // The runner holds the corpus folder from before its first stage to
    // its end: its files are on their way, whatever the mark says yet.
    const bool enCours = rirazuz::analyseEnCours(traitement_->dossierAnalyse);
    if (analyseEnCours_ && !enCours) {
        using Genre = rirazuz::ChangementResultats::Genre;
        const Genre genre =
            rirazuz::changementResultats(empreinte_, rirazuz::empreinteTraitement(*traitement_, demande_.vue)).genre;
        changeeParAnalyse_ = genre == Genre::Refaits || genre == Genre::Changes;
        // The mark the run leaves is its end's, not the stage it was at
        // when the view opened.
        TraitementOuvert apres = *traitement_;
        apres.interruption = rirazuz::interruptionAnalyse(traitement_->dossierAnalyse);
        avisInterruption_ = rirazuz::avisInterruption(apres, demande_.vue);
    }
    analyseEnCours_ = enCours;
    const std::string avis = enCours              ? rirazuz::avisAnalyseEnCours()
                             : changeeParAnalyse_ ? rirazuz::avisAnalyseFinie()
                                                  : avisInterruption_;
    auto* texte = findChild<QLabel*>(QStringLiteral("AvisInterruption"));
    if (avis.empty()) {
        if (texte) texte->hide();
        return;
    }
    if (!texte) {
        texte = new QLabel(u8(avis));
        texte->setObjectName(QStringLiteral("AvisInterruption"));
        texte->setWordWrap(true);
        texte->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
        statusBar()->addWidget(texte, 1);
        return;
    }
    if (texte->text() != u8(avis)) texte->setText(u8(avis));
    texte->show();
}

namespace {

// The view that an object belongs to: the first view among its parents
// (a menu item's parent is its menu; a menu's and a dialog's, the view).
TVue* vueDe(QObject* objet) {
    for (QObject* o = objet; o; o = o->parent())
        if (auto* v = qobject_cast<TVue*>(o)) return v;
    return nullptr;
}

// While a view says that its results changed, the clicks and keys go to
// the boxes that say it.
bool verificationEnCours = false;

}  // namespace

bool resultatsAJour(QObject* objet) {
    TVue* v = vueDe(objet);
    return !v || v->resultatsAJour(qobject_cast<QWidget*>(objet));
}

bool TVue::resultatsAJour(QWidget* demandeur) {
    if (!traitement_) return true;
    // Judged by what this view reads: a run that left its files as they
    // were (another treatment of the folder) leaves it open and right.
    const rirazuz::EmpreinteTraitement maintenant = rirazuz::empreinteTraitement(*traitement_, demande_.vue);
    const rirazuz::ChangementResultats changement = rirazuz::changementResultats(empreinte_, maintenant);
    if (changement.genre == rirazuz::ChangementResultats::Genre::Aucun) {
        // A file gone since: the command names it; put back as it was, it
        // is no change.
        empreinte_ = rirazuz::empreinteSuivie(empreinte_, maintenant);
        return true;
    }
    if (verificationEnCours) return false;
    verificationEnCours = true;
    // The window the command was given in; a menu that pops up goes with
    // the window it belongs to.
    QWidget* dessus = demandeur ? demandeur->window() : this;
    while (dessus && dessus->windowType() == Qt::Popup && dessus->parentWidget())
        dessus = dessus->parentWidget()->window();
    if (!dessus || dessus->windowType() == Qt::Popup) dessus = this;
    if (changement.genre == rirazuz::ChangementResultats::Genre::Endommages) {
        // Changed by hand, or copied from elsewhere: no run, the treatment
        // stays open; the view showed the file as the analysis wrote it.
        messageFichierEndommage(dessus,
                                texteNonLu(changement.refus, u8("la vue, qui le montrait tel que l'analyse l'avait "
                                                               "écrit, est fermée.")),
                                changement.fichier);
    } else if (traitement_ == session_.traitement) {
        session_.signalerResultatsModifies(dessus);
    } else {
        const bool refaits = changement.genre == rirazuz::ChangementResultats::Genre::Refaits;
        dialogs().message(dessus, QMessageBox::Warning, u8("Résultats modifiés"),
                          u8("Les résultats du traitement %1 ont changé depuis l'ouverture de cette vue%2.\nLa vue "
                             "est fermée : ouvrez le traitement de nouveau dans « Ouvrir traitement ».")
                              .arg(u8(traitement_->texteTraitement()),
                                   refaits ? u8(" : une analyse a été refaite dans son dossier") : QString()),
                          QMessageBox::Ok, QMessageBox::Ok);
    }
    // A dialog of the view the command was given in goes with the view.
    if (auto* dialogue = qobject_cast<QDialog*>(dessus); dialogue && dessus != this) dialogue->reject();
    if (isVisible()) close();
    verificationEnCours = false;
    return false;
}

bool TVue::eventFilter(QObject* objet, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
            break;
        case QEvent::KeyPress: {
            // A modifier alone gives no command.
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_Meta) return false;
            break;
        }
        default:
            return false;
    }
    if (verificationEnCours || !isVisible() || vueDe(objet) != this) return false;
    // The tool bar's commands are the main window's, which checks them.
    for (QObject* o = objet; o && o != this; o = o->parent())
        if (o == ToolBar1) return false;
    return !resultatsAJour(qobject_cast<QWidget*>(objet));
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
