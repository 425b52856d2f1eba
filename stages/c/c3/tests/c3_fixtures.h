// Hand-made inputs of Tvr_C3 in the layouts Tvr_C2 writes them
// ("C2_rprof.", "C2_DICB.", the "$C22" and "$C24" trace values), the plan
// lines it reads, and a run of the stage in a sandbox.
#pragma once

#include <string>
#include <vector>

#include "stages/common/testing/stage_testing.h"

namespace c3test {

// One line of "C2_DICB.": type (column 9), class code (10), level digit
// (11, ' ' for none), category key (13), the word and its counts.
struct Word {
    char type = ' ';
    char klass = ' ';
    char level = ' ';
    char category = ' ';
    std::string word;
    std::vector<int> counts;
    int freq = -1;  // -1: the sum of the counts
};

// The line "(2I4,A,A,1X,A20,(62I5))" of word number `number`.
std::string dicb_line(int number, const Word& w);

// A table of `classes` classes (codes "A", "B", ...): per class eight words
// marked with it (levels 9 down to 2), five words without class, four words
// of type "r" and three starred words, in the order Tvr_C2 sorts them.
std::vector<Word> standard_words(int classes, unsigned seed = 1);

// The class code of class k (1 to 62).
char class_code(int k);

class C3Box {
public:
    explicit C3Box(const std::string& suffix = "121");

    tvr::testing::StageSandbox box;
    std::string suffix;

    // The "C1" line with this identifier (columns 10 on) and the "C3" line.
    void set_c1(const std::string& id);
    void set_c3(int c31, int c32, int c33, int c34, int c35, int c36);
    // The trace file: "$C22" with the classes and "$C24" with the
    // classified u.c.e., both under `trace_suffix` (this suffix when empty).
    void write_trace(int classes, int classified, const std::string& trace_suffix = "");
    // "C2_rprof.": line 1 the codes, line 2 the count and u.c.e. per class.
    void write_rprof(const std::string& codes, const std::vector<int>& uce);
    // The standard class list: every class kept with the given u.c.e.
    void write_rprof(const std::vector<int>& uce);
    void write_dicb(const std::vector<Word>& words);

    // Runs the stage in this process; the exit status.
    int run() const;

    std::string analysis(const std::string& name) const { return box.analysis_folder() + name; }
    std::string listing_name() const { return analysis("C3_AFC." + suffix); }
    std::vector<std::string> listing() const { return box.read_lines(listing_name()); }
    std::string report() const { return box.read_file(box.corpus_folder() + "RAPPORT"); }
    std::string console() const { return box.read_file("output_from_tavelor"); }
};

}  // namespace c3test
