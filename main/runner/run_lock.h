// The exclusive lock of a program folder for the time of a run. The stages
// talk through the control files of the program folder, which two runs at
// once would share: a run takes `flock` on the folder itself (which no one
// can delete from under the run, as one could a lock file), a second run
// (from Tavelor or tavelor-batch) is refused at once, and the kernel releases
// the lock when the processes that hold it (the runner and its running
// stage) have died.
//
// The lock belongs to the process: the preparation of a run takes it, the
// end of the run releases it, and taking it again within the same process
// succeeds.
#pragma once

#include "stages/common/plan_in_use.h"

#include <optional>
#include <string>

namespace runner {

// The message of a refused run.
inline constexpr const char* kRunLocked = "Une analyse est déjà en cours dans ce dossier de programmes";

// Takes the lock of `programFolder` (no wait); nothing when it is held, or
// a French message when another run holds it or it cannot be taken.
std::optional<std::string> lockProgramFolder(const std::string& programFolder);

// Releases it (nothing when this process does not hold it).
void unlockProgramFolder(const std::string& programFolder);

// While this process holds the program folder, tells the viewers which
// analysis the run works on: the lock of `analysisFolder` that
// tvr::run_mark::runGoingOn tests, given back with the program folder's.
// Nothing when it cannot be had; it keeps no run from starting.
void holdAnalysisFolder(const std::string& programFolder, const std::string& analysisFolder);

// Whether this process holds it.
bool holdsProgramFolder(const std::string& programFolder);

// Whether a run uses the plan file `planFile` now, whichever program or
// window started it (tvr::plan_in_use::usedByRun): the windows refuse to
// save, replace or delete it until the run has ended.
bool planUsedByRun(const std::string& planFile);

// What is refused while a run uses a plan.
using PlanChange = tvr::plan_in_use::Change;
// The refusal (French, UTF-8), naming the plan.
std::string planUsedByRunMessage(const std::string& planFile, PlanChange change);

// What step A reads beside the corpus, the dictionary set of the program
// folder and the categorical keys of the corpus folder, cannot change under
// a run: its stages would read the one and then the other. A window that
// changes them holds the folder shared for the time of the change (a run
// that starts meanwhile waits a moment for it), and is refused while a run
// holds it.
class FolderHeldForAChange {
public:
    explicit FolderHeldForAChange(const std::string& folder);
    ~FolderHeldForAChange();
    FolderHeldForAChange(const FolderHeldForAChange&) = delete;
    FolderHeldForAChange& operator=(const FolderHeldForAChange&) = delete;
    // A run holds the folder: nothing may change.
    bool runGoesOn() const { return runGoesOn_; }

private:
    int fd_ = -1;
    bool runGoesOn_ = false;
};

// Whether a run holds `folder` now (the program folder, or the corpus
// folder of the analysis it makes).
bool runHolds(const std::string& folder);

// The refusals (French, UTF-8): a switch of the active set `language` while
// a run of the program folder goes on; a save of a corpus's keys while a
// run of its analysis goes on.
std::string dictionarySetUsedByRunMessage(const std::string& language);
std::string keysUsedByRunMessage();

// The open program folder while this process holds the lock, else -1. A stage
// keeps it open while it lives, so that the lock outlasts a runner that
// dies before its stage: the kernel releases it when the last process of
// the run has ended.
int programFolderLockHandle(const std::string& programFolder);

}  // namespace runner
