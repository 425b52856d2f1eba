// The series of divisions of one classification.
#pragma once

#include <vector>

#include "stages/b/b3/cut.h"
#include "stages/b/b3/exchange.h"
#include "stages/b/b3/factor.h"
#include "stages/b/b3/items.h"
#include "stages/b/b3/node.h"
#include "stages/b/b3/out.h"
#include "stages/b/b3/tables.h"

namespace b3 {

// Nodes allowed for a number of classes asked: t = c21 - 1 divisions at
// most, min(2t + 1, 30) node numbers.
int nodes_allowed(int c21);

// PIPJ: weight control of a node. Sets aside, again and again, the item
// slots present in 3 units of the node or fewer and the units holding one
// kept item or none. Units are global unit indexes, slots numbered from 1
// with slot_item giving their item number (from 1).
NodeTable PIPJ(const OnesTable& table, std::vector<int> units, std::vector<int> slots,
               const std::vector<int>& slot_item, const Out& out);

// What the analysis of one node decided.
struct NodeAnalysis {
    bool divided = false;         // false: the table had no structure
    std::vector<int> unit_score;  // per local unit: -1, +1, 0 (stays in the node)
    std::vector<int> item_sign;   // per local item: -1, +1, 0 (both children)
    FactorResult factor;
    CutResult cut;
    ExchangeResult exchange;
    ItemsResult items;
};

// The node analysis: first factor, cut, exchange and the items. Writes the
// lines of the listing; stops the stage when a pass of the exchange finds
// more than 1000 badly placed units.
NodeAnalysis analyse_node(const NodeTable& node, const std::vector<int>& item_word, int x, int parent, int c1,
                          int c2, const Out& out);

// ALGBAS: divides the largest class that may still be divided until na node
// numbers are used or no class can be divided.
CdhTree ALGBAS(const B3Tables& t, int na, const Out& out);

}  // namespace b3
