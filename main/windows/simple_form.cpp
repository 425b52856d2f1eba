// The simplified parameter form TForm5 "Paramétrage".

#include "simple_form.h"

#include "widgets/dialog_service.h"
#include "widgets/window_style.h"
#include "widgets/window_text.h"
#include "open_plan.h"
#include "main/params/plan_save.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {

using namespace param;

// The size is adjusted last because it depends on the text and the font. Plain text format keeps
// Qt from reading a caption as markup.
QLabel* etiquette(QWidget* parent, const char* nom, const char* texte, int gauche, int haut,
                  const QColor& couleur) {
    auto* l = new QLabel(u8(texte), parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->move(gauche, haut);
    l->setFont(formFont());
    setTextColour(l, couleur);
    l->setTextFormat(Qt::PlainText);
    l->adjustSize();
    return l;
}

}  // namespace

// Above the program's other windows.
TForm5::TForm5(PlanAnalyse& plan, QWidget* parent)
    : FormeParametrage(plan, "Form5", "Paramétrage", QSize(765, 535), Qt::WindowStaysOnTopHint, parent) {
    construire();
    centreOnScreen(this);
}

void TForm5::construire() {
    Label6 = construireCadre("Label6", "Paramétrage simplifié", kFormNavy);

    // A control that carries a help key.
    auto aide = [this](QWidget* w, const char* cle) {
        // Controle finds a widget by this key. Preventing the context menu lets the right button
        // reach the widget as an ordinary mouse event, which the filter installed below can see.
        w->setProperty("cle", QString::fromLatin1(cle));
        w->setContextMenuPolicy(Qt::PreventContextMenu);
        w->installEventFilter(this);
    };
    auto etape = [&](const char* nom, const char* texte, int haut, const char* cle) {
        auto* c = new QCheckBox(u8(texte), Panel1);
        c->setObjectName(QString::fromLatin1(nom));
        c->setGeometry(120, haut, 400, 17);
        c->setFont(formFont(10, true));
        setTextColour(c, kFormRed);
        aide(c, cle);
        return c;
    };
    auto boite = [&](const char* nom, const char* texte, int haut, const char* cle) {
        auto* c = new QCheckBox(u8(texte), Panel1);
        c->setObjectName(QString::fromLatin1(nom));
        c->setGeometry(144, haut, 330, 17);
        setTextColour(c, kFormNavy);
        aide(c, cle);
        return c;
    };
    auto radio = [&](const char* nom, const char* texte, int haut, const char* cle) {
        auto* r = new QRadioButton(u8(texte), Panel1);
        r->setObjectName(QString::fromLatin1(nom));
        r->setGeometry(144, haut, 340, 17);
        setTextColour(r, kFormNavy);
        aide(r, cle);
        return r;
    };
    auto champ = [&](const char* nom, int gauche, int haut, int largeur, int longueur, const char* cle) {
        auto* f = new QLineEdit(Panel1);
        f->setObjectName(QString::fromLatin1(nom));
        f->setGeometry(gauche, haut, largeur, 18);
        f->setAlignment(Qt::AlignRight);
        f->setTextMargins(0, 0, 0, 0);
        // A length of 0 leaves the default limit of QLineEdit, as for C12; B16 accepts at most 4
        // characters.
        if (longueur > 0) f->setMaxLength(longueur);
        setTextColour(f, kFormRed);
        aide(f, cle);
        return f;
    };

    CheckA = etape("CheckA", "Etape A : Lecture du texte et calcul des dictionnaires", 80, "A");
    ParagUce = boite("ParagUce", "Prendre les lignes du texte comme u.c.e.", 109, "uce");
    Lemme = boite("Lemme", "Lemmatisation", 128, "lemme");
    CheckB = etape("CheckB", "Etape B : Définition des u.c.e. et classification", 152, "B");
    Label2 = etiquette(Panel1, "Label2", "Nombre d'occurrences par u.c.e.", 144, 186, kFormNavy);
    ParamB16 = champ("ParamB16", 304, 184, 33, 4, "B16");
    Label3 = etiquette(Panel1, "Label3", "(", 341, 186, kFormNavy);
    Label4 = etiquette(Panel1, "Label4", "0", 352, 186, kFormRed);
    Label5 = etiquette(Panel1, "Label5", " :  Calcul automatique ) ", 360, 186, kFormNavy);
    // The three radio buttons share the parent Panel1, so Qt makes them exclusive: checking one
    // clears the others.
    CD = radio("CD", "Classification double sur les unités de contexte (u.c.)", 223, "CD");
    CSI = radio("CSI", "Classification simple sur les unités de contexte initiales (u.c.i.)", 244, "CSI");
    CSE = radio("CSE", "Classification simple sur les unités de contexte élémentaires (u.c.e.)", 264, "CSE");
    CheckC = etape("CheckC", "Etape C : Définition et description des classes, A.F.C.", 296, "C");
    Label1 = etiquette(Panel1, "Label1", "Identificateur de l'analyse", 144, 320, kFormNavy);
    ParamC12 = champ("ParamC12", 288, 320, 121, 0, "C12");
    CheckD = etape("CheckD", "Etape D : Calculs complémentaires", 347, "D");
    const char* const libellesD[5] = {"Liste des u.c.e. significatives par classe ",
                                      "Recherche des segments répétés ",
                                      "Classification Ascendante Hiérarchique ", "Calcul des concordances ",
                                      "Exportation des u.c.e. par classe "};
    const int hautsD[5] = {376, 397, 418, 438, 458};
    const char* const nomsD[5] = {"CheckD1", "CheckD2", "CheckD3", "CheckD4", "CheckD5"};
    const char* const clesD[5] = {"D1", "D2", "D3", "D4", "D5"};
    // The index k ties each box to operationsD[k], both in FormShow and in transfererControles.
    // Reordering these arrays would attach a caption to another operation of the plan.
    for (std::size_t k = 0; k < 5; ++k) CheckDs[k] = boite(nomsD[k], libellesD[k], hautsD[k], clesD[k]);

    construireBoutons();
    construireAide(QRect(488, 80, 270, 402), 18);
    Label7 = etiquette(Comment, "Label7", "", 0, 28, kFormRed);
    Label7->resize(305, 18);

    // The boxes use clicked, which setChecked does not emit, so loading the plan does not trigger
    // these slots. The text fields below use textChanged, which setText does emit; there the
    // chargement_ test in marquer keeps a load from counting as a change.
    connect(CheckA, &QCheckBox::clicked, this, &TForm5::CheckAClick);
    connect(CheckB, &QCheckBox::clicked, this, &TForm5::CheckBClick);
    connect(CheckC, &QCheckBox::clicked, this, &TForm5::CheckCClick);
    connect(CheckD, &QCheckBox::clicked, this, &TForm5::CheckDClick);
    for (QCheckBox* c : {ParagUce, Lemme}) connect(c, &QCheckBox::clicked, this, &TForm5::marquer);
    for (QCheckBox* c : CheckDs) connect(c, &QCheckBox::clicked, this, &TForm5::marquer);
    // A change of B16 alone is a change that "Ok" saves.
    for (QLineEdit* f : {ParamC12, ParamB16}) connect(f, &QLineEdit::textChanged, this, &TForm5::marquer);
    for (QLineEdit* f : {ParamC12, ParamB16})
        connect(f, &QLineEdit::returnPressed, this, &TForm5::Button1Click);
    // A radio button acts when it becomes checked, not when it is clicked
    // again.
    const std::pair<QRadioButton*, Classification> radios[] = {
        {CD, Classification::CD}, {CSI, Classification::CSI}, {CSE, Classification::CSE}};
    for (const auto& [r, c] : radios) {
        // Going from CD to CSI emits toggled twice, with false for CD and true for CSI; the test
        // on coche keeps only the second. The test on chargement_ ignores buttons set by the
        // program.
        connect(r, &QRadioButton::toggled, this, [this, c = c](bool coche) {
            if (coche && !chargement_) ClassificationClick(c);
        });
    }
}

