// Tvr_D4: concordances of the selected reduced forms, read from the index
// base, and the cumul mode that gathers the concordance of one word at a time
// for a procedure outside the system.
#pragma once

#include "stages/common/stage.h"

#include <string>
#include <vector>

namespace d4 {

// The 62 class codes: the class number of a code is its place in this text.
inline constexpr std::string_view kClassCodes =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
int class_of_code(char code);

// Table limits.
inline constexpr int kMaxReducedForms = 3000;
inline constexpr int kMaxForms = 50000;
inline constexpr int kMaxUnits = 10000;
inline constexpr int kLeftContext = 35;
inline constexpr int kRightContext = 32;
inline constexpr int kLineStart = 60;  // positions 1-60 of a line stay blank

// "TVR_exe": the cumul mode and the appending to "TVR_cumul".
struct CumulMode {
    bool on = false;
    bool append = false;
};
CumulMode read_cumul_mode();

// The text of each complete form as the concordance shows it: a blank and
// the form, a starred word in upper case without its star, a punctuation
// code as its single character.
struct FormTexts {
    std::vector<std::string> text;  // by form number
    int highest = 0;
};
FormTexts read_form_texts(const std::string& dico_path);

// One selected reduced form: its number and its 20-character entry (group
// character, key digit, a blank, the first 17 characters of the form).
struct Selected {
    int form = 0;
    std::string entry;
};

// The selection from a dictionary ("C2_DICB." + suffix or "B1_DICB").
// With a chosen word, that word only (found is false when the dictionary does
// not hold it).
struct Selection {
    std::vector<Selected> forms;
    bool found = true;
};
Selection select_forms(const std::string& dicb_path, bool class_dictionary, int threshold,
                       const std::string& chosen_word);

// The line of one u.c.e. and the positions of its marks ('#'), 1-based.
struct UnitLine {
    std::string text;  // positions 1..p
    std::vector<int> marks;
};

// Concordance lines of one u.c.e.: for each mark, the 35 characters before
// it, the mark and up to 32 characters after it.
std::vector<std::string> concordance_lines(int uce, int cls, int chi2, const UnitLine& line);

void CONCORD(tvr::StageContext& ctx);

// Sorts the lines of a text file in place on columns p to q (reversed key
// columns unless mode is 'n'), up to its line "$", which it writes again.
void TVR_TRI(const std::string& path, int p, int q, char order, char mode);

void work(tvr::StageContext& ctx);

// The stage as a run starts it: the procedure that drives the cumul mode runs
// Tvr_D4 again and again on one index base, so the index's marker stays.
tvr::StageInfo stage_for_run();

}  // namespace d4
