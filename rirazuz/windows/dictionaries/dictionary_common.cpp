/*
 * Holds the behaviour shared by the dictionary views: two tabbed word grids, a search field, a
 * list of chosen forms and a concordance pane. The methods of VueDictionnaire lean on the free
 * functions further down, which build and place the controls and run the search. A view must call
 * the make methods first, since later methods use the controls mostly unchecked. The menu check
 * marks record the current mode. A search goes through ecrireConcordance and lancerConcordance,
 * which fill the pane, concordance_ and unitesTrouvees_; the exports read those two, and a hint
 * empties them.
 */
#include "dictionary_common.h"

#include "rirazuz/windows/shell/view_window.h"

#include "concordance_export.h"
#include "rirazuz/windows/class_views/class_view_parts.h"
#include "concordance_progress.h"
#include "widgets/dialog_service.h"
#include "dictionary_grid.h"
#include "rirazuz/windows/output/print_export_dialogs.h"
#include "rirazuz/core/result_names.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/windows/shell/file_messages.h"
#include "rirazuz/windows/shell/session.h"
#include "styled_text.h"
#include "rirazuz/windows/output/table_printing.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include "platform/file_read.h"
#include "platform/files.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

// The tool bar takes the top of the window: the controls are placed from
// its bottom edge.
constexpr int kHaut = 44;

}  // namespace

// showZoom creates the zoom window without a parent, so Qt does not delete it along with this
// view.
VueDictionnaire::~VueDictionnaire() {
    if (zoom_) zoom_->deleteLater();
}

bool VueDictionnaire::modeMultiple() const { return ConcordanceMultiple1->isChecked(); }
bool VueDictionnaire::modeEnLigne() const { return EnLigneUCE1->isChecked(); }

// An empty result means the view has already shown the message and been told to close, so the
// caller must stop there. The damage check runs only after a successful read, which keeps the user
// from getting two messages for one file.
std::optional<std::vector<rirazuz::CleCategorie>> VueDictionnaire::lireClesOuFermer(const TraitementOuvert& t) {
    const std::string fichierCles = t.dossierAnalyse + std::string(rirazuz::noms::kListeCles);
    auto cles = rirazuz::LireCles(fichierCles);
    if (!cles) {
        messageFichierIllisible(this, fichierCles);
        close();
    } else {
        // An empty or damaged list would leave categories unnamed without a word.
        signalerListeClesEndommagee(this, t.dossierAnalyse);
    }
    return cles;
}

// Does nothing when the session has no print dialog. The number the dialog answers is raised by
// one before it reaches imprimer: 4 arrives as 5.
void VueDictionnaire::demanderImpression(int formes, std::function<void(int)> imprimer) {
    if (!session().impdic) return;
    session().impdic->ouvrir(this, formes, [imprimer](int n) { imprimer(n + 1); });
}

// The cell reader holds a pointer to the grid, not a copy, so the grid must live as long as the
// printing reads it. With no open treatment the folder is passed as an empty string.
void VueDictionnaire::imprimerGrille(const GrilleDictionnaire& grille, const MiseEnPageImpression& mise, int n) {
    const GrilleDictionnaire* g = &grille;
    ImprimerTableauVue(
        this, mise, [g](int c, int r) { return g->cellule(c, r); }, n, g->nombreLignes(),
        traitement() ? u8(traitement()->dossierAnalyse) : QString());
}

// Exports the units that ecrireConcordance left in unitesTrouvees_. The view closes only when the
// export reports that the units are absent; other outcomes leave it open.
void VueDictionnaire::exportFoundUnits() {
    if (!::resultatsAJour(this)) return;
    const TraitementOuvert* t = traitement().get();
    if (!t) return;
    if (ExporterConcordancier(this, *t, unitesTrouvees_, QString(), session().progression) ==
        IssueExport::UnitesAbsentes)
        close();
}

GrilleDictionnaire* VueDictionnaire::grilleAffichee() const {
    return tabs_->currentIndex() == 0 ? fullWordsGrid_ : toolWordsGrid_;
}

int VueDictionnaire::page() const { return tabs_->currentIndex(); }

