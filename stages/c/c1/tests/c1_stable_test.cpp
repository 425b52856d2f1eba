// The intersection of the two recoded partitions and the tree of the
// stable classes.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "c1_fixtures.h"
#include "stages/c/c1/dendro.h"
#include "stages/c/c1/stable.h"

namespace {

using namespace c1;
using c1test::stop_message;

TEST(Stable, IntersectionOfTwoPartitions) {
    // u.c.e. 1-6 in classes (1, 1), 7-8 in (1, 2), 9-12 in (2, 2), 13 in
    // (3, 2), 14 classed by tree 1 only, 15 by tree 2 only.
    std::vector<int> class1 = {0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 2, 0};
    std::vector<int> class2 = {0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 0, 1};
    const StableClasses s = intersect(class1, class2, 15);
    EXPECT_EQ(s.t, 13);
    EXPECT_EQ(s.m, 10);
    EXPECT_EQ(s.r1, 3);
    EXPECT_EQ(s.r2, 2);
    EXPECT_EQ(s.T[1][2], 2);
    EXPECT_EQ(s.T[3][2], 1);
    EXPECT_EQ(s.count(), 2);
    EXPECT_EQ(s.final_class, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 0, 0, 2, 2, 2, 2, 0, 0, 0}));
    // Row and column sums are the totals; the stable u.c.e. carry one class
    // in both trees.
    int diagonal = 0;
    for (int a = 1; a <= kMaxStable; ++a) {
        EXPECT_EQ(std::accumulate(s.T[a].begin() + 1, s.T[a].end(), 0), s.R[a]) << a;
        int column = 0;
        for (int b = 1; b <= kMaxStable; ++b) column += s.T[b][a];
        EXPECT_EQ(column, s.C[a]) << a;
        diagonal += s.D[a];
    }
    EXPECT_EQ(diagonal, s.m);
    for (int i = 1; i <= 15; ++i)
        if (s.final_class[i] != 0) {
            EXPECT_EQ(class1[i], s.final_class[i]);
            EXPECT_EQ(class2[i], s.final_class[i]);
        }
    // S_KHI2 of a cell: 6 of a row of 8 in a column of 6, among 13.
    EXPECT_EQ(cell_chi2(s, 1, 1), 6);
    EXPECT_LT(cell_chi2(s, 2, 1), 0);
}

// A dendrogram table with the leaves of k classes of the given sizes.
stage_c::DendroTable leaves(const std::vector<int>& sizes) {
    stage_c::DendroTable t;
    for (std::size_t c = 1; c <= sizes.size(); ++c) {
        t.poids[c] = static_cast<float>(sizes[c - 1]);
        t.labels[c] = class_label(static_cast<int>(c), sizes[c - 1]);
    }
    return t;
}

std::vector<int> icl_of(std::initializer_list<std::pair<int, int>> node_class) {
    std::vector<int> icl(kRecodedNodes + 1, 0);
    for (auto [node, c] : node_class) icl[node] = c;
    return icl;
}

TEST(Dendro, LeafLabels) {
    EXPECT_EQ(class_label(1, 40), "Cl. 1 (  40uce)");
    EXPECT_EQ(class_label(12, 1234), "Cl.12 (1234uce)");
}

TEST(Dendro, TwoClassesUnderTheRoot) {
    // Tree of 3 nodes: the classes own the two children of root 3.
    stage_c::DendroTable t = leaves({40, 30});
    ASSERT_TRUE(rebuild_tree(t, 2, icl_of({{1, 1}, {2, 2}}), {0, 3, 3, 0}, 3, Out::off()));
    EXPECT_EQ(t.n, 3);
    EXPECT_EQ(t.aine[3], 1);
    EXPECT_EQ(t.benjamin[3], 2);
    EXPECT_EQ(t.labels[3].substr(0, 15), "             3 ");
    EXPECT_FLOAT_EQ(t.poids[3], 70.0f);
}

TEST(Dendro, NodeWithASingleBranchIsPassedOver) {
    // Leaves 1 to 3, 4 = (1, 2), root 5 = (4, 3): class 1 owns node 1 whose
    // sibling holds no class; class 2 owns node 3 and joins at the root. The
    // new node is labelled with node 4, directly above class 1's own node.
    stage_c::DendroTable t = leaves({40, 30});
    ASSERT_TRUE(rebuild_tree(t, 2, icl_of({{1, 1}, {3, 2}}), {0, 4, 4, 5, 5, 0}, 5, Out::off()));
    EXPECT_EQ(t.n, 3);
    EXPECT_EQ(t.aine[3], 1);
    EXPECT_EQ(t.benjamin[3], 2);
    EXPECT_EQ(t.labels[3].substr(0, 15), "             4 ");
}

TEST(Dendro, ThreeClassesMeetTwoByTwo) {
    // Leaves 1 to 4, 5 = (1, 2), 6 = (3, 4), 7 = (5, 6): classes 1 and 2 own
    // nodes 1 and 2 and meet at 5; class 3 owns node 6 and joins at 7.
    stage_c::DendroTable t = leaves({10, 20, 30});
    ASSERT_TRUE(rebuild_tree(t, 3, icl_of({{1, 1}, {2, 2}, {3, 3}, {4, 3}, {6, 3}}), {0, 5, 5, 6, 6, 7, 7, 0},
                             7, Out::off()));
    EXPECT_EQ(t.n, 5);
    EXPECT_EQ((std::vector<int>{t.aine[4], t.benjamin[4], t.aine[5], t.benjamin[5]}),
              (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(t.labels[4].substr(0, 15), "             5 ");
    EXPECT_EQ(t.labels[5].substr(0, 15), "             7 ");
    EXPECT_FLOAT_EQ(t.poids[5], 60.0f);
}

TEST(Dendro, TreesThatCannotBeRebuilt) {
    // Class 2 owns node 4 = (1, 2), above class 1's node 1: the branches of
    // classes 1, 2 and 3 all meet at the root 5.
    stage_c::DendroTable t = leaves({10, 20, 30});
    EXPECT_FALSE(rebuild_tree(t, 3, icl_of({{1, 1}, {4, 2}, {3, 3}}), {0, 4, 4, 5, 5, 0}, 5, Out::off()));
    // A class without any node never meets the others.
    EXPECT_FALSE(rebuild_tree(t, 3, icl_of({{1, 1}, {2, 2}}), {0, 4, 4, 5, 5, 0}, 5, Out::off()));
    // A path longer than 29 nodes.
    std::vector<int> chain(32);
    for (int j = 1; j <= 30; ++j) chain[j] = j + 1;
    chain[31] = 0;
    EXPECT_EQ(stop_message([&] {
                  rebuild_tree(t, 2, icl_of({{1, 1}, {2, 2}}), chain, 31, Out::off());
              }),
              "### C1: Erreur: kn >29");
}

}  // namespace
