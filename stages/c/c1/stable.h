// CLASSE: the stable classes. Every u.c.e. is classed through each recoded
// tree; the u.c.e. that both trees put into the same class are kept. Writes
// the final class of every u.c.e. ("C1_rcdh."), "C1_nuce.", "C1_pcla.", the
// crossing of the two partitions and its signed chi-squares ("C_Crois.",
// the report, the console), the trace values "$C1x" and "$C1y", and has
// DENDRO_CS draw the dendrogram of each tree.
#pragma once

#include <vector>

#include "stages/c/c1/c1.h"

namespace c1 {

struct StableClasses {
    int n = 0;                        // u.c.e.
    int t = 0;                        // u.c.e. classed by both trees
    int m = 0;                        // u.c.e. classed alike: the stable ones
    int r1 = 0, r2 = 0;               // the largest class of each tree among the t u.c.e.
    std::vector<std::vector<int>> T;  // [c1][c2], 1..15
    std::vector<int> R, C;            // row and column totals
    std::vector<int> D;               // u.c.e. of each stable class 1..20
    std::vector<int> final_class;     // u.c.e. 1..n: the stable class or 0
    int count() const;                // stable classes: D(c) > 0
};

// class1 and class2: the class of each u.c.e. 1..n in each tree (0 = none).
StableClasses intersect(const std::vector<int>& class1, const std::vector<int>& class2, int n);

// The signed chi-square of cell (c1, c2), truncated toward zero.
int cell_chi2(const StableClasses& s, int c1, int c2);

// CLASSE, after SCPAR left the two recoding records in "C1_rcdh.".
void CLASSE();

}  // namespace c1
