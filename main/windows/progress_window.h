// The progress window of a run TForm9.
//
// Its first timer event starts the stage programs one after another
// through the runner, its bar counts the steps done, and the end of the run
// restores the main window and, after a good run, starts the viewer.
// "Annuler" ends the run, the running stage included.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace runner {
class StageRunner;
struct RunOutcome;
}

class TForm9 : public QDialog {
    Q_OBJECT

public:
    explicit TForm9(QWidget* parent = nullptr);
    ~TForm9() override;

    QLabel* Titre = nullptr;         // "Analyse en cours"
    QLineEdit* Oper = nullptr;       // the running operation
    QProgressBar* Analyse = nullptr; // steps done
    QPushButton* Button1 = nullptr;  // "Annuler"
    QTimer* Timer1 = nullptr;        // starts the run, once

    // The markers of the stage awaited.
    QString MarqueurSucces;
    QString MarqueurEchec;

    void FormShow();
    void LancerEtapes();
    void RafraichirProgression();

    // A run is under way (started and not ended).
    bool enCours() const;

public slots:
    void Timer1Timer();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
    // The Escape key is "Annuler".
    void reject() override { Button1Click(); }
    // The window has no close box: while a run is under way it closes only
    // at the run's end.
    void closeEvent(QCloseEvent* event) override;

private:
    void resterDevant(bool devant);
    void finDeLAnalyse(const runner::RunOutcome& resultat);
    runner::StageRunner* runner_ = nullptr;
};

extern TForm9* Form9;
