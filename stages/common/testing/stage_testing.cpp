/*
 * Builds a throwaway installation tree for a test and runs stage programs in it, as separate
 * processes or inside the test process. A test first lays down the plan, the run files and the
 * corpus with the write methods, then runs a program, then reads back files, status and markers.
 * Relative names are taken from the program folder, which is also the current folder during a run.
 * Runs inside the process share its current folder, its I/O units and its keyboard, so these runs
 * cannot overlap.
 */
#include "stages/common/testing/stage_testing.h"

#include "plan/plan.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "stages/common/debut_fin.h"
#include "stages/common/recio.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>
#include "tests/support/temp_folder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace tvr::testing {

namespace {

// Restores the current folder when it goes out of scope.
class CurrentFolder {
public:
    // If the change of folder throws, the destructor does not run, and nothing needs restoring
    // since the folder has not changed.
    explicit CurrentFolder(const std::string& folder) : saved_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~CurrentFolder() {
        // The form with an error code does not throw on a failed change, which matters when the
        // destructor runs while another exception is on its way.
        std::error_code ignored;
        fs::current_path(saved_, ignored);
    }

private:
    fs::path saved_;
};

// The units and the list style outlive a run, so they are put back before and after each one.
// Exceptions end here because in_prog() calls this while it handles one, and a new exception would
// take the place of the one the test has to see.
void reset_units() {
    try {
        io::close_all();
        io::close(io::Console);
        io::set_list_style(io::ListStyle::Columns12);
    } catch (...) {}
}

// The first existing candidate wins, so a folder given in the environment comes before the
// programs beside the test. A variable that is set but whose folder lacks the program does not end
// the search.
std::string program_path(std::string_view program) {
    for (const char* var : {"TAVELOR_PROG_DIR", "TAVELOR_BIN_DIR"}) {
        if (const char* dir = std::getenv(var)) {
            const fs::path candidate = fs::path(dir) / std::string(program);
            if (fs::exists(candidate)) return candidate.string();
        }
    }
    // The programs are built beside the test binaries.
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path candidate = self.parent_path() / std::string(program);
        if (fs::exists(candidate)) return candidate.string();
    }
    throw std::runtime_error("program not found in TAVELOR_PROG_DIR, TAVELOR_BIN_DIR or beside the test: " +
                             std::string(program));
}

}  // namespace

StageSandbox::StageSandbox(std::string_view corpus_name) : tree_("tvr-stage") {
    root_ = tree_.path();
    prog_ = root_ + "/base/Tvr/Prog";
    // corpus_ ends with a slash and prog_ does not: analysis_folder() appends to the one directly,
    // while path() puts the slash in for the other.
    corpus_ = root_ + "/" + std::string(corpus_name) + "/";
    fs::create_directories(prog_);
    fs::create_directories(corpus_ + "&&_0");
    fs::create_directories(corpus_ + "&&_base");
}

StageSandbox::~StageSandbox() = default;

std::string StageSandbox::analysis_folder(char c) const { return corpus_ + "&&_" + std::string(1, c) + "/"; }

std::string StageSandbox::path(std::string_view name) const {
    // An absolute name passes unchanged, which is how the file methods reach the corpus and
    // analysis folders outside the program folder.
    if (!name.empty() && name.front() == '/') return std::string(name);
    return prog_ + "/" + std::string(name);
}

void StageSandbox::write_np(std::string_view plan_name, bool batch, std::string_view line2) {
    // The "$" before the plan name marks a batch run: "essai.pl" is then written as "$essai.pl".
    std::string line1 = batch ? "$" : "";
    line1.append(plan_name);
    std::vector<std::string> lines{line1};
    if (!line2.empty()) lines.emplace_back(line2);
    write_lines(names::kNp, lines);
}

std::vector<std::string> standard_plan_lines(std::string_view corpus_folder, std::string_view corpus_file) {
    PlanAnalyse plan;
    PlanStandard(plan);
    plan.DossierCorpus = std::string(corpus_folder);
    plan.FichierCorpus = "corpus.txt";
    plan.CheminCorpus = plan.DossierCorpus + plan.FichierCorpus;
    // The corpus name as given, even one the plan library refuses: the
    // stages' own guards are tested with such plans.
    std::vector<std::string> lines = LignesPlan(plan);
    // The second line of a plan is the corpus file name. It is replaced after the lines are made,
    // so the library only sees the accepted name.
    lines[1] = std::string(corpus_file);
    return lines;
}

std::vector<std::string> StageSandbox::standard_plan_lines(std::string_view corpus_file) const {
    return testing::standard_plan_lines(corpus_, corpus_file);
}

void StageSandbox::write_standard_plan(std::string_view plan_name, std::string_view corpus_file) {
    write_plan(plan_name, standard_plan_lines(corpus_file));
}

void StageSandbox::write_plan(std::string_view plan_name, const std::vector<std::string>& lines) {
    write_lines(plan_name, lines);
}

