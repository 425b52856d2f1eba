/*
 * Lists the treatments found in the analysis's results folder, lets the user sort them and asks,
 * by signal, for the chosen one to be opened. Each non-spontaneous show runs FormShow, which
 * rereads the folders, scans the results into lignes_ and fills ordre_ with the indexes of the
 * rows to display. Sorting and the start-up mode work on ordre_, so a grid row must go through
 * ligneDeLaGrille before it can index lignes_. While the list stands, a timer watches for a run
 * that starts or ends. The window only emits its outcomes and leaves hiding or closing to whoever
 * receives them.
 */
#include "treatment_list_window.h"

#include "widgets/dialog_service.h"
#include "rirazuz/core/init_file.h"
#include "rirazuz/core/run_state.h"
#include "file_messages.h"
#include "session.h"
#include "widgets/window_text.h"
#include "viewer_style.h"

#include "platform/files.h"
#include "stages/common/run_mark.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

using rirazuz::Genre;
using rirazuz::LigneTraitement;

namespace {

constexpr int kLargeur = 490;
constexpr int kLargeurTous = 670;
constexpr int kHauteurMinimum = 152;
constexpr int kHauteurLigne = 18;
constexpr int kHauteurEntete = 21;
// Both the cap on the window's growth and the threshold for a scroll bar: up to ten rows stand in
// full, an eleventh makes the list scroll.
constexpr int kLignesVisibles = 10;
constexpr int kHauteurAvis = 36;
// The five visible widths add up to 457, which fits the 465 pixels of the normal grid (kLargeur
// less 25). Widening a column means widening the window too, since the horizontal scroll bar is
// always off. The sixth column is hidden.
const int kColonnes[] = {88, 91, 87, 130, 61, 0};
const char* const kEntetes[] = {"Traitements", "Nb de classes", "u.c.e. classées", "Date", "Heure", ""};
const char* const kBulles[] = {"",
                               "Nombres de classes retenues",
                               "pourcentage d'u.c.e. classées",
                               "Date à laquelle le traitement a été effectué",
                               "Heure à laquelle le traitement a été effectué",
                               ""};

}  // namespace

