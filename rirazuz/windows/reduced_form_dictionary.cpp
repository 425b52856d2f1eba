/*
 * Shows the reduced forms of the opened treatment in two pages, full words and tool words, and
 * runs concordances on them. FormShow reads the files into two member lists; a sort reorders the
 * list of the shown page and refreshes the grids, so grid row r stands for entry r - 1. A chosen
 * row goes through StringGrid6DblClick, which starts a concordance at once or, in multiple mode,
 * adds the form to a selection that Button1Click runs. The checks of the menu entries hold the
 * mode, and concordance_ keeps the last result for the archive.
 */
#include "reduced_form_dictionary.h"

#include "concordance_export.h"
#include "concordance_progress.h"
#include "dialog_service.h"
#include "dictionary_common.h"
#include "dictionary_grid.h"
#include "print_export_dialogs.h"
#include "progress_window.h"
#include "result_names.h"
#include "styled_text.h"
#include "table_printing.h"
#include "text_lines.h"
#include "viewer_style.h"
#include "window_text.h"

#include "platform/files.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

using rirazuz::ColonneDictionnaire;
using rirazuz::EntreeDictionnaire;

namespace {

constexpr int kHaut = 44;  // the tool bar's height: controls are placed below it

const char* const kIndicationOuverture =
    "\n\n\n        Pour obtenir le concordancier d'une forme double-cliquez dessus .";
const char* const kIndicationMultiple = "\n\n      Pour visualiser le concordancier d'une forme double-cliquez dessus .";
const char* const kIndicationSimple =
    "\n\n      Double-cliquez sur une forme pour visualiser les unités de contexte .";

}  // namespace

