#include "stages/common/debut_fin.h"

#include "plan/plan.h"
#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/datetime.h"
#include "stages/common/protocol.h"
#include "stages/common/recio.h"
#include "stages/common/stage.h"
#include "stages/common/stop.h"
#include "stages/common/text.h"

#include <cstdio>
#include <cstdlib>
#include <istream>
#include <string>

namespace tvr {

namespace {

constexpr int kPlanUnit = 1;
constexpr int kCopyUnit = 2;
constexpr int kTotalTimeUnit = 77;
constexpr int kWriteTestUnit = 20;
// The plans, "TVR_NP" and the trace come from the main program or the
// user's hand: a last line without its line end is theirs to leave.
using io::kWrittenByHand;
constexpr int kSummaryWidth = 69;

constexpr std::string_view kOperationNames = "$A1$A2$A3$B1$B2$B3$C1$C2$C3$D1$D2$D3";

bool begins_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Position (1-based) of the first run of `run` blanks inside the text, 0 when
// there is none: the plan name checks count only what the name's 60
// characters hold.
int strict_run_position(std::string_view text, int run) {
    const auto at = text.find(std::string(static_cast<std::size_t>(run), ' '));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string trimmed(std::string_view s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

void blank_line() { io::write(io::Console, "(a)", ""); }

void banner() {
    const std::string dashes(38, '-');
    const io::DateTime now = io::now();
    blank_line();
    io::write(io::Console, "(a)", dashes);
    io::write(io::Console, "(a)", "* Logiciel TAVELOR - Version 4.6     *");
    io::write(io::Console, "(a)", dashes);
    blank_line();
    io::write(io::Console, "(a,i2,'/',i2,'/',i2)", " Date : ", now.date.day, now.date.month,
              now.date.year % 100);
    io::write(io::Console, "(a,a)", " Heure : ", io::time_text(now.time));
    blank_line();
}

void plan_heading() {
    const std::string dashes(22, '-');
    blank_line();
    io::write(io::Console, "(a)", dashes);
    io::write(io::Console, "(a)", "* PLAN DE L'ANALYSE *");
    io::write(io::Console, "(a)", dashes);
    blank_line();
}

// What the run knows of its plan name from "TVR_NP".
struct PlanName {
    std::string name = std::string(kLineLength, ' ');  // 60 characters
    int q = 1;                                         // position of the first blank of line 1
    bool batch = false;
    bool report = true;  // Tvr_Debut only: line 2 does not begin with "n"
    std::string file() const { return trimmed(name); }
};

PlanName read_plan_name(bool read_line2) {
    PlanName p;
    const std::string np(names::kNp);
    if (!io::exists(np)) return p;
    io::open(kPlanUnit, np, kWrittenByHand);
    io::Text line(kLineLength);
    io::read(kPlanUnit, "(a)", line);
    if (read_line2) {
        io::Text flag(1);
        if (io::try_read(kPlanUnit, "(a)", flag) == io::Rd::Ok) p.report = flag[0] != 'n';
    }
    io::close(kPlanUnit);
    p.name = line.str();
    p.q = strict_run_position(p.name, 1);
    if (p.name[0] == '$') {
        p.name = padded(std::string_view(p.name).substr(1), kLineLength);
        io::redirect_console(std::string(names::kBatchOutput));
        p.batch = true;
    }
    return p;
}

// The plan dialogue: the plan name itself in batch mode, else the keyboard
// (its end counts as the answer "oui").
void plan_dialogue(PlanName& p, bool debut) {
    blank_line();
    io::write_list(io::Console, "*** Le plan traité est bien ",
                   std::string_view(p.name).substr(0, static_cast<std::size_t>(std::max(p.q, 0))), " ?");
    if (debut)
        io::write_list(io::Console, "(\"oui\" ou sinon donner le nom du plan ou le suffixe)");
    else
        io::write_list(io::Console, "(\"Oui\" ou sinon donner le nom du plan ou le suffixe)");
    blank_line();
    std::string answer = p.name;
    if (!p.batch) {
        io::flush(io::Console);
        std::string typed;
        if (!std::getline(keyboard(), typed)) typed.clear();
        if (!typed.empty() && typed.back() == '\r') typed.pop_back();
        answer = padded(cp1252::from_utf8(typed), kLineLength);
    }
    if (answer[0] == '$') {
        answer = padded(std::string_view(answer).substr(1), kLineLength);
        blank_line();
        io::write_list(io::Console, "(Veuillez patienter jusqu'à la fin des calculs !)");
        io::close(io::Console);
        io::redirect_console(std::string(names::kBatchOutput));
        if (debut) banner();
    }
    if (begins_with(answer, "P_") || begins_with(answer, "p_")) {
        p.name = answer;
    } else if (answer[0] == '.') {
        const auto dot = p.name.find('.');
        const std::size_t from =
            dot != std::string::npos ? dot : static_cast<std::size_t>(std::max(p.q - 1, 0));
        p.name = padded(p.name.substr(0, from) + trimmed(answer), kLineLength);
        p.q = strict_run_position(p.name, 1);
    }
}

// Pass 1 over the plan: the analysis character of its last "B1" line. An
// empty plan stops with `empty_message`.
char analysis_character(const char* empty_message, std::string_view marker) {
    std::string line;
    if (io::try_read(kPlanUnit, "(a)", line) != io::Rd::Ok)
        S_ARRET(TextArg(cp1252::from_source(empty_message)), marker);
    char c = ' ';
    while (io::try_read(kPlanUnit, "(a)", line) == io::Rd::Ok) {
        if (begins_with(line, "B1")) {
            c = line.size() >= 6 ? line[5] : ' ';
            io::write(io::Console, "(a,a)", "Nom du dossier d'analyse (étapes B et C) : &&_",
                      std::string(1, c));
            blank_line();
        }
    }
    return c;
}

// The write test of the analysis folder. A "bidon" left by a killed run is
// removed first, so that it does not fail every later run.
void write_test(const std::string& analysis_folder, std::string_view stage_message) {
    const std::string name = analysis_folder + std::string(names::kWriteTest);
    if (io::exists(name)) {
        io::open(kWriteTestUnit, name);
        io::close(kWriteTestUnit, true);
    }
    // A folder that is gone is named so: no write can help there.
    const std::string corpus_folder = analysis_folder.substr(0, analysis_folder.size() - 5);
    if (!fsx::is_directory(corpus_folder))
        S_ARRET(TextArg(std::string(stage_message) +
                        cp1252::from_source("Le dossier du corpus ") + corpus_folder +
                        cp1252::from_source(" est introuvable")),
                "");
    // A folder of the analysis that is a link would take the results to
    // wherever it leads: the run writes only inside its own folders.
    for (const std::string& folder :
         {analysis_folder.substr(0, analysis_folder.size() - 1), corpus_folder + "&&_base"}) {
        if (fsx::is_link(folder))
            S_ARRET(TextArg(std::string(stage_message) + cp1252::from_source("Le dossier d'analyse ") + folder +
                            cp1252::from_source(" est un lien symbolique : l'analyse n'écrit que dans ses "
                                                "propres dossiers ; remplacez-le par un dossier")),
                    "");
    }
    if (!fsx::is_directory(analysis_folder))
        S_ARRET(TextArg(std::string(stage_message) +
                        cp1252::from_source("Le dossier d'analyse ") + analysis_folder +
                        cp1252::from_source(" est introuvable")),
                "");
    io::OpenOptions options;
    options.status = io::Status::New;
    if (!io::try_open(kWriteTestUnit, name, options))
        S_ARRET(
            TextArg(std::string(stage_message) +
                    cp1252::from_source("Impossible d'écrire dans le dossier d'analyse ") + analysis_folder),
            "");
    io::close(kWriteTestUnit, true);
}

// Puts the analysis folder into the folder line at position p (1-based) and
// gives the analysis folder. A corpus folder too long for the line stops.
std::string put_analysis_folder(std::string& line, int p, char c, std::string_view stage_message) {
    const std::string folder = "&&_" + std::string(1, c) + "/";
    if (p < 1 || p - 1 + static_cast<int>(folder.size()) > kFolderLineLength)
        S_ARRET(TextArg(std::string(stage_message) + "Nom du dossier du corpus trop long"), "");
    line.replace(static_cast<std::size_t>(p - 1), folder.size(), folder);
    return line.substr(0, static_cast<std::size_t>(p - 1) + folder.size());
}

// A plan line as "TVR_PAR" holds it: the folder line and the corpus file line
// with kFolderLineLength characters, the others with kLineLength.
std::string par_line(std::string_view line, bool long_line) {
    return padded(line, long_line ? kFolderLineLength : kLineLength);
}

// Echo of a plan line on the console and the report: 60 columns, or the
// whole value of a longer folder or corpus file line.
std::string echo_text(const std::string& line) {
    const std::string value = trimmed(line);
    return value.size() <= static_cast<std::size_t>(kLineLength) ? padded(line, kLineLength) : value;
}

// The report is a Windows-1252 file like every other: a folder or corpus
// name, which holds the file system's own UTF-8 bytes, is written there in
// that code page (a character it lacks becomes a blank).
std::string report_text(const std::string& line, bool names) {
    const std::string text = echo_text(line);
    if (!names || !cp1252::looks_like_utf8(text)) return text;
    return cp1252::from_utf8(text);
}

void date_line(int unit) {
    const io::DateTime now = io::now();
    io::write(unit, "(3(A,I2),'; Heure : ',A,/)", " Date : ", now.date.day, "/", now.date.month, "/",
              now.date.year % 100, io::time_text(now.time));
}

}  // namespace

// ------------------------------------------------------------ shared rules

std::string a2_line(std::string_view line) {
    int type = 0;
    int selection = 0;
    io::read_internal(line, "(2x,2i4)", type, selection);
    const int magnitude = selection < 0 ? -selection : selection;
    selection = type != 0 ? -magnitude : magnitude;
    return padded(io::format("(2HA2,2i4)", type, selection), kLineLength);
}

bool PlanFlags::read(std::string_view line) {
    if (begins_with(line, "ET")) {
        io::read_internal(line, "(2x,4i2)", steps[0], steps[1], steps[2], steps[3]);
        return true;
    }
    static constexpr std::string_view keys[] = {"A ", "B ", "C ", "D "};
    for (int s = 0; s < 4; ++s) {
        if (begins_with(line, keys[s])) {
            io::read_internal(line, "(2x,3i2)", ops[s][0], ops[s][1], ops[s][2]);
            return true;
        }
    }
    return false;
}

int first_operation(const PlanFlags& flags) {
    for (int s = 0; s < 4; ++s) {
        if (flags.steps[s] != 1) continue;
        for (int o = 0; o < 3; ++o)
            if (flags.ops[s][o] == 1) return s * 3 + o + 1;
    }
    return 0;
}

std::string_view operation_name(int i) {
    if (i < 1 || i > 12) return {};
    return kOperationNames.substr(static_cast<std::size_t>(i - 1) * 3, 3);
}

namespace {

// The place of an operation record ("$B2 " and 19 dashes) in the order of a
// run: step letter, then operation digit ("$D4" after "$D3"); -1 for a line
// that is no operation record (a value, a stage's own line).
int record_order(std::string_view line) {
    if (line.size() < 23 || line[0] != '$' || line[1] < 'A' || line[1] > 'D' || line[2] < '1' ||
        line[2] > '9' || line[3] != ' ' || line.substr(4, 19) != std::string_view("-------------------"))
        return -1;
    return (line[1] - 'A') * 10 + (line[2] - '0');
}

}  // namespace

void cut_trace_file(const std::string& trace_file, int first_op) {
    if (first_op < 1 || first_op > 12 || !io::exists(trace_file)) return;
    const int first = ((first_op - 1) / 3) * 10 + (first_op - 1) % 3 + 1;
    const fsx::FileRead read = fsx::read_file(fsx::resolve(trace_file));
    if (!read.ok()) return;
    // The trace as groups of lines: those before any record, then each run
    // of records of one operation (the programs of one operation each write
    // its record) with the lines that follow them. A run writes its
    // operations in order; a run that began with a later operation than an
    // earlier run's, or stopped, leaves records of several runs behind one
    // another. Every reader fetches the first line of a key: only the last
    // group of each operation that this run does not execute again is kept,
    // so that each value read is the one of the last run that wrote it.
    struct Group {
        int order = -1;
        std::string text;
    };
    std::vector<Group> groups(1);
    std::string_view bytes = read.bytes;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end == std::string_view::npos ? bytes.size() : end + 1);
        bytes.remove_prefix(line.size());
        const int order = record_order(line);
        if (order >= 0 && order != groups.back().order) groups.push_back({order, {}});
        groups.back().text += line;
    }
    std::string kept;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const int order = groups[g].order;
        if (order >= first) continue;
        bool later = false;
        for (std::size_t h = g + 1; h < groups.size() && !later; ++h) later = order >= 0 && groups[h].order == order;
        if (!later) kept += groups[g].text;
    }
    if (kept.size() != read.bytes.size()) io::replace_whole(trace_file, kept);
}

