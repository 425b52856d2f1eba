// The choice of a run of a report, TForm31 "Choix de l'analyse": the titles
// of the runs, the newest first.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

class TForm31 : public QDialog {
    Q_OBJECT

public:
    explicit TForm31(QWidget* parent = nullptr);

    // Lists the titles (UTF-8) newest first and selects the first entry.
    void remplir(const std::vector<std::string>& titres);
    // The entry chosen by "&OK", -1 when the dialog was cancelled.
    int analyseChoisie() const { return analyseChoisie_; }

private slots:
    void Button1Click();
    void Button2Click();

private:
    QListWidget* ListBox1 = nullptr;
    int analyseChoisie_ = -1;
};
