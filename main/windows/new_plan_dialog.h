// The name of a new plan, TForm7 "Enregistrement du plan d'analyse".
#pragma once

#include "activation_tracker.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct Session;

// It offers the session's NomPlanPropose and sets its NomPlanSaisi. A name
// that the stage programs would refuse is refused here, and the replacement
// of an existing plan of that name is asked first.
class TForm7 : public QDialog {
    Q_OBJECT

public:
    explicit TForm7(Session& session, QWidget* parent = nullptr);

    void FormActivate();

public slots:
    void Button1Click();
    void Button2Click();

signals:
    // "Enregistrer" with a name that can be a plan file's: the plan is to be
    // created.
    void planNamed();

protected:
    bool event(QEvent* event) override;

private:
    Session& session_;
    QLineEdit* Memo1 = nullptr;      // the name, at most 8 characters
    QLineEdit* Memo2 = nullptr;      // ".pl"
    QLabel* Label2 = nullptr;        // why "P_" stands before the corpus's name
    QPushButton* Button1 = nullptr;  // "Enregistrer"
    QPushButton* Button2 = nullptr;  // "Annuler"
    // Back from its own message box, the name typed stays.
    ActivationTracker activation_;
};
