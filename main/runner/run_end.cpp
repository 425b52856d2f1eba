#include "run_end.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <map>
#include <string_view>
#include <vector>

#include "launch_commands.h"
#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "run_preparation.h"
#include "stage_table.h"
#include "stages/common/protocol.h"
#include "stages/common/seal.h"

namespace runner {

namespace {

bool readWholeFile(const std::string& path, std::string& bytes) {
    fsx::FileRead read = fsx::read_file(path);
    bytes = std::move(read.bytes);
    return read.ok();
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

std::vector<std::string> readNotices(const std::string& prog) {
    std::string bytes;
    std::vector<std::string> notices;
    if (!readWholeFile(fsx::join(prog, tvr::protocol::kNotices), bytes)) return notices;
    std::size_t from = 0;
    while (from < bytes.size()) {
        std::size_t end = bytes.find('\n', from);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) notices.push_back(cp1252::to_utf8(line));
        from = end + 1;
    }
    return notices;
}

std::string failureWithoutStatus(const std::string& prog, std::string_view program) {
    std::string console;
    if (readWholeFile(fsx::join(prog, tvr::protocol::kBatchOutput), console)) {
        // The console is UTF-8 already; the stop is its last heading and the
        // lines after it.
        const std::size_t at = console.rfind(tvr::protocol::kStopHeading);
        if (at != std::string::npos && (at == 0 || console[at - 1] == '\n')) {
            std::string text;
            for (char c : std::string_view(console).substr(at))
                if (c != '\r') text += c;
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
            if (text.size() > tvr::protocol::kStopHeading.size()) return text;
        }
    }
    const std::string verif = fsx::resolve(fsx::join(prog, tvr::protocol::kVerif));
    if (::access(verif.c_str(), W_OK) != 0 && errno != ENOENT)
        return "### " + std::string(program) + " : le programme a signalé un échec sans pouvoir écrire son message : " +
               "le fichier " + std::string(tvr::protocol::kVerif) + " du dossier des programmes n'est pas modifiable (" +
               fsx::error_reason(errno) + ")";
    return "### " + std::string(program) + " : le programme a signalé un échec sans laisser de message";
}

bool startStageLog(const std::string& path) {
    // A link or a hard-linked copy in its place goes first, so that the
    // emptying never reaches what it leads to. The log is no result: its
    // writes are not the run's whole-file writes.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_nlink > 1) && !S_ISDIR(st.st_mode))
        ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

void keepStageLogOwn(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) startStageLog(path);
        return;
    }
    if (!S_ISREG(st.st_mode) || st.st_nlink > 1) startStageLog(path);
}

bool appendToStageLog(const std::string& path, std::string_view bytes) {
    keepStageLogOwn(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && ok;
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

std::optional<std::string> resultsMissing(const std::string& corpus, ReportKeeping kept) {
    if (!fsx::is_directory(corpus))
        return "### Le dossier du corpus " + corpus + " n'existe plus : les résultats de l'analyse sont perdus.";
    if (kept != ReportKeeping::Kept)
        return "### Le rapport de l'analyse a disparu du dossier du corpus " + corpus +
               " avant d'être ajouté au fichier " + std::string(tvr::protocol::results::kReportRuns) +
               " : l'analyse n'est pas complète.";
    return std::nullopt;
}

std::vector<KeptResult> keptResults(const std::string& corpus, const PlanAnalyse& plan, std::size_t stage,
                                    std::filesystem::file_time_type since) {
    using tvr::protocol::Ending;
    using tvr::protocol::Place;
    std::vector<KeptResult> found;
    const tvr::protocol::StageKept* kept = tvr::protocol::find_kept_files(stageTable()[stage].stage->code);
    if (!kept) return found;
    // The analysis folder as the stages name it: column 6 of the line "B1",
    // the last character of B11's field.
    const std::string analysis = std::string(tvr::protocol::kAnalysisMark) + std::to_string(plan.B11).back();
    const std::string identifier = summarySelector(plan.C12);
    // Each folder is listed once, however many of the stage's files lie in it.
    std::map<std::string, std::vector<std::filesystem::directory_entry>> listed;
    const auto listing = [&](const std::string& folder) -> const std::vector<std::filesystem::directory_entry>& {
        auto [at, fresh] = listed.try_emplace(folder);
        if (fresh) {
            std::error_code ec;
            for (std::filesystem::directory_iterator it(fsx::resolve(folder), ec), end; !ec && it != end;
                 it.increment(ec))
                at->second.push_back(*it);
        }
        return at->second;
    };
    for (const tvr::protocol::KeptFile& file : kept->files) {
        if (file.name.empty()) continue;
        const std::string sub = file.place == Place::Corpus     ? std::string()
                                : file.place == Place::Analysis ? analysis
                                                                : std::string("&&_base");
        const std::string folder = sub.empty() ? corpus : fsx::join(corpus, sub);
        const std::string name = std::string(file.name) + (file.ending == Ending::Identifier ? identifier : "");
        for (const std::filesystem::directory_entry& it : listing(folder)) {
            const std::string entry = it.path().filename().string();
            const bool named = file.ending == Ending::Any
                                   ? entry.size() > name.size() &&
                                         fsx::same_name_ignoring_case(entry.substr(0, name.size()), name)
                                   : fsx::same_name_ignoring_case(entry, name);
            std::error_code ignored;
            if (!named || !it.is_regular_file(ignored) || it.last_write_time(ignored) < since) continue;
            found.push_back({stage, sub.empty() ? entry : sub + "/" + entry, it.path().string()});
        }
    }
    return found;
}

FileStamps stampsOf(const std::vector<KeptResult>& files) {
    FileStamps stamps;
    for (const KeptResult& k : files) {
        struct stat st {};
        if (::stat(k.path.c_str(), &st) != 0) continue;
        FileStamp& f = stamps[k.path];
        f.device = static_cast<std::uint64_t>(st.st_dev);
        f.inode = static_cast<std::uint64_t>(st.st_ino);
        f.size = static_cast<std::int64_t>(st.st_size);
        f.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        f.changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    }
    return stamps;
}

std::vector<KeptResult> writtenSince(const std::vector<KeptResult>& now, const FileStamps& before) {
    const FileStamps stamps = stampsOf(now);
    std::vector<KeptResult> written;
    for (const KeptResult& k : now) {
        const auto was = before.find(k.path);
        const auto is = stamps.find(k.path);
        if (was == before.end() || is == stamps.end() || !(was->second == is->second)) written.push_back(k);
    }
    return written;
}

std::optional<LostResults> lostResults(const std::string& corpus, const std::vector<KeptResult>& kept,
                                       LostWhen when) {
    std::vector<const KeptResult*> lost;
    for (const KeptResult& k : kept) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(k.path, ec)) lost.push_back(&k);
    }
    if (lost.empty()) return std::nullopt;
    // In run order, then by name: the first ones named are the step to run again.
    std::sort(lost.begin(), lost.end(), [](const KeptResult* a, const KeptResult* b) {
        return a->stage != b->stage ? a->stage < b->stage : a->shown < b->shown;
    });
    LostResults r;
    r.stage = lost.front()->stage;
    constexpr std::size_t kNamed = 4;
    std::string names;
    for (std::size_t i = 0; i < lost.size() && i < kNamed; ++i) names += (i == 0 ? "" : ", ") + lost[i]->shown;
    if (lost.size() > kNamed) names += " et " + std::to_string(lost.size() - kNamed) + " autres";
    const std::string step(1, tvr::run_mark::stepOfStage(r.stage));
    const bool atTheEnd = when == LostWhen::AtTheEnd;
    r.message = "### " + std::to_string(lost.size()) +
                (lost.size() == 1 ? atTheEnd ? " fichier de résultats écrit par l'analyse a disparu"
                                             : " fichier de résultats a disparu"
                 : atTheEnd ? " fichiers de résultats écrits par l'analyse ont disparu"
                            : " fichiers de résultats ont disparu") +
                " du dossier du corpus " + corpus + (atTheEnd ? " avant sa fin (" : " pendant l'analyse (") + names +
                ") : l'analyse n'est pas complète. Relancez-la à partir de l'étape " + step + ".";
    return r;
}

namespace {

// The text of "A3_Tri" made from the dictionary of reduced forms `source`;
// nullopt when it cannot be read (the reason in `reason`).
std::optional<std::string> sortedDicbText(const std::string& source, std::string* reason) {
    const fsx::FileRead read = fsx::read_file(source);
    if (!read.ok()) {
        if (reason) *reason = fsx::read_fault_reason(read);
        return std::nullopt;
    }
    // A record of "A3_DICB": number (4), count (4), type, key and a blank (6),
    // the form (at most 19). Lines may end with CR LF. Each record is kept as
    // a view of the bytes read, with its form padded to 20 characters as the
    // sort key: some thousands of records, sorted without a string each.
    struct Record {
        std::array<char, 20> form;
        std::string_view line;
    };
    std::vector<Record> records;
    const std::string_view bytes = read.bytes;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() < 14) continue;  // not a whole record
        Record r{};
        r.form.fill(' ');
        const std::string_view form = line.substr(14, 19);
        std::copy(form.begin(), form.end(), r.form.begin());
        r.line = line;
        records.push_back(r);
    }
    // memcmp orders as unsigned char, as the forms are ordered everywhere.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return std::memcmp(a.form.data(), b.form.data(), a.form.size()) < 0;
    });

    std::string out;
    out.reserve(records.size() * 36);
    for (const Record& r : records) {
        out.append(r.form.data(), r.form.size());
        out += r.line.substr(4, 4);  // the count
        out += r.line.substr(0, 4);  // the number
        out += r.line.substr(8, 6);  // type, key and blank
        out += kLineEnd;
    }
    return out;
}

}  // namespace