// Builds the controls once, in simple mode with the column layout; no dictionary is read here. The
// notebook and the sort buttons stay hidden until FormShow has data for them.
TForm4::TForm4(Session& session, const DemandeVue& demande, QWidget* parent) : TVue(session, demande, parent) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(u8("Dictionnaire des Formes Réduites"));
    setFixedSize(590, 636);

    QMenu* fichier = menuBar()->addMenu(u8("&Fichier"));
    fichier->addAction(u8("&Envoyer vers l'archive concordance"), this,
                       &TForm4::Envoyerverslarchiveconcordance1Click);
    Exporterconcordance1 = fichier->addAction(u8("E&xporter le concordancier"), this,
                                              &TForm4::Exporterconcordance1Click);
    // Nothing in the window fills the list that the export writes.
    Exporterconcordance1->setEnabled(false);
    fichier->addAction(u8("Enregistrer &sous..."), this, &TForm4::Enregistrersous1Click);
    fichier->addAction(u8("&Imprimer"), this, &TForm4::Imprimer1Click);
    fichier->addAction(u8("&Fermer"), this, &TForm4::Fermer1Click);
    QMenu* tri = menuBar()->addMenu(u8("&Tri"));
    tri->addAction(u8("&Formes réduites"), this, &TForm4::BitBtn1Click);
    tri->addAction(u8("&Effectif"), this, &TForm4::BitBtn2Click);
    Categorie1 = tri->addAction(u8("&Catégorie"), this, &TForm4::BitBtn3Click);
    QMenu* concordancier = menuBar()->addMenu(u8("&Concordancier"));
    QMenu* simple = concordancier->addMenu(u8("Concordance &Simple"));
    ConcordanceSimple1 = simple->menuAction();
    ConcordanceSimple1->setCheckable(true);
    ConcordanceSimple1->setChecked(true);
    EnColonne1 = simple->addAction(u8("En &Colonne"), this, &TForm4::EnColonne1Click);
    EnColonne1->setCheckable(true);
    EnColonne1->setChecked(true);
    EnLigneUCE1 = simple->addAction(u8("En &Ligne (UCE)"), this, &TForm4::EnLigneUCE1Click);
    EnLigneUCE1->setCheckable(true);
    ConcordanceMultiple1 =
        concordancier->addAction(u8("Concordance &Multiple"), this, &TForm4::ConcordanceMultiple1Click);
    ConcordanceMultiple1->setCheckable(true);
    for (QAction* a : {EnColonne1, EnLigneUCE1, ConcordanceMultiple1})
        connect(a, &QAction::triggered, a, [a] { a->setChecked(!a->isChecked()); });

    auto* centre = new QWidget(this);
    fondUni(centre, kCouleurMenu);
    setCentralWidget(centre);

    Edit4 = new QLineEdit(centre);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setGeometry(168, 48 - kHaut, 137, 22);
    Edit4->installEventFilter(this);
    connect(Edit4, &QLineEdit::textChanged, this, &TForm4::Edit4Change);
    Button6 = new QPushButton(u8("&Chercher"), centre);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button6->setGeometry(320, 48 - kHaut, 75, 24);
    Button6->setDefault(true);
    connect(Button6, &QPushButton::clicked, this, &TForm4::Button6Click);
    connect(Edit4, &QLineEdit::returnPressed, this, &TForm4::Button6Click);

    TabbedNotebook2 = new QTabWidget(centre);
    TabbedNotebook2->setObjectName(QStringLiteral("TabbedNotebook2"));
    TabbedNotebook2->setGeometry(0, 80 - kHaut, 582, 313);
    StringGrid6 = new GrilleDictionnaire(QStringLiteral("StringGrid6"));
    StringGrid5 = new GrilleDictionnaire(QStringLiteral("StringGrid5"));
    // The order of these two calls matters: page and the methods that test it take index 0 as the
    // full words and 1 as the tool words. addTab also gives the parentless grids their owner.
    TabbedNotebook2->addTab(StringGrid6, u8("Mots pleins"));
    TabbedNotebook2->addTab(StringGrid5, u8("Mots outils"));
    for (GrilleDictionnaire* g : {StringGrid6, StringGrid5}) g->setFrameShape(QFrame::NoFrame);
    TabbedNotebook2->hide();
    // Connected after the tabs are added, because the first addTab already changes the current
    // index.
    connect(TabbedNotebook2, &QTabWidget::currentChanged, this, &TForm4::TabbedNotebook2Change);
    connect(StringGrid6, &GrilleDictionnaire::celluleChoisie, this, &TForm4::StringGrid6SelectCell);
    connect(StringGrid5, &GrilleDictionnaire::celluleChoisie, this, &TForm4::StringGrid5SelectCell);
    connect(StringGrid6, &GrilleDictionnaire::clic, this, &TForm4::StringGrid6Click);
    connect(StringGrid5, &GrilleDictionnaire::clic, this, &TForm4::StringGrid5Click);
    connect(StringGrid6, &GrilleDictionnaire::doubleClic, this, &TForm4::StringGrid6DblClick);
    connect(StringGrid5, &GrilleDictionnaire::doubleClic, this, &TForm4::StringGrid5DblClick);

    const char* titres[] = {"Formes réduites     ", "Effectif     ", "Catégorie grammaticale            "};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(u8(titres[i]), centre);
        b->setObjectName(QStringLiteral("BitBtn%1").arg(i + 1));
        b->setLayoutDirection(Qt::RightToLeft);
        b->setFont(policeVue(11));
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        BitBtn[static_cast<std::size_t>(i)] = b;
    }
    connect(BitBtn[0], &QPushButton::clicked, this, &TForm4::BitBtn1Click);
    connect(BitBtn[1], &QPushButton::clicked, this, &TForm4::BitBtn2Click);
    connect(BitBtn[2], &QPushButton::clicked, this, &TForm4::BitBtn3Click);

    Loupe = new QToolButton(centre);
    Loupe->setObjectName(QStringLiteral("Loupe"));
    Loupe->setGeometry(5, 397 - kHaut, 36, 30);
    Loupe->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Loupe->setToolTip(u8("Zoom"));
    Loupe->setEnabled(false);
    connect(Loupe, &QToolButton::clicked, this, &TForm4::LoupeClick);
    Edit1 = etiquetteConcordance(centre, "Edit1", Qt::black);
    Edit1->setGeometry(56, 403 - kHaut, 205, 20);
    Edit1->setText(u8("Condordancier de la forme :"));
    Edit2 = etiquetteConcordance(centre, "Edit2", Qt::red);
    Edit2->setGeometry(262, 403 - kHaut, 300, 20);

    RichEdit1 = new QTextEdit(centre);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(0, 432 - kHaut, 582, 161);
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setFont(courierGras(13));
    Splitter1 = new QFrame(centre);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setGeometry(0, 429 - kHaut, 582, 3);
    Splitter1->setFrameShape(QFrame::HLine);

    Panel1 = new QFrame(centre);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setGeometry(410, 100 - kHaut, 172, 293);
    StringGrid3 = new QTableWidget(1, 1, Panel1);
    StringGrid3->setObjectName(QStringLiteral("StringGrid3"));
    StringGrid3->setGeometry(4, 4, 163, 285);
    StringGrid3->setHorizontalHeaderLabels({u8("Mots sélectionnés")});
    StringGrid3->horizontalHeader()->setStretchLastSection(true);
    StringGrid3->verticalHeader()->hide();
    StringGrid3->verticalHeader()->setDefaultSectionSize(18);
    StringGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid3->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid3->setFont(policeVue(11));
    StringGrid3->installEventFilter(this);
    connect(StringGrid3, &QTableWidget::cellClicked, this, &TForm4::StringGrid3Click);
    connect(StringGrid3, &QTableWidget::cellDoubleClicked, this, &TForm4::StringGrid3DblClick);
    // Takes y from the top of the window, tool bar included, like the other positions: 144 for
    // Button3 becomes 100 inside centre.
    auto bouton = [&](QPushButton*& b, const char* nom, const char* titre, int y) {
        b = new QPushButton(u8(titre), centre);
        b->setObjectName(QString::fromLatin1(nom));
        b->setGeometry(318, y - kHaut, 75, 25);
    };
    bouton(Button3, "Button3", "&>>", 144);
    bouton(Button4, "Button4", "&<<", 176);
    bouton(Button2, "Button2", "&Raz", 288);
    bouton(Button1, "Button1", "&Ok", 320);
    Button1->setDefault(true);
    connect(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm4::StringGrid3DblClick);
    connect(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    RadioGroup1 = new QFrame(centre);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(318, 216 - kHaut, 75, 60);
    et_ = new QRadioButton(u8("et"), RadioGroup1);
    et_->setObjectName(QStringLiteral("et"));
    et_->setGeometry(8, 6, 60, 20);
    ou_ = new QRadioButton(u8("ou"), RadioGroup1);
    ou_->setObjectName(QStringLiteral("ou"));
    ou_->setGeometry(8, 32, 60, 20);
    ou_->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{Panel1, Button1, Button2, Button3, Button4, RadioGroup1})
        w->hide();

    // The parent sees to its deletion, while the Window flag makes it a window of its own instead
    // of a child drawn inside this one.
    Form36 = new TForm36(this);
    Form36->setWindowFlag(Qt::Window);
}