// Returns the list itself, not a copy, so sortShownList reorders the view's own data. Page 0 is
// the full words, as in grilleAffichee; the two tests must stay in step.
std::vector<rirazuz::EntreeDictionnaire>& VueDictionnaire::listeAffichee() {
    return page() == 0 ? motsPleins_ : motsOutils_;
}

void VueDictionnaire::refreshGrids() {
    fullWordsGrid_->rafraichir();
    toolWordsGrid_->rafraichir();
}

// Both callbacks are called without a test when the field gains or loses focus, so neither may be
// empty.
QLineEdit* VueDictionnaire::makeSearchField(QWidget* centre, const char* nom, std::function<void()> entree,
                                           std::function<void()> sortie) {
    searchField_ = champRecherche(centre, nom);
    searchField_->installEventFilter(this);
    onSearchFocusIn_ = std::move(entree);
    onSearchFocusOut_ = std::move(sortie);
    return searchField_;
}

bool VueDictionnaire::eventFilter(QObject* objet, QEvent* evenement) {
    if (filtrerEvenementsDictionnaire(objet, evenement, searchField_, StringGrid3, onSearchFocusIn_, onSearchFocusOut_,
                                      [this] { StringGrid3KeyPress(); }))
        return true;
    return TVue::eventFilter(objet, evenement);
}

// The grids come back through the caller's references and are also kept here, so the shared
// methods and the caller work on the same two objects.
QTabWidget* VueDictionnaire::makeTabs(QWidget* centre, const char* nom, GrilleDictionnaire*& pleins,
                                          const char* nomPleins, GrilleDictionnaire*& outils,
                                          const char* nomOutils) {
    tabs_ = ongletsDictionnaire(centre, nom, pleins, nomPleins, outils, nomOutils);
    fullWordsGrid_ = pleins;
    toolWordsGrid_ = outils;
    return tabs_;
}

void VueDictionnaire::makeConcordanceCaption(QWidget* centre, QLineEdit*& mots, const char* nomMots,
                                              const char* texte, QLineEdit*& forme, const char* nomForme,
                                              int xForme) {
    creerLegende(centre, mots, nomMots, texte, forme, nomForme, xForme);
    captionWords_ = mots;
    captionForm_ = forme;
}

// Builds the multiple mode controls and leaves them hidden. The last call touches Button3 and
// Button4 without a null test, and neither is set here by name, so both must be set by then, for
// instance by being passed as ajout and retrait. Clicks on ajout, Button1 and Button2 are not
// connected here; retrait shares the double-click handler of the grid.
void VueDictionnaire::makeMultipleModeControls(QWidget* centre, int xPanneau, int largeurPanneau,
                                                      int colonnes, int largeurGrille, int xBoutons,
                                                      QPushButton*& ajout, const char* nomAjout,
                                                      QPushButton*& retrait, const char* nomRetrait) {
    Panel1 = panneauSelection(centre, xPanneau, largeurPanneau);
    StringGrid3 = grilleSelection(Panel1, colonnes, largeurGrille);
    StringGrid3->installEventFilter(this);
    connect(StringGrid3, &QTableWidget::cellClicked, this, &VueDictionnaire::StringGrid3Click);
    connect(StringGrid3, &QTableWidget::cellDoubleClicked, this, &VueDictionnaire::StringGrid3DblClick);
    ajout = boutonSelection(centre, nomAjout, "&>>", xBoutons, 144);
    retrait = boutonSelection(centre, nomRetrait, "&<<", xBoutons, 176);
    Button2 = boutonSelection(centre, "Button2", "&Raz", xBoutons, 288);
    Button1 = boutonSelection(centre, "Button1", "&Ok", xBoutons, 320);
    Button1->setDefault(true);
    connect(retrait, &QPushButton::clicked, this, &VueDictionnaire::StringGrid3DblClick);
    RadioGroup1 = groupeEtOu(centre, xBoutons, et_, ou_);
    showMultipleModeControls(false);
}

void VueDictionnaire::showMultipleModeControls(bool visible) {
    for (QWidget* w : std::initializer_list<QWidget*>{Panel1, Button1, Button2, Button3, Button4, RadioGroup1})
        w->setVisible(visible);
}

