// Tvr_C3: the tables of the correspondence analysis of the classes × words
// table, shared by its steps (reading, weight control, analysis, listing,
// plots).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace c3 {

// Limits of the tables.
inline constexpr int kMaxRows = 3000;    // stored rows (words)
inline constexpr int kMaxClasses = 62;   // columns: the classes a cross-sort may give
inline constexpr int kMaxFactors = 6;    // factors written and plotted
inline constexpr int kLabelLength = 19;  // a row or column label
inline constexpr int kWordLength = 19;   // a word as the dictionary row gives it
inline constexpr int kKeyLevels = 10;    // key levels 0 to 9

// The parameters of the "C3" line, after their defaults.
struct Params {
    int c31 = 0;  // minimum frequency of a word
    int c32 = 0;  // minimum u.c.e. of a class; also the lightest column kept
    int c33 = 0;  // minimum frequency of a starred word
    int c34 = 0;  // 2: every row on the plots; otherwise words chosen by key level
    int c35 = 0;  // factor of the horizontal axis
    int c36 = 0;  // factor of the vertical axis
};

// One row of the analysed table: a word of "C2_DICB.".
struct Row {
    std::string label;           // kLabelLength characters
    int code = 0;                // plot code (0 to 18)
    bool starred = false;        // a starred word ("*..."): a row whose profile is corrected
    double weight = 0;           // r_i: row total (corrected for starred rows)
    double inertia = 0;          // I_i
    std::vector<double> counts;  // n_ij for the columns
};

// One column: a class.
struct Column {
    std::string label;   // "#" and the class number in two digits, blank-padded to 19
    int klass = 0;       // class number in "C2_rprof."
    double weight = 0;   // c_j: column total over the analysed rows
    double inertia = 0;  // J_j
    double uce = 0;      // m_j: u.c.e. of the class
};

// Counts of the rows by kind, as the listing gives them.
struct RowCounts {
    int a_keyed = 0;    // type " " or "a" with a class code
    int a_unkeyed = 0;  // type " " or "a" without class code
    int r_keyed = 0;    // plot code 1 to 6
    int r_unkeyed = 0;  // type "r" whose category key maps to 0
    int starred = 0;    // starred words
};

// The shared tables of the analysis. The first `analysed` rows are the
// analysed (active) rows; the others are supplementary.
struct AfcTables {
    std::vector<Row> rows;
    int analysed = 0;
    std::vector<Column> columns;
    double total_weight = 0;  // W: sum of the analysed rows' weights
    double column_total = 0;  // sum of the column weights
    RowCounts counts;
    std::array<int, kKeyLevels> key_levels{};  // analysed words with a class code, by key level
    // The highest frequency of an analysed (full) form of the table, of any
    // class, before C31 and the retention of the classes: what a C31 may
    // ask at most and still keep a form.
    int highest_form_freq = 0;
};

// The plot code of a row that is not a starred word: type t (column 9),
// class code (column 10, blank when none), key level (column 11) and
// category key (column 13).
int row_code(char type, char class_code, int level, char category_key);

// The 19-character label of a row: a starred word is its own label; any
// other word is its class code ("Z" for none), a digit, "_" and the first
// 16 characters of the word.
std::string row_label(std::string_view word, char class_code, int code);

// The label of the column of class k: "#" and k in two digits.
std::string column_label(int k);

// The category key's digit as the plot codes group it: 0 for no digit,
// 1 for 1, 2 for 2 to 5, 3 to 6 for 6 to 9.
int category_group(char category_key);

}  // namespace c3
