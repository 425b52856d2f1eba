#include "run_engine.h"

#include <algorithm>

#include <poll.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "launch_commands.h"
#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "run_lock.h"
#include "run_preparation.h"
#include "stages/common/seal.h"
#include "step_a_inputs_check.h"
#include "step_b_check.h"
#include "treatments.h"
#include "replaced_treatments.h"

namespace runner {

namespace {

// Guards against re-entry: an observer may run a nested event loop (a
// modal message box), whose timer would otherwise poll again.
struct Busy {
    explicit Busy(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Busy() { flag_ = was_; }
    bool& flag_;
    bool was_;
};

const std::size_t kStageA3 =
    static_cast<std::size_t>(tvr::protocol::find_stage("A3") - tvr::protocol::kStages.data());
const std::size_t kStageC1 =
    static_cast<std::size_t>(tvr::protocol::find_stage("C1") - tvr::protocol::kStages.data());

std::string programName(const StageRow& row) { return std::string(row.program); }

// The place in the run order of the stage of that code.
std::size_t stageIndex(std::string_view code) {
    return static_cast<std::size_t>(tvr::protocol::find_stage(code) - tvr::protocol::kStages.data());
}

// The first stage of the step that a message of the seals ends with ("…
// relancez l'analyse depuis l'étape A") when that step is before the one of
// `otherwise`; else `otherwise`.
std::size_t firstStageOfAdvice(const std::string& fault, std::size_t otherwise) {
    if (fault.empty() || fault.back() < 'A' || fault.back() > 'D') return otherwise;
    if (fault.back() >= tvr::run_mark::stepOfStage(otherwise)) return otherwise;
    for (std::size_t i = tvr::protocol::kFirstStage + 1; i < tvr::protocol::kLastStage; ++i)
        if (tvr::protocol::kStages[i].step == fault.back()) return i;
    return otherwise;
}

// The steps ('C', 'D') of which the analysis folder "&&_0" holds files of
// the treatment of result suffix `suffix`.
std::string treatmentStepsWithResults(const std::string& corpus, const std::string& suffix) {
    if (suffix.empty()) return {};
    bool found[2] = {false, false};
    std::error_code ec;
    for (std::filesystem::directory_iterator it(fsx::resolve(fsx::join(corpus, "&&_0")), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const char step = tvr::run_mark::stepOfFile(name);
        const std::size_t dot = name.find('.');
        if ((step == 'C' || step == 'D') && dot != std::string::npos &&
            fsx::same_name_ignoring_case(name.substr(dot + 1), suffix))
            found[step - 'C'] = true;
    }
    return std::string(found[0] ? "C" : "") + (found[1] ? "D" : "");
}

// The print of the corpus that Tvr_A1 left as it read it whole ("size:hash"),
// whatever the file holds now; empty when it left none.
std::string corpusPrintOfA1(const std::string& prog) {
    const fsx::FileRead read = fsx::read_file(fsx::join(prog, tvr::protocol::kCorpusPrint));
    return read.ok() ? read.bytes.substr(0, read.bytes.find_first_of("\r\n")) : std::string();
}

std::string endDetail(const proc::ExitStatus& st) {
    if (st.signaled) return " (arrêt anormal, signal " + std::to_string(st.signal) + ")";
    return " (code de sortie " + std::to_string(st.code) + ")";
}

}  // namespace

std::string secondsText(std::chrono::milliseconds wall) {
    const long long ms = wall.count() < 0 ? 0 : wall.count();
    char text[40];
    std::snprintf(text, sizeof text, "%lld,%03lld s", ms / 1000, ms % 1000);
    return text;
}

RunEngine::RunEngine(RunRequest request, RunObserver* observer)
    : RunEngine(std::move(request), observer, Options{}) {}

RunEngine::RunEngine(RunRequest request, RunObserver* observer, Options options)
    : request_(std::move(request)),
      observer_(observer ? observer : &silent_),
      options_(options),
      prog_(programFolder(request_.dossierBase)),
      corpus_(corpusFolder(request_.plan)) {}

RunEngine::~RunEngine() {
    if (ownsLock_ && state_ != State::Finished) {
        process_.kill();
        unlockProgramFolder(prog_);
    }
}

std::string RunEngine::stageLogPath() const { return fsx::join(prog_, kStageLog); }

const StageRow& RunEngine::row() const { return stageTable()[current_]; }

void RunEngine::start() {
    if (state_ != State::Idle) return;
    Busy busy(busy_);
    runStart_ = Clock::now();
    maximum_ = PasProgression(request_.plan);
    value_ = 0;
    if (cancelled_) {
        closing();
        return;
    }
    if (auto locked = lockProgramFolder(prog_)) {
        current_ = kFirstStage;
        failureReported_ = true;  // told before any stage: the report is not this run's
        analyseOk_ = false;
        outcome_.failureText = "### " + *locked;
        observer_->statusFailure(outcome_.failureText);
        state_ = State::Finished;
        outcome_.analyseOk = false;
        observer_->runFinished(outcome_);
        return;
    }
    ownsLock_ = true;
    holdAnalysisFolder(prog_, corpus_);
    EffacerMarqueurs(prog_);
    fsx::remove(fsx::join(prog_, tvr::protocol::kNotices));
    // Records that an earlier version wrote in their older form: the stages
    // of this run write them in the current one, and a treatment made from
    // the same values must not read as made from other inputs.
    io::seal::bring_records_to_current_form(corpus_);
    markFound_ = tvr::run_mark::read(corpus_);
    treatmentsBefore_ = stampsOf(treatmentFilesNow());
    earlierSteps_ = stepsWithResults(corpus_, SansBlancs(request_.plan.FichierCorpus));
    ownEarlierSteps_ = treatmentStepsWithResults(corpus_, summarySelector(request_.plan.C12));
    for (std::size_t i = kFirstStage + 1; i < kLastStage; ++i) {
        const std::vector<KeptResult> there =
            keptResults(corpus_, request_.plan, i, std::filesystem::file_time_type::min());
        present_.insert(present_.end(), there.begin(), there.end());
    }
    // The key list of the corpus folder classes the forms of step A and
    // names the keys of the results: the run is whole only while it lies
    // there, as the files of step A.
    const std::string keys = fsx::resolve(fsx::join(corpus_, tvr::protocol::results::kKeyList));
    if (fsx::is_file(keys))
        kept_.push_back({kStageA3, std::string(tvr::protocol::results::kKeyList), keys});
    // A fresh log for this run; the stages append to it.
    startStageLog(stageLogPath());
    observer_->progressChanged(value_, maximum_);
    launch(kFirstStage);
}

void RunEngine::launch(std::size_t index) {
    current_ = index;
    const StageRow& r = row();
    // A marker of this stage that exists before it starts is left over from
    // an interrupted run and must not be taken for its end.
    removeMarkersOf(r);
    marker_ = Marker::None;
    timed_ = true;
    observer_->operationChanged(r.oper);

    const std::string path = fsx::resolve(fsx::join(prog_, r.program));
    if (!fsx::is_file(path)) {
        failStage("### " + programName(r) + " : programme introuvable dans le dossier des programmes (" +
                      path + ")");
        return;
    }
    if (index != kFirstStage && !stepsABBefore_ && tvr::run_mark::stepOfStage(index) <= 'B') {
        // What the treatments in the folder stand on, before this run may
        // change it.
        stepsABBefore_ = stepsABFingerprint(corpus_, analysisFolder(), SansBlancs(request_.plan.FichierCorpus));
    }
    if (index == kLastStage && !analysisMade_ && !lostResults(corpus_, kept_)) {
        // Every stage that writes results has ended well: the analysis is
        // made. Tvr_Fin writes only its summary in the program folder and
        // the run's report, so that a stop or a kill of it leaves every
        // result whole.
        analysisMade_ = true;
        removeEarlierTreatments();
        if (!analyseOk_) {
            closing();
            return;
        }
        if (auto fault = markAfterTheAnalysis()) {
            failStage(*fault);
            return;
        }
    } else if (index != kFirstStage) {
        // From here the corpus folder may hold two runs' files until a good
        // end: the mark is on the disk before the stage can change a file.
        if (auto fault = setMark(corpus_, markWhileRunningAt(index))) {
            failStage(*fault);
            return;
        }
        if (index != kLastStage) {
            if (firstRun_ == 0) firstRun_ = index;
            lastRun_ = index;
            rewritten_.push_back(index);
        }
    }
    // Tvr_A1 leaves the print of the corpus as it read it: one left by an
    // earlier run is not this one's.
    if (r.stage->code == std::string_view("A1")) fsx::remove(fsx::join(prog_, tvr::protocol::kCorpusPrint));
    // What step A reads beside the corpus, as its stages find it.
    if (r.stage->step == 'A' && !setRead_.taken)
        setRead_ = stepAInputNow(request_.dossierBase, request_.plan, "A2");
    if (r.stage->operation == std::string_view("A3"))
        keysRead_ = stepAInputNow(request_.dossierBase, request_.plan, "A3");
    // The stage writes its console there in batch mode, replacing it: one
    // left by the stage before is not this one's.
    fsx::remove(fsx::join(prog_, tvr::protocol::kBatchOutput));
    process_ = StageProcess();
    stageStart_ = Clock::now();
    stageBefore_ = index == kFirstStage || index == kLastStage
                       ? FileStamps{}
                       : stampsOf(keptResults(corpus_, request_.plan, index, std::filesystem::file_time_type::min()));
    keepStageLogOwn(stageLogPath());
    if (!process_.start(path, prog_, stageLogPath(), programFolderLockHandle(prog_))) {
        failStage(
            "### " + programName(r) + " : le programme n'a pas pu être lancé (" + process_.error() + ")");
        return;
    }
    outcome_.started.push_back(programName(r));
    timed_ = false;
    if (index == kLastStage) {
        state_ = State::AwaitFin;
        deadline_ = stageStart_ + options_.finTimeout;
    } else {
        state_ = State::AwaitStage;
        deadline_ = stageStart_ + options_.stageTimeout;
    }
    observer_->stageStarted(r);
}

bool RunEngine::aloneFrom(char step) const {
    return std::none_of(earlierSteps_.begin(), earlierSteps_.end(), [step](char s) { return s >= step; });
}

std::string RunEngine::stepsCAndDTreatment() const {
    const std::string& c12 = request_.plan.C12;
    if (c12.empty()) return {};
    const auto& table = stageTable();
    for (std::size_t i = kFirstStage + 1; i < kLastStage; ++i)
        if (tvr::run_mark::stepOfStage(i) < 'C' && stageSelected(table[i], request_.plan)) return {};
    return summarySelector(c12);
}

std::string RunEngine::crossSortTreatment() const {
    const std::string& c12 = request_.plan.C12;
    if (c12.empty() || (c12[0] >= '1' && c12[0] <= '9')) return {};
    return stepsCAndDTreatment();
}

std::string RunEngine::treatmentsStandOn() const {
    // Runs interrupted in turn in step A or B: the first of them found the
    // results that the treatments were made on.
    if (markFound_ && markFound_->step <= 'B') return markFound_->standsOn;
    return stepsABBefore_ ? fingerprintPrint(*stepsABBefore_) : std::string();
}

bool RunEngine::rewrittenByThisRun(std::size_t stage) const {
    return std::find(rewritten_.begin(), rewritten_.end(), stage) != rewritten_.end();
}

tvr::run_mark::Interruption RunEngine::markWhileRunningAt(std::size_t index) const {
    // A marked stage that this run has run again well before `index` is
    // whole again, as after a good run: the mark is this run's own.
    const bool healed = markFound_ && markFound_->stage < index && rewrittenByThisRun(markFound_->stage);
    const std::size_t stage = healed ? index : markWhileRunning(markFound_, index);
    tvr::run_mark::Interruption mark;
    // An earlier stage that this run does not start again keeps its step,
    // but its stop was another run's: this run's cause is told by this run.
    mark.stage = stage;
    mark.step = tvr::run_mark::stepOfStage(stage);
    mark.alone = aloneFrom(mark.step);
    // A cross-sort of steps C and D alone mixes only its own files, and so
    // do the stages of step C of a classification's run (each file they
    // write bears its identifier), unless an earlier run left those of
    // every treatment, or of another one, mixed. The other treatments are
    // then judged by the seals of what they were made from.
    // A mark of step A or B (a stop on a result of those steps that the
    // run needed) leaves every treatment's inputs in doubt: no treatment's own.
    const std::string crossSort = mark.step >= 'C' ? crossSortTreatment() : std::string();
    const std::string own =
        !crossSort.empty() ? crossSort : mark.step == 'C' ? summarySelector(request_.plan.C12) : std::string();
    const bool foundStays = markFound_ && !healed;
    const bool ownOnly = !own.empty() && (!foundStays || (!markFound_->treatment.empty() &&
                                                          tvr::run_mark::concerns(*markFound_, own)));
    mark.treatment = ownOnly ? own : std::string();
    // Only a mark of step A or B leaves in doubt the results that the
    // treatments stand on.
    if (mark.step <= 'B') mark.standsOn = treatmentsStandOn();
    if (ownOnly)
        mark.alone = std::none_of(ownEarlierSteps_.begin(), ownEarlierSteps_.end(),
                                  [&mark](char s) { return s >= mark.step; });
    // The stages of steps C and D write only this run's treatment's files:
    // from a stage of theirs on, only they may be mixed, unless an earlier
    // run of another treatment left its own mixed before it.
    const std::string made = summarySelector(request_.plan.C12);
    const bool ownStage = healed || !markFound_ ||
                          (markFound_->treatment.empty() ? fsx::same_name_ignoring_case(markFound_->madeBy, made)
                                                         : tvr::run_mark::concerns(*markFound_, made));
    if (mark.step >= 'C' && ownStage && mark.treatment.empty()) mark.madeBy = made;
    return mark;
}

namespace {

// The earliest step that a text advises to run the analysis again from
// ("relancez l'analyse depuis l'étape B"), as every program reads it; 0
// when it advises none.
char stepAdvised(const std::string& text) { return tvr::run_mark::stepNamedIn(text).value_or(0); }

}  // namespace

void RunEngine::describeStop() {
    // Tvr_Fin changes no result: what it stopped on leaves them whole.
    if (current_ == kFirstStage || current_ == kLastStage) return;
    // The stage that the stop leaves to run again: the stopped one, or an
    // earlier one whose files it needs (as found at the stop, or as the
    // stop itself advises).
    std::size_t at = current_;
    if (needsFrom_) at = std::min(at, *needsFrom_);
    if (const char advised = stepAdvised(outcome_.failureText);
        advised != 0 && advised < tvr::run_mark::stepOfStage(at)) {
        for (std::size_t i = kFirstStage + 1; i < at; ++i)
            if (tvr::run_mark::stepOfStage(i) == advised) {
                at = i;
                break;
            }
    }
    // A stage of step C or D changes no file of steps A and B: one of
    // theirs that it found missing (never made, or deleted) leaves the
    // others as whole as they were, and the treatments made on them. The
    // stop says which step writes it; the mark is that of the stopped
    // stage. Files there of another analysis leave those steps in doubt.
    if (earlierFilesMissingOnly_ && tvr::run_mark::stepOfStage(current_) >= 'C' &&
        tvr::run_mark::stepOfStage(at) < 'C')
        at = current_;
    // Only the mark of the stage that stopped this run: an earlier mark
    // tells of its own run.
    tvr::run_mark::Interruption mark = markWhileRunningAt(at);
    if (mark.stage != at) return;
    const std::string message = stageStopMessage(outcome_.failureText);
    if (message.empty() || at != current_) {
        // A stage killed or cut short: the mark of its start stays. A stop
        // on files of an earlier step leaves that step's results and later
        // ones in doubt, as an interruption there would: the stop itself was
        // told as the run ended, and the mark says which step to run again.
        if (at != current_) setMark(corpus_, mark);
        return;
    }
    mark.stopped = true;
    mark.message = message;
    setMark(corpus_, mark);
}

void RunEngine::removeMarkersOf(const StageRow& r) {
    // Tvr_Fin's are not awaited, yet none may linger.
    fsx::remove(fsx::join(prog_, r.stage->success));
    fsx::remove(fsx::join(prog_, r.stage->failure));
    fsx::remove(fsx::join(prog_, kSharedFailureMarker));
}

RunEngine::Marker RunEngine::takeMarker(const StageRow& r) {
    // One listing per look; at most one marker is taken, success first.
    bool found[3] = {false, false, false};
    const std::string_view names[3] = {r.successMarker, r.failureMarker, kSharedFailureMarker};
    std::error_code ec;
    for (std::filesystem::directory_iterator it(prog_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (int i = 0; i < 3; ++i)
            if (!names[i].empty() && fsx::same_name_ignoring_case(name, names[i])) found[i] = true;
    }
    for (int i = 0; i < 3; ++i) {
        if (!found[i]) continue;
        fsx::remove(fsx::join(prog_, names[i]));
        return i == 0 ? Marker::Success : i == 1 ? Marker::Failure : Marker::Shared;
    }
    return Marker::None;
}

void RunEngine::poll() {
    if (busy_) return;
    Busy busy(busy_);
    step();
}

void RunEngine::step() {
    if (cancelRequested_) {
        handleCancel();
        return;
    }
    const Clock::time_point now = Clock::now();
    switch (state_) {
        case State::AwaitStage:
            if (auto st = process_.poll()) {
                stageEnded(*st);
            } else if (options_.stageTimeout.count() > 0 && now >= deadline_) {
                process_.kill();
                recordTime();
                failStage("### " + programName(row()) + " : le programme ne s'est pas terminé au bout de " +
                          std::to_string(options_.stageTimeout.count() / 1000) + " s ; il a été arrêté");
            }
            return;
        case State::AwaitFin:
            if (auto st = process_.poll()) {
                recordTime();
                finEnded(*st);
            } else if (now >= deadline_) {
                process_.kill();
                recordTime();
                failStage("### Tvr_Fin : le programme ne s'est pas terminé au bout de " +
                          std::to_string(options_.finTimeout.count() / 1000) + " s ; il a été arrêté");
            }
            return;
        case State::Idle:
        case State::Closing:
        case State::Finished:
            return;
    }
}

RunEngine::Wait RunEngine::nextWait() const {
    using std::chrono::milliseconds;
    Wait w;
    if (cancelRequested_ || (state_ != State::AwaitStage && state_ != State::AwaitFin)) {
        w.timeout = milliseconds(0);
        return w;
    }
    w.handle = process_.endHandle();
    if (state_ == State::AwaitFin || options_.stageTimeout.count() > 0) {
        const auto left = std::chrono::ceil<milliseconds>(deadline_ - Clock::now());
        w.timeout = std::max(left, milliseconds(0));
    }
    if (w.handle < 0) w.timeout = std::min(w.timeout.value_or(kFallbackPollInterval), kFallbackPollInterval);
    return w;
}

void RunEngine::stageEnded(const proc::ExitStatus& st) {
    recordTime();
    // The stage has ended: its marker, if any, is there for good. It writes
    // its status before its marker.
    marker_ = takeMarker(row());
    if (marker_ == Marker::None) {
        failStage("### " + programName(row()) + " : le programme s'est arrêté sans signaler sa fin" +
                  endDetail(st));
        return;
    }
    status_ = VerifierEtape(prog_);
    afterMarker();
}

void RunEngine::recordTime() {
    if (timed_) return;
    timed_ = true;
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stageStart_);
    outcome_.stageTimes.push_back({programName(row()), wall});
    appendStageOutput();
    appendToLog("*** Durée de " + programName(row()) + " : " + secondsText(wall));
}

void RunEngine::appendStageOutput() {
    std::ifstream in(fsx::resolve(fsx::join(prog_, tvr::protocol::kBatchOutput)), std::ios::binary);
    if (!in) return;
    std::string output{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!output.empty() && output.back() != '\n') output += '\n';
    appendToStageLog(stageLogPath(), output);
}

void RunEngine::appendToLog(const std::string& line) {
    // After the stage's own output, on a line of its own.
    appendToStageLog(stageLogPath(), line + "\n");
}

void RunEngine::afterMarker() {
    switch (status_.kind) {
        case StageStatus::Unreadable:
        case StageStatus::Bad:
            failStage(status_.text);
            return;
        case StageStatus::Good:
            break;
    }
    if (marker_ != Marker::Success) {
        // A failure marker beside a good status: the stage failed all the same.
        failStage(failureWithoutStatus(prog_, row().program));
        return;
    }
    const std::vector<KeptResult> written = writtenSince(
        keptResults(corpus_, request_.plan, current_, std::filesystem::file_time_type::min()), stageBefore_);
    kept_.insert(kept_.end(), written.begin(), written.end());
    // The last stage of an operation of steps A or B has made its results
    // with the plan's settings, as the seals it just left name them.
    const tvr::StageInfo& stage = *row().stage;
    if (stage.code == std::string_view("A1")) corpusPrintAtA1_ = corpusPrintOfA1(prog_);
    const bool endsOperation =
        !stage.operation.empty() &&
        (current_ + 1 >= kLastStage || tvr::protocol::kStages[current_ + 1].operation != stage.operation);
    if ((stage.step == 'A' || stage.step == 'B') && endsOperation &&
        !recordOperationMade(corpus_, request_.plan, stage.operation, corpusPrintAtA1_))
        settingsRecordFailed_ = true;
    // What the stages of an operation of step A read beside the corpus is
    // noted once they have all read it well: a stop leaves the earlier note.
    if (stage.step == 'A' && endsOperation)
        if (const std::optional<std::string> changed =
                noteStepAInputs(request_.dossierBase, request_.plan, stage.operation,
                                stage.operation == std::string_view("A2") ? setRead_ : keysRead_)) {
            failStage(*changed);
            return;
        }
    ++value_;
    observer_->progressChanged(value_, maximum_);
    next(current_ + 1);
}

void RunEngine::next(std::size_t from) {
    const auto& table = stageTable();
    for (std::size_t i = from; i < kLastStage; ++i) {
        if (!analyseOk_) break;
        if (stageSelected(table[i], request_.plan)) {
            if (i == kStageC1) {
                if (stepAIncomplete()) {
                    refuseBeforeC1ForStepA();
                    return;
                }
                if (auto outOfStep = stepBOutOfStep(corpus_, prog_, request_.plan)) {
                    refuseBeforeC1(*outOfStep);
                    return;
                }
            }
            launch(i);
            return;
        }
    }
    if (analyseOk_) {
        launch(kLastStage);
        return;
    }
    closing();
}

void RunEngine::finEnded(const proc::ExitStatus& st) {
    const tvr::StageInfo& fin = *row().stage;
    fsx::remove(fsx::join(prog_, fin.success));
    const bool failureMarker =
        fsx::remove(fsx::join(prog_, fin.failure)) | fsx::remove(fsx::join(prog_, kSharedFailureMarker));
    // Tvr_Fin leaves "noproblem$" only at its very end: its status is read
    // once it has ended. Killed, it told nothing: what the status holds then
    // is another stage's, or a status it had begun to write.
    const StageStatus s = VerifierEtape(prog_);
    if (st.signaled) {
        failStage("### Tvr_Fin : le programme s'est arrêté sans signaler sa fin" + endDetail(st));
    } else if (s.kind == StageStatus::Bad && s.text.find_first_not_of(" \n") == std::string::npos) {
        failStage("### Tvr_Fin : le programme s'est arrêté sans laisser de message" + endDetail(st));
    } else if (s.kind != StageStatus::Good) {
        failStage(s.text);
    } else if (!st.ok() || failureMarker) {
        failStage("### Tvr_Fin : le programme s'est arrêté en erreur" + endDetail(st));
    } else {
        ++value_;
        observer_->progressChanged(value_, maximum_);
        closing();
    }
}

std::string RunEngine::lostBeforeTheStop(const std::string& stop) {
    // The stop of Tvr_Debut is before any result of this run.
    if (current_ == kFirstStage || !outcome_.failureText.empty()) return {};
    if (!fsx::is_directory(corpus_)) return *resultsMissing(corpus_, ReportKeeping::Kept);
    // What this run wrote, and what earlier runs left of the stages before
    // the stopped one that this run did not run again and that the plan
    // reads: a file it does not read (the tables of step B that another
    // identifier crosses, another treatment's results) cannot be the cause
    // of its stop.
    const std::string own = summarySelector(request_.plan.C12);
    std::vector<KeptResult> earlier;
    for (const KeptResult& k : present_)
        if (k.stage < current_ && !rewrittenByThisRun(k.stage) && readByTreatment(fsx::file_name(k.path), own))
            earlier.push_back(k);
    std::vector<KeptResult> needed = kept_;
    needed.insert(needed.end(), earlier.begin(), earlier.end());
    lostAtStop_ = lostResults(corpus_, needed, LostWhen::AtAStop);
    if (lostAtStop_) return lostAtStop_->message;
    // Tvr_Fin reads no result file.
    if (current_ == kLastStage) return {};

    // The results of earlier steps that this run did not write again and
    // that are not this analysis's (a new analysis made since, a file
    // damaged): the stopped stage may have met them, or a file that they
    // lack; running again from the stopped stage would stop again.
    std::size_t from = current_;
    std::vector<std::string> unsealed;
    std::string firstFault;
    for (const KeptResult& k : earlier) {
        const std::optional<std::string> fault = io::seal::fault_of(k.path);
        if (!fault) continue;
        if (unsealed.empty()) {
            // Its advice is the last line's.
            firstFault = cp1252::to_utf8(fault->substr(fault->rfind("### ", 0) == 0 ? 4 : 0));
            const std::size_t advice = firstFault.rfind(" ; relancez l'analyse");
            if (advice != std::string::npos) firstFault.erase(advice);
        }
        unsealed.push_back(k.shown);
        // The seal table itself, not the file, may be what is wrong: the
        // step its message names mends it.
        from = firstStageOfAdvice(*fault, std::min(from, k.stage));
    }
    // A result file of an earlier step that the stop names and that is not
    // there: the step that writes it is to be run again, not the stopped one.
    std::vector<std::string> missing, named;
    std::size_t at = 0;
    while (at < stop.size()) {
        const std::size_t begin = stop.find_first_not_of(" \n\t\"'«»(),:;!?", at);
        if (begin == std::string::npos) break;
        std::size_t end = stop.find_first_of(" \n\t\"'«»(),:;!?", begin);
        if (end == std::string::npos) end = stop.size();
        at = end;
        std::string word = stop.substr(begin, end - begin);
        while (!word.empty() && word.back() == '.') word.pop_back();
        const std::string name = fsx::file_name(word);
        const tvr::protocol::KeptFileOf kept = tvr::protocol::find_kept_file(name);
        if (kept.stage == nullptr) continue;
        const std::size_t stage = stageIndex(kept.stage->code);
        if (stage >= current_ || rewrittenByThisRun(stage)) continue;
        using tvr::protocol::Place;
        const std::string folder = kept.file->place == Place::Corpus     ? corpus_
                                   : kept.file->place == Place::Analysis ? analysisFolder()
                                                                         : fsx::join(corpus_, "&&_base");
        if (fsx::exists(fsx::join(folder, name)) || std::find(named.begin(), named.end(), name) != named.end())
            continue;
        named.push_back(name);
        missing.push_back("### Le fichier " + name + " n'est pas dans le dossier : l'étape " +
                          std::string(1, tvr::run_mark::stepOfStage(stage)) + " l'écrit.");
        from = std::min(from, stage);
    }
    if (from == current_) return {};
    earlierFilesMissingOnly_ = unsealed.empty() && !missing.empty();
    needsFrom_ = from;
    std::string text;
    if (!unsealed.empty()) {
        constexpr std::size_t kNamed = 4;
        std::string names;
        for (std::size_t i = 0; i < unsealed.size() && i < kNamed; ++i) names += (i == 0 ? "" : ", ") + unsealed[i];
        if (unsealed.size() > kNamed) names += " et " + std::to_string(unsealed.size() - kNamed) + " autres";
        text += "### " +
                (unsealed.size() == 1 ? std::string("1 fichier des étapes précédentes n'est pas celui")
                                      : std::to_string(unsealed.size()) +
                                            " fichiers des étapes précédentes ne sont pas ceux") +
                " de l'analyse de ce dossier (" + names + ") : " + firstFault + ".\n";
    }
    for (const std::string& line : missing) text += line + "\n";
    return text + "Relancez l'analyse à partir de l'étape " + std::string(1, tvr::run_mark::stepOfStage(from)) + ".";
}

std::vector<std::string> RunEngine::stepAFilesNotWhole() const {
    // A run of step A writes them all: what it lost is told as lost.
    const auto& table = stageTable();
    for (std::size_t i = kFirstStage + 1; i < kLastStage; ++i)
        if (tvr::run_mark::stepOfStage(i) == 'A' && stageSelected(table[i], request_.plan)) return {};
    // The results of step A that no later stage reads: a run from step B,
    // C or D ends well without them, and nothing else would say that step
    // A is no longer whole. Only a file that the seals record for this
    // analysis was there to lose.
    std::vector<std::string> said;
    for (const tvr::protocol::StageKept& stage : tvr::protocol::kKeptFiles) {
        const tvr::StageInfo* info = tvr::protocol::find_stage(stage.code);
        if (!info || info->step != 'A') continue;
        for (const tvr::protocol::KeptFile& file : stage.files) {
            if (file.name.empty() || file.place != tvr::protocol::Place::Corpus ||
                file.ending != tvr::protocol::Ending::Exact)
                continue;
            const std::string path = fsx::join(corpus_, std::string(file.name));
            const std::string name(file.name);
            if (!fsx::exists(path)) {
                if (io::seal::recorded_but_gone(path))
                    said.push_back("Le fichier " + name +
                                   " des résultats de l'étape A n'est pas dans le dossier du corpus : l'étape A "
                                   "l'écrit. Relancez l'analyse à partir de l'étape A pour le refaire.");
                continue;
            }
            // Cut or changed since its stage wrote it: judged by its seal
            // as every file a stage reads.
            const std::optional<std::string> fault = io::seal::fault_of(path);
            if (!fault) continue;
            std::string why = cp1252::to_utf8(fault->substr(fault->rfind("### ", 0) == 0 ? 4 : 0));
            const char step = tvr::run_mark::stepNamedIn(why).value_or('A');
            if (const std::size_t advice = why.rfind(" ; relancez l'analyse"); advice != std::string::npos)
                why.erase(advice);
            said.push_back("Le fichier " + name + " des résultats de l'étape A n'est pas celui de l'analyse (" + why +
                           ") : relancez l'analyse à partir de l'étape " + std::string(1, step) +
                           " pour le refaire.");
        }
    }
    return said;
}

std::string RunEngine::analysisFolder() const {
    // As the stages name it: "&&_" and the last character of B11.
    return fsx::join(corpus_, std::string(tvr::protocol::kAnalysisMark) + std::to_string(request_.plan.B11).back());
}

void RunEngine::removeEarlierTreatments() {
    // Only a run that changed the results of steps A or B that a treatment
    // reads made it one of another analysis; one that wrote them again byte
    // for byte leaves it current. After a run interrupted in those steps,
    // the files before this one may be two runs' files: the treatments are
    // compared with what the mark says they stood on, and go when it says
    // nothing.
    if (!stepsABBefore_) return;
    // With no earlier treatment in the folder (a first analysis) and no
    // treatment's mark to clear, there is nothing to do, and the results of
    // steps A and B, several times as large as the corpus, need not be read
    // again.
    const bool treatmentMarked = markFound_ && !markFound_->treatment.empty();
    const std::vector<std::string> written = ownTreatmentWritten();
    const std::string own = summarySelector(request_.plan.C12);
    if (!treatmentMarked && earlierTreatmentFiles(analysisFolder(), own, written).empty()) return;
    const std::optional<std::vector<std::string>> standing = treatmentsStanding(written);
    if (!standing) return;
    // The marked treatment, when it does not stand, goes with its mark.
    treatmentsRemoved_ = treatmentMarked && std::none_of(standing->begin(), standing->end(), [this](const std::string& id) {
                             return tvr::run_mark::concerns(*markFound_, id);
                         });
    const RemovedTreatments removed = removeTreatments(analysisFolder(), own, written, *standing);
    // Those that a damaged table had lost the seals of, judged whole by the
    // bytes of what they read, are sealed again: every reader takes them.
    for (const std::string& id : sealsLostBy(written))
        if (std::find(standing->begin(), standing->end(), id) != standing->end())
            sealTreatmentAgain(analysisFolder(), id);
    for (const std::string& id : treatmentsWithClassesIn(removed.removed))
        if (!fsx::same_name_ignoring_case(id, own)) removedTreatments_.push_back(id);
    if (removed.left.empty()) return;
    std::string names;
    for (const std::string& name : removed.left) names += (names.empty() ? "" : ", ") + name;
    failClosing("### Les résultats des traitements de l'analyse précédente de ce corpus ne peuvent pas être "
                "supprimés du dossier d'analyse (" + names + ") : ils ne sont pas ceux de la nouvelle "
                "analyse. Rendez-les modifiables, puis relancez l'analyse.");
}

std::vector<KeptResult> RunEngine::treatmentFilesNow() const {
    std::vector<KeptResult> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(fsx::resolve(analysisFolder()), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (treatmentOfFile(name)) files.push_back({0, name, it->path().string()});
    }
    return files;
}

std::optional<std::vector<std::string>> RunEngine::treatmentsStanding(const std::vector<std::string>& written) const {
    const std::optional<std::vector<std::string>> every;
    if (!stepsABBefore_) return every;
    // A treatment stands on the seals of the files it was made from, as
    // every reader judges it: however many runs came between, and whatever
    // a damaged file held before this run wrote it again.
    std::vector<std::string> unrecorded;
    std::optional<std::vector<std::string>> bySeals = treatmentsStandingBySeals(
        analysisFolder(), earlierTreatmentFiles(analysisFolder(), summarySelector(request_.plan.C12), written),
        &unrecorded);
    if (bySeals) {
        // A table damaged before this run lost seals that no run could
        // write again, and an older one put back, or another analysis's,
        // never had them: the treatments it does not record are judged, as
        // in a folder without seals, by the bytes of what they read.
        if (!unrecorded.empty()) {
            const std::string now = stepsABFingerprint(corpus_, analysisFolder(), SansBlancs(request_.plan.FichierCorpus));
            for (const std::string& id : unrecorded)
                if (fingerprintRead(*stepsABBefore_, id) == fingerprintRead(now, id)) bySeals->push_back(id);
        }
        return bySeals;
    }
    std::string presentOnly;
    const std::string now =
        stepsABFingerprint(corpus_, analysisFolder(), SansBlancs(request_.plan.FichierCorpus), &presentOnly);
    if (markFound_ && markFound_->step <= 'B') {
        // A mark left before missing files counted by their seals holds
        // the print of the files that were there, all of them at once.
        const std::string standsOn = treatmentsStandOn();
        const bool stand =
            !standsOn.empty() && (standsOn == fingerprintPrint(now) || standsOn == fingerprintPrint(presentOnly));
        return stand ? every : std::vector<std::string>{};
    }
    if (*stepsABBefore_ == now) return every;
    // The two prints also differ where a later stage rewrites an earlier
    // one's file (Tvr_B1 sorts "A3_DICB" again, which a run of step A alone
    // leaves as Tvr_A3 wrote it). The seals compare each file with what the
    // same stage wrote for the analysis before: while all are byte for byte
    // the same, this run made no new analysis.
    const fsx::FileRead table = fsx::read_file(fsx::join(corpus_, std::string(tvr::protocol::results::kSeals)));
    const std::optional<io::seal::Table> seals =
        table.ok() ? io::seal::parse_table(table.bytes) : std::nullopt;
    if (seals && seals->same && !seals->previous.empty()) return every;
    // Else each treatment stands while the files it reads are as they were.
    std::vector<std::string> standing;
    for (const std::string& name : earlierTreatmentFiles(analysisFolder(), summarySelector(request_.plan.C12), written)) {
        const std::string id = *treatmentOfFile(name);
        if (std::find(standing.begin(), standing.end(), id) != standing.end()) continue;
        if (fingerprintRead(*stepsABBefore_, id) == fingerprintRead(now, id)) standing.push_back(id);
    }
    return standing;
}

std::vector<std::string> RunEngine::sealsLostBy(const std::vector<std::string>& written) const {
    std::vector<std::string> unrecorded;
    treatmentsStandingBySeals(analysisFolder(),
                              earlierTreatmentFiles(analysisFolder(), summarySelector(request_.plan.C12), written),
                              &unrecorded);
    return unrecorded;
}

std::vector<std::string> RunEngine::ownTreatmentWritten() const {
    // This run's own treatment, as far as its stages wrote it again, is the
    // new analysis's.
    std::vector<std::string> written;
    for (const KeptResult& k : writtenSince(treatmentFilesNow(), treatmentsBefore_)) written.push_back(k.shown);
    return written;
}

bool RunEngine::treatmentsStillStand() const {
    const std::vector<std::string> written = ownTreatmentWritten();
    const std::optional<std::vector<std::string>> standing = treatmentsStanding(written);
    return !standing ||
           earlierTreatmentFiles(analysisFolder(), summarySelector(request_.plan.C12), written, *standing).empty();
}

void RunEngine::refuseBeforeC1(const StepBOutOfStep& outOfStep) {
    analyseOk_ = false;
    outcome_.stepBOutOfStep = true;
    outcome_.stepBAgain = outOfStep.runStepBAgain;
    outcome_.stepBUnknown = outOfStep.settingsUnknown;
    // A run from step A is what mends it: that is the step offered.
    outcome_.stepAAgain = outOfStep.runAgainFrom == 'A';
    outcome_.failureText = outOfStep.message;
    outcome_.failedProgram = programName(stageTable()[kStageC1]);
    // Steps C and D were not touched; but when this run changed tables of
    // step B, the classes in the folder are no longer those of its tables.
    // A run that wrote steps A and B again byte for byte changed nothing:
    // it withholds nothing, as a good run of those stages would.
    if (firstRun_ != 0 && stepsABBefore_ && treatmentsStillStand()) {
        if (auto fault = markAfterTheAnalysis()) outcome_.failureText += "\n" + *fault;
    } else if (firstRun_ != 0) {
        tvr::run_mark::Interruption mark = markWhileRunningAt(kStageC1);
        mark.stopped = true;
        mark.message = outOfStep.message;
        if (auto fault = setMark(corpus_, mark)) outcome_.failureText += "\n" + *fault;
    }
    state_ = State::Closing;
    failureReported_ = true;
    observer_->statusFailure(outcome_.failureText);
    closing();
}

bool RunEngine::stepAIncomplete() const {
    // A mark of step A that this run did not clear by running its stage
    // again: no result of steps C and D would be offered beside it.
    return markFound_ && markFound_->step == 'A' && !rewrittenByThisRun(markFound_->stage);
}

void RunEngine::refuseBeforeC1ForStepA() {
    analyseOk_ = false;
    // A stop whose cause must be changed first is said, not offered again.
    outcome_.stepAAgain = !markFound_->stopped && markFound_->unreadable.empty();
    outcome_.failureText = "### L'étape C n'a pas été lancée : l'étape A de l'analyse de ce corpus n'est pas "
                           "complète, et aucun résultat des étapes C et D ne serait proposé.\n" +
                           messageAnalyseInterrompue(corpus_, request_.plan);
    outcome_.failedProgram = programName(stageTable()[kStageC1]);
    state_ = State::Closing;
    failureReported_ = true;
    observer_->statusFailure(outcome_.failureText);
    closing();
}

void RunEngine::failStage(const std::string& stop) {
    analyseOk_ = false;
    // A stop for a file that an earlier step wrote and someone deleted says
    // so, and from which step to run the analysis again.
    const std::string lost = lostBeforeTheStop(stop);
    const std::string text = lost.empty() ? stop : stop + "\n" + lost;
    if (outcome_.failureText.empty()) {
        outcome_.failureText = text;
        outcome_.failedProgram = programName(row());
    }
    state_ = State::Closing;
    if (!failureReported_) {
        failureReported_ = true;
        observer_->statusFailure(text);
    }
    closing();
}

void RunEngine::handleCancel() {
    cancelRequested_ = false;
    if (state_ == State::AwaitStage || state_ == State::AwaitFin) {
        process_.kill();
        recordTime();
        removeMarkersOf(row());
        // The stage ended in the middle leaves its work files behind, and Tvr_Fin,
        // which would have read the start time of the run, does not run.
        // A work file lies in the program folder, or in the corpus folder when
        // the stage writes it there ("A3_DICB.tmp" beside the dictionary it sorts).
        for (std::string_view t : row().stage->temporaries) {
            if (t.empty()) continue;
            const auto& inCorpus = row().stage->corpus_files;
            const bool corpusFile = std::find(inCorpus.begin(), inCorpus.end(), t) != inCorpus.end();
            fsx::remove(fsx::join(corpusFile ? corpus_ : prog_, t));
        }
        fsx::remove(fsx::join(prog_, tvr::protocol::kTotalTime));
    }
    closing();
}

void RunEngine::cancel() {
    if (state_ == State::Closing || state_ == State::Finished) {
        // Within the closing (a message box of a failure): the run is no longer
        // good and its report goes; the closing goes on.
        if (state_ == State::Closing) {
            cancelled_ = true;
            analyseOk_ = false;
        }
        return;
    }
    // The report goes at the closing, once the running stage has been ended
    // and the report kept.
    cancelled_ = true;
    analyseOk_ = false;
    if (state_ == State::Idle) return;
    cancelRequested_ = true;
    if (!busy_) poll();
}

void RunEngine::failClosing(const std::string& text) {
    analyseOk_ = false;
    if (outcome_.failureText.empty()) outcome_.failureText = text;
    if (!failureReported_) {
        failureReported_ = true;
        observer_->statusFailure(text);
    }
}

std::optional<std::string> RunEngine::markAfterTheAnalysis() {
    // A cross-sort's mark stays as it was when this run did not write
    // that cross-sort's files again: another treatment's run, or one that
    // did not reach the marked stage.
    const std::optional<std::size_t> left = markAfterGoodRun(markFound_, firstRun_, lastRun_);
    // The files of a treatment that this run removed are no longer there
    // to be mixed.
    const bool crossSortMark = markFound_ && !markFound_->treatment.empty() && !treatmentsRemoved_ &&
                               (left || !tvr::run_mark::concerns(*markFound_, summarySelector(request_.plan.C12)));
    if (crossSortMark) {
        // A stop on a file of an earlier step that this run wrote again:
        // its advice is followed, and the treatment needs only its own run.
        tvr::run_mark::Interruption mark = *markFound_;
        const std::optional<char> named =
            mark.stopped && mark.unreadable.empty() ? tvr::run_mark::stepNamedIn(mark.message) : std::nullopt;
        if (named && *named < mark.step && firstRun_ != 0 && tvr::run_mark::stepOfStage(firstRun_) <= *named) {
            mark.stopped = false;
            mark.message.clear();
        }
        return setMark(corpus_, mark);
    }
    if (const std::optional<tvr::run_mark::Interruption> other = stopOfAnotherTreatment(left.has_value()))
        return setMark(corpus_, *other);
    if (left) {
        // The mark stays on a stage this run did not reach; it still
        // says what the treatments stand on.
        tvr::run_mark::Interruption mark(*left, tvr::run_mark::stepOfStage(*left));
        if (mark.step <= 'B') mark.standsOn = treatmentsStandOn();
        return setMark(corpus_, mark);
    }
    return setMark(corpus_, left);
}

std::optional<tvr::run_mark::Interruption> RunEngine::stopOfAnotherTreatment(bool notReached) const {
    // A mark of steps C and D that another treatment's run left concerns
    // the files of that treatment alone: this good run, which wrote only
    // its own files of those steps, does not mend it. It stays said for
    // that treatment until a run of it does, while its files are there.
    if (!markFound_ || !markFound_->treatment.empty() || !markFound_->unreadable.empty() ||
        markFound_->madeBy.empty() || tvr::run_mark::firstStepNotWhole(*markFound_) < 'C')
        return std::nullopt;
    const bool another = !fsx::same_name_ignoring_case(markFound_->madeBy, summarySelector(request_.plan.C12));
    if (!another && !notReached) return std::nullopt;
    // This run made step B again, which every treatment reads: the stop
    // found the files of step B that its own run had made, which are no
    // longer there. What is left of that treatment stands or falls by the
    // seals of what it was made from, which name the step whose run makes
    // it again; a mark kept would name a later one, whose run is refused.
    if (another && std::any_of(rewritten_.begin(), rewritten_.end(),
                               [](std::size_t stage) { return tvr::run_mark::stepOfStage(stage) == 'B'; }))
        return std::nullopt;
    const std::vector<KeptResult> files = treatmentFilesNow();
    if (std::none_of(files.begin(), files.end(), [this](const KeptResult& k) {
            return fsx::same_name_ignoring_case(*treatmentOfFile(k.shown), markFound_->madeBy);
        }))
        return std::nullopt;
    tvr::run_mark::Interruption mark = *markFound_;
    if (another) mark.treatment = mark.madeBy;
    return mark;
}

void RunEngine::closing() {
    state_ = State::Closing;
    // Tvr_Fin, when it ran, has ended by now, and so has every stage: the
    // report of the run is kept, then it may go. One that cannot be kept
    // stays where it is, and the run is no success.
    const ReportKeeping kept = outcome_.started.empty() ? ReportKeeping::NoReport : keepReport(corpus_);
    outcome_.reportKept = kept == ReportKeeping::Kept;
    if (kept == ReportKeeping::Failed) {
        failClosing(reportKeepingFailure(corpus_));
    } else {
        deleteReport(corpus_);
    }
    // A good run's results are its folder, its report and the files that
    // its stages left: any of them deleted under the run is no success.
    std::optional<LostResults> lost;
    if (analyseOk_ && !cancelled_ && !outcome_.started.empty()) {
        if (auto missing = resultsMissing(corpus_, kept)) failClosing(*missing);
        lost = lostResults(corpus_, kept_);
        if (lost) failClosing(lost->message);
    }
    if (!lost) lost = lostAtStop_;
    observer_->operationChanged(stageTable()[kLastStage].oper);
    if (trierDicbNeeded(corpus_)) {
        const std::string dicb = fsx::join(corpus_, tvr::protocol::results::kReducedDictionary);
        const std::optional<std::string> fault =
            fsx::is_file(dicb) ? io::seal::fault_of(dicb) : std::optional<std::string>();
        if (fault) {
            // The forms that the cross-sort form offers come from the
            // dictionary of step A only as its stage wrote it.
            outcome_.triFailed = true;
            triFailure_ = "Le dictionnaire trié A3_Tri n'a pas été refait : le dictionnaire dont il vient n'est pas "
                          "celui de l'analyse.\n" +
                          cp1252::to_utf8(fault->substr(fault->rfind("### ", 0) == 0 ? 4 : 0));
            failClosing("### " + triFailure_);
        } else if (fsx::is_file(dicb)) {
            std::string reason;
            if (TrierDicb(dicb, fsx::join(corpus_, tvr::protocol::results::kSortedDictionary), &reason)) {
                outcome_.triRebuilt = true;
            } else {
                // A truncated or missing sorted dictionary is no good result.
                outcome_.triFailed = true;
                triFailure_ = "Impossible d'écrire le fichier A3_Tri, le dictionnaire trié de l'étape A, dans le "
                              "dossier du corpus (" + reason + ") : les résultats de l'étape A ne sont pas complets.";
                failClosing("### " + triFailure_);
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        ++value_;
        observer_->progressChanged(value_, maximum_);
    }
    outcome_.afcDeleted = VerifierAfc(corpus_, request_.plan.C12);
    if (analyseOk_ && !cancelled_) {
        if (auto fault = markAfterTheAnalysis()) failClosing(*fault);
    } else if (outcome_.triFailed) {
        // The sorted dictionary of step A is not the one of "A3_DICB": step A
        // is not whole until a run from step A writes both again. The mark
        // says why.
        const Mark now = tvr::run_mark::read(corpus_);
        if (!now || now->stage >= kStageA3) {
            tvr::run_mark::Interruption mark(kStageA3, 'A');
            mark.stopped = true;
            mark.alone = aloneFrom('A');
            mark.message = "### " + triFailure_;
            // It still says what the treatments stand on.
            mark.standsOn = treatmentsStandOn();
            setMark(corpus_, mark);
        }
    } else if (lost) {
        // The steps from the earliest one that lost a file are not whole.
        setMark(corpus_, markWhileRunningAt(lost->stage));
    } else if (!cancelled_) {
        describeStop();
    }
    outcome_.notices = readNotices(prog_);
    if (!removedTreatments_.empty()) outcome_.notices.push_back(removedTreatmentsNotice(removedTreatments_));
    if (settingsRecordFailed_)
        outcome_.notices.push_back(std::string(kSettingsRecordFailure));
    if (analyseOk_ && !cancelled_) {
        for (const std::string& notice : stepAFilesNotWhole()) {
            outcome_.notices.push_back(notice);
            appendToLog("*** " + outcome_.notices.back());
        }
    }
    outcome_.menus = resultMenus(corpus_);
    // A mark that another treatment's cross-sort left does not concern this run.
    if (!AnalyseInterrompue(corpus_, request_.plan.C12)) outcome_.menus.interrompue = false;
    outcome_.analyseOk = analyseOk_;
    outcome_.wall = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - runStart_);
    if (!outcome_.started.empty()) appendToLog("*** Durée de l'analyse : " + secondsText(outcome_.wall));
    outcome_.cancelled = cancelled_;
    state_ = State::Finished;
    if (ownsLock_) {
        ownsLock_ = false;
        unlockProgramFolder(prog_);
    }
    observer_->runFinished(outcome_);
}

const RunOutcome& RunEngine::runToEnd() {
    start();
    while (!finished()) {
        const Wait w = nextWait();
        pollfd end{w.handle, POLLIN, 0};
        ::poll(&end, w.handle >= 0 ? 1 : 0, w.timeout ? static_cast<int>(w.timeout->count()) : -1);
        poll();
    }
    return outcome_;
}

}  // namespace runner
