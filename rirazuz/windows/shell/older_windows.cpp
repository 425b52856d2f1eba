/*
 * Builds small fixed-size dialogs, three of which run on the same cycle. Showing one refills its
 * list of checkable rows, each change of a row decides again whether Button1 is enabled, and
 * Button1 acts on the checked rows and closes the window. TForm11 ends that cycle by emitting one
 * signal per checked row, with a file name rebuilt from the row's text; TForm12 inherits all of it
 * and changes only the names. TForm14 instead reads the session's open treatment and writes a text
 * file. TFormClasse stands apart and only follows the mouse.
 */
#include "older_windows.h"

#include "widgets/dialog_service.h"
#include "rirazuz/core/file_dates.h"
#include "rirazuz/core/init_file.h"
#include "rirazuz/core/result_names.h"
#include "session.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/core/uce_export_by_class.h"
#include "viewer_style.h"
#include "widgets/window_text.h"

#include "platform/files.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

#include <cstdio>

namespace {

QLineEdit* entete(QWidget* parent, const QString& texte, const QRect& place) {
    auto* e = new QLineEdit(texte, parent);
    e->setReadOnly(true);
    e->setGeometry(place);
    e->setFont(policeVue(11, true));
    return e;
}

QListWidget* listeCochable(QWidget* parent, const QRect& place) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QStringLiteral("Liste"));
    l->setGeometry(place);
    l->setFrameShape(QFrame::NoFrame);
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(12);
    l->setFont(f);
    return l;
}

// Giving the list to the constructor appends the item at once, so the two setters below already
// emit itemChanged and run the window's ListeClick while the list is being filled. The check state
// has to be set explicitly: without it the row shows no box, whatever its flags.
QListWidgetItem* itemCochable(QListWidget* l, const QString& texte) {
    auto* it = new QListWidgetItem(texte, l);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    return it;
}

// False for an empty list too, which is what keeps Button1 disabled when nothing could be listed.
bool coche(const QListWidget* l) {
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked) return true;
    return false;
}

void erreurFichier(QWidget* parent, const QString& texte) {
    dialogs().message(parent, QMessageBox::Critical, u8("Erreur fichier "), texte, QMessageBox::Ok, QMessageBox::Ok);
}

}  // namespace

// ---------------------------------------------------------------- TForm11, TForm12

TForm11::TForm11(Session& session, QWidget* parent)
    : TForm11(session, u8("Classificassion simples"), u8(" Classifications :"), parent) {
    setObjectName(QStringLiteral("Form11"));
}

