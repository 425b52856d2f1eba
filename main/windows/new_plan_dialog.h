// The name of a new plan, TForm7 "Enregistrement du plan d'analyse".
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TForm7 : public QDialog {
    Q_OBJECT

public:
    explicit TForm7(QWidget* parent = nullptr);

    QLineEdit* Memo1 = nullptr;  // the name, at most 8 characters
    QLineEdit* Memo2 = nullptr;  // ".pl"
    QPushButton* Button1 = nullptr;  // "Enregistrer"
    QPushButton* Button2 = nullptr;  // "Annuler"

    void FormActivate();

public slots:
    void Button1Click();
    void Button2Click();

protected:
    bool event(QEvent* event) override;
};

extern TForm7* Form7;
