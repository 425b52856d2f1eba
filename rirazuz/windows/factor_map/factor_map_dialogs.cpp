/*
 * Holds the dialogs that set what the factor map displays: filters on forms, counts and classes,
 * labels of superposed points, visible parts of each class, and class symbols. The owner sets the
 * inputs, such as the number of classes, and a `valider` callback, then shows the dialog. "Ok"
 * hands the choice over through members, pointed-to vectors or the callback's argument, while
 * "Annuler" closes without calling `valider`. The two dialogs with one row per class build their
 * rows when first shown and reload the stored values at every show.
 */
#include "factor_map_dialogs.h"

#include "widgets/dialog_service.h"
#include "rirazuz/core/factor_map.h"
#include "factor_map_widget.h"
#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <tuple>
#include <utility>

namespace {

QPushButton* bouton(QWidget* parent, const char* nom, const char* texte, QRect r) {
    auto* b = new QPushButton(u8(texte), parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(r);
    b->setFont(policeVue(11));
    return b;
}

QLabel* etiquette(QWidget* parent, const QString& texte, QRect r, int taille = 11, bool gras = false) {
    auto* l = new QLabel(texte, parent);
    l->setGeometry(r);
    l->setFont(policeVue(taille, gras));
    return l;
}

QColor couleurEtiquette(int classe) {
    const auto c = rirazuz::carte::couleurClasse(classe, rirazuz::carte::kBlanc);
    // The colour is packed as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0.
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// The buttons "&Ok" (Button1, default when `okParDefaut`) and "&Annuler"
// (Button2) of a dialog, wired to its handlers of those names.
template <class Dialogue>
std::pair<QPushButton*, QPushButton*> addOkCancel(Dialogue* d, QRect ok, QRect annuler, bool okParDefaut) {
    auto* b1 = bouton(d, "Button1", "&Ok", ok);
    if (okParDefaut) b1->setDefault(true);
    auto* b2 = bouton(d, "Button2", "&Annuler", annuler);
    QObject::connect(b1, &QPushButton::clicked, d, &Dialogue::Button1Click);
    QObject::connect(b2, &QPushButton::clicked, d, &Dialogue::Button2Click);
    // The pair is returned for the dialogs whose height depends on the number of classes;
    // `fitRows` moves their buttons later. The others ignore it.
    return {b1, b2};
}

}  // namespace

// ------------------------------------------------- dialogs of class rows

void DialogRowPerClass::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Runs at every show event, not just the first, so `FormShow` must bear being repeated;
    // `lignesAConstruire` keeps it from adding the rows twice.
    FormShow();
}

void DialogRowPerClass::addClassLabel(int c, const QRect& r) {
    auto* l = etiquette(this, u8("Classe ") + QString::number(c), r);
    couleurTexte(l, couleurEtiquette(c));
    // The label is created while the dialog is already being shown, and Qt leaves such a late
    // child hidden until it is shown explicitly.
    l->show();
}

void DialogRowPerClass::fitRows(int largeur, int h) {
    // With 8 classes `TForm32` passes h = 8 * 25 + 125 = 325: the dialog becomes 296 high and its
    // buttons stand at y = 261, below the last row, which ends at 240.
    setFixedSize(largeur, h - 29);  // the form's height counts its caption
    ok_->move(232, h - 64);
    annuler_->move(88, h - 64);
    // From here on `FormShow` only refreshes the existing rows; a later change of `nbClasses` adds
    // none.
    lignesAConstruire = false;
}

// ------------------------------------------------------- forms filter

TFiltreformes::TFiltreformes(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Filtreformes"));
    setWindowTitle(u8("Filtre sur les formes"));
    // Wide enough for the caption under a window manager's title bar.
    setFixedSize(230, 130);
    analyses = new QCheckBox(u8("Mots analysés"), this);
    analyses->setObjectName(QStringLiteral("analyses"));
    analyses->setGeometry(16, 10, 150, 20);
    etoiles = new QCheckBox(u8("Mots étoilés"), this);
    etoiles->setObjectName(QStringLiteral("etoiles"));
    etoiles->setGeometry(16, 32, 150, 20);
    supplementaires = new QCheckBox(u8("Mots supplémentaires"), this);
    supplementaires->setObjectName(QStringLiteral("supplementaires"));
    supplementaires->setGeometry(16, 54, 160, 20);
    for (QCheckBox* c : {analyses, etoiles, supplementaires}) c->setFont(policeVue(11));
    analyses->setChecked(true);
    etoiles->setChecked(true);
    addOkCancel(this, QRect(12, 92, 72, 25), QRect(94, 92, 72, 25), true);
}

void TFiltreformes::Button1Click() {
    // The callback takes no argument: its owner reads the three boxes from the dialog.
    if (valider) valider();
    close();
}
void TFiltreformes::Button2Click() { close(); }

// --------------------------------------------------- khi2/count filter

TFiltrekhi2eff::TFiltrekhi2eff(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Filtrekhi2eff"));
    setWindowTitle(u8("Filtre Khi2/Effectif"));
    // Wide enough for the caption under a window manager's title bar.
    setFixedSize(240, 155);
    etiquette(this, u8("Filtrer les "), QRect(10, 14, 60, 18));
    seuil = new QLineEdit(this);
    seuil->setObjectName(QStringLiteral("seuil"));
    seuil->setGeometry(70, 12, 50, 20);
    seuil->setFont(policeVue(11));
    etiquette(this, u8("formes de plus fort"), QRect(10, 36, 170, 18));
    auto* groupe = new QGroupBox(u8("Choix du filtre"), this);
    groupe->setObjectName(QStringLiteral("khi2eff"));
    groupe->setGeometry(10, 58, 173, 52);
    groupe->setFont(policeVue(11));
    khi2 = new QRadioButton(u8("Khi2"), groupe);
    khi2->setObjectName(QStringLiteral("Khi2"));
    khi2->setGeometry(10, 22, 70, 20);
    effectif = new QRadioButton(u8("Effectif"), groupe);
    effectif->setObjectName(QStringLiteral("Effectif"));
    effectif->setGeometry(90, 22, 80, 20);
    khi2->setChecked(true);
    addOkCancel(this, QRect(12, 120, 76, 25), QRect(104, 120, 76, 25), true);
}

void TFiltrekhi2eff::Button1Click() {
    int v = 0;
    // The entry is checked by the core function of the same name; the plain `seuilValide` below is
    // the member that keeps the accepted number. It is stored before `valider` runs, so that the
    // callback can read it.
    if (rirazuz::carte::seuilValide(seuil->text().toStdString(), &v)) {
        seuilValide = v;
        if (valider) valider();
        close();
        return;
    }
    dialogs().message(this, QMessageBox::NoIcon, QString(), u8("Erreur de saisie"), QMessageBox::Ok,
                      QMessageBox::Ok);
    // After a refused entry the dialog stays open with the field put back to `nbFormes`, and the
    // last accepted threshold is untouched.
    seuil->setText(QString::number(nbFormes));
}
void TFiltrekhi2eff::Button2Click() { close(); }

// ------------------------------------------------------- class filter

TFiltreclasse::TFiltreclasse(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Filtreclasse"));
    setWindowTitle(u8("Filtre sur les classes"));
    setFixedSize(227, 193);
    etiquette(this, u8("Sélectionnez les classes à afficher :"), QRect(8, 6, 215, 18));
    Listeclasses = new QListWidget(this);
    Listeclasses->setObjectName(QStringLiteral("Listeclasses"));
    Listeclasses->setGeometry(8, 28, 211, 120);
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(13);
    Listeclasses->setFont(f);
    addOkCancel(this, QRect(20, 158, 80, 25), QRect(124, 158, 80, 25), false);
}

// Rebuilds the list with everything ticked. Row 0 stands for the unclassed forms and row c for
// class c, so 3 classes give 4 rows; this order is what makes the indexes of `coches` class
// numbers.
void TFiltreclasse::RemplirFiltreClasses() {
    Listeclasses->clear();
    auto ajouter = [this](const QString& t) {
        auto* it = new QListWidgetItem(t, Listeclasses);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state; the flag alone is not enough.
        it->setCheckState(Qt::Checked);
    };
    ajouter(u8("Non classés"));
    for (int c = 1; c <= nbClasses; ++c) ajouter(u8("Classe ") + QString::number(c));
}

std::vector<bool> TFiltreclasse::coches() const {
    std::vector<bool> r;
    for (int i = 0; i < Listeclasses->count(); ++i) r.push_back(Listeclasses->item(i)->checkState() == Qt::Checked);
    return r;
}

void TFiltreclasse::Button1Click() {
    if (valider) valider();
    close();
}
void TFiltreclasse::Button2Click() {
    // Cancelling does not bring back the last accepted choice: the list is refilled, so every
    // class is ticked at the next show and `coches` answers true for all of them.
    RemplirFiltreClasses();
    close();
}

// --------------------------------------------------- superposed points

TPointsup::TPointsup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Pointsup"));
    setWindowTitle(u8("Points superposés"));
    setFixedSize(257, 263);
    etiquette(this, u8("Sélectionnez les formes, dont vous souhaitez \nfaire apparaître, ou disparaître le libellé."),
              QRect(8, 4, 245, 32), 10);
    liste = new QListWidget(this);
    liste->setObjectName(QStringLiteral("liste"));
    liste->setGeometry(8, 40, 241, 160);
    liste->setFont(policeVue(11));
    listetag = new QListWidget(this);
    listetag->setObjectName(QStringLiteral("listetag"));
    // This hidden list runs parallel to `liste`: the same row holds the point's number and a copy
    // of its check state. Both lists must be filled, cleared and ticked together, or labels and
    // numbers no longer match.
    listetag->hide();
    Tous = new QCheckBox(u8("Tous"), this);
    Tous->setObjectName(QStringLiteral("Tous"));
    Tous->setGeometry(8, 204, 80, 20);
    Tous->setChecked(true);
    addOkCancel(this, QRect(40, 230, 80, 25), QRect(136, 230, 80, 25), false);
    connect(liste, &QListWidget::itemChanged, this, [this](QListWidgetItem*) { listeClickCheck(); });
    // `clicked` fires for the user's clicks and not for `setChecked`, so setting "Tous" from code
    // leaves the rows alone.
    connect(Tous, &QCheckBox::clicked, this, &TPointsup::CheckBox1Click);
}

