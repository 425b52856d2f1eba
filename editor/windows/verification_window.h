// The window of the corpus check's errors, TForm3 "Vérification des
// données": one line per error, their number, "Fermer" and "Atteindre...".
#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;

class TForm3 : public QDialog {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    // Fills the list with the error lines, selects the second one (none
    // when there is only one) and shows the window modally.
    void montrerErreurs(const QStringList& lignes);

public slots:
    void OKClick();
    void AtteindreClick();

signals:
    // "Fermer": the window is closed; the errors are to be marked.
    void fermee();
    // "Atteindre..." on an error: the window is closed; go to that error.
    void atteindre(int index);

private:
    QListWidget* ListBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
};
