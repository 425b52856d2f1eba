// The run of an analysis: starts the stage programs one after another in the
// fixed order, waits for each one's end, judges it by its end marker and its
// status, stops at the first failure and closes the run. It never blocks:
// the caller waits for what nextWait() names (the end of the running stage,
// a deadline) in its event loop, calls poll() then, and learns what happens
// through an observer, so that a window stays responsive and "Annuler" can
// end the running stage.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"
#include "run_end.h"
#include "run_request.h"
#include "stage_process.h"
#include "step_a_inputs_check.h"
#include "stage_table.h"
#include "step_b_check.h"

namespace runner {

// The wall time of a stage: from its start to the moment its end was seen.
struct StageTime {
    std::string program;
    std::chrono::milliseconds wall{0};
};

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
    // Stopped before Tvr_C1: the tables of step B in the folder are not
    // those that the plan's classification crosses (failureText says why);
    // stepBAgain: a run from step B with the plan makes them;
    // stepBUnknown: nothing tells the settings they were made with.
    bool stepBOutOfStep = false;
    bool stepBAgain = false;
    bool stepBUnknown = false;
    // Stopped before Tvr_C1: an earlier run left step A incomplete, and no
    // result of steps C and D would be offered, or the tables of step B are
    // out of step for a cause that only a run from step A mends
    // (failureText says it); a run from step A mends it.
    bool stepAAgain = false;
    bool reportKept = false;           // the run's report was appended to "&rapconv.tvr"
    // What the stages told the user of the run (a limit they applied),
    // UTF-8, one notice each.
    std::vector<std::string> notices;
    std::vector<StageTime> stageTimes; // every stage started, in order
    std::chrono::milliseconds wall{0}; // the whole run, from start() to its end
};

// "12,345 s": a wall time as the runner writes it, in seconds.
std::string secondsText(std::chrono::milliseconds wall);

// The log of a run in the program folder, emptied when a run starts: each
// stage's standard output and error, then its console (the file
// "output_from_tavelor", which each stage writes anew in batch mode), then
// its time.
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
        // How long Tvr_Fin may run before it is ended and the run fails.
        std::chrono::milliseconds finTimeout{120000};
        // How long any other stage may run before it is ended and the run
        // fails; zero: no limit.
        std::chrono::milliseconds stageTimeout{0};
    };

    // What the caller waits for before its next poll(): `handle` readable (the
    // running stage has ended; -1 for none), or `timeout` passed (none: no
    // limit). Without a process descriptor from the kernel, a short timeout
    // stands in for the handle.
    struct Wait {
        int handle = -1;
        std::optional<std::chrono::milliseconds> timeout;
    };
    static constexpr std::chrono::milliseconds kFallbackPollInterval{50};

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
    // One look at the running stage: its process, then its markers, the clock.
    void poll();
    // What to wait for before the next poll().
    Wait nextWait() const;
    // "Annuler": the run is no longer good, the running stage is ended; the
    // run then closes (its report kept, then deleted). Before start(), no
    // stage will run.
    void cancel();

    // start(), then wait and poll() until the run has ended.
    const RunOutcome& runToEnd();

    bool started() const { return state_ != State::Idle; }
    bool finished() const { return state_ == State::Finished; }
    // Within start(), poll() or cancel(), when an observer calls back.
    bool busy() const { return busy_; }
    bool analyseOk() const { return analyseOk_; }
    int progressValue() const { return value_; }
    int progressMaximum() const { return maximum_; }
    const RunOutcome& outcome() const { return outcome_; }
    const RunRequest& request() const { return request_; }
    // The full name of the run's log (kStageLog in the program folder).
    std::string stageLogPath() const;