void TPointsup::vider() {
    liste->clear();
    listetag->clear();
}

void TPointsup::ajouter(const QString& libelle, int numero) {
    for (auto [l, t] : {std::pair{liste, libelle}, std::pair{listetag, QString::number(numero)}}) {
        // Setting the flags and the check state of an inserted item signals a change. Unblocked,
        // that would run `listeClickCheck` while `listetag` is still one row short.
        QSignalBlocker b(l);
        auto* it = new QListWidgetItem(t, l);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
    }
}

void TPointsup::listeClickCheck() {
    // The changed item is not known here, so all the states are copied again; the double bound
    // covers lists of unequal length.
    for (int i = 0; i < liste->count() && i < listetag->count(); ++i)
        listetag->item(i)->setCheckState(liste->item(i)->checkState());
}

void TPointsup::CheckBox1Click() {
    const Qt::CheckState s = Tous->isChecked() ? Qt::Checked : Qt::Unchecked;
    // Without the blocker each ticked row would start a full copy by `listeClickCheck`: 200 rows
    // would mean 200 passes over the list. The loop sets both lists itself, so that copy is not
    // needed.
    QSignalBlocker b(liste);
    for (QListWidget* l : {liste, listetag})
        for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(s);
}

void TPointsup::Button1Click() {
    // Every point is passed on, unticked ones too, since the callback needs them to make labels
    // disappear. Reading `listetag` gives the number that `ajouter` wrote as text together with
    // the mirrored state.
    std::vector<std::pair<int, bool>> choix;
    for (int i = 0; i < listetag->count(); ++i)
        choix.emplace_back(listetag->item(i)->text().toInt(), listetag->item(i)->checkState() == Qt::Checked);
    if (valider) valider(choix);
    close();
}
void TPointsup::Button2Click() { close(); }

