/*
 * Loads the reduced and complete form dictionaries, shows the reduced forms in two grids and
 * writes concordances for the forms chosen there. FormShow reads both files and splits their
 * entries into full words and tool words; the grids, the sorts and the search then work on these
 * lists. A double click leads to StringGrid6DblClick, which writes the concordance at once in the
 * simple mode, or adds the form to selection_ in the multiple mode, where Button1Click later turns
 * the selection into keys. The sort tags and tagEdit4_ link the sorts to the search, which needs
 * the list ascending by reduced form.
 */
#include "reduced_form_dictionary.h"

#include "rirazuz/windows/shell/view_window.h"
#include "rirazuz/windows/shell/file_messages.h"

#include "concordance_export.h"
#include "concordance_progress.h"
#include "widgets/dialog_service.h"
#include "dictionary_common.h"
#include "dictionary_grid.h"
#include "rirazuz/windows/shell/progress_window.h"
#include "rirazuz/core/result_names.h"
#include "styled_text.h"
#include "rirazuz/windows/output/table_printing.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include "platform/files.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

using rirazuz::ColonneDictionnaire;
using rirazuz::EntreeDictionnaire;

namespace {

// The leading line breaks and spaces are part of the text and set its place in the pane.
const char* const kIndicationOuverture =
    "\n\n\n        Pour obtenir le concordancier d'une forme double-cliquez dessus.";
const char* const kIndicationMultiple = "\n\n      Pour visualiser le concordancier d'une forme double-cliquez dessus.";
const char* const kIndicationSimple =
    "\n\n      Double-cliquez sur une forme pour visualiser les unités de contexte.";

}  // namespace

TForm4::TForm4(Session& session, const DemandeVue& demande, QWidget* parent)
    : VueDictionnaire(session, demande, parent) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(u8("Dictionnaire des Formes Réduites"));
    setFixedSize(590, 636);

    QMenu* fichier = menuBar()->addMenu(u8("&Fichier"));
    fichier->addAction(u8("&Envoyer vers l'archive concordance"), this,
                       &TForm4::Envoyerverslarchiveconcordance1Click);
    Exporterconcordance1 = fichier->addAction(u8("E&xporter le concordancier"), this,
                                              &TForm4::Exporterconcordance1Click);
    fichier->addAction(u8("Enregistrer &sous..."), this, &TForm4::Enregistrersous1Click);
    fichier->addAction(u8("&Imprimer"), this, &TForm4::Imprimer1Click);
    fichier->addAction(u8("&Fermer"), this, &TForm4::Fermer1Click);
    QMenu* tri = menuBar()->addMenu(u8("&Tri"));
    tri->addAction(u8("&Formes réduites"), this, &TForm4::BitBtn1Click);
    tri->addAction(u8("&Effectif"), this, &TForm4::BitBtn2Click);
    // Kept in a member because the multiple mode disables it and quitterMultiple enables it again.
    Categorie1 = tri->addAction(u8("&Catégorie"), this, &TForm4::BitBtn3Click);
    makeConcordanceMenu(menuBar()->addMenu(u8("&Concordancier")), &TForm4::ConcordanceMultiple1Click);

    auto* centre = new QWidget(this);
    fondUni(centre, kCouleurMenu);
    setCentralWidget(centre);

    Edit4 = makeSearchField(centre, "Edit4", [this] { Edit4Enter(); }, [this] { Edit4Exit(); });
    connect(Edit4, &QLineEdit::textChanged, this, &TForm4::Edit4Change);
    Button6 = boutonChercher(centre, "Button6");
    connect(Button6, &QPushButton::clicked, this, &TForm4::Button6Click);
    // Return in the field runs the same check as the button, so a text without a match gives a
    // message and not a concordance.
    connect(Edit4, &QLineEdit::returnPressed, this, &TForm4::Button6Click);

    TabbedNotebook2 =
        makeTabs(centre, "TabbedNotebook2", StringGrid6, "StringGrid6", StringGrid5, "StringGrid5");
    // Stays hidden until FormShow has read both dictionaries; if the reading fails, the view
    // closes without showing the grids.
    TabbedNotebook2->hide();
    connect(TabbedNotebook2, &QTabWidget::currentChanged, this, &TForm4::TabbedNotebook2Change);
    connect(StringGrid6, &GrilleDictionnaire::celluleChoisie, this, &TForm4::StringGrid6SelectCell);
    connect(StringGrid5, &GrilleDictionnaire::celluleChoisie, this, &TForm4::StringGrid5SelectCell);
    connect(StringGrid6, &GrilleDictionnaire::clic, this, &TForm4::StringGrid6Click);
    connect(StringGrid5, &GrilleDictionnaire::clic, this, &TForm4::StringGrid5Click);
    connect(StringGrid6, &GrilleDictionnaire::doubleClic, this, &TForm4::StringGrid6DblClick);
    connect(StringGrid5, &GrilleDictionnaire::doubleClic, this, &TForm4::StringGrid5DblClick);
    // Return on a form does what a double click does.
    connect(StringGrid6, &GrilleDictionnaire::entree, this, &TForm4::StringGrid6DblClick);
    connect(StringGrid5, &GrilleDictionnaire::entree, this, &TForm4::StringGrid5DblClick);

    const char* titres[] = {"Formes réduites     ", "Effectif     ", "Catégorie grammaticale            "};
    creerBoutonsTri(centre, titres, BitBtn);
    for (QPushButton* b : BitBtn) b->hide();
    connect(BitBtn[0], &QPushButton::clicked, this, &TForm4::BitBtn1Click);
    connect(BitBtn[1], &QPushButton::clicked, this, &TForm4::BitBtn2Click);
    connect(BitBtn[2], &QPushButton::clicked, this, &TForm4::BitBtn3Click);

    Loupe = boutonLoupe(centre);
    connect(Loupe, &QToolButton::clicked, this, &TForm4::LoupeClick);
    makeConcordanceCaption(centre, Edit1, "Edit1", "Concordancier de la forme :", Edit2, "Edit2", 262);

    RichEdit1 = paneConcordance(centre, 13);
    Splitter1 = separateurConcordance(centre);

    // Must come before the lines below, which use StringGrid3 and the buttons of the multiple
    // mode.
    makeMultipleModeControls(centre, 410, 172, 1, 163, 318, Button3, "Button3", Button4, "Button4");
    StringGrid3->setHorizontalHeaderLabels({u8("Mots sélectionnés")});
    StringGrid3->horizontalHeader()->setStretchLastSection(true);
    connect(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);

    makeProgressDialog();
}

