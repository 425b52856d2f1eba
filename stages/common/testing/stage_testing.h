// Test support for the stage programs: a temporary installation tree with a
// program folder and a corpus folder, the control files a run starts from,
// and runs of a stage as a program or in-process.
//
//   tvr::testing::StageSandbox box;            // <tmp>/base/Tvr/Prog, <tmp>/corpus/&&_0
//   box.write_standard_plan("essai.pl", "corpus.txt");
//   box.write_np("essai.pl");                  // "$essai.pl": batch mode
//   box.write_standard_par();                  // "TVR_PAR" as Tvr_Debut writes it
//   int status = box.run_in_process(tvr::stage_info("B1"), b1::work);
//   auto run = box.run_program("Tvr_Debut");   // the built program, output captured
//   EXPECT_EQ(box.verif(), "noproblem$\r\n");
//
// Paths given relative are taken in the program folder; absolute paths (the
// corpus and analysis folders) as they are. File names ignore case, as the
// system's do: "TVR_verif" reads the status file whatever its spelling on
// disk, and a file written takes the spelling of an existing case-variant.
// Files are written and read as bytes (Windows-1252 content, CR LF line ends
// where the helper adds them).
#pragma once

#include "stages/common/stage.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_folder.h"

namespace tvr::testing {

struct ProgramRun {
    int status = -1;     // exit status; -1 when the program could not be run or was killed
    std::string output;  // what it wrote on its standard output and error
};

class StageSandbox {
public:
    // Lays out <tmp>/base/Tvr/Prog and <tmp>/<corpus_name>/ with its folders
    // "&&_0" and "&&_base". The tree is removed at the end unless the
    // environment variable TAVELOR_KEEP_SANDBOX is set.
    explicit StageSandbox(std::string_view corpus_name = "corpus");
    ~StageSandbox();
    StageSandbox(const StageSandbox&) = delete;
    StageSandbox& operator=(const StageSandbox&) = delete;

    const std::string& root() const { return root_; }
    const std::string& prog() const { return prog_; }             // no trailing "/"
    const std::string& corpus_folder() const { return corpus_; }  // ends with "/"
    std::string analysis_folder(char c = '0') const;              // corpus + "&&_c/"

    // A path in the program folder when relative, else the path itself.
    std::string path(std::string_view name) const;

    // "TVR_NP": "$" + plan name in batch mode, and an optional line 2.
    void write_np(std::string_view plan_name, bool batch = true, std::string_view line2 = {});

    // The 23 lines of the standard plan (plan library) for this corpus folder.
    std::vector<std::string> standard_plan_lines(std::string_view corpus_file = "corpus.txt") const;
    void write_standard_plan(std::string_view plan_name = "essai.pl",
                             std::string_view corpus_file = "corpus.txt");
    // A plan file of the given lines (CR LF).
    void write_plan(std::string_view plan_name, const std::vector<std::string>& lines);

    // The lines of "TVR_PAR" that Tvr_Debut makes of plan lines: the analysis
    // folder put into the folder line, the "A2" sign rule, the long first two
    // lines, 60 columns for the others.
    static std::vector<std::string> par_lines(const std::vector<std::string>& plan_lines, char c = '0');
    void write_par(const std::vector<std::string>& lines);
    void write_standard_par(std::string_view corpus_file = "corpus.txt", char c = '0');
    // Replaces the line of "TVR_PAR" (after its folder and corpus lines) that
    // has the key of `line` (columns 1-2) by `line` in 60 columns, or adds
    // it when there is none; true when a line was replaced.
    bool set_par_line(std::string_view line) const;

    // The control files a stage of a batch run of the standard plan starts
    // from: the plan "essai.pl" for "corpus.txt", "TVR_NP" in batch mode,
    // "TVR_PAR" as Tvr_Debut makes it and, when there are trace lines, the
    // trace "TVR_t_essai.pl" of these lines.
    void write_batch_run(const std::vector<std::string>& trace = {});
    // The trace line of an operation ("A3") that ran at 10:00:00 on 1/1/26:
    // "$A3---------------- 1/ 1/26 Heure: 10:00:00".
    static std::string operation_trace_line(std::string_view operation);

