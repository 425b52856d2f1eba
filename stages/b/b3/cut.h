// Optimal cut of a node's units along the first factor.
#pragma once

#include <array>
#include <vector>

#include "stages/b/b3/node.h"

namespace b3 {

// The two-group partition of a node's units and its condensed table.
struct Partition {
    std::vector<int> score;  // per local unit: -1 first group, +1 second, 0 set aside
    int ki = 0;              // units of the first group
    long w1 = 0;             // weight of the first group (n x P)
    std::vector<int> q;      // per local item: units of the first group holding it
    double r = 0;            // chi-square of the condensed table (two groups x items)
};

struct CutResult {
    bool divisible = false;  // false: no cut carries any chi-square
    Partition part;
    // What the listing shows.
    float best_n = 0, maxr_n = 0, minr_n = 0, seuil = 0;
    int ki = 0, ki2 = 0, ki3 = 0;
    std::array<float, 10> tenth_mean{};
    std::array<int, 10> tenth_count{};  // cumulative
    bool near_zero_chosen = false;      // the cut near score 0 replaced the best one
    bool approximate_sort = false;
};

// Chi-square of the condensed table from the sum A of q_j^2 / c_j:
// sum_j (q_j - c_j P)^2 / ((1 - P) c_j P) = (A - n P^2) / (P (1 - P)),
// since the q_j sum to n P and the c_j to n. It lets a move of one unit be
// rated from that unit's items alone.
double condensed_chi2(double a, long w1, long n);

// a > b beyond rounding: two cuts or moves that rate the same in exact
// arithmetic must compare equal, so that the first one found is kept.
inline bool above(double a, double b) { return a - b > 1e-12 * (b < 0 ? -b : b); }

// DICSU1: rates every cut of the units ordered by score and keeps the best,
// or the best cut near the natural cut at 0 when the 30 %-70 % rule holds.
CutResult DICSU1(const NodeTable& node, const std::vector<float>& unit_score);

}  // namespace b3
