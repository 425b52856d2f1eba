// The run of an analysis: starts the stage programs one after another in the
// fixed order, waits for each one's end marker, judges its status, stops at
// the first failure and closes the run. It never blocks: the caller calls
// poll() every 50 ms (a timer of its event loop) and learns what happens
// through an observer, so that a window stays responsive and "Annuler" can
// end the running stage.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"
#include "run_end.h"
#include "run_request.h"
#include "stage_table.h"

namespace runner {

struct RunOutcome {
    bool analyseOk = false;            // the run is good: the viewer may start
    bool cancelled = false;            // ended by "Annuler"
    std::string failureText;           // the status handed to the user, empty when none
    std::string failedProgram;         // the stage it concerns
    std::vector<std::string> started;  // programs started, in order
    ResultMenus menus;                 // result menus after the run
    bool triRebuilt = false;           // "A3_Tri" was rebuilt
    bool triFailed = false;            // "A3_Tri" could not be written: the run failed
    bool afcDeleted = false;           // an incomplete "C3_AFC." listing was deleted
    bool reportKept = false;           // the run's report was appended to "&rapconv.tvr"
};

// The log of a run in the program folder: each stage's standard output and
// error, emptied when a run starts. The stages' own console file
// "output_from_tavelor" is apart from it.
inline constexpr std::string_view kStageLog = "journal_des_etapes.log";

class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void stageStarted(const StageRow& /*row*/) {}
    // The text of the progress window's operation line.
    virtual void operationChanged(std::string_view /*oper*/) {}
    virtual void progressChanged(int /*value*/, int /*maximum*/) {}
    // A bad status, an unreadable status or a stage that could not run: the
    // text to show the user, once per run. The run goes on to its end after
    // this returns (a modal message box may be shown from here).
    virtual void statusFailure(const std::string& /*text*/) {}
    virtual void runFinished(const RunOutcome& /*outcome*/) {}
};

class RunEngine {
public:
    struct Options {
        // A stage whose process has ended without a marker fails after this.
        std::chrono::milliseconds noMarkerGrace{1000};
        // After a marker, how long the stage's process may take to end before
        // the next stage starts all the same.
        std::chrono::milliseconds exitWait{5000};
        // How long Tvr_Fin may run before it is ended and the run fails.
        std::chrono::milliseconds finTimeout{120000};
        // How long any other stage may run before it is ended and the run
        // fails; zero: no limit.
        std::chrono::milliseconds stageTimeout{0};
    };

    static constexpr std::chrono::milliseconds kPollInterval{50};

    RunEngine(RunRequest request, RunObserver* observer);
    RunEngine(RunRequest request, RunObserver* observer, Options options);
    RunEngine(const RunEngine&) = delete;
    RunEngine& operator=(const RunEngine&) = delete;
    ~RunEngine();

    // Takes the lock of the program folder (the preparation has taken it
    // already in this process; a run locked elsewhere fails at once), deletes
    // the markers of an earlier run and starts Tvr_Debut. The run's end
    // releases the lock.
    void start();
    // One look at the running stage: its markers, its process, the clock.
    void poll();
    // "Annuler": the run is no longer good, the running stage is ended; the
    // run then closes (its report kept, then deleted). Before start(), no
    // stage will run.
    void cancel();

    // start(), then poll() every 50 ms until the run has ended.
    const RunOutcome& runToEnd();

    bool started() const { return state_ != State::Idle; }
    bool finished() const { return state_ == State::Finished; }
    bool analyseOk() const { return analyseOk_; }
    int progressValue() const { return value_; }
    int progressMaximum() const { return maximum_; }
    const RunOutcome& outcome() const { return outcome_; }
    const RunRequest& request() const { return request_; }
    // The full name of the run's log (kStageLog in the program folder).
    std::string stageLogPath() const;

private:
    enum class State { Idle, AwaitMarker, AwaitExit, AwaitFin, Closing, Finished };
    using Clock = std::chrono::steady_clock;

    void launch(std::size_t index);
    void next(std::size_t from);
    void afterMarker();
    void finEnded(const proc::ExitStatus& status);
    void failStage(const std::string& text);
    void closing();
    void handleCancel();
    void removeMarkersOf(const StageRow& row);
    enum class Marker { None, Success, Failure, Shared };
    Marker takeMarker(const StageRow& row);
    void step();
    const StageRow& row() const;

    RunRequest request_;
    RunObserver* observer_;
    RunObserver silent_;
    Options options_;
    std::string prog_;
    std::string corpus_;

    State state_ = State::Idle;
    bool busy_ = false;
    bool analyseOk_ = true;
    bool cancelled_ = false;
    bool cancelRequested_ = false;
    bool failureReported_ = false;
    bool ownsLock_ = false;  // this run took the lock of the program folder
    std::size_t current_ = 0;
    int value_ = 0;
    int maximum_ = 0;

    proc::Process process_;
    std::vector<proc::Process> lingering_;
    std::optional<Clock::time_point> endedAt_;
    std::string endDetail_;
    Clock::time_point deadline_;
    Clock::time_point stageStart_;
    Marker marker_ = Marker::None;
    StageStatus status_;
    RunOutcome outcome_;
};

}  // namespace runner
