#include "step_b_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "run_request.h"
#include "stages/common/corpus_print.h"
#include "stages/common/protocol.h"
#include "stages/common/seal.h"
#include "stages/common/unit_lengths.h"

namespace runner {

namespace {

constexpr int kTables = tvr::kUnitTables;
constexpr int kLengthened = 9000;  // a table of more u.c. may have been lengthened
constexpr std::size_t kHeadBytes = 1 << 16;

// The lines of a file's bytes, without their CR: views into the bytes, so
// that a table of megabytes is split without a string a line.
std::vector<std::string_view> linesOf(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// A right-aligned integer field; nullopt when it is no number.
std::optional<int> field(std::string_view line, std::size_t from, std::size_t width) {
    if (from >= line.size()) return std::nullopt;
    std::string_view text = line.substr(from, width);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text.remove_prefix(first);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const bool negative = text[0] == '-';
    std::size_t i = negative ? 1 : 0;
    if (i == text.size() || text.size() > 9) return std::nullopt;
    int value = 0;  // at most 9 characters: no overflow
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// `count` values of 4 columns, 20 a line, from line `first` on.
std::optional<std::vector<int>> values4(const std::vector<std::string_view>& lines, std::size_t first,
                                        std::size_t count) {
    std::vector<int> values;
    values.reserve(count);
    for (std::size_t l = first; l < lines.size() && values.size() < count; ++l)
        for (std::size_t at = 0; at < lines[l].size() && values.size() < count; at += 4) {
            const std::optional<int> v = field(lines[l], at, 4);
            if (!v) return std::nullopt;
            values.push_back(*v);
        }
    if (values.size() < count) return std::nullopt;
    return values;
}

// What the analysis records of its last run of Tvr_B1 ("B1_val" of its
// folder, whichever plan ran it): the values it handed on.
struct StepBRecord {
    std::optional<int> mean;      // "$B17": the mean of forms per u.c.e.
    std::optional<int> selected;  // "$B19": the u.c.e. that Tvr_B1 selected
};

StepBRecord readStepBRecord(const std::string& analysis) {
    StepBRecord record;
    const fsx::FileRead read = fsx::read_file(fsx::join(analysis, std::string(tvr::protocol::results::kHandedB)));
    if (!read.ok()) return record;
    for (const std::string_view line : linesOf(read.bytes)) {
        if (line.rfind("$B17", 0) == 0) record.mean = field(line, 24, 5);
        if (line.rfind("$B19", 0) == 0) record.selected = field(line, 24, 5);
    }
    return record;
}

// Why a result file may not be read as this analysis's, as the stages say
// it (UTF-8, its path and the step to run again from), and that step.
struct SealFault {
    std::string text;
    char step = 'B';
};
std::optional<SealFault> sealFault(const std::string& path) {
    const std::optional<std::string> fault = io::seal::fault_of(path);
    if (!fault) return std::nullopt;
    SealFault f;
    f.text = cp1252::to_utf8(fault->substr(fault->rfind("### ", 0) == 0 ? 4 : 0));
    if (!fault->empty() && fault->back() >= 'A' && fault->back() <= 'D') f.step = fault->back();
    // The advice is the message's last line, once for every cause.
    const std::size_t advice = f.text.rfind(" ; relancez l'analyse");
    if (advice != std::string::npos) f.text.erase(advice);
    return f;
}

// The record of the last Tvr_B1 as its stage wrote it for this analysis;
// nothing of one damaged (the stages that read it name it).
StepBRecord stepBRecordOf(const std::string& analysis) {
    const std::string path = fsx::join(analysis, std::string(tvr::protocol::results::kHandedB));
    if (fsx::exists(path) && sealFault(path)) return {};
    return readStepBRecord(analysis);
}

// A run from step B reads the results of step A as they lie: one of them
// damaged or of another analysis stops it in its first stage, and only a
// run from step A mends it. Each such file is a cause, with its step.
void stepAFaults(const std::string& corpus, std::vector<std::string>& causes, char& earliest) {
    for (const tvr::protocol::StageKept& stage : tvr::protocol::kKeptFiles) {
        const tvr::StageInfo* info = tvr::protocol::find_stage(stage.code);
        if (info == nullptr || info->step != 'A') continue;
        for (const tvr::protocol::KeptFile& file : stage.files) {
            if (file.name.empty() || file.place != tvr::protocol::Place::Corpus ||
                file.ending != tvr::protocol::Ending::Exact)
                continue;
            const std::string path = fsx::join(corpus, std::string(file.name));
            if (!fsx::exists(path)) continue;
            if (const std::optional<SealFault> fault = sealFault(path)) {
                causes.push_back(fault->text);
                earliest = std::min(earliest, fault->step);
            }
        }
    }
}

// What the analysis folder holds of one table, or why it cannot be read.
struct FolderTable {
    bool absent = false;  // a file of the table is not there
    std::string absentName;  // the first of them
    std::string fault;    // the file unreadable or damaged, with its name
    char faultStep = 'B';  // the step to run again from for it
    int length = 0;     // "B2_donn." first record, its fourth value
    int uce = 0;        // "B2_nuce.": the u.c.e. it covers
    int units = 0;      // and its highest u.c.
    int classified = 0;  // the highest u.c. that "B3_rcdh." classifies
};

// The step of the stage that writes a table of step B ("B2_nuce.1").
char writerStep(const std::string& name) {
    const tvr::protocol::KeptFileOf kept = tvr::protocol::find_kept_file(name);
    const tvr::StageInfo* stage = kept.stage ? tvr::protocol::find_stage(kept.stage->code) : nullptr;
    return stage ? stage->step : 'B';
}

FolderTable readTable(const std::string& analysis, char k) {
    FolderTable t;
    const std::string digit(1, k);
    fsx::FileRead read;  // the file that the lines read are views of
    // `head`: only the file's first lines are wanted; `lines` are then the
    // whole lines of its first bytes, and `more` says that others follow.
    const auto readLines = [&](const std::string& name, std::vector<std::string_view>& lines,
                               bool head = false, bool* more = nullptr) {
        const std::string path = fsx::join(analysis, name);
        // A file that is not as its stage wrote it for this analysis is named
        // as the stages name it, before anything is read from it.
        if (fsx::exists(path)) {
            if (const std::optional<SealFault> sealed = sealFault(path)) {
                t.fault = sealed->text;
                t.faultStep = sealed->step;
                return false;
            }
        }
        read = head ? fsx::read_file_head(path, kHeadBytes) : fsx::read_file(path);
        if (read.fault == fsx::ReadFault::Absent) {
            t.absent = true;
            t.absentName = name;
        }
        else if (!read.ok()) t.fault = "fichier " + name + " illisible (" + fsx::read_fault_reason(read) + ")";
        else if (!head || static_cast<std::int64_t>(read.bytes.size()) == read.size) lines = linesOf(read.bytes);
        else {
            *more = true;
            lines = linesOf(std::string_view(read.bytes).substr(0, read.bytes.rfind('\n') + 1));
        }
        return !t.absent && t.fault.empty();
    };
    // A damaged table is named with its path and the step that writes it:
    // the stages would stop on it too, and a run from that step mends it.
    const auto damaged = [&](const std::string& name) {
        t.fault = "fichier " + name + " endommagé : " + fsx::join(analysis, name) +
                  " ; relancez l'analyse depuis l'étape " + std::string(1, writerStep(name));
    };
    std::vector<std::string_view> lines;
    const std::string donn = "B2_donn." + digit, nuce = "B2_nuce." + digit, rcdh = "B3_rcdh." + digit;
    // Of the table (megabytes) only its head counts here: its first line
    // and that another follows. Read whole when its first bytes do not
    // settle it.
    bool more = false;
    if (!readLines(donn, lines, true, &more)) return t;
    std::optional<std::vector<int>> head = values4(lines, 0, 4);
    if (more && (!head || lines.empty())) {
        more = false;
        if (!readLines(donn, lines)) return t;
        head = values4(lines, 0, 4);
    }
    if (!head || lines.size() + (more ? 1 : 0) < 2) {
        damaged(donn);
        return t;
    }
    t.length = (*head)[3];
    if (!readLines(nuce, lines)) return t;
    const std::optional<int> count = lines.empty() ? std::nullopt : field(lines[0], 0, 4);
    const std::optional<std::vector<int>> ucs =
        count && *count > 0 ? values4(lines, 0, static_cast<std::size_t>(*count) + 1) : std::nullopt;
    if (!ucs) {
        damaged(nuce);
        return t;
    }
    t.uce = *count;
    t.units = *std::max_element(ucs->begin() + 1, ucs->end());
    if (!readLines(rcdh, lines)) return t;
    const std::optional<int> pairs = lines.empty() ? std::nullopt : field(lines[0], 0, 4);
    const std::optional<std::vector<int>> classified =
        pairs && *pairs >= 0 ? values4(lines, 1, 2 * static_cast<std::size_t>(*pairs)) : std::nullopt;
    if (!classified) {
        damaged(rcdh);
        return t;
    }
    for (std::size_t i = 0; i < classified->size(); i += 2) t.classified = std::max(t.classified, (*classified)[i]);
    return t;
}

std::string shownIdentifier(const std::string& c12) {
    std::string shown;
    for (std::size_t i = 0; i < c12.size() && i < 3; ++i) shown += (i ? "." : "") + std::string(1, c12[i]);
    return shown;
}

bool isTableDigit(char c) { return c >= '1' && c <= '9'; }

// "1 mot", "12 mots".
std::string words(int n) { return std::to_string(n) + (n == 1 || n == -1 ? " mot" : " mots"); }

}  // namespace

namespace {

// A setting of steps A and B that the tables of step B depend on.
struct Setting {
    const char* name;
    const char* label;  // as the message names it
    int PlanAnalyse::*value;
};

// An operation of steps A and B, its settings and the result file that each
// of its runs writes again (the newest of them counts).
struct OperationSettings {
    const char* code;
    char step;
    int PlanAnalyse::*flag;
    bool inAnalysisFolder;
    std::vector<std::string> results;
    std::vector<Setting> settings;
    bool crossSortReads;  // a cross-sort crosses its results too
};

// The unit lengths B21 to B28 are not here: each table's own first record
// says the length it was made with.
const std::vector<OperationSettings>& operationSettings() {
    using P = PlanAnalyse;
    static const std::vector<OperationSettings> table = {
        {"A1", 'A', &P::OperationA1, false, {"A1_STC"},
         {{"A11", "transformation des majuscules en minuscules", &P::A11},
          {"A12", "marquage des fins de lignes", &P::A12},
          {"A13", "traitement des lignes 'moins-étoile'", &P::A13}},
         true},
        {"A2", 'A', &P::OperationA2, false, {"A2_DICO"},
         {{"A21", "traitement des formes", &P::A21}, {"A22", "sélection des formes par clé", &P::A22}},
         true},
        {"A3", 'A', &P::OperationA3, false, {"A3_is"},
         {{"A31", "fréquence minimale d'une forme analysée", &P::A31},
          {"A32", "fréquence minimale d'un mot étoilé", &P::A32},
          {"A33", "fréquence maximale d'une forme analysée", &P::A33}},
         true},
        {"B1", 'B', &P::OperationB1, true, {"B1_dim"},
         {{"B11", "numéro d'analyse", &P::B11},
          {"B12", "fréquence minimale d'une forme analysée", &P::B12},
          {"B13", "fréquence maximale d'une forme analysée", &P::B13},
          {"B14", "fréquence minimale d'un mot étoilé", &P::B14},
          {"B15", "caractère marquant la fin d'une u.c.e.", &P::B15},
          {"B16", "nombre d'occurrences par u.c.e.", &P::B16},
          {"B17", "nombre minimal de formes pour retenir une u.c.e.", &P::B17}},
         true},
        {"B3", 'B', &P::OperationB3, true,
         {"B3_rcdh.1", "B3_rcdh.2", "B3_rcdh.3", "B3_rcdh.4", "B3_rcdh.5", "B3_rcdh.6", "B3_rcdh.7", "B3_rcdh.8"},
         {{"B31", "nombre de classes terminales par classification", &P::B31},
          {"B32", "fréquence minimale d'une forme analysée", &P::B32}},
         false},
    };
    return table;
}

std::string settingValues(const OperationSettings& op, const PlanAnalyse& plan) {
    std::string text;
    for (const Setting& s : op.settings) text += (text.empty() ? "" : " ") + std::to_string(plan.*(s.value));
    return text;
}

// The record names the results of each operation by their content: per
// operation, the settings of the run that made them and the seals (size and
// hash, as the stages record them in "Tvr_sceaux") of its result files as
// that run left them. The settings stand for the results while those seals
// are the ones the folder's table gives now, whatever the files' times: a
// copy, a move or a restored backup of the corpus folder reads as the
// original, and results that another run made since are unknown. The line
// "corpus" holds the print of the corpus that step A read.
//
// Its last line, "controle", holds the print of the bytes before it: a
// record cut or with a byte changed is told as damaged, never read as
// settings. A record of the version before ("reglages 2") has no check; one
// of the version before it ("Tvr_reglages_AB" without heading) held, per
// operation, the settings that its last run prepared ("pending") and those
// of the results made before it ("made"), told apart by file times: both
// equal, or made before the record (the first run), they stand; two that
// differ tell nothing. Either is read line by line: a line that is none of
// theirs tells damage.
constexpr std::string_view kRecordHeading = "reglages 3";
constexpr std::string_view kPreviousHeading = "reglages 2";
constexpr std::string_view kCheckLine = "controle";
constexpr std::string_view kCorpusLine = tvr::protocol::results::kCorpusPrintLine;

struct SettingsEntry {
    std::string settings;  // the values, blank-separated
    std::string seals;     // "name:size:hash" blank-separated; empty in an older record
    bool older = false;    // read from an older record
    std::string pending;   // older record: the settings its last run prepared
};
struct SettingsRecord {
    enum State { Absent, Whole, Damaged } state = Absent;
    bool checked = false;  // of this version's form, with its check
    std::map<std::string, SettingsEntry> entries;
    std::string corpusPrint;  // "size:hash" of the corpus step A read, when known
    std::string corpusName;   // its file's name, when known (after the print)
};

// The print of the record's bytes that its line "controle" holds.
std::string recordCheck(std::string_view bytes) {
    io::seal::StreamHash hash;
    hash.update(bytes.data(), bytes.size());
    return tvr::corpus_print::text(static_cast<std::int64_t>(bytes.size()), hash.digest());
}

bool isOperationCode(std::string_view code) {
    for (const OperationSettings& op : operationSettings())
        if (code == op.code) return true;
    return false;
}

// Settings as a record writes them: figures and blanks.
bool isSettingsText(std::string_view text) {
    return text.find_first_not_of("0123456789- ") == std::string_view::npos;
}

SettingsRecord readSettings(const std::string& analysis) {
    SettingsRecord record;
    const fsx::FileRead read = fsx::read_file(fsx::join(analysis, std::string(kStepsABSettings)));
    if (read.fault == fsx::ReadFault::Absent) return record;
    const auto damaged = [&record] {
        record.state = SettingsRecord::Damaged;
        record.entries.clear();
        record.corpusPrint.clear();
        return record;
    };
    if (!read.ok()) return damaged();
    std::string_view bytes = read.bytes;
    const std::vector<std::string_view> all = linesOf(bytes);
    if (all.empty()) return damaged();
    record.checked = all[0] == kRecordHeading;
    if (record.checked) {
        // The check: the last line, over every byte before it.
        const std::size_t last = bytes.rfind(std::string(kCheckLine) + "\t");
        if (last == std::string_view::npos || (last > 0 && bytes[last - 1] != '\n')) return damaged();
        std::string_view line = bytes.substr(last + kCheckLine.size() + 1);
        if (line.size() < 2 || line.substr(line.size() - 2) != "\r\n") return damaged();
        line.remove_suffix(2);
        if (line != recordCheck(bytes.substr(0, last))) return damaged();
        bytes = bytes.substr(0, last);
    }
    const std::vector<std::string_view> lines = linesOf(bytes);
    const bool older = !record.checked && lines[0] != kPreviousHeading;
    for (std::size_t l = older ? 0 : 1; l < lines.size(); ++l) {
        const std::string_view line = lines[l];
        const std::size_t tab1 = line.find('\t');
        if (tab1 == std::string_view::npos) {
            if (line.empty() && l + 1 == lines.size()) continue;
            return damaged();
        }
        const std::string_view code = line.substr(0, tab1);
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        const std::string_view second =
            line.substr(tab1 + 1, tab2 == std::string_view::npos ? std::string_view::npos : tab2 - tab1 - 1);
        const std::string_view third = tab2 == std::string_view::npos ? std::string_view() : line.substr(tab2 + 1);
        if (!older && code == kCorpusLine) {
            record.corpusPrint = std::string(second);
            record.corpusName = std::string(third.substr(0, third.find('\t')));
            continue;
        }
        if (tab2 == std::string_view::npos || !isOperationCode(code) || !isSettingsText(second) ||
            (older && !isSettingsText(third)))
            return damaged();
        SettingsEntry& e = record.entries[std::string(code)];
        e.older = older;
        if (older) {
            e.pending = std::string(second);
            e.settings = std::string(third);
        } else {
            e.settings = std::string(second);
            e.seals = std::string(third);
        }
    }
    record.state = SettingsRecord::Whole;
    return record;
}

// The seal table of the corpus folder as it is now; nullopt without one.
std::optional<io::seal::Table> sealTable(const std::string& corpus) {
    const fsx::FileRead table = fsx::read_file(fsx::join(corpus, std::string(tvr::protocol::results::kSeals)));
    if (!table.ok()) return std::nullopt;
    return io::seal::parse_table(table.bytes);
}

std::string printOf(std::int64_t size, std::uint64_t hash) { return tvr::corpus_print::text(size, hash); }

// The content of the operation's results as the folder holds them now: each
// by the seal its stage recorded (the same for a file copied, moved, touched
// or gone since), else, in a folder without seals, by its bytes; a result
// not sealed in a folder with seals, or neither sealed nor there, is left
// out. Empty when none is.
std::string resultSeals(const OperationSettings& op, const std::string& corpus, const std::string& analysis,
                        const std::optional<io::seal::Table>& seals) {
    std::string text;
    const std::string prefix = op.inAnalysisFolder ? fsx::file_name(analysis) + "/" : std::string();
    for (const std::string& name : op.results) {
        std::string print;
        if (const io::seal::Entry* e = seals ? seals->find(prefix + name) : nullptr) {
            print = printOf(e->size, e->hash);
        } else {
            // A file that no stage of the folder's analysis sealed (left by
            // a later run over which a backup was put back) is none of the
            // results the record speaks of.
            if (seals) continue;
            std::int64_t size = 0;
            std::uint64_t hash = 0;
            const std::string path = fsx::join(op.inAnalysisFolder ? analysis : corpus, name);
            if (!fsx::is_file(path)) continue;
            print = io::seal::hash_file(fsx::resolve(path), size, hash) ? printOf(size, hash) : "illisible";
        }
        text += (text.empty() ? "" : " ") + name + ":" + print;
    }
    return text;
}

// The settings with which the operation's results there were made; empty
// when nothing tells.
std::string madeWith(const SettingsRecord& record, const OperationSettings& op, const std::string& corpus,
                     const std::string& analysis, const std::optional<io::seal::Table>& seals) {
    const auto entry = record.entries.find(op.code);
    if (entry == record.entries.end()) return {};
    const SettingsEntry& e = entry->second;
    if (e.older) {
        if (e.settings.empty() || e.pending == e.settings) return e.pending;
        return {};
    }
    return e.seals == resultSeals(op, corpus, analysis, seals) ? e.settings : std::string();
}

// Whether the operation has results there (present, or sealed as gone).
bool hasResults(const OperationSettings& op, const std::string& corpus, const std::string& analysis,
                const std::optional<io::seal::Table>& seals) {
    return !resultSeals(op, corpus, analysis, seals).empty();
}

std::vector<int> numbers(const std::string& text) {
    std::vector<int> values;
    std::istringstream in(text);
    for (int v = 0; in >> v;) values.push_back(v);
    return values;
}

// The settings that the simplified form shows as a box to tick, in its own
// words: a user of that form changed the box, not the codes below it.
struct TickedBox {
    const char* op;
    const char* caption;
    bool (*ticked)(const std::vector<int>& settings);
};
const TickedBox kTickedBoxes[] = {
    {"A1", "Prendre les lignes du texte comme u.c.e.", [](const std::vector<int>& v) { return v[1] == 3; }},
    {"A2", "Lemmatisation", [](const std::vector<int>& v) { return v[0] == 3 && v[1] == 0; }},
};

std::vector<int> planSettings(const OperationSettings& op, const PlanAnalyse& plan) {
    std::vector<int> values;
    for (const Setting& s : op.settings) values.push_back(plan.*(s.value));
    return values;
}

std::string settingCodes(const OperationSettings& op) {
    return std::string(op.settings.front().name) + (op.settings.size() == 2 ? ", " : " à ") +
           op.settings.back().name;
}

// Why nothing tells the settings of an operation's results: the record is
// not there (deleted, or the analysis made before it), damaged, older than
// the results (an earlier copy put back, or results made since by a run
// that did not note them), or the operation's run noted nothing.
enum class Untold { Absent, AbsentEarlierVersion, Damaged, OtherAnalysis, Older, NotNoted };

// Whether the record is of another analysis than the one in the folder:
// the results its settings of step A name (by their seals) are not those
// there, which no run of step B changes (another analysis's record put in
// its place, or one of an earlier analysis of the corpus).
bool recordOfAnotherAnalysis(const SettingsRecord& record, const std::string& corpus, const std::string& analysis,
                             const std::optional<io::seal::Table>& seals) {
    if (record.state != SettingsRecord::Whole) return false;
    for (const OperationSettings& op : operationSettings()) {
        if (std::string_view(op.code) != "A1") continue;
        const auto e = record.entries.find(op.code);
        return e != record.entries.end() && !e->second.older && hasResults(op, corpus, analysis, seals) &&
               madeWith(record, op, corpus, analysis, seals).empty();
    }
    return false;
}

Untold untoldCause(const SettingsRecord& record, const OperationSettings& op, const std::string& analysis,
                   bool otherAnalysis) {
    if (otherAnalysis) return Untold::OtherAnalysis;
    if (record.state == SettingsRecord::Absent)
        // Every version that leaves "B1_val" notes its settings too: without
        // it, the analysis may have been made before the record.
        return fsx::exists(fsx::join(analysis, std::string(tvr::protocol::results::kHandedB)))
                   ? Untold::Absent
                   : Untold::AbsentEarlierVersion;
    if (record.state == SettingsRecord::Damaged) return Untold::Damaged;
    const auto entry = record.entries.find(op.code);
    if (entry != record.entries.end() && !entry->second.older) return Untold::Older;
    return Untold::NotNoted;
}

std::string untoldText(Untold cause, const std::string& analysis) {
    const std::string record = fsx::file_name(analysis) + "/" + std::string(kStepsABSettings);
    switch (cause) {
        case Untold::Absent:
            return "le fichier " + record + ", où l'étape B note les réglages avec lesquels elle fait ses "
                   "résultats, n'est pas dans le dossier : rien ne dit avec lesquels la dernière étape B a fait "
                   "les siens";
        case Untold::AbsentEarlierVersion:
            return "la dernière étape B ne les a pas notés (version antérieure de Tavelor), rien ne dit avec "
                   "lesquels elle a fait ses résultats";
        case Untold::Damaged:
            return "le fichier " + record + ", où l'étape B note les réglages avec lesquels elle fait ses "
                   "résultats, est endommagé : rien ne dit avec lesquels la dernière étape B a fait les siens";
        case Untold::OtherAnalysis:
            return "le fichier " + record + " est celui d'une autre analyse (ses réglages de l'étape A sont ceux "
                   "d'autres résultats que ceux du dossier : le fichier d'une autre analyse, ou d'une analyse "
                   "antérieure de ce corpus, remis à sa place) : rien ne dit avec quels réglages les résultats des "
                   "étapes A et B du dossier ont été faits";
        case Untold::Older:
            return "le fichier " + record + " est plus ancien que les résultats de l'étape B du dossier (une "
                   "copie antérieure remise, ou des résultats refaits depuis sans qu'il les note) : rien ne dit "
                   "avec quels réglages ils ont été faits";
        case Untold::NotNoted:
            break;
    }
    return "la dernière étape B ne les a pas notés, rien ne dit avec lesquels elle a fait ses résultats";
}

// Each setting of steps A and B that differs from the one with which the
// results there were made, and the earliest step that a run again from
// makes them with the plan's. The settings of an operation of step B whose
// results lie there but that nothing tells (untoldCause) are unknown: the
// tables may be of other settings, and only a run of step B, which writes
// the record again, tells. A record of step A's settings that tells
// nothing holds no step after A back: those settings were checked when
// step B read step A's results.
// Returns how many of the causes are settings unknown.
std::size_t settingsOutOfStep(const std::string& corpus, const std::string& analysis, const PlanAnalyse& plan,
                              bool crossSort, std::vector<std::string>& causes, char& earliest) {
    std::map<Untold, std::string> unknown;  // per cause, the operations whose settings nothing tells
    const SettingsRecord record = readSettings(analysis);
    const std::optional<io::seal::Table> seals = sealTable(corpus);
    // Another analysis's record tells nothing of step A either: only a run
    // from step A writes its settings again.
    const bool otherAnalysis = recordOfAnotherAnalysis(record, corpus, analysis, seals);
    for (const OperationSettings& op : operationSettings()) {
        if (crossSort && !op.crossSortReads && !(otherAnalysis && op.step == 'A')) continue;
        const std::vector<int> made = numbers(madeWith(record, op, corpus, analysis, seals));
        if (made.size() != op.settings.size()) {
            if ((op.step == 'B' || otherAnalysis) && hasResults(op, corpus, analysis, seals)) {
                std::string& ops = unknown[untoldCause(record, op, analysis, otherAnalysis)];
                ops += (ops.empty() ? "" : " et ") + settingCodes(op) + " (opération " + op.code + ")";
            }
            continue;
        }
        for (std::size_t i = 0; i < made.size(); ++i) {
            const Setting& s = op.settings[i];
            if (plan.*(s.value) == made[i]) continue;
            causes.push_back(std::string(s.name) + " (" + s.label + ") : " + std::to_string(made[i]) +
                             " à la dernière étape " + std::string(1, op.step) + ", le plan en demande " +
                             std::to_string(plan.*(s.value)));
            earliest = std::min(earliest, op.step);
        }
        for (const TickedBox& box : kTickedBoxes) {
            if (std::string_view(box.op) != op.code) continue;
            const bool before = box.ticked(made), now = box.ticked(planSettings(op, plan));
            if (before == now) continue;
            causes.push_back(std::string("« ") + box.caption + " » (formulaire simplifié) : " +
                             (before ? "cochée" : "décochée") + " à la dernière étape " + std::string(1, op.step) +
                             ", " + (now ? "cochée" : "décochée") + " dans le plan");
        }
    }
    for (const auto& [cause, ops] : unknown) causes.push_back(ops + " : " + untoldText(cause, analysis));
    if (!unknown.empty()) earliest = std::min(earliest, otherAnalysis ? 'A' : 'B');
    return unknown.size();
}

// The first line of the message: the tables are not the plan's, or, when
// every cause is a setting that nothing tells, nothing says they are.
std::string outOfStepHeading(bool unknownOnly, const std::string& what) {
    return unknownOnly ? "### L'étape C n'a pas été lancée : rien ne dit que " + what + " de ce plan."
                       : "### L'étape C n'a pas été lancée : " + what + " de ce plan.";
}

std::string analysisFolderOf(const std::string& corpus, const PlanAnalyse& plan) {
    return fsx::join(corpus, std::string(tvr::protocol::kAnalysisMark) + std::to_string(plan.B11).back());
}

}  // namespace

namespace {

SettingsEntry madeEntry(std::string settings, std::string seals) {
    SettingsEntry e;
    e.settings = std::move(settings);
    e.seals = std::move(seals);
    return e;
}

// The record's text: the heading, the line of the corpus, one line per
// operation whose settings are known, the check of the bytes before it.
std::string recordText(const SettingsRecord& record) {
    std::string text = std::string(kRecordHeading) + "\r\n";
    if (!record.corpusPrint.empty() || !record.corpusName.empty())
        text += std::string(kCorpusLine) + "\t" + record.corpusPrint +
                (record.corpusName.empty() ? std::string() : "\t" + record.corpusName) + "\r\n";
    for (const OperationSettings& op : operationSettings()) {
        const auto e = record.entries.find(op.code);
        if (e == record.entries.end() || e->second.settings.empty()) continue;
        text += std::string(op.code) + "\t" + e->second.settings + "\t" + e->second.seals + "\r\n";
    }
    return text + std::string(kCheckLine) + "\t" + recordCheck(text) + "\r\n";
}

// The record as it now reads: an older one's settings that still tell
// something, bound to the results there now.
SettingsRecord currentRecord(const std::string& corpus, const std::string& analysis) {
    SettingsRecord record = readSettings(analysis);
    const std::optional<io::seal::Table> seals = sealTable(corpus);
    // The corpus that step A read goes with the settings of its results:
    // the line of another analysis's record, or of an earlier analysis of
    // the corpus, names a text that is not the one these results describe.
    if (recordOfAnotherAnalysis(record, corpus, analysis, seals)) {
        record.corpusPrint.clear();
        record.corpusName.clear();
    }
    for (const OperationSettings& op : operationSettings()) {
        const auto e = record.entries.find(op.code);
        if (e == record.entries.end()) continue;
        // Settings of other results than the folder's tell nothing of
        // them: the record written again speaks of this analysis alone.
        const std::string made = madeWith(record, op, corpus, analysis, seals);
        if (made.empty()) {
            record.entries.erase(e);
            continue;
        }
        if (e->second.older) e->second = madeEntry(made, resultSeals(op, corpus, analysis, seals));
    }
    return record;
}

// Writes the record when its text changes; a record that cannot be written
// is removed rather than left to speak of other results.
bool writeRecord(const std::string& analysis, const SettingsRecord& record) {
    const std::string path = fsx::join(analysis, std::string(kStepsABSettings));
    const std::string text = recordText(record);
    if (const fsx::FileRead now = fsx::read_file(path); now.ok() && now.bytes == text) return true;
    if (fsx::replace_file(path, text)) return true;
    fsx::remove(path);
    return false;
}

bool runsStepsAB(const PlanAnalyse& plan) {
    for (const OperationSettings& op : operationSettings())
        if ((op.step == 'A' ? plan.EtapeA : plan.EtapeB) == 1 && plan.*(op.flag) == 1) return true;
    return false;
}

}  // namespace

bool recordStepsABSettings(const std::string& corpus, const PlanAnalyse& plan) {
    // A run of steps C and D alone changes no result of steps A and B, nor
    // the record: one refused leaves it as it was.
    if (!runsStepsAB(plan)) return true;
    const std::string analysis = analysisFolderOf(corpus, plan);
    // The first run of an analysis makes the folder (Tvr_Debut would), so
    // that what the run fails to write is told before it starts.
    if (!fsx::is_directory(analysis) && (!fsx::is_directory(corpus) || !fsx::make_directories(analysis)))
        return true;
    return writeRecord(analysis, currentRecord(corpus, analysis));
}

bool recordOperationMade(const std::string& corpus, const PlanAnalyse& plan, std::string_view operation,
                         const std::string& corpusPrint) {
    const std::string analysis = analysisFolderOf(corpus, plan);
    if (!fsx::is_directory(analysis)) return true;
    SettingsRecord record = currentRecord(corpus, analysis);
    const std::optional<io::seal::Table> seals = sealTable(corpus);
    for (const OperationSettings& op : operationSettings()) {
        if (op.code != operation) continue;
        record.entries[op.code] = madeEntry(settingValues(op, plan), resultSeals(op, corpus, analysis, seals));
        if (op.step == 'A' && std::string_view(op.code) == "A1") {
            record.corpusPrint = corpusPrint;
            // The name too, by which a plan of another corpus in the folder
            // and the programs that show the results tell whose they are.
            const std::string name = SansBlancs(plan.FichierCorpus);
            record.corpusName = tvr::corpus_print::recordableName(name) ? name : std::string();
        }
    }
    return writeRecord(analysis, record);
}

std::string corpusPrint(const std::string& corpusFile) { return tvr::corpus_print::of(corpusFile); }

std::optional<StepACorpus> corpusOfStepA(const std::string& corpus, const PlanAnalyse& plan) {
    // Step A is the corpus folder's, whichever analysis's plan ran it: the
    // record of the plan's analysis first, then the others'. A print counts
    // only as that of the step A whose results lie there.
    const OperationSettings& a1 = operationSettings().front();
    const std::optional<io::seal::Table> seals = sealTable(corpus);
    const std::string own = analysisFolderOf(corpus, plan);
    std::vector<std::string> analyses = {own};
    for (char d = '0'; d <= '9'; ++d) {
        const std::string other = fsx::join(corpus, std::string(tvr::protocol::kAnalysisMark) + d);
        if (!fsx::same_name_ignoring_case(other, own) && fsx::is_directory(other)) analyses.push_back(other);
    }
    const std::string now = resultSeals(a1, corpus, own, seals);
    for (const std::string& analysis : analyses) {
        const SettingsRecord record = readSettings(analysis);
        const auto entry = record.entries.find(a1.code);
        if (record.corpusPrint.empty() || entry == record.entries.end() || entry->second.older ||
            entry->second.seals != now)
            continue;
        return StepACorpus{record.corpusName, record.corpusPrint};
    }
    return std::nullopt;
}

std::optional<bool> corpusReadByStepA(const std::string& corpus, const PlanAnalyse& plan) {
    const std::optional<StepACorpus> read = corpusOfStepA(corpus, plan);
    if (!read) return std::nullopt;
    return corpusPrint(fsx::join(corpus, SansBlancs(plan.FichierCorpus))) == read->print;
}

namespace {

// A cross-sort crosses the selection of Tvr_B1 ("B1_dim", "B1_donn.0",
// "B1_DICB"): each must be this analysis's, and "B1_dim" of the run whose
// values the analysis records.
std::optional<StepBOutOfStep> crossSortOutOfStep(const std::string& corpus, const std::string& analysis,
                                                 const PlanAnalyse& plan) {
    std::vector<std::string> causes;
    char earliest = 'B';
    const std::size_t unknown = settingsOutOfStep(corpus, analysis, plan, true, causes, earliest);
    bool sealed = true;
    for (const char* name : {"B1_dim", "B1_donn.0", "B1_DICB"}) {
        const std::string path = fsx::join(analysis, name);
        if (!fsx::exists(path)) continue;
        if (const std::optional<SealFault> fault = sealFault(path)) {
            causes.push_back(fault->text);
            earliest = std::min(earliest, fault->step);
            sealed = false;
        }
    }
    // Both files of the selection's last run: "B1_dim" of another run than
    // the record of its values (one put back from a backup) is no selection
    // of this analysis's last step B.
    const StepBRecord record = stepBRecordOf(analysis);
    if (sealed && record.selected) {
        const fsx::FileRead dim = fsx::read_file(fsx::join(analysis, "B1_dim"));
        const std::vector<std::string_view> lines = dim.ok() ? linesOf(dim.bytes) : std::vector<std::string_view>{};
        const std::optional<int> selected = lines.empty() ? std::nullopt : field(lines[0], 30, 6);
        if (selected && *selected != *record.selected)
            causes.push_back("B1_dim : " + std::to_string(*selected) + " u.c.e. sélectionnées dans le dossier, " +
                             std::to_string(*record.selected) + " à la dernière étape B de cette analyse (" +
                             std::string(tvr::protocol::results::kHandedB) +
                             ") : ils ne viennent pas de la même étape B");
    }
    if (causes.empty()) return std::nullopt;
    if (earliest == 'B') stepAFaults(corpus, causes, earliest);
    StepBOutOfStep out;
    out.runStepBAgain = earliest == 'B';
    out.runAgainFrom = earliest;
    out.settingsUnknown = unknown == causes.size();
    const std::string crossSort = "croise le tri-croisé « " + cp1252::to_utf8(plan.C12) + " »";
    out.message = out.settingsUnknown
                      ? outOfStepHeading(true, "les résultats de l'étape B du dossier sont ceux que " + crossSort)
                      : outOfStepHeading(false, "les résultats de l'étape B du dossier ne sont pas ceux que " +
                                                    crossSort);
    for (const std::string& cause : causes) out.message += "\n- " + cause;
    out.message += "\n" + (earliest == 'B' ? std::string(kRunStepBAgain)
                                           : "Relancez l'analyse à partir de l'étape " + std::string(1, earliest) + ".");
    return out;
}

}  // namespace

std::optional<StepBOutOfStep> stepBOutOfStep(const std::string& corpus, const std::string& /*programFolder*/,
                                             const PlanAnalyse& plan) {
    const std::string& c12 = plan.C12;
    if (c12.empty()) return std::nullopt;
    if (!isTableDigit(c12[0])) return crossSortOutOfStep(corpus, analysisFolderOf(corpus, plan), plan);
    std::string crossed(1, c12[0]);
    if (c12.size() > 1 && isTableDigit(c12[1]) && c12[1] != c12[0]) crossed += c12[1];

    // The stages' analysis folder: "&&_" and the last character of B11.
    const std::string analysis = analysisFolderOf(corpus, plan);
    const std::array<int, kTables> fields = {plan.B21, plan.B22, plan.B23, plan.B24, plan.B25,
                                             plan.B26, plan.B27, plan.B28, 0};
    const StepBRecord record = stepBRecordOf(analysis);
    const std::array<int, kTables> asked = tvr::unit_lengths(fields, record.mean.value_or(0));
    const std::optional<io::seal::Table> seals = sealTable(corpus);

    std::vector<std::string> causes;
    char earliest = 'B';  // the step that a run again from mends every cause
    const std::size_t unknown = settingsOutOfStep(corpus, analysis, plan, false, causes, earliest);
    std::optional<int> selected;
    const std::string dimPath = fsx::join(analysis, "B1_dim");
    if (const std::optional<SealFault> sealed = fsx::exists(dimPath) ? sealFault(dimPath) : std::nullopt) {
        causes.push_back(sealed->text);
        earliest = std::min(earliest, sealed->step);
    } else if (const fsx::FileRead dim = fsx::read_file(dimPath); dim.ok()) {
        const std::vector<std::string_view> lines = linesOf(dim.bytes);
        if (!lines.empty()) selected = field(lines[0], 30, 6);
    }

    bool planMakesThem = true;
    for (const char k : crossed) {
        const std::size_t i = static_cast<std::size_t>(k - '1');
        const std::string table = "B2_donn." + std::string(1, k);
        // A table that the plan does not make is no table of its analysis,
        // whether a file of it lies there or not: no run from step C or B
        // would let Tvr_C1 cross it.
        if (fields[i] <= 0 || (i < plan.TablesCDH.size() ? plan.TablesCDH[i] == 0 : true)) {
            planMakesThem = false;
            causes.push_back(table + " : le plan ne " +
                             (fields[i] <= 0 ? std::string("calcule") : std::string("classe")) +
                             " pas ce tableau");
            continue;
        }
        // A table of the plan that the plan's last step B did not make is
        // said before the run: Tvr_C1 would stop on it, and its stop would
        // leave in doubt results that are whole. One that it made and that
        // is gone since, or that this run's own step B was to write, is left
        // to Tvr_C1, which names it.
        const FolderTable t = readTable(analysis, k);
        const bool ranItsWriter =
            plan.EtapeB == 1 && (t.absentName.rfind("B3_", 0) == 0 ? plan.OperationB3 : plan.OperationB2) == 1;
        if (t.absent && !ranItsWriter && seals &&
            !seals->find(fsx::file_name(analysis) + "/" + t.absentName)) {
            // The table named once when the missing file is the table itself.
            causes.push_back(table + " : " + (t.absentName == table ? std::string() : t.absentName + " ") +
                             "n'est pas dans le dossier, la dernière étape B de cette analyse ne l'a pas calculé");
            continue;
        }
        if (t.absent) continue;
        if (!t.fault.empty()) {
            causes.push_back(table + " : " + t.fault);
            earliest = std::min(earliest, t.faultStep);
            continue;
        }
        // An automatic length can be told only from the mean of the run that
        // computed it, as the analysis records it; a table of very many u.c.
        // may have been lengthened.
        const bool known = fields[i] != 2 || record.mean;
        if (known && t.length != asked[i] && !(t.length > asked[i] && t.units >= kLengthened))
            causes.push_back(table + " : " + words(t.length) + " par u.c., le plan en demande " +
                             std::to_string(asked[i]));
        if (selected && *selected != t.uce)
            causes.push_back(table + " : il porte sur " + std::to_string(t.uce) +
                             " u.c.e., l'étape B en a sélectionné " + std::to_string(*selected));
        if (t.classified > t.units)
            causes.push_back(table + " : sa classification (B3_rcdh." + std::string(1, k) +
                             ") n'est pas celle de ce tableau");
    }
    if (causes.empty()) return std::nullopt;
    // The run that the message advises must not stop on step A's results.
    if (planMakesThem && earliest == 'B') stepAFaults(corpus, causes, earliest);

    StepBOutOfStep out;
    // A file of step A that is not this analysis's is mended by a run from
    // step A, not B.
    out.runStepBAgain = planMakesThem && earliest == 'B';
    out.runAgainFrom = planMakesThem ? earliest : 0;
    out.settingsUnknown = unknown == causes.size();
    const std::string classification = "croise la classification " + shownIdentifier(c12);
    out.message = out.settingsUnknown
                      ? outOfStepHeading(true, "les tableaux de l'étape B du dossier sont ceux que " + classification)
                      : outOfStepHeading(false, "les tableaux de l'étape B du dossier ne sont pas ceux que " +
                                                    classification);
    for (const std::string& cause : causes) out.message += "\n- " + cause;
    out.message += planMakesThem
                       ? "\n" + (earliest == 'B' ? std::string(kRunStepBAgain)
                                                  : "Relancez l'analyse à partir de l'étape " +
                                                        std::string(1, earliest) + ".")
                       : "\nChangez l'identificateur de l'analyse ou le type de classification du plan "
                         "(Paramétrage), puis relancez l'analyse à partir de l'étape C.";
    return out;
}

StepsABChange resultsChangedByRun(const std::string& corpus, const std::string& /*programFolder*/,
                                  const PlanAnalyse& plan) {
    StepsABChange change;
    if (!runsStepsAB(plan)) return change;
    const std::string analysis = analysisFolderOf(corpus, plan);
    const SettingsRecord record = readSettings(analysis);
    const std::optional<io::seal::Table> seals = sealTable(corpus);
    const auto runs = [&plan](const OperationSettings& op) {
        return (op.step == 'A' ? plan.EtapeA : plan.EtapeB) == 1 && plan.*(op.flag) == 1;
    };
    bool classifiedAnew = false;
    for (const OperationSettings& op : operationSettings()) {
        if (!runs(op)) continue;
        const bool other = madeWith(record, op, corpus, analysis, seals) != settingValues(op, plan);
        if (std::string_view(op.code) == "B3") classifiedAnew = other;
        else if (other) change.all = true;
    }
    if (plan.EtapeA == 1 && plan.OperationA1 == 1 && corpusReadByStepA(corpus, plan) == std::optional<bool>(false))
        change.all = true;
    const bool makesTables = plan.EtapeB == 1 && plan.OperationB2 == 1;
    const bool classifies = plan.EtapeB == 1 && plan.OperationB3 == 1;
    const std::array<int, kTables> fields = {plan.B21, plan.B22, plan.B23, plan.B24, plan.B25,
                                             plan.B26, plan.B27, plan.B28, 0};
    const std::optional<int> mean = stepBRecordOf(analysis).mean;
    const std::array<int, kTables> asked = tvr::unit_lengths(fields, mean.value_or(0));
    for (std::size_t i = 0; i < kTables; ++i) {
        const char k = static_cast<char>('1' + i);
        bool anew = false;
        if (makesTables && fields[i] > 0) {
            // A computed length follows the mean of Tvr_B1's u.c.e., the same
            // while its settings stand; without the analysis's record of it
            // (made by an earlier version) it is taken for the one of the
            // table there.
            const FolderTable t = readTable(analysis, k);
            const bool lengthKnown = fields[i] != 2 || mean.has_value();
            anew = change.all || t.absent || !t.fault.empty() || (lengthKnown && t.length != asked[i]);
        }
        if (classifies && i < plan.TablesCDH.size() && plan.TablesCDH[i] != 0) anew = anew || classifiedAnew || change.all;
        change.table[i] = anew;
    }
    return change;
}

}  // namespace runner
