// The context filter: which u.c.e. the stage keeps, by the share of their
// analysed occurrences that carry a key letter, by a count of starred or
// supplementary words carrying it, or at random.
#pragma once

#include <span>
#include <vector>

#include "stages/b/b1/tables.h"

namespace b1 {

// The modes of one attempt from the plan line: key letter, threshold B19
// (outside 1..99 it is 0), random rule. Clears the filter's counts.
void filter_modes(Filter& f, const B1Line& b);

// A key letter without a threshold stops the stage.
void check_filter(const Filter& f);

// Calibration of the random rule: the seed from the time of day, 10000
// pairs of draws, the level that gives B19 per cent; B19 becomes that
// level and the generator starts again from the seed.
void calibrate(Filter& f);

// The filter test of dictionary line `line` (marks it in `mark` when its
// key character is the key letter).
void filter_line(Filter& f, std::vector<char>& mark, const DicLine& d, int line);

// The threshold ist after the pass over the dictionary; its report line
// goes to `report`.
void filter_threshold(Filter& f, int report);

// The selection test of a closed u.c.e.: `sum` items carry the filter
// mark, `fa` are analysed occurrences. Draws from the generator in the
// random mode.
bool filter_selects(Filter& f, int sum, int fa);

}  // namespace b1
