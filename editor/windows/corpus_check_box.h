// The box TForm4 "Vérification du corpus" shown when a check asked on the
// command line finds no error: "&Retour" ends the editor (the main program,
// waiting for it, goes on with the analysis), "&Redigel" stays in it. A
// check from the menu that finds no error but lines the analysis reads
// otherwise than they look shows them in it too, with "OK".
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

class TForm4 : public QDialog {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);

    // Shows the box modally, with the lines that the analysis will read
    // otherwise than they look when there are some (a long list scrolls);
    // true when "&Retour" was chosen. Not asked on the command line
    // (`commande` false), it only tells, with one "OK".
    bool montrer(const QString& avertissements = QString(), bool commande = true);

public slots:
    void BitBtn1Click();
    void BitBtn2Click();

private:
    bool retour_ = false;
    QLabel* avertissements_ = nullptr;
    QScrollArea* zoneAvertissements_ = nullptr;
    QPushButton* boutonRetour_ = nullptr;
    QPushButton* boutonRedigel_ = nullptr;
    QPushButton* ok_ = nullptr;
};
