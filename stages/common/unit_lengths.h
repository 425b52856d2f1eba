// The unit lengths of the tables of context units that Tvr_B2 makes: one
// rule for the stage that computes them and for the run that checks the
// tables in the folder against the plan before Tvr_C1.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace tvr {

inline constexpr int kUnitTables = 9;     // table digits 1 to 9 of "B2_donn."
inline constexpr int kLongestUnit = 3000;  // a longer unit length is brought down to it

using UnitLengths = std::array<int, kUnitTables>;

// The unit lengths of the tables from the nine fields of the "B2" line and
// the mean number of analysed occurrences per u.c.e. ("$B17", 0 when
// missing): 0 or below no table; 2 an automatic length k x step + base
// (two more than the previous length when equal to it); at most 3000.
inline UnitLengths unit_lengths(const UnitLengths& fields, int mean) {
    if (mean <= 10) mean = 10;
    const int step = std::min(mean / 10 + 1, 10);
    const int base = static_cast<int>(static_cast<float>(mean) * 0.8f);
    UnitLengths lengths{};
    int previous = 0;
    for (int k = 1; k <= kUnitTables; ++k) {
        int v = fields[static_cast<std::size_t>(k - 1)];
        if (v <= 0) continue;
        if (v == 2) {
            v = k * step + base;
            if (v == previous) v = previous + 2;
        }
        lengths[static_cast<std::size_t>(k - 1)] = previous = std::min(v, kLongestUnit);
    }
    return lengths;
}

}  // namespace tvr