private:
    enum class State { Idle, AwaitStage, AwaitFin, Closing, Finished };
    using Clock = std::chrono::steady_clock;

    void launch(std::size_t index);
    void next(std::size_t from);
    void stageEnded(const proc::ExitStatus& status);
    void afterMarker();
    void recordTime();
    void appendToLog(const std::string& line);
    // The stage's console ("output_from_tavelor" in batch mode) into the log.
    void appendStageOutput();
    void finEnded(const proc::ExitStatus& status);
    void failStage(const std::string& text);
    // At the first stop of a run after Tvr_Debut: what is lost of the
    // results it needs (its folder, files of the stages before the stopped
    // one), as the user is told it; empty when nothing is.
    std::string lostBeforeTheStop(const std::string& stop);
    // The earliest stage whose files the stop found not this analysis's, or
    // missing, when it is before the stopped one.
    std::optional<std::size_t> needsFrom_;
    // The analysis folder of the stages ("&&_" and the plan's B11).
    std::string analysisFolder() const;
    // What is said of the results of step A that the seals record for this
    // analysis and that are not in the corpus folder, or not as their seals
    // say (cut, changed, another analysis's), after a run that did not run
    // step A: one notice a file.
    std::vector<std::string> stepAFilesNotWhole() const;
    // At the end of a run that changed the results of steps A or B: removes
    // the results of the treatments of the former analysis (a failure of
    // the run when one cannot be removed).
    void removeEarlierTreatments();
    // Whether the results of steps A and B are those that every treatment in
    // the folder stands on (true when this run started no stage of them).
    bool treatmentsStillStand() const;
    // The treatments in the folder (identifiers) whose files of steps A and
    // B read are as they were before this run changed any; nullopt when
    // every treatment stands. `written`: the files of its own treatment
    // that this run wrote.
    std::optional<std::vector<std::string>> treatmentsStanding(const std::vector<std::string>& written) const;
    // The result files of the treatments in the analysis folder, and as they
    // lay when the run started: those of its own treatment that it wrote
    // are the new analysis's.
    std::vector<KeptResult> treatmentFilesNow() const;
    // The files of its own treatment that this run wrote (names).
    std::vector<std::string> ownTreatmentWritten() const;
    // The treatments among the earlier ones whose files the seal table does
    // not record (lines lost by damage, an older table or another analysis's
    // put back): judged by the bytes of what they read.
    std::vector<std::string> sealsLostBy(const std::vector<std::string>& written) const;
    FileStamps treatmentsBefore_;
    std::optional<std::string> stepsABBefore_;  // stepsABFingerprint before the first stage of A or B
    // The print of the results of steps A and B that the treatments in the
    // folder stand on: the one that a mark of step A or B found keeps (empty
    // when it keeps none), else the results as this run found them.
    std::string treatmentsStandOn() const;
    bool treatmentsRemoved_ = false;
    // The earlier treatments that this run removed (identifiers), told at its end.
    std::vector<std::string> removedTreatments_;
    // Every stage that writes results ended well (decided as Tvr_Fin starts):
    // the earlier treatments were weighed and the mark set as after a good run.
    bool analysisMade_ = false;
    // The mark of the corpus folder once the stages of a good run have
    // ended; the reason when it cannot be written.
    std::optional<std::string> markAfterTheAnalysis();
    // The mark found, when a stop of steps C and D that it says is not
    // mended by this good run (another treatment's, or a stage this run did
    // not reach): narrowed to the treatment whose run left it.
    std::optional<tvr::run_mark::Interruption> stopOfAnotherTreatment(bool notReached) const;
    // Stops the run before Tvr_C1, which would cross tables of step B that
    // are not the plan's.
    void refuseBeforeC1(const StepBOutOfStep& outOfStep);
    // The mark of an earlier run leaves step A incomplete and this run did
    // not run its stage again: it stops before Tvr_C1 and says so.
    bool stepAIncomplete() const;
    void refuseBeforeC1ForStepA();
    // A failure met while closing: the run is no success.
    void failClosing(const std::string& text);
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
    Mark markFound_;         // the mark of the corpus folder when the run started
    std::string earlierSteps_;  // the steps of which an earlier run left files (stepsWithResults)
    // The mark while the stage at `index` runs: the stage, or the earlier
    // mark found; alone when no earlier run's file lies from its step on.
    tvr::run_mark::Interruption markWhileRunningAt(std::size_t index) const;
    bool aloneFrom(char step) const;
    // The result suffix of this run's treatment when the run is a cross-sort
    // of steps C and D alone, which writes only that treatment's files;
    // empty otherwise.
    std::string crossSortTreatment() const;
    // The same for any treatment's run of steps C and D alone.
    std::string stepsCAndDTreatment() const;
    std::string ownEarlierSteps_;  // the steps of which that treatment has files
    // The stop named files of earlier steps that are not there, and none
    // there that is not this analysis's.
    bool earlierFilesMissingOnly_ = false;
    // Whether this run started the stage at `stage` again, before the one
    // now under way.
    bool rewrittenByThisRun(std::size_t stage) const;
    // After a failed run: the mark of the stage that stopped it says its stop.
    void describeStop();
    // The first and last stages started that may change result files (none
    // while firstRun_ is 0).
    std::size_t firstRun_ = 0, lastRun_ = 0;
    std::vector<std::size_t> rewritten_;  // every such stage started, in order
    std::size_t current_ = 0;
    int value_ = 0;
    int maximum_ = 0;

    StageProcess process_;
    bool timed_ = false;  // the running stage's time is recorded
    Clock::time_point deadline_;
    Clock::time_point stageStart_;
    Clock::time_point runStart_;
    Marker marker_ = Marker::None;
    StageStatus status_;
    RunOutcome outcome_;
    std::string triFailure_;  // why "A3_Tri" could not be written, when it could not
    // The result files of the running stage as they lay before it started:
    // those it writes are new or changed.
    FileStamps stageBefore_;
    // The result files that the stages of this run wrote and left: the run
    // is good only when its end finds them all.
    std::vector<KeptResult> kept_;
    // The result files that lay in the folders as the run started.
    std::vector<KeptResult> present_;
    std::optional<LostResults> lostAtStop_;  // what a stop found gone
    std::string corpusPrintAtA1_;            // the corpus as Tvr_A1 read it (its print)
    // The dictionary set as the first stage of step A found it, the keys as
    // Tvr_A3 found them: what the records of step A note.
    StepAInputRead setRead_, keysRead_;
    bool settingsRecordFailed_ = false;      // the record of the settings could not be written
};

}  // namespace runner
