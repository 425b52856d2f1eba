#include "corpus_print.h"

#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/protocol.h"
#include "stages/common/seal.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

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

namespace {

// Whether the seals that the record's line of step A's first operation
// gives its results ("A1\t<settings>\tA1_STC:size:hash") are those that
// the table of the corpus folder holds: the corpus line goes with those
// results, and another analysis's record names another text. Without a
// table, or without such a line, nothing belies it.
bool stepAResultsAreTheFolders(const std::string& analysisFolder, std::string_view a1Line) {
    const std::size_t tab = a1Line.find('\t', a1Line.find('\t') + 1);
    if (tab == std::string_view::npos) return true;
    const std::string corpusFolder = std::filesystem::path(analysisFolder).parent_path().string();
    const fsx::FileRead table = fsx::read_file(fsx::join(corpusFolder, protocol::results::kSeals));
    const std::optional<io::seal::Table> seals = table.ok() ? io::seal::parse_table(table.bytes) : std::nullopt;
    if (!seals) return true;
    std::string_view rest = a1Line.substr(tab + 1);
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        const std::string_view one = rest.substr(0, blank);
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        const std::size_t colon = one.find(':');
        if (colon == std::string_view::npos) continue;
        const io::seal::Entry* e = seals->find(one.substr(0, colon));
        if (e == nullptr || one.substr(colon + 1) != text(e->size, e->hash)) return false;
    }
    return true;
}

// The record's line "corpus": a tab, the print, then, when kept, a tab and
// the corpus file's name. Its fields after the key; empty when none, or
// when the record speaks of other results of step A than the folder's.
std::string corpusLineOf(const std::string& analysisFolder) {
    const fsx::FileRead read = fsx::read_file(fsx::join(analysisFolder, protocol::results::kStepsABSettings));
    if (!read.ok()) return {};
    const std::string key = std::string(protocol::results::kCorpusPrintLine) + "\t";
    std::string fields;
    bool found = false;
    for (std::size_t at = 0; at < read.bytes.size();) {
        std::size_t end = read.bytes.find('\n', at);
        if (end == std::string::npos) end = read.bytes.size();
        std::string line = read.bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!found && line.compare(0, key.size(), key) == 0) {
            fields = line.substr(key.size());
            found = true;
        } else if (line.rfind("A1\t", 0) == 0 && !stepAResultsAreTheFolders(analysisFolder, line)) {
            return {};
        }
        at = end + 1;
    }
    return fields;
}

}  // namespace

std::string readByStepA(const std::string& analysisFolder) {
    const std::string fields = corpusLineOf(analysisFolder);
    return fields.substr(0, fields.find('\t'));
}

std::string nameReadByStepA(const std::string& analysisFolder) {
    const std::string fields = corpusLineOf(analysisFolder);
    const std::size_t tab = fields.find('\t');
    if (tab == std::string::npos) return {};
    return fields.substr(tab + 1, fields.find('\t', tab + 1) - tab - 1);
}

bool recordableName(std::string_view name) {
    return !name.empty() && name.find_first_of("\t\r\n") == std::string_view::npos;
}

bool renamedCorpus(const std::string& corpusFolder, std::string_view recorded, std::string_view print,
                   std::string_view own) {
    if (recorded.empty() || print.empty() || fsx::same_name_ignoring_case(recorded, own)) return false;
    // A name that cannot be a file of the folder tells nothing of it.
    if (recorded.find('/') != std::string_view::npos || recorded == "." || recorded == "..") return false;
    if (fsx::exists(fsx::join(corpusFolder, recorded))) return false;
    return of(fsx::join(corpusFolder, own)) == print;
}

namespace {

// A file that a stage or a program of the system writes in the corpus
// folder, which no corpus may be named: one the table of seals records, or
// a name kept for the system.
bool isResult(std::string_view name, const std::optional<io::seal::Table>& seals) {
    return !io::seal::is_sealed_name(name) || (seals && seals->find(name)) || protocol::is_corpus_folder_name(name);
}

}  // namespace

std::string fileWithPrint(const std::string& corpusFolder, std::string_view print, std::string_view except) {
    const std::optional<std::int64_t> bytes = size(print);
    if (!bytes) return {};
    std::optional<io::seal::Table> seals;
    if (const fsx::FileRead table = fsx::read_file(fsx::join(corpusFolder, protocol::results::kSeals)); table.ok())
        seals = io::seal::parse_table(table.bytes);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(fsx::resolve(corpusFolder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code e;
        // Only a file of that size is read: the folder's results are not.
        if (!it->is_regular_file(e) || static_cast<std::int64_t>(it->file_size(e)) != *bytes || e) continue;
        const std::string name = it->path().filename().string();
        if (fsx::same_name_ignoring_case(name, except) || isResult(name, seals)) continue;
        if (of(fsx::join(corpusFolder, name)) == print) return name;
    }
    return {};
}

}  // namespace tvr::corpus_print