void VueDictionnaire::makeProgressDialog() {
    Form36 = new TForm36(this);
    Form36->setWindowFlag(Qt::Window);
}

// Lines the buttons up over the columns of the shown grid, just under the tab bar. Each button is
// one pixel wider than its column and the next starts where it ends: from x = 3, columns of 100
// and 60 give buttons at 3 (width 101) and 104 (width 61). There must be no more buttons than
// columns.
void VueDictionnaire::placeSortButtons(const std::vector<QPushButton*>& boutons, int x) {
    GrilleDictionnaire* g = grilleAffichee();
    const int y = tabs_->geometry().y() + tabs_->tabBar()->sizeHint().height() + 1;
    for (std::size_t k = 0; k < boutons.size(); ++k) {
        const int largeur = g->columnWidth(static_cast<int>(k)) + 1;
        boutons[k]->setGeometry(x, y, largeur, 22);
        boutons[k]->show();
        // The tabs cover the same area, so the button has to be brought in front of them.
        boutons[k]->raise();
        x += largeur;
    }
}

// Sorts only the list of the shown tab; the other keeps its order. The grids are refreshed after
// the sort so that they show the new order.
void VueDictionnaire::sortShownList(QPushButton* const* boutons, std::size_t n, std::size_t i,
                                 rirazuz::ColonneDictionnaire colonne, bool ascendant) {
    poserGlypheTri(boutons, n, i, session().dossierDemarrage, ascendant);
    rirazuz::TrierDictionnaire(listeAffichee(), colonne, ascendant);
    refreshGrids();
}

// Ignored while a search is active, or when the row comes from the grid of a tab that is not
// shown.
void VueDictionnaire::copyChosenForm(int pageGrille, int ligne) {
    if (rechercheActive_ || page() != pageGrille) return;
    recopierForme(searchField_, pageGrille == 0 ? *fullWordsGrid_ : *toolWordsGrid_, ligne);
}

// Puts a bold black hint in the pane in place of a concordance. The text comes in as UTF-8 and is
// converted to cp1252 for the styled text. Clearing concordance_ also leaves nothing of the
// previous search to send to the archive.
void VueDictionnaire::indication(const char* texte) {
    rirazuz::TexteStyle t;
    t.ajouter(cp1252::from_utf8(texte), rirazuz::Couleur::Noir, true);
    RichEdit1->setLineWrapMode(ConcordancePane::WidgetWidth);
    ecrireTexteStyle(RichEdit1, t, 12);
    concordance_ = {};
    // The export takes what the pane shows: no unit under a hint.
    unitesTrouvees_.clear();
}

void VueDictionnaire::centreCaption() { placerLegende(captionWords_, captionForm_, width()); }

// The window is created on first use and then reused; its export action and content are replaced
// at each call, so they match the view's present state.
void VueDictionnaire::showZoom(int numero, std::function<void()> exporter) {
    if (!zoom_) zoom_ = new TZoom();
    zoom_->exporter = std::move(exporter);
    zoom_->remplir(RichEdit1, {session().legende, captionWords_->text(), captionForm_->text()}, numero);
}

// The argument is the total extra width wanted, not a step, and the view only grows. With 40
// already gained, a call with 100 widens everything by 60, and a later call with 80 does nothing.
void VueDictionnaire::elargir(int extra) {
    if (extra <= elargissement_) return;
    const int d = extra - elargissement_;
    elargissement_ = extra;
    setFixedSize(width() + d, height());
    // Just one of the two tab resizes runs, depending on the mode, so the tabs gain d once.
    if (!modeMultiple()) tabs_->resize(tabs_->width() + d, tabs_->height());
    for (QWidget* w : {static_cast<QWidget*>(RichEdit1), static_cast<QWidget*>(Splitter1)})
        if (w) w->resize(w->width() + d, w->height());
    // The controls of the multiple mode keep to the right of the tabs,
    // which take the width gained there too.
    for (QWidget* w : std::initializer_list<QWidget*>{Panel1, Button1, Button2, Button3, Button4, RadioGroup1})
        if (w) w->move(w->x() + d, w->y());
    if (modeMultiple()) tabs_->resize(tabs_->width() + d, tabs_->height());
}