bool trierDicbNeeded(const std::string& corpus) {
    const std::string tri = fsx::join(corpus, tvr::protocol::results::kSortedDictionary);
    if (!fsx::exists(tri)) return true;
    const std::string dicb = fsx::join(corpus, tvr::protocol::results::kReducedDictionary);
    if (!fsx::exists(dicb)) return false;
    // By its bytes, never its time: a file cut, changed or copied from
    // another analysis is made again, and one left as it was is not
    // written again.
    const std::optional<std::string> sorted = sortedDicbText(dicb, nullptr);
    if (!sorted) return true;
    const fsx::FileRead there = fsx::read_file(tri);
    return !there.ok() || there.bytes != *sorted;
}

bool TrierDicb(const std::string& source, const std::string& destination, std::string* reason) {
    const std::optional<std::string> out = sortedDicbText(source, reason);
    if (!out) return false;
    int error = 0;
    if (fsx::replace_file(destination, *out, &error)) return true;
    if (reason) *reason = fsx::error_reason(error);
    return false;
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
    // A listing that cannot be read, or that is not the one its stage
    // wrote, is left as it is: the viewer names it.
    if (io::seal::fault_of(name)) return false;
    bool whole = false;
    const fsx::FileRead listing = fsx::find_in_file(name, "Poids, inerties et pourcentages des colonnes :", whole);
    if (!listing.ok() || whole) return false;
    return fsx::remove(name);
}

