// Starting programs without a shell.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "platform/process.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs a small helper program through proc::Process and judges each start by the files the helper
// writes in a temporary folder or by the status from wait, wait_for and poll. The tests share
// nothing but the helper's path, which the build supplies as a macro. Starts that must fail are
// seen through the false that start returns.
const std::string kHelper = TVR_PROCESS_HELPER;

TEST(Process, ArgumentsArriveWholeWithoutAShell) {
    tvr::testing::TempFolder tmp;
    proc::Process p;
    ASSERT_TRUE(p.start(kHelper, {"args", tmp.path("out"), "a b", "$HOME", "'q' \"d\"", "*", ""}));
    auto st = p.wait();
    EXPECT_TRUE(st.ok());
    // The helper ends each argument with a newline, so the empty last argument shows as the second
    // of the two closing newlines.
    EXPECT_EQ(tmp.read("out"), "a b\n$HOME\n'q' \"d\"\n*\n\n");
}

TEST(Process, RunsInTheGivenFolder) {
    tvr::testing::TempFolder tmp;
    std::filesystem::create_directories(tmp.root() / "Prog dir");
    proc::Process p;
    ASSERT_TRUE(p.start(kHelper, {"pwd", "where"}, tmp.path("Prog dir")));
    EXPECT_TRUE(p.wait().ok());
    // The relative name "where" lands in the started program's folder. Both sides are made
    // canonical because getcwd gives a path with its links resolved, which the temporary path need
    // not be.
    EXPECT_EQ(std::filesystem::canonical(tmp.read("Prog dir/where")),
              std::filesystem::canonical(tmp.root() / "Prog dir"));
}

TEST(Process, OutputGoesToTheNamedFileAppended) {
    tvr::testing::TempFolder tmp;
    std::filesystem::create_directories(tmp.root() / "Prog");
    const std::string log = tmp.path("run.log");
    for (const char* text : {"one", "two"}) {
        proc::Process p;
        ASSERT_TRUE(p.start(kHelper, {"say", text}, tmp.path("Prog"), log));
        EXPECT_TRUE(p.wait().ok());
    }
    // The helper flushes its output before writing its error, so the order within a run is fixed.
    EXPECT_EQ(tmp.read("run.log"), "one\nerr\ntwo\nerr\n");
    // A log that cannot be opened: the program does not start.
    proc::Process p;
    EXPECT_FALSE(p.start(kHelper, {"say", "x"}, {}, tmp.path("no such folder/run.log")));
}

TEST(Process, ExitCodePollAndWaitWithTimeout) {
    proc::Process p;
    ASSERT_TRUE(p.start(kHelper, {"exit", "3"}));
    auto st = p.wait_for(std::chrono::seconds(20));
    ASSERT_TRUE(st);
    EXPECT_EQ(st->code, 3);
    EXPECT_FALSE(st->ok());
    EXPECT_TRUE(p.poll());

    proc::Process slow;
    ASSERT_TRUE(slow.start(kHelper, {"sleep", "20000"}));
    EXPECT_TRUE(slow.running());
    EXPECT_FALSE(slow.wait_for(std::chrono::milliseconds(50)));
    slow.kill();
    // No wait stands between kill and poll: the end must already be known once kill returns.
    auto k = slow.poll();
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->signaled);
    EXPECT_EQ(k->signal, SIGKILL);
}

TEST(Process, AMissingProgramDoesNotStart) {
    proc::Process p;
    EXPECT_FALSE(p.start("/nonexistent/Tvr_A1"));
    EXPECT_FALSE(p.started());
    EXPECT_NE(p.error().find("Tvr_A1"), std::string::npos);
    tvr::testing::TempFolder tmp;
    EXPECT_FALSE(p.start(kHelper, {}, tmp.path("no such folder")));
}

}  // namespace
