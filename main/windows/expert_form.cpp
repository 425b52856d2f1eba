// The expert parameter form TForm4 "Paramétrage ".

#include "expert_form.h"

#include "dialog_service.h"
#include "window_style.h"
#include "window_text.h"
#include "param_validation.h"
#include "open_plan.h"
#include "plan_save.h"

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

QLabel* etiquette(QWidget* parent, const char* nom, int gauche, int haut) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->move(gauche, haut);
    l->setFont(formFont());
    setTextColour(l, kFormNavy);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(false);
    return l;
}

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

void information(QWidget* parent, const std::string& texte) {
    dialogs().information(parent, u8(kTitreMessage), u8(texte));
}

bool question(QWidget* parent, const char* texte) {
    return dialogs().okAnnuler(parent, u8(kTitreQuestion), u8(texte));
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
    selectionAuRelachement_ = false;
    if (quitteLeChamp(event->reason())) emit sortie();
}

void ChampParametre::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) emit boutonDroit();
    QLineEdit::mousePressEvent(event);
}

void ChampParametre::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    if (selectionAuRelachement_ && !hasSelectedText()) selectAll();
    selectionAuRelachement_ = false;
    emit clic();
}

// --- TForm4 ---

TForm4::TForm4(PlanAnalyse& plan, QWidget* parent) : QWidget(parent), plan_(plan) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(u8("Paramétrage "));
    // Single border, only the system menu and its close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(765, 533);
    setFont(formFont());
    construire();
    centreOnScreen(this);
}

void TForm4::construire() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 765, 535);
    fillFormBackground(Panel1);
    Panel1->installEventFilter(this);

    Panel3 = new QFrame(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(120, 24, 513, 33);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel3->setAttribute(Qt::WA_NoMousePropagation);
    Label1 = new QLabel(u8("Paramétrage expert"), Panel3);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 0, 513, 33);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(formFont(19));
    setTextColour(Label1, kFormRed);

    for (std::size_t e = 0; e < Etapes().size(); ++e) {
        const Etape& et = Etapes()[e];
        auto* c = new QCheckBox(u8(et.libelle), Panel1);
        c->setObjectName(QStringLiteral("Check") + QString::fromLatin1(et.code));
        c->setProperty("cle", QString::fromLatin1(et.code));
        c->setGeometry(et.gauche, et.haut, et.largeur, et.hauteur);
        c->setFont(formFont(10, true));
        setTextColour(c, kFormRed);
        c->installEventFilter(this);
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
        const int k = static_cast<int>(i);
        connect(f, &QLineEdit::textChanged, this, [this, k] { ParamChange(k); });
        connect(f, &QLineEdit::textEdited, this, [this, k] { ParamKeyUp(k); });
        connect(f, &QLineEdit::returnPressed, this, &TForm4::Button1Click);
        connect(f, &ChampParametre::sortie, this, [this, k] { ParamExit(k); });
        connect(f, &ChampParametre::entree, this, [this, k] { ParamEnter(k); });
        connect(f, &ChampParametre::clic, this, [this, k] { ParamClick(k); });
        connect(f, &ChampParametre::boutonDroit, this,
                [this, k] { ControleMouseDown(Parametres()[static_cast<std::size_t>(k)].nom); });
        Params[i] = f;
    }

    auto bouton = [this](const char* nom, const char* texte, int gauche) {
        auto* b = new QPushButton(u8(texte), Panel1);
        b->setObjectName(QString::fromLatin1(nom));
        b->setGeometry(gauche, 496, 81, 25);
        b->setAutoDefault(true);
        return b;
    };
    Button3 = bouton("Button3", "Initialiser", 176);
    Button2 = bouton("Button2", "Annuler", 344);
    Button1 = bouton("Button1", "Ok", 512);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);

    Comment = new QFrame(Panel1);
    Comment->setObjectName(QStringLiteral("Comment"));
    Comment->setGeometry(480, 64, 278, 426);
    Comment->setFrameStyle(QFrame::Box | QFrame::Plain);
    Comment->setAttribute(Qt::WA_NoMousePropagation);
    fillFormBackground(Comment);
    Titre = etiquette(Comment, "Titre", 4, 20);
    Titre->resize(268, 23);
    Titre2 = etiquette(Comment, "Titre2", 4, 55);
    Titre2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SSTitre2 = etiquette(Comment, "SSTitre2", 4, 73);
    Aide = etiquette(Comment, "Aide", 4, 125);
    Comment->hide();

    // Tab order: "Ok", the fields, the boxes, "Annuler", "Initialiser".
    QWidget* precedent = Button1;
    auto suivant = [&precedent](QWidget* w) {
        QWidget::setTabOrder(precedent, w);
        precedent = w;
    };
    for (auto* f : Params) suivant(f);
    for (std::size_t e = 0; e < CheckEtapes.size(); ++e) {
        suivant(CheckEtapes[e]);
        for (std::size_t o = 0; o < Operations().size(); ++o) {
            if (Operations()[o].etape == static_cast<int>(e)) suivant(CheckOperations[o]);
        }
    }
    suivant(Button2);
    suivant(Button3);

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, &TForm4::FormHelp);
}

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

void TForm4::showEvent(QShowEvent* event) {
    // The plan is loaded when the form is shown, not each time it becomes
    // active again: its own message boxes re-activate it, and the user comes
    // back to it from other windows with edits not yet saved.
    if (!event->spontaneous()) FormShow();
    QWidget::showEvent(event);
}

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
    modifie_ = false;
    Button1->setDefault(true);
    Button1->setFocus();
}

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
    const int largeur = Parametres()[static_cast<std::size_t>(index)].largeur;
    // The width limits what the user types, not a value of the plan.
    f->setMaxLength(largeur == 0 ? 32767 : std::max<int>(largeur, static_cast<int>(texte.size())));
    f->setText(texte);
}

