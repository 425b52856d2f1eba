// The simplified parameter form TForm5 "Paramétrage".
//
// The steps, two choices of step A, the number of occurrences per u.c.e.,
// the kind of classification, the identifier and the operations of step D.
// "Ok" turns them into the plan's values (param_simple.h) and writes the
// plan as the expert form does.
#pragma once

#include "param_form_frame.h"
#include "main/params/param_simple.h"
#include "plan/plan.h"

#include <QWidget>

#include <array>
#include <string_view>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TForm5 : public FormeParametrage {
    Q_OBJECT

public:
    // The form edits `plan`, the session's open plan, which outlives it.
    explicit TForm5(PlanAnalyse& plan, QWidget* parent = nullptr);

    // Closes the form because its plan closes: changes not saved are saved
    // when the user says so, as "Ok" does but without the launch
    // confirmation. False when a value is refused: the form stays open.
    bool FermerAvecLePlan();
    // The key of the help that the panel holds.
    const std::string& CleAide() const { return panneau_.cle; }

    // The control whose help key is `cle` ("uce", "CD", "D3").
    QWidget* Controle(std::string_view cle) const;

public slots:
    // Loads the controls from the plan; runs when the form is shown.
    void FormShow() override;
    void CheckAClick();
    void CheckBClick();
    void CheckCClick();
    void CheckDClick();
    void ClassificationClick(param::Classification c);  // CDClick, CSIClick, CSEClick
    void ControleMouseDown(std::string_view cle) override;  // right mouse button
    void ControleEnter(std::string_view cle) override;
    void Panel1Click() override;

private:
    void construire();
    bool transfererControles(bool parOk, param::Retour retour, std::vector<param::ReglageRepris>* repris) override;
    void identifiantRefuse() override;
    runner::IdentifierWords motsIdentifiant() const override { return runner::IdentifierWords::Simplified; }
    const char* questionInitialiser() const override { return param::kQuestionInitialiserSimple; }
    void activer();
    void montrerAide();
    param::Classification classification() const;
    void marquer();
    void initialisationAbandonnee() override;
    void cocherClassification(param::Classification c);

    param::PanneauAideSimple panneau_;
    // The radio buttons as the last load of the plan left them: a plan of
    // no known kind keeps them, but not the standard plan of an abandoned
    // "Initialiser".
    param::Classification classificationChargee_ = param::Classification::Aucune;

    // --- Controls (and those of the frame) ---
    QLabel* Label6 = nullptr;
    QCheckBox* CheckA = nullptr;
    QCheckBox* ParagUce = nullptr;
    QCheckBox* Lemme = nullptr;
    QCheckBox* CheckB = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* ParamB16 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QRadioButton* CD = nullptr;
    QRadioButton* CSI = nullptr;
    QRadioButton* CSE = nullptr;
    QCheckBox* CheckC = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* ParamC12 = nullptr;
    QCheckBox* CheckD = nullptr;
    std::array<QCheckBox*, 5> CheckDs{};  // CheckD1 .. CheckD5
    QLabel* Label7 = nullptr;
};