TForm11::TForm11(Session& session, const QString& titre, const QString& tete, QWidget* parent)
    : QDialog(parent), session_(session) {
    setWindowTitle(titre);
    setFixedSize(420, 260);
    // The three headings touch each other and end level with the list: 8 + 172 = 180, 180 + 98 =
    // 278, 278 + 134 = 412 = 8 + 404.
    entete(this, tete, QRect(8, 8, 172, 22));
    entete(this, u8(" Date :"), QRect(180, 8, 98, 22));
    entete(this, u8("Heure :"), QRect(278, 8, 134, 22));
    Liste = listeCochable(this, QRect(8, 32, 404, 180));
    Button1 = new QPushButton(u8("&Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(240, 222, 80, 28);
    Button1->setEnabled(false);
    Button2 = new QPushButton(u8("&Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(330, 222, 80, 28);
    connect(Liste, &QListWidget::itemChanged, this, &TForm11::ListeClick);
    connect(Button1, &QPushButton::clicked, this, &TForm11::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm11::Button2Click);
}

void TForm11::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored; refilling then would lose the user's checks. Filling from here rather than from
    // the constructor also matters for TForm12: during construction of the base, a virtual call
    // would still reach TForm11's fichierCherche.
    if (!e->spontaneous()) FormShow();
}

// The number is glued to the "12": i = 3 gives "C2_PROFP.123".
std::string TForm11::fichierCherche(int i) const { return "C2_PROFP.12" + std::to_string(i); }
// The file of the classification listed.
std::string TForm11::fichierDonne(QChar chiffre) const {
    return "C2_PROFp.12" + QString(chiffre).toStdString();
}

void TForm11::FormShow() {
    // "init.txt" of the program folder names the corpus folder.
    const auto init = session_.lireInit();
    if (!init) {
        erreurFichier(this, u8("Impossible d'exécuter l'ouverture du fichier init.txt"));
        return;
    }
    Liste->clear();
    const std::string resultats =
        rirazuz::withTrailingSlash(init->dossierAnalyse) + std::string(rirazuz::noms::kDossierResultats);
    if (!fsx::is_directory(resultats)) {
        erreurFichier(this, u8("Impossible d'exécuter l'ouverture du dossier &&_0"));
        return;
    }
    for (int i = 1; i <= 9; ++i) {
        const std::string f = resultats + fichierCherche(i);
        // Absent files leave no gap, so a row's index is not its number: with files 2 and 5 alone,
        // rows 0 and 1 carry the digits 2 and 5. That is why Button1Click reads the digit from the
        // text.
        if (!fsx::is_file(f)) continue;
        QString quand;
        // A file whose date cannot be read is still listed, with nothing after its number.
        if (const auto d = rirazuz::dateFichier(f)) {
            const rirazuz::DateHeure h = rirazuz::depuisFat(*d);
            char b[64];
            std::snprintf(b, sizeof b, "%02d/%02d/%04d  %02d:%02d:%02d", h.jour, h.mois, h.annee, h.heure, h.minute,
                          h.seconde);
            quand = u8(b);
        }
        // Button1Click depends on this exact wording: "Classification n°" is 17 characters long,
        // so the digit sits at index 17. Changing the label means changing that index and the
        // length test with it.
        itemCochable(Liste, u8("Classification n°") + QString::number(i) + u8("   ") + quand);
    }
    // Clearing the list emits no itemChanged, so when no row is added only this call brings
    // Button1 up to date.
    ListeClick();
}

void TForm11::ListeClick() { Button1->setEnabled(coche(Liste)); }

void TForm11::Button1Click() {
    for (int i = 0; i < Liste->count(); ++i) {
        const QListWidgetItem* it = Liste->item(i);
        // The length test protects at(17), which needs at least 18 characters.
        if (it->checkState() != Qt::Checked || it->text().size() < 18) continue;
        // A checked "Classification n°3" yields the digit 3 and emits "C2_PROFp.123"; several
        // checked rows emit several signals, in list order, before the window closes.
        emit presencesDemandees(fichierDonne(it->text().at(17)));
    }
    close();
}

TForm12::TForm12(Session& session, QWidget* parent)
    : TForm11(session, u8("Analyse tris croisés sur une forme"), u8(" Liste des formes :"), parent) {
    setObjectName(QStringLiteral("Form12"));
}

// With the index ignored, the nine passes of the inherited FormShow all test the same path.
std::string TForm12::fichierCherche(int) const { return "C2_PROFP.*"; }
std::string TForm12::fichierDonne(QChar chiffre) const { return "C2_PROFp.12" + QString(chiffre).toStdString(); }

// ---------------------------------------------------------------- TForm14

TForm14::TForm14(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(u8("Exportation"));
    setFixedSize(220, 300);
    entete(this, u8(" Classes:"), QRect(8, 8, 204, 22));
    Liste = listeCochable(this, QRect(8, 32, 204, 220));
    Button1 = new QPushButton(u8("&Exporter"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(20, 262, 86, 28);
    Button1->setDefault(true);
    Button1->setEnabled(false);
    Button2 = new QPushButton(u8("&Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(114, 262, 86, 28);
    connect(Liste, &QListWidget::itemChanged, this, &TForm14::ListeClick);
    connect(Button1, &QPushButton::clicked, this, &TForm14::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm14::Button2Click);
}

void TForm14::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TForm14::FormShow() {
    Liste->clear();
    const int n = session_.traitement ? session_.traitement->nombreClasses : 0;
    // Classes run from 0 to n inclusive, so 4 classes give five rows, and row k is class k.
    // Button1Click relies on that equality. Without an open treatment n is 0 and only "Classe 0"
    // appears.
    for (int k = 0; k <= n; ++k) itemCochable(Liste, u8("Classe ") + QString::number(k));
    ListeClick();
}

void TForm14::ListeClick() { Button1->setEnabled(coche(Liste)); }

void TForm14::Button1Click() {
    // The copied pointer keeps this treatment and its corpus alive until the method ends, even if
    // the session's own pointer is replaced while the file dialog is up.
    const auto t = session_.traitement;
    if (!t) return;
    // The units first: without them nothing is asked and no file is made.
    const std::string fichierUce = t->fichierResultat(rirazuz::noms::kUce);
    const std::optional<std::string> d1 = rirazuz::readBytes(fichierUce);
    // A missing in-memory corpus is reported with the same message as an unreadable file.
    if (!d1 || !t->corpus) {
        erreurFichier(this, u8("Impossible d'exécuter l'ouverture du fichier ") + u8(rirazuz::nomFichier(fichierUce)));
        return;
    }
    const QString fichier = dialogs().fichierAEnregistrer(this, u8("Enregistrer sous..."), u8(t->dossierResultats),
                                                          u8("Fichier texte (*.txt)"));
    // No name chosen: nothing is written and the window stays open with its checks.
    if (fichier.isEmpty()) return;
    std::string nom = fichier.toStdString();
    // Only a name without any dot is extended: "liste" becomes "liste.txt", while "liste.v2" is
    // kept.
    if (rirazuz::nomFichier(nom).find('.') == std::string::npos) nom += ".txt";

    // Indexed by class number, thanks to the row order set in FormShow: classes 1 and 3 checked
    // out of 0 to 4 give false, true, false, true, false.
    std::vector<bool> classes(static_cast<std::size_t>(Liste->count()), false);
    for (int i = 0; i < Liste->count(); ++i) classes[static_cast<std::size_t>(i)] = Liste->item(i)->checkState() == Qt::Checked;
    // An empty list counts as no list, so handing over an empty one exports from the whole corpus
    // order.
    const std::vector<const TUce*>& liste = listeUce_.empty() ? t->corpus->toutesUce : listeUce_;
    if (!ecrireSortie(this, u8("Erreur fichier "), u8(nom),
                      rirazuz::ExporterUceClasses(*t->corpus, liste, classes, *d1)))
        return;
    close();
}

// ---------------------------------------------------------------- TFormClasse

TFormClasse::TFormClasse(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormClasse"));
    setWindowTitle(u8("FormClasse"));
    setFixedSize(177, 217);
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(0, 0, 177, 217);
    // The label covers the whole window; with this attribute, presses and moves go to the dialog,
    // whose handlers do the dragging.
    Image->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The window is dragged with the mouse.
void TFormClasse::mousePressEvent(QMouseEvent* e) { prise_ = e->globalPosition().toPoint() - pos(); }
void TFormClasse::mouseMoveEvent(QMouseEvent* e) {
    // prise_ is the pointer's offset from the window's corner, fixed at the press. Pressing at
    // (130, 110) on a window at (100, 100) stores (30, 10); moving to (150, 140) then places the
    // window at (120, 130).
    if (e->buttons() & Qt::LeftButton) move(e->globalPosition().toPoint() - prise_);
}
