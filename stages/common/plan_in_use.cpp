#include "plan_in_use.h"

#include "protocol.h"

#include "platform/file_read.h"
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tvr::plan_in_use {

namespace {

// A run holds its program folder locked for its whole time: a shared lock
// that cannot be had says so. Taken for an instant only: a run that starts
// meanwhile tries again for a while.
bool runHoldsFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int r;
    do r = ::flock(fd, LOCK_SH | LOCK_NB);
    while (r != 0 && errno == EINTR);
    const bool held = r != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace

bool usedByRun(const std::string& planFile) {
    if (planFile.empty()) return false;
    const std::string prog = fsx::parent(fsx::resolve(planFile));
    if (!runHoldsFolder(prog)) return false;
    // The run wrote "Tvr_np" once it held the lock; its stages read the
    // plan's name there as the stages do: after "$", up to a blank.
    const fsx::FileRead np = fsx::read_file(fsx::join(prog, protocol::kNp));
    if (!np.ok()) return false;
    std::string name = np.bytes.substr(0, np.bytes.find_first_of("\r\n"));
    if (!name.empty() && name[0] == '$') name.erase(0, 1);
    name = name.substr(0, name.find(' '));
    return !name.empty() && fsx::same_name_ignoring_case(name, fsx::file_name(planFile));
}

std::string refusal(const std::string& planFile, Change change) {
    const std::string plan = "Une analyse en cours utilise le plan " + fsx::file_name(planFile);
    switch (change) {
        case Change::Delete:
            return plan + " : il ne peut pas être supprimé avant la fin de cette analyse.";
        case Change::Replace:
            return plan + " : il ne peut pas être remplacé avant la fin de cette analyse, qui le remettrait tel "
                          "qu'elle l'a lu. Choisissez un autre nom, ou attendez qu'elle soit finie.";
        case Change::Save:
            break;
    }
    return plan + " : ses modifications ne peuvent pas être enregistrées avant la fin de cette analyse, qui les "
                  "remplacerait par le plan tel qu'elle l'a lu. Enregistrez-les quand elle sera finie.";
}

std::optional<std::string> refused(const std::string& planFile, Change change) {
    if (!usedByRun(planFile)) return std::nullopt;
    return refusal(planFile, change);
}

}  // namespace tvr::plan_in_use
