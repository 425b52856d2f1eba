// The progress window of a run TForm9.
//
// Its first timer event starts the stage programs one after another
// through the runner and its bar counts the steps done. At the end of the
// run it closes and says so; the main window then comes back and, after a
// good run, starts the viewer. "Annuler" ends the run, the running stage
// included.
#pragma once

#include "main/runner/run_engine.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
struct Session;

namespace runner {
class StageRunner;
}

// It runs the plan of the session and keeps the session's flags of the run
// (AnalyseOk, AnalyseDemandee, PasProgression) up to date.
class TForm9 : public QDialog {
    Q_OBJECT

public:
    explicit TForm9(Session& session, QWidget* parent = nullptr);
    ~TForm9() override;

    void FormShow();
    void LancerEtapes();
    void RafraichirProgression();

    // A run is under way (started and not ended).
    bool enCours() const;

public slots:
    void Timer1Timer();
    void Button1Click();

signals:
    // The run has ended and this window has closed: the main window comes
    // back, with its result menus as `resultat.menus` says.
    void runFinished(const runner::RunOutcome& resultat);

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
    QString titreAnalyse(bool blancDevant) const;

    Session& session_;
    runner::StageRunner* runner_ = nullptr;
    // The markers of the stage awaited.
    QString MarqueurSucces;
    QString MarqueurEchec;

    QLabel* Titre = nullptr;          // "Analyse en cours"
    QLineEdit* Oper = nullptr;        // the running operation
    QProgressBar* Analyse = nullptr;  // steps done
    QPushButton* Button1 = nullptr;   // "Annuler"
    QTimer* Timer1 = nullptr;         // starts the run, once
};
