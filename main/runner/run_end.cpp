#include "run_end.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "launch_commands.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "run_preparation.h"
#include "stage_table.h"
#include "stages/common/protocol.h"

namespace runner {

namespace {

bool readWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(fsx::resolve(path), std::ios::binary);
    if (!in) return false;
    // In blocks rather than a character at a time: the report of a large
    // corpus runs to megabytes, and the runs' reports grow with every run.
    bytes.clear();
    char block[65536];
    while (in.read(block, sizeof block) || in.gcount() > 0)
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

// The status text as the user reads it: UTF-8, lines ended by "\n", no
// line end at the end.
std::string statusText(const std::string& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return cp1252::to_utf8(text);
}

bool lastWriteTime(const std::string& path, std::filesystem::file_time_type& time) {
    std::error_code ec;
    const std::string found = fsx::resolve(path);
    if (!std::filesystem::is_regular_file(found, ec)) return false;
    time = std::filesystem::last_write_time(found, ec);
    return !ec;
}

}  // namespace

StageStatus VerifierEtape(const std::string& prog) {
    StageStatus status;
    std::string bytes;
    if (!readWholeFile(fsx::join(prog, tvr::protocol::kVerif), bytes)) {
        status.kind = StageStatus::Unreadable;
        status.text =
            "Impossible d'ouvrir le fichier Tvr_verif, il est absent ou utilisé par une autre "
            "application.";
        return status;
    }
    const std::string_view good = tvr::protocol::kNoProblem;
    if (bytes.size() >= good.size() && bytes.compare(0, good.size(), good) == 0) {
        status.kind = StageStatus::Good;
        return status;
    }
    status.kind = StageStatus::Bad;
    status.text = statusText(bytes);
    return status;
}

void deleteReport(const std::string& corpus) {
    fsx::remove(fsx::join(corpus, tvr::protocol::results::kReport));
}

ReportKeeping keepReport(const std::string& corpus) {
    std::string report;
    const std::string reportPath = fsx::join(corpus, tvr::protocol::results::kReport);
    if (!fsx::is_file(reportPath)) return ReportKeeping::NoReport;
    if (!readWholeFile(reportPath, report)) return ReportKeeping::Failed;
    if (report.empty()) return ReportKeeping::NoReport;
    const std::string runsPath = fsx::join(corpus, tvr::protocol::results::kReportRuns);
    std::string runs;
    if (fsx::is_file(runsPath) && !readWholeFile(runsPath, runs)) return ReportKeeping::Failed;
    if (!runs.empty() && runs.back() != '\n') runs += kLineEnd;
    runs += report;
    if (runs.back() != '\n') runs += kLineEnd;
    return fsx::replace_file(runsPath, runs) ? ReportKeeping::Kept : ReportKeeping::Failed;
}

std::string reportKeepingFailure(const std::string& corpus) {
    return "### Le rapport de l'analyse n'a pas pu être ajouté au fichier " +
           fsx::join(corpus, tvr::protocol::results::kReportRuns) + " (disque plein ?) : il reste dans " +
           fsx::join(corpus, tvr::protocol::results::kReport) + ".";
}

bool trierDicbNeeded(const std::string& corpus) {
    std::filesystem::file_time_type tri, dicb;
    if (!lastWriteTime(fsx::join(corpus, tvr::protocol::results::kSortedDictionary), tri)) return true;
    if (!lastWriteTime(fsx::join(corpus, tvr::protocol::results::kReducedDictionary), dicb)) return false;
    return dicb > tri;
}

bool TrierDicb(const std::string& source, const std::string& destination) {
    std::ifstream in(fsx::resolve(source), std::ios::binary);
    if (!in) return false;

    // A record of "A3_DICB": number (4), count (4), type, key and a blank (6),
    // the form (at most 19). Lines may end with CR LF.
    struct Record {
        std::string form;  // 20 characters
        std::string count, number, middle;
    };
    std::vector<Record> records;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() < 14) continue;  // not a whole record
        Record r;
        r.number = line.substr(0, 4);
        r.count = line.substr(4, 4);
        r.middle = line.substr(8, 6);
        r.form = line.substr(14, 19);
        r.form.resize(20, ' ');
        records.push_back(std::move(r));
    }
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        // std::string compares char_traits<char>, which orders as unsigned char.
        return a.form < b.form;
    });

    std::string out;
    out.reserve(records.size() * 36);
    for (const Record& r : records) out += r.form + r.count + r.number + r.middle + kLineEnd;
    if (in.bad()) return false;
    return writeWholeFile(destination, out);
}

