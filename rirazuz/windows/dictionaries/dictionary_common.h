// What the two dictionary views share: the controls they build alike, the
// sort glyphs, the placement of the concordance caption, the concordance over
// the loaded corpus run with its progress dialog, the switches between the
// simple and the multiple mode, and the file messages.
#pragma once

#include "rirazuz/core/concordance.h"
#include "rirazuz/core/dictionaries.h"
#include "rirazuz/core/treatment.h"
#include "rirazuz/windows/shell/file_messages.h"
#include "rirazuz/windows/shell/view_window.h"
#include "widgets/window_text.h"
#include "zoom_window.h"

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class GrilleDictionnaire;
class QAction;
class QEvent;
class QFrame;
class QLineEdit;
class QObject;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;
class Session;
class TForm36;
struct MiseEnPageImpression;

// What the two dictionary views hold alike: the lists of their two tabs, the
// concordance pane with its caption, the controls and the selection of the
// multiple mode, the modes of the menu "Concordancier", and the handlers that
// do the same in both.
class VueDictionnaire : public TVue {
    Q_OBJECT

public:
    using TVue::TVue;
    ~VueDictionnaire() override;

    // The lists shown, in grid order ("Mots pleins", "Mots outils").
    const std::vector<rirazuz::EntreeDictionnaire>& motsPleins() const { return motsPleins_; }
    const std::vector<rirazuz::EntreeDictionnaire>& motsOutils() const { return motsOutils_; }
    const rirazuz::UnitesTrouvees& unitesTrouvees() const { return unitesTrouvees_; }
    // The concordance written last (the archive sends it).
    const rirazuz::TexteStyle& concordance() const { return concordance_; }
    TZoom* zoom() const { return zoom_; }
    TForm36* progres() const { return Form36; }
    bool modeMultiple() const;
    bool modeEnLigne() const;
    // The grid of the page shown, and the page (0 "Mots pleins").
    GrilleDictionnaire* grilleAffichee() const;
    int page() const;

public slots:
    void StringGrid3Click();
    void StringGrid3DblClick();  // also "&<<"
    void StringGrid3KeyPress();  // the Enter key
    void EnColonne1Click();
    void EnLigneUCE1Click();
    void Enregistrersous1Click();
    void Envoyerverslarchiveconcordance1Click();
    void Fermer1Click();

protected:
    void FormClose() override;
    // Widens the view, its tabs in the simple mode, its concordance pane
    // and its separator to `extra` pixels beyond their width of the layout
    // (never narrower than they are).
    void elargir(int extra);
    int elargissement_ = 0;
    // The focus of the search field; Enter in the selection grid.
    bool eventFilter(QObject* objet, QEvent* evenement) override;

    // The category keys of the treatment; the message and the closing of the
    // view when they cannot be read.
    std::optional<std::vector<rirazuz::CleCategorie>> lireClesOuFermer(const TraitementOuvert& t);
    // "Imprimer": the dialog asks how many of the `formes` forms to print;
    // `imprimer` gets that number plus the header row.
    void demanderImpression(int formes, std::function<void(int)> imprimer);
    // The first n rows (header included) of a grid.
    void imprimerGrille(const GrilleDictionnaire& grille, const MiseEnPageImpression& mise, int n);
    // "Exporter le concordancier": the units of the concordance the pane
    // shows; the view closes when the unit file is missing.
    void exportFoundUnits();

    // The controls whose roles both views share, kept for the handlers
    // above: the search field (`entree` and `sortie` run as it takes and
    // loses the focus, which starts and ends the search as one types), the
    // tabs over the two grids, the concordance caption (`mots` the black
    // text, `forme` the red one).
    QLineEdit* makeSearchField(QWidget* centre, const char* nom, std::function<void()> entree,
                              std::function<void()> sortie);
    QTabWidget* makeTabs(QWidget* centre, const char* nom, GrilleDictionnaire*& pleins, const char* nomPleins,
                             GrilleDictionnaire*& outils, const char* nomOutils);
    void makeConcordanceCaption(QWidget* centre, QLineEdit*& mots, const char* nomMots, const char* texte,
                                 QLineEdit*& forme, const char* nomForme, int xForme);
    // The menu "Concordancier": the submenu "Concordance Simple" ("En
    // Colonne" checked, "En Ligne (UCE)") and "Concordance Multiple", whose
    // handler `multiple` is the view's own.
    template <class Vue>
    void makeConcordanceMenu(QMenu* menu, void (Vue::*multiple)());
    // The frame of the selection with its grid (`colonnes` columns, the
    // caller sets their header), the buttons "&>>" (`ajout`), "&<<"
    // (`retrait`), "&Raz", "&Ok" at x, the group "et" / "ou"; all hidden.
    // "&<<" and the grid's clicks are wired here, the other buttons by the
    // caller.
    void makeMultipleModeControls(QWidget* centre, int xPanneau, int largeurPanneau, int colonnes, int largeurGrille,
                                 int xBoutons, QPushButton*& ajout, const char* nomAjout, QPushButton*& retrait,
                                 const char* nomRetrait);
    void showMultipleModeControls(bool visible);
    // The progress dialog of the concordances, a window of its own.
    void makeProgressDialog();

