#include "tests/support/interrupt_while_writing.h"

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

pid_t stageWritingIn(const std::string& program, const std::string& folder) {
    std::error_code ec;
    const std::string root = fs::weakly_canonical(folder, ec).string() + "/";
    const pid_t self = ::getpid();
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos || parentOf(pid) != self) continue;
        std::error_code ignored;
        if (fs::read_symlink("/proc/" + pid + "/exe", ignored).filename() != program) continue;
        for (fs::directory_iterator fd("/proc/" + pid + "/fd", ignored), none; !ignored && fd != none;
             fd.increment(ignored)) {
            std::error_code unread;
            const std::string target = fs::read_symlink(fd->path(), unread).string();
            if (unread || target.rfind(root, 0) != 0 || fs::path(target).filename() == "Rapport") continue;
            if (openForWriting(pid, fd->path().filename().string())) return static_cast<pid_t>(std::stol(pid));
        }
    }
    return 0;
}

bool runAndActWhileWriting(runner::RunEngine& engine, const std::string& program, const std::string& folder,
                           const std::function<void(pid_t, runner::RunEngine&)>& act) {
    engine.start();
    bool seen = false;
    while (!engine.finished()) {
        engine.poll();
        if (seen || engine.finished()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        if (const pid_t pid = stageWritingIn(program, folder)) {
            seen = true;
            act(pid, engine);
        }
    }
    return seen;
}

}  // namespace e2e