// Returns the first descendant of Panel1 that carries the key, or null when none does, so callers
// must test the result.
QWidget* TForm5::Controle(std::string_view cle) const {
    for (QWidget* w : Panel1->findChildren<QWidget*>()) {
        if (w->property("cle").toString().toStdString() == cle) return w;
    }
    return nullptr;
}

// Aucune is a normal answer: no button is checked until a plan or the user chooses one.
Classification TForm5::classification() const {
    if (CD->isChecked()) return Classification::CD;
    if (CSI->isChecked()) return Classification::CSI;
    if (CSE->isChecked()) return Classification::CSE;
    return Classification::Aucune;
}

void TForm5::FormShow() {
    // The buttons must be put back before the next step, because ControlesSimplesDuPlan receives
    // the classification they show at that moment.
    if (initialise_ && !enInitialisation_) initialisationAbandonnee();
    chargement_ = true;
    const ControlesSimples c = ControlesSimplesDuPlan(plan_, classification());
    ParagUce->setChecked(c.paragUce);
    Lemme->setChecked(c.lemme);
    // Aucune leaves the buttons as they are instead of clearing them.
    if (c.classification != Classification::Aucune) cocherClassification(c.classification);
    // During an initialisation the remembered choice is left alone, so that
    // initialisationAbandonnee can still return to the one loaded before it.
    if (!enInitialisation_) classificationChargee_ = classification();
    ParamB16->setText(u8(c.b16));
    // The plan's identifier is shown as it stands: chargement_ has kept the radio button set above
    // from writing its own identifier here.
    ParamC12->setText(u8(c.c12));
    CheckA->setChecked(c.etapeA);
    CheckB->setChecked(c.etapeB);
    CheckC->setChecked(c.etapeC);
    for (std::size_t k = 0; k < CheckDs.size(); ++k) CheckDs[k]->setChecked(c.operationsD[k]);
    CheckD->setChecked(c.etapeD);
    // Needs the four step boxes in their final state, since they decide which controls are
    // enabled.
    activer();
    Button1->setDefault(true);
    Button1->setFocus();
    chargement_ = false;
    chargementTermine();
}

