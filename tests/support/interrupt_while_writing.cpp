#include "tests/support/interrupt_while_writing.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

namespace fs = std::filesystem;

// The parent process id in /proc/<pid>/stat (after the command in brackets).
pid_t parentOf(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string stat;
    std::getline(in, stat);
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

bool openForWriting(const std::string& pid, const std::string& fd) {
    std::ifstream in("/proc/" + pid + "/fdinfo/" + fd);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("flags:", 0) == 0) return (std::stoul(line.substr(6), nullptr, 8) & 3u) != 0;
    return false;
}

}  // namespace

namespace {

// The stage `program` that this process started and that has not ended.
pid_t runningStage(const std::string& program) {
    std::error_code ec;
    const pid_t self = ::getpid();
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos || parentOf(pid) != self) continue;
        std::error_code ignored;
        if (fs::read_symlink("/proc/" + pid + "/exe", ignored).filename() == program)
            return static_cast<pid_t>(std::stol(pid));
    }
    return 0;
}

// Whether the process holds a file under `root` open for writing.
bool writesIn(const std::string& pid, const std::string& root) {
    std::error_code ignored;
    for (fs::directory_iterator fd("/proc/" + pid + "/fd", ignored), none; !ignored && fd != none;
         fd.increment(ignored)) {
        std::error_code unread;
        const std::string target = fs::read_symlink(fd->path(), unread).string();
        if (unread || target.rfind(root, 0) != 0 || fs::path(target).filename() == "Rapport") continue;
        if (openForWriting(pid, fd->path().filename().string())) return true;
    }
    return false;
}

// Whether a result file of the folder or of its analysis folders was
// written since `since` (a stage that writes its files in short bursts,
// seen between two of them). The report, the mark of the runner and the
// seal table (written as the stage ends well) aside.
bool writtenSince(const std::string& root, fs::file_time_type since) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it.depth() > 1) continue;
        const std::string name = it->path().filename().string();
        if (name == "Rapport" || name == "Tvr_incomplet" || name == "Tvr_sceaux") continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored) && it->last_write_time(ignored) > since) return true;
    }
    return false;
}

std::string rootOf(const std::string& folder) {
    std::error_code ec;
    return fs::weakly_canonical(folder, ec).string() + "/";
}

}  // namespace

pid_t stageWritingIn(const std::string& program, const std::string& folder) {
    const pid_t pid = runningStage(program);
    return pid != 0 && writesIn(std::to_string(pid), rootOf(folder)) ? pid : 0;
}

namespace {

// The state letter of /proc/<pid>/stat; 0 when the process is gone.
char stateOf(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string stat;
    std::getline(in, stat);
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : 0;
}

// The child of this thread (the one that starts the stages) that runs
// `program`, found in the kernel's list of its children: far quicker than a
// walk over every process, so that the stage is caught at its very start.
pid_t childRunning(const std::string& program) {
    std::ifstream in("/proc/self/task/" + std::to_string(::gettid()) + "/children");
    if (!in) return runningStage(program);
    for (std::string pid; in >> pid;) {
        std::error_code ignored;
        if (fs::read_symlink("/proc/" + pid + "/exe", ignored).filename() == program)
            return static_cast<pid_t>(std::stol(pid));
    }
    return 0;
}

// Stops the process and waits until it is stopped (or gone): what it holds
// open and what it wrote are then seen as they are, however long the look
// takes on a busy machine. False when it has ended.
bool freeze(pid_t pid) {
    ::kill(pid, SIGSTOP);
    const std::string id = std::to_string(pid);
    for (;;) {
        const char state = stateOf(id);
        if (state == 'T' || state == 't') return true;
        if (state == 0 || state == 'Z' || state == 'X') return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

}  // namespace

bool runAndActWhileWriting(runner::RunEngine& engine, const std::string& program, const std::string& folder,
                           const std::function<void(pid_t, runner::RunEngine&)>& act,
                           const std::function<bool()>& when) {
    const std::string root = rootOf(folder);
    engine.start();
    bool seen = false, tried = false;
    while (!engine.finished()) {
        // The stage is looked for as soon as the run may have started it.
        const fs::file_time_type since = fs::file_time_type::clock::now();
        engine.poll();
        if (seen || tried || engine.finished()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        const pid_t pid = childRunning(program);
        if (pid == 0) continue;
        tried = true;
        // Held still from its start, then let run in short steps, each
        // followed by a look while it is stopped: the moment it writes is
        // caught whatever the load, unless one step takes it past its last
        // file and its end.
        const std::string id = std::to_string(pid);
        for (auto step = std::chrono::microseconds(200); freeze(pid);) {
            if ((writesIn(id, root) || writtenSince(root, since)) && (!when || when())) {
                seen = true;
                act(pid, engine);
                break;
            }
            ::kill(pid, SIGCONT);
            std::this_thread::sleep_for(step);
        }
        // Never left stopped: the run would wait for it without end.
        ::kill(pid, SIGCONT);
    }
    return seen;
}

}  // namespace e2e