// ---------------------------------------------- presentation of classes

namespace {
// The wording agrees with the column, known by the first letter of the box's name: C, E or F.
// These texts are more than display: `CaseClasseClick` and `Button1Click` compare against them to
// learn the state, so a box's text must come from these two functions.
const char* texteVisible(QChar genre) { return genre == 'F' ? "Visibles" : "Visible"; }
const char* texteMasque(QChar genre) {
    return genre == 'C' ? "Masqué" : genre == 'E' ? "Masquée" : "Masquées";
}
void montrerEtat(QCheckBox* c, bool visible) {
    // Reads the first letter of the object name, so the name has to be set before the first call.
    const QChar genre = c->objectName().at(0);
    c->setChecked(visible);
    c->setText(u8(visible ? texteVisible(genre) : texteMasque(genre)));
    couleurTexte(c, visible ? QColor(0, 128, 0) : QColor(255, 0, 0));
}
// Skips the prefix and reads the rest as the class: "C_12" with prefix 2 gives 12. A rest that is
// no number gives 0.
int classeDuNom(const QString& nom, int prefixe) { return nom.mid(prefixe).toInt(); }
}  // namespace

TForm32::TForm32(QWidget* parent) : DialogRowPerClass(parent) {
    setObjectName(QStringLiteral("Form32"));
    setWindowTitle(u8("Présentation des classes"));
    fondUni(this, Qt::white);
    setFixedSize(397, 257);
    etiquette(this, u8("Centre"), QRect(104, 16, 80, 18), 13, true);
    etiquette(this, u8("Enveloppe"), QRect(192, 16, 100, 18), 13, true);
    etiquette(this, u8("Formes"), QRect(304, 16, 80, 18), 13, true);
    std::tie(ok_, annuler_) = addOkCancel(this, QRect(232, 193, 75, 25), QRect(88, 193, 75, 25), true);
}

