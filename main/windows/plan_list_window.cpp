// The list of plans TForm12 "Liste des plans".

#include "plan_list_window.h"

#include "widgets/dialog_service.h"
#include "main/runner/run_lock.h"
#include "messages.h"
#include "platform/files.h"
#include "session.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {

// Counts the title row: up to 17 plans leave the grid at this height, the rows without a plan
// staying blank.
constexpr int kLignesMinimum = 18;
// The fourth column takes the rest of the grid's width.
const int kLargeurs[] = {140, 140, 206, 99, 1};
// Texts of row 0, which lies under the header buttons. They keep that row filled, so plans start
// at row 1.
const char* const kEntetes[] = {"             Nom du plan", "           Corpus associé",
                                "           Dernière modification du plan", "  Analyse faite", ""};

}  // namespace

// Builds the controls only. The grid has no rows until FormActivate reads the list, which happens
// each time the window becomes active.
TForm12::TForm12(const Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QString::fromUtf8(kTitreTavelor));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    QMenu* menu = menuBar()->addMenu(QString::fromUtf8("Plan d'analyse"));
    menu->setObjectName(QStringLiteral("Plandanalyse1"));
    Ouvrirunplandeversion4x1 = menu->addAction(QString::fromUtf8("Ouvrir un plan version 4.x"));
    Ouvrirunplandeversion4x1->setObjectName(QStringLiteral("Ouvrirunplandeversion4x1"));
    menu->addSeparator();
    Fermer1 = menu->addAction(QStringLiteral("Fermer"));
    Fermer1->setObjectName(QStringLiteral("Fermer1"));
    connect(Ouvrirunplandeversion4x1, &QAction::triggered, this, &TForm12::Ouvrirunplandeversion4x1Click);
    connect(Fermer1, &QAction::triggered, this, &TForm12::Fermer1Click);

    auto* client = new QWidget(this);
    client->setFixedSize(605, 462);
    client->setStyleSheet(QStringLiteral("QWidget#client12 { background: #ccccff; }"));
    client->setObjectName(QStringLiteral("client12"));
    setCentralWidget(client);

    Label1 = new QLabel(QStringLiteral("Liste des plans"), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 8, 605, 28);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: navy; font-size: 19px;"));

    StringGrid1 = new QTableWidget(client);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(10, 44, 585, 361);
    // No frame: the 18 rows of 20 pixels fit without a scroll bar.
    StringGrid1->setFrameShape(QFrame::NoFrame);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setColumnCount(5);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->verticalHeader()->setMinimumSectionSize(20);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setStyleSheet(QStringLiteral("QTableWidget { color: navy; font-size: 10px; }"));
    StringGrid1->setTextElideMode(Qt::ElideNone);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setWordWrap(false);
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int, int) { StringGrid1Click(); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { StringGrid1DblClick(); });
    // Fires for the keyboard as well as the mouse. Button3, which the slot uses, is created
    // further down; that works because a grid without rows has no cell to make current before
    // then.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int ligne, int colonne, int, int) { StringGrid1SelectCell(ligne, colonne); });

    // Header buttons over row 0: the clickable column titles.
    struct Entete {
        // Address of the member to fill, so that the loop below both creates the button and stores
        // it for the connections that follow.
        QPushButton** bouton;
        const char* nom;
        const char* texte;
        int x;
        int largeur;
    };
    // Each x is the sum of the widths before it, and the widths repeat kLargeurs: 140 + 140 = 280,
    // 280 + 206 = 486, 486 + 99 = 585, the width of the grid. A column resized in one table must
    // be resized in the other.
    const Entete entetes[] = {
        {&Button4, "Button4", "Nom du plan", 0, 140},
        {&Button5, "Button5", "Nom du corpus", 140, 140},
        {&Button6, "Button6", "Dernière modification du plan", 280, 206},
        {&Button7, "Button7", "Analyse faite", 486, 99},
    };
    for (const auto& e : entetes) {
        auto* b = new QPushButton(QString::fromUtf8(e.texte), client);
        b->setObjectName(QString::fromLatin1(e.nom));
        b->setGeometry(10 + e.x, 44, e.largeur, 20);
        b->setStyleSheet(QStringLiteral("color: navy;"));
        b->setAutoDefault(false);
        *e.bouton = b;
    }
    connect(Button4, &QPushButton::clicked, this, &TForm12::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm12::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm12::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm12::Button7Click);

    Button3 = new QPushButton(QStringLiteral("Supprimer"), client);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(150, 420, 90, 28);
    Button2 = new QPushButton(QStringLiteral("Annuler"), client);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(258, 420, 90, 28);
    Button1 = new QPushButton(QStringLiteral("OK"), client);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(366, 420, 90, 28);
    connect(Button1, &QPushButton::clicked, this, &TForm12::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm12::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm12::Button3Click);

    // The client area is fixed at 462, so the height of the menu bar is added to keep the bottom
    // buttons in view.
    setFixedSize(605, 462 + menuBar()->sizeHint().height());
}