TForm4::~TForm4() {
    // LoupeClick creates the zoom window without a parent, so its deletion falls to this
    // destructor.
    if (zoom_) zoom_->deleteLater();
}

GrilleDictionnaire* TForm4::grilleAffichee() const {
    return TabbedNotebook2->currentIndex() == 0 ? StringGrid6 : StringGrid5;
}
int TForm4::page() const { return TabbedNotebook2->currentIndex(); }
// The menu checks are the mode itself, with no field beside them. Code that changes the mode must
// set them before it calls whatever lays out by mode, such as poserColonnes.
bool TForm4::modeMultiple() const { return ConcordanceMultiple1->isChecked(); }
bool TForm4::modeEnLigne() const { return EnLigneUCE1->isChecked(); }
std::vector<EntreeDictionnaire>& TForm4::listeAffichee() { return page() == 0 ? motsPleins_ : motsOutils_; }

// Loads the keys first, then the complete and the reduced forms, which both need them. With no
// treatment open it does nothing; a file that can't be read is named in a message and the window
// closes, before the lists have been touched.
void TForm4::FormShow() {
    Loupe->setEnabled(false);
    const TraitementOuvert* t = traitement().get();
    if (!t) return;
    const std::string fichierCles = t->dossierAnalyse + "tvr_cle";
    const auto cles = rirazuz::LireCles(fichierCles);
    if (!cles) {
        messageFichierIllisible(this, fichierCles);
        close();
        return;
    }
    if (session().progression) session().progression->commencer(u8(" Chargement du dictionnaire"), 100);
    const std::string dico = fichierDictionnaire(*t);
    const auto completes = rirazuz::LireFormesCompletes(dico, *cles);
    const std::string fichierReduites = t->dossierAnalyse + std::string(rirazuz::noms::kDictionnaireReduit);
    // Skipped when the complete forms failed, so the message below can name the right file: no
    // completes means dico, otherwise it is fichierReduites.
    const auto reduites = completes ? rirazuz::LireFormesReduites(fichierReduites, *cles) : std::nullopt;
    if (session().progression) session().progression->close();
    if (!completes || !reduites) {
        messageFichierIllisible(this, completes ? fichierReduites : dico);
        close();
        return;
    }
    reduitesPleins_.clear();
    reduitesOutils_.clear();
    // Of a complete form only its reduced form is kept, split by word type; StringGrid6DblClick
    // looks a form up there before it goes on.
    for (const auto& e : *completes) (e.motPlein() ? reduitesPleins_ : reduitesOutils_).push_back(e.formeReduite);
    motsPleins_.clear();
    motsOutils_.clear();
    // Read backwards, so the lists start in the reverse of the file's order. The sort below
    // touches the shown page; the other keeps this order until its tab is opened.
    for (auto it = reduites->rbegin(); it != reduites->rend(); ++it)
        (it->motPlein() ? motsPleins_ : motsOutils_).push_back(*it);

    poserColonnes();
    indication(kIndicationOuverture);
    TabbedNotebook2->show();
    // A tag of 1 makes the next sort ascending, whatever sort was used last.
    tagsTri_[0] = 1;
    BitBtn1Click();
    StringGrid6->setFocus();
}

