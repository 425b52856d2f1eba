// The text dendrogram of a class's words: node columns, the lines drawn, and
// the trees it refuses.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "stages/common/stop.h"
#include "stages/d/d3/dendro.h"

namespace {

using d3::CahTree;

// A tree of n words from its merges (aîné, benjamin, index), nodes n+1...
CahTree tree_of(int n, const std::vector<std::tuple<int, int, double>>& merges) {
    CahTree t;
    t.n = n;
    t.nodes.assign(static_cast<std::size_t>(2 * n), d3::CahNode{});
    int k = n + 1;
    for (const auto& [a, b, indice] : merges) {
        t.nodes[static_cast<std::size_t>(k)].aine = a;
        t.nodes[static_cast<std::size_t>(k)].benjamin = b;
        t.nodes[static_cast<std::size_t>(k)].indice = indice;
        ++k;
    }
    return t;
}

std::string dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The lines of a tree's drawing as (word, drawing columns), top to bottom.
using Drawing = std::vector<std::pair<int, std::string>>;
Drawing drawing(const CahTree& t) {
    Drawing d;
    for (const d3::DendroLine& l : d3::dendro_lines(t)) d.emplace_back(l.word, l.columns);
    return d;
}

TEST(D3Dendro, ThreeWords) {
    // Words 1 and 3 join at half the root's index (column 25), word 2 at the root.
    const CahTree t = tree_of(3, {{1, 3, 0.5}, {2, 4, 1.0}});
    EXPECT_EQ(d3::node_columns(t)[4], 25);
    EXPECT_EQ(d3::node_columns(t)[5], 50);
    // The root's benjamin side first; its aîné's branch before its
    // benjamin's. A child of the root: 49 dashes and "+" in column 50.
    EXPECT_EQ(drawing(t), (Drawing{{1, dashes(24) + "+" + dashes(24) + "+" + blanks(5)},
                                   {3, dashes(24) + "+" + blanks(24) + "|" + blanks(5)},
                                   {2, dashes(49) + "+" + blanks(5)}}));
}

TEST(D3Dendro, OpenBranchesStayDrawn) {
    // ((1, 2), (3, 4)): while the lower pair is drawn, the branch of the
    // upper pair's node stays open in its column.
    const CahTree t = tree_of(4, {{1, 2, 0.2}, {3, 4, 0.4}, {5, 6, 1.0}});
    // Columns: node 5 at trunc(0.2 x 49 + 1) = 10, node 6 at 20.
    EXPECT_EQ(drawing(t), (Drawing{{3, dashes(19) + "+" + dashes(29) + "+" + blanks(5)},
                                   {4, dashes(19) + "+" + blanks(29) + "|" + blanks(5)},
                                   {1, dashes(9) + "+" + dashes(39) + "+" + blanks(5)},
                                   {2, dashes(9) + "+" + blanks(45)}}));
}

TEST(D3Dendro, ColumnsOfUnusualIndices) {
    struct Case {
        const char* name;
        double node;
        double root;
        int column;
    };
    const Case cases[] = {
        {"half the root's", 0.5, 1.0, 25},
        {"as the root's", 2.0, 2.0, 50},
        {"zero", 0.0, 1.0, 1},
        {"negative", -0.3, 1.0, 1},
        {"above 54/49 of the root's", 1.5, 1.0, 55},
        {"root of index 0", 0.0, 0.0, 50},
        {"root of negative index", 0.5, -1.0, 50},
    };
    for (const Case& c : cases) {
        const CahTree t = tree_of(3, {{1, 2, c.node}, {3, 4, c.root}});
        const std::vector<int> col = d3::node_columns(t);
        EXPECT_EQ(col[4], c.column) << c.name;
        EXPECT_EQ(col[5], 50) << c.name;
        // The drawing stays within its 55 columns.
        for (const d3::DendroLine& l : d3::dendro_lines(t)) EXPECT_EQ(l.columns.size(), 55u) << c.name;
    }
}

TEST(D3Dendro, RootOfIndexZeroDrawsEveryNodeAtTheRoot) {
    const CahTree t = tree_of(3, {{1, 2, 0.0}, {3, 4, 0.0}});
    const std::vector<d3::DendroLine> lines = d3::dendro_lines(t);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].columns, dashes(49) + "+" + blanks(5));
    EXPECT_EQ(lines[1].columns, dashes(49) + "+" + blanks(5));
    EXPECT_EQ(lines[2].columns, dashes(49) + "+" + blanks(5));
}

TEST(D3Dendro, RefusedTrees) {
    struct Case {
        const char* name;
        CahTree tree;
        const char* message;
    };
    CahTree big;
    big.n = 101;
    big.nodes.assign(202, d3::CahNode{});
    const Case cases[] = {
        {"one word", tree_of(1, {}), "### D3:BAOB2 : carrdi"},
        {"no word", tree_of(0, {}), "### D3:BAOB2 : carrdi"},
        {"more than 200 nodes", big, "### D3:Dendro : erreur ca"},
        {"aîné 0", tree_of(3, {{0, 2, 0.5}, {3, 4, 1.0}}), "### D3 : erreur dans is1"},
        {"benjamin above its node", tree_of(3, {{1, 5, 0.5}, {3, 4, 1.0}}), "### D3 : erreur dans is2"},
        {"benjamin 201", tree_of(3, {{1, 2, 0.5}, {3, 201, 1.0}}), "### D3 : erreur dans is2"},
    };
    for (const Case& c : cases) {
        try {
            d3::dendro_lines(c.tree);
            ADD_FAILURE() << c.name << ": no stop";
        } catch (const StageStop& s) {
            EXPECT_EQ(s.message(), c.message) << c.name;
            EXPECT_EQ(s.marker(), "D3#") << c.name;
        }
    }
}

}  // namespace
