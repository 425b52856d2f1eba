// The forms of the editor's command line.
#include <gtest/gtest.h>

#include "editor/core/command_line.h"

namespace redigel {
namespace {

// Runs a table of argument lists through parseRedigelStart and compares all five fields of the
// result, so a row also pins the fields that must stay empty or false. The first argument picks
// the form: an empty one gives Empty even with "*" after it, and "R" counts only in upper case.
// "&rapconv.tvr" makes a report when it stands in the last part of the path, after "/" or "\", and
// not in a directory name.
TEST(CommandLine, Forms) {
    struct Case {
        std::vector<std::string> args;
        StartForm form;
        const char* path;
        // True only for a second argument of exactly "*" after a text's path; "**" and "x" leave
        // it false and still open the text.
        bool check;
        const char* plan;
        // Comes from the third argument after "R" but from the second after a report's path, and
        // is kept as written, "$2" included.
        const char* selector;
    };
    const Case cases[] = {
        {{}, StartForm::Empty, "", false, "", ""},
        {{""}, StartForm::Empty, "", false, "", ""},
        {{"", "*"}, StartForm::Empty, "", false, "", ""},
        {{"/c/corpus.txt"}, StartForm::Text, "/c/corpus.txt", false, "", ""},
        {{"/c/mon corpus.txt", "*"}, StartForm::Text, "/c/mon corpus.txt", true, "", ""},
        {{"/c/corpus.txt", "**"}, StartForm::Text, "/c/corpus.txt", false, "", ""},
        {{"/c/corpus.txt", "x"}, StartForm::Text, "/c/corpus.txt", false, "", ""},
        {{"/c/&&_0/Rapport"}, StartForm::Text, "/c/&&_0/Rapport", false, "", ""},
        {{"R", "/c/plan.pl", "121"}, StartForm::AnalysisSummary, "", false, "/c/plan.pl", "121"},
        {{"R", "/c/plan.pl", "$2"}, StartForm::AnalysisSummary, "", false, "/c/plan.pl", "$2"},
        {{"R"}, StartForm::AnalysisSummary, "", false, "", ""},
        {{"r", "/c/plan.pl", "121"}, StartForm::Text, "r", false, "", ""},
        {{"&rapconv.tvr"}, StartForm::ReportSummary, "&rapconv.tvr", false, "", ""},
        {{"/c/vieux&rapconv.tvr.bak", "121"},
         StartForm::ReportSummary,
         "/c/vieux&rapconv.tvr.bak",
         false,
         "",
         "121"},
        {{"C:\\c\\x&rapconv.tvr"}, StartForm::ReportSummary, "C:\\c\\x&rapconv.tvr", false, "", ""},
        {{"/c/&rapconv.tvr/rapport"}, StartForm::Text, "/c/&rapconv.tvr/rapport", false, "", ""},
        {{"/c/&RAPCONV.TVR"}, StartForm::Text, "/c/&RAPCONV.TVR", false, "", ""},
    };
    for (const Case& c : cases) {
        const RedigelStart s = parseRedigelStart(c.args);
        // The empty list has no args[0] to read, hence the fixed label.
        const std::string where = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(s.form, c.form) << where;
        EXPECT_EQ(s.path, c.path) << where;
        EXPECT_EQ(s.check, c.check) << where;
        EXPECT_EQ(s.plan, c.plan) << where;
        EXPECT_EQ(s.selector, c.selector) << where;
    }
}

}  // namespace
}  // namespace redigel
