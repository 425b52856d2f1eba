// Tvr_B1: the parameters of its plan line, its limits, its streams and the
// tables that the selection of the analysed forms and of the u.c.e. shares
// with the unit records and the context filter.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace b1 {

// Limits of the stage's tables.
inline constexpr int max_dictionary_lines = 10000;  // lines of the dictionary sort
inline constexpr int max_reduced_lines = 9999;      // lines that Tvr_A3 writes into "A3_DICB" at most
inline constexpr int sort_width = 45;               // columns of a sorted line
inline constexpr int max_word_number = 10000;       // word numbers of the dictionary
inline constexpr int max_forms = 50000;             // complete forms of the form-to-line table
inline constexpr int max_starred = 1000;            // selected starred words ("s")
inline constexpr int max_selected = 2000;           // selected words "a" + "r"
inline constexpr int max_analysed = 1400;           // selected analysed words
inline constexpr int max_lines = 3000;              // lines of "B1_DICB"
inline constexpr int max_items = 2000;              // items of the u.c.e. buffer
inline constexpr int max_selected_uce = 10000;      // the 10000th selected u.c.e. restarts
inline constexpr int max_uce_length = 2000;         // a restart that would pass this stops
inline constexpr int max_auto_length = 1500;        // B16 is capped here
inline constexpr int max_uce_analysed = 500;        // a u.c.e. closes at this many analysed occurrences
inline constexpr int max_uce_items = 1999;          // or at this many items
inline constexpr int min_selected_uce = 5;

// Streams of the stage.
namespace units {
inline constexpr int kDic = 20;    // the dictionary sort's file
inline constexpr int kIs = 21;     // "A3_is" (or the earlier "B1_is"), "B1_is" for CDD0
inline constexpr int kNum = 22;    // "A2_num"
inline constexpr int kDicb = 23;   // "B1_DICB"
inline constexpr int kTuce = 24;   // "B1_tuce"
inline constexpr int kTuci = 25;   // "B1_tuci"
inline constexpr int kIsOut = 26;  // "B1_is"
inline constexpr int kDonn = 27;   // "B1_donn"
inline constexpr int kStc = 28;    // "B1_donn.stc"
inline constexpr int kDim = 30;    // "B1_dim"
inline constexpr int kCple = 31;   // "B1_cple"
inline constexpr int kMot = 32;    // "B1_mot"
inline constexpr int kDonn0 = 33;  // "B1_donn.0"
}  // namespace units

// The "B1" line of "TVR_PAR", read with "(5x,a,8i4,3x,a,1x,a)".
struct B1Line {
    char b11 = '0';              // analysis folder character, key letter of the context filter
    int b12 = 0;                 // minimum frequency of an analysed (and "r") word
    int b13 = 0;                 // maximum frequency of a selected word; 0: 9999
    int b14 = 0;                 // minimum frequency of a starred word
    int b15 = 0;                 // separator code at or above which a u.c.e. may close
    int b16 = 0;                 // word occurrences per u.c.e.; 0 or 1: automatic
    int b17 = 0;                 // read, then always 0
    int b18 = 0;                 // position of the filter's key character in the key zone
    int b19 = 0;                 // threshold of the context filter
    char folder = ' ';           // column 42: folder character of an earlier analysis
    std::string suffix = "   ";  // columns 44-46: its analysis suffix; blank: none
};
B1Line read_b1_line(const std::string& line);

// One line of the sorted dictionary, read with "(2I4,A,A,1X,A)".
struct DicLine {
    int number = 0;
    int freq = 0;
    char type = ' ';
    std::string key = "    ";  // 4 characters
    std::string form;          // 20 characters
};

// The context filter's state for one attempt.
struct Filter {
    char key = '*';       // key letter, "*" when there is none
    int position = 0;     // B18
    int b19 = 0;          // the threshold as the attempt reworks it
    bool random = false;  // random rule
    bool count_rule = false;
    int words = 0;           // filter words ("$B15")
    float analysed_occ = 0;  // frequencies of the selected analysed words
    float filter_occ = 0;    // of those that are filter words
    int ist = 0;             // threshold of the selection test
    std::int32_t seed = 0;   // generator state
};

// Why a u.c.e. closed: the length asked for, or one of the ends that no
// length moves (the end of its text, 500 analysed occurrences, 1999 items,
// a "$", a segment that ends on a word).
enum class Closing { Length, TextEnd, Analysed, Items, Dollar, WordEnd, Count };

// Counters of one pass over "A2_num", updated by the unit records.
struct Counters {
    int counted = 0;   // u.c.e. closed, selected or not
    int selected = 0;  // number of the last selected u.c.e.
    int pairs = 0;     // pairs written to "B1_cple"
    long sum_fa = 0;   // analysed occurrences of the selected u.c.e.
    int largest_fa = 0;
    int largest_r = 0;
    // The selected u.c.e. by why they closed (Closing).
    std::array<int, static_cast<std::size_t>(Closing::Count)> closed_by{};
};

// The tables of the selection, cleared (not reallocated) at each pass.
struct B1Tables {
    int na = 0, nr = 0, ns = 0, nl = 0;
    int kis = 0;
    std::vector<int> is = std::vector<int>(max_forms + 3, 0);  // form -> word, then -> line
    std::vector<int> line_of_word = std::vector<int>(max_word_number + 1, 0);
    std::vector<char> mark = std::vector<char>(max_lines + 1, 0);  // filter words
    std::vector<int> occurrences = std::vector<int>(max_lines + 1, 0);
    std::vector<DicLine> selected;  // the selected lines, numbered 1..nl
    Filter filter;
    Counters counters;
    // What a pass over "A2_num" writes: a counting pass writes no file but
    // the messages of the attempt; the pass that follows a whole counting
    // pass writes the files only.
    bool write_files = true;
    bool write_messages = true;
};

}  // namespace b1