// Keys arrive here when the focused control has not used them. Return and Enter act as "OK",
// Escape as "Annuler".
void TForm12::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Button1Click();
            return;
        case Qt::Key_Escape:
            Button2Click();
            return;
        default:
            QMainWindow::keyPressEvent(event);
    }
}

// Coming back from another window also reloads the list, so plans added or removed meanwhile show
// up, and the sort goes back to the date.
bool TForm12::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QMainWindow::event(event);
}

// Reads the list again and shows it with the latest plans first. Button3Click also calls it
// directly, to refresh the grid after a deletion.
void TForm12::FormActivate() {
    const auto liste = LireListePlans(session_.DossierProgrammes() + "/Analyses.txt");
    if (!liste) {
        dialogs().information(this, QString::fromUtf8(kTitreTavelor),
                              QString::fromUtf8("Impossible d'ouvrir la liste des plans d'analyse"));
        close();
        return;
    }
    lignes_ = PlansListes(session_.DossierProgrammes(), *liste);
    sens_.fill(Sens::Aucun);
    TrierPlans(lignes_, ColonneTri::Date, true);
    // Records the order just applied, so that the first click on "Dernière modification du plan"
    // turns it to ascending instead of repeating it.
    sens_[2] = Sens::Descendant;
    afficher();
    // Row 1 is the first plan, row 0 the titles. A row that is already current is kept by
    // afficher.
    if (StringGrid1->currentRow() < 0) StringGrid1->setCurrentCell(1, 0);
    StringGrid1Click();
    Button1->setFocus();
}

// Fills the grid in the order of lignes_: row r shows lignes_[r - 1]. planDeLaLigneCourante relies
// on this, so any change to lignes_ must be followed by a call here.
void TForm12::afficher() {
    const int courante = StringGrid1->currentRow();
    StringGrid1->clearContents();
    StringGrid1->setRowCount(std::max<int>(kLignesMinimum, static_cast<int>(lignes_.size()) + 1));
    // The last column holds the sort key of the dates; nobody reads it.
    StringGrid1->setColumnHidden(4, true);
    for (int c = 0; c < 5; ++c) {
        StringGrid1->setColumnWidth(c, kLargeurs[c]);
        StringGrid1->setItem(0, c, new QTableWidgetItem(QString::fromUtf8(kEntetes[c])));
    }
    for (std::size_t i = 0; i < lignes_.size(); ++i) {
        const auto& l = lignes_[i];
        const int r = static_cast<int>(i) + 1;
        StringGrid1->setItem(r, 0, new QTableWidgetItem(QStringLiteral("  ") + l.nomPlan));
        StringGrid1->setItem(r, 1, new QTableWidgetItem(QStringLiteral("  ") + l.nomCorpus));
        StringGrid1->setItem(r, 2, new QTableWidgetItem(QStringLiteral("  ") + l.date));
        StringGrid1->setItem(r, 3, new QTableWidgetItem(QStringLiteral("        ") + l.analyseFaite));
        StringGrid1->setItem(r, 4, new QTableWidgetItem(l.modification.toString(Qt::ISODateWithMs)));
    }
    // Done once the items are in place, because StringGrid1SelectCell looks at the text of the
    // row. The row number is kept, not the plan: after a sort, row 3 stays current whatever plan
    // it now shows.
    if (courante >= 0 && courante < StringGrid1->rowCount()) StringGrid1->setCurrentCell(courante, 0);
}

// Buttons 4 to 7 use sens_[0] to sens_[3]. Only an ascending column turns to descending; one not
// sorted yet, or descending, becomes ascending. The other columns keep their state until the next
// FormActivate: Button4, Button5, then Button4 again sorts the names downwards the second time.
void TForm12::trier(int bouton, ColonneTri colonne) {
    Sens& s = sens_[static_cast<std::size_t>(bouton - 4)];
    const bool descendant = s == Sens::Ascendant;
    TrierPlans(lignes_, colonne, descendant);
    s = descendant ? Sens::Descendant : Sens::Ascendant;
    afficher();
}