// Returns false and changes nothing when the mode is already on. The width gained through elargir
// is added to the requested tab width, otherwise entering the mode would undo the widening.
bool VueDictionnaire::enterMultipleMode(int largeurOnglets) {
    if (!choisirModeMultiple(ConcordanceMultiple1, ConcordanceSimple1, EnColonne1, EnLigneUCE1)) return false;
    tabs_->resize(largeurOnglets + elargissement_, tabs_->height());
    showMultipleModeControls(true);
    selectionVersGrille();
    RichEdit1->show();
    return true;
}

void VueDictionnaire::showMultipleModeCaption(const char* texteIndication) {
    indication(texteIndication);
    captionForm_->clear();
    captionWords_->setText(u8("Concordancier des formes :"));
}

// The block runs only when multiple mode is being left; between the two simple layouts the check
// marks alone change. The hint and the captions are reset in every case, even when the chosen
// layout was already on, so the previous concordance is dropped.
void VueDictionnaire::choisirModeSimple(QAction* choisie, QAction* autre) {
    if (choisirDisposition(choisie, autre, ConcordanceSimple1)) {
        ConcordanceSimple1->setChecked(true);
        ConcordanceMultiple1->setChecked(false);
        showMultipleModeControls(false);
        // 582 is the width that ongletsDictionnaire gives the tabs at the start.
        tabs_->resize(582 + elargissement_, tabs_->height());
        quitterMultiple();
    }
    indication(simpleModeHint());
    captionForm_->clear();
    captionWords_->setText(u8("Concordancier de la forme :"));
}

// Rebuilds the grid from selection_, with one blank row at the end: three forms give four rows,
// and an empty selection still gives one. Column 0 takes the first text of the pair and any
// further column the second. setItem deletes the item it replaces, so repeated calls do not pile
// up items.
void VueDictionnaire::selectionVersGrille() {
    const int n = static_cast<int>(selection_.size());
    StringGrid3->setRowCount(n + 1);
    for (int i = 0; i <= n; ++i) {
        const bool vide = i == n;
        const auto& s = vide ? std::pair<QString, QString>() : selection_[static_cast<std::size_t>(i)];
        for (int c = 0; c < StringGrid3->columnCount(); ++c)
            StringGrid3->setItem(i, c, new QTableWidgetItem(c == 0 ? s.first : s.second));
    }
}

void VueDictionnaire::clearSelection() {
    selection_.clear();
    selectionVersGrille();
}

// Compares the whole text exactly, so case and surrounding spaces count.
bool VueDictionnaire::inSelection(const QString& texte) const {
    return std::any_of(selection_.begin(), selection_.end(), [&texte](const auto& s) { return s.first == texte; });
}

// The et button decides both the word shown and the link used in the search, so the caption
// matches the result: forms a and b without it give "a ou b" and Liaison::Ou. The caption is set
// before it is centred because its width depends on its text.
void VueDictionnaire::runSelectionConcordance(const TraitementOuvert& t, const std::vector<std::string>& cles,
                                           const QStringList& formes) {
    const bool et = et_->isChecked();
    captionForm_->setText(formes.join(et ? u8(" et ") : u8(" ou ")));
    centreCaption();
    ecrireConcordance(this, t, *Form36, RichEdit1, cles, et ? rirazuz::Liaison::Et : rirazuz::Liaison::Ou,
                      rirazuz::Disposition::Lignes, concordance_, unitesTrouvees_);
}

// ------------------------------------------------------ the shared handlers

void VueDictionnaire::StringGrid3Click() { Loupe->setEnabled(true); }

// The current row may be -1 when no cell is current, or the blank last row, whose index equals the
// size of selection_. The grid is rebuilt only when retirerSelection reports a change.
void VueDictionnaire::StringGrid3DblClick() {
    if (retirerSelection(selection_, StringGrid3->currentRow())) selectionVersGrille();
}

void VueDictionnaire::StringGrid3KeyPress() { StringGrid3DblClick(); }

void VueDictionnaire::EnColonne1Click() { choisirModeSimple(EnColonne1, EnLigneUCE1); }
void VueDictionnaire::EnLigneUCE1Click() { choisirModeSimple(EnLigneUCE1, EnColonne1); }

