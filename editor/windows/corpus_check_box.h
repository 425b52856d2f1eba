// The box TForm4 "Vérification du corpus" shown when a check asked on the
// command line finds no error: "&Retour" ends the editor (the main program,
// waiting for it, goes on with the analysis), "&Redigel" stays in it.
#pragma once

#include <QDialog>

class QLabel;

class TForm4 : public QDialog {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);

    // Shows the box modally, with the lines that the analysis will read
    // otherwise than they look when there are some; true when "&Retour" was
    // chosen.
    bool montrer(const QString& avertissements = QString());

public slots:
    void BitBtn1Click();
    void BitBtn2Click();

private:
    bool retour_ = false;
    QLabel* avertissements_ = nullptr;
};
