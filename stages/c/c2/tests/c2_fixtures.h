// Inputs of Tvr_C2 written by the tests in the layouts of the stages that
// write them: "B1_DICB", "B1_donn.0", "B1_dim", "B1_tuce", "C1_rcdh.",
// "C1_NOM.", the plan lines and the trace values of Tvr_C1.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stages/common/testing/stage_testing.h"

namespace c2test {

struct Form {
    char type;        // 'a', 'r' or 's'
    std::string key;  // the 4-column key field
    std::string form;
};

struct Uce {
    int number;
    int cls;                 // 0 = unclassified
    int uci;                 // u.c.i. number (and ordinal)
    std::vector<int> forms;  // "B1_DICB" lines, ascending, each once
};

struct Inputs {
    std::vector<Form> dic;
    std::vector<Uce> uces;
    int nuce = 0;  // "B1_dim"; 0 = the highest u.c.e. number
};

// The small table of the profile tests: classes 1 (u.c.e. 1-10), 2 (11-12)
// and 3 (13-20), u.c.e. 21-22 unclassified; forms 1-3 analysed, 4
// supplementary, 5-6 starred.
Inputs small_table();

// A table of `classes` classes of `per_class` u.c.e. each, where class c
// favours its own block of forms; analysed forms first, then 2 "r", then
// one starred word per class.
Inputs blocks(int classes, int per_class, int forms_per_class, unsigned seed = 7);

class C2Box {
public:
    C2Box();
    tvr::testing::StageSandbox box;

    std::string analysis(const std::string& name) const { return box.analysis_folder() + name; }
    // Replaces (or adds) the line of "TVR_PAR" with this key.
    void set_par_line(const std::string& key, const std::string& rest);
    void set_c1(int c11, const std::string& id) { set_par_line("C1", fmt_c1(c11, id)); }
    void set_c2(const std::string& c21, int c22, int option);
    static std::string fmt_c1(int c11, const std::string& id);

    // Every input of PROFIL and TCL for identifier id.
    void write_inputs(const Inputs& in, const std::string& id);
    // Trace lines "$C1x" (the class count) and "$C1y" as Tvr_C1 writes them.
    void write_trace(const std::vector<std::string>& lines);
    static std::string c1x_line(const std::string& id, int classes);
    static std::string c1y_line(int classified, int total);
    void write_nom(const std::string& id, const std::vector<std::string>& names);

    int run_stage();  // Tvr_C2 in-process through its frame
    std::vector<std::string> lines(const std::string& name) const { return box.read_lines(analysis(name)); }
};

}  // namespace c2test

namespace c2test {

// A text of the tests (UTF-8 source) in the code page of the files.
std::string cp(const char* text);

// The stage ended through its stop with this message and the marker "C2#".
::testing::AssertionResult stopped_with(const C2Box& c2, const char* message);

}  // namespace c2test
