// Exchange algorithm: improves the two-group partition of a node's units.
#pragma once

#include <vector>

#include "stages/b/b3/cut.h"
#include "stages/b/b3/node.h"

namespace b3 {

struct ExchangePass {
    int badly_placed = 0;
    float r_n = 0;  // chi-square of the condensed table / n, before the moves
};

struct ExchangeResult {
    int ki_start = 0;
    float pct_start = 0, r_n_start = 0;
    bool too_small = false;  // smaller group at 3 % of the units or less
    std::vector<ExchangePass> passes;
    bool undone = false;    // a pass would have emptied a group
    int eliminated = -1;    // units set aside (score 0), -1 when none was
    int iterations = 0;
    int ki_end = 0;
    float pct_end = 0, r_n_end = 0;
    float inter1 = 0, total1 = 0;  // % of the inter-class and total inertia, first group
    int units = 0;
    float f = 0, r = 0;
};

// DICSUJ: at each pass the best third of the badly placed units change group;
// the units still badly placed at the end are set aside with score 0. A move
// is rated from the moved unit's items alone (see condensed_chi2); a move
// that would empty a group is never rated, and a pass that empties one is
// undone and ends the exchange.
ExchangeResult DICSUJ(const NodeTable& node, Partition& part, const std::vector<float>& unit_contrib,
                      double chi2);

}  // namespace b3
