// The expert parameter form TForm4 "Paramétrage ".

#include "expert_form.h"

#include "widgets/dialog_service.h"
#include "widgets/window_style.h"
#include "widgets/window_text.h"
#include "main/params/param_validation.h"
#include "open_plan.h"
#include "main/params/plan_save.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

namespace {

using namespace param;

// Runs a form whose boxes and fields come from parameter tables: the position of an entry in its
// table is also its place in the control array and the index its handlers receive. The plan is
// loaded into the controls, edits are checked on typing and again on leaving a field, and the
// whole form is transferred at once. ChampParametre turns raw focus, key and mouse events into
// signals, and TForm4 acts on them. Three states steer this: chargement_ mutes change tracking
// during a load, modifie_ records that the user changed something, and saisi_ marks the fields
// still to be checked on leaving.
bool quitteLeChamp(Qt::FocusReason raison) {
    // A message box or another window taking the activation is no leaving.
    switch (raison) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            return true;
        default:
            return false;
    }
}

}  // namespace

// --- ChampParametre ---

ChampParametre::ChampParametre(int i, QWidget* parent) : QLineEdit(parent), index(i) {}

void ChampParametre::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Entering a field selects its value, so that typing replaces it; the
    // identifier C12 is edited in place. A mouse entry selects when the
    // button is released, since the press places the cursor.
    if (std::string_view(Parametres()[static_cast<std::size_t>(index)].nom) == "C12") {
        // QLineEdit selects the whole text itself on a Tab or shortcut entry, so for C12 that
        // selection has to be undone after the base call.
        deselect();
    } else if (event->reason() == Qt::MouseFocusReason) {
        selectionAuRelachement_ = true;
    } else {
        selectAll();
    }
    emit entree();
}

void ChampParametre::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Dropped on any loss of focus, so that a selection still pending from a mouse entry cannot
    // fire on a later, unrelated release.
    selectionAuRelachement_ = false;
    if (quitteLeChamp(event->reason())) emit sortie();
}

bool ChampParametre::prendLesRetours() const {
    const std::string_view nom = Parametres()[static_cast<std::size_t>(index)].nom;
    return nom == "B23" || nom == "B27";
}

void ChampParametre::keyPressEvent(QKeyEvent* event) {
    // A letter typed with Alt is a command of the window, never a character
    // of the value (Ctrl+Alt is AltGr on some systems, and types).
    const Qt::KeyboardModifiers m = event->modifiers();
    // Alt+R is ignored and so passes on to the parent widget; Ctrl+Alt+R has the Control bit too,
    // fails this test and reaches the line edit.
    if ((m & (Qt::AltModifier | Qt::MetaModifier)) && !(m & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // B23 and B27 take Enter as a line break, which no number holds.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && prendLesRetours()) {
        // Returning before the base class keeps returnPressed from being emitted; that signal is
        // wired to Button1Click, so Enter in these two fields does not act as the "Ok" button.
        event->accept();
        emit retourLigne();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ChampParametre::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) emit boutonDroit();
    QLineEdit::mousePressEvent(event);
}

void ChampParametre::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // A drag during the entering click has already selected part of the text, and that choice is
    // kept.
    if (selectionAuRelachement_ && !hasSelectedText()) selectAll();
    selectionAuRelachement_ = false;
    emit clic();
}

// --- TForm4 ---

TForm4::TForm4(PlanAnalyse& plan, QWidget* parent)
    // On top as the simplified form is, so that the one opened last can
    // come in front of the other.
    : FormeParametrage(plan, "Form4", "Paramétrage ", QSize(765, 533), Qt::WindowStaysOnTopHint, parent) {
    construire();
    centreOnScreen(this);
}