    std::vector<rirazuz::EntreeDictionnaire>& listeAffichee();
    void refreshGrids();
    // The sort buttons over the columns of the grid shown, from x, one per
    // column from the first; the caller hides the others.
    void placeSortButtons(const std::vector<QPushButton*>& boutons, int x);
    // Sorts the list shown by `colonne`, marks button i of `boutons` and
    // refills the grids.
    void sortShownList(QPushButton* const* boutons, std::size_t n, std::size_t i, rirazuz::ColonneDictionnaire colonne,
                    bool ascendant);
    // The search field takes the form of the row chosen on page `pageGrille`
    // while no search runs and that page is shown.
    void copyChosenForm(int pageGrille, int ligne);

    // The hint written in the pane (12 points, wrapped); no concordance is
    // kept.
    void indication(const char* texte);
    // The caption centred under the grids.
    void centreCaption();
    // The zoom window over the pane, under the caption; `exporter` is its
    // export command.
    void showZoom(int numero, std::function<void()> exporter);
    // "Concordance Multiple" chosen: when the mode was not on yet, the tabs
    // narrow to `largeurOnglets`, the controls and the pane are shown, and
    // true is returned (the caller sets its columns).
    bool enterMultipleMode(int largeurOnglets);
    // The caption and hint of the multiple mode.
    void showMultipleModeCaption(const char* texteIndication);
    // "En Colonne" or "En Ligne (UCE)" chosen, leaving the multiple mode
    // (the view's own part in quitterMultiple) and writing the simple mode's
    // hint and caption.
    void choisirModeSimple(QAction* choisie, QAction* autre);
    virtual void quitterMultiple() = 0;
    virtual const char* simpleModeHint() const = 0;

    // The selection of the multiple mode: the entry text and, when the grid
    // shows it, its count text.
    void selectionVersGrille();
    void clearSelection();
    bool inSelection(const QString& texte) const;
    // The concordance of the selection: `cles` the searched texts, `formes`
    // the caption's forms, joined by "et" or "ou" as the group says.
    void runSelectionConcordance(const TraitementOuvert& t, const std::vector<std::string>& cles,
                              const QStringList& formes);

    std::vector<rirazuz::EntreeDictionnaire> motsPleins_;
    std::vector<rirazuz::EntreeDictionnaire> motsOutils_;
    rirazuz::UnitesTrouvees unitesTrouvees_;
    rirazuz::TexteStyle concordance_;
    std::vector<std::pair<QString, QString>> selection_;
    bool rechercheActive_ = false;

    ConcordancePane* RichEdit1 = nullptr;
    QFrame* Splitter1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QToolButton* Loupe = nullptr;
    QFrame* Panel1 = nullptr;
    QTableWidget* StringGrid3 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QWidget* RadioGroup1 = nullptr;
    QRadioButton* et_ = nullptr;
    QRadioButton* ou_ = nullptr;
    QAction* ConcordanceSimple1 = nullptr;
    QAction* EnColonne1 = nullptr;
    QAction* EnLigneUCE1 = nullptr;
    QAction* ConcordanceMultiple1 = nullptr;
    TForm36* Form36 = nullptr;
    QPointer<TZoom> zoom_;
    // A copy of the grid shown, for the save dialog of the tables.
    std::unique_ptr<QTableWidget> copieGrille_;

private:
    QLineEdit* searchField_ = nullptr;
    std::function<void()> onSearchFocusIn_;
    std::function<void()> onSearchFocusOut_;
    QTabWidget* tabs_ = nullptr;
    GrilleDictionnaire* fullWordsGrid_ = nullptr;
    GrilleDictionnaire* toolWordsGrid_ = nullptr;
    QLineEdit* captionWords_ = nullptr;
    QLineEdit* captionForm_ = nullptr;
};

