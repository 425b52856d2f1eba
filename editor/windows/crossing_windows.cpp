/*
 * Lets the user tick variables, turns each choice into a crossing and gathers the crossings until
 * the list is sent off. TForm5 builds the text of a crossing, adds it to TForm6, hides itself and
 * runs TForm6 modally; from there the user can rename or remove entries, return for another
 * crossing, or validate. The two windows point to each other, and the pointer back to TForm5 is
 * set after construction. The list in TForm6 is the only store of crossings: each entry is one
 * line of text with its name after the "=". Nothing is computed on the corpus here; the signal
 * valider carries the texts to its receiver.
 */
#include "crossing_windows.h"

#include "dialog_parts.h"
#include "editor/core/starred_tools.h"
#include "widgets/window_text.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The items in the byte order of their texts, as the system sorts.
QStringList trier(QStringList items) {
    // The bytes are compared as unsigned. In code page 1252 "é" is 233 and comes after "z", 122;
    // as a signed char it would be negative and come before "a".
    std::sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
        const std::string x = toCp1252(a), y = toCp1252(b);
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
            return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
        });
    });
    return items;
}

}  // namespace

TForm5::TForm5(TForm6* form6, QWidget* parent) : QDialog(parent), form6_(form6) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(u8("Croisement des variables"));
    setMinimumSize(187, 177);
    resize(300, 320);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Returns a function that adds a heading above the list of a tab. It keeps only the pointer,
    // so the text must be a literal or live as long.
    auto titre = [](const char* texte) {
        return [texte](QWidget* page, QVBoxLayout* colonne) { colonne->addWidget(new QLabel(u8(texte), page)); };
    };
    CheckListBox1 = addListTab(PageControl1, u8("Variables"), "CheckListBox1", titre("VARIABLES"));
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TForm5::CheckListBox1ClickCheck);
    ListBox1 = addListTab(PageControl1, u8("Modalités de variables"), "ListBox1", titre("VARIABLES + MODALITES"));
    // Connected only after both tabs exist. Adding the first tab already emits currentChanged, and
    // the slot uses Croiser, which is not made until further down.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm5::PageControl1Change);

    auto* annuler = nonDefaultButton(this, "OK", "Annuler");
    connect(annuler, &QPushButton::clicked, this, &TForm5::OKClick);
    Croiser = nonDefaultButton(this, "Croiser", "&Croiser");
    Croiser->setEnabled(false);
    connect(Croiser, &QPushButton::clicked, this, &TForm5::CroiserClick);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(Croiser);
    boutons->addWidget(annuler);
    auto* colonne = new QVBoxLayout(this);
    colonne->addWidget(PageControl1, 1);
    colonne->addLayout(boutons);
}

void TForm5::remplirVariables(const QStringList& variables) {
    // Setting flags and check states emits itemChanged for every row. The signals are held back
    // during the filling and the button is updated once at the end; earlier ticks are lost with
    // the old rows.
    const QSignalBlocker bloque(CheckListBox1);
    CheckListBox1->clear();
    for (const QString& v : trier(variables)) {
        auto* item = new QListWidgetItem(v, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    CheckListBox1ClickCheck();
}

void TForm5::remplirMotsEtoiles(const QStringList& mots) {
    ListBox1->clear();
    ListBox1->addItems(trier(mots));
}

void TForm5::CheckListBox1ClickCheck() {
    int cochees = 0;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        if (CheckListBox1->item(i)->checkState() == Qt::Checked) ++cochees;
    }
    // A crossing needs at least two variables, and the ticks count only while their tab, index 0,
    // is in front.
    Croiser->setEnabled(PageControl1->currentIndex() == 0 && cochees >= 2);
}

void TForm5::PageControl1Change(int) { CheckListBox1ClickCheck(); }

void TForm5::OKClick() { close(); }

// Collects the ticked variables in the order of the sorted list and proposes a name made of their
// first characters: "age" and "sexe" give "as".
void TForm5::CroiserClick() {
    std::vector<std::string> variables;
    QString nom;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        const QListWidgetItem* item = CheckListBox1->item(i);
        if (item->checkState() != Qt::Checked) continue;
        variables.push_back(item->text().toStdString());
        nom += item->text().left(1);
    }
    if (variables.size() < 2) return;
    form6_->ajouterCroisement(u8(redigel::texteCroisement(variables, nom.toStdString())), nom);
    // exec returns only when Form6 closes, so this window is hidden first; Form6 shows it again
    // for a new crossing or on "Annuler".
    hide();
    form6_->exec();
}