void VueDictionnaire::Enregistrersous1Click() {
    if (!::resultatsAJour(this)) return;
    // The grid is looked up when the callback runs, so the tab shown at that moment is the one
    // copied. The copy is kept in copieGrille_ because the dialog receives only a bare pointer.
    enregistrerGrille(this, session(), [this] { return grilleAffichee(); }, copieGrille_);
}

void VueDictionnaire::Envoyerverslarchiveconcordance1Click() {
    if (!::resultatsAJour(this)) return;
    const TraitementOuvert* t = traitement().get();
    if (!t) return;
    EnvoyerVersArchiveConcordance(this, *t, session().legende, captionWords_->text() + captionForm_->text(),
                                  concordance_);
}

void VueDictionnaire::Fermer1Click() { close(); }

// Brings the view back to simple mode in columns. EnColonne1Click also writes the hint into the
// pane, so it must come after the clear, which would otherwise wipe it.
void VueDictionnaire::FormClose() {
    RichEdit1->clear();
    Splitter1->hide();
    EnColonne1Click();
    unitesTrouvees_.clear();
    if (Form36) Form36->close();
}

QFont courierGras(int pixels) {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

// A read-only line edit used as a label: no frame, no keyboard focus and a grey background.
QLineEdit* etiquetteConcordance(QWidget* parent, const char* nom, const QColor& couleur) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setReadOnly(true);
    e->setFrame(false);
    e->setFont(courierGras(12));
    e->setFocusPolicy(Qt::NoFocus);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QColor(240, 240, 240));
    p.setColor(QPalette::Text, couleur);
    e->setPalette(p);
    return e;
}

// Prefers the image in the start folder and falls back to the built-in triangle when the file is
// absent or cannot be loaded, so a sort button always gets a glyph.
QIcon glypheTri(const std::string& dossierDemarrage, bool haut) {
    const std::string fichier =
        fsx::resolve(dossierDemarrage + "/tvr/images/" + (haut ? "trianglehaut.bmp" : "trianglebas.bmp"));
    QPixmap image;
    if (fsx::is_file(fichier) && image.load(QString::fromStdString(fichier))) return QIcon(image);
    return haut ? triangleHaut() : triangleBas();
}

// Centres the two captions side by side as one block. The form's width is its length times the
// font size: 6 characters at 12 pixels give 72. With mots 205 wide in a window of 590, the left
// edge is 295 - 138 = 157 and the form starts at 362. An empty form keeps 10 pixels, and the left
// edge stays at 50 or more, clear of the magnifier, which ends at 41.
void placerLegende(QLineEdit* mots, QLineEdit* forme, int largeurFenetre) {
    // pixelSize is -1 for a font set in points, hence the fallback to the point size.
    const int taille = forme->font().pixelSize() > 0 ? forme->font().pixelSize() : forme->font().pointSize();
    forme->setFixedWidth(std::max(10, static_cast<int>(forme->text().size()) * taille));
    const int gauche = std::max(50, largeurFenetre / 2 - (forme->width() + mots->width()) / 2);
    mots->move(gauche, mots->y());
    forme->move(gauche + mots->width(), forme->y());
    // With the cursor at the start, a text too long for its field shows its beginning, not its
    // end.
    mots->setCursorPosition(0);
    forme->setCursorPosition(0);
}

void messageFichierIllisible(QWidget* parent, const std::string& chemin) {
    // The system's reason where it gives one (absent, a folder, no
    // permission, refused by the seals), in the form of the other views'
    // boxes.
    const std::string raison = rirazuz::raisonLecture(chemin);
    messageFichierEndommage(parent,
                            raison.empty() ? u8("Le fichier ne peut pas être lu : la vue n'en montre rien.")
                                           : texteNonLu(raison, u8("la vue n'en montre rien.")),
                            chemin);
}


// The copy has both a Qt parent and a unique_ptr. Deleting it through the pointer removes it from
// the parent, but the pointer must be released before the parent deletes its children; a member of
// the parent's own class meets that order.
std::unique_ptr<QTableWidget> copierGrille(const GrilleDictionnaire& grille, QWidget* parent) {
    const int colonnes = grille.model()->columnCount();
    auto copie = std::make_unique<QTableWidget>(grille.nombreLignes(), colonnes, parent);
    copie->hide();
    for (int r = 0; r < grille.nombreLignes(); ++r)
        for (int c = 0; c < colonnes; ++c) copie->setItem(r, c, new QTableWidgetItem(grille.cellule(c, r)));
    return copie;
}

