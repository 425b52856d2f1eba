/*
 * Runs real shell scripts through StageProcess and checks what a runner relies on: how the end and
 * exit code are reported, where output goes, how a failed start is told, and that a stage keeps
 * the run lock and does not outlive its runner. The scripts are written into a temporary folder by
 * a helper. Two others watch a process by its pid through /proc, which the last test needs because
 * its stage is a grandchild that waitpid cannot reach.
 */
#include "main/runner/stage_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "main/runner/run_lock.h"
#include "tests/support/temp_folder.h"

namespace runner {
namespace {

// A stage made of a shell script in the temporary folder. A script that
// waits execs its last command: one process, as a stage program is.
std::string script(tvr::testing::TempFolder& tmp, const std::string& name, const std::string& body) {
    tmp.write(name, "#!/bin/sh\n" + body + "\n");
    const std::string path = tmp.path(name);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    return path;
}

// Whether the process is gone: absent, or ended and not yet reaped by
// whoever inherited it.
bool ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The command name stands in parentheses and may itself hold spaces or ')', so the last ')' is
    // the one to find. In "412 (sleep) Z 1" it is at index 10 and the state letter at 12.
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

bool endsWithin(pid_t pid, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (ended(pid)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(StageProcess, ItsEndIsSeenOnItsHandleAndItsOutputGoesToTheLog) {
    tvr::testing::TempFolder tmp;
    std::filesystem::create_directory(tmp.path("prog"));
    const std::string stage = script(tmp, "stage", "echo sortie; echo erreur >&2; pwd; exit 3");
    StageProcess p;
    ASSERT_TRUE(p.start(stage, tmp.path("prog"), tmp.path("log"))) << p.error();
    ASSERT_GE(p.endHandle(), 0);
    // Waiting at most 20 seconds makes a handle that never signals fail the test instead of
    // hanging it.
    pollfd end{p.endHandle(), POLLIN, 0};
    ASSERT_EQ(::poll(&end, 1, 20000), 1);
    const auto status = p.poll();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 3);
    EXPECT_FALSE(status->signaled);
    EXPECT_EQ(p.endHandle(), -1);
    EXPECT_EQ(tmp.read("log"),
              "sortie\nerreur\n" + std::filesystem::canonical(tmp.path("prog")).string() + "\n");
}

TEST(StageProcess, AStartThatFailsSaysWhy) {
    tvr::testing::TempFolder tmp;
    tmp.write("not-executable", "#!/bin/sh\n");
    std::filesystem::create_directory(tmp.path("folder"));
    const std::string good = script(tmp, "good", "exit 0");
    struct Case {
        std::string program, workdir;
    };
    // The last case pairs a program that can run with a missing folder, so only the folder can
    // make the start fail.
    const Case cases[] = {
        {tmp.path("missing"), tmp.path()},
        {tmp.path("not-executable"), tmp.path()},
        {tmp.path("folder"), tmp.path()},
        {good, tmp.path("no such folder")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " in " + c.workdir);
        StageProcess p;
        EXPECT_FALSE(p.start(c.program, c.workdir, tmp.path("log")));
        EXPECT_FALSE(p.error().empty());
        EXPECT_FALSE(p.started());
        EXPECT_EQ(p.endHandle(), -1);
    }
}

TEST(StageProcess, TheStageHoldsTheRunLockUntilItEnds) {
    tvr::testing::TempFolder tmp;
    const std::string prog = tmp.path("prog");
    std::filesystem::create_directory(prog);
    const std::string stage = script(tmp, "stage", "exec sleep 30");
    ASSERT_FALSE(lockProgramFolder(prog));
    StageProcess p;
    ASSERT_TRUE(p.start(stage, prog, tmp.path("log"), programFolderLockHandle(prog))) << p.error();
    // The runner lets go (as a dead runner does): the stage keeps the lock.
    unlockProgramFolder(prog);
    EXPECT_EQ(lockProgramFolder(prog), std::optional<std::string>(kRunLocked));
    p.kill();
    // Taken with no wait in between: kill() must not return while the stage can still hold the
    // lock.
    EXPECT_FALSE(lockProgramFolder(prog));
    unlockProgramFolder(prog);
}

TEST(StageProcess, TheStageDiesWithItsRunner) {
    tvr::testing::TempFolder tmp;
    const std::string stage = script(tmp, "stage", "exec sleep 30");
    int pids[2];
    ASSERT_EQ(::pipe(pids), 0);
    const pid_t runner = ::fork();
    ASSERT_GE(runner, 0);
    if (runner == 0) {
        // A runner that starts a stage and is then killed.
        StageProcess p;
        // A failed start sends -1, which the parent's check on the pid turns into a test failure.
        const pid_t pid = p.start(stage, tmp.path(), tmp.path("log")) ? p.pid() : -1;
        [[maybe_unused]] const ssize_t n = ::write(pids[1], &pid, sizeof pid);
        ::pause();
        ::_exit(0);
    }
    ::close(pids[1]);
    pid_t pid = -1;
    ASSERT_EQ(::read(pids[0], &pid, sizeof pid), static_cast<ssize_t>(sizeof pid));
    ::close(pids[0]);
    ASSERT_GT(pid, 0);
    // Without this check, a stage that had already ended by itself would pass for one that died
    // with its runner.
    EXPECT_FALSE(ended(pid));
    ::kill(runner, SIGKILL);
    int raw = 0;
    ASSERT_EQ(::waitpid(runner, &raw, 0), runner);
    // The 10 second limit is well under the script's 30 second sleep, so a stage that merely
    // finishes cannot satisfy this.
    EXPECT_TRUE(endsWithin(pid, std::chrono::seconds(10)));
}

}  // namespace
}  // namespace runner
