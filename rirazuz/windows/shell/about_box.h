// The about box TForm2 "Module de rirazuzation des fichiers résultats".
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

public slots:
    void Button1Click();

private:
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
};