// Defines the columns of both grids for the current mode. Simple mode asks for 200 + 95 + 255 =
// 550 in a notebook 582 wide; multiple mode drops the category and asks for 167 + 100 = 267, to
// fit the 300 that ConcordanceMultiple1Click leaves.
void TForm4::poserColonnes() {
    const bool multiple = modeMultiple();
    std::vector<ColonneGrille> c;
    c.push_back({u8("Forme réduite"), multiple ? 167 : 200,
                 [](const EntreeDictionnaire& e) { return rirazuz::celluleTexte(e.formeReduite); }});
    c.push_back({u8("Effectif"), multiple ? 100 : 95,
                 [](const EntreeDictionnaire& e) { return rirazuz::celluleEffectif(e.effectif); }});
    if (!multiple)
        c.push_back({u8("Catégorie"), 255,
                     [](const EntreeDictionnaire& e) { return rirazuz::celluleTexte(e.libelleCategorie); }});
    StringGrid6->definir(&motsPleins_, c);
    StringGrid5->definir(&motsOutils_, c);
    // Comes last, because the buttons take their widths from the columns just defined.
    poserBoutonsTri();
}

// Lays the sort buttons over the shown grid as its column titles, each starting where the one
// before ends. With columns of 200 and 95, the first is at x = 2 and 201 wide, the second at 203
// and 96 wide, the third at 299.
void TForm4::poserBoutonsTri() {
    GrilleDictionnaire* g = grilleAffichee();
    const int y = TabbedNotebook2->geometry().y() + TabbedNotebook2->tabBar()->height() + 1;
    int x = 2;
    const int colonnes = modeMultiple() ? 2 : 3;
    for (int k = 0; k < 3; ++k) {
        QPushButton* b = BitBtn[static_cast<std::size_t>(k)];
        if (k >= colonnes) {
            b->hide();
            continue;
        }
        const int largeur = g->columnWidth(k) + 1;
        b->setGeometry(x, y, largeur, 22);
        b->show();
        // The buttons are siblings of the notebook, not children of the grid, so they must be
        // stacked above it to be seen.
        b->raise();
        x += largeur;
    }
}