// Builds the controls in table order, then chains the tab order, which needs them all to exist.
// The lambdas capture the table index by value, so reordering a table moves the boxes, fields and
// handlers together.
void TForm4::construire() {
    Label1 = construireCadre("Label1", "Paramétrage expert", kFormRed);

    for (std::size_t e = 0; e < Etapes().size(); ++e) {
        const Etape& et = Etapes()[e];
        auto* c = new QCheckBox(u8(et.libelle), Panel1);
        c->setObjectName(QStringLiteral("Check") + QString::fromLatin1(et.code));
        c->setProperty("cle", QString::fromLatin1(et.code));
        c->setGeometry(et.gauche, et.haut, et.largeur, et.hauteur);
        c->setFont(formFont(10, true));
        setTextColour(c, kFormRed);
        c->installEventFilter(this);
        // clicked comes from user action and not from setChecked, so loading the boxes in FormShow
        // neither marks the form as modified nor moves the help.
        connect(c, &QCheckBox::clicked, this, [this, e] { EtapeClick(static_cast<int>(e)); });
        CheckEtapes[e] = c;
    }
    for (std::size_t o = 0; o < Operations().size(); ++o) {
        const Operation& op = Operations()[o];
        auto* c = new QCheckBox(u8(op.libelle), Panel1);
        c->setObjectName(QStringLiteral("Check") + QString::fromLatin1(op.code));
        c->setProperty("cle", QString::fromLatin1(op.code));
        c->setGeometry(136, op.hautCase, 54, 17);
        c->setFont(formFont(10, true));
        setTextColour(c, kFormNavy);
        c->installEventFilter(this);
        connect(c, &QCheckBox::clicked, this, [this, o] { OperationClick(static_cast<int>(o)); });
        CheckOperations[o] = c;
    }
    for (std::size_t i = 0; i < Parametres().size(); ++i) {
        const Parametre& p = Parametres()[i];
        auto* f = new ChampParametre(static_cast<int>(i), Panel1);
        f->setObjectName(QStringLiteral("Param") + QString::fromLatin1(p.nom));
        const Place place = PlaceDuChamp(p);
        f->setGeometry(place.gauche, place.haut, place.largeur, place.hauteur);
        f->setAlignment(Qt::AlignRight);
        f->setFrame(true);
        f->setTextMargins(0, 0, 0, 0);
        setTextColour(f, kFormRed);
        // The right button serves the help alone.
        f->setContextMenuPolicy(Qt::PreventContextMenu);
        // The fields carry no caption: the tip names the parameter, as the
        // messages and the help name it ("C11").
        if (const auto aide = AideDe(p.nom))
            f->setToolTip(QString::fromLatin1(p.nom) + u8(" : ") + u8(aide->sousTitre) +
                          u8(" (clic droit : aide)"));
        const int k = static_cast<int>(i);
        // textChanged also fires for setText, which is why ParamChange looks at chargement_;
        // textEdited fires for user edits alone, so a value put back by remettre is not checked
        // again.
        connect(f, &QLineEdit::textChanged, this, [this, k] { ParamChange(k); });
        connect(f, &QLineEdit::textEdited, this, [this, k] { ParamKeyUp(k); });
        connect(f, &QLineEdit::returnPressed, this, &TForm4::Button1Click);
        connect(f, &ChampParametre::retourLigne, this, [this, k] { ParamRetourLigne(k); });
        connect(f, &ChampParametre::sortie, this, [this, k] { ParamExit(k); });
        connect(f, &ChampParametre::entree, this, [this, k] { ParamEnter(k); });
        connect(f, &ChampParametre::clic, this, [this, k] { ParamClick(k); });
        connect(f, &ChampParametre::boutonDroit, this,
                [this, k] { ControleMouseDown(Parametres()[static_cast<std::size_t>(k)].nom); });
        Params[i] = f;
    }
    construireBoutons();
    construireAide(QRect(480, 64, 278, 426), 20);

    // Tab order: "Ok", the fields, the boxes, "Annuler", "Initialiser".
    QWidget* precedent = Button1;
    // setTabOrder links two widgets at a time; remembering the last one makes each call extend the
    // same chain.
    auto suivant = [&precedent](QWidget* w) {
        QWidget::setTabOrder(precedent, w);
        precedent = w;
    };
    for (auto* f : Params) suivant(f);
    for (std::size_t e = 0; e < CheckEtapes.size(); ++e) {
        suivant(CheckEtapes[e]);
        for (std::size_t o = 0; o < Operations().size(); ++o) {
            // The operations of a step are picked by their etape number, so they follow their own
            // step's box whatever their place in the table.
            if (Operations()[o].etape == static_cast<int>(e)) suivant(CheckOperations[o]);
        }
    }
    suivant(Button2);
    suivant(Button3);

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, &TForm4::FormHelp);
}

// Steps are looked up first, then operations; a code found in neither table gives nullptr, which
// the caller must test.
QCheckBox* TForm4::Check(std::string_view code) const {
    const int e = IndexEtape(code);
    if (e >= 0) return CheckEtapes[static_cast<std::size_t>(e)];
    const int o = IndexOperation(code);
    return o >= 0 ? CheckOperations[static_cast<std::size_t>(o)] : nullptr;
}