void TForm5::cocherClassification(Classification c) {
    // The earlier value is restored rather than set to false, because FormShow calls this in the
    // middle of its own load. Clearing the flag there would make the fields filled afterwards
    // count as user changes.
    const bool chargement = chargement_;
    chargement_ = true;
    if (c == Classification::CD) CD->setChecked(true);
    if (c == Classification::CSI) CSI->setChecked(true);
    if (c == Classification::CSE) CSE->setChecked(true);
    if (c == Classification::Aucune) {
        // Exclusive buttons cannot all be cleared one by one.
        for (QRadioButton* r : {CD, CSI, CSE}) {
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
    }
    chargement_ = chargement;
}

void TForm5::initialisationAbandonnee() { cocherClassification(classificationChargee_); }

// Only greys the controls: a step that is unchecked keeps its options, and they come back
// unchanged when it is checked again. transfererControles reads the greyed controls too.
void TForm5::activer() {
    for (QWidget* w : {static_cast<QWidget*>(ParagUce), static_cast<QWidget*>(Lemme)})
        w->setEnabled(CheckA->isChecked());
    for (QWidget* w :
         std::initializer_list<QWidget*>{ParamB16, CD, CSI, CSE, Label2, Label3, Label4, Label5}) {
        w->setEnabled(CheckB->isChecked());
    }
    ParamC12->setEnabled(CheckC->isChecked());
    for (QCheckBox* c : CheckDs) c->setEnabled(CheckD->isChecked());
}

void TForm5::marquer() {
    if (!chargement_) modifie_ = true;
}

// The four step handlers work alike: they record the change, then enable or grey the options of
// the steps. The options themselves keep their values.
void TForm5::CheckAClick() {
    marquer();
    activer();
}
void TForm5::CheckBClick() {
    marquer();
    activer();
}
void TForm5::CheckCClick() {
    marquer();
    activer();
}
void TForm5::CheckDClick() {
    marquer();
    activer();
}

// Replaces the identifier, even one the user typed, by that of the chosen classification. The
// explicit marquer is needed because setText emits nothing when the field already holds the same
// text, and the change of button would then go unrecorded.
void TForm5::ClassificationClick(Classification c) {
    ParamC12->setText(u8(IdentifiantDe(c)));
    marquer();
}

// A hidden form counts as closed and asks nothing. For a visible one, false means that the close
// was refused, so the plan should stay open.
bool TForm5::FermerAvecLePlan() {
    // Closing the plan asks as the close box does.
    return !isVisible() || close();
}

// Gathers the controls into one structure and leaves the checking to AppliquerControlesSimples;
// B16 is passed as the text typed, not as a number. False means a refusal, already shown to the
// user.
bool TForm5::transfererControles(bool, Retour retour, std::vector<ReglageRepris>* repris) {
    ControlesSimples c;
    c.etapeA = CheckA->isChecked();
    c.paragUce = ParagUce->isChecked();
    c.lemme = Lemme->isChecked();
    c.etapeB = CheckB->isChecked();
    c.b16 = ParamB16->text().toStdString();
    c.classification = classification();
    c.etapeC = CheckC->isChecked();
    c.c12 = ParamC12->text().toStdString();
    c.etapeD = CheckD->isChecked();
    for (std::size_t k = 0; k < CheckDs.size(); ++k) c.operationsD[k] = CheckDs[k]->isChecked();
    if (auto refus = AppliquerControlesSimples(c, plan_, retour, repris, triCroisePrepare())) {
        information(refus->message);
        // A parametre of 0 or more sends the user to B16, the only field handled here. When step B
        // is unchecked the field is disabled and cannot take the focus, so the focus stays where
        // it is.
        if (refus->parametre >= 0 && ParamB16->isEnabled()) ParamB16->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void TForm5::identifiantRefuse() {
    if (ParamC12->isEnabled()) ParamC12->setFocus(Qt::OtherFocusReason);
}

// The three help handlers follow one pattern: panneau_ is told of the event first and updates its
// state, then montrerAide displays that state. The reverse order would show the help of the
// previous event.
void TForm5::ControleMouseDown(std::string_view cle) {
    panneau_.boutonDroit(cle);
    montrerAide();
}

void TForm5::ControleEnter(std::string_view cle) {
    panneau_.entree(cle);
    montrerAide();
}

void TForm5::Panel1Click() {
    panneau_.clicFond();
    montrerAide();
}

void TForm5::montrerAide() {
    afficherAide(panneau_.texte, panneau_.titreGras, panneau_.visible);
}

