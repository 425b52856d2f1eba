// sotab: the listing of the classes x categorical keys table, as counts
// and as signed chi-squares, into the report and "C2_CATG.".
#pragma once

#include <string_view>
#include <vector>

#include "stages/c/c2/profil.h"

namespace c2 {

struct SotabResult {
    bool listed = false;
    std::vector<int> chi;   // the signed chi-square of cell (c, g), as KeyTable::at
    double table_chi2 = 0;  // the chi-square of the whole table
};

// Lists the table in blocks of ten classes, each block's counts followed by
// its signed chi-squares, onto the report and "C2_CATG." (the streams given);
// labels holds the label of key g at position g - 1; ones is the number of
// analysed and supplementary occurrences of all classes.
SotabResult sotab(int report, int catg, const KeyTable& table, float ones, std::string_view labels);

}  // namespace c2