// Bold "Courier New" of the concordance captions and panes.
QFont courierGras(int pixels);
// A caption of the concordance: read-only, no frame, menu colour.
QLineEdit* etiquetteConcordance(QWidget* parent, const char* nom, const QColor& couleur);

// The glyphs of the sort buttons: the pictures of "tvr/images" of the start
// folder when they are there, drawn triangles otherwise.
QIcon glypheTri(const std::string& dossierDemarrage, bool haut);

// The concordance caption: `forme` gets the width of its text times its font
// size; `mots` is placed so that the pair is centred in the window, but never
// left of 50, and `forme` right after it.
void placerLegende(QLineEdit* mots, QLineEdit* forme, int largeurFenetre);

// "Problème fichier" naming a file that cannot be read.
void messageFichierIllisible(QWidget* parent, const std::string& chemin);

// A hidden copy of a dictionary grid as the save dialog of the tables reads
// it (row 0 the header row).
std::unique_ptr<QTableWidget> copierGrille(const GrilleDictionnaire& grille, QWidget* parent);

// The unit file of the treatment ("D1_uce." + identifier).
std::string fichierUnites(const TraitementOuvert& t);
// The unit file is there and the opening read it: not one written again in
// another code page, whose words would show garbled.
bool unitesLues(const TraitementOuvert& t);
std::string fichierDictionnaire(const TraitementOuvert& t);

// The search over the loaded corpus for a view, with its progress dialog,
// written into the pane (10 points, caret at the start). nullopt when the
// dictionary cannot be read (the caller closes its view); an empty result
// without message when the treatment has no corpus in memory (the message
// of a missing unit file is shown).
std::optional<rirazuz::ResultatConcordance> lancerConcordance(QWidget* vue, const TraitementOuvert& t,
                                                              TForm36& progres, ConcordancePane* pane,
                                                              const std::vector<std::string>& textes,
                                                              rirazuz::Liaison liaison, int classe,
                                                              rirazuz::Disposition disposition);

// As lancerConcordance, the pane wrapping its lines when the units are shown
// whole and keeping the keyword-in-context lines' width; the result is kept
// in `concordance` and its units in `unites`, which the export writes. The
// view is closed when the dictionary cannot be read.
void ecrireConcordance(QWidget* vue, const TraitementOuvert& t, TForm36& progres, ConcordancePane* pane,
                       const std::vector<std::string>& textes, rirazuz::Liaison liaison,
                       rirazuz::Disposition disposition, rirazuz::TexteStyle& concordance,
                       rirazuz::UnitesTrouvees& unites);

// The controls both views place alike, y measured from the window's top
// (the tool bar's height is taken off).
QLineEdit* champRecherche(QWidget* parent, const char* nom);
QPushButton* boutonChercher(QWidget* parent, const char* nom);
// The tabs "Mots pleins" and "Mots outils" over two frameless grids.
QTabWidget* ongletsDictionnaire(QWidget* parent, const char* nom, GrilleDictionnaire*& pleins,
                                const char* nomPleins, GrilleDictionnaire*& outils, const char* nomOutils);
// The sort buttons, the glyph right of the caption, titles in UTF-8.
template <std::size_t N>
void creerBoutonsTri(QWidget* parent, const char* const (&titres)[N], std::array<QPushButton*, N>& boutons);
QPushButton* boutonTri(QWidget* parent, const char* titre, int numero);
QToolButton* boutonLoupe(QWidget* parent);
ConcordancePane* paneConcordance(QWidget* parent, int pixels);
QFrame* separateurConcordance(QWidget* parent);
// The frame of the multiple mode's selection and its grid (the caller sets
// the columns and their header).
QFrame* panneauSelection(QWidget* parent, int x, int largeur);
QTableWidget* grilleSelection(QFrame* panneau, int colonnes, int largeur);
QPushButton* boutonSelection(QWidget* parent, const char* nom, const char* titre, int x, int y);
// The group "et" / "ou", "ou" checked.
QFrame* groupeEtOu(QWidget* parent, int x, QRadioButton*& et, QRadioButton*& ou);
// The caption of the concordance: `mots` in black with its text, `forme` in
// red at x (filled by the concordances).
void creerLegende(QWidget* parent, QLineEdit*& mots, const char* nomMots, const char* texte, QLineEdit*& forme,
                  const char* nomForme, int xForme);

