/*
 * Checks the commands that start the viewer and the editor as plain data, a program path, an
 * argument vector and a working folder, without starting anything.
 */
#include "main/runner/launch_commands.h"

#include <gtest/gtest.h>

namespace runner {
namespace {

using Args = std::vector<std::string>;

TEST(SummarySelector, StarBecomesDollar) {
    EXPECT_EQ(summarySelector("121"), "121");
    EXPECT_EQ(summarySelector("111"), "111");
    EXPECT_EQ(summarySelector("*loc_1"), "$loc_1");
    // A selector that already begins with a dollar comes back unchanged, so converting twice does
    // no harm.
    EXPECT_EQ(summarySelector("$loc_1"), "$loc_1");
    EXPECT_EQ(summarySelector(""), "");
}

TEST(StartCommands, ProgramsOfTheProgramFolderWithWholeArguments) {
    const std::string base = "/home/u/Tavelor base";
    const std::string prog = base + "/Tvr/Prog";
    // The spaces and quotation marks must reach the argument vector as they are: one path stays
    // one element, with no quoting added.
    const std::string corpus = "/home/u/Analyses Tavelor/mon \"corpus\"/c 1.txt";
    struct Case {
        const char* name;
        Command command;
        const char* program;
        Args args;
    };
    // The summary case passes "*loc_1" and expects "$loc_1", so RedigelStartSummary must convert
    // the selector itself.
    const Case cases[] = {
        {"viewer", RirazuzStart(base), "Rirazuz", {}},
        {"empty editor", RedigelStartEmpty(base), "Redigel", {}},
        {"corpus", RedigelStartCorpus(base, corpus), "Redigel", {corpus}},
        {"corpus check", RedigelStartCorpusCheck(base, corpus), "Redigel", {corpus, "*"}},
        {"summary",
         RedigelStartSummary(base, prog + "/essai.pl", "*loc_1"),
         "Redigel",
         {"R", prog + "/essai.pl", "$loc_1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.command.program, prog + "/" + c.program) << c.name;
        EXPECT_EQ(c.command.args, c.args) << c.name;
        EXPECT_EQ(c.command.workingFolder, prog) << c.name;
    }
}

}  // namespace
}  // namespace runner
