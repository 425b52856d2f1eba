// The run of an analysis for an event loop: the end of the running stage
// (its process descriptor, watched by the loop) and the engine's deadlines
// drive the run engine, and its events come out as signals, for the
// progress window (or any other driver) to show. Needs QtCore only.
//
// A progress window uses it so:
//   Preparation p = PreparerAnalyse({base, plan});   // on "OK" of the confirmation
//   show p.messages; when p.canStart, bar maximum := p.pasProgression, then
//   from the window's first timer event:
//   auto* r = new StageRunner({base, plan}, this);
//   connect(r, &StageRunner::operationChanged, ...);   // the "Oper" line
//   connect(r, &StageRunner::progressChanged, ...);    // the bar
//   connect(r, &StageRunner::statusFailure, ...);      // a message box, may be modal
//   connect(r, &StageRunner::finished, ...);           // menus from outcome().menus,
//                                                      // close, restore the main window
//   r->start();
//   "Annuler" calls r->cancel().
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "launch_commands.h"
#include "run_engine.h"

class QProcess;
class QSocketNotifier;

namespace runner {

class StageRunner : public QObject {
    Q_OBJECT

public:
    struct Options {
        RunEngine::Options engine;
        bool startViewer = true;  // start Rirazuz after a good run
    };

    explicit StageRunner(RunRequest request, QObject* parent = nullptr);
    StageRunner(RunRequest request, Options options, QObject* parent = nullptr);
    ~StageRunner() override;

    // Starts the run and returns at once; the rest happens in the event loop.
    void start();
    // "Annuler".
    void cancel();

    bool isFinished() const { return engine_.finished(); }
    bool analyseOk() const { return engine_.analyseOk(); }
    int progressValue() const { return engine_.progressValue(); }
    int progressMaximum() const { return engine_.progressMaximum(); }
    QString operation() const { return operation_; }
    const RunOutcome& outcome() const { return engine_.outcome(); }
    bool viewerStarted() const { return viewerStarted_; }

signals:
    void stageStarted(const QString& program, const QString& operation);
    void operationChanged(const QString& operation);
    void progressChanged(int value, int maximum);
    // Once per run, the text to show in a message box; the run waits for the
    // slot to return.
    void statusFailure(const QString& text);
    // The run has ended; outcome() tells how, and the viewer has been started
    // when the run was good.
    void finished(bool analyseOk);

private:
    // Turns the engine's events into signals.
    class Bridge : public RunObserver {
    public:
        explicit Bridge(StageRunner& owner) : owner_(owner) {}
        void stageStarted(const StageRow& row) override;
        void operationChanged(std::string_view oper) override;
        void progressChanged(int value, int maximum) override;
        void statusFailure(const std::string& text) override;
        void runFinished(const RunOutcome& outcome) override;

    private:
        StageRunner& owner_;
    };

    // One look at the run, then what to wait for next.
    void step();
    void arm();
    void disarm();

    Options options_;
    Bridge bridge_{*this};
    RunEngine engine_;
    QSocketNotifier* stageEnd_ = nullptr;  // the running stage's end
    QTimer timer_;                         // the engine's next deadline
    QString operation_;
    bool viewerStarted_ = false;
};

// Starts a program without waiting for it; false when it cannot start.
bool startDetached(const Command& command);

// Starts a program whose end the caller awaits (the corpus check of the
// editor); the process belongs to `parent`.
QProcess* startAttached(const Command& command, QObject* parent);

}  // namespace runner
