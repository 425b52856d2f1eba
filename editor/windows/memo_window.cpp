/*
 * Shows three sorted lists of text snippets, each backed by its own store, and emits the chosen
 * text for the rest of the program to insert. Each tab has one Onglet holding its widgets and
 * store, so the same handlers serve the three lists and take the list's number. Validating and
 * deleting write to the store, then refill the list from it through ChargerMemo. Between clicks,
 * indexEdite remembers which row the edit box will replace. OuvrirMemo opens the stores, so it
 * comes before any loading or adding.
 */
#include "memo_window.h"

#include "platform/cp1252.h"
#include "widgets/dialog_service.h"
#include "widgets/window_text.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The characters of a text that Windows-1252, the lists' code, lacks: each
// once, in the order of the text, as "« Ł », « ź »".
QString absentsDeWindows1252(const QString& texte) {
    QStringList vus;
    // Going by whole code points keeps a character beyond U+FFFF in one piece; by QChar it would
    // come as two surrogate halves.
    for (const char32_t c : texte.toUcs4()) {
        if (cp1252::from_unicode(c) >= 0) continue;
        const QString caractere = QString::fromUcs4(&c, 1);
        if (!vus.contains(caractere)) vus << caractere;
    }
    QStringList dits;
    for (const QString& c : vus) dits << QString::fromUtf8("« %1 »").arg(c);
    return dits.join(QStringLiteral(", "));
}

struct Description {
    const char* fichier;
    const char* onglet;
    const char* liste;
    const char* edit;
    const char* boutons[4];  // Insérer, Nouveau, Valider, Supprimer
};

// The rows follow the enum Liste, since the constructor casts the row number k to it: the words
// must stay in row 1, for Mots.
constexpr Description kListes[3] = {
    {"memo_phraseetoil", "Phrases étoilées", "ComboBoxphraseetoil", "edphrase",
     {"insererphraseetoil", "Button2", "ajoutphraseetoil", "supprimephraseetoil"}},
    {"memo_motetoil", "  Mots étoilés  ", "ComboBoxmotetoil", "edetoil",
     {"inseremotetoil", "Button1", "ajoutmot", "supprimermotetoil"}},
    {"memo_autres", "     Autres     ", "ComboBox1", "edaut", {"inserer", "Button3", "Ajouter", "supprimer"}},
};

}  // namespace

