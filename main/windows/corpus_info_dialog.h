// The corpus information dialog TForm11 "A propos du corpus".
//
// It shows the corpus and the plan that are open.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
struct Session;

class TForm11 : public QDialog {
    Q_OBJECT

public:
    explicit TForm11(const Session& session, QWidget* parent = nullptr);

    void FormActivate();

public slots:
    void Button1Click();

protected:
    bool event(QEvent* event) override;

private:
    const Session& session_;
    QLabel* NomCorpus = nullptr;
    QLabel* PlanAnalyse = nullptr;
    QLabel* AccesDisque = nullptr;
    QLabel* Taille = nullptr;
    QLabel* Modifie = nullptr;
    QPushButton* Button1 = nullptr;
};