void SummaryLines::add(std::string_view report_line) {
    static const std::string frame = " ----------------------------";
    std::string line = padded(report_line, kSummaryWidth);
    if (skip_ > 0) {
        // The dashes under a heading are dropped; the line after them opens
        // its table.
        if (--skip_ > 0) return;
        collecting_ = true;
        dendrogram_ = false;
    } else if (begins_with(line, " C1: in")) {
        out_.clear();
        out_.push_back(frame);
        out_.push_back(line);
        out_.push_back(frame);
        skip_ = 2;
        return;
    }
    if (dendrogram_ && begins_with(line, " Classif")) {
        collecting_ = dendrogram_ = false;
        return;
    }
    if (begins_with(line, " Dendro")) dendrogram_ = true;
    if (collecting_ && line.find('%') != std::string::npos) {
        out_.push_back(" ");
        out_.push_back(line);
        out_.push_back(" ");
        collecting_ = false;
    }
    if (begins_with(line, " ------")) collecting_ = dendrogram_ = false;
    if (dendrogram_) out_.push_back(std::move(line));
}

std::vector<std::string> summary_lines(const std::vector<std::string>& report) {
    SummaryLines summary;
    for (const std::string& line : report) summary.add(line);
    return summary.lines();
}

// ---------------------------------------------------------------- Tvr_Debut