// Fills the lists from the open analysis. It returns early when no analysis is open or its keys
// cannot be read, and closes the view when either dictionary is unreadable.
void TForm4::FormShow() {
    Loupe->setEnabled(false);
    const TraitementOuvert* t = traitement().get();
    if (!t) return;
    const auto cles = lireClesOuFermer(*t);
    if (!cles) return;
    if (session().progression) session().progression->commencer(u8(" Chargement du dictionnaire"), 100);
    const std::string dico = fichierDictionnaire(*t);
    std::string defautCompletes, defautReduites;
    const auto completes = rirazuz::LireFormesCompletes(dico, *cles, &defautCompletes);
    const std::string fichierReduites = t->dossierAnalyse + std::string(rirazuz::noms::kDictionnaireReduit);
    // The reduced forms are read only if the complete ones were, so an empty completes below means
    // that dico is the file to name in the message.
    const auto reduites =
        completes ? rirazuz::LireFormesReduites(fichierReduites, *cles, &defautReduites) : std::nullopt;
    // Closed before the test, so that the progress window is gone on the failing path as well.
    if (session().progression) session().progression->close();
    if (!completes || !reduites) {
        messageFichierIllisible(this, completes ? fichierReduites : dico);
        close();
        return;
    }
    // Reached only when both files gave a list: a defect reported here does not stop the view from
    // opening.
    messageDictionnaireEndommage(this, defautCompletes, dico);
    messageDictionnaireEndommage(this, defautReduites, fichierReduites);
    // The four lists are emptied before they are filled, since a second showing would otherwise
    // add the same entries again.
    reduitesPleins_.clear();
    reduitesOutils_.clear();
    // The type is that of the complete form, not of the reduced one. A reduced form shared by
    // three complete forms is stored three times, which does no harm to the std::find in
    // StringGrid6DblClick.
    for (const auto& e : *completes) (e.motPlein() ? reduitesPleins_ : reduitesOutils_).push_back(e.formeReduite);
    motsPleins_.clear();
    motsOutils_.clear();
    for (auto it = reduites->rbegin(); it != reduites->rend(); ++it)
        (it->motPlein() ? motsPleins_ : motsOutils_).push_back(*it);

    // Shown first, so that the sort buttons find the grid's header in place.
    TabbedNotebook2->show();
    poserColonnes();
    indication(kIndicationOuverture);
    // Tag 1 makes the sort that follows ascending, whatever sort was used last.
    tagsTri_[0] = 1;
    BitBtn1Click();
    StringGrid6->setFocus();
}

