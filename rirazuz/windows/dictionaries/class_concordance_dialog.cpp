/*
 * Asks how many forms of the presences table should get a concordance, then has them written into
 * the view's pane. Showing the dialog sorts the table and proposes values, formesChoisies turns
 * the chosen option into a number of rows, and Button2Click takes that many rows from the top.
 * Counting from the top is right only while the table is in decreasing khi2 order. The filling
 * goes on after Button2Click has returned, so what it needs is held by shared or guarded pointers
 * rather than by the dialog.
 */
#include "class_concordance_dialog.h"

#include "widgets/dialog_service.h"
#include "rirazuz/windows/class_views/presences_view.h"
#include "rirazuz/core/result_names.h"
#include "rirazuz/windows/shell/file_messages.h"
#include "dictionary_common.h"
#include "styled_text.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

#include <cstdio>

// The view is the Qt parent and so owns the dialog; the guarded pointer becomes null if the view
// goes first, which showEvent and Button2Click test.
TForm13::TForm13(TForm7& vue) : QDialog(&vue), vue_(&vue) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(u8("Affichage des concordances"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* v = new QVBoxLayout(this);
    auto* groupe = new QGroupBox(this);
    groupe->setObjectName(QStringLiteral("RadioGroup1"));
    auto* g = new QVBoxLayout(groupe);
    const char* textes[3] = {"Toutes", "Formes ayant un Khi2 >=", "Pour les n formes de plus fort Khi2, avec n= "};
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(u8(textes[i]), groupe);
        connect(options_[i], &QRadioButton::clicked, this, &TForm13::RadioGroup1Click);
    }
    options_[0]->setChecked(true);
    ComboBox1 = new QComboBox(groupe);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    saisieChiffres(ComboBox1);
    for (const char* t : {"    2.71", "    3.84", "    5.02", "    6.63", "  10.80", "  20.00", "  30.00", "  40.00",
                          "  50.00", "100.00", "200.00 "})
        ComboBox1->addItem(u8(t));
    ComboBox2 = new QComboBox(groupe);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    saisieChiffres(ComboBox2);
    for (const char* t : {"  10", "  20", "  30", "  40", "  50", "100", "200 "}) ComboBox2->addItem(u8(t));
    // Typing in a box selects the option it belongs to. These connections come after the lists are
    // filled, because adding the first item can change the edit text and would move the choice
    // away from "Toutes".
    connect(ComboBox1, &QComboBox::editTextChanged, this, [this] { options_[1]->setChecked(true); });
    connect(ComboBox2, &QComboBox::editTextChanged, this, [this] { options_[2]->setChecked(true); });
    g->addWidget(options_[0]);
    auto* l1 = new QHBoxLayout;
    l1->addWidget(options_[1]);
    l1->addWidget(ComboBox1);
    g->addLayout(l1);
    auto* l2 = new QHBoxLayout;
    l2->addWidget(options_[2]);
    l2->addWidget(ComboBox2);
    g->addLayout(l2);
    v->addWidget(groupe);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    Button2 = new QPushButton(u8("&Ok"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    Button1 = new QPushButton(u8("&Annuler"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    boutons->addWidget(Button2);
    boutons->addWidget(Button1);
    v->addLayout(boutons);
    connect(Button1, &QPushButton::clicked, this, &TForm13::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm13::Button2Click);
}

int TForm13::option() const {
    for (int i = 0; i < 3; ++i)
        if (options_[i]->isChecked()) return i;
    return 0;
}

// The index must be 0, 1 or 2, as it is not checked.
void TForm13::choisirOption(int index) {
    options_[index]->setChecked(true);
    // setChecked does not emit clicked, so the boxes have to be updated by hand.
    RadioGroup1Click();
}

// Leaves only the box of the chosen option enabled. The constructor does not call it, so both
// boxes can be typed in until an option is clicked.
void TForm13::RadioGroup1Click() {
    ComboBox1->setEnabled(option() == 1);
    ComboBox2->setEnabled(option() == 2);
}

void TForm13::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; they must not sort the table again or overwrite typed values.
    if (event->spontaneous() || !vue_) return;
    vue_->sensTri(1) = 1;
    vue_->tags[1] = 1;
    vue_->BitBtn2Click();
    // Proposals: half the highest khi2, half the rows.
    const QSignalBlocker b1(ComboBox1), b2(ComboBox2);
    // The signal blockers keep the proposals from selecting an option through editTextChanged. The
    // first row holds the highest khi2 after the sort: 24.60 there proposes 12.30.
    if (!vue_->lignes().empty()) {
        const std::string khi2(rirazuz::trimBlanks(vue_->lignes().front()[1]));
        char texte[32];
        std::snprintf(texte, sizeof texte, "%.2f", std::strtod(khi2.c_str(), nullptr) * 0.5);
        ComboBox1->setEditText(QString::fromLatin1(texte));
    }
    ComboBox2->setEditText(QString::number(vue_->RowCount() / 2));
}

// Returns a count of rows from the top of the table, which Button2Click uses as its loop bound.
int TForm13::formesChoisies() {
    // One row of the grid is not a form, so 41 rows allow at most 40 forms.
    const int lignes = vue_->RowCount() - 1;
    int k = 0;
    switch (option()) {
        case 0:
            return lignes;
        case 1: {
            // The threshold and the table's chi-squares compare as numbers:
            // as texts "5" would come after "12.30" and choose every form.
            QString t = ComboBox1->currentText().trimmed();
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            const double seuil = t.toDouble(&ok);
            if (ok)
                for (const rirazuz::LigneTable& r : vue_->lignes()) {
                    bool nombre = false;
                    const double khi2 = QString::fromStdString(std::string(rirazuz::trimBlanks(r[1]))).toDouble(&nombre);
                    // Stops at the first row below the threshold, relying on the sort: with 5.02
                    // against 12.30, 6.63 and 3.10, k ends at 2. A cell that is not a number also
                    // ends the count.
                    if (!nombre || khi2 < seuil) break;
                    ++k;
                }
            // A valid number above the highest khi2 leaves k at 0 and is refused like a wrong
            // entry, since it chooses no form.
            if (!ok || k < 1 || k > lignes) {
                dialogs().message(this, QMessageBox::Critical, u8("Saisie incorrecte"),
                                  u8("La valeur de Khi2 choisie est incorecte, veuillez la modifier."),
                                  QMessageBox::Ok, QMessageBox::Ok);
                return 0;
            }
            return k;
        }
        default: {
            QString n = ComboBox2->currentText();
            // The entries of the list are padded with blanks; removing all of them also lets "1
            // 000" be read as 1000.
            n.remove(QLatin1Char(' '));
            bool ok = false;
            k = n.toInt(&ok);
            if (!ok || k < 1 || k > lignes) {
                dialogs().message(this, QMessageBox::Critical, u8("Saisie incorrecte"),
                                  u8("Le nombre de formes choisi est incorect, veuillez le modifier."),
                                  QMessageBox::Ok, QMessageBox::Ok);
                return 0;
            }
            return k;
        }
    }
}

void TForm13::Button2Click() {
    if (!vue_ || !::resultatsAJour(vue_.data())) return;
    TForm7& vue = *vue_;
    vue.edit(4)->setText(u8("Concordancier de la classe : "));
    vue.edit(5)->setText(QLatin1Char(' ') + vue.legendeOnglet());
    vue.sensTri(1) = 1;
    vue.Button2Click();
    // A filling still under way is stopped before the pane is cleared, so that it cannot add lines
    // to the emptied pane.
    arreterRemplissage(vue.concordance());
    vue.concordance()->clear();
    vue.effacerConcordance = false;
    const int k = formesChoisies();
    // The dialog stays open after a refused value, so the user can correct it.
    if (k <= 0) return;
    // From here on the code uses the view and local values only, not the members of the dialog.
    close();
    const auto traitement = vue.traitement();
    const std::string fichierUce = traitement->fichierResultat(rirazuz::noms::kUce);
    const std::string a2 = traitement->dossierAnalyse + std::string(rirazuz::noms::kDictionnaire);
    const auto dictionnaire = rirazuz::LireFormesCompletes(a2, {});
    // Without the dictionary no form can be searched, so the view itself is closed after the
    // message.
    if (!dictionnaire) {
        messageFichierIllisible(&vue, a2);
        vue.close();
        return;
    }
    std::vector<rirazuz::FormeDeTable> formes;
    for (int r = 0; r < k; ++r) {
        const rirazuz::LigneTable& ligne = vue.lignes()[static_cast<std::size_t>(r)];
        formes.push_back({ligne[0], ligne[2]});
    }
    // The forms are written one after the other as they are found, the
    // window staying live; "Annuler" of the progress window stops after the
    // lines written.
    auto lignes = std::make_shared<rirazuz::ConcordanceClasseParLignes>(fichierUce, std::move(*dictionnaire),
                                                                        std::move(formes), vue.classeChoisie());
    // The end callback can run after the view is destroyed; the guarded pointer lets it notice.
    QPointer<TForm7> v(&vue);
    // Progress is a percentage of the forms done: 3 of 12 give 25. An empty list gives 100, which
    // avoids a division by zero.
    SuiviRemplissage suivi{vue.session().progression, u8(" Recherche concordance"), [lignes] {
                               return lignes->total() ? lignes->faites() * 100 / lignes->total() : 100;
                           }};
    // Each lambda holds a share of lignes, which keeps the search alive until the filling has let
    // go of them.
    remplirTexteStyle(
        vue.concordance(), 9, [lignes](rirazuz::TexteStyle& bloc) { return lignes->suivante(bloc); }, suivi,
        [v, lignes](FinRemplissage fin) {
            // Another concordance took the pane: its own list stands.
            if (!v || fin == FinRemplissage::Remplace) return;
            // The units of the last form written, for the export; starred
            // words only leave the list of the previous search.
            if (lignes->formeCherchee()) {
                v->unitesTrouvees = std::move(lignes->unitesTrouvees());
                v->unitesAChercher = lignes->unitesAChercher();
            }
            v->effacerConcordance = true;
            // If the unit file could not be used, the pane is cleared so that no partial text
            // passes for a result, and the message names the file.
            if (lignes->issue() == rirazuz::ConcordanceDeClasse::Issue::UnitesAbsentes) {
                v->concordance()->clear();
                messageUnitesAbsentes(v, v->traitement()->fichierResultat(rirazuz::noms::kUce));
            }
        });
}