std::string plan_path_fault(std::string_view folder_line, std::string_view corpus_line) {
    using namespace protocol;
    const std::string folder = trimmed(folder_line);
    const std::string corpus = trimmed(corpus_line);
    const auto cut = [](const std::string& text) {
        return text.find(kLineCut) != std::string::npos || text.find(kAnalysisMark) != std::string::npos;
    };
    if (folder.empty() || cut(folder))
        return cp1252::from_source(
                   "### DEBUT: Dossier du corpus incorrect (trois blancs de suite ou "
                   "\"&&_\" dans son chemin) : ") +
               cp1252::from_utf8(folder);
    if (corpus.empty() || cut(corpus))
        return cp1252::from_source(
                   "### DEBUT: Nom du corpus incorrect (trois blancs de suite ou "
                   "\"&&_\" dans son nom) : ") +
               cp1252::from_utf8(corpus);
    if (is_corpus_folder_name(corpus))
        return cp1252::from_source("### DEBUT: Le corpus porte le nom d'un fichier de l'analyse : ") +
               cp1252::from_utf8(corpus);
    return {};
}

int run_debut() {
    const StageInfo& info = stage_info("Debut");
    constexpr std::string_view kStage = "### DEBUT: ";
    try {
        apply_fixed_clock_from_environment();
        io::set_list_style(io::ListStyle::Columns12);

        PlanName plan = read_plan_name(true);
        banner();

        io::open(kTotalTimeUnit, std::string(names::kTotalTime));
        io::write(kTotalTimeUnit, "(i12)", S_SECONDES(0));
        io::endfile(kTotalTimeUnit);
        io::close(kTotalTimeUnit);

        plan_dialogue(plan, true);
        blank_line();
        io::write(io::Console, "(a,a)", "*** Plan de l'analyse : ", plan.name);
        if (plan.file().empty() || !io::exists(plan.file()))
            S_ARRET("### DEBUT: Le plan d'analyse n'existe pas !", names::kDebutFailed);

        io::write(io::Console, "(a,a)", "--->", plan.name);
        io::open(kPlanUnit, plan.file(), kWrittenByHand);
        plan_heading();
        const char c = analysis_character("### DEBUT: Le plan est vide !", names::kDebutFailed);

        // The corpus folder and file lines are checked before anything is
        // written there: the stages cut the folder line at its first run of
        // three blanks, and at "&&_".
        io::rewind(kPlanUnit);
        {
            std::string folder_line, corpus_line;
            bool folder_seen = false;
            for (;;) {
                io::Text record(kFolderLineLength);
                if (io::try_read(kPlanUnit, "(a)", record) != io::Rd::Ok) break;
                if (!folder_seen) {
                    if (record[0] == ' ') continue;
                    folder_line = std::string(record.view());
                    folder_seen = true;
                } else {
                    corpus_line = std::string(record.view());
                    break;
                }
            }
            const std::string fault = plan_path_fault(folder_line, corpus_line);
            if (!fault.empty()) S_ARRET(TextArg(fault), names::kDebutFailed);
        }
        io::rewind(kPlanUnit);
        io::open(kCopyUnit, std::string(names::kPar));
        bool first_line_pending = true;
        int long_lines = 0;
        bool copy = true;
        bool restarted = false;
        PlanFlags flags;
        std::string last;
        for (;;) {
            io::Text record(kFolderLineLength);
            if (io::try_read(kPlanUnit, "(a)", record) != io::Rd::Ok) break;
            const bool long_line = long_lines > 0 || (first_line_pending && record[0] != ' ');
            std::string line = par_line(record.view(), long_line);
            last = line;

            if (begins_with(line, "..$")) {
                // A restart: the plan ends here and the trace file is read in
                // its place, up to the record of the first operation.
                io::endfile(kPlanUnit);
                io::close(kPlanUnit);
                io::open(kPlanUnit, trace_file_name(plan.name));
                copy = false;
                restarted = true;
                io::write(io::Console, "(a,a)", "->", line);
                io::write(kCopyUnit, "(a)", line);
                continue;
            }
            if (long_lines > 0) --long_lines;
            if (first_line_pending && line[0] != ' ') {
                first_line_pending = false;
                long_lines = 1;
                const int p = blank_run_position(line, 3);
                // The analysis folder is tried before the report is written.
                const std::string analysis = put_analysis_folder(line, p, c, kStage);
                io::write(io::Console, "(a,a)", "Nom du dossier d'analyse :", analysis);
                write_test(analysis, kStage);
                if (plan.report) S_RAP("* Logiciel TAVELOR (4.5 - 01/10/99) *", line, p - 1, "$", 0);
                const io::DateTime now = io::now();
                const int b = strict_run_position(plan.name, 2);
                if (NomPlanTropLong(plan.name))
                    S_ARRET("### DEBUT: Nom du plan incorrect", names::kDebutFailed);
                if (plan.report)
                    io::write(units::kReport, "(2A,3(A,I2),'; Heure : ',A,/)", " Plan de l'analyse :",
                              std::string_view(plan.name).substr(0, static_cast<std::size_t>(b)),
                              "; Date : ", now.date.day, "/", now.date.month, "/", now.date.year % 100,
                              io::time_text(now.time));
                last = line;
            }
            if (!begins_with(line, "..")) {
                io::write_list(io::Console, echo_text(line));
                if (!first_line_pending && plan.report) io::write_list(units::kReport, report_text(line, long_line));
            }
            // The folder and corpus file lines hold names, never flags: a
            // corpus file named "A2..." is not an "A2" line.
            if (!long_line) {
                flags.read(line);
                if (begins_with(line, "A2")) {
                    line = a2_line(line);
                    io::write(io::Console, "(a)", line);
                }
            }
            const int first = first_operation(flags);
            if (restarted && first > 0 && begins_with(line, operation_name(first))) break;
            if (copy) io::write(kCopyUnit, "(a)", line);
        }
        // At a restart, the trace file is cut just before the record where
        // the loop stopped; at the end of a file nothing is cut.
        io::backspace(kPlanUnit);
        io::endfile(kPlanUnit);
        io::endfile(kCopyUnit);
        io::close(kCopyUnit);
        io::close(kPlanUnit);
        if (plan.report) {
            io::endfile(units::kReport);
            io::close(units::kReport);
        }
        // Every run reads its own trace values: the records of the operations
        // that this run executes again are dropped.
        if (!restarted) cut_trace_file(trace_file_name(plan.name), first_operation(flags));

        io::write(io::Console, "(a,a)", "2->", last);
        blank_line();

        S_SAUVE_PAR(plan.file());

        const std::string resume(names::kResume);
        if (io::exists(resume)) {
            io::open(kPlanUnit, resume);
            io::close(kPlanUnit, true);
        }
        io::close_all();
        io::open(units::kMarker, std::string(names::kLaunched));
        io::close(units::kMarker);
        return 0;
    } catch (...) {
        return finish_with_failure(info);
    }
}