// Builds three boxes per class at the first show, then sets each box from the owner's vectors at
// every show, which also drops changes left by a cancelled visit.
void TForm32::FormShow() {
    if (lignesAConstruire) {
        for (int c = 1; c <= nbClasses; ++c) {
            const int i = c - 1;
            addClassLabel(c, QRect(30, 25 * i + 45, 70, 20));
            const char* prefixes[3] = {"C_", "E_", "F_"};
            for (int k = 0; k < 3; ++k) {
                auto* box = new QCheckBox(this);
                box->setObjectName(QString::fromLatin1(prefixes[k]) + QString::number(c));
                // Class 3 in column E has i = 2 and k = 1: the box "E_3" stands at x = 200, y =
                // 90.
                box->setGeometry(100 * (k + 1), 25 * i + 40, 100, 25);
                box->setFont(policeVue(11));
                montrerEtat(box, true);
                connect(box, &QCheckBox::clicked, this, [this, box] { CaseClasseClick(box); });
                box->show();
                cases_.push_back(box);
            }
        }
        fitRows(397, nbClasses * 25 + 125);
    }
    // While this is false `CaseClasseClick` returns at once, so the refresh cannot be taken for a
    // user's click.
    clicsActifs = false;
    for (QCheckBox* box : cases_) {
        const QChar genre = box->objectName().at(0);
        const int k = classeDuNom(box->objectName(), 2);
        const std::vector<bool>* flags = genre == 'C' ? montrerCentre : genre == 'E' ? montrerEnveloppe : montrerFormes;
        // The vectors are indexed by class number. A null vector, or one too short for the class,
        // shows the box as hidden instead of being read out of range.
        montrerEtat(box, flags && k < static_cast<int>(flags->size()) && (*flags)[k]);
    }
    clicsActifs = true;
}

void TForm32::CaseClasseClick(QCheckBox* box) {
    if (!clicsActifs) return;
    const QChar genre = box->objectName().at(0);
    // The click has already toggled the check mark, so the old state is read from the text: a box
    // that says "Visible" becomes hidden, any other becomes visible. `montrerEtat` then brings
    // mark, text and colour into line.
    montrerEtat(box, box->text() != u8(texteVisible(genre)));
}

void TForm32::Button1Click() {
    clicsActifs = false;
    for (QCheckBox* box : cases_) {
        const QChar genre = box->objectName().at(0);
        const int k = classeDuNom(box->objectName(), 2);
        std::vector<bool>* flags = genre == 'C' ? montrerCentre : genre == 'E' ? montrerEnveloppe : montrerFormes;
        // Writes straight into the owner's vectors, before `valider` so that the callback sees the
        // new flags. A class beyond the end of its vector is skipped; the vector is not enlarged.
        if (flags && k < static_cast<int>(flags->size())) (*flags)[k] = box->text() == u8(texteVisible(genre));
    }
    if (valider) valider();
    close();
    clicsActifs = true;
}
void TForm32::Button2Click() { close(); }

