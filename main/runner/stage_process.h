// A stage program of a run, tied to its runner: it is ended when the
// runner dies (the kernel sends it SIGKILL), and it holds the run's lock of
// the program folder for as long as it lives, so that a runner that dies
// in the middle of a stage never lets a second run in beside the stage.
// Its end can be awaited without polling: endHandle() becomes readable
// when the process has ended.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/process.h"

namespace runner {

class StageProcess {
public:
    StageProcess() = default;
    StageProcess(const StageProcess&) = delete;
    StageProcess& operator=(const StageProcess&) = delete;
    StageProcess(StageProcess&& other) noexcept;
    StageProcess& operator=(StageProcess&& other) noexcept;
    // A stage still running when its object goes away is killed and reaped.
    ~StageProcess();

    // Starts `program` (a path) with no argument in `workdir`; its standard
    // output and error are appended to `outputFile` (created when absent).
    // `heldFile`, when not -1, is a descriptor that the stage keeps open
    // until it ends (the run's lock). False when the program could not be
    // started; error() then says why.
    bool start(const std::string& program, const std::string& workdir, const std::string& outputFile,
               int heldFile = -1);

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    const std::string& error() const { return error_; }

    // A descriptor that becomes readable when the process has ended, -1 when
    // there is none (no process, or a kernel without process descriptors).
    int endHandle() const { return status_ ? -1 : pidfd_; }

    // The exit status when the process has ended, without waiting.
    std::optional<proc::ExitStatus> poll();
    // Ends the process (SIGKILL) and reaps it; nothing when it has ended.
    void kill();

private:
    void reset();
    void closeHandle();

    pid_t pid_ = -1;
    int pidfd_ = -1;
    std::optional<proc::ExitStatus> status_;
    std::string error_;
};

}  // namespace runner