// ------------------------------------------------------------------ Tvr_Fin

namespace {

// The stop of Tvr_Fin: the boxed message on the program's own output, then
// the status and the marker "Fin#", so that the stop is not taken for a
// success.
struct FinStop {
    std::string message;
};

[[noreturn]] void FIN_ARRET(std::string_view message) { throw FinStop{std::string(message)}; }

[[noreturn]] void FIN_ARRET_SOURCE(const char* message) { FIN_ARRET(cp1252::from_source(message)); }

void FIN_PLAN(const std::string& plan_file, std::string_view plan_name) {
    io::open(kCopyUnit, std::string(names::kTemp));
    io::write(io::Console, "(a)", plan_name);
    const int n = LongueurNomPlanEtapes(plan_name);
    if (NomPlanTropCourt(plan_name)) {
        io::close(kCopyUnit, true);
        FIN_ARRET("### Erreur dans le nom du plan !!");
    }
    const std::string part =
        n >= 3 ? std::string(plan_name.substr(2, static_cast<std::size_t>(n - 2))) : std::string();

    io::rewind(kPlanUnit);
    bool first_seen = false;
    bool added = false;
    std::string line;
    while (io::try_read(kPlanUnit, "(a)", line) == io::Rd::Ok) {
        if (!first_seen && !line.empty() && line[0] != ' ') {
            first_seen = true;
            if (begins_with(line, "ET ") || begins_with(line, "..")) {
                io::write(kCopyUnit, "(a,a,a)", ":Dossier ", part, ":");
                io::write(kCopyUnit, "(a,a)", "&", part);
                added = true;
            }
        }
        io::write(kCopyUnit, "(a)", line);
    }
    io::endfile(kCopyUnit);
    if (added) {
        io::rewind(kCopyUnit);
        io::close(kPlanUnit);
        std::string text;
        while (io::try_read(kCopyUnit, "(a)", line) == io::Rd::Ok) text += line + "\r\n";
        // Whole or not at all: the plan holds the user's settings.
        io::replace_whole(plan_file, text);
        io::open(kPlanUnit, plan_file, io::Status::Old);
    }
    io::close(kCopyUnit, true);
}

void TEMPS_TOTAL() {
    const std::string name(names::kTotalTime);
    int start = 0;
    bool known = false;
    if (io::exists(name)) {
        io::open(kTotalTimeUnit, name, io::Status::Old);
        known = io::try_read(kTotalTimeUnit, "(i12)", start) == io::Rd::Ok;
        io::close(kTotalTimeUnit, true);
    }
    if (!known) {
        // Tvr_Fin run without Tvr_Debut: no start time to count from.
        io::write(io::Console, "(a)", " Temps d'execution : inconnu (Temps_calcul_total absent)");
        return;
    }
    int d = S_SECONDES(start);
    if (d < 0) d += 86400;
    for (int unit : {io::Console, kCopyUnit, units::kReport})
        io::write(unit, "(A,3(I4,A))", " Temps d'execution :", d / 3600, " h", (d % 3600) / 60, " mn", d % 60,
                  " s");
}

// A plan that is missing: in batch mode a stop (nobody answers); else the
// question of the standard plan.
void complete_missing_plan(const PlanName& plan) {
    S_TITRE("Le plan d'analyse n'existe pas !");
    if (plan.batch) FIN_ARRET_SOURCE("### Le plan d'analyse n'existe pas !");
    blank_line();
    io::write(io::Console, "(a)", "*** Choix du plan standard ?");
    blank_line();
    io::flush(io::Console);
    std::string answer;
    if (!std::getline(keyboard(), answer)) answer.clear();
    if (!answer.empty() && answer[0] == 'n') FIN_ARRET_SOURCE("### Arrêt de l'analyse !");
    // The standard plan is read first, so that a missing one creates no
    // empty plan.
    std::vector<std::string> lines;
    const std::string standard(names::kStandardPlan);
    if (io::exists(standard)) {
        io::open(kCopyUnit, standard, kWrittenByHand);
        std::string line;
        while (io::try_read(kCopyUnit, "(a)", line) == io::Rd::Ok) lines.push_back(line);
        io::close(kCopyUnit);
    }
    if (lines.empty()) FIN_ARRET("### Le plan P_$tandard n'existe pas !");
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    io::replace_whole(plan.file(), text);
}

}  // namespace