void TForm4::remettre(int index) {
    const Parametre& p = Parametres()[static_cast<std::size_t>(index)];
    afficherTexte(index, u8(TexteDuPlan(p, plan_)));
    saisi_[static_cast<std::size_t>(index)] = false;
}

void TForm4::refuser(int index, const std::string& message) {
    information(this, message);
    if (index < 0) return;
    ChampParametre* f = Params[static_cast<std::size_t>(index)];
    if (f->isEnabled()) f->setFocus(Qt::OtherFocusReason);
}

void TForm4::Button1Click() {
    if (modifie_ && question(this, kQuestionEnregistrer)) {
        if (!enregistrer(true)) return;
    }
    modifie_ = false;
    close();
}

void TForm4::closeEvent(QCloseEvent* event) {
    if (modifie_ && question(this, kQuestionEnregistrer)) {
        if (!enregistrer(false)) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

bool TForm4::enregistrer(bool parOk) {
    // The plan was closed behind the form: there is nothing left to write to.
    if (!PlanOuvert(plan_)) {
        information(this, kMessageAucunPlan);
        modifie_ = false;
        return true;
    }
    Controles c;
    for (std::size_t e = 0; e < c.etapes.size(); ++e) c.etapes[e] = CheckEtapes[e]->isChecked();
    for (std::size_t o = 0; o < c.operations.size(); ++o) c.operations[o] = CheckOperations[o]->isChecked();
    for (std::size_t i = 0; i < c.textes.size(); ++i) c.textes[i] = Params[i]->text().toStdString();
    if (auto refus = TransfererControles(c, plan_)) {
        refuser(refus->parametre, refus->message);
        return false;
    }
    // The fields now show what the plan holds (decimals with ".").
    chargement_ = true;
    for (std::size_t i = 0; i < Params.size(); ++i) {
        afficherTexte(static_cast<int>(i), u8(TexteDuPlan(Parametres()[i], plan_)));
    }
    saisi_.fill(false);
    chargement_ = false;
    modifie_ = false;
    if (!SauverPlanEntier(plan_.CheminPlan, plan_)) {
        information(this, kMessageEchecEnregistrement);
    } else if (parOk) {
        emit confirmationRequested();
    }
    return true;
}

void TForm4::Button2Click() {
    modifie_ = false;
    close();
}

void TForm4::Button3Click() {
    if (question(this, kQuestionInitialiser)) {
        PlanStandard(plan_);
        FormShow();
        modifie_ = true;
    }
    Button1->setFocus();
}

void TForm4::EtapeClick(int etape) {
    if (etape == 0) ControleEnter("A");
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
    saisi_[static_cast<std::size_t>(index)] = true;
    const Parametre& p = Parametres()[static_cast<std::size_t>(index)];
    if (auto message =
            Verifier(p, Params[static_cast<std::size_t>(index)]->text().toStdString(), Moment::Frappe)) {
        information(this, *message);
        remettre(index);
    }
}

void TForm4::ParamExit(int index) {
    ChampParametre* f = Params[static_cast<std::size_t>(index)];
    if (!saisi_[static_cast<std::size_t>(index)] || !f->isEnabled() || !isVisible()) return;
    const Parametre& p = Parametres()[static_cast<std::size_t>(index)];
    if (auto message = Verifier(p, f->text().toStdString(), Moment::Sortie)) {
        information(this, *message);
        remettre(index);
        // Given back once the focus change in progress is over.
        QTimer::singleShot(0, f, [f] {
            if (f->isEnabled() && f->isVisible()) f->setFocus(Qt::OtherFocusReason);
        });
    } else {
        saisi_[static_cast<std::size_t>(index)] = false;
    }
}

void TForm4::ParamEnter(int index) { ControleEnter(Parametres()[static_cast<std::size_t>(index)].nom); }

void TForm4::ParamClick(int index) {
    // The first field also applies the help rule when clicked.
    if (index == 0) ControleEnter(Parametres()[0].nom);
}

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

void TForm4::FormHelp() { emit crossSortHelpRequested(); }

void TForm4::montrerAide() {
    const TexteAide& t = panneau_.texte;
    Titre->setFont(formFont(10, true));
    setTextColour(Titre, t.titreRouge ? kFormRed : kFormNavy);
    Titre2->setFont(formFont(10, t.titre2Gras));
    Titre->setText(u8(t.titre));
    Titre2->setText(u8(t.titre2));
    SSTitre2->setText(u8(t.sousTitre));
    Aide->setText(u8(t.aide));
    for (QLabel* l : {Titre2, SSTitre2, Aide}) l->adjustSize();
    Comment->setVisible(panneau_.visible);
}

bool TForm4::eventFilter(QObject* objet, QEvent* event) {
    if (objet == Panel1) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Panel1Click();
        }
        return false;
    }
    auto* boite = qobject_cast<QCheckBox*>(objet);
    if (!boite) return false;
    const std::string cle = boite->property("cle").toString().toStdString();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) ControleMouseDown(cle);
            break;
        case QEvent::FocusIn:
            ControleEnter(cle);
            break;
        case QEvent::KeyPress: {
            const int touche = static_cast<QKeyEvent*>(event)->key();
            // Enter on a box presses the default button, "Ok".
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
                Button1Click();
                return true;
            }
            break;
        }
        default:
            break;
    }
    return false;
}
