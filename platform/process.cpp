/*
 * Runs a child program through posix_spawn and keeps its pid until waitpid has reaped it. start()
 * sets pid_; poll() and wait() reap the child and store the decoded result in status_, which later
 * calls return without another waitpid. wait_for() and kill() are built on those two. An object
 * owns one child at a time: a new start, a move into the object or its destruction ends the child
 * it held.
 */
#include "process.h"

#include "file_read.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace proc {
ExitStatus decode_status(int raw) {
    ExitStatus s;
    if (WIFSIGNALED(raw)) {
        s.signaled = true;
        s.signal = WTERMSIG(raw);
    } else {
        s.code = WEXITSTATUS(raw);
    }
    return s;
}

Process::Process(Process&& other) noexcept
    : pid_(other.pid_), status_(other.status_), error_(std::move(other.error_)) {
    // The child now belongs to this object: with pid_ at -1, the destructor of `other` finds
    // nothing to kill.
    other.pid_ = -1;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        kill();
        pid_ = other.pid_;
        status_ = other.status_;
        error_ = std::move(other.error_);
        other.pid_ = -1;
    }
    return *this;
}

Process::~Process() { kill(); }

bool Process::start(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workdir, const std::string& outputFile) {
    // The previous child is ended and reaped before pid_ is overwritten, since nothing could wait
    // for it afterwards.
    kill();
    pid_ = -1;
    status_.reset();
    error_.clear();

    // argv borrows the characters of `program` and `args`, which therefore must live until
    // posix_spawn returns.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The output file is opened before the change of folder, so that a
    // relative name is the caller's.
    if (!outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    if (!workdir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workdir.c_str());
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself rather than setting errno.
    if (rc != 0) {
        error_ = program + ": " + fsx::error_reason(rc);
        return false;
    }
    pid_ = pid;
    return true;
}

std::optional<ExitStatus> Process::poll() {
    if (status_ || pid_ <= 0) return status_;
    int raw = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &raw, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) status_ = decode_status(raw);
    return status_;
}

std::optional<ExitStatus> Process::wait_for(std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    // The pauses between polls double from 1 ms to 32 ms, each cut to the time left: a short
    // program is noticed quickly and a long one costs little.
    auto step = std::chrono::milliseconds(1);
    while (!poll()) {
        if (pid_ <= 0) return std::nullopt;
        auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::milliseconds(0)) return std::nullopt;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(step, left));
        if (step < std::chrono::milliseconds(20)) step *= 2;
    }
    return status_;
}

ExitStatus Process::wait() {
    if (status_ || pid_ <= 0) return status_.value_or(ExitStatus{});
    int raw = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &raw, 0);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) status_ = decode_status(raw);
    return status_.value_or(ExitStatus{});
}

void Process::kill() {
    // poll() comes first: once a child is reaped, its number may be given to another process,
    // which must not get the signal.
    if (pid_ <= 0 || poll()) return;
    ::kill(pid_, SIGKILL);
    wait();
}

}  // namespace proc
