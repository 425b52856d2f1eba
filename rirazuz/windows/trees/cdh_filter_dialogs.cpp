/*
 * Builds one modal dialog in three shapes from a Filtre value: three radio choices and, except for
 * the form type, two editable lists beside the first two. The enabled list follows the chosen
 * radio button, when the dialog is shown and at each click. Ok has the entry of the chosen item
 * checked, then hands a ChoixFiltre to the `appliquer` callback before closing; a refused entry
 * keeps the dialog open.
 */
#include "cdh_filter_dialogs.h"

#include "widgets/dialog_service.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using rirazuz::Filtre;

DialogueFiltre::DialogueFiltre(Filtre filtre, QWidget* parent) : QDialog(parent), filtre_(filtre) {
    setFont(policeVue(11));
    setModal(true);
    const bool type = filtre == Filtre::Type;
    setObjectName(filtre == Filtre::Khi2 ? u8("Form21") : filtre == Filtre::Effectif ? u8("Form22") : u8("Form23"));
    setWindowTitle(filtre == Filtre::Khi2       ? u8("Filtre sur le Khi2")
                   : filtre == Filtre::Effectif ? u8("Filtre sur l'effectif")
                                                : u8("Filtre sur le type de forme"));
    setFixedSize(type ? 260 : 330, 170);
    RadioGroup1 = new QGroupBox(u8("Choix du filtre"), this);
    RadioGroup1->setObjectName(u8("RadioGroup1"));
    RadioGroup1->setGeometry(10, 8, type ? 240 : 310, 112);
    choix_ = new QButtonGroup(this);
    QStringList items;
    if (type)
        items = {u8("Toutes les formes"), u8("Formes analysées"), u8("Formes supplémentaires")};
    else if (filtre == Filtre::Khi2)
        items = {u8("Les                   formes de plus &fort Khi2"), u8("Les formes de Khi2 &> "),
                 u8("&Toutes les formes")};
    else
        items = {u8("Les                   formes de plus &fort effectif"), u8("Les formes d'effectif &> "),
                 u8("&Toutes les formes")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(items[i], RadioGroup1);
        b->setObjectName(u8("Item%1").arg(i));
        b->setGeometry(12, 22 + 28 * i, type ? 210 : 290, 22);
        // The button's id is its place in the list. item() returns this id, and the tests on 0 and
        // 1 further down rest on this order.
        choix_->addButton(b, i);
    }
    // The combo boxes do not exist yet at this point; FormShow sets which of them is enabled when
    // the dialog is shown.
    choix_->button(0)->setChecked(true);
    connect(choix_, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    if (!type) {
        ComboBox1 = new QComboBox(RadioGroup1);
        ComboBox1->setObjectName(u8("ComboBox1"));
        saisieChiffres(ComboBox1);
        ComboBox1->addItems({u8("10"), u8("20"), u8("50"), u8("100")});
        ComboBox1->setEditText(u8("20"));
        ComboBox1->setGeometry(50, 20, 56, 24);
        ComboBox2 = new QComboBox(RadioGroup1);
        ComboBox2->setObjectName(u8("ComboBox2"));
        saisieChiffres(ComboBox2);
        if (filtre == Filtre::Khi2) {
            ComboBox2->addItems({u8("    2.71"), u8("    3.84"), u8("    5.02"), u8("    6.63"), u8("   10.80"),
                                 u8("   20.00"), u8("   30.00"), u8("   40.00"), u8("   50.00"), u8("  100.00")});
            ComboBox2->setEditText(u8("  2.71"));
        } else {
            ComboBox2->addItems({u8("  10"), u8("  20"), u8("  50"), u8(" 100")});
            ComboBox2->setEditText(u8("  10"));
        }
        ComboBox2->setGeometry(200, 48, 90, 24);
    }
    Button1 = new QPushButton(u8("&Ok"), this);
    Button1->setObjectName(u8("Button1"));
    Button1->setDefault(true);
    Button1->setGeometry(type ? 30 : 70, 130, 90, 28);
    connect(Button1, &QPushButton::clicked, this, &DialogueFiltre::Button1Click);
    Button2 = new QPushButton(u8("&Annuler"), this);
    Button2->setObjectName(u8("Button2"));
    Button2->setGeometry(type ? 140 : 180, 130, 90, 28);
    connect(Button2, &QPushButton::clicked, this, &DialogueFiltre::Button2Click);
}

int DialogueFiltre::item() const { return choix_->checkedId(); }

// setChecked from code does not emit idClicked, so the combo boxes are brought up to date by hand.
// An index without a button leaves the choice as it was.
void DialogueFiltre::choisirItem(int i) {
    if (QAbstractButton* b = choix_->button(i)) b->setChecked(true);
    RadioGroup1Click();
}

void DialogueFiltre::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void DialogueFiltre::FormShow() { RadioGroup1Click(); }

void DialogueFiltre::RadioGroup1Click() {
    // The form type dialog has no combo boxes. The two are created together, so testing one is
    // enough.
    if (!ComboBox1) return;
    ComboBox1->setEnabled(item() == 0);
    ComboBox2->setEnabled(item() == 1);
}

void DialogueFiltre::Button1Click() {
    rirazuz::ChoixFiltre c;
    c.filtre = filtre_;
    c.item = item();
    if (ComboBox1) {
        // Item 2 keeps all the forms and needs no number, so nothing is checked for it.
        QComboBox* saisie = c.item == 0 ? ComboBox1 : c.item == 1 ? ComboBox2 : nullptr;
        if (saisie) {
            const auto s = rirazuz::verifierSaisie(filtre_, c.item, saisie->currentText().toStdString());
            // The field takes the text as verifierSaisie returned it, even when it is refused, so
            // the user corrects what was judged.
            saisie->setEditText(u8(s.texte));
            if (!s.correcte) {
                dialogs().message(this, QMessageBox::Critical, u8("Erreur de saisie"), u8("La saisie est inccorrecte !"),
                                  QMessageBox::Ok, QMessageBox::Ok);
                return;
            }
        }
        // Both texts are passed on, but just the one of the chosen item was checked: the receiver
        // must look at `item` before using them.
        c.nombre = ComboBox1->currentText().toStdString();
        c.seuil = ComboBox2->currentText().toStdString();
    }
    if (appliquer) appliquer(c);
    accept();
}

void DialogueFiltre::Button2Click() { reject(); }
