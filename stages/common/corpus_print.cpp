#include "corpus_print.h"

#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/protocol.h"
#include "stages/common/seal.h"

#include <charconv>
#include <cstdio>

namespace tvr::corpus_print {

std::string text(std::int64_t size, std::uint64_t hash) {
    char t[48];
    std::snprintf(t, sizeof t, "%lld:%016llx", static_cast<long long>(size), static_cast<unsigned long long>(hash));
    return t;
}

std::string of(const std::string& path) {
    std::int64_t bytes = 0;
    std::uint64_t hash = 0;
    if (!fsx::is_file(path) || !io::seal::hash_file(fsx::resolve(path), bytes, hash)) return {};
    return text(bytes, hash);
}

std::optional<std::int64_t> size(std::string_view print) {
    const std::size_t colon = print.find(':');
    std::int64_t value = 0;
    if (colon == std::string_view::npos ||
        std::from_chars(print.data(), print.data() + colon, value).ptr != print.data() + colon)
        return std::nullopt;
    return value;
}

std::string readByStepA(const std::string& analysisFolder) {
    const fsx::FileRead read = fsx::read_file(fsx::join(analysisFolder, protocol::results::kStepsABSettings));
    if (!read.ok()) return {};
    // The record's line "corpus", a tab, the print.
    const std::string key = std::string(protocol::results::kCorpusPrintLine) + "\t";
    for (std::size_t at = 0; at < read.bytes.size();) {
        std::size_t end = read.bytes.find('\n', at);
        if (end == std::string::npos) end = read.bytes.size();
        std::string line = read.bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, key.size(), key) == 0) return line.substr(key.size(), line.find('\t', key.size()) - key.size());
        at = end + 1;
    }
    return {};
}

}  // namespace tvr::corpus_print