// The menu "Concordancier": the submenu "Concordance Simple" ("En Colonne"
// checked, "En Ligne (UCE)") and "Concordance Multiple".
struct MenuConcordance {
    QAction* simple = nullptr;
    QAction* enColonne = nullptr;
    QAction* enLigne = nullptr;
    QAction* multiple = nullptr;
};
// The check marks of the menu; the handlers set them themselves, so Qt's own
// toggle is undone first: connect the handlers after this call.
void cocherMenuConcordance(const MenuConcordance& m);

template <class Vue>
void VueDictionnaire::makeConcordanceMenu(QMenu* menu, void (Vue::*multiple)()) {
    QMenu* simple = menu->addMenu(u8("Concordance &Simple"));
    MenuConcordance m;
    m.simple = simple->menuAction();
    m.enColonne = simple->addAction(u8("En &Colonne"));
    m.enLigne = simple->addAction(u8("En &Ligne (UCE)"));
    m.multiple = menu->addAction(u8("Concordance &Multiple"));
    // Qt's toggle is undone before the handlers run, so that they see the
    // marks as they were before the click.
    cocherMenuConcordance(m);
    connect(m.enColonne, &QAction::triggered, this, &VueDictionnaire::EnColonne1Click);
    connect(m.enLigne, &QAction::triggered, this, &VueDictionnaire::EnLigneUCE1Click);
    connect(m.multiple, &QAction::triggered, static_cast<Vue*>(this), multiple);
    ConcordanceSimple1 = m.simple;
    EnColonne1 = m.enColonne;
    EnLigneUCE1 = m.enLigne;
    ConcordanceMultiple1 = m.multiple;
}

// Shows the sort glyph on button i alone.
template <std::size_t N>
void marquerBoutonTri(std::array<QPushButton*, N>& boutons, std::size_t i, const std::string& dossierDemarrage,
                      bool haut);
void poserGlypheTri(QPushButton* const* boutons, std::size_t n, std::size_t i, const std::string& dossierDemarrage,
                    bool haut);

// The search field's focus starts and ends the search as one types; Enter in
// the selection grid runs `valider`. True when the event was taken.
bool filtrerEvenementsDictionnaire(QObject* objet, QEvent* evenement, QLineEdit* recherche,
                                   QTableWidget* selection, const std::function<void()>& entree,
                                   const std::function<void()>& sortie, const std::function<void()>& valider);

// The search field takes the form of a chosen row, without starting a search.
void recopierForme(QLineEdit* recherche, const GrilleDictionnaire& grille, int ligne);

// Removes the row of the selection grid (false when there is none to remove).
template <class T>
bool retirerSelection(std::vector<T>& selection, int rang) {
    if (selection.empty() || rang < 0 || rang >= static_cast<int>(selection.size())) return false;
    selection.erase(selection.begin() + rang);
    return true;
}

// One of "En Colonne" / "En Ligne (UCE)" chosen: it is checked, the other is
// unchecked in the simple mode. True when the multiple mode was on (the
// caller leaves it).
bool choisirDisposition(QAction* choisie, QAction* autre, QAction* simple);
// "Concordance Multiple" chosen: true when the mode was not on yet (the
// caller shows its controls); the simple mode's marks are taken off.
bool choisirModeMultiple(QAction* multiple, QAction* simple, QAction* enColonne, QAction* enLigne);

// "Enregistrer sous...": the save dialog over a copy of the grid shown.
void enregistrerGrille(QWidget* vue, Session& session, std::function<GrilleDictionnaire*()> grille,
                       std::unique_ptr<QTableWidget>& copie);

template <std::size_t N>
void creerBoutonsTri(QWidget* parent, const char* const (&titres)[N], std::array<QPushButton*, N>& boutons) {
    for (std::size_t i = 0; i < N; ++i) boutons[i] = boutonTri(parent, titres[i], static_cast<int>(i) + 1);
}

template <std::size_t N>
void marquerBoutonTri(std::array<QPushButton*, N>& boutons, std::size_t i, const std::string& dossierDemarrage,
                      bool haut) {
    poserGlypheTri(boutons.data(), N, i, dossierDemarrage, haut);
}