std::string fichierUnites(const TraitementOuvert& t) { return t.fichierResultat(rirazuz::noms::kUce); }

// Both are needed: the corpus in memory, and its unit file still on disk.
bool unitesLues(const TraitementOuvert& t) { return t.corpus && fsx::is_file(fsx::resolve(fichierUnites(t))); }

// No separator is added, so dossierAnalyse must already end with one.
std::string fichierDictionnaire(const TraitementOuvert& t) {
    return t.dossierAnalyse + std::string(rirazuz::noms::kDictionnaire);
}

// Runs the search and writes its text into the pane. An empty optional means the dictionary could
// not be read and the user has been told; ecrireConcordance then closes the view. A missing corpus
// is milder: the pane is cleared and an empty result comes back, so the view stays open. The file
// is tested before the progress dialog appears, so that case shows only the message.
std::optional<rirazuz::ResultatConcordance> lancerConcordance(QWidget* vue, const TraitementOuvert& t,
                                                              TForm36& progres, ConcordancePane* pane,
                                                              const std::vector<std::string>& textes,
                                                              rirazuz::Liaison liaison, int classe,
                                                              rirazuz::Disposition disposition) {
    const std::string dico = fichierDictionnaire(t);
    if (!fsx::is_file(fsx::resolve(dico))) {
        messageFichierIllisible(vue, dico);
        return std::nullopt;
    }
    // A treatment whose unit file was missing has no corpus in memory.
    if (!t.corpus) {
        direUnitesAbsentes(vue, fichierUnites(t));
        pane->clear();
        return rirazuz::ResultatConcordance{};
    }
    progres.commencer(u8(t.totalUce));
    auto r = rirazuz::ConstruireConcordance(dico, t.corpus.get(), textes, liaison, classe, disposition,
                                            progres.suivi());
    // Closed before the result is tested, so the progress dialog does not stay open behind an
    // error message.
    progres.close();
    if (!r) {
        messageFichierIllisible(vue, dico);
        return std::nullopt;
    }
    // Only a TVue has a session to take the progress display from; any other widget passes a null
    // pointer.
    const auto* v = dynamic_cast<const TVue*>(vue);
    remplirTexteStyle(pane, 10, r->texte, {v ? v->session().progression : nullptr, u8(" Recherche concordance"), {}});
    return r;
}

// On failure the view closes and concordance and unites keep their old values. When the corpus is
// missing, the empty result overwrites both, so nothing from an earlier search can be exported.
// The wrap mode is set before the text is written: the Lignes layout wraps at the pane's width,
// while other layouts keep their lines whole and scroll sideways.
void ecrireConcordance(QWidget* vue, const TraitementOuvert& t, TForm36& progres, ConcordancePane* pane,
                       const std::vector<std::string>& textes, rirazuz::Liaison liaison,
                       rirazuz::Disposition disposition, rirazuz::TexteStyle& concordance,
                       rirazuz::UnitesTrouvees& unites) {
    pane->setLineWrapMode(disposition == rirazuz::Disposition::Lignes ? ConcordancePane::WidgetWidth
                                                                       : ConcordancePane::NoWrap);
    auto r = lancerConcordance(vue, t, progres, pane, textes, liaison, 0, disposition);
    if (!r) {
        vue->close();
        return;
    }
    concordance = r->texte;
    unites = rirazuz::unitesDeSelection(r->selection);
}

QLineEdit* champRecherche(QWidget* parent, const char* nom) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    // Vertical positions are written as measured from the top of the window, tool bar included;
    // taking off kHaut turns 48 into 4.
    e->setGeometry(168, 48 - kHaut, 137, 22);
    return e;
}

