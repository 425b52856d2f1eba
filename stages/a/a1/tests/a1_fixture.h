// Test support for Tvr_A1: tiny hand-made tables, a sandbox with the
// control files of a run and the tables in the program folder's set, and
// helpers to run the passes in-process.
#pragma once

#include "stages/a/a1/tables.h"
#include "stages/common/testing/stage_testing.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace a1::testing {

// Text in the code page from UTF-8 source text ("é" gives the byte 0xE9).
using tvr::testing::cp;
using tvr::testing::cp_lines;

// The records of a text (lines split at LF, a CR before it dropped).
std::vector<std::string> records(std::string_view text);

// A tiny character table for the first pass, coding table for the second
// and a list of locutions, as the files hold them (Windows-1252, CR LF).
std::string tiny_cdb();
std::string tiny_cod();
std::string tiny_loc();

// The tiny tables loaded, as the passes use them.
A1Tables tiny_tables(int A11 = 1, int A12 = 0, int A13 = 0);

// A sandbox laid out for Tvr_A1: "TVR_NP", "TVR_PAR" with the plan line
// "A1" given, the tiny tables in "TVR/" of the program folder, and the
// corpus file name "corpus.txt".
class A1Sandbox {
public:
    explicit A1Sandbox(int A11 = 1, int A12 = 0, int A13 = 0);

    tvr::testing::StageSandbox box;

    // The corpus file, written as bytes (under another name than
    // "corpus.txt" after plan_a1 with that name).
    void corpus(std::string_view bytes, std::string_view name = "corpus.txt") const;
    // A file of the corpus folder, as bytes ("" when missing).
    std::string corpus_file(std::string_view name) const;
    std::vector<std::string> corpus_lines(std::string_view name) const;
    // Rewrites the plan line "A1", and the corpus file name when given.
    void plan_a1(int A11, int A12, int A13, std::string_view corpus_name = "corpus.txt");

    // Runs Tvr_A1's work in-process through the frame; the exit status.
    int run() const;
    // The console output of the last run (batch mode sends it to a file).
    std::string console() const;
};

}  // namespace a1::testing

namespace a1::testing {

// The first pass and def_uce run on a corpus (UTF-8 source text, converted
// to the code page) with the tiny tables: the lines of "A0_segm0" (trailing
// blanks removed), or the message of the stop that ended the pass.
struct FirstPassResult {
    std::vector<std::string> segm0;
    std::vector<Fragment> fragments;
    bool star_error = false;
    int first_star_error = 0;  // its line
    int star_errors = 0;       // how many such lines
    bool star_error_number = false;
    int lines_read = 0;
    // What the pass read otherwise than typed, each its lines.
    std::vector<int> empty_answers, joined_words, star_blanks;
    std::vector<int> lone_stars, double_stars, thematic_joined, empty_thematics, lone_crs;
    std::vector<std::string> notices;  // every notice of the pass (Windows-1252)
    std::string stop;  // "" when the pass ended normally
};
FirstPassResult run_first_pass(std::string_view corpus, int A11 = 1, int A12 = 0, int A13 = 0);

// The records written on a unit by `code`, run in a sandbox's program
// folder with the unit open on a scratch file (trailing blanks kept).
std::vector<std::string> written_records(int unit, const std::function<void()>& code);

// Trailing blanks removed.
std::string rtrim(std::string_view s);

}  // namespace a1::testing
