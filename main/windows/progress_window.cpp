// The progress window of a run TForm9.

#include "progress_window.h"

#include "messages.h"
#include "widgets/dialog_service.h"
#include "session.h"
#include "main/runner/stage_runner.h"
#include "main/runner/stage_table.h"
#include "widgets/window_style.h"
#include "widgets/window_text.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

TForm9::TForm9(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(u8("Tavelor 4.6  Scolvane"));
    // Dialog border without title-bar buttons; stays on top; hourglass.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(440, 170);
    // While the stages run the main program takes no input but "Annuler":
    // no other window may start a second run or change the plan under way.
    setWindowModality(Qt::ApplicationModal);
    setCursor(Qt::WaitCursor);

    Titre = new QLabel(u8("Analyse en cours"), this);
    Titre->setObjectName(QStringLiteral("Titre"));
    Titre->setGeometry(0, 12, 440, 32);
    Titre->setAlignment(Qt::AlignCenter);
    Titre->setStyleSheet(QStringLiteral("color: navy; font: bold 24px 'Times New Roman', 'DejaVu Serif';"));
    Oper = new QLineEdit(this);
    Oper->setObjectName(QStringLiteral("Oper"));
    Oper->setGeometry(20, 54, 400, 22);
    Oper->setReadOnly(true);
    Oper->setFrame(false);
    Oper->setAlignment(Qt::AlignCenter);
    Oper->setFocusPolicy(Qt::NoFocus);
    Oper->setStyleSheet(QStringLiteral("color: red; font-weight: bold; background: transparent;"));
    Analyse = new QProgressBar(this);
    Analyse->setObjectName(QStringLiteral("Analyse"));
    Analyse->setGeometry(20, 86, 400, 20);
    Analyse->setRange(0, 100);
    Analyse->setValue(0);
    Button1 = new QPushButton(u8("Annuler"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(175, 122, 90, 28);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm9::Button1Click);
    // The class library's default interval: the run begins about a second
    // after the window is shown.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm9::Timer1Timer);
}

TForm9::~TForm9() = default;

QString TForm9::titreAnalyse(bool blancDevant) const {
    return QString::fromLatin1(blancDevant ? " " : "") + u8(kTitreTavelor) + QStringLiteral(" - ") +
           QString::fromStdString(session_.PlanAnalyse.FichierCorpus);
}

bool TForm9::enCours() const { return runner_ != nullptr; }

void TForm9::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TForm9::closeEvent(QCloseEvent* event) {
    if (event->spontaneous() && enCours()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TForm9::FormShow() {
    if (!session_.AnalyseDemandee) return;
    centreOnScreen(this);
    Titre->setText(u8("Analyse en cours"));
    Oper->setText(u8("Initialisation"));
    Analyse->setValue(0);
    Timer1->start();
    session_.AnalyseDemandee = false;
}

void TForm9::Timer1Timer() { LancerEtapes(); }

void TForm9::resterDevant(bool devant) {
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == devant) return;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, devant);
    if (visible) show();
}

void TForm9::RafraichirProgression() {
    resterDevant(true);
    Button1->setFocus();
    update();
}

void TForm9::LancerEtapes() {
    Timer1->stop();
    if (runner_) return;
    Analyse->setRange(0, session_.PasProgression);
    session_.PasProgression = 0;
    Analyse->setValue(0);
    resterDevant(true);
    setWindowTitle(titreAnalyse(false));
    Titre->setText(u8("Analyse en cours"));
    Oper->setText(u8("Initialisation"));
    RafraichirProgression();

    runner::StageRunner::Options options;
    options.startViewer = false;  // started here, once the window is closed
    runner_ = new runner::StageRunner(session_.runRequest(), options, this);
    connect(runner_, &runner::StageRunner::stageStarted, this,
            [this](const QString& programme, const QString&) {
                MarqueurSucces = u8("Fin$");
                MarqueurEchec = u8("Fin#");
                for (const runner::StageRow& r : runner::stageTable()) {
                    if (programme.toStdString() != r.program || r.successMarker.empty()) continue;
                    MarqueurSucces = QString::fromStdString(std::string(r.successMarker));
                    MarqueurEchec = QString::fromStdString(std::string(r.failureMarker));
                }
                setWindowTitle(titreAnalyse(programme != QLatin1String("Tvr_Debut")));
                Titre->setText(u8("Analyse en cours"));
                RafraichirProgression();
            });
    connect(runner_, &runner::StageRunner::operationChanged, this,
            [this](const QString& operation) { Oper->setText(operation); });
    connect(runner_, &runner::StageRunner::progressChanged, this, [this](int valeur, int) {
        session_.PasProgression = valeur;
        Analyse->setValue(valeur);
        RafraichirProgression();
    });
    connect(runner_, &runner::StageRunner::statusFailure, this, [this](const QString& texte) {
        // The message must be seen above the window. It bears the program's
        // caption, as the window under it does.
        resterDevant(false);
        session_.AnalyseOk = false;
        // Tables of step B out of step, step A incomplete: the main window
        // says it once the run has ended, with its offer to run that step
        // again.
        if (runner_->outcome().stepBOutOfStep || runner_->outcome().stepAAgain) return;
        // A stage's stop, or a stage that could not end: the run has failed.
        dialogs().message(this, QMessageBox::Critical, u8(kTitreTavelor), texte, QMessageBox::Ok, QMessageBox::Ok);
    });
    connect(runner_, &runner::StageRunner::finished, this,
            [this](bool) { finDeLAnalyse(runner_->outcome()); });
    runner_->start();
}

void TForm9::finDeLAnalyse(const runner::RunOutcome& resultat) {
    session_.AnalyseOk = resultat.analyseOk;
    QDir::setCurrent(QString::fromStdString(session_.DossierBase));
    resterDevant(false);
    Analyse->setValue(0);
    // The runner, and the outcome with it, goes once this event is over.
    runner_->deleteLater();
    runner_ = nullptr;
    close();
    emit runFinished(resultat);
}

void TForm9::Button1Click() {
    // The runner keeps the report of the run, then deletes it, once the
    // running stage has ended.
    session_.AnalyseOk = false;
    if (runner_) {
        // The running stage is ended and the run closes at once.
        runner_->cancel();
        return;
    }
    if (Timer1->isActive()) {
        // Before the first timer event: the run closes without any stage.
        Timer1->stop();
        runner::StageRunner::Options options;
        options.startViewer = false;
        runner_ = new runner::StageRunner(session_.runRequest(), options, this);
        connect(runner_, &runner::StageRunner::finished, this,
                [this](bool) { finDeLAnalyse(runner_->outcome()); });
        runner_->cancel();
        runner_->start();
        return;
    }
    close();
}
