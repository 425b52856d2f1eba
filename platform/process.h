// Starting another program of the system: an argument vector and a working
// folder, never through a shell, so each argument arrives whole.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace proc {

// How a process ended: its exit code, or the signal that ended it.
struct ExitStatus {
    int code = 0;  // exit code when !signaled
    bool signaled = false;
    int signal = 0;  // the ending signal when signaled
    bool ok() const { return !signaled && code == 0; }
};

// The status that waitpid gave, decoded.
ExitStatus decode_status(int raw);

class Process {
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    // A process still running when its object goes away is killed and
    // reaped, so that no child outlives its owner unnoticed.
    ~Process();

    // Starts `program` (a path; no search of PATH) with `args` (argv[1]...)
    // in the folder `workdir` (the current folder when empty). Input is the
    // caller's; so is output, unless `outputFile` names a file, to which the
    // program's standard output and error are then appended (the file is
    // created when absent; a symbolic link in its place is never followed:
    // the start then fails). False when the program could not be started;
    // error() then says why.
    bool start(const std::string& program, const std::vector<std::string>& args = {},
               const std::string& workdir = {}, const std::string& outputFile = {});

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    const std::string& error() const { return error_; }

    // The exit status when the process has ended, without waiting.
    std::optional<ExitStatus> poll();
    bool running() { return started() && !poll(); }

    // Waits for the end, at most `timeout`; nullopt when still running.
    std::optional<ExitStatus> wait_for(std::chrono::milliseconds timeout);
    // Waits for the end.
    ExitStatus wait();

    // Ends the process (SIGKILL) and reaps it; nothing when it has ended.
    void kill();

private:
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
    std::string error_;
};

}  // namespace proc
