// Tables of one descending hierarchical classification (CDH) of context units.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace b3 {

// Limits and fixed parameters of one classification.
inline constexpr int max_ones = 300000;        // ones stored in the table
inline constexpr int max_unit_records = 9999;  // unit records read from "B2_donn."
inline constexpr int max_kept_units = 9998;    // a kept unit at position 9999 stops
inline constexpr int max_word = 1500;          // word numbers that can become items
inline constexpr int max_item_units = 3000;    // units of one item
inline constexpr int max_reductions = 10;      // readings beyond this stop
inline constexpr int npos = 10;                // a node with this many units or fewer is not divided
inline constexpr int nale = 200;               // iterations of the first factor
inline constexpr float zac = 0.000001f;        // precision of the first factor
inline constexpr int nids = 8;                 // passes of the exchange algorithm
inline constexpr float zobj = 1.9f;            // item threshold
inline constexpr float tsj = 3.0f;             // printed only
inline constexpr int ncar = 1;                 // printed only
inline constexpr int max_nodes = 30;

// The table of ones kept in two compressed indexes, so that a division reads
// a row or a column in one slice and never walks a dense matrix.
// Units and items are numbered from 0 here; the files number them from 1.
struct OnesTable {
    int imax = 0;                 // kept units
    int jmax = 0;                 // items
    std::vector<int> row_ptr{0};            // imax + 1
    std::vector<std::uint16_t> row_items;   // items of each unit, ascending (jmax <= max_word)
    std::vector<int> col_ptr{0};  // jmax + 1
    std::vector<int> col_units;   // units of each item, ascending (by build_columns only)

    std::span<const std::uint16_t> row(int i) const {
        return {row_items.data() + row_ptr[i], row_items.data() + row_ptr[i + 1]};
    }
    std::span<const int> col(int j) const {
        return {col_units.data() + col_ptr[j], col_units.data() + col_ptr[j + 1]};
    }
    int ones() const { return row_ptr.back(); }
    // The cell test: a binary search in the unit's sorted list.
    bool cell(int i, int j) const;
    // Counts the units of each item (col_ptr) from the unit index.
    void count_columns();
    // Builds the item index from the unit index: the counts, then the lists.
    void build_columns();
};

// What the data reading leaves for the series of divisions.
struct B3Tables {
    int jma = 0;                                   // first value of the header of "B2_donn."
    std::array<int, max_word + 1> item_of_word{};  // item number from 1, 0: not an item
    std::vector<int> item_word;                    // word number of each item
    std::vector<float> item_weight;                // kept units that hold it
    std::vector<char> selected;                    // 1: analysed
    std::vector<int> unit_no;                      // unit number of each kept unit
    OnesTable ones;
};

// The tree that the series of divisions leaves, in division order
// (node 1 is the root, the children of a division are 2t and 2t + 1).
struct CdhTree {
    int imax = 0, jmax = 0, np = 0;
    std::vector<int> unit_no;    // unit number of each kept unit
    std::vector<int> unit_node;  // node where each unit ended
    std::vector<int> item_node;  // node of each item slot 1..jmax
    std::vector<int> first;      // first child of nodes 1..np (index 0 unused)
    std::vector<int> second;
    std::vector<float> size;  // units analysed when divided, 0 when terminal
    std::vector<float> code;  // path from the root in base 3
};

}  // namespace b3
