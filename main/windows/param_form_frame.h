// The frame that the two parameter forms share: the background and its
// title panel, the help panel, the three buttons, the help keys of the
// controls, and the protocol of "Ok", "Annuler" and "Initialiser" around the
// save of the plan. Each form builds its own controls on `Panel1`, says how
// they go into the plan and which help its panel shows.
#pragma once

#include "activation_tracker.h"
#include "main/params/param_table.h"
#include "plan/plan.h"

#include <QWidget>

#include <string_view>

class QFrame;
class QLabel;
class QPushButton;

class FormeParametrage : public QWidget {
    Q_OBJECT

public:
    // The controls hold changes not saved yet.
    bool Modifie() const { return modifie_; }

public slots:
    // Loads the controls from the plan; runs when the form is shown and
    // when the user comes back to it from another window.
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

    // Writes the controls into the plan and saves it; false when a value is
    // refused. "Ok" (parOk) then asks for the launch confirmation.
    bool enregistrer(bool parOk);
    // Copies the controls into the plan; false when a value is refused (the
    // form has said why).
    virtual bool transfererControles() = 0;
    // The question of "Initialiser".
    virtual const char* questionInitialiser() const = 0;

    // The help rule: a right-button press on a control, entering it, a click
    // on the background.
    virtual void ControleMouseDown(std::string_view cle) = 0;
    virtual void ControleEnter(std::string_view cle) = 0;
    virtual void Panel1Click() = 0;

    // Loaded when shown and whenever the user comes back to it from another
    // window, where the plan may have been saved otherwise; not on the
    // return from its own message boxes.
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    // The plan changed since the controls were loaded (saved by the other
    // form while this one was not active): the controls no longer show it.
    bool planChangeDepuisChargement() const { return !(plan_ == planCharge_); }
    // The help keys of the controls (their property "cle") and the clicks
    // on the background.
    bool eventFilter(QObject* objet, QEvent* event) override;

    // Messages of the forms.
    void information(const std::string& texte);
    bool question(const char* texte);

    PlanAnalyse& plan_;
    // The plan as the last load put it into the controls.
    PlanAnalyse planCharge_;
    bool modifie_ = false;
    bool chargement_ = false;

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
};
