// Hand-made inputs of Tvr_D3 in the layouts of the files it reads:
// "C2_rprof.", "C2_DICB.", "C2_TUCE." and "B1_donn.0".
#pragma once

#include <string>
#include <vector>

#include "stages/common/testing/stage_testing.h"

namespace d3test {

struct Word {
    int line = 0;
    int freq = 0;
    char type = ' ';  // as written: a marked "a" word has a blank
    char best = ' ';
    char level = ' ';
    char key = ' ';  // category key (column 13)
    std::string word;
    std::vector<int> counts;  // u.c.e. of classes 1..n
};

struct Uce {
    int uce = 0;
    int origin = 0;
    int new_class = 0;
    int value = 0;
    std::vector<int> lines;  // dictionary lines, ascending
};

struct Fixture {
    std::vector<int> class_uce;  // classes 1..n
    std::vector<Word> words;
    std::vector<Uce> uces;
};

// The files' texts.
std::string rprof_text(const Fixture& f);
std::string dicb_text(const Fixture& f);
std::string tuce_text(const Fixture& f);
std::string donn0_text(const Fixture& f);

// Writes the four files into the analysis folder with the suffix.
void write_inputs(const tvr::testing::StageSandbox& box, const Fixture& f, const std::string& suffix = "121");

// Three classes: A (30 u.c.e., six words in two groups of three), B (10
// u.c.e., not analysed), C (25 u.c.e., only two words of its own).
Fixture three_classes();

}  // namespace d3test
