// The regrouping request, REDPAR and the crossing of two partitions on
// hand-made trees.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "c1_fixtures.h"
#include "stages/c/c1/crossing.h"
#include "stages/c/c1/regroup.h"

namespace {

using namespace c1;
using c1test::stop_message;

TEST(Regroup, RequestLine) {
    struct Case {
        std::string line;
        std::string id;
        std::vector<int> nodes;
    };
    const std::string twenty = " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20";
    const Case cases[] = {
        {"ab       121 4 5", "121", {4, 5}},
        {"xxxxxxxxx131,7,,8", "131", {7, 8}},     // commas separate, columns 1-13 are not read
        {"         121", "121", {}},              // nothing after column 13
        {"         121 1 2 0 3", "121", {1, 2}},  // the list ends at the first 0
        {"         121" + twenty, "121", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"         1   6", "1", {6}},
    };
    for (const Case& c : cases) {
        const RegroupRequest r = parse_request(c.line);
        EXPECT_EQ(r.listing_id, c.id) << c.line;
        EXPECT_EQ(r.nodes1, c.nodes) << c.line;
        EXPECT_EQ(r.nodes2, std::vector<int>(c.nodes.size(), 0)) << c.line;
    }
    EXPECT_TRUE(parse_request("         121 4").needs_lookup());
    EXPECT_FALSE(parse_request("         111 4").needs_lookup());
    EXPECT_EQ(stop_message([] { parse_request("         121 4 x"); }), "### C1: Erreur dans \"C1_choix\"");
}

TEST(Regroup, TreeTwoNodeFromTheListing) {
    const std::vector<std::string> listing = {
        "",
        " Correspondance entre classes :",
        " RCDH1 <-> RCDH2   * freq1  freq2 freq12   chi2 *",  // passed over: not two numbers
        "",
        "      1 <->   5      *    20     20     20     59 *",
        "     12 <->   3      *    20     22     20     50 *",
    };
    EXPECT_EQ(tree2_node(listing, 1), 5);
    EXPECT_EQ(tree2_node(listing, 12), 3);
    EXPECT_EQ(tree2_node(listing, 2), std::nullopt);
}

TEST(Regroup, RedparHangsTheSubtreeUnderTheNode) {
    // Leaves 1 to 4, 5 = (1, 2), 6 = (5, 3), root 7 = (6, 4).
    std::vector<int> parent = {0, 5, 5, 6, 7, 6, 7, 0};
    std::vector<int> node_of_uc = {0, 1, 2, 3, 4, 5, 6, 7};
    REDPAR(parent, 7, node_of_uc, 6, Out::off());
    EXPECT_EQ(parent, (std::vector<int>{0, 6, 6, 6, 7, 6, 7, 0}));
    EXPECT_EQ(node_of_uc, (std::vector<int>{0, 6, 6, 6, 4, 6, 6, 7}));

    const char* bad_node = "### C1: Erreur dans \"C1_choix\"";
    for (int node : {0, -3, 31})
        EXPECT_EQ(stop_message([&] { REDPAR(parent, 7, node_of_uc, node, Out::off()); }), bad_node) << node;
    std::vector<int> big(32, 0);
    EXPECT_EQ(stop_message([&] { REDPAR(big, 31, node_of_uc, 5, Out::off()); }),
              "### C1: Erreur dans REDPAR");
}

TEST(Crossing, MinimumOfACouple) {
    struct Case {
        int nuce;
        bool twice;
        int ncmax;
    };
    const Case cases[] = {{199, true, 10},    {199, false, 25}, {4000, true, 201},
                          {4000, false, 501}, {150, true, 10},  {150, false, 19}};
    for (const Case& c : cases) EXPECT_EQ(computed_ncmax(c.nuce, c.twice), c.ncmax) << c.nuce;
}

// The nodes of the u.c.e. of the two classifications of the fixture.
struct TwoTrees {
    std::vector<int> node1 = std::vector<int>(61, 0), node2 = std::vector<int>(61, 0);
    std::vector<int> parent1 = {0, 4, 4, 5, 5, 0}, parent2 = {0, 5, 5, 6, 6, 7, 7, 0};
    TwoTrees() {
        for (int i = 1; i <= 60; ++i) {
            node1[i] = i <= 20 ? 1 : i <= 40 ? 2 : 3;
            node2[i] = i <= 18 ? 1 : i <= 40 ? 3 : i < 60 ? 4 : 0;  // 60 is at the root
        }
    }
};

TEST(Crossing, SubtreeCountsChiSquaresAndCouples) {
    const TwoTrees t;
    const Crossing c = cross_partitions(t.node1, t.node2, t.parent1, 4, t.parent2, 6, 10);
    EXPECT_EQ(c.total, 59);
    EXPECT_EQ(c.w1, (std::vector<int>{0, 20, 20, 19, 40, 59}));
    EXPECT_EQ(c.w2, (std::vector<int>{0, 18, 0, 22, 19, 18, 41, 59}));
    EXPECT_EQ(c.cell[1], (std::vector<int>{0, 18, 0, 2, 0, 18, 2, 20}));
    EXPECT_EQ(c.cell[4], (std::vector<int>{0, 18, 0, 22, 0, 18, 22, 40}));
    // Cells below ncmax have chi-square 0 however strong their link:
    // (1, 3) holds 2 u.c.e.
    EXPECT_EQ(c.chi2[1], (std::vector<int>{0, 50, 0, 0, 0, 50, 0}));
    EXPECT_EQ(c.chi2[2][3], 50);
    EXPECT_EQ(c.chi2[3][4], 59);
    // Row 1 ties between columns 1 and 5: the first wins. Row 4 and
    // column 6 have no value above 20.
    EXPECT_EQ(c.best_col, (std::vector<int>{0, 1, 3, 4, 0}));
    EXPECT_EQ(c.best_row, (std::vector<int>{0, 1, 0, 2, 3, 1, 0}));
    EXPECT_EQ(c.couples, (std::vector<std::array<int, 2>>{{1, 1}, {2, 3}, {3, 4}}));
}

TEST(Crossing, TablesAddUpToTheWeights) {
    const TwoTrees t;
    const Crossing c = cross_partitions(t.node1, t.node2, t.parent1, 4, t.parent2, 6, 10);
    // The root's children cover every retained u.c.e. of their tree.
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(c.cell[r][5] + c.cell[r][6], c.w1[r]) << r;
    for (int s = 1; s <= 6; ++s) EXPECT_EQ(c.cell[4][s] + c.cell[3][s], c.w2[s]) << s;
    EXPECT_EQ(c.w1[4] + c.w1[3], c.total);
    EXPECT_EQ(c.w2[5] + c.w2[6], c.total);
}

TEST(Crossing, SimpleClassificationPairsEachNodeWithItself) {
    const TwoTrees t;
    const Crossing c = cross_partitions(t.node1, t.node1, t.parent1, 4, t.parent1, 4, 25);
    for (int r = 1; r <= 4; ++r)
        for (int s = 1; s <= 4; ++s) EXPECT_EQ(c.cell[r][s], c.cell[s][r]);
    // Every node of at least ncmax u.c.e. chooses itself, with the total as
    // its chi-square.
    EXPECT_EQ(c.chi2[4][4], 60);
    EXPECT_EQ(c.couples, (std::vector<std::array<int, 2>>{{4, 4}}));
}

}  // namespace
