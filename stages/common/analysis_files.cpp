#include "analysis_files.h"

#include "protocol.h"
#include "run_mark.h"
#include "step_a_inputs.h"

#include "platform/files.h"

#include <sys/stat.h>

#include <filesystem>

namespace tvr::analysis_files {

namespace {

// The folders of an installation: "<base>/Tvr/Prog", its active set
// "Prog/Tvr" named by "Tvr_type", the stored sets "<base>/Tvr/Tvr_<langue>".
constexpr std::string_view kProgramFolder = "Prog";
constexpr std::string_view kSetFolder = "Tvr";
constexpr std::string_view kSetLanguage = "Tvr_type";

bool startsIgnoringCase(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && fsx::same_name_ignoring_case(name.substr(0, prefix.size()), prefix);
}

bool isAnalysisFolderName(std::string_view name) { return startsIgnoringCase(name, protocol::kAnalysisMark); }

// A folder that holds an analysis folder.
bool isCorpusFolder(const std::string& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code ignored;
        if (it->is_directory(ignored) && isAnalysisFolderName(it->path().filename().string())) return true;
    }
    return false;
}

// Names that the system gives its own files in an analysis or a corpus
// folder, besides the stages' results: what the windows write for a later
// stage, the records of an analysis. Only these names: a user's
// "Tvr_export.csv" there is the user's.
bool isSystemName(std::string_view name) {
    static constexpr std::string_view kOwnNames[] = {
        "formes.txt", "variables.txt", "plan.txt", protocol::results::kKeyList,
        protocol::results::kStepsABSettings, step_a_inputs::kDictionaries, step_a_inputs::kKeys};
    for (std::string_view n : kOwnNames)
        if (fsx::same_name_ignoring_case(name, n)) return true;
    return startsIgnoringCase(name, "C1_choix.") || protocol::is_corpus_folder_name(name) ||
           protocol::find_kept_file(name).file != nullptr;
}

// A program folder: it holds the first stage program, or the active
// dictionary set with its language file.
bool isProgramFolder(const std::string& folder) {
    return fsx::is_file(fsx::join(folder, protocol::kStages.front().program)) ||
           fsx::is_file(fsx::join(fsx::join(folder, kSetFolder), kSetLanguage));
}

// Whether every file of `folder` is one that the programs read or write:
// the program folder (the stage programs and the windowed ones, the plans,
// their traces, the plan list, the control files and markers), its active
// dictionary set "Tvr", and the stored sets "Tvr_<langue>" beside the
// program folder "Prog" under "<base>/Tvr".
bool isInstallationFolder(const std::string& folder) {
    if (folder.empty()) return false;
    if (isProgramFolder(folder)) return true;
    const std::string name = fsx::file_name(folder);
    const std::string above = fsx::parent(folder);
    if (fsx::same_name_ignoring_case(name, kSetFolder)) return !above.empty() && isProgramFolder(above);
    return startsIgnoringCase(name, "Tvr_") && fsx::same_name_ignoring_case(fsx::file_name(above), kSetFolder) &&
           isProgramFolder(fsx::join(above, kProgramFolder));
}

// A name that the stages or the runner read or write in the program folder
// or a dictionary set, be the file there or not: the system's own names
// (kSystemPrefix), the markers of the stages, the control files of other
// names and the work files a stage leaves there when it is ended early.
bool isInstallationName(std::string_view name) {
    if (startsIgnoringCase(name, protocol::kSystemPrefix)) return true;
    static constexpr std::string_view kControlFiles[] = {
        protocol::kInit,         protocol::kBatchOutput, protocol::kTotalTime,   protocol::kEndOfAnalysis,
        protocol::kStandardPlan, protocol::kBatchPlan,   protocol::kSharedFailure, protocol::results::kSummary};
    for (std::string_view n : kControlFiles)
        if (fsx::same_name_ignoring_case(name, n)) return true;
    for (const StageInfo& stage : protocol::kStages) {
        for (std::string_view n : {stage.program, stage.success, stage.failure})
            if (fsx::same_name_ignoring_case(name, n)) return true;
        for (std::string_view n : stage.deletes)
            if (!n.empty() && fsx::same_name_ignoring_case(name, n)) return true;
        for (std::string_view n : stage.temporaries)
            if (!n.empty() && fsx::same_name_ignoring_case(name, n)) return true;
    }
    return false;
}

// A name that the stages or the windows read or write in a corpus folder
// or an analysis folder ("&&_0", "&&_base"), be the file there or not: in
// an analysis folder every name of a step's files ("B1_donn",
// "C2_PROFp.121", "C1_choix.121", "B_dim"), and the result files of a
// treatment ("D1_UCE_A.121").
bool isAnalysisName(std::string_view name, bool inAnalysisFolder) {
    return isSystemName(name) || !protocol::treatment_of_file(name).empty() || (inAnalysisFolder && run_mark::stepOfFile(name) != 0);
}

std::optional<std::string> newFileRefusal(const std::string& there) {
    const std::string name = fsx::file_name(there);
    const std::string parent = fsx::parent(there);
    const std::string folder = parent.empty() ? fsx::current_directory() : parent;
    if (!fsx::is_directory(folder)) return std::nullopt;  // the write says why
    if (isInstallationFolder(folder))
        return isInstallationName(name) ? std::optional<std::string>(
                                              "c'est un nom de fichier du dossier des programmes, que les "
                                              "programmes lisent ou écrivent")
                                        : std::nullopt;
    const bool inAnalysisFolder = isAnalysisFolderName(fsx::file_name(folder));
    if (!inAnalysisFolder && !isCorpusFolder(folder)) return std::nullopt;
    if (isAnalysisName(name, inAnalysisFolder))
        return "c'est un nom de fichier de l'analyse de ce corpus, que ses programmes lisent ou écrivent";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> outputRefusal(const std::string& path, const std::vector<std::string>& corpora) {
    const std::string there = fsx::resolve(path);
    struct stat st {};
    if (::stat(there.c_str(), &st) != 0) {
        // A file that is not there yet is judged by its name: a stage
        // would read it as its own, or replace it during the next run.
        return newFileRefusal(there);
    }
    if (S_ISDIR(st.st_mode)) return std::nullopt;
    if (!S_ISREG(st.st_mode)) return "ce n'est pas un fichier ordinaire";
    const std::string name = fsx::file_name(there);
    const std::string folder = fsx::parent(there);
    for (const std::string& corpus : corpora) {
        const std::string own = fsx::resolve(corpus);
        std::error_code ec;
        if (std::filesystem::equivalent(own, there, ec))
            return "c'est le corpus d'une analyse, que ses programmes lisent";
    }
    if (isInstallationFolder(folder.empty() ? fsx::current_directory() : folder))
        return "c'est un fichier du dossier des programmes, que les programmes lisent ou écrivent";
    const bool inAnalysisFolder = isAnalysisFolderName(fsx::file_name(folder));
    if (!inAnalysisFolder && !isCorpusFolder(folder)) return std::nullopt;
    // In an analysis folder every name of a step's files ("B1_donn",
    // "C2_PROFp.121", "B_dim") is a result of the analysis.
    if (isAnalysisName(name, inAnalysisFolder))
        return "c'est un fichier de l'analyse de ce corpus, que ses programmes lisent ou ont écrit";
    return std::nullopt;
}

}  // namespace tvr::analysis_files
