// Numbering of the classification tree and its text drawing.
#pragma once

#include <string>
#include <vector>

#include "stages/b/b3/tables.h"

namespace b3 {

// The tree in the ascending notation: terminal classes 1..nt from left to
// right, then the divided nodes by increasing number of units, the root np
// last. Arrays by new number (index 0 unused).
struct AscendingTree {
    int nt = 0, np = 0;
    std::vector<int> order;          // new number -> node in division order
    std::vector<int> renumber;       // node in division order -> new number
    std::vector<float> key;          // sort key by new number
    std::vector<int> first, second;  // children; a terminal class p has p and p
    std::vector<int> parent;         // 0 for the root
    std::vector<int> unit_class;     // per unit
    std::vector<int> item_class;     // per item (0 stays 0)
};

// Sort key of a node: units + 1 for a divided node, code / 3^d for a
// terminal one (d the base-3 digits of its code), whose order is the
// left-to-right order of the leaves.
float node_key(float size, float code);

AscendingTree ascending_notation(const CdhTree& tree);

// BAOBAB: the text tree over 60 columns: a blank line, the ruler, then one
// row per node, each row "(' ',I4,1X,126A1)" of the node's label and cells.
// row_of receives the row number of every node.
std::vector<std::string> BAOBAB(const std::vector<int>& first, const std::vector<int>& second,
                                const std::vector<int>& label, const std::vector<float>& key, int nt, int np,
                                std::vector<int>& row_of);

}  // namespace b3