std::size_t markWhileRunning(const Mark& found, std::size_t stage) {
    return found ? std::min(found->stage, stage) : stage;
}

std::optional<std::size_t> markAfterGoodRun(const Mark& found, std::size_t first, std::size_t last) {
    // A good run rewrote the stages first to last from whole files: a mark
    // among them is healed; one before them (files it never rewrote) or
    // after them (a later step it did not reach) stays. Every good run ends
    // with Tvr_Fin, so a mark of Tvr_Fin is always healed.
    if (!found || found->stage == kLastStage) return std::nullopt;
    if (first != 0 && found->stage >= first && found->stage <= last) return std::nullopt;
    return found->stage;
}

namespace {

std::string markFailure(int error) {
    return "### Impossible d'écrire le fichier " + std::string(tvr::protocol::results::kIncompleteRun) +
           " dans le dossier du corpus" + (error != 0 ? " (" + fsx::error_reason(error) + ")" : "") +
           " : l'analyse ne peut pas continuer.";
}

// The stops that this process could not write into a corpus folder's mark
// (nothing can be written there any more), by folder: what it tells of that
// folder gives their cause while the mark there still names their stage or
// a later one.
std::map<std::string, tvr::run_mark::Interruption>& stopsNotMarked() {
    static std::map<std::string, tvr::run_mark::Interruption> stops;
    return stops;
}

std::string folderKey(const std::string& corpus) {
    std::error_code ec;
    std::string key = std::filesystem::weakly_canonical(fsx::resolve(corpus), ec).string();
    if (ec) key = corpus;
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

// The mark of `corpus` as this process knows it.
Mark markKnown(const std::string& corpus) {
    Mark mark = tvr::run_mark::read(corpus);
    const auto stop = stopsNotMarked().find(folderKey(corpus));
    if (mark && !mark->stopped && mark->unreadable.empty() && stop != stopsNotMarked().end() &&
        stop->second.stage <= mark->stage)
        return stop->second;
    return mark;
}

}  // namespace

std::optional<std::string> setMark(const std::string& corpus, std::optional<std::size_t> stage) {
    int error = 0;
    if (stage ? tvr::run_mark::write(corpus, *stage, &error) : tvr::run_mark::clear(corpus)) {
        stopsNotMarked().erase(folderKey(corpus));
        return std::nullopt;
    }
    return markFailure(error);
}

std::optional<std::string> setMark(const std::string& corpus, const tvr::run_mark::Interruption& mark) {
    int error = 0;
    if (tvr::run_mark::write(corpus, mark, &error)) {
        stopsNotMarked().erase(folderKey(corpus));
        return std::nullopt;
    }
    if (mark.stopped && !mark.message.empty()) stopsNotMarked()[folderKey(corpus)] = mark;
    return markFailure(error);
}

std::string stepsWithResults(const std::string& corpus, std::string_view corpusFile) {
    bool found[4] = {false, false, false, false};
    for (const std::string& folder : {corpus, fsx::join(corpus, "&&_0")}) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(fsx::resolve(folder), ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (fsx::same_name_ignoring_case(name, corpusFile)) continue;
            if (const char step = tvr::run_mark::stepOfFile(name)) found[step - 'A'] = true;
        }
    }
    std::string steps;
    for (int i = 0; i < 4; ++i)
        if (found[i]) steps += static_cast<char>('A' + i);
    return steps;
}

