#include "run_lock.h"

#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>


namespace runner {

namespace {

std::mutex mutex;
// Held locks by program folder (made absolute): the open lock file.
std::map<std::string, int>& held() {
    static std::map<std::string, int> locks;
    return locks;
}
// The analysis folder that the run of a held program folder works on.
std::map<std::string, int>& analyses() {
    static std::map<std::string, int> locks;
    return locks;
}

std::string key(const std::string& prog) {
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(prog, ec);
    return ec ? prog : canonical.string();
}

}  // namespace

std::optional<std::string> lockProgramFolder(const std::string& prog) {
    std::lock_guard<std::mutex> guard(mutex);
    const std::string k = key(prog);
    if (held().count(k)) return std::nullopt;
    // The folder itself, not a file in it: a file could be deleted during a
    // run, and the next run would lock a new one beside the first.
    const int fd = ::open(prog.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return "Impossible d'ouvrir le dossier des programmes " + prog + " (" + fsx::error_reason(errno) +
               ") : l'analyse ne peut pas être lancée.";
    // A window that asks whether a run uses its plan holds the lock shared
    // for an instant: the run tries again for a while.
    int r = 0;
    for (int i = 0; i < 100; ++i) {
        do r = ::flock(fd, LOCK_EX | LOCK_NB);
        while (r != 0 && errno == EINTR);
        if (r == 0 || errno != EWOULDBLOCK) break;
        ::usleep(2000);
    }
    if (r != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return std::string(kRunLocked);
        return "Impossible de verrouiller le dossier des programmes (" + fsx::error_reason(error) +
               ") : l'analyse ne peut pas être lancée.";
    }
    held()[k] = fd;
    return std::nullopt;
}

void unlockProgramFolder(const std::string& prog) {
    std::lock_guard<std::mutex> guard(mutex);
    const std::string k = key(prog);
    const auto it = held().find(k);
    if (it == held().end()) return;
    // Closed, never unlocked: a stage still alive keeps the lock through its
    // own descriptor.
    ::close(it->second);
    held().erase(it);
    if (const auto a = analyses().find(k); a != analyses().end()) {
        ::close(a->second);
        analyses().erase(a);
    }
}

void holdAnalysisFolder(const std::string& prog, const std::string& analysisFolder) {
    std::lock_guard<std::mutex> guard(mutex);
    const std::string k = key(prog);
    if (!held().count(k) || analyses().count(k)) return;
    const int fd = tvr::run_mark::holdAnalysis(analysisFolder);
    if (fd >= 0) analyses()[k] = fd;
}

bool holdsProgramFolder(const std::string& prog) {
    std::lock_guard<std::mutex> guard(mutex);
    return held().count(key(prog)) != 0;
}

bool planUsedByRun(const std::string& planFile) { return tvr::plan_in_use::usedByRun(planFile); }

std::string planUsedByRunMessage(const std::string& planFile, PlanChange change) {
    return tvr::plan_in_use::refusal(planFile, change);
}

FolderHeldForAChange::FolderHeldForAChange(const std::string& folder) {
    fd_ = ::open(fsx::resolve(folder.empty() ? "." : folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    int r;
    do r = ::flock(fd_, LOCK_SH | LOCK_NB);
    while (r != 0 && errno == EINTR);
    runGoesOn_ = r != 0 && errno == EWOULDBLOCK;
}

FolderHeldForAChange::~FolderHeldForAChange() {
    if (fd_ >= 0) ::close(fd_);  // gives back the shared lock
}

bool runHolds(const std::string& folder) { return FolderHeldForAChange(folder).runGoesOn(); }

std::string dictionarySetUsedByRunMessage(const std::string& language) {
    return "Une analyse en cours utilise les dictionnaires " + language +
           " : ils ne peuvent pas être changés avant la fin de cette analyse, dont l'étape A lirait les uns puis "
           "les autres. Changez-les quand elle sera finie.";
}

std::string keysUsedByRunMessage() {
    return "Une analyse en cours utilise les clés catégorielles de ce corpus : leurs modifications ne peuvent pas "
           "être enregistrées avant la fin de cette analyse, dont l'étape A noterait des clés qu'elle n'a pas "
           "appliquées. Enregistrez-les quand elle sera finie.";
}

int programFolderLockHandle(const std::string& prog) {
    std::lock_guard<std::mutex> guard(mutex);
    const auto it = held().find(key(prog));
    return it == held().end() ? -1 : it->second;
}

}  // namespace runner