TForm7::TForm7(const QString& dossier, QWidget* parent) : QDialog(parent), dossier_(dossier) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(u8("Aide Mémoire"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont arial(QStringLiteral("Arial"));
    arial.setBold(true);
    setFont(arial);
    resize(380, 300);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (int k = 0; k < 3; ++k) {
        const Description& d = kListes[k];
        Onglet& o = onglets_[static_cast<std::size_t>(k)];
        o.fichier = std::make_unique<redigel::MemoStore>(
            QDir(dossier_).filePath(QString::fromLatin1(d.fichier)).toStdString());
        auto* page = new QWidget;
        o.edit = new QLineEdit(page);
        o.edit->setObjectName(QString::fromLatin1(d.edit));
        o.liste = new QListWidget(page);
        o.liste->setObjectName(QString::fromLatin1(d.liste));
        // Sorted rows need not match the order of the file, so a row number means something only
        // within this list and until it is refilled.
        o.liste->setSortingEnabled(true);
        const auto liste = static_cast<Liste>(k);
        connect(o.liste, &QListWidget::itemClicked, this, [this, liste] { ListeClick(liste); });
        // Double-clicking a phrase or other text inserts it. For a starred word it drops the
        // selection and the edit index, so a following Valider adds the box's text and replaces
        // nothing.
        connect(o.liste, &QListWidget::itemDoubleClicked, this, [this, liste] {
            if (liste == Mots) {
                onglets_[Mots].liste->setCurrentRow(-1);
                onglets_[Mots].indexEdite = -1;
            } else {
                Inserer(liste);
            }
        });
        auto* colonne = new QVBoxLayout;
        colonne->addWidget(o.edit);
        colonne->addWidget(o.liste, 1);
        auto* boutons = new QVBoxLayout;
        const char* textes[4] = {"&Insérer", "&Nouveau", "&Valider", "&Supprimer"};
        const char* bulles[4] = {"Insérer dans le texte", "Ajouter à la liste", "Ajouter à la liste",
                                 "Supprimer de la liste"};
        for (int b = 0; b < 4; ++b) {
            auto* bouton = new QPushButton(u8(textes[b]), page);
            bouton->setObjectName(QString::fromLatin1(d.boutons[b]));
            bouton->setToolTip(u8(bulles[b]));
            // In a QDialog, Enter typed in the edit box would otherwise press an auto-default
            // button.
            bouton->setAutoDefault(false);
            boutons->addWidget(bouton);
            // b numbers the buttons in the order shared by d.boutons, textes and bulles; a new
            // order must be made in all of them and in this switch.
            connect(bouton, &QPushButton::clicked, this, [this, liste, b] {
                switch (b) {
                    case 0: Inserer(liste); break;
                    case 1: Nouveau(liste); break;
                    case 2: Valider(liste); break;
                    default: Supprimer(liste); break;
                }
            });
        }
        boutons->addStretch(1);
        auto* ligne = new QHBoxLayout(page);
        ligne->addLayout(colonne, 1);
        ligne->addLayout(boutons);
        PageControl1->addTab(page, u8(d.onglet));
    }
    PageControl1->setCurrentIndex(Autres);
    // The three tabs whole, side by side.
    PageControl1->tabBar()->setUsesScrollButtons(false);
    setMinimumWidth(PageControl1->tabBar()->sizeHint().width() + 30);
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(PageControl1);
}

void TForm7::OuvrirMemo() {
    if (ouvert_) return;
    ouvert_ = true;
    for (int k : {Autres, Phrases, Mots}) {
        Onglet& o = onglets_[static_cast<std::size_t>(k)];
        if (!o.fichier->ouvrir()) {
            dialogs().message(this, QMessageBox::Warning, u8("Boîte de message"),
                              u8("Problème lors de l'ouverture du fichier '%1'.").arg(QString::fromLatin1(kListes[k].fichier)),
                              QMessageBox::Ok, QMessageBox::Ok);
        }
    }
    // Mots is opened but not loaded: its list waits for MemoriserMotsEtoiles, or for the reload
    // after a change.
    ChargerMemo(Phrases);
    ChargerMemo(Autres);
}

// Refills the list from its store. The old row numbers mean nothing afterwards, so the edit index
// goes back to -1; the edit box keeps its text.
void TForm7::ChargerMemo(Liste liste) {
    Onglet& o = onglets_[static_cast<std::size_t>(liste)];
    o.liste->clear();
    for (const std::string& e : o.fichier->charger()) o.liste->addItem(fromCp1252(e));
    o.indexEdite = -1;
    o.liste->setCurrentRow(liste == Mots || o.liste->count() == 0 ? -1 : 0);
}

// Replaces the whole content of the store, then reloads, even after a failed write, so that the
// list shows what the store gives back. With an inert store the list and the edit index stay as
// they are.
void TForm7::ReecrireMemo(Liste liste, const std::vector<std::string>& entrees) {
    Onglet& o = onglets_[static_cast<std::size_t>(liste)];
    if (o.fichier->inerte()) return;
    if (!o.fichier->reecrire(entrees)) {
        dialogs().message(this, QMessageBox::Warning, u8("Boîte de message"),
                          u8("Le fichier « %1 » n'a pas pu être écrit.").arg(u8(o.fichier->chemin())),
                          QMessageBox::Ok, QMessageBox::Ok);
    }
    ChargerMemo(liste);
}

void TForm7::ListeClick(Liste liste) {
    Onglet& o = onglets_[static_cast<std::size_t>(liste)];
    o.indexEdite = o.liste->currentRow();
    if (QListWidgetItem* item = o.liste->currentItem()) o.edit->setText(item->text());
    o.edit->setFocus();
}

void TForm7::Nouveau(Liste liste) {
    Onglet& o = onglets_[static_cast<std::size_t>(liste)];
    o.liste->setCurrentRow(-1);
    o.indexEdite = -1;
    o.edit->clear();
    o.edit->setFocus();
}

// Collects the entries other than the current row and rewrites the file with them, in the sorted
// order of the screen. The row decides, not the text, so a twin entry stays.
void TForm7::Supprimer(Liste liste) {
    Onglet& o = onglets_[static_cast<std::size_t>(liste)];
    const int i = o.liste->currentRow();
    if (i < 0 || !o.liste->currentItem()) return;
    std::vector<std::string> reste;
    for (int k = 0; k < o.liste->count(); ++k) {
        if (k != i) reste.push_back(toCp1252(o.liste->item(k)->text()));
    }
    ReecrireMemo(liste, reste);
}

// Stores the edit box's text as a new entry or, when indexEdite is 0 or more, in place of that one
// by deleting and adding. An emptied box therefore just removes the entry being edited.
void TForm7::Valider(Liste liste) {
    Onglet& o = onglets_[static_cast<std::size_t>(liste)];
    // The list keeps Windows-1252 only: what it cannot keep is said before
    // anything is written, and the entry stays in its box when the user
    // would rather keep it as typed.
    if (const QString absents = absentsDeWindows1252(o.edit->text()); !absents.isEmpty() && !o.fichier->inerte()) {
        const auto r = dialogs().message(
            this, QMessageBox::Question, u8("Confirmation"),
            u8("La liste est écrite en Windows-1252, qui n'a pas ces caractères :\n%1\n"
               "Les enregistrer comme des blancs ?")
                .arg(absents),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (r != QMessageBox::Yes) {
            o.edit->setFocus();
            return;
        }
    }
    if (o.indexEdite >= 0) {
        // The entry being edited is replaced by the edit box's text.
        o.liste->setCurrentRow(o.indexEdite);
        Supprimer(liste);
        // Supprimer works on the current row, hence the selection above. Its reload may have made
        // row 0 current, which has nothing to do with this edit.
        o.liste->setCurrentRow(-1);
    }
    const QString texte = o.edit->text();
    if (!texte.isEmpty() && !o.fichier->inerte()) {
        if (o.fichier->ajouter(toCp1252(texte))) ChargerMemo(liste);
    }
    o.edit->setFocus();
}

// With no row chosen, the typed text is validated first. Valider can still leave none chosen, for
// instance when the box is empty or the user answers No; nothing is emitted then.
void TForm7::Inserer(Liste liste) {
    Onglet& o = onglets_[static_cast<std::size_t>(liste)];
    if (!o.liste->currentItem()) {
        Valider(liste);
        if (!o.liste->currentItem()) return;
    }
    emit inserer(o.liste->currentItem()->text());
}

// The list is filled before the inert test, so the words show even without a usable file. They are
// read back from the list, hence added in sorted order.
void TForm7::MemoriserMotsEtoiles(const QStringList& lignes) {
    Onglet& o = onglets_[Mots];
    o.liste->clear();
    o.liste->addItems(lignes);
    if (o.fichier->inerte()) return;
    for (int k = 0; k < o.liste->count(); ++k) o.fichier->ajouter(toCp1252(o.liste->item(k)->text()));
}

void TForm7::closeEvent(QCloseEvent* event) {
    emit fermee();
    QDialog::closeEvent(event);
}