// Turns plan lines into those of the parameter file, padded to fixed lengths. The first line that
// does not begin with a blank is the corpus folder; it and the line after it, the file name, take
// the long length, and the others the short one. Lines before the folder line leave the search
// pending.
std::vector<std::string> StageSandbox::par_lines(const std::vector<std::string>& plan_lines, char c) {
    std::vector<std::string> out;
    int long_lines = 0;
    bool first_pending = true;
    for (const auto& l : plan_lines) {
        const bool long_line = long_lines > 0 || (first_pending && !l.empty() && l[0] != ' ');
        if (long_lines > 0) --long_lines;
        std::string line = padded(l, long_line ? kFolderLineLength : kLineLength);
        if (first_pending && line[0] != ' ') {
            first_pending = false;
            long_lines = 1;
            const int p = blank_run_position(line, 3);
            // The position counts from 1, hence the minus 1. Five characters such as "&&_0/" take
            // the place of five, so the padded length stays the same.
            line.replace(static_cast<std::size_t>(p - 1), 5, "&&_" + std::string(1, c) + "/");
        } else if (!long_line && line.compare(0, 2, "A2") == 0) {
            // Long lines are left out of this test, so a corpus file named "A2.txt" is not taken
            // for the parameter A2.
            line = a2_line(line);
        }
        out.push_back(line);
    }
    return out;
}

void StageSandbox::write_par(const std::vector<std::string>& lines) { write_lines(names::kPar, lines); }

void StageSandbox::write_standard_par(std::string_view corpus_file, char c) {
    write_par(par_lines(standard_plan_lines(corpus_file), c));
}

bool StageSandbox::set_par_line(std::string_view line) const {
    std::vector<std::string> lines = read_lines(names::kPar);
    const std::string key(line.substr(0, 2));
    bool found = false;
    // The first two lines hold the folder and the file name, so the search for the two-character
    // key starts at the third. Every line with the key is replaced; without one the new line goes
    // to the end, and the result is false.
    for (std::size_t i = 2; i < lines.size(); ++i)
        if (lines[i].compare(0, 2, key) == 0) {
            lines[i] = padded(line, kLineLength);
            found = true;
        }
    if (!found) lines.push_back(padded(line, kLineLength));
    write_lines(names::kPar, lines);
    return found;
}

// The plan file, the run file and the name of the trace must agree on "essai.pl". An empty trace
// writes no trace file at all.
void StageSandbox::write_batch_run(const std::vector<std::string>& trace) {
    write_standard_plan("essai.pl", "corpus.txt");
    write_np("essai.pl");
    write_standard_par("corpus.txt");
    if (!trace.empty()) write_lines("TVR_t_essai.pl", trace);
}

std::string StageSandbox::operation_trace_line(std::string_view operation) {
    std::string line = "$" + std::string(operation);
    // Fills up to column 19 with dashes, or cuts a longer name there: "Tvr_A1" gives "$Tvr_A1" and
    // 12 dashes.
    line.resize(19, '-');
    return line + " 1/ 1/26 Heure: 10:00:00";
}

void StageSandbox::write_file(std::string_view name, std::string_view bytes) const {
    const fs::path p = fsx::create_name(path(name));
    // Missing parent folders are made here, so a test can write into a subfolder without preparing
    // it.
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

void StageSandbox::write_lines(std::string_view name, const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const auto& l : lines) bytes += l + "\r\n";
    write_file(name, bytes);
}

std::string StageSandbox::read_file(std::string_view name) const {
    std::ifstream in(fsx::resolve(path(name)), std::ios::binary);
    return tvr::testing::readAll(in);
}

std::vector<std::string> StageSandbox::read_lines(std::string_view name) const {
    std::vector<std::string> lines;
    std::istringstream in(read_file(name));
    std::string line;
    // A line end at the very end of the file adds no empty line, and lines ended with or without a
    // carriage return read the same.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string StageSandbox::stop_message() const {
    const std::vector<std::string> lines = read_lines(names::kVerif);
    // The first line of the status file is the heading of the stop and the second its message. A
    // file with fewer than two lines gives an empty message.
    return lines.size() > 1 ? lines[1] : "";
}

bool StageSandbox::exists(std::string_view name) const { return fsx::exists(path(name)); }

void StageSandbox::remove(std::string_view name) const {
    std::error_code ignored;
    fs::remove(fsx::resolve(path(name)), ignored);
}

std::vector<std::string> StageSandbox::prog_files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(prog_)) names.push_back(e.path().filename().string());
    // A folder is listed in no fixed order; sorting lets a test compare the names with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs a program as a child process, with its input and output in files rather than pipes, so that