QPushButton* boutonChercher(QWidget* parent, const char* nom) {
    auto* b = new QPushButton(u8("&Chercher"), parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(320, 48 - kHaut, 75, 24);
    b->setDefault(true);
    return b;
}

// The grids are created without a parent; addTab hands them to the tab widget, which then owns
// them.
QTabWidget* ongletsDictionnaire(QWidget* parent, const char* nom, GrilleDictionnaire*& pleins,
                                const char* nomPleins, GrilleDictionnaire*& outils, const char* nomOutils) {
    auto* onglets = new QTabWidget(parent);
    onglets->setObjectName(QString::fromLatin1(nom));
    onglets->setGeometry(0, 80 - kHaut, 582, 313);
    pleins = new GrilleDictionnaire(QString::fromLatin1(nomPleins));
    outils = new GrilleDictionnaire(QString::fromLatin1(nomOutils));
    onglets->addTab(pleins, u8("Mots pleins"));
    onglets->addTab(outils, u8("Mots outils"));
    for (GrilleDictionnaire* g : {pleins, outils}) g->setFrameShape(QFrame::NoFrame);
    return onglets;
}

QPushButton* boutonTri(QWidget* parent, const char* titre, int numero) {
    auto* b = new QPushButton(u8(titre), parent);
    b->setObjectName(QStringLiteral("BitBtn%1").arg(numero));
    b->setLayoutDirection(Qt::RightToLeft);  // the glyph right of the caption
    b->setFont(policeVue(11));
    // A click on a sort button leaves the keyboard focus where it was, so it does not set off the
    // search field's focus-out callback.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Disabled at first; StringGrid3Click is one of the places that enable it.
QToolButton* boutonLoupe(QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("Loupe"));
    b->setGeometry(5, 397 - kHaut, 36, 30);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setToolTip(u8("Zoom"));
    b->setEnabled(false);
    return b;
}

// Starts at 432, where the separator placed at 429 with a height of 3 ends. The scroll bar is
// always shown, so the width left for the text does not change with its length.
ConcordancePane* paneConcordance(QWidget* parent, int pixels) {
    auto* e = new ConcordancePane(parent);
    e->setObjectName(QStringLiteral("RichEdit1"));
    e->setGeometry(0, 432 - kHaut, 582, 161);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setFont(courierGras(pixels));
    return e;
}

QFrame* separateurConcordance(QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setObjectName(QStringLiteral("Splitter1"));
    f->setGeometry(0, 429 - kHaut, 582, 3);
    f->setFrameShape(QFrame::HLine);
    return f;
}

// Ends level with the tabs at their starting height: 100 + 293 and 80 + 313 both give 393.
QFrame* panneauSelection(QWidget* parent, int x, int largeur) {
    auto* f = new QFrame(parent);
    f->setObjectName(QStringLiteral("Panel1"));
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    f->setGeometry(x, 100 - kHaut, largeur, 293);
    return f;
}

// The single starting row is the blank one that selectionVersGrille keeps at the end. Whole rows
// are selected, one at a time, because a removal acts on the current row.
QTableWidget* grilleSelection(QFrame* panneau, int colonnes, int largeur) {
    auto* g = new QTableWidget(1, colonnes, panneau);
    g->setObjectName(QStringLiteral("StringGrid3"));
    g->setGeometry(4, 4, largeur, 285);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(18);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setFont(policeVue(11));
    return g;
}

QPushButton* boutonSelection(QWidget* parent, const char* nom, const char* titre, int x, int y) {
    auto* b = new QPushButton(u8(titre), parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(x, y - kHaut, 75, 25);
    return b;
}

// Radio buttons exclude each other within one parent, so the pair gets a frame of its own. "ou" is
// checked at the start, which makes it the link used until the user picks the other.
QFrame* groupeEtOu(QWidget* parent, int x, QRadioButton*& et, QRadioButton*& ou) {
    auto* groupe = new QFrame(parent);
    groupe->setObjectName(QStringLiteral("RadioGroup1"));
    groupe->setGeometry(x, 216 - kHaut, 75, 60);
    et = new QRadioButton(u8("et"), groupe);
    et->setObjectName(QStringLiteral("et"));
    et->setGeometry(8, 6, 60, 20);
    ou = new QRadioButton(u8("ou"), groupe);
    ou->setObjectName(QStringLiteral("ou"));
    ou->setGeometry(8, 32, 60, 20);
    ou->setChecked(true);
    return groupe;
}

// xForme is only a starting place: placerLegende later moves both captions and resizes the form,
// while mots keeps its 205 pixels.
void creerLegende(QWidget* parent, QLineEdit*& mots, const char* nomMots, const char* texte, QLineEdit*& forme,
                  const char* nomForme, int xForme) {
    mots = etiquetteConcordance(parent, nomMots, Qt::black);
    mots->setGeometry(56, 403 - kHaut, 205, 20);
    mots->setText(u8(texte));
    forme = etiquetteConcordance(parent, nomForme, Qt::red);
    forme->setGeometry(xForme, 403 - kHaut, 300, 20);
}

// Qt flips a checkable action before it emits triggered. The slot connected here flips it back, so
// the click handlers see the state from before the click and set the marks themselves. Slots run
// in the order of connection, so this must be called before those handlers are connected.
void cocherMenuConcordance(const MenuConcordance& m) {
    m.simple->setCheckable(true);
    m.simple->setChecked(true);
    m.enColonne->setCheckable(true);
    m.enColonne->setChecked(true);
    m.enLigne->setCheckable(true);
    m.multiple->setCheckable(true);
    for (QAction* a : {m.enColonne, m.enLigne, m.multiple})
        QObject::connect(a, &QAction::triggered, a, [a] { a->setChecked(!a->isChecked()); });
}

// At most one button carries a glyph. The index i must be below n, as the last line uses it
// unchecked.
void poserGlypheTri(QPushButton* const* boutons, std::size_t n, std::size_t i, const std::string& dossierDemarrage,
                    bool haut) {
    for (std::size_t k = 0; k < n; ++k)
        if (k != i) boutons[k]->setIcon(QIcon());
    boutons[i]->setIcon(glypheTri(dossierDemarrage, haut));
}

// Focus changes are only observed: false is returned, so the field still handles them itself.
// Return and Enter on the selection grid are consumed after valider, and the grid does not see
// them.
bool filtrerEvenementsDictionnaire(QObject* objet, QEvent* evenement, QLineEdit* recherche,
                                   QTableWidget* selection, const std::function<void()>& entree,
                                   const std::function<void()>& sortie, const std::function<void()>& valider) {
    if (objet == recherche) {
        if (evenement->type() == QEvent::FocusIn) entree();
        if (evenement->type() == QEvent::FocusOut) sortie();
    }
    if (objet == selection && evenement->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evenement)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            valider();
            return true;
        }
    }
    return false;
}

