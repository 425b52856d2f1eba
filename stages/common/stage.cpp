/*
 * Runs one stage from its launch line to its exit code, and holds the routines that stages share
 * to read the plan and to write the trace, the report and the status file. run_stage() prepares
 * the console, clock and seals, hands a StageContext to the stage's work, then closes and seals
 * the files before it leaves the success marker. A stop anywhere is an exception, which
 * finish_with_failure() turns into a status text and a failure marker. The context's methods are
 * thin layers over NOM_DOS, S_VAL and S_RAP. These share fixed file units: the trace unit also
 * serves to read the launch line and the plan, so what one routine leaves open matters to the
 * next.
 */
#include "stages/common/stage.h"

#include "stages/common/seal.h"

#include "platform/cp1252.h"
#include "platform/files.h"
#include "stages/common/datetime.h"
#include "stages/common/recio.h"
#include "stages/common/stop.h"
#include "stages/common/table_memory.h"
#include "stages/common/text.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace tvr {

// ------------------------------------------------------------------ texts

TextArg::TextArg(const io::Text& text) : view_(text.view()) {}

// A literal passed with its array size counts the closing null, so the text is cut at the first
// null before it is converted to Windows-1252.
TextArg::Converted TextArg::from_source_text(const char* literal, std::size_t n) {
    std::string_view source(literal, n);
    if (const auto end = source.find('\0'); end != std::string_view::npos) source = source.substr(0, end);
    return Converted{cp1252::from_source(source)};
}

// Returns the position, counted from 1, of the first blank of the first run of `run` blanks. For
// "ab   c" and a run of 3, the third blank is met at index 4 and 4 - 3 + 2 gives 3. A text without
// such a run gives the place just after its last non-blank: "abc" gives 4. A run below 1 is taken
// as 1.
int blank_run_position(std::string_view text, int run) {
    if (run < 1) run = 1;
    int blanks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            if (++blanks == run) return static_cast<int>(i) - run + 2;
        } else {
            blanks = 0;
        }
    }
    // The text is taken as followed by blanks: a run that reaches its end
    // counts.
    return static_cast<int>(text.size()) - blanks + 1;
}

// Cuts or fills with blanks to exactly `length` characters; a negative length counts as 0 and
// gives an empty text.
std::string padded(std::string_view text, int length) {
    std::string s(text.substr(0, static_cast<std::size_t>(std::max(length, 0))));
    s.resize(static_cast<std::size_t>(std::max(length, 0)), ' ');
    return s;
}

