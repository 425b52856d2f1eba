/*
 * Lets the user tick forms from a list, then shows their concordance in a read-only window. The
 * owner fills TForm35 with viderListe and ajouterForme before showing it, since the showing itself
 * ticks the lines again and puts the link back to "ET". "&Ok" hands the ticked lines to the
 * `concordance` callback while the dialog is still open, and annule() then tells the owner how the
 * dialog ended. TForm24 only holds the resulting text and empties it on closing.
 */
#include "cah_concordance_windows.h"

#include "rirazuz/windows/dictionaries/concordance_pane.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

TForm24::TForm24(QWidget* parent) : QMainWindow(parent) {
    setObjectName(u8("Form24"));
    setWindowTitle(u8("Concordancier"));
    setWindowFlag(Qt::Window);
    setFixedSize(615, 440);
    setFont(policeVue(11));
    menuBar()->addMenu(u8("&Fichier"))->addAction(u8("&Fermer"), this, &TForm24::Fermer1Click);
    RichEdit1 = new ConcordancePane(this);
    RichEdit1->setObjectName(u8("RichEdit1"));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCentralWidget(RichEdit1);
    RichEdit1->setSelectable(false);
    connect(RichEdit1, &ConcordancePane::selectionChanged, this, &TForm24::RichEdit1SelectionChange);
}

void TForm24::Fermer1Click() {
    RichEdit1->clear();
    close();
}

void TForm24::closeEvent(QCloseEvent* event) {
    RichEdit1->clear();
    QMainWindow::closeEvent(event);
}

void TForm24::RichEdit1SelectionChange() {
    // Nothing can be selected: the caret goes back to the start.
    if (!RichEdit1->hasSelection() && RichEdit1->position() == 0) return;
    // With the pane's signals blocked, moving the caret cannot call this slot again.
    const QSignalBlocker bloque(RichEdit1);
    RichEdit1->moveCursorToStart();
}

TForm35::TForm35(QWidget* parent) : QDialog(parent) {
    setObjectName(u8("Form35"));
    setWindowTitle(u8("Concordancier"));
    setFixedSize(300, 330);
    setFont(policeVue(11));
    groupe_ = new QGroupBox(u8("Liste des formes"), this);
    groupe_->setGeometry(8, 8, 190, 314);
    liste_ = new QListWidget(groupe_);
    liste_->setObjectName(u8("liste"));
    QFont mono(u8("DejaVu Sans Mono"));
    mono.setPixelSize(12);
    liste_->setFont(mono);
    liste_->setGeometry(8, 20, 174, 286);
    type_ = new QGroupBox(u8("Type"), this);
    type_->setObjectName(u8("type"));
    type_->setGeometry(206, 8, 86, 76);
    choix_ = new QButtonGroup(this);
    const char* items[] = {"ET", "OU"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(u8(items[i]), type_);
        b->setGeometry(12, 20 + 24 * i, 64, 22);
        choix_->addButton(b, i);
    }
    choix_->button(0)->setChecked(true);
    Button2 = new QPushButton(u8("&Ok"), this);
    Button2->setObjectName(u8("Button2"));
    Button2->setDefault(true);
    Button2->setGeometry(206, 250, 86, 28);
    connect(Button2, &QPushButton::clicked, this, &TForm35::Button2Click);
    Button1 = new QPushButton(u8("&Annuler"), this);
    Button1->setObjectName(u8("Button1"));
    Button1->setGeometry(206, 290, 86, 28);
    connect(Button1, &QPushButton::clicked, this, &TForm35::Button1Click);
}

void TForm35::viderListe() { liste_->clear(); }

void TForm35::ajouterForme(const QString& forme) {
    QString ligne = u8(" ") + forme;
    // For "eau" the line is a blank and 3 letters, then 15 blanks to reach 19; a longer form is
    // kept whole. The blanks stay in the item's text, so whoever receives the line has to trim it.
    if (ligne.size() < 19) ligne += QString(19 - ligne.size(), QLatin1Char(' '));
    auto* item = new QListWidgetItem(ligne, liste_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
}

int TForm35::type() const { return choix_->checkedId(); }
void TForm35::choisirType(int t) {
    // A number without a button leaves the present choice as it is.
    if (auto* b = choix_->button(t)) b->setChecked(true);
}

void TForm35::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Nothing is kept from an earlier showing. annule_ starts true and Button2Click alone sets it to
// false.
void TForm35::FormShow() {
    annule_ = true;
    choisirType(0);
    for (int i = 0; i < liste_->count(); ++i) liste_->item(i)->setCheckState(Qt::Checked);
}

void TForm35::Button1Click() {
    annule_ = true;
    reject();
}

void TForm35::Button2Click() {
    annule_ = false;
    QStringList choisies;
    for (int i = 0; i < liste_->count(); ++i)
        if (liste_->item(i)->checkState() == Qt::Checked) choisies << liste_->item(i)->text();
    // Runs before accept(), so the owner's work is finished by the time exec() returns. An empty
    // list is passed on too when no line is ticked.
    if (concordance) concordance(choisies, type() == 0);
    accept();
}
