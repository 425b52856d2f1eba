#include "treatments.h"

#include <cstdint>
#include <map>

#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"

namespace runner {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool matches(std::string_view name, std::string_view pattern) {
    if (name.size() <= pattern.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && upper(pattern[i]) != upper(name[i])) return false;
    return true;
}

// FNV-1a: enough to tell a rewritten result from the same bytes.
std::uint64_t hashOf(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::optional<std::string> treatmentOfFile(std::string_view name) {
    for (std::string_view pattern : tvr::protocol::kTreatmentFiles)
        if (matches(name, pattern)) return std::string(name.substr(pattern.size()));
    return std::nullopt;
}

std::vector<std::string> earlierTreatmentFiles(const std::string& analysisFolder, const std::string& kept,
                                               std::filesystem::file_time_type since) {
    std::vector<std::string> stale;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(fsx::resolve(analysisFolder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code ignored;
        const std::string name = it->path().filename().string();
        const std::optional<std::string> treatment = treatmentOfFile(name);
        if (!treatment || !it->is_regular_file(ignored)) continue;
        if (!kept.empty() && fsx::same_name_ignoring_case(*treatment, kept) && it->last_write_time(ignored) >= since)
            continue;
        stale.push_back(name);
    }
    return stale;
}

RemovedTreatments removeTreatments(const std::string& analysisFolder, const std::string& kept,
                                   std::filesystem::file_time_type since) {
    RemovedTreatments out;
    for (const std::string& name : earlierTreatmentFiles(analysisFolder, kept, since))
        (fsx::remove(fsx::join(analysisFolder, name)) ? out.removed : out.left).push_back(name);
    return out;
}

std::string stepsABFingerprint(const std::string& corpusFolder, const std::string& analysisFolder,
                               std::string_view corpusFile) {
    std::map<std::string, std::string> files;
    for (const std::string& folder : {corpusFolder, analysisFolder}) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(fsx::resolve(folder), ec), end; !ec && it != end;
             it.increment(ec)) {
            std::error_code ignored;
            const std::string name = it->path().filename().string();
            const char step = tvr::run_mark::stepOfFile(name);
            if ((step != 'A' && step != 'B') || !it->is_regular_file(ignored) ||
                fsx::same_name_ignoring_case(name, corpusFile) ||
                fsx::same_name_ignoring_case(name, tvr::protocol::results::kSortedDictionary))
                continue;
            const fsx::FileRead read = fsx::read_file(it->path().string());
            files[(folder == corpusFolder ? "" : "&&/") + name] =
                read.ok() ? std::to_string(read.bytes.size()) + " " + std::to_string(hashOf(read.bytes))
                          : "illisible";
        }
    }
    std::string text;
    for (const auto& [name, print] : files) text += name + "\t" + print + "\n";
    return text;
}

}  // namespace runner
