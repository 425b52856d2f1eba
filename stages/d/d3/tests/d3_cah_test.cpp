// The classification of a class's words: weight control, chi-square
// distances, merge criterion and the within-inertia updates, on tables of a
// few words worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "stages/d/d3/cah.h"

namespace {

using d3::CahTable;
using d3::CahTree;
using d3::Distributions;
using d3::Weights;

CahTable table_of(const std::vector<std::vector<double>>& columns) {
    CahTable t;
    t.t = columns;
    for (std::size_t c = 0; c < columns.size(); ++c)
        t.labels.push_back("A1 mot" + std::to_string(c + 1) + "        ");
    return t;
}

Weights weights_of(const CahTable& t) {
    Weights w;
    for (int c = 0; c < t.columns(); ++c) {
        double s = 0;
        for (double v : t.t[c]) s += v;
        w.w.push_back(s);
        w.column_total += s;
    }
    for (int e = 0; e < t.lines(); ++e) {
        double s = 0;
        for (int c = 0; c < t.columns(); ++c) s += t.t[c][e];
        w.v.push_back(s);
        w.W += s;
    }
    return w;
}

// Within-inertia of a set of columns around their centre, straight from the
// profiles: sum over the columns of w_c x the chi-square distance of its
// profile to the centre's.
double within(const CahTable& t, const Weights& w, const std::set<int>& cols) {
    double total = 0;
    for (int c : cols) total += w.w[c];
    double sum = 0;
    for (int c : cols)
        for (int e = 0; e < t.lines(); ++e) {
            double centre = 0;
            for (int k : cols) centre += t.t[k][e];
            centre /= total;
            const double g = t.t[c][e] / w.w[c] - centre;
            sum += w.w[c] * g * g / w.v[e];
        }
    return sum;
}

std::set<int> words_under(const CahTree& tree, int node) {
    if (node <= tree.n) return {node - 1};
    std::set<int> a = words_under(tree, tree.nodes[node].aine);
    const std::set<int> b = words_under(tree, tree.nodes[node].benjamin);
    a.insert(b.begin(), b.end());
    return a;
}

// Three words: two opposite ones and one at the centre of the table.
//   columns: (4, 0), (0, 4), (2, 2); lines total 6 and 6; W = 12.
const std::vector<std::vector<double>> kThree = {{4, 0}, {0, 4}, {2, 2}};

TEST(D3Distributions, InertiasAndDistancesOfThreeWords) {
    const CahTable t = table_of(kThree);
    const Weights w = weights_of(t);
    const Distributions d = d3::distributions(t, w);
    // Expected 2 in every cell: (4-2)^2/2 + (0-2)^2/2 = 4, divided by W.
    EXPECT_NEAR(d.x[0], 1.0 / 3, 1e-12);
    EXPECT_NEAR(d.x[1], 1.0 / 3, 1e-12);
    EXPECT_NEAR(d.x[2], 0.0, 1e-12);
    // (0 - 1)^2 / 6 + (1 - 0)^2 / 6, and (0.5 - 1)^2 / 6 + (0.5 - 0)^2 / 6.
    EXPECT_NEAR(d.d[1][0], 1.0 / 3, 1e-12);
    EXPECT_NEAR(d.d[2][0], 1.0 / 12, 1e-12);
    EXPECT_NEAR(d.d[2][1], 1.0 / 12, 1e-12);
    EXPECT_EQ(d.d[0][1], d.d[1][0]);
}

// The (aîné, benjamin) of the merge nodes n + 1 to 2n - 1, in order.
using Pairs = std::vector<std::pair<int, int>>;
Pairs merges(const CahTree& tree) {
    Pairs p;
    for (int k = tree.n + 1; k < 2 * tree.n; ++k)
        p.emplace_back(tree.nodes[static_cast<std::size_t>(k)].aine,
                       tree.nodes[static_cast<std::size_t>(k)].benjamin);
    return p;
}

// A merge node as a computation by hand gives it.
struct Merge {
    int aine, benjamin;
    double vari, indice;
    int poids;
    double s;
};
void expect_merge(const d3::CahNode& n, const Merge& m) {
    SCOPED_TRACE(::testing::Message() << "merge of " << m.aine << " and " << m.benjamin);
    EXPECT_EQ(n.aine, m.aine);
    EXPECT_EQ(n.benjamin, m.benjamin);
    EXPECT_NEAR(n.vari, m.vari, 1e-12);
    EXPECT_NEAR(n.indice, m.indice, 1e-12);
    EXPECT_EQ(n.poids, m.poids);
    EXPECT_NEAR(n.s, m.s, 1e-12);
}

TEST(D3Agglomeration, ThreeWordsByHand) {
    const CahTable t = table_of(kThree);
    const Weights w = weights_of(t);
    const CahTree tree = d3::agglomerate(d3::distributions(t, w), w);
    ASSERT_EQ(tree.n, 3);
    // Ward costs: 4 x 4 / 8 x 1/3 = 2/3 for (2, 1); 4 x 4 / 8 x 1/12 = 1/6
    // for (3, 1) and (3, 2). Criteria 1, 0.5, 0.5: the tie goes to the pair
    // met first, positions 3 and 1.
    const d3::CahNode& n4 = tree.nodes[4];
    expect_merge(n4, {1, 3, 1.0 / 6, 0.5, 2, 12 * (1.0 / 6)});
    EXPECT_NEAR(n4.weight, 8, 1e-12);
    EXPECT_NEAR(n4.x, 1.0 / 3, 1e-12);
    // Union with word 2: [(4+4) 1/6 + (4+4) 2/3 + (4+4) 1/6 - 0] / 12 = 2/3,
    // the inertia of the whole table; criterion 2/3 / (1/3 + 1/3) = 1.
    expect_merge(tree.nodes[5], {2, 4, 2.0 / 3, 1.0, 3, 8});
    EXPECT_NEAR(d3::relative_error(tree), 0.0, 1e-9);
}

// Five words of two groups and a loner: every merge's within-inertia is the
// inertia of its words around their own centre, whichever positions the
// clusters took; the whole tree's is the sum of the words' inertias.
TEST(D3Agglomeration, UpdatesAreWithinInertiasOfTheUnions) {
    const CahTable t =
        table_of({{6, 3, 1, 0, 2}, {3, 5, 0, 1, 1}, {1, 0, 7, 4, 0}, {0, 1, 4, 6, 1}, {2, 1, 0, 1, 5}});
    const Weights w = weights_of(t);
    const Distributions d = d3::distributions(t, w);
    const CahTree tree = d3::agglomerate(d, w);
    ASSERT_EQ(tree.n, 5);
    double sum_x = 0;
    for (double x : d.x) sum_x += x;
    std::set<int> seen;
    for (int k = 6; k <= 9; ++k) {
        const d3::CahNode& node = tree.nodes[k];
        EXPECT_LT(node.aine, node.benjamin) << k;
        EXPECT_LT(node.benjamin, k) << k;
        EXPECT_TRUE(seen.insert(node.aine).second) << k;
        EXPECT_TRUE(seen.insert(node.benjamin).second) << k;
        const std::set<int> words = words_under(tree, k);
        EXPECT_EQ(node.poids, static_cast<int>(words.size())) << k;
        EXPECT_NEAR(node.vari, within(t, w, words), 1e-12) << k;
        double x = 0;
        for (int c : words) x += d.x[c];
        EXPECT_NEAR(node.x, x, 1e-12) << k;
        EXPECT_NEAR(node.indice, node.vari / node.x, 1e-12) << k;
    }
    EXPECT_NEAR(tree.nodes[9].vari, sum_x, 1e-12);
    EXPECT_NEAR(tree.nodes[9].s, w.W * sum_x, 1e-9);
    EXPECT_NEAR(d3::relative_error(tree), 0.0, 1e-9);
}

TEST(D3Agglomeration, ZeroInertiasMergeLast) {
    // Words 1 and 2 sit at the centre (no inertia): however close they are,
    // their pair is not chosen while another is.
    Distributions d;
    d.x = {0, 0, 0.5};
    d.d = {{0, 0.01, 1}, {0.01, 0, 1}, {1, 1, 0}};
    Weights w;
    w.w = {2, 2, 2};
    w.W = 6;
    const CahTree tree = d3::agglomerate(d, w);
    EXPECT_EQ(merges(tree), (Pairs{{1, 3}, {2, 4}}));
    EXPECT_NEAR(tree.nodes[4].indice, 2.0, 1e-12);  // Ward cost 1 over 0.5
}

TEST(D3Agglomeration, NoInertiaAtAll) {
    // Every criterion has a zero denominator: the first pair of the scan is
    // merged each time, with the criterion recorded as 0, and the relative
    // error is 0 %.
    Distributions d;
    d.x = {0, 0, 0};
    d.d.assign(3, std::vector<double>(3, 0.0));
    Weights w;
    w.w = {4, 4, 4};
    w.W = 12;
    const CahTree tree = d3::agglomerate(d, w);
    EXPECT_EQ(merges(tree), (Pairs{{1, 2}, {3, 4}}));
    for (int k = 4; k <= 5; ++k) EXPECT_EQ(tree.nodes[k].indice, 0.0);
    EXPECT_EQ(d3::relative_error(tree), 0.0);
}

TEST(D3Agglomeration, EqualCriteriaMergePositionsTwoAndOne) {
    Distributions d;
    d.x = {1, 1, 1, 1};
    d.d.assign(4, std::vector<double>(4, 1.0));
    Weights w;
    w.w = {1, 1, 1, 1};
    w.W = 4;
    const CahTree tree = d3::agglomerate(d, w);
    EXPECT_EQ(tree.nodes[5].aine, 1);
    EXPECT_EQ(tree.nodes[5].benjamin, 2);
}

// PIPJ: the column of total 3 goes, then the line of total 1; the column
// that line held falls to 3 and goes, which leaves a line of 1, which goes.
TEST(D3Pipj, DropsLightColumnsAndLinesUntilStable) {
    CahTable t = table_of({{2, 2, 0, 0},    // A: 4
                           {2, 2, 1, 0},    // B: 5
                           {1, 1, 0, 1},    // C: 3, dropped
                           {0, 0, 3, 1}});  // D: 4, then 3 once line 4 is gone
    int flag = 0;
    const Weights w = d3::PIPJ(t, flag, d3::Out::off());
    ASSERT_EQ(t.columns(), 2);
    ASSERT_EQ(t.lines(), 2);
    EXPECT_EQ(t.labels[0].substr(3, 4), "mot1");
    EXPECT_EQ(t.labels[1].substr(3, 4), "mot2");
    EXPECT_EQ(w.w, (std::vector<double>{4, 4}));
    EXPECT_EQ(w.v, (std::vector<double>{4, 4}));
    EXPECT_EQ(w.W, 8);
    EXPECT_EQ(w.column_total, 8);
    EXPECT_EQ(flag, 1);
}

TEST(D3Pipj, KeepsColumnsAboveThreeAndLinesAboveOne) {
    CahTable t = table_of({{2, 2, 0.5}, {1, 2, 1.5}, {2, 0, 0.25}});
    int flag = 0;
    const Weights w = d3::PIPJ(t, flag, d3::Out::off());
    // Columns 4.5, 4.5 and 2.25; the lines left: 3, 4 and 2.
    EXPECT_EQ(t.columns(), 2);
    EXPECT_EQ(t.lines(), 3);
    EXPECT_EQ(w.W, 9);
}

TEST(D3Pipj, NothingLeft) {
    CahTable t = table_of({{1, 1}, {1, 0}});
    int flag = 0;
    d3::PIPJ(t, flag, d3::Out::off());
    EXPECT_EQ(t.columns(), 0);
    EXPECT_EQ(flag, 0);
}

}  // namespace
