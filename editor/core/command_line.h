// The command line of the editor: the four ways in which the main program,
// the viewer or a user start it.
#pragma once

#include <string>
#include <vector>

namespace redigel {

enum class StartForm {
    Empty = 1,            // no argument: an empty editor
    Text = 2,             // a text path, "*" to check it as a corpus at once
    AnalysisSummary = 3,  // "R", a plan path and a result selector
    ReportSummary = 4,    // a report file whose name holds "&rapconv.tvr"
};

struct RedigelStart {
    StartForm form = StartForm::Empty;
    std::string path;      // Text: the text; ReportSummary: the report file
    bool check = false;    // Text: argument 2 was "*"
    std::string plan;      // AnalysisSummary: the plan file
    std::string selector;  // AnalysisSummary: the result selector; ReportSummary: the run selector
};

// The form of a command line, from its arguments after the program's own
// name. "R" and "*" are compared exactly.
RedigelStart parseRedigelStart(const std::vector<std::string>& args);

// The name part of a path: after its last separator, "/" or "\".
std::string namePart(const std::string& path);

}  // namespace redigel
