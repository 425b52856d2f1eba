// The table of the node being divided, after its weight control.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "stages/b/b3/tables.h"

namespace b3 {

// Units and items are in the node's own order (units in unit order, items in
// slot order); the adjacency lists give local indexes both ways.
struct NodeTable {
    std::vector<int> units;   // global unit index of each local unit
    std::vector<int> unit_w;  // its ones in the node's table
    std::vector<int> slots;   // item slot of each local item
    std::vector<int> items;   // global item index of each local item
    std::vector<int> item_w;  // its ones in the node's table
    int n = 0;                // ones of the node's table

    // Local indexes fit 16 bits (at most max_word items and max_kept_units
    // units): the lists, as large as the table, take half the memory.
    std::vector<int> u_ptr, i_ptr;
    std::vector<std::uint16_t> u_adj;  // local unit -> local items
    std::vector<std::uint16_t> i_adj;  // local item -> local units, ascending

    int unit_count() const { return static_cast<int>(units.size()); }
    int item_count() const { return static_cast<int>(items.size()); }
    std::span<const std::uint16_t> unit_items(int u) const {
        return {u_adj.data() + u_ptr[u], u_adj.data() + u_ptr[u + 1]};
    }
    std::span<const std::uint16_t> item_units(int j) const {
        return {i_adj.data() + i_ptr[j], i_adj.data() + i_ptr[j + 1]};
    }
};

// Fills the adjacency lists of a node whose units, items and weights are set,
// reading the node's rows from the table of ones.
void build_node_lists(const OnesTable& table, NodeTable& node);

}  // namespace b3
