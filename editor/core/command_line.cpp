/*
 * Sorts a command line into one of four start forms by testing the first argument in a fixed
 * order: exactly "R", then empty, then a report name, and otherwise a text path.
 */
#include "command_line.h"

namespace redigel {

std::string namePart(const std::string& path) {
    const std::size_t k = path.find_last_of("/\\");
    return k == std::string::npos ? path : path.substr(k + 1);
}

RedigelStart parseRedigelStart(const std::vector<std::string>& args) {
    // An argument that was not given reads as an empty string, so a short command line needs no
    // test of its length.
    auto arg = [&](std::size_t k) { return k < args.size() ? args[k] : std::string(); };
    RedigelStart s;
    if (arg(0) == "R") {
        s.form = StartForm::AnalysisSummary;
        s.plan = arg(1);
        s.selector = arg(2);
        return s;
    }
    if (arg(0).empty()) return s;
    // Only the name part counts: a folder named so is no report.
    if (namePart(arg(0)).find("&rapconv.tvr") != std::string::npos) {
        s.form = StartForm::ReportSummary;
        s.path = arg(0);
        s.selector = arg(1);
        return s;
    }
    s.form = StartForm::Text;
    s.path = arg(0);
    s.check = arg(1) == "*";
    return s;
}

}  // namespace redigel