// Signals are blocked so that filling the field from a grid does not run the handlers meant for
// typing.
void recopierForme(QLineEdit* recherche, const GrilleDictionnaire& grille, int ligne) {
    const QSignalBlocker b(recherche);
    recherche->setText(grille.cellule(0, ligne).trimmed());
}

// Returns true only when the click leaves multiple mode. A layout already checked gives false with
// no change; in simple mode the marks are swapped, again with false. In the true case autre needs
// no unchecking, since choisirModeMultiple cleared both layouts on entry.
bool choisirDisposition(QAction* choisie, QAction* autre, QAction* simple) {
    if (choisie->isChecked()) return false;
    choisie->setChecked(true);
    if (!simple->isChecked()) return true;
    autre->setChecked(false);
    return false;
}

bool choisirModeMultiple(QAction* multiple, QAction* simple, QAction* enColonne, QAction* enLigne) {
    if (multiple->isChecked()) return false;
    multiple->setChecked(true);
    simple->setChecked(false);
    enColonne->setChecked(false);
    enLigne->setChecked(false);
    return true;
}

// The copy is made only when the dialog calls back. The callback holds copie by reference, so its
// owner must outlive the dialog's use of it, and each new call frees the previous copy along with
// any pointer still held to it. Nothing happens without an export dialog in the session.
void enregistrerGrille(QWidget* vue, Session& session, std::function<GrilleDictionnaire*()> grille,
                       std::unique_ptr<QTableWidget>& copie) {
    if (!session.exp) return;
    session.exp->ouvrir(vue, grille()->nombreLignes() - 1, [vue, grille, &copie]() -> const QTableWidget* {
        copie = copierGrille(*grille(), vue);
        return copie.get();
    });
}
