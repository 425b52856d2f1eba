// BSELEC: the selection of the analysed forms and of the u.c.e. From the
// sorted dictionary of reduced forms and the word stream of stage A it
// writes the dictionary of the analysis, the form-to-line table and the
// tables of the selected u.c.e.; when the corpus gives 10000 selected u.c.e.
// it starts again with u.c.e. twice as long.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "stages/b/b1/step_a_counts.h"
#include "stages/b/b1/tables.h"
#include "stages/common/stage.h"

namespace b1 {

// Lines of the sorted dictionary, read with "(2I4,A,A,1X,A)".
std::vector<DicLine> parse_dictionary(const std::vector<std::string>& lines);

// B16 when the plan asks for an automatic value (0 or 1): the mean number
// of word occurrences per text segment that step A counted (300000 and
// 10000 when nothing tells them), at least 20.
int automatic_b16(const std::optional<StepACounts>& counts);

// The pass over the dictionary: numbers the selected lines (analysed words,
// then "r", then "s"), fills the line table and the filter marks, and
// raises B12 or B14 by one and starts again while a count exceeds its
// table. B12 and B14 of `b` are left at their final values.
void select_dictionary(B1Tables& t, const std::vector<DicLine>& dic, B1Line& b);

// The stop of a corpus that still gives 10000 selected u.c.e. of `length`
// words (UTF-8): the ends where a u.c.e. closes whatever its length, and
// how many of the units counted `c` closed at each.
std::string too_many_uce_message(int length, const Counters& c);

// The whole selection, run by the stage after the dictionary sort, which
// gives the sorted lines.
void BSELEC(tvr::StageContext& ctx, const std::vector<std::string>& sorted);

}  // namespace b1
