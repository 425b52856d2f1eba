#include "treatments.h"

#include "treatment_identifier.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <cstdio>
#include <map>

#include "launch_commands.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"
#include "stages/common/seal.h"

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
                                               const std::vector<std::string>& written) {
    std::vector<std::string> stale;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(fsx::resolve(analysisFolder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code ignored;
        const std::string name = it->path().filename().string();
        const std::optional<std::string> treatment = treatmentOfFile(name);
        if (!treatment || !it->is_regular_file(ignored)) continue;
        if (!kept.empty() && fsx::same_name_ignoring_case(*treatment, kept) &&
            std::any_of(written.begin(), written.end(),
                        [&name](const std::string& w) { return fsx::same_name_ignoring_case(w, name); }))
            continue;
        stale.push_back(name);
    }
    return stale;
}

RemovedTreatments removeTreatments(const std::string& analysisFolder, const std::string& kept,
                                   const std::vector<std::string>& written) {
    RemovedTreatments out;
    for (const std::string& name : earlierTreatmentFiles(analysisFolder, kept, written))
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
            if ((step != 'A' && step != 'B') || !it->is_regular_file(ignored) || io::seal::names_its_folder(name) ||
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

namespace {

// The identifiers of the treatments of one kind that the viewer looks for.
std::vector<std::string> identifiersOfKind(char code, const std::string& analysis) {
    std::vector<std::string> ids;
    if (code == 'd' || code == 's') {
        for (char j = '1'; j <= '8'; ++j)
            for (char k = '1'; k <= '8'; ++k) {
                if (code == 'd' ? !(j < k) : j != k) continue;
                for (char l = '1'; l <= '9'; ++l) ids.push_back({j, k, l});
            }
        return ids;
    }
    const fsx::FileRead list = fsx::read_file(fsx::join(analysis, code == 'f' ? "formes.txt" : "variables.txt"));
    if (!list.ok()) return ids;
    std::size_t at = 0;
    while (at < list.bytes.size()) {
        std::size_t end = list.bytes.find_first_of("\r\n", at);
        if (end == std::string::npos) end = list.bytes.size();
        if (end > at) ids.push_back(list.bytes.substr(at, end - at));
        at = end + 1;
    }
    return ids;
}

}  // namespace

PlanAnalyse planOfItsIdentifier(const PlanAnalyse& plan) {
    PlanAnalyse p = plan;
    const std::string& c = plan.C12;
    const auto digit = [](char d) { return d >= '1' && d <= '9'; };
    if ((p.CodeTraitement == "d" || p.CodeTraitement == "s") && c.size() >= 2 && digit(c[0]) && digit(c[1]))
        p.CodeTraitement = c[0] == c[1] ? "s" : "d";
    else if (const std::optional<std::string> crossSort = crossSortCode(p))
        p.CodeTraitement = *crossSort;
    return p;
}

PlanAnalyse planForTheViewer(const PlanAnalyse& given) {
    const PlanAnalyse plan = planOfItsIdentifier(given);
    const std::string corpus = SansBlancs(plan.DossierCorpus);
    const std::optional<tvr::run_mark::Interruption> mark = tvr::run_mark::read(corpus);
    // Stopped in step D, the cross-sort's classification is whole: the
    // viewer lists it.
    if (!mark || mark->treatment.empty() || !mark->unreadable.empty() || tvr::run_mark::stepWhole(mark, 'C') ||
        !tvr::run_mark::concerns(*mark, summarySelector(plan.C12)))
        return plan;
    const std::string analysis = fsx::join(corpus, "&&_0");
    std::string codes = "dsfv";
    if (plan.CodeTraitement.size() == 1 && codes.find(plan.CodeTraitement[0]) != std::string::npos)
        codes.insert(codes.begin(), plan.CodeTraitement[0]);
    for (const char code : codes)
        for (const std::string& id : identifiersOfKind(code, analysis)) {
            const std::string suffix = summarySelector(id);
            if (tvr::run_mark::concerns(*mark, suffix) ||
                !fsx::is_file(fsx::join(analysis, "C2_PROFp." + suffix)))
                continue;
            PlanAnalyse offered = plan;
            offered.C12 = id;
            offered.CodeTraitement = std::string(1, code);
            return offered;
        }
    return plan;
}

std::string fingerprintPrint(const std::string& fingerprint) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hashOf(fingerprint)));
    return text;
}

}  // namespace runner
