#include "param_form_frame.h"

#include "widgets/dialog_service.h"
#include "open_plan.h"
#include "main/params/plan_save.h"
#include "main/runner/run_lock.h"
#include "main/runner/treatment_identifier.h"
#include "widgets/window_style.h"
#include "widgets/window_text.h"
#include "platform/cp1252.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

QLabel* etiquetteAide(QWidget* parent, const char* nom, int gauche, int haut) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->move(gauche, haut);
    l->setFont(formFont());
    setTextColour(l, kFormNavy);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(false);
    return l;
}

}  // namespace

FormeParametrage::FormeParametrage(PlanAnalyse& plan, const char* nom, const char* legende, QSize taille,
                                   Qt::WindowFlags drapeaux, QWidget* parent)
    : QWidget(parent), plan_(plan) {
    setObjectName(QString::fromLatin1(nom));
    setWindowTitle(u8(legende));
    // Single border, only the system menu and its close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | drapeaux);
    setFixedSize(taille);
    setFont(formFont());
}

QLabel* FormeParametrage::construireCadre(const char* nomTitre, const char* titre, const QColor& couleur) {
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
    auto* l = new QLabel(u8(titre), Panel3);
    l->setObjectName(QString::fromLatin1(nomTitre));
    l->setGeometry(0, 0, 513, 33);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(formFont(19));
    setTextColour(l, couleur);
    return l;
}

void FormeParametrage::construireBoutons() {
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
    connect(Button1, &QPushButton::clicked, this, &FormeParametrage::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &FormeParametrage::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &FormeParametrage::Button3Click);
}

void FormeParametrage::construireAide(const QRect& geometrie, int hautTitre) {
    Comment = new QFrame(Panel1);
    Comment->setObjectName(QStringLiteral("Comment"));
    Comment->setGeometry(geometrie);
    Comment->setFrameStyle(QFrame::Box | QFrame::Plain);
    Comment->setAttribute(Qt::WA_NoMousePropagation);
    fillFormBackground(Comment);
    Titre = etiquetteAide(Comment, "Titre", 4, hautTitre);
    Titre->resize(geometrie.width() - 10, 23);
    Titre2 = etiquetteAide(Comment, "Titre2", 4, 55);
    Titre2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SSTitre2 = etiquetteAide(Comment, "SSTitre2", 4, 73);
    Aide = etiquetteAide(Comment, "Aide", 4, 125);
    Comment->hide();
}

void FormeParametrage::afficherAide(const param::TexteAide& t, bool titreGras, bool visible) {
    Titre->setFont(formFont(10, titreGras));
    setTextColour(Titre, t.titreRouge ? kFormRed : kFormNavy);
    Titre->setText(u8(t.titre));
    Titre2->setText(u8(t.titre2));
    SSTitre2->setText(u8(t.sousTitre));
    Aide->setText(u8(t.aide));
    for (QLabel* l : {Titre2, SSTitre2, Aide}) l->adjustSize();
    Comment->setVisible(visible);
}

void FormeParametrage::information(const std::string& texte) {
    dialogs().information(this, u8(param::kTitreMessage), u8(texte));
}

bool FormeParametrage::question(const char* texte) {
    return dialogs().okAnnuler(this, u8(param::kTitreQuestion), u8(texte));
}

void FormeParametrage::Button1Click() {
    // Edits made on a plan that has changed since: the user chooses first;
    // taking the plan's values shows them, and saves nothing.
    if (modifie_ && accorderAuPlan() == Accord::Repris) return;
    // A value that cannot be saved is said before the question of the save.
    if (modifie_ && !controlesAcceptes(true)) return;
    if (modifie_ && question(param::kQuestionEnregistrer)) {
        if (!enregistrer(true)) return;
    }
    modifie_ = false;
    close();
}

void FormeParametrage::Button2Click() {
    modifie_ = false;
    if (initialise_) initialisationAbandonnee();
    initialise_ = false;
    close();
}