// Replaces the pane's text by a hint and empties the stored result with it, so the archive command
// doesn't get the former concordance. Wrapping is turned on again, as a concordance in columns
// switches it off.
void TForm4::indication(const char* texte) {
    rirazuz::TexteStyle t;
    t.ajouter(cp1252::from_utf8(texte), rirazuz::Couleur::Noir, true);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    ecrireTexteStyle(RichEdit1, t, 12);
    concordance_ = {};
}

void TForm4::RemplirFormesReduites() {
    StringGrid6->rafraichir();
    StringGrid5->rafraichir();
}

// Sorts the shown page by button 1 to 3, alternating the direction for that column. From a tag of
// 1 the sort is ascending and leaves 0; the next is descending and leaves 1. After a sort, 0
// therefore means that it was ascending, which Edit4Change relies on.
void TForm4::trier(int bouton) {
    const std::size_t i = static_cast<std::size_t>(bouton - 1);
    for (std::size_t k = 0; k < 3; ++k)
        if (k != i) BitBtn[k]->setIcon(QIcon());
    // Tag 0: the next sort is descending.
    const bool descendant = tagsTri_[i] == 0;
    tagsTri_[i] = descendant ? 1 : 0;
    BitBtn[i]->setIcon(glypheTri(session().dossierDemarrage, !descendant));
    static const ColonneDictionnaire colonnes[] = {ColonneDictionnaire::FormeReduite, ColonneDictionnaire::Effectif,
                                                   ColonneDictionnaire::Categorie};
    rirazuz::TrierDictionnaire(listeAffichee(), colonnes[i], !descendant);
    RemplirFormesReduites();
    // The column of the last sort, counted from 0, so that Edit4Change knows whether the list is
    // sorted by form.
    tagEdit4_ = bouton - 1;
}

void TForm4::BitBtn1Click() { trier(1); }
void TForm4::BitBtn2Click() { trier(2); }
// Multiple mode has no category column, so the sort is refused there.
void TForm4::BitBtn3Click() {
    if (!modeMultiple()) trier(3);
}

// Sorts the newly shown page by form, ascending, whatever sort the other page had. It returns
// early while both lists are empty, as before the first load.
void TForm4::TabbedNotebook2Change() {
    if (motsPleins_.empty() && motsOutils_.empty()) return;
    poserBoutonsTri();
    tagsTri_[0] = 1;
    BitBtn1Click();
}

bool TForm4::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == Edit4) {
        if (evenement->type() == QEvent::FocusIn) Edit4Enter();
        if (evenement->type() == QEvent::FocusOut) Edit4Exit();
    }
    // Return and Enter are consumed here, so the table doesn't handle them as well; the focus
    // events above are observed and passed on.
    if (objet == StringGrid3 && evenement->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evenement)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            StringGrid3KeyPress();
            return true;
        }
    }
    return TVue::eventFilter(objet, evenement);
}

// While Edit4 has the focus, its text drives the grid; otherwise the grid's selection drives the
// text. The flag keeps the two from answering each other.
void TForm4::Edit4Enter() { rechercheActive_ = true; }
void TForm4::Edit4Exit() { rechercheActive_ = false; }

void TForm4::Edit4Change() {
    if (!rechercheActive_) return;
    // The list is first brought to ascending order of form. If it was sorted by number and
    // tagsTri_[0] is 0, the first call sorts by form descending and leaves 1, then the second
    // sorts ascending and leaves 0. If the forms are already ascending, neither runs.
    if (tagEdit4_ != 0) BitBtn1Click();
    if (tagsTri_[0] != 0) BitBtn1Click();
    const int rang = rirazuz::rangRecherche(listeAffichee(), ColonneDictionnaire::FormeReduite, toCp1252(Edit4->text()));
    // Rank 0 is grid row 1, below the header; a negative rank leaves the selection as it is.
    if (rang >= 0) grilleAffichee()->choisir(0, rang + 1);
}

