// The categorical keys editor TForm34 "Clés catégorielles".

#include "category_keys_form.h"

#include "main/runner/analysis_folder.h"
#include "main/runner/run_lock.h"
#include "main/runner/run_request.h"
#include "widgets/dialog_service.h"
#include "messages.h"
#include "platform/files.h"
#include "stages/common/protocol.h"
#include "session.h"
#include "widgets/window_style.h"
#include "widgets/window_text.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>


namespace {

// Edits the key list of the corpus folder, with a label and three radio buttons per category.
// FormActivate reads the file into categories_, then builds the rows, or only resets their
// selection when editeurClesPret_ says they exist. The number in a group's object name is its
// index in categories_ and links the row to its data. Button1Click copies the selections back and
// writes the file, Button3Click swaps in the default list without writing, and closing removes the
// rows so that the next showing builds them from the file again.
const char* const kGroupe = "TRG_";
const char* const kPanneau = "PANEL_";

QLabel* entete(QWidget* parent, const char* nom, const char* texte, const QRect& place) {
    auto* l = new QLabel(u8(texte), parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setGeometry(place);
    l->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    return l;
}

// The row number of a control named "TRG_<n>", or -1.
int numeroGroupe(const QObject* o) {
    const QString nom = o->objectName();
    const int i = nom.indexOf(QLatin1String(kGroupe));
    if (i < 0) return -1;
    bool ok = false;
    // Skips the four characters of the prefix: "TRG_12" gives 12. A rest that is not a number
    // gives -1, which the callers pass over.
    const int n = nom.mid(i + 4).toInt(&ok);
    return ok ? n : -1;
}

void choisir(QButtonGroup* g, int item) {
    if (QAbstractButton* b = g->button(item)) {
        b->setChecked(true);
        return;
    }
    // No item for this value: none selected.
    g->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // around this loop. Afterwards checkedId() gives -1.
    for (QAbstractButton* b : g->buttons()) b->setChecked(false);
    g->setExclusive(true);
}

}  // namespace

TForm34::TForm34(const Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Form34"));
    setWindowTitle(u8("Clés catégorielles"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);
    resize(680, 595);
    setStyleSheet(QStringLiteral("TForm34 { background: #ccccff; }"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setStyleSheet(QStringLiteral("#Panel1 { background: white; }"));
    Panel1->setGeometry(28, 50, 611, 100);
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setGeometry(28, 15, 611, 36);
    Label4 = entete(Panel2, "Label4", "Catégories grammaticales", {10, 9, 280, 18});
    // These places are relative to Panel2, whose left edge is at 28: 316 + 28 = 344 is where the
    // first column of radio buttons starts, 340 + 4.
    Label2 = entete(Panel2, "Label2", "Analysée", {316, 9, 90, 18});
    Label3 = entete(Panel2, "Label3", "Supplémentaire", {406, 9, 110, 18});
    Label1 = entete(Panel2, "Label1", "Rejetée", {526, 9, 80, 18});

    Button3 = new QPushButton(u8("Initialiser"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button2 = new QPushButton(u8("&Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(u8("&Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    // Only the size is set here; construireLignes places the buttons, as their height in the
    // window depends on the number of rows.
    for (QPushButton* b : {Button3, Button2, Button1}) b->resize(90, 25);
    connect(Button1, &QPushButton::clicked, this, &TForm34::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm34::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm34::Button3Click);

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setStyleSheet(QStringLiteral("#Panel3 { background: #ccccff; }"));
    // Much taller than the window's first height of 595, so that it can still cover the rows once
    // construireLignes has resized the form.
    Panel3->setGeometry(0, 0, 680, 2000);
    Panel3->hide();
}

bool TForm34::event(QEvent* event) {
    // Every event goes through the tracker, which also needs the deactivations and hidings to
    // recognise a return from one of the form's own message boxes. Acting on such a return would
    // read the file again and undo selections not yet saved.
    if (activation_.shouldHandle(this, event)) FormActivate();
    return QDialog::event(event);
}

void TForm34::showActivated() {
    show();
    centreOnScreen(this);
    raise();
    activateWindow();
    FormActivate();
    // Tells the tracker that the handler has run, so that an activation event arriving later for
    // this same showing does not read the file a second time.
    activation_.handled();
}

bool TForm34::LireCategories() {
    categories_.clear();
    std::string raison;
    auto lues = LireCles(session_.PlanAnalyse.DossierCorpus + "Tvr_cle", &raison);
    if (!lues) {
        dialogs().message(this, QMessageBox::Critical, u8("Problème fichier"),
                          raison.empty() ? u8("Fichier des clés catégorielles absent.")
                                         : u8("Le fichier des clés catégorielles « Tvr_cle » ne peut pas être lu (" +
                                              raison + ")."),
                          QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }
    categories_ = std::move(*lues);
    return true;
}

QButtonGroup* TForm34::groupe(int ligne) const {
    const auto* boite =
        findChild<QGroupBox*>(QLatin1String(kGroupe) + QString::number(ligne), Qt::FindDirectChildrenOnly);
    return boite ? boite->findChild<QButtonGroup*>() : nullptr;
}

void TForm34::FormActivate() {
    if (session_.PlanAnalyse.DossierCorpus.empty()) {
        Panel3->hide();
        return;
    }
    Panel3->show();
    Panel3->raise();
    if (!LireCategories()) {
        Panel3->hide();
        return;
    }
    // Rows already there keep their widgets and take the values just read, so coming back from
    // another window drops selections not saved by "Ok".
    if (editeurClesPret_) {
        for (QGroupBox* boite : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly)) {
            const int n = numeroGroupe(boite);
            if (n < 0 || n >= static_cast<int>(categories_.size())) continue;
            if (auto* g = boite->findChild<QButtonGroup*>()) choisir(g, ItemDeValeur(categories_[n].valeur));
        }
    } else {
        construireLignes();
    }
    Panel3->hide();
}

void TForm34::construireLignes() {
    const int n = static_cast<int>(categories_.size());
    for (int i = 0; i < n; ++i) {
        auto* panneau = new QLabel(QStringLiteral(" ") + fromCp1252(categories_[i].libelle), this);
        // Labels are numbered from 4 and groups from 0: row 0 has "PANEL_4" and "TRG_0". The
        // group's number is read back as an index into categories_, so it must stay equal to i.
        panneau->setObjectName(QLatin1String(kPanneau) + QString::number(i + 4));
        panneau->setGeometry(30, DispositionCles::hautPanneau(i), 311, 17);
        panneau->setStyleSheet(QStringLiteral("background: white; color: navy; font-size: 8pt;"));
        panneau->show();

        auto* boite = new QGroupBox(this);
        boite->setObjectName(QLatin1String(kGroupe) + QString::number(i));
        boite->setGeometry(340, DispositionCles::hautGroupe(i), 300, 19);
        boite->setFlat(true);
        boite->setStyleSheet(QStringLiteral("QGroupBox { border: none; background: white; }"));
        // Owned by the box, so that findChild reaches the group from it and deleting the box
        // deletes the group too.
        auto* g = new QButtonGroup(boite);
        for (int item = 0; item < 3; ++item) {
            auto* radio = new QRadioButton(boite);
            // Puts the buttons at 4, 104 and 204 within the box; the id given below is the item
            // number that ItemDeValeur and ValeurDItem work with.
            radio->setGeometry(4 + 100 * item, 1, 20, 17);
            g->addButton(radio, item);
        }
        choisir(g, ItemDeValeur(categories_[i].valeur));
        boite->show();
    }
    const DispositionCles d = Disposition(n);
    Panel1->setGeometry(28, 50, 611, d.hautPanel1);
    Panel2->setGeometry(28, 15, 611, 36);
    resize(width(), d.hautFenetre);
    Button3->move(150, d.boutons);
    Button2->move(325, d.boutons);
    Button1->move(500, d.boutons);
    editeurClesPret_ = true;
}

void TForm34::retirerLignes() {
    Panel3->show();
    Panel3->raise();
    // findChildren returns its own list, so deleting does not disturb the loop. Taking direct
    // children only keeps out the radio buttons, which are deleted with their box. The match is
    // case-sensitive: "Panel1" does not contain "PANEL_" and stays.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString nom = w->objectName();
        if (nom.contains(QLatin1String(kGroupe)) || nom.contains(QLatin1String(kPanneau))) delete w;
    }
    editeurClesPret_ = false;
    Panel3->hide();
}

void TForm34::Button1Click() {
    for (QGroupBox* boite : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int n = numeroGroupe(boite);
        if (n < 0 || n >= static_cast<int>(categories_.size())) continue;
        const QButtonGroup* g = boite->findChild<QButtonGroup*>();
        // A group with no item selected keeps the value of its category.
        if (g) categories_[n].valeur = ValeurDItem(g->checkedId(), categories_[n].valeur);
    }
    // Tvr_A3 reads the keys: a run of this corpus would note keys it did
    // not apply. The form stays open with its choices, for later.
    const runner::FolderHeldForAChange garde(runner::corpusFolder(session_.PlanAnalyse));
    if (garde.runGoesOn()) {
        dialogs().message(this, QMessageBox::Information, u8(kTitreTavelor), u8(runner::keysUsedByRunMessage()),
                          QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // garde is a local that lives until the method returns, so it is still there while the file is
    // replaced.
    const std::string chemin = session_.PlanAnalyse.DossierCorpus + "Tvr_cle";
    if (!fsx::replace_file(chemin, TexteCles(categories_, session_.FinLigne))) {
        dialogs().message(this, QMessageBox::Critical, u8("Problème fichier"),
                          u8("Fichier des clés catégorielles absent."), QMessageBox::Ok, QMessageBox::Ok);
    }
    close();
}

void TForm34::Button2Click() { close(); }

void TForm34::Button3Click() {
    if (!dialogs().okAnnuler(this, u8(kTitreTavelor),
                             u8("Initialiser les clés catégorielles avec les valeurs par défaut ?"))) {
        return;
    }
    // The rows are removed rather than reselected, since the default list may have other labels or
    // another number of categories.
    retirerLignes();
    Panel3->show();
    Panel3->raise();
    // The rows take the active set's values; the corpus folder's list is
    // written only by "Ok", so that "Annuler" leaves it as it was.
    const auto defaut = LireCles(fsx::join(fsx::join(runner::programFolder(session_.DossierBase), "Tvr"),
                                           tvr::protocol::results::kKeyList));
    if (defaut) {
        categories_ = *defaut;
        construireLignes();
    } else {
        ShowMessage(QString::fromStdString(runner::messageCopieCles(runner::CopieCles::SourceIllisible)));
    }
    Panel3->hide();
}

void TForm34::closeEvent(QCloseEvent* event) {
    // Clears editeurClesPret_ as well, so that the next activation builds rows for the corpus then
    // in the session, whose list may differ in length.
    retirerLignes();
    event->accept();
}
