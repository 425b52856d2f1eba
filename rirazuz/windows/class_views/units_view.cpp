/*
 * Shows the text units of each class in a read-only pane with one tab per class, then a tab for
 * the unclassified units and one for the whole corpus. FormShow reads the class count, builds the
 * tabs and calls OngletsClick, which turns the selected tab into a list of styled runs that
 * afficher writes into the pane and keeps in passages_. The khi2 command feeds afficher from
 * another ordering of the same tab. Printing and archiving take the pane's document, whereas the
 * export is built afresh from the loaded corpus. remplissage_ is raised while the code itself
 * changes the tabs or the text, so that handlers can tell this from the user's actions.
 */
#include "units_view.h"

#include "rirazuz/windows/shell/view_window.h"

#include "class_view_parts.h"
#include "rirazuz/windows/dictionaries/concordance_export.h"
#include "rirazuz/windows/output/text_printing.h"
#include "widgets/dialog_service.h"
#include "rirazuz/windows/shell/progress_window.h"
#include "rirazuz/core/result_names.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/windows/shell/file_messages.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include "platform/files.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

using rirazuz::Passage;

TForm9::TForm9(Session& session, const DemandeVue& demande)
    : TVue(session, demande), ongletInitial(demande.ongletInitial) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(u8("UCE caractéristiques"));
    setFixedWidth(700);
    resize(700, 636);
    auto* centre = new QWidget(this);
    auto* v = colonneCentrale(centre, 2);
    Onglets = ongletsDeClasses(centre, 11, remplissage_, [this] { OngletsClick(); });
    v->addWidget(Onglets);
    RichEdit1 = new QTextEdit(centre);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Switching off interaction is backed by RichEdit1SelectionChange, which undoes a selection
    // that still appears.
    RichEdit1->setTextInteractionFlags(Qt::NoTextInteraction);
    connect(RichEdit1, &QTextEdit::selectionChanged, this, &TForm9::RichEdit1SelectionChange);
    v->addWidget(RichEdit1);
    setCentralWidget(centre);

    QMenu* fichier = menuBar()->addMenu(u8("&Fichier"));
    // The archive and print items stay hidden and disabled, as the view
    // declares them; their commands are built behind them.
    QAction* archive = fichier->addAction(u8("&Envoyer vers l'archive concordance"));
    archive->setObjectName(QStringLiteral("Envoyerverslarchiveconcordance1"));
    archive->setVisible(false);
    archive->setEnabled(false);
    connect(archive, &QAction::triggered, this, &TForm9::Envoyerverslarchiveconcordance1Click);
    Exportation = fichier->addAction(u8("E&xportation de classe"));
    Exportation->setObjectName(QStringLiteral("Exportationdeclasses1"));
    connect(Exportation, &QAction::triggered, this, &TForm9::Exportationdeclasses1Click);
    QAction* imprimer = fichier->addAction(u8("&Imprimer"));
    imprimer->setObjectName(QStringLiteral("Imprimer1"));
    connect(imprimer, &QAction::triggered, this, &TForm9::Imprimer1Click);
    imprimer->setVisible(false);
    imprimer->setEnabled(false);
    fichier->addSeparator();
    connect(fichier->addAction(u8("&Fermer")), &QAction::triggered, this, &TForm9::Fermer1Click);
    QMenu* tri = menuBar()->addMenu(u8("&Tri"));
    connect(tri->addAction(u8("&Khi2 ")), &QAction::triggered, this, &TForm9::Trisurlekhi21Click);
    connect(tri->addAction(u8("&UCE")), &QAction::triggered, this, &TForm9::UCE1Click);
}

void TForm9::FormShow() {
    setWindowTitle(u8("UCE Caractéristiques ") + session().legende);
    // Without a class count the tabs cannot be laid out, so the view stays without tabs and text.
    const auto n = lireNbClassesProfil(this, traitement().get(), 41, 42);
    if (!n) return;
    nbClassesProfil = *n;
    remplissage_ = true;
    for (int k = 1; k <= nbClassesProfil; ++k) Onglets->addTab(QStringLiteral("Classe %1").arg(k));
    Onglets->addTab(u8("Non classés"));
    Onglets->addTab(u8("Toutes les classes"));
    // Tabs follow the classes in order: with 3 classes, indexes 0 to 2 are the classes, 3 the
    // unclassified units and 4 the whole corpus, so a requested tab of 9 becomes 4. The two tabs
    // added after the loop keep the upper bound of the clamp from falling below 0, even with no
    // class.
    Onglets->setCurrentIndex(std::clamp(ongletInitial, 0, Onglets->count() - 1));
    remplissage_ = false;
    // The export of a class is offered once the class is on screen.
    Exportation->setEnabled(static_cast<bool>(traitement()->corpus));
    // Called by hand once the flag is down, so that the page of the starting tab is filled.
    OngletsClick();
}