// Copies the chosen form into Edit4. This is skipped during a search, when choisir moves the
// selection and the copy would overwrite what is being typed, and while the other page is shown.
void TForm4::StringGrid6SelectCell(int, int ligne) {
    if (rechercheActive_ || page() != 0) return;
    const QSignalBlocker b(Edit4);
    Edit4->setText(StringGrid6->cellule(0, ligne).trimmed());
}

void TForm4::StringGrid5SelectCell(int, int ligne) {
    if (rechercheActive_ || page() != 1) return;
    const QSignalBlocker b(Edit4);
    Edit4->setText(StringGrid5->cellule(0, ligne).trimmed());
}

// Serves both pages as well as Button6 and Button3: it takes the current row of the shown grid,
// whichever control called it.
void TForm4::StringGrid6DblClick() {
    const TraitementOuvert* t = traitement().get();
    GrilleDictionnaire* g = grilleAffichee();
    const int r = g->ligneCourante();
    // Row 0 is the header; from 1 on, r - 1 is the entry's index in the list.
    if (!t || r < 1) return;
    unitesTrouvees_.clear();
    const std::string reduite = listeAffichee()[static_cast<std::size_t>(r - 1)].formeReduite;
    Edit2->setText(QLatin1Char('"') + fromCp1252(reduite) + QLatin1Char('"'));
    placerLegende(Edit1, Edit2, width());
    // The reduced form must be one of some complete form: first of the
    // page's own type, then of the other.
    const auto& propre = page() == 0 ? reduitesPleins_ : reduitesOutils_;
    const auto& autre = page() == 0 ? reduitesOutils_ : reduitesPleins_;
    const bool connue = std::find(propre.begin(), propre.end(), reduite) != propre.end() ||
                        std::find(autre.begin(), autre.end(), reduite) != autre.end();
    if (!connue) return;
    if (!modeMultiple()) {
        RichEdit1->show();
        Splitter1->show();
        const bool lignes = modeEnLigne();
        // Columns stay aligned only if no line is broken, so wrapping is off for them.
        RichEdit1->setLineWrapMode(lignes ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        auto resultat = lancerConcordance(this, *t, *Form36, RichEdit1, {reduite + " "}, rirazuz::Liaison::Ou, 0,
                                          lignes ? rirazuz::Disposition::Lignes : rirazuz::Disposition::Colonnes);
        if (!resultat) {
            close();
            return;
        }
        concordance_ = resultat->texte;
        return;
    }
    // Forms that start with a star are not taken into the selection; the empty test guards the
    // access to the first character.
    if (!reduite.empty() && reduite[0] == '*') return;
    // The entry is stored padded, with five blanks before the form and one after. Button1Click
    // uses the last blank, and the duplicate test compares the padded text.
    const QString entree = QStringLiteral("     ") + fromCp1252(reduite) + QLatin1Char(' ');
    if (std::find(selection_.begin(), selection_.end(), entree) != selection_.end()) return;
    selection_.push_back(entree);
    selectionVersGrille();
}

void TForm4::StringGrid5DblClick() { StringGrid6DblClick(); }
void TForm4::Button6Click() { StringGrid6DblClick(); }
void TForm4::Button3Click() { StringGrid6DblClick(); }

// Rebuilds the table from selection_ with one empty row at the end: two forms give three rows, and
// an empty selection still shows one. The table owns the items it is given and deletes those they
// replace.
void TForm4::selectionVersGrille() {
    StringGrid3->setRowCount(static_cast<int>(selection_.size()) + 1);
    for (int i = 0; i <= static_cast<int>(selection_.size()); ++i)
        StringGrid3->setItem(i, 0, new QTableWidgetItem(i < static_cast<int>(selection_.size())
                                                            ? selection_[static_cast<std::size_t>(i)]
                                                            : QString()));
}

void TForm4::StringGrid3DblClick() {
    const int r = StringGrid3->currentRow();
    // currentRow is -1 when no row is current, and the empty last row has the index
    // selection_.size(); both are refused before the erase.
    if (selection_.empty() || r < 0 || r >= static_cast<int>(selection_.size())) return;
    selection_.erase(selection_.begin() + r);
    selectionVersGrille();
}

void TForm4::StringGrid3KeyPress() { StringGrid3DblClick(); }

void TForm4::Button2Click() {
    selection_.clear();
    selectionVersGrille();
}

// Runs one concordance on the whole selection, in the line layout. The choice of et or ou sets
// both the wording of the label and the liaison, so the two agree.
void TForm4::Button1Click() {
    const TraitementOuvert* t = traitement().get();
    if (!t) return;
    std::vector<std::string> cles;
    QStringList formes;
    for (const QString& s : selection_) {
        // With five blanks, aimer and a blank, the first letter is at 5 and debut is aimer plus
        // its blank; the blank found at 5 gives left(6), so the key keeps its closing blank. The
        // empty test avoids at(0) on an empty string.
        const QString debut = s.trimmed().isEmpty() ? QString() : s.mid(s.indexOf(s.trimmed().at(0)));
        const qsizetype blanc = debut.indexOf(QLatin1Char(' '));
        cles.push_back(toCp1252(blanc < 0 ? debut : debut.left(blanc + 1)));
        QString forme = s;
        forme.remove(QLatin1Char(' '));
        formes << QLatin1Char('"') + forme + QLatin1Char('"');
    }
    const bool et = et_->isChecked();
    Edit2->setText(formes.join(et ? u8(" et ") : u8(" ou ")));
    placerLegende(Edit1, Edit2, width());
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    auto r = lancerConcordance(this, *t, *Form36, RichEdit1, cles, et ? rirazuz::Liaison::Et : rirazuz::Liaison::Ou,
                               0, rirazuz::Disposition::Lignes);
    if (!r) {
        close();
        return;
    }
    concordance_ = r->texte;
}

// Enters multiple mode if its entry isn't checked yet, and resets the hint and labels in either
// case. selection_ is not cleared, so forms chosen earlier come back in the table.
void TForm4::ConcordanceMultiple1Click() {
    if (!ConcordanceMultiple1->isChecked()) {
        // Set before the layout work, because poserColonnes below reads this check to choose the
        // columns.
        ConcordanceMultiple1->setChecked(true);
        ConcordanceSimple1->setChecked(false);
        EnColonne1->setChecked(false);
        EnLigneUCE1->setChecked(false);
        // Narrowed to 300 to free the place of the buttons at x = 318 and of the panel at 410.
        TabbedNotebook2->resize(300, TabbedNotebook2->height());
        for (QWidget* w : std::initializer_list<QWidget*>{Panel1, Button1, Button2, Button3, Button4, RadioGroup1})
            w->show();
        selectionVersGrille();
        Categorie1->setEnabled(false);
        RichEdit1->show();
        poserColonnes();
    }
    indication(kIndicationMultiple);
    Edit2->clear();
    Edit1->setText(u8("Concordancier des formes :"));
}

// Undoes ConcordanceMultiple1Click. The checks come first, as poserColonnes reads them; then the
// controls, the width and the category column return. The caller has already checked the layout it
// wants.
void TForm4::quitterMultiple() {
    ConcordanceSimple1->setChecked(true);
    ConcordanceMultiple1->setChecked(false);
    Panel1->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Button1, Button2, Button3, Button4, RadioGroup1}) w->hide();
    Categorie1->setEnabled(true);
    TabbedNotebook2->resize(582, TabbedNotebook2->height());
    poserColonnes();
    RemplirFormesReduites();
}

