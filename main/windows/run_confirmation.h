// The launch confirmation TForm8, shown before every run.
//
// It shows the corpus, the plan, the dictionary language and the analysis,
// names the treatments of the corpus that the run would replace, and asks
// "Voulez-vous lancer l'analyse ?". Its "OK" asks for the run,
// which the main window prepares (PreparerAnalyse) before it shows the
// progress window.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
struct Session;

class TForm8 : public QDialog {
    Q_OBJECT

public:
    explicit TForm8(const Session& session, QWidget* parent = nullptr);

    void FormActivate();

public slots:
    void Button1Click();
    void Button2Click();

signals:
    // "OK": the run is to be prepared (PreparerAnalyse).
    void runConfirmed();

protected:
    bool event(QEvent* event) override;

private:
    // The language of the set active now, read from its folder.
    QString langueActive() const;

    const Session& session_;
    QLabel* Label1 = nullptr;        // "Plan      : "
    QLabel* Label2 = nullptr;        // "Corpus :"
    QLabel* Label3 = nullptr;        // the plan file
    QLabel* Label4 = nullptr;        // the corpus file
    QLabel* Label5 = nullptr;        // the question
    QLabel* Label6 = nullptr;        // the dictionary language
    QLabel* Label7 = nullptr;        // "Traitement     :" or "Croisement     :"
    QLabel* Label8 = nullptr;        // the analysis identifier
    QLabel* Label9 = nullptr;        // "Dictionnaires :"
    // The treatments that the run replaces, when it replaces any.
    QLabel* Remplaces = nullptr;
    QPushButton* Button1 = nullptr;  // "OK"
    QPushButton* Button2 = nullptr;  // "Annuler"
};
