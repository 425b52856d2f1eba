/*
 * Filters a report in one pass over its lines: each is trimmed at its right end, dropped if it is
 * a record or the end mark, and otherwise copied.
 */
#include "batch_summary.h"

#include <sstream>

namespace runner {

namespace {

// A record of a value handed on by a stage: a "$" key such as "$C1y".
bool recordOfAHandedValue(const std::string& line) {
    if (line.find("Valeur reprise de ") != std::string::npos) return true;
    // Only a capital right after a "$" counts: "$C1y" drops the line, "$12" does not.
    for (std::size_t at = line.find('$'); at != std::string::npos; at = line.find('$', at + 1))
        if (at + 1 < line.size() && line[at + 1] >= 'A' && line[at + 1] <= 'Z') return true;
    return false;
}

}  // namespace

std::string readableSummary(const std::string& resume) {
    std::istringstream in(resume);
    std::string out;
    bool blankPending = false;
    for (std::string line; std::getline(in, line);) {
        const std::size_t end = line.find_last_not_of(" \t\r");
        line.erase(end == std::string::npos ? 0 : end + 1);
        if (line == "$" || recordOfAHandedValue(line)) continue;
        if (line.empty()) {
            // An empty line is only remembered, then written ahead of the next kept line, so
            // trailing ones vanish.
            blankPending = !out.empty();
            continue;
        }
        if (blankPending) out += "\n";
        blankPending = false;
        out += line + "\n";
    }
    return out;
}

}  // namespace runner