// Sets the column layout for the next concordance. From the line layout it unchecks the other
// entry; from multiple mode, where both were unchecked, quitterMultiple restores the window. The
// hint replaces the pane's text even if the layout was already in force.
void TForm4::EnColonne1Click() {
    if (!EnColonne1->isChecked()) {
        EnColonne1->setChecked(true);
        if (ConcordanceSimple1->isChecked())
            EnLigneUCE1->setChecked(false);
        else
            quitterMultiple();
    }
    indication(kIndicationSimple);
    Edit2->clear();
    Edit1->setText(u8("Concordancier de la forme :"));
}

// The counterpart of EnColonne1Click: StringGrid6DblClick reads this check to ask for wrapped
// lines instead of columns.
void TForm4::EnLigneUCE1Click() {
    if (!EnLigneUCE1->isChecked()) {
        EnLigneUCE1->setChecked(true);
        if (ConcordanceSimple1->isChecked())
            EnColonne1->setChecked(false);
        else
            quitterMultiple();
    }
    indication(kIndicationSimple);
    Edit2->clear();
    Edit1->setText(u8("Concordancier de la forme :"));
}

void TForm4::StringGrid6Click() { Loupe->setEnabled(true); }
void TForm4::StringGrid5Click() { Loupe->setEnabled(true); }
void TForm4::StringGrid3Click() { Loupe->setEnabled(true); }

