// The numbering of the classification tree and its text drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stages/b/b3/tree.h"

namespace {

using namespace b3;

// Node arrays from index 1.
CdhTree make_tree(int np, std::vector<float> size, std::vector<float> code, std::vector<int> first,
                  std::vector<int> second, std::vector<int> unit_node) {
    CdhTree t;
    t.np = np;
    t.size = size;
    t.code = code;
    t.first = first;
    t.second = second;
    t.imax = static_cast<int>(unit_node.size());
    t.unit_node = unit_node;
    for (int u = 0; u < t.imax; ++u) t.unit_no.push_back(100 + u);
    return t;
}

// Root 1 (100 units) into 2 (40) and 3 (55), then 2 into 4 and 5, 3 into 6
// and 7; unit 5 stayed in node 3 (score 0 at its division).
CdhTree three_divisions() {
    return make_tree(7, {0, 100, 40, 55, 0, 0, 0, 0}, {0, 0, 1, 2, 4, 5, 7, 8}, {0, 2, 4, 6, 0, 0, 0, 0},
                     {0, 3, 5, 7, 0, 0, 0, 0}, {4, 5, 6, 7, 4, 3});
}

TEST(Tree, NodeKeys) {
    struct Case {
        float size, code, key;
    };
    const Case cases[] = {
        {0, 0, 0.0f},                           // the root of a tree without division
        {0, 1, 1.0f / 3},                       // first child of the root
        {0, 2, 2.0f / 3}, {0, 4, 4.0f / 9},     // first child of the first child
        {0, 8, 8.0f / 9}, {0, 13, 13.0f / 27},  // 111 in base 3
        {40, 1, 41.0f},                         // a divided node: its units + 1
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(node_key(c.size, c.code), c.key) << c.code;
}

TEST(Tree, ThreeDivisionsInTheAscendingNotation) {
    const AscendingTree a = ascending_notation(three_divisions());
    EXPECT_EQ(a.nt, 4);
    EXPECT_EQ(a.np, 7);
    // Leaves of codes 4, 5, 7, 8 are 1 to 4; the root's children 5 and 6 by
    // size; the root 7.
    EXPECT_EQ(a.order, (std::vector<int>{0, 4, 5, 6, 7, 2, 3, 1}));
    EXPECT_EQ(a.renumber, (std::vector<int>{0, 7, 5, 6, 1, 2, 3, 4}));
    EXPECT_EQ(a.first, (std::vector<int>{0, 1, 2, 3, 4, 1, 3, 5}));
    EXPECT_EQ(a.second, (std::vector<int>{0, 1, 2, 3, 4, 2, 4, 6}));
    EXPECT_EQ(a.parent, (std::vector<int>{0, 5, 5, 6, 6, 7, 7, 0}));
    // The unit left at node 3 carries that node's new number, above nt.
    EXPECT_EQ(a.unit_class, (std::vector<int>{1, 2, 3, 4, 1, 6}));
    for (int p = 1; p < 7; ++p) EXPECT_GT(a.parent[p], p);
}

TEST(Tree, TreeWithoutDivision) {
    const AscendingTree a = ascending_notation(make_tree(1, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1, 1}));
    EXPECT_EQ(a.nt, 1);
    EXPECT_EQ(a.parent, (std::vector<int>{0, 0}));
    EXPECT_EQ(a.unit_class, (std::vector<int>{1, 1, 1}));
    std::vector<int> rows;
    const std::vector<std::string> lines = BAOBAB(a.first, a.second, a.order, a.key, 1, 1, rows);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "      -----|-----|-----|-----|-----|-----|-----|-----|-----|-----|");
    EXPECT_EQ(lines[2], "    1 |" + std::string(58, '-') + "+");
    EXPECT_EQ(rows[1], 1);
}

std::string cells(std::initializer_list<std::pair<int, char>> marks, int dash_from = 0, int dash_to = -1) {
    std::string c(60, ' ');
    for (int k = dash_from; k <= dash_to; ++k) c[k - 1] = '-';
    for (auto [col, ch] : marks) c[col - 1] = ch;
    return c;
}

TEST(Tree, TextTreeOfThreeDivisions) {
    const AscendingTree a = ascending_notation(three_divisions());
    std::vector<int> rows;
    const std::vector<std::string> lines = BAOBAB(a.first, a.second, a.order, a.key, a.nt, a.np, rows);
    ASSERT_EQ(lines.size(), 9u);
    // Columns: leaves 1; node 5 (41 units + 1... key 41) 24; node 6 (key 56)
    // 33; the root 60. Rows by position: 1, 5, 2, 7, 3, 6, 4.
    const std::vector<std::string> expected = {
        "    4 " + cells({{1, '|'}, {24, '+'}}, 1, 24),
        "    2 " + cells({{24, '|'}, {60, '+'}}, 24, 60),
        "    5 " + cells({{1, '|'}, {24, '+'}, {60, '|'}}, 1, 24),
        "    1 " + cells({{60, '+'}}),
        "    6 " + cells({{1, '|'}, {33, '+'}, {60, '|'}}, 1, 33),
        "    3 " + cells({{33, '|'}, {60, '+'}}, 33, 60),
        "    7 " + cells({{1, '|'}, {33, '+'}}, 1, 33),
    };
    for (std::size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(lines[r + 2], expected[r]) << r;
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 3, 5, 7, 2, 6, 4}));
}

}  // namespace