// Replaces the whole text of the pane. The runs are taken by value, so that they can be moved into
// passages_ once written; the flag keeps RichEdit1SelectionChange out while the text changes.
void TForm9::afficher(std::vector<Passage> passages) {
    remplissage_ = true;
    RichEdit1->clear();
    QFont courier(QStringLiteral("DejaVu Sans Mono"));
    courier.setPointSize(10);
    RichEdit1->document()->setDefaultFont(courier);
    QTextCursor c(RichEdit1->document());
    // The edit block groups the insertions, so the document is laid out once at the end rather
    // than after each run.
    c.beginEditBlock();
    for (const Passage& p : passages) {
        QTextCharFormat f;
        // Only weight and colour are set here; family and size come from the document's default
        // font set above.
        f.setFontWeight(p.gras ? QFont::Bold : QFont::Normal);
        f.setForeground(couleurDeTexte(p.couleur));
        c.insertText(fromCp1252(p.texte), f);
    }
    c.endEditBlock();
    RichEdit1->moveCursor(QTextCursor::Start);
    // Moved only after the loop, which still reads the runs.
    passages_ = std::move(passages);
    remplissage_ = false;
}

void TForm9::OngletsClick() {
    if (!::resultatsAJour(this)) return;
    const int i = Onglets->currentIndex();
    if (i < 0 || !traitement()) return;
    // Tab indexes start at 0 and class numbers at 1: index 2 takes the colour of class 3. The last
    // two tabs belong to no class and take the menu colour.
    colorerOngletChoisi(Onglets, i < nbClassesProfil ? couleurDeTexte(rirazuz::couleurClasse(i + 1)) : kCouleurMenu);
    if (!traitement()->corpus) {
        // A unit file there but unreadable or not as the stages write it
        // is named, once a view: the page would else stay empty unsaid.
        const std::string unites = traitement()->fichierResultat(rirazuz::noms::kUce);
        if (!rirazuz::raisonIllisible(unites).empty()) direUnitesAbsentes(this, unites);
        // An empty list clears the pane, so the text of a previous tab does not stay under the new
        // one.
        afficher({});
        return;
    }
    TForm6* progression = session().progression;
    if (progression)
        progression->commencer(u8(" Chargement des UCE caractéristiques"),
                               static_cast<int>(traitement()->corpus->listeUci.size()));
    // The text is built and shown between the start and the close of the progress window, which
    // the session may not have.
    afficher(rirazuz::texteOnglet(*traitement()->corpus, i, nbClassesProfil));
    if (progression) progression->close();
}

// Shows the same tab in khi2 order. With no corpus it leaves the pane as it is, since OngletsClick
// has already dealt with that case; the UCE command goes back through OngletsClick to the first
// order.
void TForm9::Trisurlekhi21Click() {
    if (!::resultatsAJour(this)) return;
    const int i = Onglets->currentIndex();
    if (i < 0 || !traitement() || !traitement()->corpus) return;
    afficher(rirazuz::texteParKhi2(*traitement()->corpus, i, nbClassesProfil));
}

// Drops a selection and puts the cursor back at the start. Setting the cursor can raise the signal
// again, but that call finds no selection and returns, which ends the recursion.
void TForm9::RichEdit1SelectionChange() {
    if (remplissage_ || !RichEdit1->textCursor().hasSelection()) return;
    QTextCursor c = RichEdit1->textCursor();
    c.clearSelection();
    c.movePosition(QTextCursor::Start);
    RichEdit1->setTextCursor(c);
}

void TForm9::Exportationdeclasses1Click() {
    if (!::resultatsAJour(this)) return;
    if (!traitement() || !traitement()->corpus) return;
    const QString nom = fichierEcrit(this,
                                     dialogs().fichierAEnregistrer(this, u8("Enregistrer sous"),
                                                                   u8(traitement()->dossierResultats),
                                                                   u8("Fichier texte (*.txt)")),
                                     QStringLiteral("txt"));
    if (nom.isEmpty()) return;
    const std::string corpus =
        rirazuz::corpusDeLOnglet(*traitement()->corpus, Onglets->currentIndex(), nbClassesProfil);
    ecrireSortie(this, u8("Erreur fichier"), nom, corpus);
}

QString TForm9::numeroClasse() const { return QString::number(Onglets->currentIndex() + 1); }

void TForm9::Imprimer1Click() {
    if (!::resultatsAJour(this)) return;
    if (!traitement()) return;
    // The pane's document is printed, so the pages follow the order last shown.
    ImprimerTexteVue(this, windowTitle() + QStringLiteral(" Classe ") + numeroClasse(), *RichEdit1->document(),
                     u8(traitement()->dossierAnalyse));
}

void TForm9::Envoyerverslarchiveconcordance1Click() {
    if (!::resultatsAJour(this)) return;
    if (!traitement()) return;
    // Passing the document selects the overload that rebuilds the runs from its formatting. The
    // result is not tested here because that function shows its own error messages.
    EnvoyerVersArchiveConcordance(this, *traitement(), windowTitle(), QStringLiteral(" Classe") + numeroClasse(),
                                  *RichEdit1->document());
}

// Registers how the view is made, not a view: the lambda captures nothing and works with the
// session it is given at each call.
void enregistrerVueUce(Session& session) {
    session.fabriques[rirazuz::Commande::Uce] = [](Session& s, const DemandeVue& d) -> TVue* {
        return new TForm9(s, d);
    };
}