    // Files (bytes). write_lines ends every line with CR LF.
    void write_file(std::string_view name, std::string_view bytes) const;
    void write_lines(std::string_view name, const std::vector<std::string>& lines) const;
    std::string read_file(std::string_view name) const;                // "" when missing
    std::vector<std::string> read_lines(std::string_view name) const;  // line ends removed
    bool exists(std::string_view name) const;
    void remove(std::string_view name) const;
    // Names in the program folder (sorted), for checks of what a run left.
    std::vector<std::string> prog_files() const;

    // "TVR_verif" as it stands, and its second line: the message of a stop
    // ("" when there is none).
    std::string verif() const { return read_file(names::kVerif); }
    std::string stop_message() const;

    // Runs a program of the build (from TAVELOR_PROG_DIR, else
    // TAVELOR_BIN_DIR) with the program folder as its current folder, the
    // given standard input and extra environment variables; waits at most
    // timeout_s seconds.
    ProgramRun run_program(std::string_view program, std::string_view input = {},
                           const std::map<std::string, std::string>& env = {}, int timeout_s = 60) const;

    // Runs a stage in this process through its frame, with the program folder
    // as current folder and every unit closed before and after. keyboard
    // feeds the plan dialogues.
    int run_in_process(const StageInfo& info, const StageWork& work) const;
    int run_in_process(int (*program)(), std::string_view keyboard_input = {}) const;
    // Any code with the program folder as current folder (units closed after).
    void in_prog(const std::function<void()>& code) const;

private:
    TempFolder tree_;
    std::string root_;
    std::string prog_;
    std::string corpus_;
};

// A number right-aligned in w columns (wider when it needs more).
std::string rjust(long value, int w);

// Lines each ended by CR LF, as the system writes its files.
std::string crlf(const std::vector<std::string>& lines);

// Source text (UTF-8) in the code page, as the stages hold their texts: a
// text, or each line of a list.
std::string cp(std::string_view source_text);
std::vector<std::string> cp_lines(const std::vector<std::string>& source_lines);

// A context for a stage's routines called in-process, outside the frame (in
// the program folder, e.g. within StageSandbox::in_prog): the stage of that
// code, the plan name of "TVR_NP" when there is one.
StageContext stage_context(std::string_view code);

// The standard plan (plan library) for a corpus file of a corpus folder: the
// 23 lines of "P_$tandard" with that folder and file.
std::vector<std::string> standard_plan_lines(std::string_view corpus_folder, std::string_view corpus_file);

// Whether the stage run in the sandbox stopped: "TVR_verif" holds the two
// lines "### ARRET DU PROGRAMME ###" and `message` (bytes of the code page;
// any "### " message when it is null), and the marker is there.
::testing::AssertionResult run_stopped_with(const StageSandbox& box, const char* message,
                                            std::string_view marker);

// Whether `statement` raises a stage stop with this message and marker.
// The message is compared in the code page (a literal is source text, as
// for the stage routines). The empty marker of a stop raised by tvr::stop()
// or the record I/O stands for the stage's own failure marker, so it matches
// any stage's failure marker but "SP#".
::testing::AssertionResult stops_with(const std::function<void()>& statement, TextArg message,
                                      std::string_view marker);

}  // namespace tvr::testing

// EXPECT_STAGE_STOP(statement, message, marker): the statement stops the
// stage with that message and marker, in the manner of {fmt}'s
// EXPECT_THROW_MSG:
//
//     EXPECT_STAGE_STOP(b3::TRICASES({}), "### B3: CDH4 : erreur 2", "B3#");
#define EXPECT_STAGE_STOP(statement, message, marker) \
    EXPECT_TRUE(::tvr::testing::stops_with([&] { statement; }, message, marker))
