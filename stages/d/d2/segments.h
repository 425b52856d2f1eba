// Tvr_D22 and Tvr_D24: the repeated segments counted from the sorted runs,
// over the whole text ("D2_SR") and class by class ("D2_SR." and the runs
// of every u.c.e. under its starred line, "D2_SCM.").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stages/common/stage.h"

namespace d2 {

// ECRIT_SR: one line of "D2_SR", "(i2,i4,1x,a)": the number of words, the
// number of occurrences n (at most 9999, the largest the four columns
// hold), a blank and the words.
std::string ECRIT_SR(std::string_view word_field, int n, const std::vector<std::string>& words);

// ECRIT_SR2: one line of "D2_SR.", "(i2,i2,i3,1x,a)": the number of words,
// the class, the number of occurrences n (at most 999), a blank and the
// words.
std::string ECRIT_SR2(std::string_view word_field, int uce_class, int n,
                      const std::vector<std::string>& words);

// ECRIT_SCM: one run line of "D2_SCM.", "(i4,i2,1x,a)": the u.c.e., its
// class, a blank and the words.
std::string ECRIT_SCM(std::string_view word_field, int uce_class, int uce,
                      const std::vector<std::string>& words);

// SSR: "D2_SR" from "D2_sccr." sorted by words; opens the report section
// that TRI64 completes.
void SSR(tvr::StageContext& ctx);

// A line of "D1_let.": the number of the u.c.i.'s first u.c.e. and its
// starred line (256 characters, kept without its trailing blanks).
inline constexpr std::size_t kLetWidth = 256;
struct LetLine {
    int first_uce = 0;
    std::string text;
};

// The header lines of "D2_SCM." to write before the run of u.c.e. uce:
// those of the u.c.i. from `next` on (index into lets) whose first u.c.e.
// is at most uce, the last of them being the u.c.i. that holds uce, each
// "****" and the starred line in its 256 columns. next moves past them.
std::vector<std::string> headers_before(const std::vector<LetLine>& lets, std::size_t& next, int uce);

// SSR2: "D2_SR." and "D2_SCM." from "D2_sccr." (sorted by class and words),
// "D2_sccrm." and "D1_let."; deletes the work files of the chain.
void SSR2(tvr::StageContext& ctx);

}  // namespace d2
