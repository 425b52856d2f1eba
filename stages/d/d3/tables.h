// Tvr_D3: the limits of the ascending classification of each class's words
// and the inputs it reads, held in memory for the whole class loop.
#pragma once

#include <cstdint>
#include <span>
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
    // u.c.e. of each class 1..62 (index 0 = class 1), up to the last that
    // is not 0 (the classes beyond count 0).
    std::vector<int> counts;
};

// What the selection of u.c.e. uses of a "C2_TUCE." record.
struct TuceRow {
    int uce = 0;
    int origin = 0;
    int new_class = 0;
    int value = 0;  // reclassification value
};

// The records of "B1_donn.0": each u.c.e. and those of its dictionary lines
// that can be selected (1 to kMaxWordLine), in file order. The others can
// never become a word of a table, so they are not kept; the lines kept fit
// 16 bits, and all records share one array (a record is a slice of it):
// the file's half a million lines take one block of memory, not one block
// per record.
struct DonnTable {
    std::vector<int> uce;             // per record
    std::vector<int> start{0};        // records + 1: where each record's lines begin
    std::vector<std::uint16_t> line;  // the kept lines of every record

    std::size_t size() const { return uce.size(); }
    std::span<const std::uint16_t> lines(std::size_t r) const {
        return {line.data() + start[r], line.data() + start[r + 1]};
    }
    // Appends a record; its lines outside 1..kMaxWordLine are left out.
    void add(int u, std::span<const int> record_lines);
};

struct D3Inputs {
    int classes = 0;             // n of "C2_rprof." line 2
    std::vector<int> class_uce;  // u.c.e. of classes 1..n (index 0 = class 1)
    std::vector<DicRow> dic;     // "C2_DICB." in file order
    std::vector<TuceRow> tuce;   // "C2_TUCE." in file order
    DonnTable donn;              // "B1_donn.0"
};

}  // namespace d3
