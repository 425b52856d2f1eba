/*
 * Shows a list of dictionary entries as a read-only table without copying it: the model keeps a
 * pointer to the view's vector and makes a cell's text on demand with the column's own function.
 * The grid wraps that model and shifts rows by one, so that model row 0 is row 1 for its callers
 * and row 0 means the header. Selection, clicks and Return leave as signals in that numbering.
 * After the vector changes, the grid has to be refreshed so that the table reads it again.
 */
#include "dictionary_grid.h"

#include "rirazuz/windows/class_views/class_view_parts.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include <QHeaderView>
#include <QKeyEvent>

// The list stays the caller's: it must outlive the model and keep its address. Its content may
// change as long as rafraichir follows.
void ModeleGrille::definir(const std::vector<rirazuz::EntreeDictionnaire>* entrees,
                           std::vector<ColonneGrille> colonnes) {
    beginResetModel();
    entrees_ = entrees;
    colonnes_ = std::move(colonnes);
    endResetModel();
}

void ModeleGrille::rafraichir() {
    beginResetModel();
    endResetModel();
}

int ModeleGrille::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !entrees_) return 0;
    return static_cast<int>(entrees_->size());
}

int ModeleGrille::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(colonnes_.size());
}

// An index past the list or the columns gives an empty value, which also covers one made before
// the list shrank.
QVariant ModeleGrille::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !entrees_ || !index.isValid()) return {};
    const auto r = static_cast<std::size_t>(index.row());
    const auto c = static_cast<std::size_t>(index.column());
    if (r >= entrees_->size() || c >= colonnes_.size()) return {};
    return fromCp1252(colonnes_[c].cellule((*entrees_)[r]));
}

QVariant ModeleGrille::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= static_cast<int>(colonnes_.size())) return {};
    return colonnes_[static_cast<std::size_t>(section)].entete;
}

GrilleDictionnaire::GrilleDictionnaire(const QString& nom, QWidget* parent) : QTableView(parent) {
    setObjectName(nom);
    modele_ = new ModeleGrille(this);
    setModel(modele_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setFixedHeight(22);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setFont(policeVue(11));
    // Home and End go to the first and the last form, as in the other
    // lists; Left and Right choose the column (the complete or the reduced
    // form) that Return and the search take.
    clavierParLignes(this, false);
    // Model rows count from 0, signal rows from 1; silence_ keeps a refresh from passing for a
    // choice of the user.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                if (i.isValid() && !silence_) emit celluleChoisie(i.column(), i.row() + 1);
            });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) emit clic(i.column(), i.row() + 1);
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) emit doubleClic(i.column(), i.row() + 1);
    });
}

void GrilleDictionnaire::definir(const std::vector<rirazuz::EntreeDictionnaire>* entrees,
                                 std::vector<ColonneGrille> colonnes) {
    modele_->definir(entrees, std::move(colonnes));
    for (int c = 0; c < static_cast<int>(modele_->colonnes().size()); ++c)
        setColumnWidth(c, modele_->colonnes()[static_cast<std::size_t>(c)].largeur);
}

// The reset drops the current index, so the position is noted first and set again afterwards. The
// position is kept, not the entry: after a sort the same row may hold another form. Row 40 of a
// list cut to 25 becomes row 25, and no current row becomes row 1.
void GrilleDictionnaire::rafraichir() {
    // Refilling the cells keeps the current cell and says nothing of it.
    const int c = colonneCourante();
    const int r = ligneCourante();
    silence_ = true;
    modele_->rafraichir();
    if (modele_->rowCount() > 0) choisir(c, r >= 1 ? std::min(r, modele_->rowCount()) : 1);
    silence_ = false;
}

int GrilleDictionnaire::nombreLignes() const { return modele_->rowCount() + 1; }

QString GrilleDictionnaire::cellule(int colonne, int ligne) const {
    if (ligne == 0) return modele_->headerData(colonne, Qt::Horizontal, Qt::DisplayRole).toString();
    return modele_->data(modele_->index(ligne - 1, colonne), Qt::DisplayRole).toString();
}

int GrilleDictionnaire::ligneCourante() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int GrilleDictionnaire::colonneCourante() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 0;
}

// Row 0 gives model row -1, an invalid index, so neither the header nor a row past the end can be
// chosen.
void GrilleDictionnaire::choisir(int colonne, int ligne) {
    const QModelIndex i = modele_->index(ligne - 1, colonne);
    if (!i.isValid()) return;
    setCurrentIndex(i);
    scrollTo(i);
}

int GrilleDictionnaire::gaucheColonne(int colonne) const { return columnViewportPosition(colonne); }

// Return is taken here and not passed on. With no current cell the row sent is 0, which receivers
// have to test.
void GrilleDictionnaire::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit entree(colonneCourante(), ligneCourante());
        return;
    }
    QTableView::keyPressEvent(event);
}
