// The expert parameter form TForm4 "Paramétrage ".
//
// Every step, operation and parameter of the open plan, checked as the user
// types and leaves a field, explained in a help panel, and saved on "Ok" or
// on closing. Its controls are built from the tables of param_table.h; the
// checks and the transfer live in param_validation.h.
#pragma once

#include "param_form_frame.h"
#include "main/params/param_table.h"
#include "plan/plan.h"

#include <QLineEdit>
#include <QWidget>

#include <array>
#include <string_view>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// A parameter field: a one-line edit that reports entering and leaving it,
// the right mouse button and a click.
class ChampParametre : public QLineEdit {
    Q_OBJECT

public:
    ChampParametre(int index, QWidget* parent);
    const int index;

signals:
    void entree();
    void sortie();  // the user moved the focus to another control of the form
    void boutonDroit();
    void clic();
    // Enter in a field that takes it as a line break (B23, B27).
    void retourLigne();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool prendLesRetours() const;
    bool selectionAuRelachement_ = false;
};

class TForm4 : public FormeParametrage {
    Q_OBJECT

public:
    // The form edits `plan`, the session's open plan, which outlives it.
    explicit TForm4(PlanAnalyse& plan, QWidget* parent = nullptr);

    // The key of the help that the panel holds.
    const std::string& CleAide() const { return panneau_.cle; }

    // A box by its code ("A", "B3"), a field by its parameter ("B16").
    QCheckBox* Check(std::string_view code) const;
    ChampParametre* Param(std::string_view nom) const;

public slots:
    // Loads the controls from the plan; runs when the form is shown, and
    // when the plan changed while the user was in another window.
    void FormShow() override;
    void EtapeClick(int etape);
    void OperationClick(int operation);
    void ParamChange(int index);
    void ParamKeyUp(int index);  // the user edited the field's text
    void ParamRetourLigne(int index);  // Enter in B23 or B27
    void ParamExit(int index);
    void ParamEnter(int index);
    void ParamClick(int index);
    void ControleMouseDown(std::string_view cle) override;  // right mouse button
    void ControleEnter(std::string_view cle) override;
    void Panel1Click() override;
    void FormHelp();

signals:
    // The form's help request: the help panel of the cross-sort.
    void crossSortHelpRequested();

private:
    void construire();
    void appliquerActivation();
    void montrerAide();
    void afficherTexte(int index, const QString& texte);
    void remettre(int index);
    void refuser(int index, const std::string& message);
    // Checks the whole form and, when it passes, copies it into the plan.
    // False when a field was refused (nothing changed).
    bool transfererControles(bool parOk, param::Retour retour, std::vector<param::ReglageRepris>* repris) override;
    void montrerPlanEnregistre() override;
    void identifiantRefuse() override;
    const char* questionInitialiser() const override { return param::kQuestionInitialiser; }

    param::PanneauAide panneau_;
    // Fields the user edited since the load or since their value was put
    // back: only these are checked on leaving, so that a value put back is
    // put back once and never traps the user.
    std::array<bool, param::kNombreParametres> saisi_{};

    // --- Controls (and those of the frame) ---
    QLabel* Label1 = nullptr;
    std::array<QCheckBox*, param::kNombreEtapes> CheckEtapes{};
    std::array<QCheckBox*, param::kNombreOperations> CheckOperations{};
    std::array<ChampParametre*, param::kNombreParametres> Params{};
};