// Sets the columns for the current mode, so modeMultiple() must already have its new value when
// this is called. The widths add up to 200 + 95 + 255 = 550 in the simple mode and 167 + 100 = 267
// in the multiple mode, where the grid leaves room for the selection.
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
    poserBoutonsTri();
}

void TForm4::poserBoutonsTri() {
    // In the multiple mode the category column is not shown.
    if (modeMultiple()) {
        BitBtn[2]->hide();
        placeSortButtons({BitBtn[0], BitBtn[1]}, 2);
    } else {
        placeSortButtons({BitBtn[0], BitBtn[1], BitBtn[2]}, 2);
    }
}

void TForm4::RemplirFormesReduites() {
    StringGrid6->rafraichir();
    StringGrid5->rafraichir();
}

// Sorts by the column of a button numbered from 1 and flips that column's tag. The count starts
// with tag 0: a first click sorts it descending and leaves 1, a second sorts it ascending and
// leaves 0. Each column keeps its own tag while others are sorted.
void TForm4::trier(int bouton) {
    const std::size_t i = static_cast<std::size_t>(bouton - 1);
    // Tag 0: the next sort is descending.
    const bool descendant = tagsTri_[i] == 0;
    tagsTri_[i] = descendant ? 1 : 0;
    static const ColonneDictionnaire colonnes[] = {ColonneDictionnaire::FormeReduite, ColonneDictionnaire::Effectif,
                                                   ColonneDictionnaire::Categorie};
    sortShownList(BitBtn.data(), BitBtn.size(), i, colonnes[i], !descendant);
    // Column of the last sort, from 0; Edit4Change reads it to know whether the list is still in
    // the order of the reduced forms.
    tagEdit4_ = bouton - 1;
}

void TForm4::BitBtn1Click() { trier(1); }
void TForm4::BitBtn2Click() { trier(2); }
// The category has no column in the multiple mode, so the command does nothing there.
void TForm4::BitBtn3Click() {
    if (!modeMultiple()) trier(3);
}

// Both tabs share one set of tags, so a change of tab starts again from the ascending order of the
// reduced forms. Before FormShow has filled the lists there is nothing to sort.
void TForm4::TabbedNotebook2Change() {
    if (!::resultatsAJour(this)) return;
    if (motsPleins_.empty() && motsOutils_.empty()) return;
    poserBoutonsTri();
    tagsTri_[0] = 1;
    BitBtn1Click();
}

// QLineEdit::textChanged also fires when the program sets the text; this flag lets only changes
// made between Edit4Enter and Edit4Exit start a search.
void TForm4::Edit4Enter() { rechercheActive_ = true; }
void TForm4::Edit4Exit() { rechercheActive_ = false; }

void TForm4::Edit4Change() {
    if (!rechercheActive_) return;
    // These two lines bring the list to ascending reduced forms, which is the state with column 0
    // and tag 0. Coming from the counts with tag 0, the first click sorts descending and leaves 1,
    // and the second then sorts ascending and leaves 0. Coming with tag 1, the first click is
    // enough.
    if (tagEdit4_ != 0) BitBtn1Click();
    if (tagsTri_[0] != 0) BitBtn1Click();
    const int rang = rirazuz::rangRecherche(listeAffichee(), ColonneDictionnaire::FormeReduite, toCp1252(Edit4->text()));
    // Row 0 of the grid is the header, so entry 0 of the list is row 1. A negative rank leaves the
    // selection as it is.
    if (rang >= 0) grilleAffichee()->choisir(0, rang + 1);
}

void TForm4::StringGrid6SelectCell(int, int ligne) { copyChosenForm(0, ligne); }
void TForm4::StringGrid5SelectCell(int, int ligne) { copyChosenForm(1, ligne); }

// Serves both grids, both keys and buttons, because it works on the shown grid and list. A current
// row below 1 is the header or no row at all.
void TForm4::StringGrid6DblClick() {
    const TraitementOuvert* t = traitement().get();
    GrilleDictionnaire* g = grilleAffichee();
    const int r = g->ligneCourante();
    if (!t || r < 1) return;
    const std::string reduite = listeAffichee()[static_cast<std::size_t>(r - 1)].formeReduite;
    // The caption is set before the form is checked, so it changes even when no concordance
    // follows.
    Edit2->setText(QLatin1Char('"') + fromCp1252(reduite) + QLatin1Char('"'));
    centreCaption();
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
        // The key is the reduced form with a space after it, the same shape that Button1Click
        // rebuilds from the selection.
        ecrireConcordance(this, *t, *Form36, RichEdit1, {reduite + " "}, rirazuz::Liaison::Ou,
                          modeEnLigne() ? rirazuz::Disposition::Lignes : rirazuz::Disposition::Colonnes,
                          concordance_, unitesTrouvees_);
        return;
    }
    // Forms beginning with an asterisk get a concordance in the simple mode but cannot join a
    // selection.
    if (!reduite.empty() && reduite[0] == '*') return;
    const QString entree = QStringLiteral("     ") + fromCp1252(reduite) + QLatin1Char(' ');
    // A form already selected is not added twice; the comparison is made on the padded text, so
    // the padding must stay the same for every entry.
    if (inSelection(entree)) return;
    selection_.emplace_back(entree, QString());
    selectionVersGrille();
}

