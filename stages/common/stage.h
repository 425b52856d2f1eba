// The stage frame and the shared stage routines that read the control files,
// keep the trace file and the report, and end a stage.
//
// A stage program is a thin main over run_stage():
//
//     int main() { return tvr::run_stage(tvr::stage_info("A1"), a1::work); }
//
// where work(tvr::StageContext&) does the stage's own computation. The frame
// deletes the predecessor's markers, reads "TVR_NP" (batch mode), records the
// operation (S_OPER), runs the work, prints the end line and the time, copies
// "TVR_PAR" back into the plan (S_SAUVE_PAR) and ends with S_FIN_OK. Any
// failure inside the work (a StageStop raised by S_ARRET, any other
// exception) ends the stage through the stop path: "### ARRET DU PROGRAMME
// ###" and the message on the console and in "TVR_verif", then the failure
// marker, and a non-zero exit status.
//
// Control files are named bare: a stage runs with the program folder as its
// current folder. Result files are named by a folder text (ending in "/")
// followed by the file name.
//
// The environment variable TAVELOR_FIXED_TIME ("YYYY-MM-DD hh:mm:ss") fixes
// the clock of a stage program (io::now(), the seeds taken from the time of
// day), so that tests compare dated lines byte for byte; in-process tests use
// io::set_fixed_now.
#pragma once

#include "stages/common/protocol.h"
#include "stages/common/routines.h"

#include <array>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace io {
class Text;
}

namespace tvr {

// A text argument of the shared routines. A string literal is source text
// in UTF-8 and is converted to the code page (so "Fréquence" gives the byte
// 0xE9, as the record I/O treats literals); std::string, std::string_view
// and io::Text are bytes already in the code page (paths are the file
// system's own bytes). A char pointer is not taken (it would hide literals):
// wrap it in a std::string_view.
class TextArg {
public:
    template <std::size_t N>
    TextArg(const char (&literal)[N]) : TextArg(from_source_text(literal, N)) {}
    TextArg(std::string_view bytes) : view_(bytes) {}
    TextArg(const std::string& bytes) : view_(bytes) {}
    TextArg(const io::Text& text);
    TextArg(const TextArg& other)
        : owned_(other.owned_), view_(other.owns() ? std::string_view(owned_) : other.view_) {}
    TextArg& operator=(const TextArg&) = delete;

    std::string_view view() const { return view_; }
    operator std::string_view() const { return view_; }

private:
    struct Converted {
        std::string bytes;
    };
    bool owns() const { return view_.data() == owned_.data() && !owned_.empty(); }
    static Converted from_source_text(const char* literal, std::size_t n);
    TextArg(Converted&& converted) : owned_(std::move(converted.bytes)), view_(owned_) {}

    std::string owned_;
    std::string_view view_;
};

// Declared lengths of the texts of the control files.
inline constexpr int kLineLength = 60;         // a plan line, a line of "TVR_PAR", a plan name
inline constexpr int kFolderLineLength = 255;  // the folder line and the corpus file line
inline constexpr int kTitleLength = 80;        // a report title

// One spelling per control file, shared by every writer and reader: the
// names of the run protocol (protocol.h) and the stages' own work files.
namespace names {
inline constexpr std::string_view kNp = protocol::kNp;
inline constexpr std::string_view kPar = protocol::kPar;
inline constexpr std::string_view kVerif = protocol::kVerif;
inline constexpr std::string_view kBatchOutput = protocol::kBatchOutput;
inline constexpr std::string_view kTracePrefix = protocol::kTracePrefix;
inline constexpr std::string_view kReport = protocol::results::kReport;
inline constexpr std::string_view kTotalTime = protocol::kTotalTime;
inline constexpr std::string_view kResume = protocol::results::kSummary;
inline constexpr std::string_view kEndOfAnalysis = protocol::kEndOfAnalysis;
inline constexpr std::string_view kStandardPlan = protocol::kStandardPlan;
inline constexpr std::string_view kTemp = "temp001";
inline constexpr std::string_view kWriteTest = "bidon";
inline constexpr std::string_view kLaunched = protocol::kStages[protocol::kFirstStage].success;
inline constexpr std::string_view kDebutFailed = protocol::kStages[protocol::kFirstStage].failure;
inline constexpr std::string_view kFinFailed = protocol::kStages[protocol::kLastStage].failure;
inline constexpr std::string_view kSharedFailed = protocol::kSharedFailure;
inline constexpr std::string_view kNoProblem = protocol::kNoProblem;
inline constexpr std::string_view kStopHeading = protocol::kStopHeading;
}  // namespace names

// Streams (units) of the framework.
namespace units {
inline constexpr int kConsole = 6;
inline constexpr int kTrace = 84;   // "TVR_NP", "TVR_PAR", the trace file; left open by S_VAL("  ")
inline constexpr int kReport = 94;  // the report; left open by S_RAP(..., "$...")
inline constexpr int kVerif = 29;
inline constexpr int kStatus = 51;
inline constexpr int kMarker = 7;
inline constexpr int kHanded = 83;  // a record of handed values, while it is written or read
}  // namespace units

// The 22 stages in run order (Tvr_Debut first, Tvr_Fin last): the table of
// the run protocol (protocol::kStages).
const std::array<StageInfo, 22>& stage_table();

// The stage by its code ("A1", "A21", "Index", "Debut", "Fin") or its program
// name ("Tvr_A1"). Throws std::invalid_argument for an unknown stage.
const StageInfo& stage_info(std::string_view code_or_program);

// What NOM_DOS reads from "TVR_PAR" for one key.
struct ParLine {
    std::string folder_line;  // kFolderLineLength characters: corpus folder + "&&_c/" + blanks
    std::string corpus_file;  // kFolderLineLength characters, blank-padded
    std::string line;         // kLineLength characters, the key's line with columns 1-2 blanked
    int corpus_len = 0;       // length of the corpus folder (ends with "/")
    int analysis_len = 0;     // length of the analysis folder (ends with "&&_c/")

