/*
 * Answers cell lookups and derives the column index from the rows.
 */
#include "stages/b/b3/tables.h"

#include <algorithm>

namespace b3 {

bool OnesTable::cell(int i, int j) const {
    const auto r = row(i);
    return std::binary_search(r.begin(), r.end(), j);
}

void OnesTable::count_columns() {
    col_ptr.assign(jmax + 1, 0);
    // Counts sit one place up: 2, 0, 3 sum to 0, 2, 2, 5.
    for (int j : row_items) ++col_ptr[j + 1];
    for (int j = 0; j < jmax; ++j) col_ptr[j + 1] += col_ptr[j];
}

void OnesTable::build_columns() {
    count_columns();
    col_units.assign(row_items.size(), 0);
    std::vector<int> fill(col_ptr.begin(), col_ptr.end() - 1);
    // Units come in ascending order, so each list ends up sorted.
    for (int i = 0; i < imax; ++i)
        for (int j : row(i)) col_units[fill[j]++] = i;
}

}  // namespace b3
