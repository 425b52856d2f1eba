/*
 * Builds and runs the window of the complete forms dictionary. Showing it reads the dictionary
 * file and splits the entries into full words and tool words, two lists that the two grids read in
 * place. Sorting, searching and printing work on the grid shown. A double click, Return or the
 * search button all end in concordanceCellule, which writes the concordance of one form in the
 * simple mode and only adds to the selection in the multiple mode, where a button runs the search.
 * The sort flags are shared by the buttons, the tab change and the search as one types, which
 * needs an ascending order.
 */
#include "full_form_dictionary.h"

#include "rirazuz/windows/shell/view_window.h"

#include "concordance_export.h"
#include "concordance_progress.h"
#include "widgets/dialog_service.h"
#include "dictionary_common.h"
#include "dictionary_grid.h"
#include "rirazuz/windows/shell/file_messages.h"
#include "rirazuz/windows/shell/progress_window.h"
#include "styled_text.h"
#include "rirazuz/windows/output/table_printing.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"
#include "zoom_window.h"

#include "platform/files.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <set>

using rirazuz::ColonneDictionnaire;
using rirazuz::EntreeDictionnaire;

namespace {

// The form text of a cell: from its sixth character, every blank left out.
QString texteForme(const QString& cellule) {
    // The five characters dropped are the cell's left padding. An entry "     aller (R)" of the
    // selection gives "aller(R)", and a text of five characters or fewer gives an empty form.
    QString f = cellule.mid(5);
    f.remove(QLatin1Char(' '));
    return f;
}

const char* const kIndication = "\n\n\n\n      Double-cliquez sur une forme pour visualiser les unités de contexte.";

}  // namespace

