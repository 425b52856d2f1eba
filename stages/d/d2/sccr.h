// Tvr_D21, third step: the most frequent couples ("D2_DICBC") and the
// maximal runs of retained couples of every chain (the SCCR), cut at 8
// words, into "D2_sccr." and "D2_sccrm.".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "stages/common/stage.h"
#include "stages/d/d2/common.h"

namespace d2 {

// The retained couples, looked up through the list of their first word.
struct RetainedCouples {
    std::vector<int> codes{0};  // couple i = codes[i], from 1
    std::vector<int> next{0};   // next retained couple with the same first word
    std::vector<int> first_of_word = std::vector<int>(kMaxWords + 1, 0);

    int size() const { return static_cast<int>(codes.size()) - 1; }
    void add(int code);
};

// CHERCHE_CPLE: the two words of a couple and whether it is retained (false
// when either word is not a word number).
bool CHERCHE_CPLE(const RetainedCouples& retained, int code, Couple& words);

// The tables of SDICBC.
struct SccrTables {
    std::vector<int> uce_class = std::vector<int>(kMaxUce + 1, 0);  // class of each u.c.e., 0 = none
    std::vector<std::string> words;                                 // texts, index 1 = word 1
    RetainedCouples retained;
    int runs = 0;  // runs written
};

// The runs of one chain of u.c.e. uce: each maximal run of consecutive
// retained couples, as its words (cut to 8), written to "D2_sccrm." and
// "D2_sccr." (units kSccrm and kSccr, open).
void process_chain(SccrTables& t, const std::vector<int>& chain, int uce);

// The line of a run: "(Z1,I4,9Z3)", the number of words, the u.c.e., its
// class and the word numbers.
std::string run_line(const std::vector<int>& words, int uce, int uce_class);

// SDICBC: "D2_DICBC", "D2_sccr.", "D2_sccrm." and "file_19" from "D2_cpl0"
// (sorted) and "D2_cple".
void SDICBC(tvr::StageContext& ctx);

}  // namespace d2
