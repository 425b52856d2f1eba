// SCPAR and VERIF on hand-made crossing records.
#include <gtest/gtest.h>

#include <vector>

#include "c1_fixtures.h"
#include "stages/c/c1/partition.h"

namespace {

using namespace c1;
using c1test::stop_message;

// Two trees of the same shape: leaves 1 to 4, 5 = (1, 2), 6 = (3, 4), root 7.
CrossRecords four_leaves(std::vector<int> w1, std::vector<CrossRecords::Couple> couples, int ncmax = 10) {
    CrossRecords in;
    in.n1 = in.n2 = 6;
    in.parent1 = in.parent2 = {0, 5, 5, 6, 6, 7, 7};
    in.nuce = 200;
    in.ncmax = ncmax;
    in.w1 = w1;
    in.w2 = w1;
    in.couples = couples;
    return in;
}

std::vector<int> first(const std::vector<int>& v, int n) {
    return std::vector<int>(v.begin() + 1, v.begin() + 1 + n);
}

// An advised partition of mk classes: the classes of tree-1 and tree-2
// nodes 1 to 6.
void expect_partition(const Advice& a, int mk, const std::vector<int>& icl1, const std::vector<int>& icl2) {
    ASSERT_TRUE(a.advised);
    EXPECT_EQ(a.mk, mk);
    EXPECT_EQ(first(a.icl1, 6), icl1);
    EXPECT_EQ(first(a.icl2, 6), icl2);
}

TEST(Partition, DisjointCouplesHeaviestFirst) {
    // Couples on the root's two children cover every terminal class; the
    // class holding the heaviest terminal class (4) is numbered 1.
    const Advice a = advise(four_leaves({0, 10, 10, 20, 40, 20, 60}, {{5, 5, 20}, {6, 6, 60}}), Out::off());
    expect_partition(a, 2, {2, 2, 1, 1, 2, 1}, {2, 2, 1, 1, 2, 1});
}

TEST(Partition, AncestorCoupleWaitsForTheSecondPass) {
    // Examined by weight: 1, 2, 3, 4. Terminal 1 takes the couple (1, 1);
    // terminal 2 finds the couple (5, 5) first, whose subtree already holds
    // a class: refused in the first pass. Terminals 3 and 4 form (3, 3) and
    // (4, 4). In the second pass terminal 2 is alone without class: (5, 5)
    // takes it and absorbs class 1, which loses its couple.
    const Advice a =
        advise(four_leaves({0, 40, 30, 20, 15, 70, 35}, {{1, 1, 40}, {3, 3, 20}, {4, 4, 15}, {5, 5, 70}}),
               Out::off());
    expect_partition(a, 3, {3, 3, 1, 2, 3, 0}, {3, 3, 1, 2, 3, 0});
}

TEST(Partition, LowFrequencyCouplesCompleteThePartition) {
    // Terminal classes 2 and 3 have no couple above ncmax; the couple (2, 2)
    // of low frequency makes a class, (4, 4) does not since 4 is the last
    // terminal class of its tree.
    const Advice a = advise(
        four_leaves({0, 40, 5, 30, 5, 45, 35}, {{1, 1, 40}, {3, 3, 30}, {2, 2, 5}, {4, 4, 5}}), Out::off());
    expect_partition(a, 3, {1, 3, 2, 0, 0, 0}, {1, 3, 2, 0, 0, 0});
}

TEST(Partition, VerifDropsAClassWithoutTreeTwoNodes) {
    // Class 1 holds tree-2 node 1 only; class 2 takes the tree-2 subtree of
    // node 5, node 1 included: class 1 is left in tree 1 only, removed, and
    // the classes are numbered again.
    const Advice a =
        advise(four_leaves({0, 25, 24, 23, 22, 49, 45}, {{1, 1, 20}, {2, 5, 20}, {3, 3, 20}, {4, 4, 20}}),
               Out::off());
    expect_partition(a, 3, {0, 1, 2, 3, 0, 0}, {1, 1, 2, 3, 1, 0});
}

TEST(Partition, NoPartition) {
    EXPECT_EQ(stop_message([] {
                  advise(four_leaves({0, 10, 10, 20, 40, 20, 60}, {{5, 5, 20}, {6, 6, 9}}), Out::off());
              }),
              "### C1: Pas de partition possible !");
    EXPECT_EQ(stop_message([] {
                  advise(four_leaves({0, 10, 10, 20, 40, 20, 60}, {{31, 5, 20}, {6, 6, 60}}), Out::off());
              }),
              "### C1: SCPAR: Erreur / valeur n1");
    // One couple covering terminals 1 and 2 comes first in the file and
    // nothing covers 3 and 4: one class, no advised partition.
    const Advice a = advise(four_leaves({0, 30, 10, 5, 5, 40, 10}, {{5, 5, 40}, {1, 1, 30}}), Out::off());
    EXPECT_FALSE(a.advised);
}

}  // namespace
