/*
 * Builds a dialog with two lists and a page of read-only figures, which stay blank until the owner
 * calls the Remplir and Rafraichir methods. The window edits no text itself: its buttons emit
 * allerLigne, remplacer or exporter, and whoever is connected does the work. The current tab
 * decides which of these buttons are enabled, through PageControl1Change, which runs on a tab
 * change and again whenever the window is shown.
 */
#include "starred_words_window.h"

#include "dialog_parts.h"
#include "editor/core/starred_tools.h"
#include "widgets/window_text.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* titre(const char* texte, QWidget* parent) {
    auto* l = new QLabel(u8(texte), parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(u8("Lignes et mots étoilés"));
    resize(434, 306);
    setMinimumSize(434, 272);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    ListBox1 = addListTab(PageControl1, u8("Lignes étoilées"), "ListBox1", [](QWidget* page, QVBoxLayout* colonne) {
        auto* entete = new QHBoxLayout;
        entete->addWidget(titre("N° LIGNE", page));
        entete->addSpacing(20);
        entete->addWidget(titre("LIGNES ETOILEES", page), 1);
        colonne->addLayout(entete);
    });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm1::ListBox1DblClick);

    CheckListBox1 = addListTab(PageControl1, u8("Mots étoilés"), "CheckListBox1", [](QWidget* page, QVBoxLayout* colonne) {
        auto* entete = titre("MOTS ETOILES        EFFECTIF", page);
        QFont f = courierFont();
        // setFont replaces the whole font that titre had set, so bold has to be asked for again on
        // the new one.
        f.setBold(true);
        entete->setFont(f);
        entete->setIndent(22);
        colonne->addWidget(entete);
    });

    // Has no parent yet: addTab below hands it to the tab widget, which then owns it and its
    // fields.
    auto* stats = new QWidget;
    auto* formulaire = new QFormLayout(stats);
    // Stores the new field in the member passed by reference and also returns it, so that addRow
    // can take it in the same expression.
    auto champ = [stats](QLineEdit*& e, const char* nom) {
        e = new QLineEdit(stats);
        e->setObjectName(QString::fromLatin1(nom));
        e->setReadOnly(true);
        e->setMaximumWidth(120);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    formulaire->addRow(u8("Nombre de mots étoilés"), champ(Edit1, "Edit1"));
    formulaire->addRow(u8("Nombre de lignes étoilées"), champ(Edit2, "Edit2"));
    formulaire->addRow(u8("Nombre de lignes"), champ(Edit3, "Edit3"));
    formulaire->addRow(u8("Nombre de mots"), champ(Edit4, "Edit4"));
    formulaire->addRow(u8("Nombres de caractères"), champ(Edit5, "Edit5"));
    PageControl1->addTab(stats, u8("Statistiques"));
    // Connected once the tabs are in: adding the first tab already emits currentChanged, and the
    // slot would then use buttons that are still null.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);

    OK = nonDefaultButton(this, "OK", "Fermer");
    connect(OK, &QPushButton::clicked, this, &TForm1::OKClick);
    Atteindre = nonDefaultButton(this, "Atteindre", "Atteindre...");
    // Shares the slot of the double click, since both act on the current row and need no argument.
    connect(Atteindre, &QPushButton::clicked, this, &TForm1::ListBox1DblClick);
    Exporter = nonDefaultButton(this, "Exporter", "Exporter");
    connect(Exporter, &QPushButton::clicked, this, &TForm1::ExporterClick);
    Remplacer = nonDefaultButton(this, "Remplacer", "Remplacer");
    connect(Remplacer, &QPushButton::clicked, this, &TForm1::RemplacerClick);
    // The state for page 0, which is current at first; the signal of that first tab was not
    // connected yet.
    Exporter->setEnabled(false);
    Remplacer->setEnabled(false);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(Atteindre);
    boutons->addWidget(Exporter);
    boutons->addWidget(Remplacer);
    boutons->addStretch(1);
    boutons->addWidget(OK);
    auto* colonne = new QVBoxLayout(this);
    colonne->addWidget(PageControl1, 1);
    colonne->addWidget(ProgressBar1);
    colonne->addLayout(boutons);
}