void TForm4::StringGrid5DblClick() { StringGrid6DblClick(); }
void TForm4::Button6Click() {
    // The search as typed selects the nearest row even when none begins
    // with the text: that row's concordance is not what was looked for.
    const QString cherche = Edit4->text();
    if (!rirazuz::rechercheTrouvee(listeAffichee(), ColonneDictionnaire::FormeReduite, toCp1252(cherche))) {
        dialogs().information(this, u8("Chercher"), u8(rirazuz::messageRechercheSansResultat(cherche.toStdString())));
        return;
    }
    StringGrid6DblClick();
}
void TForm4::Button3Click() { StringGrid6DblClick(); }

void TForm4::Button2Click() { clearSelection(); }

// Turns each padded entry of selection_ into a search key and a quoted label; the two lists stay
// in the same order and of the same length.
void TForm4::Button1Click() {
    const TraitementOuvert* t = traitement().get();
    if (!t) return;
    std::vector<std::string> cles;
    QStringList formes;
    for (const auto& entree : selection_) {
        const QString& s = entree.first;
        // Skips the padding in front. The test for a blank entry comes first because at(0) needs
        // at least one character.
        const QString debut = s.trimmed().isEmpty() ? QString() : s.mid(s.indexOf(s.trimmed().at(0)));
        const qsizetype blanc = debut.indexOf(QLatin1Char(' '));
        // Keeps the space that ends the form: "     maison " becomes "maison ", with the space
        // found at 6 and 7 characters taken.
        cles.push_back(toCp1252(blanc < 0 ? debut : debut.left(blanc + 1)));
        QString forme = s;
        forme.remove(QLatin1Char(' '));
        formes << QLatin1Char('"') + forme + QLatin1Char('"');
    }
    runSelectionConcordance(*t, cles, formes);
}

void TForm4::ConcordanceMultiple1Click() {
    if (!::resultatsAJour(this)) return;
    if (enterMultipleMode(300)) {
        Categorie1->setEnabled(false);
        poserColonnes();
    }
    showMultipleModeCaption(kIndicationMultiple);
}

// Restores the category command, its column and the three sort buttons; the mode must already be
// simple, or poserColonnes would lay out two columns again.
void TForm4::quitterMultiple() {
    Categorie1->setEnabled(true);
    poserColonnes();
    RemplirFormesReduites();
}

const char* TForm4::simpleModeHint() const { return kIndicationSimple; }

// The magnifier, disabled by FormShow, becomes available with the first click in a grid.
void TForm4::StringGrid6Click() { Loupe->setEnabled(true); }
void TForm4::StringGrid5Click() { Loupe->setEnabled(true); }

void TForm4::LoupeClick() {
    if (!::resultatsAJour(this)) return;
    showZoom(4, [this] { Exporterconcordance1Click(); });
    Edit4->setFocus();
}

void TForm4::Imprimer1Click() {
    if (!::resultatsAJour(this)) return;
    demanderImpression(grilleAffichee()->nombreLignes() - 1, [this](int n) { ImprimerFormesReduites(n); });
}

// Tests the results itself because it is public and also runs later than the test in
// Imprimer1Click, as the callback of the print request.
void TForm4::ImprimerFormesReduites(int n) {
    if (!::resultatsAJour(this)) return;
    imprimerGrille(*grilleAffichee(), miseEnPageFormesReduites(page() == 1), n);
}

void TForm4::Exporterconcordance1Click() { exportFoundUnits(); }

// Hides the concordance before the base class closes the view; the next double click in the simple
// mode shows the pane again.
void TForm4::FormClose() {
    RichEdit1->hide();
    VueDictionnaire::FormClose();
}

// Must run before the command is used, since the entry in fabriques is what creates the view.
void enregistrerVueFormesReduites(Session& session) {
    session.fabriques[rirazuz::Commande::FormesReduites] = [](Session& s, const DemandeVue& d) -> TVue* {
        return new TForm4(s, d);
    };
}