std::string stageStopMessage(const std::string& text) {
    const std::string heading = std::string(tvr::protocol::kStopHeading) + "\n";
    if (text.compare(0, heading.size(), heading) != 0) return {};
    return text.substr(heading.size());
}

bool AnalyseInterrompue(const std::string& corpus) { return tvr::run_mark::read(corpus).has_value(); }

bool AnalyseInterrompue(const std::string& corpus, const std::string& c12) {
    const Mark mark = tvr::run_mark::read(corpus);
    return mark && tvr::run_mark::concerns(*mark, summarySelector(c12));
}

namespace {
std::string interruptedMessage(const std::string& corpus, const PlanAnalyse* plan);
}  // namespace

tvr::run_mark::SmallCorpusFacts smallCorpusFacts(const std::string& corpus, const PlanAnalyse& plan) {
    return tvr::run_mark::smallCorpusFactsOf(corpus, plan);
}

std::string messageAnalyseInterrompue(const std::string& corpus) { return interruptedMessage(corpus, nullptr); }

std::string messageAnalyseInterrompue(const std::string& corpus, const PlanAnalyse& plan) {
    return interruptedMessage(corpus, &plan);
}

namespace {

std::string interruptedMessage(const std::string& corpus, const PlanAnalyse* plan) {
    const Mark mark = markKnown(corpus);
    if (!mark) return {};
    // What is known of the run only counts for the run this plan made.
    const tvr::run_mark::SmallCorpusFacts facts =
        plan ? smallCorpusFacts(corpus, *plan) : tvr::run_mark::SmallCorpusFacts{};
    const std::string state = tvr::run_mark::resultsState(*mark);
    std::string offered;
    // Offered are the steps before the one to run again from, which the
    // last sentence names.
    const char notWhole = tvr::run_mark::firstStepNotWhole(*mark);
    // A treatment's mark withholds that treatment alone, whatever step its
    // stop names: the viewer offers the others, as the sentence says.
    if (!mark->treatment.empty() && mark->unreadable.empty()) {
        offered = notWhole >= 'C' && tvr::run_mark::classificationWholeAtStop(*mark)
                      ? "Ses classes restent proposées ; son analyse factorielle manque, et ses résultats de "
                        "l'étape D " + state + "."
                  : mark->step == 'C' || notWhole < 'C' ? "Ses résultats ne sont pas proposés : ils " + state + "."
                                                        : "Ses résultats de l'étape D " + state + ".";
        if (notWhole < 'C') offered += " Les autres traitements de ce corpus restent proposés.";
        return tvr::run_mark::interruptedSentence(*mark) + "\n" + offered + "\n" +
               tvr::run_mark::restartSentence(*mark, facts);
    }
    switch (notWhole) {
        case 'A':
            offered = "Ses résultats ne sont pas proposés : ils " + state + ".";
            break;
        case 'B':
            offered = "Seuls les résultats de l'étape A sont proposés : ceux des étapes suivantes " + state + ".";
            break;
        case 'C':
            offered = "Seuls les résultats des étapes A et B sont proposés : ceux des étapes C et D " + state + ".";
            break;
        default:
            offered = "Seuls les résultats des étapes A à C sont proposés : ceux de l'étape D " + state + ".";
            break;
    }
    return tvr::run_mark::interruptedSentence(*mark) + "\n" + offered + "\n" + tvr::run_mark::restartSentence(*mark, facts);
}

}  // namespace