void TForm5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first showing opens on the modalities tab. Later ones keep the tab last used.
    if (!dejaMontree_) {
        dejaMontree_ = true;
        PageControl1->setCurrentIndex(1);
    }
    CheckListBox1ClickCheck();
}

TForm6::TForm6(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(u8("Validation du croisement"));
    setMinimumSize(320, 195);
    resize(440, 260);

    auto* titreNom = new QLabel(u8("Nom de la variable de croisement"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFont(courierFont());
    auto* titreListe = new QLabel(u8("Liste des croisements de variables"), this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFont(courierFont());
    connect(ListBox1, &QListWidget::itemClicked, this, &TForm6::ListBox1Click);
    // Both signals are needed: this one follows the keyboard and selectionner, while itemClicked
    // also answers a click on the row already current, which puts its name back in the edit line.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TForm6::ListBox1Click);

    auto* nouveau = nonDefaultButton(this, "Nouveau", "&Nouveau croisement");
    connect(nouveau, &QPushButton::clicked, this, &TForm6::NouveauClick);
    auto* modifier = nonDefaultButton(this, "Modifier", "&Modifier le nom");
    connect(modifier, &QPushButton::clicked, this, &TForm6::ModifierClick);
    Supprimer = nonDefaultButton(this, "Supprimer", "&Supprimer le croisement");
    Supprimer->setEnabled(false);
    connect(Supprimer, &QPushButton::clicked, this, &TForm6::SupprimerClick);
    auto* ok = nonDefaultButton(this, "OK", "OK");
    connect(ok, &QPushButton::clicked, this, &TForm6::OKClick);
    auto* annuler = nonDefaultButton(this, "Annuler", "Annuler");
    connect(annuler, &QPushButton::clicked, this, &TForm6::AnnulerClick);

    auto* grille = new QGridLayout(this);
    grille->addWidget(titreNom, 0, 0);
    grille->addWidget(Edit1, 1, 0);
    grille->addWidget(titreListe, 2, 0);
    grille->addWidget(ListBox1, 3, 0, 4, 1);
    grille->addWidget(nouveau, 1, 1);
    grille->addWidget(modifier, 3, 1);
    grille->addWidget(Supprimer, 4, 1);
    grille->addWidget(ok, 5, 1);
    grille->addWidget(annuler, 6, 1);
    grille->setRowStretch(3, 1);
    grille->setColumnStretch(0, 1);
}

void TForm6::ajouterCroisement(const QString& croisement, const QString& nom) {
    Edit1->setText(nom);
    ListBox1->addItem(croisement);
}

void TForm6::viderCroisements() { ListBox1->clear(); }

QStringList TForm6::croisements() const {
    QStringList l;
    for (int i = 0; i < ListBox1->count(); ++i) l << ListBox1->item(i)->text();
    return l;
}

void TForm6::selectionner(int index) { ListBox1->setCurrentRow(index); }

void TForm6::ListBox1Click() {
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item) return;
    Supprimer->setEnabled(true);
    const QString t = item->text();
    const int egal = t.indexOf(QLatin1Char('='));
    // Skips the "=" and the blank after it. In "a b = ab" the sign is at 4, so the name starts at
    // 6.
    Edit1->setText(egal < 0 ? QString() : t.mid(egal + 2));
}

void TForm6::ModifierClick() {
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item || Edit1->text().isEmpty()) return;
    const QString t = item->text();
    // Keeps what stands before the "=" and writes the new name after it: "a b = ab" renamed to XY
    // becomes "a b = XY". ListBox1Click relies on this single blank.
    item->setText(t.left(t.indexOf(QLatin1Char('='))) + QStringLiteral("= ") + Edit1->text());
}

void TForm6::SupprimerClick() {
    const int i = ListBox1->currentRow();
    // takeItem removes the row and gives up its ownership, so the item has to be deleted here.
    if (i >= 0) delete ListBox1->takeItem(i);
}

// The list is kept, so the next crossing is added to those already there. close also ends the exec
// started by CroiserClick.
void TForm6::NouveauClick() {
    Supprimer->setEnabled(false);
    close();
    if (form5_) form5_->show();
}

void TForm6::AnnulerClick() {
    close();
    if (form5_) form5_->show();
}

// An empty list sends nothing and leaves the window open. Otherwise closing is left to the
// receiver of the signal.
void TForm6::OKClick() {
    if (ListBox1->count() == 0) return;
    emit valider(croisements());
}

void TForm6::closeEvent(QCloseEvent* event) {
    // The button stays disabled at the next opening until a row is chosen again.
    Supprimer->setEnabled(false);
    QDialog::closeEvent(event);
}
