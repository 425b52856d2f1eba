// Tvr_D3: for each class, the choice of its most characteristic words and
// u.c.e., and the table of co-occurrences of these words in these u.c.e.
#pragma once

#include <string>
#include <vector>

#include "stages/d/d3/cah.h"
#include "stages/d/d3/out.h"
#include "stages/d/d3/tables.h"

namespace d3 {

// Minimum key level of classes 0..n (index = class): class 0 gets D33; a
// class of 10 u.c.e. or fewer is not analysed (-1); class k gets
// max(count / 1000 + 1, D33).
std::vector<int> class_levels(const D3Inputs& in, int d33);

// What the word selection asks of a row of the dictionary.
struct WordRule {
    int cls = 1;     // 0: all classes together
    char d32 = 'a';  // type of the words, as the plan gives it ("+": "a" and "r")
    int f = 0;       // minimum frequency (in the class, or in the corpus for class 0)
    int level = 0;   // minimum key level
};
bool word_taken(const DicRow& row, const WordRule& rule);

// The 15-character label of a word: the class code (for class 0 the word's
// own best class), its key level digit, a blank, its first 12 characters.
std::string word_label(const DicRow& row, int cls);

struct WordChoice {
    std::vector<int> rows;            // indexes into the dictionary, in its order
    std::vector<std::string> labels;  // one per word
    int f = 0;                        // thresholds that gave at most 100 words
    int level = 0;
};
// The selection, started again with raised thresholds while it would take
// a 101st word: for a class, f + 1 while f is below 8, else the level + 1
// while it is below 9, else f + 5; for class 0, f + 2. Each attempt tells
// its thresholds on the console and in the report.
WordChoice select_words(const std::vector<DicRow>& dic, WordRule rule, const Out& out);

struct UceChoice {
    std::vector<int> uces;  // u.c.e. numbers in reading order
    int threshold = 0;      // lowest reclassification value taken
};
// The u.c.e. of the class (origin and new class both the class; every
// u.c.e. for class 0) whose reclassification value reaches the threshold,
// the lowest threshold from 0 up that leaves at most 1500 of them.
UceChoice select_uce(const std::vector<TuceRow>& tuce, int cls);

struct Cooccurrences {
    CahTable table;       // words x words
    long incidences = 0;  // (u.c.e., selected word) pairs met: "Poids total du tableau"
};
// T(a, b) counts the selected u.c.e. holding both words; the diagonal
// T(a, a) those in which the word comes with a later selected word.
Cooccurrences cooccurrences(const DonnTable& donn, const std::vector<int>& uces,
                            const std::vector<DicRow>& dic, const WordChoice& words);

}  // namespace d3