void TForm4::LoupeClick() {
    // Created at first use and kept; remplir gives it the current text and labels at each call.
    if (!zoom_) zoom_ = new TZoom();
    zoom_->exporter = [this] { Exporterconcordance1Click(); };
    zoom_->remplir(RichEdit1, {session().legende, Edit1->text(), Edit2->text()}, 4);
    Edit4->setFocus();
}

void TForm4::Imprimer1Click() {
    // The dialog asks how many forms to print: the header and that many rows.
    if (!session().impdic) return;
    // The header is a row but not a form: a grid of 120 rows offers 119 forms, and a request for
    // 10 prints 11 rows.
    session().impdic->ouvrir(this, grilleAffichee()->nombreLignes() - 1,
                             [this](int n) { ImprimerFormesReduites(n + 1); });
}

void TForm4::Enregistrersous1Click() {
    if (!session().exp) return;
    session().exp->ouvrir(this, grilleAffichee()->nombreLignes() - 1, [this]() -> const QTableWidget* {
        // Copied when the dialog calls back, so it holds the page and order shown at that moment.
        // copieGrille_ owns the copy, because the dialog gets a bare pointer; the next export
        // replaces it.
        copieGrille_ = copierGrille(*grilleAffichee(), this);
        return copieGrille_.get();
    });
}

// Here n counts the header row. The cells are read from the shown grid through the callback,
// without a copy.
void TForm4::ImprimerFormesReduites(int n) {
    GrilleDictionnaire* g = grilleAffichee();
    ImprimerTableauVue(
        this, miseEnPageFormesReduites(page() == 1), [g](int c, int r) { return g->cellule(c, r); }, n,
        g->nombreLignes(), traitement() ? u8(traitement()->dossierAnalyse) : QString());
}

void TForm4::Exporterconcordance1Click() {
    const TraitementOuvert* t = traitement().get();
    if (!t || unitesTrouvees_.empty()) return;
    if (ExporterConcordancier(this, *t, unitesTrouvees_, QString()) == IssueExport::UnitesAbsentes) close();
}

void TForm4::Envoyerverslarchiveconcordance1Click() {
    const TraitementOuvert* t = traitement().get();
    if (!t) return;
    // After a hint concordance_ is empty, so what is handed over depends on a concordance having
    // run since.
    EnvoyerVersArchiveConcordance(this, *t, session().legende, Edit1->text() + Edit2->text(), concordance_);
}

void TForm4::Fermer1Click() { close(); }

// Empties and hides the text pane; StringGrid6DblClick in simple mode, or
// ConcordanceMultiple1Click, shows it again.
void TForm4::FormClose() {
    RichEdit1->clear();
    RichEdit1->hide();
    Splitter1->hide();
    // Leaves the line layout or multiple mode if one was on, so the window is back to columns when
    // it is next shown.
    EnColonne1Click();
    unitesTrouvees_.clear();
    if (Form36) Form36->close();
}

// Registers a factory and builds nothing yet: a window is created when the factory is called, and
// the caller receives a bare pointer to it.
void enregistrerVueFormesReduites(Session& session) {
    session.fabriques[rirazuz::Commande::FormesReduites] = [](Session& s, const DemandeVue& d) -> TVue* {
        return new TForm4(s, d);
    };
}
