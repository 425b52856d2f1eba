/*
 * Turns lists of items per unit into the tables and the starting node that a test can work on. The
 * lists come from the caller or are drawn at random by block_rows. make_tables packs them row by
 * row, then derives the columns, and whole_node reads the finished tables, so it has to come last.
 */
#include "stages/b/b3/tests/b3_fixtures.h"

#include <algorithm>
#include <random>

#include "stages/b/b3/division.h"

namespace b3test {

b3::B3Tables make_tables(const Rows& rows, int jmax) {
    b3::B3Tables t;
    t.jma = jmax;
    t.ones.jmax = jmax;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<int> r = rows[i];
        // Sorting first lets unique drop every repeat: {9, 2, 2} is stored as {2, 9}.
        std::sort(r.begin(), r.end());
        r.erase(std::unique(r.begin(), r.end()), r.end());
        for (int j : r) t.ones.row_items.push_back(static_cast<std::uint16_t>(j));
        t.ones.row_ptr.push_back(static_cast<int>(t.ones.row_items.size()));
        t.unit_no.push_back(static_cast<int>(i) + 1);
    }
    t.ones.imax = static_cast<int>(rows.size());
    // The weights below are column sizes, so the columns must be built once all rows are in.
    t.ones.build_columns();
    for (int j = 0; j < jmax; ++j) {
        t.item_of_word[j + 11] = j + 1;
        t.item_word.push_back(j + 11);
        t.item_weight.push_back(static_cast<float>(t.ones.col(j).size()));
        t.selected.push_back(1);
    }
    return t;
}

Rows block_rows(int blocks, int units_per_block, int items_per_block, double p_in, double p_noise,
                unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    Rows rows;
    const int jmax = blocks * items_per_block;
    for (int b = 0; b < blocks; ++b)
        for (int u = 0; u < units_per_block; ++u) {
            std::vector<int> r;
            for (int j = 0; j < jmax; ++j) {
                const bool own = j / items_per_block == b;
                if (draw(gen) < (own ? p_in : p_noise)) r.push_back(j);
            }
            rows.push_back(r);
        }
    return rows;
}

b3::NodeTable whole_node(const b3::B3Tables& t) {
    std::vector<int> units(t.ones.imax), slots(t.ones.jmax);
    // Slots and items count from 1 here, while units count from 0; entry 0 of slot_item stays
    // unused.
    std::vector<int> slot_item(t.ones.jmax + 1);
    for (int i = 0; i < t.ones.imax; ++i) units[i] = i;
    for (int s = 1; s <= t.ones.jmax; ++s) {
        slots[s - 1] = s;
        slot_item[s] = s;
    }
    b3::NodeTable node = b3::PIPJ(t.ones, units, slots, slot_item, b3::Out::off());
    b3::build_node_lists(t.ones, node);
    return node;
}

}  // namespace b3test