TForm3::TForm3(Session& session, const DemandeVue& demande, QWidget* parent)
    : VueDictionnaire(session, demande, parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(u8("Dictionnaire des Formes Complètes"));
    setFixedSize(590, 636);

    // Menus.
    QMenu* fichier = menuBar()->addMenu(u8("&Fichier"));
    Envoyerverslarchiveconcordance1 = fichier->addAction(u8("&Envoyer vers l'archive concordance"), this,
                                                         &TForm3::Envoyerverslarchiveconcordance1Click);
    Exporterleconcordancier1 =
        fichier->addAction(u8("E&xporter le concordancier"), this, &TForm3::Exporterleconcordancier1Click);
    Enregistrersous1 = fichier->addAction(u8("Enregistrer &sous..."), this, &TForm3::Enregistrersous1Click);
    Imprimer1 = fichier->addAction(u8("&Imprimer"), this, &TForm3::Imprimer1Click);
    // These four commands start hidden and disabled; "Fermer" is added after the loop and so stays
    // available.
    for (QAction* a : {Envoyerverslarchiveconcordance1, Exporterleconcordancier1, Enregistrersous1, Imprimer1}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    fichier->addAction(u8("&Fermer"), this, &TForm3::Fermer1Click);
    QMenu* tri = menuBar()->addMenu(u8("&Tri"));
    tri->addAction(u8("Formes &complètes"), this, &TForm3::BitBtn1Click);
    tri->addAction(u8("&Effectif"), this, &TForm3::BitBtn2Click);
    tri->addAction(u8("Catégorie &grammaticale"), this, &TForm3::BitBtn3Click);
    tri->addAction(u8("Formes &réduites"), this, &TForm3::BitBtn4Click);
    Concordancier1 = menuBar()->addMenu(u8("&Concordancier"));
    makeConcordanceMenu(Concordancier1, &TForm3::ConcordanceMultiple1Click);

    auto* centre = new QWidget(this);
    fondUni(centre, kCouleurMenu);
    setCentralWidget(centre);

    Edit3 = makeSearchField(centre, "Edit3", [this] { Edit3Enter(); }, [this] { Edit3Exit(); });
    connect(Edit3, &QLineEdit::textChanged, this, &TForm3::Edit3Change);
    Button5 = boutonChercher(centre, "Button5");
    connect(Button5, &QPushButton::clicked, this, &TForm3::Button5Click);
    connect(Edit3, &QLineEdit::returnPressed, this, &TForm3::Button5Click);

    TabbedNotebook1 =
        makeTabs(centre, "TabbedNotebook1", StringGrid2, "StringGrid2", StringGrid1, "StringGrid1");
    // The grids stay hidden until FormShow has filled the lists and set the columns.
    for (GrilleDictionnaire* g : {StringGrid2, StringGrid1}) g->hide();
    connect(TabbedNotebook1, &QTabWidget::currentChanged, this, &TForm3::TabbedNotebook1Change);
    connect(StringGrid2, &GrilleDictionnaire::celluleChoisie, this, &TForm3::StringGrid2SelectCell);
    connect(StringGrid1, &GrilleDictionnaire::celluleChoisie, this, &TForm3::StringGrid1SelectCell);
    connect(StringGrid2, &GrilleDictionnaire::clic, this, &TForm3::StringGrid2Click);
    connect(StringGrid1, &GrilleDictionnaire::clic, this, &TForm3::StringGrid1Click);
    connect(StringGrid2, &GrilleDictionnaire::doubleClic, this, &TForm3::StringGrid2DblClick);
    connect(StringGrid1, &GrilleDictionnaire::doubleClic, this, &TForm3::StringGrid1DblClick);
    connect(StringGrid2, &GrilleDictionnaire::entree, this, &TForm3::StringGrid2KeyPress);
    connect(StringGrid1, &GrilleDictionnaire::entree, this, &TForm3::StringGrid1KeyPress);

    const char* titres[] = {"Formes complètes    ", "Effectif  ", "Catégorie grammaticale       ",
                            "Formes réduites        "};
    creerBoutonsTri(centre, titres, BitBtn);
    connect(BitBtn[0], &QPushButton::clicked, this, &TForm3::BitBtn1Click);
    connect(BitBtn[1], &QPushButton::clicked, this, &TForm3::BitBtn2Click);
    connect(BitBtn[2], &QPushButton::clicked, this, &TForm3::BitBtn3Click);
    connect(BitBtn[3], &QPushButton::clicked, this, &TForm3::BitBtn4Click);

    Loupe = boutonLoupe(centre);
    connect(Loupe, &QToolButton::clicked, this, &TForm3::LoupeClick);

    makeConcordanceCaption(centre, Edit2, "Edit2", "Concordancier de la forme :", Edit1, "Edit1", 256);

    RichEdit1 = paneConcordance(centre, 16);
    // Without wrapping, each keyword-in-context line stays on one line and the keywords stay
    // aligned.
    RichEdit1->setLineWrapMode(ConcordancePane::NoWrap);
    RichEdit1->setSelectable(false);
    connect(RichEdit1, &ConcordancePane::selectionChanged, this, &TForm3::RichEdit1SelectionChange);
    Splitter1 = separateurConcordance(centre);
    Splitter1->hide();

    // The controls of the multiple mode.
    makeMultipleModeControls(centre, 440, 142, 2, 133, 359, Button4, "Button4", Button3, "Button3");
    StringGrid3->setHorizontalHeaderLabels({u8("  Mots sélectionnés"), QString()});
    StringGrid3->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StringGrid3->setColumnWidth(0, 126);
    StringGrid3->setColumnHidden(1, true);
    StringGrid3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(Button4, &QPushButton::clicked, this, &TForm3::Button4Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);

    makeProgressDialog();
}

// ------------------------------------------------------------------- opening

void TForm3::FormShow() {
    const TraitementOuvert* t = traitement().get();
    if (!t) return;
    // The concordances need the unit file; the dictionary works without it.
    const bool unites = unitesLues(*t);
    if (!unites) direUnitesAbsentes(this, fichierUnites(*t));
    Concordancier1->menuAction()->setEnabled(unites);

    Loupe->setEnabled(false);
    motsPleins_.clear();
    motsOutils_.clear();

    // On failure the message and the closing of the view are already done, so returning is enough.
    const auto cles = lireClesOuFermer(*t);
    if (!cles) return;
    const std::string dico = fichierDictionnaire(*t);
    if (session().progression) session().progression->commencer(u8(" Chargement du dictionnaire"), 100);
    std::string defaut;
    const auto entrees = rirazuz::LireFormesCompletes(dico, *cles, &defaut);
    // The progress window is closed before the result is tested, so that it does not stay open
    // behind the error message.
    if (session().progression) session().progression->close();
    if (!entrees) {
        messageFichierIllisible(this, dico);
        close();
        return;
    }
    messageDictionnaireEndommage(this, defaut, dico);
    // The lists hold the file's lines in reverse order until the first sort.
    for (auto it = entrees->rbegin(); it != entrees->rend(); ++it)
        (it->motPlein() ? motsPleins_ : motsOutils_).push_back(*it);

    // The columns come after the lists are filled, because the category column is measured on the
    // labels they hold.
    poserColonnes();
    Edit1->clear();
    indication(kIndication);
    StringGrid2->show();
    StringGrid1->show();
    // trier flips the flag before it sorts, so 0 here makes the first sort ascending even when the
    // view is shown again.
    tagsTri_[0] = 0;
    BitBtn1Click();
    StringGrid2->setFocus();
}

void TForm3::poserColonnes() {
    const bool multiple = modeMultiple();
    // The category column as wide as its longest label on this screen
    // (" Mots commençant par une majuscule"); the view widens to hold it.
    int categorie = 200;
    {
        const QFontMetrics mesure(StringGrid2->font());
        std::set<std::string> libelles;
        for (const auto* liste : {&motsPleins_, &motsOutils_})
            for (const EntreeDictionnaire& e : *liste) libelles.insert(e.libelleCategorie);
        for (const std::string& l : libelles)
            categorie = std::max(categorie, mesure.horizontalAdvance(fromCp1252(rirazuz::celluleTexte(l))) + 12);
        // 582 is the width the columns and scroll bar may take before the view has to grow. With a
        // scroll bar of 17, barre is 23: a category of 200 needs 570 and adds nothing, one of 260
        // needs 630 and widens the view by 48.
        const int barre = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6;
        elargir(std::max(0, 138 + 71 + categorie + 138 + barre - 582));
    }
    // The multiple mode gives the width the view gained to its first
    // column, whose sort button's caption is the longest.
    auto colonnes = [multiple, categorie, this](bool pleins) {
        std::vector<ColonneGrille> c;
        c.push_back({u8("  Forme complète"), multiple ? 122 + elargissement_ : 138,
                     [](const EntreeDictionnaire& e) { return rirazuz::celluleTexte(e.formeComplete); }});
        c.push_back({u8("  Effectif"), 71,
                     [](const EntreeDictionnaire& e) { return rirazuz::celluleEffectif(e.effectif); }});
        // The column numbers depend on the mode: the reduced form is column 2 in the multiple mode
        // and column 3 in the simple one, where 2 is the category. colonneRecherche,
        // concordanceCellule and majSelection count on these numbers, so a column added or moved
        // here must be followed there.
        if (multiple) {
            c.push_back({u8("  Forme réduite"), 122,
                         [](const EntreeDictionnaire& e) { return rirazuz::celluleTexte(e.formeReduite); }});
        } else {
            c.push_back({u8("  Catégorie grammaticale"), categorie,
                         [](const EntreeDictionnaire& e) { return rirazuz::celluleTexte(e.libelleCategorie); }});
            c.push_back({pleins ? u8("  Forme Réduite") : u8("  Forme réduite"), 138,
                         [](const EntreeDictionnaire& e) { return rirazuz::celluleTexte(e.formeReduite); }});
        }
        return c;
    };
    // The grids keep the addresses of the two member lists, so later sorts change the lists in
    // place and only refresh.
    StringGrid2->definir(&motsPleins_, colonnes(true));
    StringGrid1->definir(&motsOutils_, colonnes(false));
    poserBoutonsTri();
}

void TForm3::poserBoutonsTri() {
    // The sort buttons lie over the header of the grid shown, one per column.
    // In the multiple mode the category column is not shown.
    const bool multiple = modeMultiple();
    const QPoint origine = grilleAffichee()->mapTo(centralWidget(), QPoint(0, 0));
    // BitBtn[3] sorts the reduced forms in both modes, so in the multiple mode it takes the third
    // place and BitBtn[2] is hidden.
    placeSortButtons(multiple ? std::vector<QPushButton*>{BitBtn[0], BitBtn[1], BitBtn[3]}
                              : std::vector<QPushButton*>{BitBtn[0], BitBtn[1], BitBtn[2], BitBtn[3]},
                     origine.x() > 0 ? origine.x() : 2);
    BitBtn[2]->setVisible(!multiple);
}

void TForm3::RemplirGrilles() {
    StringGrid2->rafraichir();
    StringGrid1->rafraichir();
}

// --------------------------------------------------------------------- sorts

void TForm3::trier(int bouton) {
    // Buttons count from 1, flags from 0. A flag is 1 after an ascending sort and 0 after a
    // descending one, and each column keeps its own: the first trier(2) sets tagsTri_[1] to 1 and
    // sorts the counts upwards, the next sets it to 0 and sorts them downwards. A sort by another
    // column in between does not reset it.
    const std::size_t i = static_cast<std::size_t>(bouton - 1);
    tagsTri_[i] = tagsTri_[i] == 0 ? 1 : 0;
    static const ColonneDictionnaire colonnes[] = {ColonneDictionnaire::FormeComplete, ColonneDictionnaire::Effectif,
                                                   ColonneDictionnaire::Categorie,
                                                   ColonneDictionnaire::FormeReduite};
    sortShownList(BitBtn.data(), BitBtn.size(), i, colonnes[i], tagsTri_[i] == 1);
    // Remembers the column sorted last; 0, the complete forms, is what the search as one types
    // asks for.
    tagEdit3_ = bouton - 1;
}

void TForm3::BitBtn1Click() { trier(1); }
void TForm3::BitBtn2Click() { trier(2); }
void TForm3::BitBtn3Click() { trier(3); }
void TForm3::BitBtn4Click() { trier(4); }

// A sort touches only the list shown while the flags serve both pages, so the page just opened may
// not be in the order they tell. It is therefore sorted afresh, ascending by complete form. Empty
// lists mean there is nothing to sort, as before the loading.
void TForm3::TabbedNotebook1Change() {
    if (!::resultatsAJour(this)) return;
    if (motsPleins_.empty() && motsOutils_.empty()) return;
    poserBoutonsTri();
    tagsTri_[0] = 0;
    BitBtn1Click();
}

// ------------------------------------------------------------------- search

void TForm3::Edit3Enter() { rechercheActive_ = true; }
void TForm3::Edit3Exit() { rechercheActive_ = false; }

// Runs only while the field has the focus, so a form copied into it from a chosen row starts no
// search. The list is first brought to ascending complete forms. After a sort by count with
// tagsTri_[0] at 1, the first click flips it to 0, a descending order, and the second block then
// sorts once more to get 1.
void TForm3::Edit3Change() {
    if (!rechercheActive_) return;
    if (tagEdit3_ != 0) BitBtn1Click();
    if (tagsTri_[0] != 1) {
        tagsTri_[0] = 0;
        BitBtn1Click();
    }
    GrilleDictionnaire* g = grilleAffichee();
    const int colonne = colonneRecherche();
    const int rang = rirazuz::rangRecherche(
        listeAffichee(), colonne == 3 ? ColonneDictionnaire::FormeReduite : ColonneDictionnaire::FormeComplete,
        toCp1252(Edit3->text()));
    // The rank counts from 0 and grid rows from 1; a negative rank leaves the current cell where
    // it was.
    if (rang >= 0) g->choisir(colonne, rang + 1);
}

// The page number lets copyChosenForm ignore a change in the grid that is not shown.
void TForm3::StringGrid2SelectCell(int, int ligne) { copyChosenForm(0, ligne); }
void TForm3::StringGrid1SelectCell(int, int ligne) { copyChosenForm(1, ligne); }

// Serves both grids. The zoom button is enabled only once a row is clicked and the unit file has
// been read, since the pane has nothing to enlarge without concordances.
void TForm3::StringGrid2Click() {
    const TraitementOuvert* t = traitement().get();
    if (t && unitesLues(*t))
        Loupe->setEnabled(true);
    else if (t)
        direUnitesAbsentes(this, fichierUnites(*t));
}

void TForm3::StringGrid1Click() { StringGrid2Click(); }

// -------------------------------------------------------------- concordances

void TForm3::StringGrid2DblClick() { concordanceCellule(false); }
// The flag tells Return (true) from a double click (false); majSelection words its mark by it.
void TForm3::StringGrid1DblClick() { concordanceCellule(false); }
void TForm3::StringGrid2KeyPress() { concordanceCellule(true); }
void TForm3::StringGrid1KeyPress() { concordanceCellule(true); }
// The column the search looks in: the reduced forms only when the simple mode has its cell in
// column 3. From the count or the category, as in the whole multiple mode, it falls back to 0, the
// complete forms.
int TForm3::colonneRecherche() {
    const int colonne = grilleAffichee()->colonneCourante();
    return modeMultiple() || (colonne != 0 && colonne != 3) ? 0 : colonne;
}

void TForm3::Button5Click() {
    // The row that the search as typed selected for a text that no form
    // begins with is not what was looked for.
    const int colonne = colonneRecherche();
    const QString cherche = Edit3->text();
    // The text is only checked here; the concordance that follows takes the current cell of the
    // grid, not the field.
    if (!rirazuz::rechercheTrouvee(listeAffichee(),
                                   colonne == 3 ? ColonneDictionnaire::FormeReduite : ColonneDictionnaire::FormeComplete,
                                   toCp1252(cherche))) {
        dialogs().information(this, u8("Chercher"), u8(rirazuz::messageRechercheSansResultat(cherche.toStdString())));
        return;
    }
    concordanceCellule(false);
}
void TForm3::Button4Click() { concordanceCellule(false); }

// Acts on the current cell of the grid shown and does nothing without a treatment or a current
// row. In the multiple mode the row joins the selection and the caption names it, but no search
// runs: that waits for Button1Click.
void TForm3::concordanceCellule(bool entree) {
    const TraitementOuvert* t = traitement().get();
    GrilleDictionnaire* g = grilleAffichee();
    const bool multiple = modeMultiple();
    int c = g->colonneCourante();
    const int r = g->ligneCourante();
    if (!t || r < 1) return;
    // A row holds a complete form and its reduced form: its count and its
    // category are the complete form's, never a form to look for.
    if (c == 1 || (!multiple && c == 2)) c = 0;
    if (multiple && (c == 0 || c == 2)) majSelection(c, r, entree);
    if (!entree && !(multiple ? (c == 0 || c == 2) : (c == 0 || c == 3))) return;
    RichEdit1->show();
    Splitter1->show();
    const QString forme = texteForme(g->cellule(c, r));
    longueurFormeMax_ = static_cast<int>(forme.size());
    // The searched key is the form closed by one blank, "maison " for "maison", the same shape as
    // the keys Button1Click cuts from the selection.
    const std::string cle = toCp1252(forme) + " ";
    Edit1->setText(QLatin1Char('"') + forme + QLatin1Char('"'));
    centreCaption();

    // Return gives what a double click gives: the same units, in the same
    // layout, and the same list for the export.
    if (multiple) return;
    // With a single key the "ou" has nothing to join. The text and its units are kept in the two
    // members that the archive and the export use.
    ecrireConcordance(this, *t, *Form36, RichEdit1, {cle}, rirazuz::Liaison::Ou,
                      modeEnLigne() ? rirazuz::Disposition::Lignes : rirazuz::Disposition::Colonnes, concordance_,
                      unitesTrouvees_);
}

// Expects the multiple mode's columns: 0 adds a complete form with its count, 2 a reduced form. If
// "allons" and "vais" are selected and both reduce to "aller", choosing "aller" turns the first
// one met into "     aller (R)" and removes the other. When none of its forms is selected, it is
// added at the end. A text already present is not added twice.
void TForm3::majSelection(int colonne, int ligne, bool entree) {
    GrilleDictionnaire* g = grilleAffichee();
    const QString texte = g->cellule(colonne, ligne);
    if (colonne == 0) {
        if (inSelection(texte)) return;
        selection_.emplace_back(texte, g->cellule(1, ligne));
    } else {
        // A reduced form replaces the selected complete forms that reduce to it.
        const QString marque = entree ? u8("(forme reduite)") : u8("(R)");
        const QString reduite = texte.trimmed();
        // The five blanks in front match the padding that texteForme cuts off.
        const QString entreeR = QStringLiteral("     ") + reduite + QLatin1Char(' ') + marque;
        bool place = false;
        for (int k = 1; k < g->nombreLignes(); ++k) {
            if (g->cellule(2, k) != texte) continue;
            const QString complete = g->cellule(0, k);
            for (std::size_t i = 0; i < selection_.size();) {
                if (selection_[i].first != complete) {
                    ++i;
                    continue;
                }
                if (!place) {
                    selection_[i] = {entreeR, QStringLiteral("1")};
                    place = true;
                    ++i;
                } else {
                    // The index stays put after a removal, because the next entry has moved into
                    // this place.
                    selection_.erase(selection_.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
        }
        if (!place) {
            if (inSelection(entreeR)) return;
            selection_.emplace_back(entreeR, QStringLiteral("1"));
        }
    }
    selectionVersGrille();
}

// The kept concordance is emptied with the pane, so that it does not outlast the text shown.
void TForm3::Button2Click() {
    RichEdit1->clear();
    concordance_ = {};
    clearSelection();
}

void TForm3::Button1Click() {
    const TraitementOuvert* t = traitement().get();
    if (!t) return;
    std::vector<std::string> cles;
    QStringList formes;
    for (const auto& s : selection_) {
        // The key runs up to and including the first blank, which leaves out the mark of a reduced
        // form: "     aller (R)" is searched as "aller " while the caption shows "aller(R)". A
        // text without a blank is taken whole.
        const QString debut = QString(s.first).remove(QRegularExpression(QStringLiteral("^ +")));
        const qsizetype blanc = debut.indexOf(QLatin1Char(' '));
        cles.push_back(toCp1252(blanc < 0 ? debut : debut.left(blanc + 1)));
        formes << QLatin1Char('"') + texteForme(s.first) + QLatin1Char('"');
    }
    RichEdit1->show();
    Splitter1->show();
    runSelectionConcordance(*t, cles, formes);
}

// --------------------------------------------------------------------- modes

void TForm3::ConcordanceMultiple1Click() {
    if (!::resultatsAJour(this)) return;
    // Only the first entry into the mode lays the columns out again; choosing the command once
    // more just rewrites the caption and the hint.
    if (enterMultipleMode(348)) {
        poserColonnes();
        Splitter1->show();
    }
    showMultipleModeCaption(kIndication);
}

// poserColonnes asks modeMultiple() which columns to set, so the mode must already be off for the
// category column to come back.
void TForm3::quitterMultiple() { poserColonnes(); }

const char* TForm3::simpleModeHint() const { return kIndication; }

// ----------------------------------------------------------------- the rest

void TForm3::LoupeClick() {
    if (!::resultatsAJour(this)) return;
    showZoom(3, [this] { Exporterleconcordancier1Click(); });
    // Passing through the grid makes the search field lose and regain the focus even if it already
    // had it, so that the search as one types is switched on again.
    grilleAffichee()->setFocus();
    Edit3->setFocus();
}

void TForm3::RichEdit1SelectionChange() {
    // Moving the caret can itself change the selection; with the signals blocked this handler is
    // not entered again.
    const QSignalBlocker b(RichEdit1);
    RichEdit1->moveCursorToStart();
}

void TForm3::Exporterleconcordancier1Click() { exportFoundUnits(); }

void TForm3::Imprimer1Click() {
    if (!::resultatsAJour(this)) return;
    // The header row is not a form: a grid of 251 rows offers 250 forms, and the callback gets the
    // number chosen plus one for the header.
    demanderImpression(grilleAffichee()->nombreLignes() - 1, [this](int n) { ImprimerFormesCompletes(n); });
}

void TForm3::ImprimerFormesCompletes(int n) {
    // Tested again because the results may have changed while the print dialog was open.
    if (!::resultatsAJour(this)) return;
    imprimerGrille(*grilleAffichee(), miseEnPageFormesCompletes(page() == 1), n);
}

// Registers the maker of this view under its command. The view is created without a parent, and
// the pointer goes to whoever calls the maker.
void enregistrerVueFormesCompletes(Session& session) {
    session.fabriques[rirazuz::Commande::FormesCompletes] = [](Session& s, const DemandeVue& d) -> TVue* {
        return new TForm3(s, d);
    };
}