namespace {

// Whether the mark is a stop of Tvr_B1, whose files every later step reads
// (the cross-sorts too): until a run starts it again, no run of a later
// step can be made. (A run of a later step after step A left incomplete
// stops before Tvr_C1 and is offered step A; after a stop of the tables or
// the classification of step B, a run is judged by the seals of what it
// reads.)
bool stopOfSharedSteps(const Mark& mark) {
    const tvr::StageInfo* b1 = tvr::protocol::find_stage("B1");
    return mark && mark->stopped && mark->unreadable.empty() && mark->treatment.empty() &&
           mark->stage == static_cast<std::size_t>(b1 - tvr::protocol::kStages.data()) &&
           tvr::run_mark::firstStepNotWhole(*mark) == 'B';
}

}  // namespace

ResultMenus resultMenus(const std::string& corpus) {
    ResultMenus m;
    const Mark mark = tvr::run_mark::read(corpus);
    m.interrompue = mark.has_value();
    const auto offered = [&](std::string_view name) {
        return fsx::is_file(fsx::join(corpus, name)) && tvr::run_mark::fileWhole(mark, name);
    };
    // A cross-sort runs steps C and D on the results of step B.
    m.triCroise = offered(tvr::protocol::results::kReducedDictionary) && !stopOfSharedSteps(mark);
    m.resultats = offered(tvr::protocol::results::kDictionary);
    return m;
}

std::optional<std::string> stoppedStepNotRun(const PlanAnalyse& plan) {
    const std::string corpus = corpusFolder(plan);
    const Mark mark = markKnown(corpus);
    if (!stopOfSharedSteps(mark)) return std::nullopt;
    const auto& table = stageTable();
    std::size_t first = kLastStage;
    for (std::size_t i = kFirstStage + 1; i < kLastStage; ++i)
        if (stageSelected(table[i], plan)) {
            first = i;
            break;
        }
    // A run that starts that stage again, or an earlier one, may mend it.
    if (first <= mark->stage) return std::nullopt;
    const tvr::run_mark::SmallCorpusFacts facts = smallCorpusFacts(corpus, plan);
    return "L'analyse n'est pas lancée. " + tvr::run_mark::interruptedSentence(*mark) + "\n" +
           "Cette analyse ne relance pas Tvr_B1 : les étapes qu'elle lance en liraient les résultats, que "
           "l'étape arrêtée n'a pas écrits.\n" +
           tvr::run_mark::restartSentence(*mark, facts);
}

bool refusedForSize(const std::string& program, const std::string& text) {
    const tvr::StageInfo* stage = tvr::protocol::find_stage(program);
    if (!stage || stage->program != program) return false;
    const tvr::protocol::SizeStop* stop = tvr::protocol::find_size_stop(stage->code);
    const std::string heading = std::string(tvr::protocol::kStopHeading) + "\n";
    return stop && text.compare(0, heading.size(), heading) == 0 &&
           tvr::protocol::is_size_stop_text(*stop, std::string_view(text).substr(heading.size()));
}

}  // namespace runner