void FormeParametrage::Button3Click() {
    if (question(questionInitialiser())) {
        // The standard values go into the controls alone; what the controls
        // were loaded from stays the measure of a change made elsewhere.
        const PlanAnalyse enMemoire = plan_;
        const PlanAnalyse charge = planCharge_;
        const std::optional<PlanAnalyse> fichier = fichierCharge_;
        PlanStandard(plan_);
        enInitialisation_ = true;
        FormShow();
        enInitialisation_ = false;
        plan_ = enMemoire;
        planCharge_ = charge;
        fichierCharge_ = fichier;
        modifie_ = true;
        initialise_ = true;
    }
    Button1->setFocus();
}

void FormeParametrage::chargementTermine() {
    modifie_ = false;
    initialise_ = false;
    retenirPlanCharge();
}

void FormeParametrage::closeEvent(QCloseEvent* event) {
    // Edits made on a plan that has changed since: the user chooses first.
    if (modifie_) accorderAuPlan();
    if (modifie_ && !controlesAcceptes(false)) {
        event->ignore();
        return;
    }
    if (modifie_ && question(param::kQuestionEnregistrer)) {
        if (!enregistrer(false)) {
            event->ignore();
            return;
        }
    }
    modifie_ = false;
    if (initialise_) initialisationAbandonnee();
    initialise_ = false;
    event->accept();
}

bool FormeParametrage::controlesAcceptes(bool parOk) {
    // The plan was closed behind the form: the save says so.
    if (!PlanOuvert(plan_)) return true;
    const PlanAnalyse avant = plan_;
    if (initialise_) PlanStandard(plan_);
    bool accepte = transfererControles(parOk, param::Retour::CodeSeul, nullptr);
    std::optional<std::string> faute = accepte ? runner::identifierFault(plan_, motsIdentifiant()) : std::nullopt;
    plan_ = avant;
    if (faute) {
        information(*faute);
        identifiantRefuse();
        accepte = false;
    }
    return accepte;
}

