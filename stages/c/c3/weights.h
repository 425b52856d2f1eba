// Tvr_C3: the weight control of the table (PIPJ) and the correction of
// the profiles of the starred words (CORRS).
#pragma once

#include "stages/c/c3/out.h"
#include "stages/c/c3/tables.h"

namespace c3 {

// Column weights over the analysed rows; a column lighter than min_column
// is dropped (the later ones move down); then row weights over the columns
// left; a row of weight 0 is dropped. Sets the weights, W and the column
// total, writes the eight lines of the weight control into the listing.
// Stops when no column or no analysed row is left.
void PIPJ(AfcTables& t, float min_column, const Out& out);

// The starred rows (counted after the weight control). CORRS runs when
// there is one or more.
int starred_rows(const AfcTables& t);

// Rescales the counts of the starred rows by each column's analysed
// occurrences per u.c.e. of the class (a class without u.c.e. counted as
// one), so that they compare with word occurrences; their weights become
// the corrected totals. Only the starred rows change: they are
// supplementary, so W stays. Writes its four lines into the listing and
// onto the console.
void CORRS(AfcTables& t, const Out& out);

}  // namespace c3
