// Small classification tables built in memory for the tests.
#pragma once

#include <vector>

#include "stages/b/b3/node.h"
#include "stages/b/b3/tables.h"

namespace b3test {

using Rows = std::vector<std::vector<int>>;

// Tables of a classification whose units hold the given items (from 0);
// every item is analysed, unit numbers run 1, 2, ...
b3::B3Tables make_tables(const Rows& rows, int jmax);

// Units in `blocks` blocks: a unit of block b holds each item of its block
// with probability p_in and each other item with probability p_noise.
Rows block_rows(int blocks, int units_per_block, int items_per_block, double p_in, double p_noise,
                unsigned seed);

// The node of every unit and item after the weight control.
b3::NodeTable whole_node(const b3::B3Tables& t);

}  // namespace b3test