namespace {

std::string_view trimmed_right(std::string_view s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// A text up to its first blank (a plan name, a key).
std::string_view up_to_blank(std::string_view s) { return s.substr(0, s.find(' ')); }

// What a line of the trace begins with when it holds the value of `key`:
// the key up to its first blank (one character at least).
std::string key_part_of(std::string_view key) {
    // A blank key gives one blank rather than an empty text, since an empty key part would match
    // the first line read, whatever it held.
    return padded(key, static_cast<int>(std::max<std::size_t>(1, up_to_blank(key).size())));
}

// A marker or a file name as a Fortran file name: trailing blanks ignored.
std::string file_name_of(std::string_view name) { return std::string(trimmed_right(name)); }

void create_empty(int unit, const std::string& name) {
    io::open(unit, name);
    io::close(unit);
}

// Deletion goes through closing the unit, so the file must be opened first; the existence test
// keeps that opening from creating a file that was not there.
void delete_if_exists(int unit, const std::string& name) {
    if (io::exists(name)) {
        io::open(unit, name);
        io::close(unit, true);
    }
}

// Reads one record "(a)" into a text of `length`; false at the end of the
// file or on a bad record.
bool read_line(int unit, int length, std::string& line) {
    io::Text text(static_cast<std::size_t>(length));
    if (io::try_read(unit, "(a)", text) != io::Rd::Ok) return false;
    line = text.str();
    return true;
}

// Reads a unit to its end and steps back once, so that the next record
// written is appended.
void position_at_end(int unit) {
    std::string skipped;
    while (io::try_read(unit, "(a)", skipped) == io::Rd::Ok) {}
    io::backspace(unit);
}

}  // namespace

// Sets the clock only when exactly six numbers are read. The seventh conversion catches a
// character left after the seconds: the count is then 7 and the variable is ignored, as it is when
// a field is missing.
void apply_fixed_clock_from_environment() {
    const char* text = std::getenv("TAVELOR_FIXED_TIME");
    if (!text) return;
    io::DateTime t;
    char tail = 0;
    if (std::sscanf(text, "%d-%d-%d %d:%d:%d%c", &t.date.year, &t.date.month, &t.date.day, &t.time.hour,
                    &t.time.minute, &t.time.second, &tail) == 6)
        io::set_fixed_now(t);
}

// ------------------------------------------------------------ stage table

const std::array<StageInfo, 22>& stage_table() { return protocol::kStages; }

// An unknown code throws std::invalid_argument, not a StageStop: inside run_stage() it would be
// told as an unexpected failure.
const StageInfo& stage_info(std::string_view code_or_program) {
    if (const StageInfo* s = protocol::find_stage(code_or_program)) return *s;
    throw std::invalid_argument("étape inconnue : " + std::string(code_or_program));
}

// ------------------------------------------------------------- StageContext

std::string ParLine::corpus_file_name() const {
    // Only the trailing blanks go; blanks inside a file name are kept.
    const auto end = corpus_file.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : corpus_file.substr(0, end + 1);
}

StageContext::StageContext(const StageInfo& info, std::string plan_name, bool batch, int start)
    : info_(info), plan_name_(std::move(plan_name)), batch_(batch), start_(start) {}

// The stage's own plan line is read once and kept for the life of the context. The first call
// opens and closes the trace unit, so make it before leaving the trace open for lines of your own.
// A plan without the line stops the stage, even after find_par() has returned null.
const ParLine& StageContext::par() {
    if (!have_par_) {
        par_ = NOM_DOS(info_.key);
        have_par_ = true;
    }
    return par_;
}

// Reads the plan again at each call: the line of another key is not kept.
ParLine StageContext::par(std::string_view key) const { return NOM_DOS(key); }

// The form for a stage that can go on without its line: null instead of a stop. The absence is
// remembered too, so the plan is not searched twice. A missing or unreadable plan still stops, in
// find_par_line().
const ParLine* StageContext::find_par() {
    if (!have_par_ && !par_missing_) {
        if (auto found = find_par_line(info_.key)) {
            par_ = std::move(*found);
            have_par_ = true;
        } else {
            par_missing_ = true;
        }
    }
    return have_par_ ? &par_ : nullptr;
}

std::string StageContext::corpus_folder() { return par().corpus_folder(); }
std::string StageContext::analysis_folder() { return par().analysis_folder(); }
std::string StageContext::corpus_file() { return par().corpus_file_name(); }
const std::string& StageContext::line() { return par().line; }

void StageContext::stop(TextArg message) const { S_ARRET(message, info_.failure); }

// The blank text is what asks S_VAL to look up instead of write. It comes back still blank when
// the trace has no line for the key, so callers test for blanks.
std::string StageContext::fetch(std::string_view key) const {
    std::string text(kLineLength, ' ');
    S_VAL(key, text, 0);
    return text;
}

// The text must not be blank: S_VAL would take the call as a lookup and write nothing.
void StageContext::put(std::string_view key, int value, TextArg text) const { S_VAL(key, text, value); }

// Returns the figure of the first trace line of that key, or -1 when there is no such line or no
// figure in it. The two forms of line are tried in turn.
long StageContext::traced(std::string_view key) const {
    const std::string line = fetch(key);
    // A value put by S_VAL: its figure right after the key ("(1H$,a,i6,1x,a)").
    if (line.size() >= key.size() + 6) {
        // The key is given as the line begins, with the "$" that S_VAL writes before it. In "$AB
        // 12 texte" with key "$AB", the six columns from index 3 hold "    12" and give 12. A
        // blank field is turned away first, so that it is not taken for a value and the label form
        // below gets its turn.
        int v = 0;
        const std::string_view field = std::string_view(line).substr(key.size(), 6);
        if (field.find_first_not_of(' ') != std::string_view::npos &&
            io::try_read_internal(field, "(i6)", v) == io::Rd::Ok)
            return v;
    }
    // A line of a stage's own: its figure after the ":" of its label.
    const std::size_t colon = line.find(':');
    // For a line such as "$AB mots : 125 lus" the digits after the colon give 125 and the reading
    // ends at the first other character. Something other than a digit after the blanks, a minus
    // sign included, gives -1.
    if (colon == std::string::npos) return -1;
    std::size_t i = line.find_first_not_of(' ', colon + 1);
    if (i == std::string::npos || line[i] < '0' || line[i] > '9') return -1;
    long v = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9' && v < 1000000000L; ++i) v = v * 10 + (line[i] - '0');
    return v;
}

// Takes the value from the record file an earlier stage saved and turns to the trace only when
// that file cannot be opened. A record that opens but lacks the key gives a blank line, with no
// second search in the trace. Either way the report says where the value came from, or that there
// was none.
std::string StageContext::handed(const std::string& record, std::string_view key) {
    std::string source = fsx::file_name(record);
    std::string line(kLineLength, ' ');
    if (io::try_open(units::kHanded, record, {io::Status::Old})) {
        const std::string key_part = key_part_of(key);
        std::string read;
        while (read_line(units::kHanded, kLineLength, read)) {
            if (read.compare(0, key_part.size(), key_part) == 0) {
                line = read;
                break;
            }
        }
        io::close(units::kHanded);
    } else {
        source = trace_file_name(plan_name_);
        line = fetch(key);
    }
    const std::string said = is_blank(line)
                                 ? cp1252::from_source("Aucune valeur ") + std::string(key) + " dans " + source
                                 : cp1252::from_source("Valeur reprise de ") + source + " : " +
                                       std::string(trimmed_right(line));
    // A section the stage left open gets the line where it stands.
    if (io::is_open(units::kReport))
        io::write_list(units::kReport, said);
    else
        report(" ", TextArg(said));
    return line;
}

// The trace unit must already be open at its end, as S_VAL leaves it for a blank key with a
// non-blank text. The line is also kept in memory, for save() to write to the record.
void HandedLines::add(const std::string& line) {
    io::write(units::kTrace, "(a)", line);
    lines_.push_back(line);
}

void HandedLines::save(const std::string& record, bool append) const {
    // Appending to a record that does not exist falls back to creating it, so a first run and a
    // later one can make the same call.
    const bool after = append && io::exists(record);
    io::open(units::kHanded, record, after ? io::Status::Old : io::Status::Replace);
    if (after) position_at_end(units::kHanded);
    // The mark goes only at the head of a new record, and only where the folder has its table of
    // seals. Written elsewhere, it would make a folder that never had a table look as if it had
    // lost one.
    if (!after && io::seal::table_stands_for(record))
        io::write(units::kHanded, "(a)", std::string(tvr::protocol::results::kSealedMark));
    for (const std::string& line : lines_) io::write(units::kHanded, "(a)", line);
    io::endfile(units::kHanded);
    io::close(units::kHanded);
}

std::string StageContext::trace_path() const {
    // The trace is named relative to the current folder. If the absolute path cannot be made, the
    // relative name is returned rather than an error.
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(trace_file_name(plan_name_), ec);
    return ec ? trace_file_name(plan_name_) : p.string();
}

void StageContext::report(TextArg title, TextArg message, int value) {
    const ParLine& p = par();
    S_RAP(title, p.folder_line, p.corpus_len, message, value);
}

// ------------------------------------------------------------------ frame

void write_stop(std::string_view message, std::string_view marker) noexcept {
    // Each step on its own: a failure of one must not keep the others from
    // leaving the status and the marker that the launcher waits for.
    try {
        io::write(io::Console, "(a)", names::kStopHeading);
        io::write(io::Console, "(a)", message);
    } catch (...) {}
    // Units that the stopped work left open are released first, so that the status file can be
    // opened whatever unit or file was in use.
    try {
        io::close_all();
    } catch (...) {}
    try {
        io::open(units::kVerif, std::string(names::kVerif));
        io::write(units::kVerif, "(a)", names::kStopHeading);
        io::write(units::kVerif, "(a)", message);
        io::endfile(units::kVerif);
        io::close(units::kVerif);
    } catch (...) {
        try {
            io::close(units::kVerif);
        } catch (...) {}
    }
    // The marker comes last: once the launcher sees it, the status file has already been written
    // and closed. A blank marker name leaves none.
    try {
        if (!is_blank(marker)) create_empty(units::kStatus, file_name_of(marker));
    } catch (...) {}
}

namespace {

// Gives for instance "### B2 : erreur inattendue (...)", with the exception's text between the
// brackets, or no brackets when there is none. The "### " matches the other stop messages.
std::string unexpected_failure(const StageInfo& info, std::string_view what) {
    std::string message = "### " + std::string(info.code) + " : ";
    message += cp1252::from_source("erreur inattendue");
    if (!what.empty()) {
        message += " (";
        message += cp1252::from_source(what);
        message += ")";
    }
    return message;
}

// The style is set for the whole process, so it must be chosen before the stage writes its first
// list line. Codes beginning with B, C or D, and "Index", wrap at 80 columns; the others, an empty
// code included, use the 12-column form.
void set_list_style_for(const StageInfo& info) {
    const char first = info.code.empty() ? ' ' : info.code.front();
    const bool later = first == 'B' || first == 'C' || first == 'D' || info.code == "Index";
    io::set_list_style(later ? io::ListStyle::Wrap80 : io::ListStyle::Columns12);
}

}  // namespace

// Call it only from inside a catch block: the bare throw raises the current exception again to
// sort it by type, and with none in flight it would end the program. A stop that carries no marker
// of its own, as from stop(), gets the stage's failure marker.
int finish_with_failure(const StageInfo& info) {
    try {
        throw;
    } catch (const StageStop& stop) {
        write_stop(stop.message(), stop.marker().empty() ? info.failure : stop.marker());
    } catch (const std::exception& e) {
        write_stop(unexpected_failure(info, e.what()), info.failure);
    } catch (...) {
        write_stop(unexpected_failure(info, ""), info.failure);
    }
    return 1;
}

int run_stage(const StageInfo& info, const StageWork& work) {
    // Memory a stage frees is kept for its next tables rather than given
    // back and faulted in again, page by page.
    keep_freed_memory();
    try {
        apply_fixed_clock_from_environment();
        set_list_style_for(info);
        // Markers of an earlier run go before any work, so that the launcher cannot take one of
        // them for the result of this run.
        for (std::string_view marker : info.deletes)
            if (!marker.empty()) delete_if_exists(units::kMarker, std::string(marker));

        // Read before anything is written to the console: in batch mode the output must be
        // redirected from its first line.
        const NpLine np = read_np();
        if (np.batch) io::redirect_console(std::string(names::kBatchOutput));
        const int start = S_SECONDES(0);
        if (!info.oper.empty()) S_OPER(padded(info.oper, 4));

        StageContext context(info, np.plan_name, np.batch, start);
        // The reset must come before begin_stage(): it forgets what the process noted, and files
        // noted by an earlier stage run in the same process would otherwise be sealed under this
        // one.
        io::seal::reset();
        io::seal::begin_stage(info.code);
        // Step A starts a new analysis of the corpus folder: the results of
        // the earlier one no longer belong to it.
        if (info.code == "A1")
            if (const ParLine* line = context.find_par()) io::seal::begin_analysis(line->corpus_folder());
        work(context);

        io::write(io::Console, "(a)", "");
        io::write(io::Console, "(a,a,a)", "+++ Fin de l'opération ", info.code, " +++");
        S_TEMPS(start);
        if (info.save_par) S_SAUVE_PAR(np.plan_name);
        // Every file is whole, and sealed, before the marker exists.
        io::close_all();
        io::seal::record_written(info.code);
        // Last step that can fail. An exception up to here, in sealing included, still goes to the
        // handler below and leaves the failure marker.
        S_FIN_OK(names::kNoProblem, info.success);
        return 0;
    } catch (...) {
        return finish_with_failure(info);
    }
}

// ------------------------------------------------------- control files

NpLine read_np(int unit) {
    NpLine np;
    // Written by the main program: its last line may lack its line end.
    io::open(unit, std::string(names::kNp), io::kWrittenByHand);
    io::Text line(kLineLength);
    io::read(unit, "(a)", line);
    io::close(unit);
    np.line = line.str();
    // A "$" at the head asks for batch mode and is not part of the plan name: "$demo x" gives
    // batch and "demo", "demo x" gives "demo" alone. An empty line gives an empty name without
    // batch.
    np.batch = !np.line.empty() && np.line[0] == '$';
    np.plan_name = std::string(up_to_blank(std::string_view(np.line).substr(np.batch ? 1 : 0)));
    return np;
}

std::string trace_file_name(std::string_view plan_name) {
    return std::string(names::kTracePrefix) + std::string(up_to_blank(plan_name));
}

// Same search as find_par_line(), but a key without a line stops the stage.
ParLine NOM_DOS(std::string_view key) {
    if (auto found = find_par_line(key)) return std::move(*found);
    S_ARRET("### NOM_DOS : Erreur dans la lecture du plan", names::kSharedFailed);
}

std::optional<ParLine> find_par_line(std::string_view key) {
    // Reads the plan in its fixed order: the folder line, the corpus file line, then lines that
    // begin with a two-character key. Only a missing key line gives nullopt; a missing plan, a
    // missing head line or a bad folder name stops the stage.
    const std::string par(names::kPar);
    if (!io::exists(par)) S_ARRET("### NOM_DOS : TVR_PAR est introuvable!", names::kSharedFailed);
    const std::string wanted = padded(key, 2);
    ParLine result;
    io::open(units::kTrace, par, io::Status::Old);
    // The unit is closed before the throw, since it is the one the trace uses.
    auto fail = [] {
        io::close(units::kTrace);
        S_ARRET("### NOM_DOS : Erreur dans la lecture du plan", names::kSharedFailed);
    };
    // Lines that begin with two blanks before the folder line are passed over.
    do {
        if (!read_line(units::kTrace, kFolderLineLength, result.folder_line)) fail();
    } while (result.folder_line.compare(0, 2, "  ") == 0);
    if (!read_line(units::kTrace, kFolderLineLength, result.corpus_file)) fail();
    do {
        if (!read_line(units::kTrace, kLineLength, result.line)) {
            io::close(units::kTrace);
            return std::nullopt;
        }
    } while (result.line.compare(0, 2, wanted) != 0);
    // The key is blanked rather than cut off, so that the fields after it keep their columns.
    result.line.replace(0, 2, "  ");
    io::close(units::kTrace);

    // The folder line ends at its first run of three blanks, so a path may hold one or two blanks
    // in a row. For "D:/c/&&_0/" p is 11: the analysis folder is the first 10 characters, and the
    // corpus folder the first 5, "D:/c/", without the five of "&&_0/". The sub-folder's name must
    // keep that length for p - 6 to hold.
    const int p = blank_run_position(result.folder_line, 3);
    result.analysis_len = p - 1;
    result.corpus_len = p - 6;
    // Two characters or fewer cannot hold a corpus folder, so the lengths and lines read are shown
    // on the console before the stop.
    if (result.corpus_len <= 2) {
        io::write_list(io::Console, result.corpus_len, result.analysis_len, result.folder_line);
        io::write_list(io::Console, result.line);
        S_ARRET("### NOM_DOS : Erreur dans le nom du dossier", names::kSharedFailed);
    }
    return result;
}

// Writes nothing itself: the exception carries the message and marker up to finish_with_failure(),
// so destructors run on the way. Code that catches everything in between would swallow the stop.
void S_ARRET(TextArg message, std::string_view marker) {
    throw StageStop(std::string(message.view()), std::string(marker));
}

void stop(TextArg message) { throw StageStop(std::string(message.view())); }

// Adds one line to the notices, keeping those already there. A notice that cannot be written stops
// the stage rather than being lost.
void leave_notice(TextArg line) {
    const std::string name(protocol::kNotices);
    if (!fsx::append_file(name, std::string(line.view()) + "\r\n"))
        stop(TextArg(cp1252::from_source("### Impossible d'écrire le fichier ") + name));
}

// The figures are added in brackets before the whole message is converted once to Windows-1252. A
// code without an entry is a programming error, hence std::logic_error.
void stop_for_size(std::string_view code, std::string_view figures) {
    const protocol::SizeStop* s = protocol::find_size_stop(code);
    if (!s) throw std::logic_error("no size stop for the stage " + std::string(code));
    std::string message(s->message);
    if (!figures.empty()) message += " (" + std::string(figures) + ")";
    stop(TextArg(cp1252::from_source(message)));
}

// The status file is closed before the marker is created, the same order as in write_stop(), so
// whoever waits for the marker finds the status whole.
void S_FIN_OK(std::string_view status, std::string_view marker) {
    io::open(units::kStatus, std::string(names::kVerif));
    io::write(units::kStatus, "(a)", status);
    io::endfile(units::kStatus);
    io::close(units::kStatus);
    if (!is_blank(marker)) create_empty(units::kStatus, file_name_of(marker));
}

void S_SAUVE_PAR(std::string_view plan_name) {
    // "TVR_PAR" must exist: copying a missing one would empty the plan.
    io::open(1, std::string(names::kPar), io::Status::Old);
    // The folder line (the first that does not begin with a blank) and the
    // corpus file line after it are long lines; the others 60 columns.
    int long_lines = 0;
    bool folder_seen = false;
    std::string plan;
    for (;;) {
        io::Text line(kFolderLineLength);
        if (io::try_read(1, "(a)", line) != io::Rd::Ok) break;
        int length = kLineLength;
        // The count of 2 covers the folder line and the line after it; it is set once, so later
        // lines that do not begin with a blank stay at the short length.
        if (!folder_seen && line[0] != ' ') {
            folder_seen = true;
            long_lines = 2;
        }
        if (long_lines > 0) {
            length = kFolderLineLength;
            --long_lines;
        }
        std::string record = padded(line.view(), length);
        // From "&&_" on, the record is blanked at the same length: "D:/c/&&_0/" becomes "D:/c/"
        // and five blanks. The saved plan thus names the corpus folder but no analysis sub-folder.
        if (const auto at = record.find("&&_"); at != std::string::npos)
            record.replace(at, record.size() - at, record.size() - at, ' ');
        plan += record;
        plan += "\r\n";
    }
    io::close(1);
    // The plan holds the user's settings: a stage stopped or killed while
    // it is written must leave it whole. Most stages change none of its
    // lines: an unchanged plan is not written and flushed to disk again.
    io::replace_whole_if_changed(file_name_of(plan_name), plan);
}

// Returns quietly when the file exists, trailing blanks of its name ignored; otherwise it names
// the file on the console and stops.
void S_inquire(TextArg label, std::string_view file_name) {
    if (io::exists(file_name_of(file_name))) return;
    io::write_list(io::Console, label.view(), "-> Fichier introuvable :", file_name);
    S_ARRET("### S_inquire :  fichier introuvable...", names::kSharedFailed);
}

// With a start of 0 this is the second of the day, which a later call takes as its start.
int S_SECONDES(int start) { return io::seconds_of_day(io::time_of_day()) - start; }

void S_TEMPS(int start) {
    // A run that passes midnight gives a negative difference: started at 86390 and ended at 20, it
    // gives -86370, and adding a day's 86400 seconds makes 30. Durations are therefore known only
    // within one day.
    int d = S_SECONDES(start);
    if (d < 0) d += 86400;
    io::write(io::Console, "(A,3(I4,A))", " Temps d'execution :", d / 3600, " h", (d % 3600) / 60, " mn",
              d % 60, " s");
}

// Adds a dated heading to the trace, after the lines already there. The first character of the
// name is left out of the console banner but kept in the trace, and "$FIN" gets no banner at all.
void S_OPER(std::string_view name) {
    const NpLine np = read_np(units::kTrace);
    io::open(units::kTrace, trace_file_name(np.plan_name));
    if (padded(name, 4) != "$FIN") {
        io::write(io::Console, "(a)", "  ");
        io::write(io::Console, "(a)", " *****************");
        io::write(io::Console, "(a,a,a)", " * Opération ", name.substr(std::min<std::size_t>(1, name.size())),
                  " *");
        io::write(io::Console, "(a)", " *****************");
        io::write(io::Console, "(a)", "  ");
    }
    position_at_end(units::kTrace);
    const io::DateTime now = io::now();
    io::write(units::kTrace, "(A,19('-'),2(I2,'/'),I2,' Heure: ',A)", name, now.date.day, now.date.month,
              now.date.year % 100, io::time_text(now.time));
    io::endfile(units::kTrace);
    io::close(units::kTrace);
}

// The content of `text` chooses the work. Blank, it is a lookup: the first line that begins with
// the key replaces it whole, and it stays blank if there is none. Not blank, it is written after
// the last line of the trace. With a blank key and a non-blank text nothing is written and the
// unit stays open at its end, for the caller to write to and close.
void S_VAL(std::string_view key, std::string& text, int value) {
    const NpLine np = read_np(units::kTrace);
    io::open(units::kTrace, trace_file_name(np.plan_name));
    const std::string key_part = key_part_of(key);
    const bool fetch = is_blank(text);
    if (fetch) {
        std::string line;
        while (read_line(units::kTrace, kLineLength, line)) {
            if (line.compare(0, key_part.size(), key_part) == 0) {
                text = line;
                io::close(units::kTrace);
                return;
            }
        }
    } else {
        std::string skipped;
        while (io::try_read(units::kTrace, "(a)", skipped) == io::Rd::Ok) {}
    }
    io::backspace(units::kTrace);
    if (is_blank(key)) return;  // left open at its end for the caller's lines
    if (!fetch) {
        // Key "AB", value 12 and text "texte" give "$AB    12 texte". StageContext::traced()
        // relies on these six columns right after the key, so the two must change together.
        io::write(units::kTrace, "(1H$,a,i6,1x,a)", key, value, text);
        io::endfile(units::kTrace);
    }
    io::close(units::kTrace);
}

// Works on a copy, so a line found by a lookup does not reach the caller; use the other form to
// fetch.
void S_VAL(std::string_view key, TextArg text, int value) {
    std::string copy(text.view());
    S_VAL(key, copy, value);
}

void S_RAP(TextArg title, std::string_view folder_line, int corpus_len, TextArg message, int value) {
    const std::string folder(folder_line.substr(0, static_cast<std::size_t>(std::max(corpus_len, 0))));
    io::write_list(io::Console, "S_RAP:", folder, "RAPPORT");
    const std::string path = folder + std::string(names::kReport);
    if (io::exists(path)) {
        io::open(units::kReport, path);
        io::write(io::Console, "(a)", "*** Ouverture du rapport d'analyse ***");
    } else {
        io::open(units::kReport, path);
    }
    position_at_end(units::kReport);

    std::string heading = padded(title.view(), kTitleLength);
    // Blanks in columns 78 to 80 guarantee a run of three, so a title ends at its first three
    // blanks in a row and is at most 77 characters long. "Bilan   x" keeps "Bilan"; a blank title
    // gives 0 and no heading.
    heading.replace(77, 3, "   ");
    int n = std::min(blank_run_position(heading, 3) - 1, 77);
    if (n > 0) {
        // A "$" at the head of the title asks for a new page: it is removed, the length drops by
        // one so that the dashes still match, and a form feed is written first.
        if (heading[0] == '$') {
            heading.erase(0, 1);
            --n;
            io::write(units::kReport, "(a)", "\f");
        }
        const std::string dashes(static_cast<std::size_t>(n), '-');
        io::write_list(units::kReport, " ");
        io::write_list(units::kReport, dashes);
        io::write_list(units::kReport, heading.substr(0, static_cast<std::size_t>(n)));
        io::write_list(units::kReport, dashes);
        io::write_list(units::kReport, " ");
    }

    const std::string_view text = message.view();
    if (!text.empty() && text[0] == '$') return;  // left open for the caller's lines
    if (!text.empty() && text[0] == '%') {
        // "%" asks for a label and its value: the label is cut or filled to 45 characters and its
        // last one replaced by ":", so that the values line up from one line to the next.
        std::string label = padded(text.substr(1), 45);
        label[44] = ':';
        io::write_list(units::kReport, label, value);
        io::write_list(io::Console, label, value);
    } else if (!is_blank(text)) {
        io::write_list(units::kReport, text);
        io::write_list(io::Console, text);
    }
    io::write(io::Console, "(a)", "*** Fermeture du rapport d'analyse ***");
    io::endfile(units::kReport);
    io::close(units::kReport);
}

void S_TITRE(TextArg text) {
    const std::string dashes(53, '-');
    io::write_list(io::Terminal, dashes);
    io::write_list(io::Terminal, text.view());
    io::write_list(io::Terminal, dashes);
    io::write(io::Terminal, "(a)", "");
}

// -------------------------------------------------------------- keyboard

namespace {
std::istream* keyboard_stream = nullptr;
}

// The stream is borrowed, not owned: it must live as long as answers are read from it. Null goes
// back to std::cin.
void set_keyboard(std::istream* in) { keyboard_stream = in; }

std::istream& keyboard() {
    // The screen lines are buffered: the question must show before the
    // answer is awaited.
    io::flush(io::Console);
    io::flush(io::Terminal);
    return keyboard_stream ? *keyboard_stream : std::cin;
}

}  // namespace tvr
