/*
 * Shows an enlarged copy of another concordance pane and puts that same text on the clipboard. The
 * constructor builds the window once. Each call of `remplir` then replaces the title and the text,
 * records the caller's code and brings the window to the front. Closing only hides the window, so
 * one object serves call after call. The export itself comes from the caller through `exporter`.
 */
#include "zoom_window.h"

#include "rirazuz/windows/shell/view_window.h"

#include "concordance_pane.h"
#include "styled_text.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextEdit>
#include <QWindow>
#include <QVBoxLayout>

TZoom::TZoom(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Zoom"));
    setWindowTitle(u8("Zoom"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedWidth(590);
    resize(590, kHauteur);

    QMenu* fichier = menuBar()->addMenu(u8("&Fichier"));
    Envoyerverslarchiveconcordance1 = fichier->addAction(u8("&Envoyer vers l'archive concordance"));
    Envoyerverslarchiveconcordance1->setVisible(false);
    Envoyerverslarchiveconcordance1->setEnabled(false);
    Exporterleconcordancier1 = fichier->addAction(u8("E&xporter le concordancier"), this,
                                                  &TZoom::Exporterleconcordancier1Click);
    Exporterleconcordancier1->setVisible(false);
    Exporterleconcordancier1->setEnabled(false);
    fichier->addAction(u8("&Fermer"), this, &TZoom::Fermer1Click);

    auto* centre = new QWidget(this);
    fondUni(centre, kCouleurMenu);
    Titre = new QTextEdit(centre);
    Titre->setObjectName(QStringLiteral("Titre"));
    Titre->setReadOnly(true);
    Titre->setFrameShape(QFrame::NoFrame);
    Titre->setFixedHeight(56);
    Titre->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPixelSize(13);
    courier.setBold(true);
    Titre->setFont(courier);
    QPalette p = Titre->palette();
    p.setColor(QPalette::Base, kCouleurMenu);
    Titre->setPalette(p);

    RichEdit1 = new ConcordancePane(centre);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setLineWrapMode(ConcordancePane::WidgetWidth);
    RichEdit1->setSelectable(false);
    // Selecting is already turned off; this handler also sends the caret back to the start should
    // a selection change still be signalled.
    connect(RichEdit1, &ConcordancePane::selectionChanged, this, &TZoom::RichEdit1SelectionChange);

    auto* l = new QVBoxLayout(centre);
    l->setContentsMargins(0, 4, 0, 0);
    l->setSpacing(4);
    l->addWidget(Titre);
    l->addWidget(RichEdit1, 1);
    setCentralWidget(centre);
}

void TZoom::remplir(ConcordancePane* source, const QStringList& titre, int code) {
    {
        // Both panes stay silent: the new text and the two caret moves would otherwise reach
        // whatever listens to their selection signals, `RichEdit1SelectionChange` included.
        const QSignalBlocker a(source);
        const QSignalBlocker b(RichEdit1);
        QApplication::clipboard()->setMimeData(source->mimeData(0, source->text().size()));
        // What the clipboard holds is the pane's text: the zoom shows the
        // same runs (a copy of them while the pane still fills).
        auto texte = remplissageEnCours(source) ? std::make_shared<const rirazuz::ConcordanceText>(source->text())
                                                : source->sharedText();
        RichEdit1->setText(std::move(texte), source->fontPointSize());
        source->moveCursorToStart();
    }
    Titre->setPlainText(titre.join(QLatin1Char('\n')));
    QTextCursor tout(Titre->document());
    // The centring is merged after `setPlainText`, over the whole document, so that every title
    // line is a block that gets it.
    tout.select(QTextCursor::Document);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    tout.mergeBlockFormat(centre);
    tag_ = code;
    // Placed only when hidden: a zoom already open stays where the user moved it while its text
    // changes.
    if (!isVisible()) placer();
    show();
    raise();
}

void TZoom::placer() {
    // Centred on the screen and never past its bottom: on a low screen the
    // window is made lower, its text scrolls.
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ecran) return;
    const QRect place = ecran->availableGeometry();
    // The window manager's frame is known once the window has been shown;
    // before, a title bar's height is kept for it.
    QMargins cadre = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (cadre.isNull()) cadre = QMargins(0, 30, 0, 0);
    // Only the height gives way. With 500 pixels free and the assumed 30 for the title bar, the
    // window gets min(560, 470) = 470; with 800 free it keeps 560.
    resize(width(), std::min(kHauteur, place.height() - cadre.top() - cadre.bottom()));
    // `move` places the frame's corner, not the content's, so the rectangle that is centred
    // includes the frame margins.
    QRect r(QPoint(), size().grownBy(cadre));
    r.moveCenter(place.center());
    move(r.topLeft());
}

void TZoom::Fermer1Click() { close(); }

void TZoom::Exporterleconcordancier1Click() {
    // Nothing is exported when `resultatsAJour` answers false, and an unset `exporter` is simply
    // passed over.
    if (!::resultatsAJour(this)) return;
    if (exporter) exporter();
}

void TZoom::RichEdit1SelectionChange() {
    // Without the blocker, moving the caret could signal a selection change and call this slot
    // again.
    const QSignalBlocker b(RichEdit1);
    RichEdit1->moveCursorToStart();
}