ChampParametre* TForm4::Param(std::string_view nom) const {
    const int i = IndexParametre(nom);
    return i >= 0 ? Params[static_cast<std::size_t>(i)] : nullptr;
}

// The order matters: chargement_ is raised before the first setText, the boxes are set before the
// activation that reads them, and the edit marks are cleared before the flag is lowered.
void TForm4::FormShow() {
    chargement_ = true;
    panneau_.chargement();
    montrerAide();
    const Controles c = ControlesDuPlan(plan_);
    for (std::size_t e = 0; e < CheckEtapes.size(); ++e) CheckEtapes[e]->setChecked(c.etapes[e]);
    for (std::size_t o = 0; o < CheckOperations.size(); ++o) CheckOperations[o]->setChecked(c.operations[o]);
    appliquerActivation();
    for (std::size_t i = 0; i < Params.size(); ++i) afficherTexte(static_cast<int>(i), u8(c.textes[i]));
    saisi_.fill(false);
    chargement_ = false;
    chargementTermine();
    Button1->setDefault(true);
    Button1->setFocus();
}

// Works from the boxes as they stand on screen, not from the plan, so it must run after every
// change of a tick. It alters only what is enabled: ticks and texts of greyed controls stay.
void TForm4::appliquerActivation() {
    std::array<bool, kNombreEtapes> etapes{};
    std::array<bool, kNombreOperations> operations{};
    for (std::size_t e = 0; e < etapes.size(); ++e) etapes[e] = CheckEtapes[e]->isChecked();
    for (std::size_t o = 0; o < operations.size(); ++o) operations[o] = CheckOperations[o]->isChecked();
    const Activation a = ActivationDe(etapes, operations);
    for (std::size_t o = 0; o < operations.size(); ++o) CheckOperations[o]->setEnabled(a.operations[o]);
    for (std::size_t i = 0; i < Params.size(); ++i) Params[i]->setEnabled(a.parametres[i]);
}

void TForm4::afficherTexte(int index, const QString& texte) {
    ChampParametre* f = Params[static_cast<std::size_t>(index)];
    // A width of 0 means no limit of its own, and 32767 is QLineEdit's default. With a width of 3,
    // a stored "12345" raises the limit to 5 and is shown whole.
    const int largeur = Parametres()[static_cast<std::size_t>(index)].largeur;
    // The width limits what the user types, not a value of the plan.
    f->setMaxLength(largeur == 0 ? 32767 : std::max<int>(largeur, static_cast<int>(texte.size())));
    // Set after the new limit, since a shorter limit left from the previous value would cut the
    // text.
    f->setText(texte);
}

// Puts the plan's value back over a refused one and clears the edit mark, so leaving the field
// does not check it again until the user types.
void TForm4::remettre(int index) {
    const Parametre& p = Parametres()[static_cast<std::size_t>(index)];
    afficherTexte(index, u8(TexteDuPlan(p, plan_)));
    saisi_[static_cast<std::size_t>(index)] = false;
}

void TForm4::refuser(int index, const std::string& message) {
    information(message);
    // A negative index means that the refusal concerns no single field: the message is shown and
    // the focus stays where it is.
    if (index < 0) return;
    ChampParametre* f = Params[static_cast<std::size_t>(index)];
    if (f->isEnabled()) f->setFocus(Qt::OtherFocusReason);
}

bool TForm4::transfererControles(bool parOk, Retour retour, std::vector<ReglageRepris>* repris) {
    Controles c;
    for (std::size_t e = 0; e < c.etapes.size(); ++e) c.etapes[e] = CheckEtapes[e]->isChecked();
    for (std::size_t o = 0; o < c.operations.size(); ++o) c.operations[o] = CheckOperations[o]->isChecked();
    // Greyed fields are read as well, so the transfer receives a text for every parameter.
    for (std::size_t i = 0; i < c.textes.size(); ++i) c.textes[i] = Params[i]->text().toStdString();
    // Closing saves the fields but leaves the flags of the tables as they are.
    if (auto refus = TransfererControles(c, plan_, parOk, retour, repris, triCroisePrepare())) {
        refuser(refus->parametre, refus->message);
        return false;
    }
    return true;
}

void TForm4::identifiantRefuse() {
    ChampParametre* f = Param("C12");
    if (f && f->isEnabled()) f->setFocus(Qt::OtherFocusReason);
}

