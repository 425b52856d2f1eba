// The window of the corpus check's errors, TForm3 "Vérification des
// données": one line per error, their number, "Fermer" and "Atteindre...".
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;

class TForm3 : public QDialog {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    // Fills the list with the error lines, selects the first one, shows
    // under the list the warnings of lines the analysis takes but reads
    // otherwise than they look (none when empty) and shows the window
    // modally. However it is closed ("Fermer", Escape, the title bar),
    // but by "Atteindre...", it says so with fermee().
    void montrerErreurs(const QStringList& lignes, const QString& avertissements = QString());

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
    QLabel* avertissements_ = nullptr;
    QScrollArea* zoneAvertissements_ = nullptr;  // scrolls a long list of warnings
    bool dite_ = false;  // the closing was said (fermee or atteindre)
};
