// Tvr_D3: the limits of the ascending classification of each class's words
// and the inputs it reads, held in memory for the whole class loop.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace d3 {

// Limits.
inline constexpr int kMaxClasses = 62;     // classes of "C2_rprof."
inline constexpr int kMaxWords = 100;      // words of one class; the 101st raises the thresholds
inline constexpr int kMaxWordLine = 1500;  // dictionary lines that can be selected
inline constexpr int kMaxUce = 1500;       // u.c.e. of one class; the 1501st raises the threshold
inline constexpr int kMinUce = 10;         // a class (and its selection) needs more u.c.e. than this
inline constexpr int kMinWords = 3;        // selected words needed
inline constexpr int kMinTable = 4;        // lines and columns needed after the weight control
inline constexpr int kMaxNodes = 200;      // nodes of one tree
inline constexpr int kDendroWidth = 55;    // columns of a drawn line
inline constexpr int kMaxLevel = 9;        // highest key level

// Class k (1 to 62) is written with the k-th code; the pass over all
// classes together is class 0, written "$".
inline constexpr std::string_view kClassCodes =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
char class_code(int k);

// The plan line "D3": minimum frequency of a word (D31), type of the words
// (D32), lowest minimum key level (D33), and the pass over all classes.
struct D3Line {
    int d31 = 0;
    char d32 = 'a';
    int d33 = 0;
    int all_classes = 0;  // not 0: class 0 first
};
D3Line read_d3_line(const std::string& line);

// One line of "C2_DICB.".
struct DicRow {
    int line = 0;  // dictionary line number
    int freq = 0;
    char type = 'a';          // a blank reads "a"
    char best = ' ';          // code of the word's best class
    int level = 0;            // key level, 0-9 (a blank reads 0)
    char key = ' ';           // category key (column 13)
    std::string word;         // 19 characters
    std::vector<int> counts;  // u.c.e. of each class 1..62 (index 0 = class 1)
};

// What the selection of u.c.e. uses of a "C2_TUCE." record.
struct TuceRow {
    int uce = 0;
    int origin = 0;
    int new_class = 0;
    int value = 0;  // reclassification value
};

// A record of "B1_donn.0": a u.c.e. and its dictionary lines, ascending.
struct DonnRow {
    int uce = 0;
    std::vector<int> lines;
};

struct D3Inputs {
    int classes = 0;             // n of "C2_rprof." line 2
    std::vector<int> class_uce;  // u.c.e. of classes 1..n (index 0 = class 1)
    std::vector<DicRow> dic;     // "C2_DICB." in file order
    std::vector<TuceRow> tuce;   // "C2_TUCE." in file order
    std::vector<DonnRow> donn;   // "B1_donn.0" in file order
};

}  // namespace d3