void TForm12::Button4Click() { trier(4, ColonneTri::NomPlan); }
void TForm12::Button5Click() { trier(5, ColonneTri::NomCorpus); }
void TForm12::Button6Click() { trier(6, ColonneTri::Date); }
void TForm12::Button7Click() { trier(7, ColonneTri::AnalyseFaite); }

// Returns an empty name when no row is current, on the title row and on the blank rows below the
// plans. With 5 plans, rows 1 to 5 give a name and rows 6 to 17 do not.
std::string TForm12::planDeLaLigneCourante() const {
    const int r = StringGrid1->currentRow();
    if (r < 1 || r > static_cast<int>(lignes_.size())) return {};
    return lignes_[static_cast<std::size_t>(r - 1)].fichierPlan;
}

void TForm12::Button1Click() {
    const std::string plan = planDeLaLigneCourante();
    // This window stays on top of the others, so it is closed before planChosen is emitted.
    close();
    emit planChosen(session_.DossierProgrammes() + "/" + plan);
}

void TForm12::StringGrid1DblClick() { Button1Click(); }

void TForm12::Button3Click() {
    // Held as a copy: closing the question may activate the window again, and FormActivate then
    // rebuilds lignes_ and its order.
    const std::string plan = planDeLaLigneCourante();
    // Without a name, the paths built below would point at the program folder itself.
    if (plan.empty()) return;
    if (!dialogs().okAnnuler(this, QString::fromUtf8(kTitreTavelor),
                             QStringLiteral("          Supprimer le plan    ") +
                                 QString::fromStdString(plan) + QStringLiteral("   ?         "))) {
        return;
    }
    // The run is looked at after the answer, so one started while the question was open still
    // blocks the deletion.
    const std::string prog = session_.DossierProgrammes();
    // The run's stages would write the plan and its trace again.
    if (runner::planUsedByRun(prog + "/" + plan)) {
        dialogs().information(this, QString::fromUtf8(kTitreTavelor),
                              QString::fromStdString(
                                  runner::planUsedByRunMessage(prog + "/" + plan, runner::PlanChange::Delete)));
        return;
    }
    fsx::remove(prog + "/" + plan);
    // The plan's line goes with its file: a plan of that name made later
    // comes back last, as a new one; one whose file could not be deleted
    // stays listed.
    if (!fsx::exists(prog + "/" + plan)) RetirerPlan(prog + "/Analyses.txt", plan);
    // A plan listed under the name of this plan's trace (made before such
    // names were refused) is another plan: it stays.
    const std::string trace = FichierTracePlan(plan);
    // Compared without regard to case, since on Windows two names that differ only in case are the
    // same file.
    const bool autrePlan = std::any_of(lignes_.begin(), lignes_.end(), [&trace](const LigneListePlans& l) {
        return fsx::same_name_ignoring_case(l.fichierPlan, trace);
    });
    if (!autrePlan) fsx::remove(prog + "/" + trace);
    // The list is read again from its file. The current row number stays, so the selection falls
    // on whatever now stands at that position.
    FormActivate();
}

// Extends the current cell to its whole row. FormActivate calls it too, to mark the row without a
// click.
void TForm12::StringGrid1Click() {
    const int r = StringGrid1->currentRow();
    if (r >= 0) StringGrid1->selectRow(r);
}

void TForm12::StringGrid1SelectCell(int ligne, int) {
    const QTableWidgetItem* item = ligne >= 0 ? StringGrid1->item(ligne, 0) : nullptr;
    // Blank rows have no item, so "Supprimer" is disabled there. Plan rows always hold text, if
    // only the two leading spaces. The title row counts as filled as well, but
    // planDeLaLigneCourante gives no name for it and Button3Click then stops.
    Button3->setEnabled(item && !item->text().isEmpty());
}

void TForm12::Button2Click() { close(); }
void TForm12::Fermer1Click() { close(); }
// Unlike "OK", this leaves the list open and passes no plan: the choice is up to whoever receives
// the signal.
void TForm12::Ouvrirunplandeversion4x1Click() { emit olderPlanRequested(); }
