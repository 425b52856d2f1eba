#include "stage_process.h"

#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

namespace runner {

namespace {

// In the child: hands errno to the parent through `report` and ends.
[[noreturn]] void childFailed(int report) {
    const int error = errno;
    [[maybe_unused]] const ssize_t n = ::write(report, &error, sizeof error);
    ::_exit(127);
}

// In the child, between vfork and exec: only async-signal-safe calls that
// change nothing of the runner's memory. On a failure the error number goes
// to the parent through `report`.
[[noreturn]] void becomeStage(pid_t parent, const char* program, char* const argv[], const char* workdir,
                              int output, int heldFile, int report) {
    auto fail = [report]() { childFailed(report); };
    // The stage dies with its runner's thread; a runner that died before
    // this line is caught by the parent check.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail();
    if (::getppid() != parent) ::_exit(127);
    // The runner may block or catch signals; the stage starts plain. The
    // child shares the runner's memory until its exec: a handler of the
    // runner's must not run in it, so a caught signal goes back to its
    // default before any is let through (ignored ones stay ignored, as
    // across an exec).
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0) continue;
        const bool caught =
            (old.sa_flags & SA_SIGINFO) != 0 || (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN);
        if (!caught) continue;
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        ::sigaction(sig, &plain, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (output >= 0) {
        if (::dup2(output, STDOUT_FILENO) < 0 || ::dup2(output, STDERR_FILENO) < 0) fail();
    }
    if (workdir[0] != '\0' && ::chdir(workdir) != 0) fail();
    // The lock stays held while the stage lives, even once its runner has
    // let go of it.
    if (heldFile >= 0 && ::fcntl(heldFile, F_SETFD, 0) != 0) fail();
    ::execv(program, argv);
    childFailed(report);
}

}  // namespace

StageProcess::StageProcess(StageProcess&& other) noexcept
    : pid_(other.pid_), pidfd_(other.pidfd_), status_(other.status_), error_(std::move(other.error_)) {
    other.pid_ = -1;
    other.pidfd_ = -1;
}

StageProcess& StageProcess::operator=(StageProcess&& other) noexcept {
    if (this != &other) {
        kill();
        closeHandle();
        pid_ = other.pid_;
        pidfd_ = other.pidfd_;
        status_ = other.status_;
        error_ = std::move(other.error_);
        other.pid_ = -1;
        other.pidfd_ = -1;
    }
    return *this;
}

StageProcess::~StageProcess() {
    kill();
    closeHandle();
}

void StageProcess::closeHandle() {
    if (pidfd_ >= 0) ::close(pidfd_);
    pidfd_ = -1;
}

void StageProcess::reset() {
    kill();
    closeHandle();
    pid_ = -1;
    status_.reset();
    error_.clear();
}

bool StageProcess::start(const std::string& program, const std::string& workdir, const std::string& outputFile,
                         int heldFile) {
    reset();
    // Everything the child needs is made before the fork.
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    int output = -1;
    if (!outputFile.empty()) {
        output = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (output < 0) {
            error_ = outputFile + ": " + fsx::error_reason(errno);
            return false;
        }
    }
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + fsx::error_reason(errno);
        if (output >= 0) ::close(output);
        return false;
    }
    const pid_t parent = ::getpid();
    // The child only sets itself up and starts the stage: it borrows the
    // runner's memory rather than copying its page tables, and the runner
    // waits until the exec, as its report pipe did already.
    const pid_t pid = ::vfork();
    if (pid == 0) becomeStage(parent, program.c_str(), argv.data(), workdir.c_str(), output, heldFile, report[1]);
    const int forkError = errno;
    ::close(report[1]);
    if (output >= 0) ::close(output);
    if (pid < 0) {
        ::close(report[0]);
        error_ = std::string("vfork: ") + fsx::error_reason(forkError);
        return false;
    }
    // The report pipe closes at the exec: nothing read means the program runs.
    int childError = 0;
    ssize_t n;
    do n = ::read(report[0], &childError, sizeof childError);
    while (n < 0 && errno == EINTR);
    ::close(report[0]);
    pid_ = pid;
    if (n == static_cast<ssize_t>(sizeof childError)) {
        error_ = program + ": " + fsx::error_reason(childError);
        int raw = 0;
        while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return false;
    }
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    return true;
}

std::optional<proc::ExitStatus> StageProcess::poll() {
    if (status_ || pid_ <= 0) return status_;
    int raw = 0;
    pid_t r;
    do r = ::waitpid(pid_, &raw, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == pid_) {
        status_ = proc::decode_status(raw);
        closeHandle();
    }
    return status_;
}

void StageProcess::kill() {
    if (pid_ <= 0 || poll()) return;
    ::kill(pid_, SIGKILL);
    int raw = 0;
    pid_t r;
    do r = ::waitpid(pid_, &raw, 0);
    while (r < 0 && errno == EINTR);
    if (r == pid_) status_ = proc::decode_status(raw);
    closeHandle();
}

}  // namespace runner