// Unlike FormShow, this refreshes the fields alone: ticks, activation, help and focus are left as
// they are.
void TForm4::montrerPlanEnregistre() {
    // The fields now show what the plan holds (decimals with ".").
    chargement_ = true;
    for (std::size_t i = 0; i < Params.size(); ++i) {
        afficherTexte(static_cast<int>(i), u8(TexteDuPlan(Parametres()[i], plan_)));
    }
    saisi_.fill(false);
    chargement_ = false;
}

void TForm4::EtapeClick(int etape) {
    if (etape == 0) ControleEnter("A");
    // Set by hand, since a tick changes no text and so never passes through ParamChange.
    modifie_ = true;
    appliquerActivation();
}

void TForm4::OperationClick(int operation) {
    if (operation == 0) ControleEnter("A1");
    modifie_ = true;
    appliquerActivation();
}

void TForm4::ParamChange(int) {
    if (!chargement_) modifie_ = true;
}

void TForm4::ParamKeyUp(int index) {
    // Marked before the check: a text that passes here may be unfinished and must still be checked
    // on leaving, while a refused one is unmarked again by remettre.
    saisi_[static_cast<std::size_t>(index)] = true;
    const Parametre& p = Parametres()[static_cast<std::size_t>(index)];
    if (auto message =
            Verifier(p, Params[static_cast<std::size_t>(index)]->text().toStdString(), Moment::Frappe)) {
        // The message comes first, so the refused text is still visible behind it. The box takes
        // the focus by window activation, which quitteLeChamp does not count as leaving, so
        // ParamExit does not add a second message.
        information(*message);
        remettre(index);
    }
}

void TForm4::ParamRetourLigne(int index) {
    // The line break makes the text no number: checked as typing is, it
    // gets the parameter's message and the stored value comes back whole.
    saisi_[static_cast<std::size_t>(index)] = true;
    const Parametre& p = Parametres()[static_cast<std::size_t>(index)];
    if (auto message =
            Verifier(p, Params[static_cast<std::size_t>(index)]->text().toStdString() + "\n", Moment::Frappe)) {
        information(*message);
        remettre(index);
    }
}

void TForm4::ParamExit(int index) {
    ChampParametre* f = Params[static_cast<std::size_t>(index)];
    // A field that was not edited, or that was greyed or hidden along with the form, is left
    // without a check, so a value the user never touched raises no message.
    if (!saisi_[static_cast<std::size_t>(index)] || !f->isEnabled() || !isVisible()) return;
    const Parametre& p = Parametres()[static_cast<std::size_t>(index)];
    if (auto message = Verifier(p, f->text().toStdString(), Moment::Sortie)) {
        information(*message);
        remettre(index);
        // Given back once the focus change in progress is over.
        QTimer::singleShot(0, f, [f] {
            // Tested again because the form may have been hidden or the field greyed before the
            // timer fires. The field is also the timer's context object, so the call is dropped if
            // it is destroyed.
            if (f->isEnabled() && f->isVisible()) f->setFocus(Qt::OtherFocusReason);
        });
    } else {
        // The text passed, so coming back and leaving without an edit does not check it again.
        saisi_[static_cast<std::size_t>(index)] = false;
    }
}

void TForm4::ParamEnter(int index) { ControleEnter(Parametres()[static_cast<std::size_t>(index)].nom); }

// A click in a field that already has the focus brings no focus event, hence no entree; this path
// covers that case for index 0.
void TForm4::ParamClick(int index) {
    // The first field also applies the help rule when clicked.
    if (index == 0) ControleEnter(Parametres()[0].nom);
}

// As in ControleEnter and Panel1Click, panneau_ takes the event and updates its text and
// visibility, then montrerAide copies that state to the screen. Skipping the second call would
// leave the old help displayed.
void TForm4::ControleMouseDown(std::string_view cle) {
    panneau_.boutonDroit(cle);
    montrerAide();
}

void TForm4::ControleEnter(std::string_view cle) {
    panneau_.entree(cle);
    montrerAide();
}

void TForm4::Panel1Click() {
    panneau_.clicFond();
    montrerAide();
}

// Only emits: the form does not know the cross-sort help window, and whoever connects the signal
// shows it.
void TForm4::FormHelp() { emit crossSortHelpRequested(); }

void TForm4::montrerAide() {
    Titre2->setFont(formFont(10, panneau_.texte.titre2Gras));
    afficherAide(panneau_.texte, true, panneau_.visible);
}