// ---------------------------------------------------- choice of symbols

Tchoixsymboles::Tchoixsymboles(QWidget* parent) : DialogRowPerClass(parent) {
    setObjectName(QStringLiteral("choixsymboles"));
    setWindowTitle(u8("Choix des symboles"));
    fondUni(this, Qt::white);
    setFixedSize(392, 285);
    // Column k shows symbol k.
    for (int k = 1; k <= 8; ++k) {
        QPixmap image(25, 25);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.scale(2, 2);
        dessinerSymboleLegende(p, k, 2, 2, Qt::black);
        // The painter must be finished before the pixmap is handed to the label.
        p.end();
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Symbole%1").arg(k));
        l->setPixmap(image);
        l->setGeometry(112 + 32 * (k - 1), 16, 25, 25);
    }
    std::tie(ok_, annuler_) = addOkCancel(this, QRect(232, 221, 75, 25), QRect(88, 221, 75, 25), true);
}

void Tchoixsymboles::choisir(int classe, int symbole) {
    if (classe < 1 || classe > static_cast<int>(groupes_.size())) return;
    // Button ids are the symbol numbers, and the symbol is clamped to them: 0 selects 1 and 12
    // selects 8. An unknown class is ignored. Row 0 of `groupes_` is class 1, hence the shift.
    if (QAbstractButton* b = groupes_[classe - 1]->button(std::clamp(symbole, 1, 8))) b->setChecked(true);
}

void Tchoixsymboles::FormShow() {
    // Makes room for slots 0 to `nbClasses`, new ones starting with symbol 1. With 4 classes and 3
    // slots present, slots 3 and 4 are added and the first three keep their values.
    if (symbolesClasses.size() < static_cast<std::size_t>(nbClasses + 1)) symbolesClasses.resize(nbClasses + 1, 1);
    if (lignesAConstruire) {
        // Slot 0 is no symbol: it holds the number of classes, the symbols start at slot 1.
        symbolesClasses[0] = nbClasses;
        for (int c = 1; c <= nbClasses; ++c) {
            const int i = c - 1;
            addClassLabel(c, QRect(30, 33 * i + 62, 70, 20));
            auto* ligne = new QWidget(this);
            ligne->setObjectName(QStringLiteral("Classe_%1").arg(c));
            ligne->setGeometry(110, 33 * i + 50, 270, 33);
            auto* groupe = new QButtonGroup(ligne);
            for (int k = 1; k <= 8; ++k) {
                auto* r = new QRadioButton(ligne);
                r->setObjectName(QStringLiteral("Symbole%1").arg(k));
                // The step of 32 is that of the pictures made in the constructor, so button k
                // stands under symbol k. Changing one means changing the other.
                r->setGeometry(6 + 32 * (k - 1), 8, 20, 20);
                groupe->addButton(r, k);
            }
            // The buttons were added before this call, so showing the row shows them with it.
            ligne->show();
            groupes_.push_back(groupe);
        }
        fitRows(392, nbClasses * 33 + 150);
    }
    // Restores the stored symbols at every show; what was clicked before "Annuler" is thus
    // forgotten.
    for (int c = 1; c <= static_cast<int>(groupes_.size()); ++c)
        choisir(c, c < static_cast<int>(symbolesClasses.size()) ? symbolesClasses[c] : 1);
}

void Tchoixsymboles::Button1Click() {
    for (int c = 1; c <= static_cast<int>(groupes_.size()); ++c)
        if (c < static_cast<int>(symbolesClasses.size()) && groupes_[c - 1]->checkedId() >= 1)
            symbolesClasses[c] = groupes_[c - 1]->checkedId();
    // Here the dialog closes before `valider`, unlike the other dialogs; the symbols are already
    // stored, so the callback finds them complete.
    close();
    if (valider) valider();
}
void Tchoixsymboles::Button2Click() { close(); }