    std::string corpus_folder() const { return folder_line.substr(0, corpus_len); }
    std::string analysis_folder() const { return folder_line.substr(0, analysis_len); }
    std::string corpus_file_name() const;  // corpus_file without its trailing blanks
};

// What a stage's work receives from the frame.
class StageContext {
public:
    StageContext(const StageInfo& info, std::string plan_name, bool batch, int start);

    const StageInfo& info() const { return info_; }
    // Plan name as "TVR_NP" gives it (without the batch "$"), blank-trimmed.
    const std::string& plan_name() const { return plan_name_; }
    bool batch() const { return batch_; }
    // S_SECONDES(0) at the stage's start.
    int start() const { return start_; }

    // NOM_DOS with the stage's own key, read once and kept; par(key) reads
    // "TVR_PAR" again for any key (a stage may have rewritten a line).
    const ParLine& par();
    ParLine par(std::string_view key) const;
    // par() for a stage whose line may be absent from the plan: nullptr when
    // "TVR_PAR" holds no line of the stage's key (the other faults of NOM_DOS
    // still stop the stage).
    const ParLine* find_par();
    // Shortcuts over par(): the corpus folder and the analysis folder (each
    // ending in "/"), the corpus file name and the stage's own line.
    std::string corpus_folder();
    std::string analysis_folder();
    std::string corpus_file();
    const std::string& line();

    // S_ARRET with the stage's own failure marker.
    [[noreturn]] void stop(TextArg message) const;

    // Trace values: S_VAL fetch (the 60-character line, blank when absent)
    // and S_VAL put.
    std::string fetch(std::string_view key) const;
    void put(std::string_view key, int value, TextArg text) const;
    // A total of the corpus that an earlier stage of the run put in the
    // trace: the figure that S_VAL put after `key`, or after the ":" of a
    // line the stage wrote with its label; -1 when the trace has no such
    // line or no figure there.
    long traced(std::string_view key) const;
    // A value that an earlier step handed on ("$B17"): the line of `key` in
    // the record that the step left with its results (`record`, a result
    // file sealed and judged as every other), as fetch() gives a line of the
    // trace; blank when the record holds no such line. So the stage uses the
    // value made for this analysis whichever plan runs it. An analysis made
    // before the steps left these records has none: the plan's trace then
    // speaks for it, as it did for that analysis. The report says the line
    // the stage used and where it was read.
    std::string handed(const std::string& record, std::string_view key);
    // The trace file, as a stop names it (in the program folder).
    std::string trace_path() const;