void TForm1::RemplirLignesEtoilees(const std::vector<redigel::LigneEtoilee>& lignes) {
    if (lignes.empty()) return;
    ListBox1->clear();
    QStringList items;
    items.reserve(static_cast<qsizetype>(lignes.size()));
    for (const redigel::LigneEtoilee& l : lignes) {
        // The tab stops of the list: the lines start in one column.
        QString item = u8(redigel::itemLigneEtoilee(l));
        const int tab = item.indexOf(QLatin1Char('\t'));
        // Pads to column 10, with at least one blank: a tab at 4 becomes 6 blanks, one at 12
        // becomes a single blank and the text starts at 13.
        item.replace(tab, 1, QString(std::max(1, 10 - tab), QLatin1Char(' ')));
        items << item;
    }
    // Rows keep the order of the vector, so the index sent by allerLigne is also the index of the
    // line in it.
    ListBox1->addItems(items);
}

void TForm1::RemplirMotsEtoiles(const std::vector<redigel::MotEtoile>& mots) {
    if (mots.empty()) return;
    // Sorted by the bytes of the words, as the system compares texts.
    std::vector<std::pair<std::string, QString>> items;
    // Each pair holds the Windows-1252 bytes as sort key and the text to display.
    for (const redigel::MotEtoile& m : mots) {
        const std::string item = redigel::itemMotEtoile(m);
        items.emplace_back(cp1252::from_utf8(item), u8(item));
    }
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
                                            [](char x, char y) {
                                                // A plain char may be signed: "é" (0xE9) would count
                                                // as -23 and come before "a" (97). Unsigned it is
                                                // 233, after "z" (122).
                                                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                                            });
    });
    CheckListBox1->clear();
    for (const auto& [octets, texte] : items) {
        // Giving the list as parent appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(texte, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The box is drawn only once a check state is set. A refill starts with nothing ticked.
        item->setCheckState(Qt::Unchecked);
    }
    if (!isVisible()) show();
    raise();
    activateWindow();
}

void TForm1::RafraichirStatistiques(std::size_t motsEtoiles, std::size_t lignesEtoilees, std::size_t lignes,
                                    std::size_t mots, std::size_t caracteres) {
    Edit1->setText(QString::number(motsEtoiles));
    Edit2->setText(QString::number(lignesEtoilees));
    Edit3->setText(QString::number(lignes));
    Edit4->setText(QString::number(mots));
    Edit5->setText(QString::number(caracteres));
}

void TForm1::PageControl1Change(int page) {
    // Pages follow the order of creation: 0 lines, 1 words, 2 statistics, where all three buttons
    // are off.
    Atteindre->setEnabled(page == 0);
    Exporter->setEnabled(page == 1);
    Remplacer->setEnabled(page == 1);
}

void TForm1::ListBox1DblClick() {
    const int index = ListBox1->currentRow();
    // The index test comes first because an empty list has no current item. A row can also stay
    // current after it is deselected, and then nothing is sent.
    if (index < 0 || !ListBox1->currentItem()->isSelected()) return;
    // Closes before emitting, so a directly connected slot runs with this window already hidden.
    close();
    emit allerLigne(index);
}

void TForm1::RemplacerClick() { emit remplacer(); }

void TForm1::ExporterClick() {
    QStringList mots;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        QListWidgetItem* item = CheckListBox1->item(i);
        if (item->checkState() != Qt::Checked) continue;
        // The row keeps only its display text, so the word is taken back out of it.
        const std::u16string mot = redigel::motChoisi(item->text().toStdU16String());
        mots << QString::fromStdU16String(mot);
    }
    // With nothing ticked no signal goes out: a receiver does not get an empty list.
    if (mots.isEmpty()) return;
    emit exporter(mots);
}

void TForm1::OKClick() { close(); }

void TForm1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormActivate: "Fermer" is the active control.
    OK->setFocus();
    // The tab last used is still current on a new showing, and no tab change would set the buttons
    // for it.
    PageControl1Change(PageControl1->currentIndex());
}
