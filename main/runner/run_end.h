// How the runner judges a stage and closes a run: the status file, the
// report, the sorted dictionary "A3_Tri" and the correspondence-analysis
// listing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plan/plan.h"
#include "stages/common/run_mark.h"

namespace runner {

struct StageStatus {
    enum Kind { Good, Bad, Unreadable };
    Kind kind = Unreadable;
    std::string text;  // for Bad: the whole status file (UTF-8, lines ended by "\n")
};

// Reads "Tvr_verif" of the program folder: good when its first 10
// characters are "noproblem$". For Unreadable, `text` is the message.
StageStatus VerifierEtape(const std::string& programFolder);

// The notices that the stages of a run left in the program folder
// (protocol::kNotices), UTF-8, one per line.
std::vector<std::string> readNotices(const std::string& programFolder);

// What to tell of a stage that ended with its failure marker but could not
// write its status (a read-only "Tvr_verif"): the stop it wrote on its
// console ("output_from_tavelor" in batch mode) when there is one, else the
// reason "Tvr_verif" could not be written, else that it left no message.
std::string failureWithoutStatus(const std::string& programFolder, std::string_view program);

// The run's log of the stages' output: written in a file of its own, never
// through a symbolic link nor into a file with other names (a hard-linked
// copy) in its place, which is replaced by a file of its own (what it led
// to keeps its bytes), as the result files are.
// Starts the log empty; false when it cannot be written.
bool startStageLog(const std::string& path);
// Before a stage's output goes to the log by its name: anything but a
// regular file of its own in its place is replaced by an empty log.
void keepStageLogOwn(const std::string& path);
// Appends `bytes` to the log, never through a link planted meanwhile.
bool appendToStageLog(const std::string& path, std::string_view bytes);

// Deletes the analysis report "Rapport" of the corpus folder when it exists.
void deleteReport(const std::string& corpusFolder);

// Keeps the report of a run readable after its deletion: appends the bytes
// of "Rapport" of the corpus folder to "&rapconv.tvr" there (created when
// missing), whose runs the editor's report summary tells apart by their
// banners. A report that does not end with a line end gets CR LF, so that
// the next run's first line stays a line of its own. The file is replaced
// whole through a temporary file: a failure leaves the earlier runs as
// they were.
enum class ReportKeeping { NoReport, Kept, Failed };
ReportKeeping keepReport(const std::string& corpusFolder);

// The message of a report that could not be kept (UTF-8).
std::string reportKeepingFailure(const std::string& corpusFolder);

// What a good run finds missing at its end (French, UTF-8): the corpus
// folder, or the run's report that keepReport found (`kept`); nothing when
// both are there.
std::optional<std::string> resultsMissing(const std::string& corpusFolder, ReportKeeping kept);

// A result file that a stage of the run wrote and left (protocol::kKeptFiles).
struct KeptResult {
    std::size_t stage = 0;  // run order
    std::string shown;      // as the user is told it: "A2_DICO", "&&_0/C2_PROFp.121"
    std::string path;
};

// The result files of the stage at `stage` (run order) that lie in the
// corpus folder, its analysis folder "&&_" + the plan's analysis character
// or "&&_base", written at `since` or later: those that the stage wrote
// in this run.
std::vector<KeptResult> keptResults(const std::string& corpusFolder, const PlanAnalyse& plan, std::size_t stage,
                                    std::filesystem::file_time_type since);

// What tells a file that a stage wrote from one that an earlier run left:
// its identity, size and times to the nanosecond as they were before the
// stage started. A time alone cannot: a run started within the coarseness
// of the clock after the last one ended would take that one's files for
// its own.
struct FileStamp {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modified = 0, changed = 0;
    bool operator==(const FileStamp&) const = default;
};
using FileStamps = std::map<std::string, FileStamp>;  // by path
FileStamps stampsOf(const std::vector<KeptResult>& files);
// The files of `now` that are not in `before` as they were there.
std::vector<KeptResult> writtenSince(const std::vector<KeptResult>& now, const FileStamps& before);

// The result files of `kept` that are gone, and the earliest stage (run
// order) among theirs: a good run's end finds them all, unless someone
// deleted them while it ran. A run that stopped looks for them too (those
// of the stages before the one that stopped, whichever run wrote them): a
// stage that misses an earlier step's file is no cause to change, the step
// that lost it is to be run again.
enum class LostWhen { AtTheEnd, AtAStop };
struct LostResults {
    std::size_t stage = 0;
    std::string message;  // French, UTF-8: how many, which, from which step to run again
};
std::optional<LostResults> lostResults(const std::string& corpusFolder, const std::vector<KeptResult>& kept,
                                       LostWhen when = LostWhen::AtTheEnd);

// Whether "A3_Tri" of the corpus folder must be rebuilt from "A3_Dicb":
// when it is missing, or when its bytes are not the sort of "A3_Dicb" (cut,
// changed, another analysis's, or "A3_Dicb" written again since).
bool trierDicbNeeded(const std::string& corpusFolder);

// Writes `destination` as the records of the dictionary of reduced forms
// `source` sorted on their form text, through a temporary file renamed over
// it. False when the source cannot be read or the destination cannot be
// written whole (then the destination is left as it was), with the system's
// reason in `reason` when given.
bool TrierDicb(const std::string& source, const std::string& destination, std::string* reason = nullptr);

// Deletes "&&_0/C3_AFC." + identifier of the corpus folder (a leading "*"
// written "$") when it lacks the column table "Poids, inerties et
// pourcentages des colonnes :". An identifier that is no plain part of a
// file name deletes nothing.
// Returns true when it deleted the listing.
bool VerifierAfc(const std::string& corpusFolder, const std::string& c12);

// The mark of an interrupted run ("Tvr_incomplet", read and judged through
// tvr::run_mark). A run remembers the mark it found as it started and,
// before each stage that may change a result file, writes the earlier of
// that mark and the stage it starts: a run that is cancelled, fails or is
// killed thus leaves the mark of the stage under way, or of the earliest
// stage whose files an earlier interrupted run may have left mixed.
// Tvr_Debut changes no result file of the corpus folder (it writes the
// control files, the plan and the report), so a run stopped there leaves
// the mark as it found it.
using Mark = std::optional<tvr::run_mark::Interruption>;

// The stage (run order) that the mark names while the stage at `stage` runs.
std::size_t markWhileRunning(const Mark& found, std::size_t stage);

// What a good run that started the stages `first` to `last` (run order,
// Tvr_Debut and Tvr_Fin aside; `first` 0 when it started none of them)
// leaves: no mark when it ran the marked stage again (Tvr_Fin included,
// which every good run runs), else the mark it found.
std::optional<std::size_t> markAfterGoodRun(const Mark& found, std::size_t first, std::size_t last);

// Writes the mark naming `stage`, or removes it for nullopt; the French
// reason when it cannot be done.
std::optional<std::string> setMark(const std::string& corpusFolder, std::optional<std::size_t> stage);
// Writes `mark` with what is known of the stop.
std::optional<std::string> setMark(const std::string& corpusFolder, const tvr::run_mark::Interruption& mark);

// The steps ('A' to 'D', in order, each once) of which result files lie in
// the corpus folder or its analysis folder "&&_0", the corpus file aside:
// what an earlier run left that a new run's files may mix with.
std::string stepsWithResults(const std::string& corpusFolder, std::string_view corpusFile);

// The stop of a stage as it told it ("### ARRET DU PROGRAMME ###" and its
// message), its message alone; empty for any other end (cut short, killed,
// cancelled, no status).
std::string stageStopMessage(const std::string& failureText);

bool AnalyseInterrompue(const std::string& corpusFolder);
// Whether that mark concerns the results of the treatment `c12` (a plan's
// identifier): every mark does, except one that a cross-sort of another
// treatment left.
bool AnalyseInterrompue(const std::string& corpusFolder, const std::string& c12);
// What the user is told of a folder whose last run was interrupted (French):
// the interrupted step, which results are still offered, and the step to
// run again from.
std::string messageAnalyseInterrompue(const std::string& corpusFolder);
// The same, with the plan of the run that stopped: the advice for a corpus
// too small to classify then weighs its settings and what its step B kept.
std::string messageAnalyseInterrompue(const std::string& corpusFolder, const PlanAnalyse& plan);
// What the analysis of `plan` tells of a run stopped for the size of its
// corpus: the plan's settings, and the u.c.e. its step B retained.
tvr::run_mark::SmallCorpusFacts smallCorpusFacts(const std::string& corpusFolder, const PlanAnalyse& plan);

// The result-menu state: each menu follows its result file, when that file
// exists and its step is whole.
struct ResultMenus {
    bool triCroise = false;    // "A3_dicb" exists and is whole: "Analyse tri-croisé"
    bool resultats = false;    // "A2_DICO" exists and is whole: "Résultats" and its items
    bool interrompue = false;  // the last run did not end well
};
ResultMenus resultMenus(const std::string& corpusFolder);

// A run that does not start again Tvr_B1, where the last run of the plan's
// corpus stopped, and runs later stages (a cross-sort, a run from step C or
// D, from operation B2) would read results that the stopped stage did not
// make: refused before it starts, with the stop and its advice (French,
// UTF-8); nullopt for any other run.
std::optional<std::string> stoppedStepNotRun(const PlanAnalyse& plan);

// Whether a failed run (the stage it concerns and the status handed to the
// user, StageStatus::text) is a stage's stop for the size of the corpus
// (larger than its tables, or too small): one of the size stops of the run
// protocol, that stage's and whole.
bool refusedForSize(const std::string& failedProgram, const std::string& failureText);

}  // namespace runner