    // S_RAP with the corpus folder of the stage's par().
    void report(TextArg title, TextArg message, int value = 0);

private:
    const StageInfo& info_;
    std::string plan_name_;
    bool batch_;
    int start_;
    bool have_par_ = false;
    bool par_missing_ = false;
    ParLine par_;
};

// The lines of values that a stage hands to later stages ("$B16" ...):
// each goes to the plan's trace, the reader's record of the run, and into
// the record that the later stages read (StageContext::handed).
class HandedLines {
public:
    // Writes the line to the trace, open on units::kTrace (S_VAL with a
    // blank key), and keeps it for the record.
    void add(const std::string& line);
    // Writes the record `record` with the lines kept, in their order; with
    // `append`, after the lines that an earlier routine of the stage saved.
    void save(const std::string& record, bool append = false) const;

private:
    std::vector<std::string> lines_;
};

using StageWork = std::function<void(StageContext&)>;

// The frame of the stage mains (runs 2 to 21). Returns the exit status:
// 0 after S_FIN_OK, 1 after a stop (the status file and the marker are
// written first). It catches every failure of the work.
int run_stage(const StageInfo& info, const StageWork& work);

// Fixes the clock of the process from TAVELOR_FIXED_TIME ("YYYY-MM-DD
// hh:mm:ss") when it is set, so that tests get the same dates and seeds.
void apply_fixed_clock_from_environment();

// Writes the stop files for message and marker, as S_ARRET does: console
// (heading and message), close of the console, "TVR_verif" with the two
// lines, then the empty marker. Used by the frames; never throws.
void write_stop(std::string_view message, std::string_view marker) noexcept;

// For a frame of its own (Tvr_Debut): call inside a catch block; writes the
// stop files for the exception in flight (a StageStop with its marker, or the
// stage's failure marker) and returns the exit status 1.
int finish_with_failure(const StageInfo& info);

// ---------------------------------------------------------------------------
// Shared routines of the control files, the trace file and the report, named
// as the stage programs know them. Texts are passed as views; the routines
// take them blank-padded to their declared lengths.

// Reads the folder line, the corpus file line and the key's line of
// "TVR_PAR". Stops with "SP#" on a missing file, a missing line or a corpus
// folder of two characters or fewer.
ParLine NOM_DOS(std::string_view key);
// NOM_DOS without the stop for a key that has no line: nothing then.
std::optional<ParLine> find_par_line(std::string_view key);

// Raises the stop of a stage (a StageStop carrying message and marker). The
// stage's frame turns it into the console lines, "TVR_verif" and the marker.
[[noreturn]] void S_ARRET(TextArg message, std::string_view marker);

// The stop of a stage's own routines: raises a StageStop that ends the stage
// with its own failure marker, which the frame running the stage fills in
// (the record I/O stops the same way). ctx.stop() is this stop with the
// marker named; routines that are not given the StageContext call this one.
// Stops with another marker ("SP#") go through S_ARRET.
[[noreturn]] void stop(TextArg message);
// The stop of the stage `code` for a corpus larger than its tables (or too
// small to analyse), with its message of the run protocol
// (protocol::kSizeStops), and the figures that explain it in brackets after
// it when `figures` (UTF-8) is not empty.
[[noreturn]] void stop_for_size(std::string_view code, std::string_view figures = {});

// Adds a line to the notices of the run (protocol::kNotices), which the
// runner shows the user at the end of the run. A notice that cannot be
// written stops the stage: the user would not learn what it did.
void leave_notice(TextArg line);

// Rewrites "TVR_verif" with the single line status; creates the empty file
// marker when it is not blank.
void S_FIN_OK(std::string_view status, std::string_view marker);

// Copies "TVR_PAR" into the plan file plan_name, each line blanked from its
// first "&&_" on and written whole (the folder and corpus file lines with
// kFolderLineLength characters, the others with kLineLength).
void S_SAUVE_PAR(std::string_view plan_name);

// Stops with "### S_inquire :  fichier introuvable..." and "SP#" when
// file_name does not exist, after a console line naming it.
void S_inquire(TextArg label, std::string_view file_name);

// Seconds of the day now minus start.
int S_SECONDES(int start);

// Console: " Temps d'execution :" with hours, minutes and seconds since
// start (86400 added across midnight).
void S_TEMPS(int start);

// Marks the start of an operation: console banner (unless "$FIN") and the
// operation record appended to the trace file.
void S_OPER(std::string_view name);

// The named-value channel of the trace file:
// - text blank (fetch): text gets the first line beginning with key (the key
//   up to its first blank, with its "$"), or stays blank;
// - key and text not blank (put): appends "$" + key, value in 6 columns, a
//   blank and text;
// - key blank: returns with the trace file open on unit 84 at its end; the
//   caller writes its lines, then ends and closes unit 84.
void S_VAL(std::string_view key, std::string& text, int value);
// Put with a text that is not a variable (a literal label).
void S_VAL(std::string_view key, TextArg text, int value);

// Appends a section to the report of the corpus folder (the first corpus_len
// characters of folder_line, then "RAPPORT"). A message beginning with "$"
// leaves the report open on unit 94 at its end for the caller's own lines;
// "%" writes a labelled value; another non-blank message one line.
void S_RAP(TextArg title, std::string_view folder_line, int corpus_len, TextArg message, int value);

// A boxed title on the program's own output (not redirected in batch mode).
void S_TITRE(TextArg text);

// ---------------------------------------------------------------------------
// Helpers of the framework that the stages may use too.

// Position (1-based) of the first run of `run` blanks in text, as if the
// text were followed by `run` blanks: the result is at most its length + 1,
// and 1 for a blank text. The length of a value is this position minus 1.
int blank_run_position(std::string_view text, int run);

// text cut or blank-padded to length characters.
std::string padded(std::string_view text, int length);

// The plan name of "TVR_NP" (line 1, without its batch "$", up to its first
// blank) and whether the "$" was there. Throws a StageStop ("SP#") when the
// file cannot be read.
struct NpLine {
    std::string line;       // line 1 as read, kLineLength characters
    std::string plan_name;  // without "$", up to the first blank
    bool batch = false;
};
NpLine read_np(int unit = 1);

// "TVR_t_" + plan name.
std::string trace_file_name(std::string_view plan_name);

// Keyboard input of the plan dialogues (Tvr_Debut, Tvr_Fin). Tests set their
// own stream; nullptr restores std::cin.
void set_keyboard(std::istream* in);
std::istream& keyboard();

}  // namespace tvr