// Builds the controls once and leaves them empty; the data comes with the first show. The closing
// ajusterHauteur reads and places the label, the notice, the grid and the three buttons, so all of
// them must exist by then.
TForm10::TForm10(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(u8("Liste des traitements"));
    // Qt::Window keeps this a window of its own although it has a parent. With CustomizeWindowHint
    // only the listed decorations are asked for: a title, a system menu and a close button, but no
    // minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(policeVue(11));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(policeVue(12, true));
    Label1->setAlignment(Qt::AlignCenter);

    AvisEnCours = new QLabel(this);
    AvisEnCours->setObjectName(QStringLiteral("AvisEnCours"));
    AvisEnCours->setWordWrap(true);
    AvisEnCours->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    AvisEnCours->hide();
    // Created stopped: FormShow starts it once there is a list to watch over.
    suivi_ = new QTimer(this);
    suivi_->setInterval(1000);
    connect(suivi_, &QTimer::timeout, this, &TForm10::suivreAnalyse);

    Grille = new QTableWidget(this);
    Grille->setObjectName(QStringLiteral("Grille"));
    Grille->setColumnCount(6);
    Grille->verticalHeader()->hide();
    Grille->verticalHeader()->setDefaultSectionSize(kHauteurLigne);
    Grille->verticalHeader()->setMinimumSectionSize(kHauteurLigne);
    Grille->horizontalHeader()->setFixedHeight(kHauteurEntete);
    Grille->horizontalHeader()->setSectionsClickable(true);
    Grille->horizontalHeader()->setHighlightSections(false);
    Grille->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grille->horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < 6; ++c) {
        auto* item = new QTableWidgetItem(u8(kEntetes[c]));
        if (*kBulles[c]) item->setToolTip(u8(kBulles[c]));
        Grille->setHorizontalHeaderItem(c, item);
    }
    Grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grille->setSelectionMode(QAbstractItemView::SingleSelection);
    Grille->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grille->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grille->setWordWrap(false);
    Grille->setTextElideMode(Qt::ElideNone);
    Grille->setFont(policeVue(11));
    connect(Grille, &QTableWidget::cellDoubleClicked, this, [this](int, int) { GrilleDblClick(); });
    connect(Grille->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // The handlers' numbers do not follow the columns: column 1 goes to BitBtn5Click and
        // column 2 to BitBtn2Click. The argument each handler passes to trier must stay equal to
        // the section clicked here.
        switch (section) {
            case 0:
                BitBtn1Click();
                break;
            case 1:
                BitBtn5Click();
                break;
            case 2:
                BitBtn2Click();
                break;
            case 3:
                BitBtn3Click();
                break;
            case 4:
                BitBtn4Click();
                break;
            default:
                break;
        }
    });

    Button1 = new QPushButton(u8("&Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(u8("&Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    Button3 = new QPushButton(u8("&Tous"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TForm10::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm10::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm10::Button3Click);
    ajusterHauteur();
}

// The row of buttons is centred for two or three of them, so the layout has to be redone whenever
// the third appears or goes.
void TForm10::setBoutonTousVisible(bool visible) {
    Button3->setVisible(visible);
    ajusterHauteur();
}

// Turns a grid row counted from 1 into an index in lignes_, or -1 when there is no such row.
// Callers pass currentRow() + 1, so a grid without a current row (-1) arrives as 0 and is refused.
int TForm10::ligneDeLaGrille(int r) const {
    if (r < 1 || r > static_cast<int>(ordre_.size())) return -1;
    return static_cast<int>(ordre_[static_cast<std::size_t>(r - 1)]);
}

QWidget* TForm10::parentMessage() {
    // The list shrinks to a point in the screen's corner before these
    // messages: they open over the viewer when it shows, else in the
    // middle of the screen.
    QWidget* visionneuse = parentWidget();
    return visionneuse && visionneuse->isVisible() ? visionneuse : nullptr;
}

void TForm10::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they must not reread the results and lose the user's sort and selection.
    if (!event->spontaneous()) FormShow();
}

// Rebuilds the whole state of the list, at each show and again when suivreAnalyse sees a run end.
// It leaves in one of three ways: no results folder, a message box in place of the list, or a
// filled grid with the timer running.
void TForm10::FormShow() {
    for (int& e : etatsTri_) e = 0;
    aucunTraitement_ = false;
    lignes_.clear();
    ordre_.clear();
    Label1->setText(u8(rirazuz::enteteGenre(genre_)));

    // The folders and the files of the analysis, from "init.txt" of the
    // start folder; a missing file keeps what was known.
    etat_.identifiantInitial.clear();
    // The initial name and the two file paths are blank if the read below fails, whereas the
    // folders in etat_ stay as the previous show left them.
    etat_.fichierCorpus.clear();
    etat_.fichierPlan.clear();
    if (const auto init = session_.lireInit()) {
        rirazuz::fixerDossiers(etat_, init->dossierAnalyse);
        etat_.identifiantInitial = init->identifiant;
        etat_.fichierCorpus = init->fichierCorpus;
        etat_.fichierPlan = init->fichierPlan;
    }

    if (etat_.dossierResultats.empty() || !fsx::is_directory(etat_.dossierResultats)) {
        // Nothing is in ordre_ yet, so this empties the grid and disables Button1 before the
        // message opens.
        remplirGrille();
        // The list is not placed yet: the box opens over the viewer, never
        // in the screen's corner.
        messageDossierResultatsAbsent(parentMessage(), etat_.dossierResultats);
        return;
    }
    // After an interrupted run only a whole classification is offered; the
    // views of the steps it may have mixed say so. While a run goes on the
    // mark names the stage under way: what it withholds is on its way.
    const rirazuz::EtatAnalyse analyse = rirazuz::etatAnalyse(etat_.dossierAnalyse);
    // Kept in etat_ because Button1Click builds the opened treatment from it, so the mark travels
    // with that treatment.
    etat_.interruption = analyse.marque;
    std::size_t retenus = 0;
    if (rirazuz::classificationEntiere(etat_.interruption)) {
        lignes_ = rirazuz::ScannerTraitements(etat_.dossierResultats, genre_, etat_.identifiantInitial);
        // The number of lines withheld is kept apart from those left, so that reponseListe can
        // tell a list emptied by this filter from one that never had a line.
        retenus = std::erase_if(lignes_, [this](const rirazuz::LigneTraitement& l) {
            return !rirazuz::traitementEntier(etat_.interruption, l.identifiant);
        });
    }
    const rirazuz::ReponseListe reponse = rirazuz::reponseListe(analyse, lignes_.size(), retenus);
    // Records the state this list was built under; suivreAnalyse compares each later reading with
    // it.
    enCours_ = reponse == rirazuz::ReponseListe::ListeEnCours || reponse == rirazuz::ReponseListe::BoiteEnCours;
    AvisEnCours->setText(u8(rirazuz::avisAnalyseEnCoursListe()));
    AvisEnCours->setVisible(reponse == rirazuz::ReponseListe::ListeEnCours);
    if (reponse != rirazuz::ReponseListe::Liste && reponse != rirazuz::ReponseListe::ListeEnCours) {
        lignes_.clear();
        // Must be set before remplirGrille, whose call to ajusterHauteur would otherwise give the
        // window its full layout again. It also makes the timer stop at its next tick.
        aucunTraitement_ = true;
        resize(1, 1);
        if (reponse == rirazuz::ReponseListe::BoiteEnCours)
            dialogs().message(parentMessage(), QMessageBox::Information, u8("Analyse en cours"),
                              u8(rirazuz::messageAnalyseEnCours()), QMessageBox::Ok, QMessageBox::Ok);
        else
            // A treatment that the last run left unfinished was made: the
            // list says how it stopped, not that none was.
            dialogs().message(parentMessage(), QMessageBox::Critical, u8("Erreur traitement "),
                              u8(reponse == rirazuz::ReponseListe::BoiteInterrompue
                                     ? rirazuz::messageAnalyseInterrompue(
                                           *etat_.interruption,
                                           tvr::run_mark::smallCorpusFactsOf(etat_.dossierAnalyse, etat_.fichierPlan))
                                     : std::string("Aucun traitement de ce type n'a été effectué")),
                              QMessageBox::Ok, QMessageBox::Ok);
        remplirGrille();
        return;
    }
    // A lone treatment counts as the marked one, so the start-up mode below finds it even if the
    // scan did not mark it.
    if (lignes_.size() == 1) lignes_[0].cocheeAvance = true;
    for (std::size_t i = 0; i < lignes_.size(); ++i) ordre_.push_back(i);
    suivi_->start();

    // At start-up only the treatment just analysed shows, current, so that
    // "&Ok" opens it; when none is named, the whole list shows.
    if (modeDemarrage_) {
        // The mode serves for one list only. The earlier returns do not reach this line, so a show
        // that ended in a message leaves it set for the next one.
        modeDemarrage_ = false;
        std::size_t coche = lignes_.size();
        for (std::size_t i = 0; i < lignes_.size(); ++i)
            if (lignes_[i].cocheeAvance) coche = i;
        // ordre_ then holds a single index while lignes_ keeps every line: with the marked line at
        // index 4, grid row 0 leads to lignes_[4]. If several are marked, the last one wins.
        if (coche < lignes_.size()) ordre_.assign(1, coche);
    }
    remplirGrille();
    Grille->selectRow(0);
    Grille->setCurrentCell(0, 0);
}

// Writes the grid afresh from ordre_ and lignes_, then fits the window to the new number of rows.
// It does not restore the selection: FormShow and trier select a row after calling it.
void TForm10::remplirGrille() {
    const bool tous = genre_ == Genre::Tous;
    Grille->clearContents();
    Grille->setRowCount(static_cast<int>(ordre_.size()));
    for (int r = 0; r < static_cast<int>(ordre_.size()); ++r) {
        const auto cellules = rirazuz::cellulesLigne(lignes_[ordre_[static_cast<std::size_t>(r)]], tous);
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(u8(cellules[static_cast<std::size_t>(c)]));
            if (c == 1 || c == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grille->setItem(r, c, item);
        }
    }
    for (int c = 0; c < 6; ++c) Grille->setColumnWidth(c, kColonnes[c]);
    if (tous) Grille->setColumnWidth(0, 250 + 22);
    Grille->setColumnHidden(5, true);
    // At ten rows or fewer the normal grid is tall enough for all of them, so the bar is kept off;
    // the list of all kinds leaves the choice to Qt.
    Grille->setVerticalScrollBarPolicy(tous || ordre_.size() > kLignesVisibles ? Qt::ScrollBarAsNeeded
                                                                               : Qt::ScrollBarAlwaysOff);
    Button1->setEnabled(!ordre_.empty());
    ajusterHauteur();
}

// Computes the fixed size from the row count. Three rows give a grid of 21 + 3 * 18 + 4 = 79 and a
// window of 30 + 79 + 50 = 159; one row would give 123, so the minimum of 152 applies. The notice
// adds 36 to either.
void TForm10::ajusterHauteur() {
    const bool tous = genre_ == Genre::Tous;
    const int largeur = tous ? kLargeurTous : kLargeur;
    const int lignes = std::clamp(static_cast<int>(ordre_.size()), 1, kLignesVisibles);
    const int hauteurGrille = kHauteurEntete + lignes * kHauteurLigne + 4;
    // isHidden and not isVisible: before the window itself is shown its children are not visible,
    // yet those not hidden explicitly still need their room. The same holds for Button3 below.
    const int avis = AvisEnCours->isHidden() ? 0 : kHauteurAvis;
    const int hauteur = std::max(kHauteurMinimum, 30 + hauteurGrille + 50) + avis;
    if (aucunTraitement_) return;
    setFixedSize(largeur, hauteur);
    Label1->setGeometry(12, 6, largeur - 24, 20);
    Grille->setGeometry(12, 30, largeur - 25, hauteurGrille);
    AvisEnCours->setGeometry(12, 30 + hauteurGrille + 2, largeur - 24, kHauteurAvis - 4);
    const int y = hauteur - 38;
    const bool trois = !Button3->isHidden();
    // Half the width of the button row: three buttons of 80 set 95 apart span 270, two span 175.
    const int gauche = largeur / 2 - (trois ? 135 : 87);
    Button1->setGeometry(gauche, y, 80, 28);
    Button2->setGeometry(gauche + 95, y, 80, 28);
    Button3->setGeometry(gauche + 190, y, 80, 28);
}

// Runs once a second and acts only on a change of state. A hidden window stops the timer here, and
// the next FormShow that has a list starts it again.
void TForm10::suivreAnalyse() {
    if (!isVisible() || aucunTraitement_) {
        suivi_->stop();
        return;
    }
    const bool enCours = rirazuz::analyseEnCours(etat_.dossierAnalyse);
    if (enCours == enCours_) return;
    // A run that has begun says so; one that has ended left other results,
    // or its mark: the list is read again.
    if (enCours) {
        // The rows, their order and the selection stay as they are; only the notice is added, and
        // the window grows to hold it.
        enCours_ = true;
        AvisEnCours->setVisible(true);
        ajusterHauteur();
        return;
    }
    // Stopped before the reread because FormShow may open a message box, during which no further
    // tick should come in.
    suivi_->stop();
    FormShow();
}

// Opens the current row, for the button, a double click and Enter alike. The treatment is a new
// object built from etat_, so a later FormShow that refills etat_ does not disturb it. With no
// current row nothing happens.
void TForm10::Button1Click() {
    const int i = ligneDeLaGrille(Grille->currentRow() + 1);
    if (i < 0) return;
    auto t = std::make_shared<TraitementOuvert>(etat_);
    // Its files may have changed since the list read them (a run, a file
    // put back): the treatment opens with the counts they hold now.
    const LigneTraitement& ligne = lignes_[static_cast<std::size_t>(i)];
    // When the treatment can no longer be read, frais is empty and the line as listed serves in
    // its place, both for the check and for the opening.
    const auto frais = rirazuz::lireTraitement(etat_.dossierResultats, ligne.genre, ligne.identifiant);
    // A cross-sort listed for its other results, its profiles gone, is
    // not opened: the list, which stays, says over itself what makes it
    // whole.
    if (const auto manque = rirazuz::profilsManquants(etat_.dossierResultats, frais ? *frais : ligne)) {
        dialogs().message(this, QMessageBox::Critical, u8("Erreur traitement "), u8(*manque),
                          QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    rirazuz::ouvrirLigne(*t, frais ? *frais : ligne);
    emit ouvertureDemandee(std::move(t));
}

void TForm10::GrilleDblClick() { Button1Click(); }

void TForm10::Button2Click() { emit annulationDemandee(); }

void TForm10::Button3Click() { emit tousDemandes(); }

void TForm10::trier(int colonne) {
    // Fewer than two rows leave nothing to sort, and the column's sort state is not touched.
    if (ordre_.size() < 2) return;
    // The line is remembered by its index in lignes_, which holds as long as the sort moves ordre_
    // alone. With ordre_ {2, 0, 1} and row 0 current, courante is 2; once sorted to {0, 1, 2}, row
    // 2 is selected. Without a current row it is -1 and matches nothing.
    const int courante = ligneDeLaGrille(Grille->currentRow() + 1);
    int& etat = etatsTri_[colonne];
    rirazuz::trierLignes(ordre_, lignes_, genre_ == Genre::Tous, colonne, etat);
    remplirGrille();
    Grille->horizontalHeader()->setSortIndicatorShown(true);
    // etat refers to the column's own slot in etatsTri_, reset to 0 by FormShow, and is read after
    // the sort: 2 points the arrow to descending, other values to ascending.
    Grille->horizontalHeader()->setSortIndicator(colonne,
                                                 etat == 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
    for (int r = 0; r < static_cast<int>(ordre_.size()); ++r)
        if (static_cast<int>(ordre_[static_cast<std::size_t>(r)]) == courante) Grille->selectRow(r);
}

void TForm10::BitBtn1Click() { trier(0); }
void TForm10::BitBtn5Click() { trier(1); }
void TForm10::BitBtn2Click() { trier(2); }
void TForm10::BitBtn3Click() { trier(3); }
void TForm10::BitBtn4Click() { trier(4); }

void TForm10::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Emitted only once the close is accepted, and separate from annulationDemandee, which Button2
    // and Escape send.
    if (event->isAccepted()) emit fermee();
}

void TForm10::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Button2Click();
        return;
    }
    // Qt gives a default button the Enter key only inside a QDialog; this is a plain QWidget, so
    // Enter is passed to Button1's action by hand.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (Button1->isEnabled()) Button1Click();
        return;
    }
    QWidget::keyPressEvent(event);
}
