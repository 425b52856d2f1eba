// Inputs of the repeated segments written by the tests: "B1_DICB",
// "B1_cple", "C2_TUCE.", "D1_let.", the trace values and the plan lines,
// in a sandbox where the four programs run in-process.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "stages/common/testing/stage_testing.h"

namespace d2test {

// The words of one phrase of a u.c.e., as "B1_DICB" line numbers.
struct Phrase {
    int uce = 0;
    std::vector<int> words;
};

// A u.c.i.: the number of its first u.c.e. and its starred words.
struct Uci {
    int first_uce = 0;
    std::string starred;
};

class D2Test : public ::testing::Test {
protected:
    tvr::testing::StageSandbox box;

    void SetUp() override;

    std::string analysis(const std::string& name) const { return box.analysis_folder() + name; }
    std::vector<std::string> lines(const std::string& name) const { return box.read_lines(analysis(name)); }

    // Columns after the key of a line of "TVR_PAR" ("C1", "D2").
    void set_par_line(const std::string& key, const std::string& rest);
    void set_c12(const std::string& c12);  // "C1" line: C11 = 0 and the identifier
    void set_d21(int d21);

    // The trace file of the plan: these lines after the operation of B1.
    void write_trace(const std::vector<std::string>& lines);

    // "B1_DICB": the analysed words (word i = words[i - 1]), then one
    // starred word.
    void write_dicb(const std::vector<std::string>& words);
    // n analysed words "mot1" .. "motn".
    void write_dicb(int n);

    // "B1_cple" from the phrases (one chain each, phrases of fewer than two
    // words give nothing), " -99999" last, and the trace value "$B1A" (with
    // "$A22" when a22 >= 0).
    void write_couples(const std::vector<Phrase>& phrases, int a22 = -1);
    // The count of "$B1A" as given (for sampling), with "B1_cple" from the
    // phrases.
    void write_couples_listed(const std::vector<Phrase>& phrases, int listed);

    // "C2_TUCE." + identifier: u.c.e. -> (class of origin, new class).
    void write_tuce(const std::map<int, std::pair<int, int>>& classes, const std::string& c12 = "121");

    // "D1_let." + identifier.
    void write_let(const std::vector<Uci>& ucis, const std::string& c12 = "121");

    // A stage run in-process: its exit status.
    int run(const char* code);
    // "TVR_verif" after a stop: its message line.
    std::string stop_message() const;
    bool marker(const std::string& name) const { return box.exists(name); }
};

// A text as the console and the files carry it (Windows-1252 bytes).
std::string cp(const char* utf8);

}  // namespace d2test
