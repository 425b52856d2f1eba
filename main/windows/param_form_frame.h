// The frame that the two parameter forms share: the background and its
// title panel, the help panel, the three buttons, the help keys of the
// controls, and the protocol of "Ok", "Annuler" and "Initialiser" around the
// save of the plan. Each form builds its own controls on `Panel1`, says how
// they go into the plan and which help its panel shows.
#pragma once

#include "main/runner/treatment_identifier.h"

#include "activation_tracker.h"
#include "main/params/param_table.h"
#include "main/params/param_validation.h"
#include "plan/plan.h"

#include <QWidget>

#include <optional>
#include <string_view>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;

// Asked when the plan changed while the form held edits: "Oui" keeps the
// form's values, "Non" shows the plan as it is now.
inline constexpr const char* kQuestionPlanChange =
    "Le plan d'analyse a changé depuis que ce formulaire l'a affiché.\n\n"
    "Oui : garder les valeurs de ce formulaire.\n"
    "Non : afficher le plan tel qu'il est maintenant (les modifications du formulaire sont abandonnées).";

// Asked when "Ok" would save over a plan file that another window or
// program saved since the form read it.
inline constexpr const char* kQuestionPlanModifieAilleurs =
    "Le fichier du plan d'analyse a été enregistré par une autre fenêtre ou un autre programme depuis que ce "
    "formulaire l'a lu.\n\n"
    "Oui : l'enregistrer avec les valeurs de ce formulaire, à la place des siennes.\n"
    "Non : afficher le plan tel qu'il est maintenant (les modifications du formulaire sont abandonnées).\n"
    "Annuler : revenir au formulaire sans rien enregistrer.";

class FormeParametrage : public QWidget {
    Q_OBJECT

public:
    // The controls hold changes not saved yet.
    bool Modifie() const { return modifie_; }
    // What the cross-sort set-up last did to a plan (the session keeps it):
    // a classification set after it takes back the values it replaced.
    void suivreTriCroise(const std::optional<param::TriCroisePrepare>* prepare) { triCroise_ = prepare; }

public slots:
    // Loads the controls from the plan; runs when the form is shown, and
    // when the plan changed while the user was in another window.
    virtual void FormShow() = 0;
    void Button1Click();  // "Ok"
    void Button2Click();  // "Annuler"
    void Button3Click();  // "Initialiser"

signals:
    // "Ok" has saved the plan: the launch confirmation is to be shown.
    void confirmationRequested();

protected:
    // The form edits `plan`, the session's open plan, which outlives it.
    FormeParametrage(PlanAnalyse& plan, const char* nom, const char* legende, QSize taille,
                     Qt::WindowFlags drapeaux, QWidget* parent);

    // The background `Panel1` and the title panel `Panel3` with its label.
    QLabel* construireCadre(const char* nomTitre, const char* titre, const QColor& couleur);
    // "Initialiser", "Annuler" and "Ok" at the foot of the form.
    void construireBoutons();
    // The help panel `Comment` with its labels, hidden.
    void construireAide(const QRect& geometrie, int hautTitre);
    // Shows a help text: its title bold when asked, red for a box.
    void afficherAide(const param::TexteAide& t, bool titreGras, bool visible);

    // Whether the controls can be saved, the plan left as it is: a value
    // refused or an identifier that names no treatment is said, and its
    // field takes the focus.
    bool controlesAcceptes(bool parOk);
    // Writes the controls into the plan and saves it; false when a value is
    // refused. "Ok" (parOk) then asks for the launch confirmation.
    bool enregistrer(bool parOk);
    // Copies the controls into the plan; false when a value is refused (the
    // form has said why). "Ok" (parOk) makes the flags of the tables follow
    // their unit lengths, a save on closing keeps them. A classification set
    // after a cross-sort takes back the cross-sort's settings as `retour`
    // says, and lists them in `repris` when given.
    virtual bool transfererControles(bool parOk, param::Retour retour,
                                     std::vector<param::ReglageRepris>* repris) = 0;
    // The identifier was refused: its field takes the focus.
    virtual void identifiantRefuse() = 0;
    // The words in which the form refuses an identifier.
    virtual runner::IdentifierWords motsIdentifiant() const { return runner::IdentifierWords::Expert; }
    // After a save: the controls show what the plan now holds.
    virtual void montrerPlanEnregistre() {}
    // "Initialiser" left without a save ("Annuler", a close without saving,
    // a load): what of it the load does not set again goes back too.
    virtual void initialisationAbandonnee() {}
    // The question of "Initialiser".
    virtual const char* questionInitialiser() const = 0;

    // The help rule: a right-button press on a control, entering it, a click
    // on the background.
    virtual void ControleMouseDown(std::string_view cle) = 0;
    virtual void ControleEnter(std::string_view cle) = 0;
    virtual void Panel1Click() = 0;

    // Loaded when shown. When the user comes back to it from another window
    // (not from its own message boxes), the form looks whether the plan
    // changed meanwhile (accorderAuPlan).
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

    // What became of the controls when the form compared them with the plan.
    enum class Accord {
        Inchange,  // the plan is as the controls were loaded from it
        Recharge,  // it changed, the form held no edit: loaded again
        Garde,     // it changed, the user kept the form's values
        Repris,    // it changed, the user took the plan's values over the edits
    };
    // Compares the plan, in memory (changed by the other form) and in its
    // file (saved by the other form or by another program), with what the
    // controls were loaded from. When it changed, the plan in memory takes
    // the file's values; a form without edits loads them, a form with edits
    // asks which to keep. No edit is dropped without a word, and nothing is
    // saved that the form has not shown.
    Accord accorderAuPlan();
    // The plan as the controls now show it: the end of every load and save.
    void retenirPlanCharge();
    // The help keys of the controls (their property "cle") and the clicks
    // on the background.
    bool eventFilter(QObject* objet, QEvent* event) override;

    // The set-up that the forms follow, or null.
    const param::TriCroisePrepare* triCroisePrepare() const {
        return triCroise_ && *triCroise_ ? &**triCroise_ : nullptr;
    }

    // Messages of the forms.
    void information(const std::string& texte);
    bool question(const char* texte);

    PlanAnalyse& plan_;
    // The end of a load from the plan: the controls hold no edit.
    void chargementTermine();

    // Asks before the close box drops edits, as "Ok" does.
    void closeEvent(QCloseEvent* event) override;

    // The plan as the last load put it into the controls, and its file as
    // it stood then (nothing when it could not be read).
    PlanAnalyse planCharge_;
    std::optional<PlanAnalyse> fichierCharge_;
    bool modifie_ = false;
    bool chargement_ = false;
    // "Initialiser" put the standard plan into the controls: a save writes
    // the standard plan with them, values the form does not show included.
    // Until then the plan itself, which the other form and the run read,
    // keeps its values.
    bool initialise_ = false;
    // The load that "Initialiser" runs, on the standard plan.
    bool enInitialisation_ = false;

    QWidget* Panel1 = nullptr;
    QFrame* Panel3 = nullptr;
    QPushButton* Button1 = nullptr;  // "Ok"
    QPushButton* Button2 = nullptr;  // "Annuler"
    QPushButton* Button3 = nullptr;  // "Initialiser"
    QFrame* Comment = nullptr;
    QLabel* Titre = nullptr;
    QLabel* Titre2 = nullptr;
    QLabel* SSTitre2 = nullptr;
    QLabel* Aide = nullptr;

private:
    ActivationTracker activation_;
    const std::optional<param::TriCroisePrepare>* triCroise_ = nullptr;
};
