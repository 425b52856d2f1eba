// First factor of the correspondence analysis of a node's table.
#pragma once

#include <vector>

#include "stages/b/b3/node.h"

namespace b3 {

// What the later steps of a division take from the first factor; the vectors
// follow the node's local order. Reals are single precision, as stored.
struct FactorResult {
    bool divisible = false;  // false: the table has no structure
    bool units_are_rows = true;
    std::vector<float> item_contrib;
    float n_lambda = 0;             // chi-square carried by the factor
    std::vector<float> unit_score;  // standard coordinates
    std::vector<float> unit_contrib;
    std::vector<float> item_score;
    int iterations = 0;
    float precision = 0;
    float n = 0, inertia = 0, chi2 = 0, lambda = 0, pourc = 0;
    float q_check = 0;  // weighted sum of squared column scores
};

// ANCO: reciprocal averaging from the row with the largest contribution until
// the eigenvalue settles (zac) or nale iterations. The larger side is taken as
// rows. The sums run in double precision and the results are stored as
// single-precision reals.
FactorResult ANCO(const NodeTable& node);

}  // namespace b3