// neither side can block on a full pipe. The status is set only when the program exits by itself;
// after a failed start, a timeout or a signal it keeps its initial value.
ProgramRun StageSandbox::run_program(std::string_view program, std::string_view input,
                                     const std::map<std::string, std::string>& env, int timeout_s) const {
    ProgramRun run;
    const std::string exe = program_path(program);
    const std::string in_file = root_ + "/.stdin";
    const std::string out_file = root_ + "/.stdout";
    write_file(in_file, input);

    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const auto eq = entry.find('=');
        // An inherited variable that `env` also gives is dropped, so the child finds one entry for
        // that name, the test's.
        if (env.count(std::string(entry.substr(0, eq)))) continue;
        env_strings.emplace_back(entry);
    }
    for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
    std::vector<char*> envp;
    // The pointers lead into the strings of env_strings, so they are taken only once that vector
    // has stopped growing.
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string arg0 = exe;
    char* argv[] = {arg0.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in_file.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // This comes after descriptor 1 has been opened on the file, so that errors and normal output
    // land in the same file in the order written.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, prog_.c_str());
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return run;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
    int wstatus = 0;
    for (;;) {
        // With WNOHANG the call returns 0 while the child still runs, and the loop sleeps 5 ms
        // before it asks again.
        const pid_t done = waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Waits for the killed child to end, so that no zombie stays behind and its output
            // file no longer changes when it is read.
            waitpid(pid, &wstatus, 0);
            run.output = read_file(out_file);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.output = read_file(out_file);
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    return run;
}

int StageSandbox::run_in_process(const StageInfo& info, const StageWork& work) const {
    // Declared first, so that the folder is restored last, after the units have been closed.
    CurrentFolder here(prog_);
    reset_units();
    const int status = run_stage(info, work);
    reset_units();
    return status;
}

// Runs a whole program function instead of one stage of the table. The given text stands for what
// is typed; an empty one is at its end from the first read.
int StageSandbox::run_in_process(int (*program)(), std::string_view keyboard_input) const {
    CurrentFolder here(prog_);
    std::istringstream keys{std::string(keyboard_input)};
    set_keyboard(&keys);
    reset_units();
    const int status = program();
    reset_units();
    set_keyboard(nullptr);
    return status;
}

std::string cp(std::string_view source_text) { return cp1252::from_source(source_text); }

std::vector<std::string> cp_lines(const std::vector<std::string>& source_lines) {
    std::vector<std::string> out;
    for (const std::string& line : source_lines) out.push_back(cp(line));
    return out;
}

StageContext stage_context(std::string_view code) {
    std::string plan_name;
    bool batch = false;
    // The file is looked for in the current folder, so a test calls this from in_prog(). Without
    // the file the context has an empty plan name and is not a batch run.
    if (fsx::exists(std::string(names::kNp))) {
        const NpLine np = read_np();
        plan_name = np.plan_name;
        batch = np.batch;
    }
    return StageContext(stage_info(code), plan_name, batch, 0);
}

std::string rjust(long value, int w) {
    const std::string s = std::to_string(value);
    // A value wider than the field is not cut: with width 3, 5 gives two blanks and "5", while
    // 1234 stays "1234".
    return s.size() >= static_cast<std::size_t>(w) ? s : std::string(w - s.size(), ' ') + s;
}

std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

::testing::AssertionResult run_stopped_with(const StageSandbox& box, const char* message,
                                            std::string_view marker) {
    const std::string status = box.verif();
    const std::string head = "### ARRET DU PROGRAMME ###\r\n";
    // With a message the file must match to the byte. Without one, a second line beginning with
    // "### " is enough, and the count of two line ends refuses further lines.
    const bool stopped = message ? status == head + message + "\r\n"
                                 : status.rfind(head + "### ", 0) == 0 && status.ends_with("\r\n") &&
                                       std::count(status.begin(), status.end(), '\n') == 2;
    if (!stopped)
        return ::testing::AssertionFailure() << "TVR_verif holds \"" << status << "\"; expected the stop "
                                             << (message ? message : "### ...");
    if (!box.exists(marker)) return ::testing::AssertionFailure() << "no marker " << marker;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult stops_with(const std::function<void()>& statement, TextArg message,
                                      std::string_view marker) {
    const std::string expected(message.view());
    try {
        statement();
    } catch (const StageStop& stop) {
        // An empty marker means the stage's own, which only the frame fills in, and here the stop
        // is caught without it. The stop does not tell its stage, so the failure marker of any
        // stage in the table is accepted, but not the shared one.
        const bool own = stop.marker().empty() && marker != names::kSharedFailed &&
                         std::any_of(stage_table().begin(), stage_table().end(),
                                     [&](const StageInfo& s) { return s.failure == marker; });
        if (stop.message() == expected && (stop.marker() == marker || own))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "stage stop \"" << stop.message() << "\" with marker \"" << stop.marker()
               << "\"; expected \"" << expected << "\" with marker \"" << marker << "\"";
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "not a stage stop: " << e.what();
    }
    return ::testing::AssertionFailure() << "no stop; expected \"" << expected << "\"";
}

void StageSandbox::in_prog(const std::function<void()>& code) const {
    CurrentFolder here(prog_);
    reset_units();
    try {
        code();
    } catch (...) {
        // The units are reset on this way out too, while the program folder is still current; the
        // exception then goes on to the test unchanged.
        reset_units();
        throw;
    }
    reset_units();
}

}  // namespace tvr::testing