bool VerifierAfc(const std::string& corpus, const std::string& c12) {
    // The listing is named as the stages name it: a leading "*" of the
    // identifier is written "$".
    const std::string suffix = summarySelector(c12);
    // The identifier becomes part of a file name that is deleted: never let
    // it lead out of the analysis folder.
    const bool control = std::any_of(suffix.begin(), suffix.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (suffix.empty() || control || suffix.find('/') != std::string::npos ||
        suffix.find('\\') != std::string::npos || suffix.find("..") != std::string::npos)
        return false;
    const std::string name =
        fsx::join(fsx::join(corpus, "&&_0"), std::string(tvr::protocol::results::kAfcListing) + suffix);
    std::ifstream in(fsx::resolve(name), std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line))
        if (line.find("Poids, inerties et pourcentages des colonnes :") != std::string::npos) return false;
    in.close();
    return fsx::remove(name);
}

namespace {

std::string incompleteRunMark(const std::string& corpus) {
    return fsx::join(corpus, tvr::protocol::results::kIncompleteRun);
}

// The place in the run order of the first stage that the plan runs.
std::size_t firstStageRun(const PlanAnalyse& plan) {
    const auto& table = stageTable();
    for (std::size_t i = kFirstStage + 1; i < kLastStage; ++i)
        if (stageSelected(table[i], plan)) return i;
    return kLastStage;
}

// The stage that the mark names; the first one when the mark says nothing
// known, so that only a run from the start clears it.
std::size_t markedStage(const std::string& corpus) {
    std::string bytes;
    if (!readWholeFile(incompleteRunMark(corpus), bytes)) return kFirstStage + 1;
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
    const auto& table = stageTable();
    for (std::size_t i = kFirstStage + 1; i < kLastStage; ++i)
        if (table[i].program == bytes) return i;
    return kFirstStage + 1;
}

}  // namespace

void MarquerAnalyseEnCours(const std::string& corpus, const PlanAnalyse& plan) {
    std::size_t first = std::clamp(firstStageRun(plan), kFirstStage + 1, kLastStage - 1);
    if (AnalyseInterrompue(corpus)) first = std::min(first, markedStage(corpus));
    fsx::replace_file(incompleteRunMark(corpus), std::string(stageTable()[first].program) + kLineEnd);
}

void MarquerAnalyseComplete(const std::string& corpus, const PlanAnalyse& plan) {
    if (AnalyseInterrompue(corpus) && firstStageRun(plan) <= markedStage(corpus))
        fsx::remove(incompleteRunMark(corpus));
}

bool AnalyseInterrompue(const std::string& corpus) { return fsx::exists(incompleteRunMark(corpus)); }

std::string messageAnalyseInterrompue(const std::string& corpus) {
    const char step = stageTable()[markedStage(corpus)].stage->step;
    return "La dernière analyse de ce corpus a été interrompue avant sa fin : ses résultats sont "
           "incomplets et ne sont pas proposés.\nRelancez l'analyse à partir de l'étape " +
           std::string(1, step) + ".";
}

ResultMenus resultMenus(const std::string& corpus) {
    ResultMenus m;
    m.interrompue = AnalyseInterrompue(corpus);
    if (m.interrompue) return m;
    m.triCroise = fsx::is_file(fsx::join(corpus, tvr::protocol::results::kReducedDictionary));
    m.resultats = fsx::is_file(fsx::join(corpus, tvr::protocol::results::kDictionary));
    return m;
}

bool refusedForSize(const std::string& text) {
    const std::string_view heading = tvr::protocol::kStopHeading;
    if (text.compare(0, heading.size(), heading) != 0) return false;
    std::istringstream lines(text.substr(heading.size()));
    for (std::string line; std::getline(lines, line);) {
        for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // "Plus de" and a count: a table of the stage is full.
        for (std::size_t at = line.find("plus de "); at != std::string::npos; at = line.find("plus de ", at + 1))
            if (at + 8 < line.size() && std::isdigit(static_cast<unsigned char>(line[at + 8]))) return true;
        // A file too large for the stage's sort.
        if (line.find("fichier") != std::string::npos && line.find("trop grand") != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace runner
