#include "treatments.h"

#include <filesystem>

#include "platform/files.h"
#include "stages/common/protocol.h"

namespace runner {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool matches(std::string_view name, std::string_view pattern) {
    if (name.size() <= pattern.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && upper(pattern[i]) != upper(name[i])) return false;
    return true;
}

}  // namespace

bool isTreatmentFile(std::string_view name) {
    for (std::string_view pattern : tvr::protocol::kTreatmentFiles)
        if (matches(name, pattern)) return true;
    return false;
}

RemovedTreatments removeTreatments(const std::string& analysisFolder) {
    std::vector<std::string> stale;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(fsx::resolve(analysisFolder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code ignored;
        const std::string name = it->path().filename().string();
        if (isTreatmentFile(name) && it->is_regular_file(ignored)) stale.push_back(name);
    }
    RemovedTreatments out;
    for (const std::string& name : stale)
        (fsx::remove(fsx::join(analysisFolder, name)) ? out.removed : out.left).push_back(name);
    return out;
}

}  // namespace runner
