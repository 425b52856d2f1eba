// Classification of a node's items between its two children.
#pragma once

#include <vector>

#include "stages/b/b3/cut.h"
#include "stages/b/b3/factor.h"
#include "stages/b/b3/node.h"

namespace b3 {

struct ItemEntry {
    int word = 0;  // form number ("B1_DICB" line)
    float cos2 = 0, ctr = 0;
};

struct ItemsResult {
    std::vector<int> sign;  // per local item: -1 first child, +1 second, 0 both
    float seuil = 0;
    float xin1 = 0, xin2 = 0, xin3 = 0;
    int n1 = 0, nc_neg = 0, nc_pos = 0, n2 = 0;
    std::vector<ItemEntry> first_list, second_list;  // the most saturated items
    float common_pct = 0;
    bool approximate_sort = false;
};

// The threshold of the signed chi-square for a split of ki units out of
// `units`: zobj / g, g the share of the smaller group (3.8 for an even split).
float item_threshold(int ki, int units);

// The child of an item from its signed chi-square (positive when the item is
// over-represented in the first group): -1 first child, +1 second, 0 both.
int item_side(float khi2, float seuil);

// DICOBJ: an item goes to the child where its signed chi-square passes
// zobj / g (g the share of the smaller group), else to both.
ItemsResult DICOBJ(const NodeTable& node, const Partition& part, const FactorResult& factor,
                   const std::vector<int>& item_word);

}  // namespace b3
