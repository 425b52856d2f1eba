/*
 * Builds descriptions of program starts and runs nothing itself. Each public start function goes
 * through programCommand, which sets the full path and the working folder from the same program
 * folder. The start forms differ in their arguments, or, for the viewer, in one environment
 * variable.
 */
#include "launch_commands.h"

#include "platform/files.h"
#include "run_request.h"
#include "stages/common/protocol.h"

namespace runner {

namespace {

Command programCommand(const std::string& base, const char* name, std::vector<std::string> args = {}) {
    const std::string prog = programFolder(base);
    return Command{fsx::resolve(fsx::join(prog, name)), std::move(args), prog, {}};
}

}  // namespace

std::string summarySelector(const std::string& c12) {
    // "*" becomes "$"; the rest stays. Changed in place: GCC 12 reports a
    // false overlap (-Wrestrict) for "$" + c12.substr(1) in a Release build.
    std::string selector = c12;
    // Only the first character is tested: "*lieu" gives "$lieu", while "121" and an empty
    // identifier come back unchanged.
    if (!selector.empty() && selector[0] == '*') selector[0] = '$';
    return selector;
}

Command RirazuzStart(const std::string& base, const std::string& init) {
    Command command = programCommand(base, "Rirazuz");
    // Without bytes to hand on, the variable is not set at all.
    if (!init.empty()) {
        // In hexadecimal: the paths' bytes whatever their encoding.
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string hex;
        for (const unsigned char c : init) {
            // Two digits per byte, high half first: 0x2F gives "2f". The unsigned loop variable
            // keeps both indexes within 0 to 15 for bytes above 0x7F.
            hex += kDigits[c >> 4];
            hex += kDigits[c & 15];
        }
        command.environment.emplace_back(std::string(tvr::protocol::kInitOfTheStart), hex);
    }
    return command;
}

Command RedigelStartEmpty(const std::string& base) { return programCommand(base, "Redigel"); }

Command RedigelStartCorpus(const std::string& base, const std::string& cheminCorpus) {
    return programCommand(base, "Redigel", {cheminCorpus});
}

Command RedigelStartCorpusCheck(const std::string& base, const std::string& cheminCorpus) {
    return programCommand(base, "Redigel", {cheminCorpus, "*"});
}

Command RedigelStartSummary(const std::string& base, const std::string& cheminPlan, const std::string& c12) {
    return programCommand(base, "Redigel", {"R", cheminPlan, summarySelector(c12)});
}

}  // namespace runner