bool FormeParametrage::enregistrer(bool parOk) {
    // The plan was closed behind the form: there is nothing left to write to.
    if (!PlanOuvert(plan_)) {
        information(kMessageAucunPlan);
        modifie_ = false;
        return true;
    }
    // A run's stages would put back the plan it read: the form keeps the
    // edits for a save once the run has ended.
    if (runner::planUsedByRun(plan_.CheminPlan)) {
        information(runner::planUsedByRunMessage(plan_.CheminPlan, runner::PlanChange::Save));
        return false;
    }
    // The plan deleted elsewhere since it was opened: written again only
    // when the user says so.
    const bool supprime = PlanSupprime(plan_);
    if (supprime) {
        const auto reponse = dialogs().message(this, QMessageBox::Question, u8(param::kTitreQuestion),
                                               u8(QuestionPlanSupprimeFormulaire(plan_)),
                                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                               QMessageBox::Cancel);
        if (reponse != QMessageBox::Yes && reponse != QMessageBox::No) return false;
        if (reponse == QMessageBox::No) {
            modifie_ = false;
            if (initialise_) initialisationAbandonnee();
            initialise_ = false;
            return true;
        }
    }
    // The file saved elsewhere since the form read it: the user chooses
    // between the form's values, the file's, and going back to the form.
    if (const std::optional<PlanAnalyse> fichier = PlanEnregistre(plan_.CheminPlan);
        fichier && fichier != fichierCharge_) {
        const auto reponse = dialogs().message(this, QMessageBox::Question, u8(param::kTitreQuestion),
                                               u8(kQuestionPlanModifieAilleurs),
                                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                               QMessageBox::Cancel);
        if (reponse != QMessageBox::Yes && reponse != QMessageBox::No) return false;
        // What the form does not show is the file's, either way.
        ReprendreParametres(plan_, *fichier);
        if (reponse == QMessageBox::No) {
            FormShow();
            return false;
        }
        fichierCharge_ = fichier;
    }
    const PlanAnalyse avant = plan_;
    if (initialise_) PlanStandard(plan_);
    const PlanAnalyse depart = plan_;
    std::vector<param::ReglageRepris> repris;
    if (!transfererControles(parOk, param::Retour::Reglages, &repris)) {
        plan_ = avant;
        return false;
    }
    // An identifier under which no window would offer the results is
    // refused here, before anything is saved or run.
    if (auto faute = runner::identifierFault(plan_, motsIdentifiant())) {
        plan_ = avant;
        information(*faute);
        identifiantRefuse();
        return false;
    }
    // A classification set after a cross-sort: what the save would change
    // beyond what the form shows is said first, and the user may keep the
    // form's values.
    if (!repris.empty()) {
        const auto reponse = dialogs().message(
            this, QMessageBox::Question, u8(param::kTitreQuestion),
            u8(param::QuestionReglagesRepris(cp1252::to_utf8(plan_.C12), repris)),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (reponse == QMessageBox::Cancel) {
            plan_ = avant;
            return false;
        }
        if (reponse == QMessageBox::No) {
            plan_ = depart;
            if (!transfererControles(parOk, param::Retour::CodeSeul, nullptr)) {
                plan_ = avant;
                return false;
            }
        }
    }
    montrerPlanEnregistre();
    modifie_ = false;
    initialise_ = false;
    const bool enregistre = SauverPlanEntier(plan_.CheminPlan, plan_);
    retenirPlanCharge();
    if (enregistre && supprime) ReinscrirePlan(plan_);
    if (!enregistre) {
        information(kMessageEchecEnregistrement);
    } else if (parOk) {
        emit confirmationRequested();
    }
    return true;
}

void FormeParametrage::retenirPlanCharge() {
    planCharge_ = plan_;
    fichierCharge_ = PlanOuvert(plan_) ? PlanEnregistre(plan_.CheminPlan) : std::nullopt;
}

FormeParametrage::Accord FormeParametrage::accorderAuPlan() {
    // A closed plan has nothing to compare with: a save says so.
    if (!PlanOuvert(plan_)) return Accord::Inchange;
    // A file that cannot be read says nothing of the plan: the form keeps
    // what it shows, and a save writes the file again.
    const std::optional<PlanAnalyse> fichier = PlanEnregistre(plan_.CheminPlan);
    const bool fichierChange = fichier && fichier != fichierCharge_;
    if (!fichierChange && plan_ == planCharge_) return Accord::Inchange;
    // The file holds the plan as last saved, by whatever program saved it.
    if (fichierChange) ReprendreParametres(plan_, *fichier);
    if (!modifie_) {
        FormShow();
        return Accord::Recharge;
    }
    const auto reponse = dialogs().message(this, QMessageBox::Question, u8(param::kTitreQuestion),
                                           u8(kQuestionPlanChange), QMessageBox::Yes | QMessageBox::No,
                                           QMessageBox::Yes);
    if (reponse == QMessageBox::No) {
        FormShow();
        return Accord::Repris;
    }
    // Asked once: the values kept are now measured against this plan.
    retenirPlanCharge();
    return Accord::Garde;
}

void FormeParametrage::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        // The plan as its file holds it now: another window or program may
        // have saved it since this window read it, and the form must not
        // show, then save, the plan as it was.
        if (PlanOuvert(plan_)) ReprendrePlanEnregistreAilleurs(plan_);
        FormShow();
        activation_.handled();
    }
    QWidget::showEvent(event);
}

bool FormeParametrage::event(QEvent* event) {
    const bool retour = activation_.shouldHandle(this, event);
    const bool traite = QWidget::event(event);
    if (retour) accorderAuPlan();
    return traite;
}

bool FormeParametrage::eventFilter(QObject* objet, QEvent* event) {
    if (objet == Panel1) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Panel1Click();
        }
        return false;
    }
    const QVariant cle = objet->property("cle");
    if (!cle.isValid()) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                ControleMouseDown(cle.toString().toStdString());
            }
            break;
        case QEvent::FocusIn:
            ControleEnter(cle.toString().toStdString());
            break;
        case QEvent::KeyPress: {
            // Enter on a box or a radio button presses the default button, "Ok".
            const auto* frappe = static_cast<QKeyEvent*>(event);
            const int touche = frappe->key();
            // A letter typed with Alt in a field is a command of the window,
            // never a character of the value (Ctrl+Alt is AltGr on some
            // systems, and types).
            const Qt::KeyboardModifiers m = frappe->modifiers();
            if (qobject_cast<QLineEdit*>(objet) && (m & (Qt::AltModifier | Qt::MetaModifier)) &&
                !(m & Qt::ControlModifier)) {
                return true;
            }
            if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && !qobject_cast<QLineEdit*>(objet)) {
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