int run_fin() {
    const StageInfo& info = stage_info("Fin");
    std::string stop_message;
    try {
        try {
            apply_fixed_clock_from_environment();
            io::set_list_style(io::ListStyle::Columns12);

            PlanName plan = read_plan_name(false);
            banner();
            for (std::string_view marker : info.deletes) {
                const std::string name(marker);
                if (io::exists(name)) {
                    io::open(units::kMarker, name);
                    io::close(units::kMarker, true);
                }
            }
            io::open(units::kMarker, std::string(names::kEndOfAnalysis));
            io::close(units::kMarker);

            plan_dialogue(plan, false);
            blank_line();
            io::write(io::Console, "(a,a)", "*** Plan de l'analyse : ", plan.name);
            if (plan.file().empty() || !io::exists(plan.file())) complete_missing_plan(plan);

            io::open(kPlanUnit, plan.file(), kWrittenByHand);
            plan_heading();
            std::string line;
            if (io::try_read(kPlanUnit, "(a)", line) != io::Rd::Ok) FIN_ARRET("### Le plan est vide !");
            io::rewind(kPlanUnit);
            const char c = analysis_character("### Le plan est vide !", names::kFinFailed);

            FIN_PLAN(plan.file(), plan.name);

            io::rewind(kPlanUnit);
            io::open(kCopyUnit, std::string(names::kPar));
            bool first_line_pending = true;
            int long_lines = 0;
            std::string folder_line;
            int folder_len = 0;
            for (;;) {
                io::Text record(kFolderLineLength);
                if (io::try_read(kPlanUnit, "(a)", record) != io::Rd::Ok) break;
                const bool long_line = long_lines > 0 || (first_line_pending && record[0] != ' ');
                std::string text = par_line(record.view(), long_line);
                if (long_lines > 0) --long_lines;
                if (first_line_pending && text[0] != ' ') {
                    first_line_pending = false;
                    long_lines = 1;
                    const int p = blank_run_position(text, 3);
                    folder_line = text;
                    folder_len = p - 1;
                    if (NomPlanTropLong(plan.name)) FIN_ARRET("### Nom du plan incorrect");
                    const std::string analysis = put_analysis_folder(text, p, c, "### ");
                    io::write(io::Console, "(a,a)", "Nom du dossier d'analyse :", analysis);
                    write_test(analysis, "### ");
                }
                if (!begins_with(text, "..")) io::write_list(io::Console, echo_text(text));
                if (!long_line && begins_with(text, "A2")) {
                    text = a2_line(text);
                    io::write(io::Console, "(a)", text);
                }
                io::write(kCopyUnit, "(a)", text);
            }
            io::endfile(kCopyUnit);
            io::close(kCopyUnit);
            io::close(kPlanUnit);

            S_RAP("* Fin de l'analyse *", folder_line, folder_len, "$", 0);
            date_line(io::Console);
            date_line(units::kReport);

            // The summary, from the report read again from its first line.
            io::rewind(units::kReport);
            SummaryLines summary;
            for (;;) {
                io::Text record(kSummaryWidth);
                if (io::try_read(units::kReport, "(a)", record) != io::Rd::Ok) break;
                summary.add(record.str());
            }
            io::backspace(units::kReport);
            io::open(kCopyUnit, std::string(names::kResume));
            for (const auto& l : summary.lines()) io::write(kCopyUnit, "(a)", l);
            TEMPS_TOTAL();
            date_line(kCopyUnit);
            io::write(kCopyUnit, "(a)", "$");
            io::endfile(kCopyUnit);
            io::close(kCopyUnit);

            io::endfile(units::kReport);
            io::close_all();
            S_FIN_OK(names::kNoProblem, "");
            return 0;
        } catch (const FinStop& stop) {
            stop_message = stop.message;
        }
    } catch (...) {
        return finish_with_failure(info);
    }
    try {
        S_TITRE(TextArg(std::string_view(stop_message)));
    } catch (...) {}
    write_stop(stop_message, names::kFinFailed);
    return 1;
}

}  // namespace tvr
