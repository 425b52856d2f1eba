// The numeric core of a division: first factor, cut, exchange, items, and
// the series of divisions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "stages/b/b3/cut.h"
#include "stages/b/b3/division.h"
#include "stages/b/b3/exchange.h"
#include "stages/b/b3/factor.h"
#include "stages/b/b3/items.h"
#include "stages/b/b3/tricases.h"
#include "stages/b/b3/tests/b3_fixtures.h"

namespace {

using namespace b3;
using namespace b3test;

TEST(Division, TwoBlocksSplitByTheCut) {
    const B3Tables t = make_tables(block_rows(2, 30, 10, 0.6, 0.05, 7), 20);
    const NodeTable node = whole_node(t);
    ASSERT_EQ(node.unit_count(), 60);
    ASSERT_EQ(node.item_count(), 20);
    const NodeAnalysis a = analyse_node(node, t.item_word, 1, 0, 2, 3, Out::off());
    ASSERT_TRUE(a.divided);
    EXPECT_GT(a.factor.lambda, 0.5f);
    EXPECT_LE(a.factor.lambda, 1.0f);
    EXPECT_NEAR(a.factor.q_check, 1.0f, 1e-3f);
    const int first = a.unit_score[0];
    ASSERT_NE(first, 0);
    for (int u = 0; u < 60; ++u) EXPECT_EQ(a.unit_score[u], u < 30 ? first : -first) << u;
    ASSERT_EQ(a.exchange.passes.size(), 1u);
    EXPECT_EQ(a.exchange.passes[0].badly_placed, 0);
    EXPECT_EQ(a.exchange.eliminated, -1);
    // An item goes with the units of its block.
    for (int j = 0; j < 20; ++j) EXPECT_EQ(a.item_sign[j], j < 10 ? first : -first) << j;
}

TEST(Division, FactorTakesTheLargerSideAsRows) {
    // 12 units and 30 items: the items are the rows, but the vectors keep
    // their roles (unit scores per unit, item scores per item).
    const B3Tables t = make_tables(block_rows(2, 6, 15, 0.7, 0.05, 3), 30);
    const NodeTable node = whole_node(t);
    ASSERT_LT(node.unit_count(), node.item_count());
    const FactorResult f = ANCO(node);
    ASSERT_TRUE(f.divisible);
    EXPECT_FALSE(f.units_are_rows);
    EXPECT_EQ(f.unit_score.size(), static_cast<std::size_t>(node.unit_count()));
    EXPECT_EQ(f.item_score.size(), static_cast<std::size_t>(node.item_count()));
    EXPECT_EQ(f.unit_contrib.size(), static_cast<std::size_t>(node.unit_count()));
    // The unit scores are standard coordinates on the units' side.
    double s = 0;
    for (int u = 0; u < node.unit_count(); ++u) s += node.unit_w[u] * f.unit_score[u] * f.unit_score[u];
    EXPECT_NEAR(s / node.n, 1.0, 1e-3);
}

// The first eigenvalue of the correspondence analysis by a dense power
// iteration on the symmetric matrix S = Dr^-1/2 N Dc^-1 N' Dr^-1/2, deflated
// of its trivial direction.
double dense_first_eigenvalue(const NodeTable& node) {
    const int nu = node.unit_count(), ni = node.item_count();
    std::vector<std::vector<double>> m(nu, std::vector<double>(nu, 0.0));
    for (int j = 0; j < ni; ++j)
        for (int a : node.item_units(j))
            for (int b : node.item_units(j))
                m[a][b] += 1.0 / node.item_w[j] / std::sqrt(double(node.unit_w[a]) * node.unit_w[b]);
    std::vector<double> triv(nu), v(nu);
    for (int u = 0; u < nu; ++u) triv[u] = std::sqrt(double(node.unit_w[u]) / node.n);
    std::mt19937 gen(1);
    for (double& x : v) x = std::uniform_real_distribution<double>(-1, 1)(gen);
    double lambda = 0;
    for (int it = 0; it < 5000; ++it) {
        double d = 0;
        for (int u = 0; u < nu; ++u) d += v[u] * triv[u];
        for (int u = 0; u < nu; ++u) v[u] -= d * triv[u];
        std::vector<double> w(nu, 0.0);
        for (int a = 0; a < nu; ++a)
            for (int b = 0; b < nu; ++b) w[a] += m[a][b] * v[b];
        double norm = 0;
        for (double x : w) norm += x * x;
        norm = std::sqrt(norm);
        lambda = norm;
        for (int u = 0; u < nu; ++u) v[u] = w[u] / norm;
    }
    return lambda;
}

TEST(Division, FactorMatchesTheDenseEigenvalue) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const B3Tables t = make_tables(block_rows(3, 15, 6, 0.5, 0.15, seed), 18);
        const NodeTable node = whole_node(t);
        const FactorResult f = ANCO(node);
        ASSERT_TRUE(f.divisible);
        EXPECT_NEAR(f.lambda, dense_first_eigenvalue(node), 1e-4) << seed;
    }
}

// Units holding items with very unequal frequencies (item j drawn with a
// weight 1 / (j + 1)), so that the lists of both sides differ widely in
// length; unit and item counts that are not multiples of eight.
Rows uneven_rows(int units, int items, int per_unit, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<double> w(items);
    for (int j = 0; j < items; ++j) w[j] = 1.0 / (j + 1);
    std::discrete_distribution<int> draw(w.begin(), w.end());
    Rows rows(units);
    for (int u = 0; u < units; ++u) {
        std::set<int> held;
        // Two blocks of units leaning on different halves of the items.
        const int size = 2 + static_cast<int>(gen() % per_unit);
        while (static_cast<int>(held.size()) < size) {
            const int j = draw(gen);
            held.insert(u % 2 == 0 ? j : items - 1 - j);
        }
        rows[u].assign(held.begin(), held.end());
    }
    return rows;
}

// The reciprocal averaging written plainly: every sum added from 0 in its
// list's order, one list after another.
FactorResult plain_factor(const NodeTable& node) {
    FactorResult res;
    res.units_are_rows = !(node.unit_count() < node.item_count());
    const bool ur = res.units_are_rows;
    const int nr = ur ? node.unit_count() : node.item_count(), nc = ur ? node.item_count() : node.unit_count();
    const std::vector<int>& rw = ur ? node.unit_w : node.item_w;
    const std::vector<int>& cw = ur ? node.item_w : node.unit_w;
    auto row = [&](int i) { return ur ? node.unit_items(i) : node.item_units(i); };
    auto col = [&](int j) { return ur ? node.item_units(j) : node.unit_items(j); };
    const double n = node.n;
    std::vector<double> kc(nc), kr(nr);
    for (int j = 0; j < nc; ++j) {
        double sum = 0;
        for (int i : col(j)) sum += n / rw[i];
        kc[j] = sum / cw[j] - cw[j];
    }
    double chi2 = 0, largest = 0;
    int i0 = -1;
    for (int i = 0; i < nr; ++i) {
        double sum = 0;
        for (int j : row(i)) sum += n / cw[j];
        kr[i] = sum / rw[i] - rw[i];
        chi2 += kr[i];
        if (kr[i] > largest) largest = kr[i], i0 = i;
    }
    res.chi2 = static_cast<float>(chi2);
    std::vector<double> f(nr, 0.0), g(nc, 0.0);
    f[i0] = 1.0;
    double lambda = 0, lambda_prev = 10, precision = 0;
    for (;;) {
        ++res.iterations;
        double m1 = 0;
        for (int i = 0; i < nr; ++i) m1 += f[i] * rw[i];
        m1 /= n;
        for (int j = 0; j < nc; ++j) {
            double sum = 0;
            for (int i : col(j)) sum += f[i];
            g[j] = sum / cw[j] - m1;
        }
        double m2 = 0;
        for (int j = 0; j < nc; ++j) m2 += cw[j] * g[j];
        m2 /= n;
        double ss = 0;
        for (int i = 0; i < nr; ++i) {
            double sum = 0;
            for (int j : row(i)) sum += g[j];
            f[i] = sum / rw[i] - m2;
            ss += rw[i] * f[i] * f[i];
        }
        lambda = std::sqrt(ss / n);
        for (double& x : f) x /= lambda;
        precision = std::fabs(lambda - lambda_prev) / lambda_prev;
        lambda_prev = lambda;
        if (precision <= zac || res.iterations >= nale) break;
    }
    for (double& x : g) x /= std::sqrt(lambda);
    res.lambda = static_cast<float>(lambda);
    res.precision = static_cast<float>(precision);
    const std::vector<float> fs(f.begin(), f.end()), gs(g.begin(), g.end());
    res.unit_score = ur ? fs : gs;
    res.item_score = ur ? gs : fs;
    return res;
}

TEST(Division, FactorGivesTheValuesOfThePlainSums) {
    // The same additions in the same order for every sum, whatever the
    // lengths of the lists: the same reals to the last bit, on either side.
    const struct {
        int units, items, per_unit;
        unsigned seed;
    } cases[] = {{203, 45, 14, 1}, {97, 61, 9, 2}, {29, 70, 25, 3}, {1001, 131, 20, 4}};
    for (const auto& c : cases) {
        const B3Tables t = make_tables(uneven_rows(c.units, c.items, c.per_unit, c.seed), c.items);
        const NodeTable node = whole_node(t);
        const FactorResult f = ANCO(node);
        ASSERT_TRUE(f.divisible) << c.seed;
        const FactorResult plain = plain_factor(node);
        EXPECT_EQ(f.units_are_rows, plain.units_are_rows) << c.seed;
        EXPECT_EQ(f.iterations, plain.iterations) << c.seed;
        EXPECT_EQ(f.chi2, plain.chi2) << c.seed;
        EXPECT_EQ(f.lambda, plain.lambda) << c.seed;
        EXPECT_EQ(f.precision, plain.precision) << c.seed;
        EXPECT_EQ(f.unit_score, plain.unit_score) << c.seed;
        EXPECT_EQ(f.item_score, plain.item_score) << c.seed;
    }
}

TEST(Division, TableWithoutStructureIsNotDivided) {
    // Every unit holds every item: all profiles are the mean profile.
    Rows rows(20, std::vector<int>{0, 1, 2, 3, 4});
    const B3Tables t = make_tables(rows, 5);
    const NodeTable node = whole_node(t);
    EXPECT_FALSE(ANCO(node).divisible);
    EXPECT_FALSE(analyse_node(node, t.item_word, 1, 0, 2, 3, Out::off()).divided);
    const CdhTree tree = ALGBAS(t, nodes_allowed(6), Out::off());
    EXPECT_EQ(tree.np, 1);
    EXPECT_EQ(tree.size[1], 0.0f);
}

// The chi-square of the condensed table summed over every item.
double direct_chi2(const NodeTable& node, const std::vector<int>& q, double p) {
    double r = 0;
    for (int j = 0; j < node.item_count(); ++j) {
        const double e = node.item_w[j] * p;
        r += (q[j] - e) * (q[j] - e) / ((1 - p) * e);
    }
    return r;
}

TEST(Division, CutRatingGivesTheChoicesOfTheFullSum) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const B3Tables t = make_tables(block_rows(2, 25 + seed, 12, 0.35, 0.2, seed), 24);
        const NodeTable node = whole_node(t);
        const FactorResult f = ANCO(node);
        ASSERT_TRUE(f.divisible);
        const CutResult c = DICSU1(node, f.unit_score);
        ASSERT_TRUE(c.divisible);

        // Every cut rated over all items, on the same order of units.
        const std::vector<int> o = TRICASES(f.unit_score).order;
        const int units = node.unit_count();
        int neg = 0;
        for (float x : f.unit_score) neg += x < 0;
        const int band = 2 * (units / 10 + 1);
        std::vector<int> q(node.item_count(), 0);
        double p = 0, best = 0, maxr = 0, minr = node.n;
        int ki = 0, ki2 = 0, ki3 = 0;
        for (int h = 1; h < units; ++h) {
            const int u = o[h - 1];
            p += double(node.unit_w[u]) / node.n;
            for (int j : node.unit_items(u)) ++q[j];
            const double r = direct_chi2(node, q, p);
            if (r > best) best = r, ki = h;
            if (std::abs(h - neg) <= band) {
                if (r < minr) minr = r, ki3 = h;
                if (r > maxr) maxr = r, ki2 = h;
            }
        }
        EXPECT_EQ(c.ki, ki) << seed;
        EXPECT_EQ(c.ki2, ki2) << seed;
        EXPECT_EQ(c.ki3, ki3) << seed;
        EXPECT_NEAR(c.best_n, best / node.n, 1e-6) << seed;
        EXPECT_NEAR(c.maxr_n, maxr / node.n, 1e-6) << seed;
        EXPECT_NEAR(c.minr_n, minr / node.n, 1e-6) << seed;
        // The partition handed on is the chosen cut with its counts.
        const int cut = c.near_zero_chosen ? ki2 : ki;
        EXPECT_EQ(c.part.ki, cut);
        long w1 = 0;
        std::vector<int> qc(node.item_count(), 0);
        for (int h = 0; h < cut; ++h) {
            EXPECT_EQ(c.part.score[o[h]], -1);
            w1 += node.unit_w[o[h]];
            for (int j : node.unit_items(o[h])) ++qc[j];
        }
        EXPECT_EQ(c.part.w1, w1);
        EXPECT_EQ(c.part.q, qc);
    }
}

TEST(Division, CutTenthsOfTwentyUnits) {
    const B3Tables t = make_tables(block_rows(2, 10, 6, 0.7, 0.1, 5), 12);
    const NodeTable node = whole_node(t);
    ASSERT_EQ(node.unit_count(), 20);
    const FactorResult f = ANCO(node);
    const CutResult c = DICSU1(node, f.unit_score);
    ASSERT_TRUE(c.divisible);
    // step 3: cuts 1..19 fall in tenths 1..7 (2, 3, 3, 3, 3, 3, 2 cuts).
    const std::array<int, 10> cumulative{2, 5, 8, 11, 14, 17, 19, 19, 19, 19};
    EXPECT_EQ(c.tenth_count, cumulative);
    EXPECT_EQ(c.tenth_mean[9], 0.0f);
}

// A partition of the node's units: `first` in the first group.
Partition partition_of(const NodeTable& node, const std::set<int>& first) {
    Partition p;
    p.score.assign(node.unit_count(), 1);
    p.q.assign(node.item_count(), 0);
    for (int u : first) {
        p.score[u] = -1;
        ++p.ki;
        p.w1 += node.unit_w[u];
        for (int j : node.unit_items(u)) ++p.q[j];
    }
    p.r = condensed_chi2(
        [&] {
            double a = 0;
            for (int j = 0; j < node.item_count(); ++j) a += double(p.q[j]) * p.q[j] / node.item_w[j];
            return a;
        }(),
        p.w1, node.n);
    return p;
}

std::vector<float> no_contributions(const NodeTable& node) {
    return std::vector<float>(node.unit_count(), 1.0f);
}

// The exchange of badly placed units of the node, every unit contributing
// alike.
ExchangeResult run_exchange(const NodeTable& node, Partition& p) {
    return DICSUJ(node, p, no_contributions(node), 100.0 * node.n);
}

TEST(Exchange, RatingGivesTheBadlyPlacedUnitsOfTheFullSum) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        const B3Tables t = make_tables(block_rows(2, 30, 10, 0.4, 0.2, seed), 20);
        const NodeTable node = whole_node(t);
        std::mt19937 gen(seed);
        std::set<int> first;
        for (int u = 0; u < node.unit_count(); ++u)
            if (std::bernoulli_distribution(u < 30 ? 0.8 : 0.2)(gen)) first.insert(u);
        Partition p = partition_of(node, first);
        const Partition start = p;
        // The units whose move raises the chi-square, summed over every item.
        int expected = 0;
        for (int v = 0; v < node.unit_count(); ++v) {
            const int s = start.score[v];
            std::vector<int> q = start.q;
            for (int j : node.unit_items(v)) q[j] += s < 0 ? -1 : 1;
            const double pv = double(start.w1 + s * node.unit_w[v]) / node.n;
            if (direct_chi2(node, q, pv) > start.r * (1 + 1e-9)) ++expected;
        }
        const ExchangeResult e = run_exchange(node, p);
        ASSERT_FALSE(e.passes.empty());
        EXPECT_EQ(e.passes[0].badly_placed, expected) << seed;
    }
}

// The exchange on two blocks of `per_block` units each, from the partition
// that holds block 0 in the first group but its first `misplaced` units.
ExchangeResult exchange_with_misplaced(const NodeTable& node, int per_block, int misplaced, Partition& p) {
    std::set<int> first;
    for (int u = misplaced; u < per_block; ++u) first.insert(u);
    p = partition_of(node, first);
    return run_exchange(node, p);
}

TEST(Exchange, CountsFollowTheUnitsThatMoved) {
    // Several passes from a poor partition: after each pass the first
    // group's counts are those of its units counted again, and the rating
    // of the first pass is the plain sum over each unit's items.
    int checked = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        const B3Tables t = make_tables(uneven_rows(150 + 7 * seed, 40, 12, seed), 40);
        const NodeTable node = whole_node(t);
        std::mt19937 gen(seed);
        std::set<int> first;
        for (int u = 0; u < node.unit_count(); ++u)
            if (std::bernoulli_distribution(u % 2 == 0 ? 0.7 : 0.3)(gen)) first.insert(u);
        Partition p = partition_of(node, first);
        const Partition start = p;
        const ExchangeResult e = run_exchange(node, p);
        ASSERT_FALSE(e.passes.empty());
        // (Units set aside at the end keep the counts of their last group.)
        if (e.eliminated >= 0) continue;
        const Partition recounted = partition_of(node, [&] {
            std::set<int> now;
            for (int u = 0; u < node.unit_count(); ++u)
                if (p.score[u] < 0) now.insert(u);
            return now;
        }());
        EXPECT_EQ(p.q, recounted.q) << seed;
        EXPECT_EQ(p.w1, recounted.w1) << seed;
        EXPECT_EQ(p.r, recounted.r) << seed;
        // The first rating, unit by unit as the gain of each of its items.
        int badly_placed = 0;
        double a = 0;
        for (int j = 0; j < node.item_count(); ++j) a += double(start.q[j]) * start.q[j] / node.item_w[j];
        for (int v = 0; v < node.unit_count(); ++v) {
            const int s = start.score[v];
            double av = a;
            for (int j : node.unit_items(v)) av += (2.0 * s * start.q[j] + 1.0) / node.item_w[j];
            if (above(condensed_chi2(av, start.w1 + s * node.unit_w[v], node.n), start.r)) ++badly_placed;
        }
        EXPECT_EQ(e.passes[0].badly_placed, badly_placed) << seed;
        checked += e.passes.size() > 1 ? 1 : 0;
    }
    EXPECT_GT(checked, 0);  // some runs made more than one pass
}

TEST(Exchange, BestThirdOfTheBadlyPlacedUnitsMoves) {
    const B3Tables t = make_tables(block_rows(2, 60, 10, 0.7, 0.02, 11), 20);
    const NodeTable node = whole_node(t);
    ASSERT_EQ(node.unit_count(), 120);
    // Block 0 in the first group but 10 of its units in the second.
    Partition p;
    const ExchangeResult e = exchange_with_misplaced(node, 60, 10, p);
    ASSERT_GE(e.passes.size(), 3u);
    EXPECT_EQ(e.passes[0].badly_placed, 10);
    EXPECT_EQ(e.passes[1].badly_placed, 6);  // (10 + 2) / 3 = 4 moved
    EXPECT_EQ(e.passes[2].badly_placed, 4);  // 2 moved
    EXPECT_EQ(e.passes.back().badly_placed, 0);
    EXPECT_EQ(e.eliminated, -1);
    EXPECT_EQ(p.ki, 60);
    for (int u = 0; u < 120; ++u) EXPECT_EQ(p.score[u], u < 60 ? -1 : 1) << u;
}

TEST(Exchange, FewBadlyPlacedUnitsAreSetAside) {
    // 900 units, 2 badly placed: 2 <= 900 / 300, so after one has moved
    // both stay in the divided node.
    const B3Tables t = make_tables(block_rows(2, 450, 12, 0.7, 0.01, 2), 24);
    const NodeTable node = whole_node(t);
    ASSERT_EQ(node.unit_count(), 900);
    Partition p;
    const ExchangeResult e = exchange_with_misplaced(node, 450, 2, p);
    ASSERT_EQ(e.passes.size(), 1u);
    EXPECT_EQ(e.passes[0].badly_placed, 2);
    EXPECT_EQ(e.eliminated, 2);
    EXPECT_EQ(e.iterations, 1);
    EXPECT_EQ(p.score[0], 0);
    EXPECT_EQ(p.score[1], 0);
    EXPECT_EQ(p.ki, 449);  // one unit joined the first group before both were set aside
}

TEST(Exchange, SmallGroupIsNotExchanged) {
    const B3Tables t = make_tables(block_rows(2, 50, 8, 0.6, 0.1, 4), 16);
    const NodeTable node = whole_node(t);
    ASSERT_EQ(node.unit_count(), 100);
    Partition p = partition_of(node, {0, 1, 2});
    const std::vector<int> before = p.score;
    const ExchangeResult e = run_exchange(node, p);
    EXPECT_TRUE(e.too_small);
    EXPECT_TRUE(e.passes.empty());
    EXPECT_EQ(p.score, before);
    EXPECT_EQ(e.ki_start, e.ki_end);
    EXPECT_EQ(e.pct_start, e.pct_end);
}

TEST(Exchange, PassThatEmptiesAGroupIsUndone) {
    // Both units of the first group are badly placed and among the best
    // third: moving them would empty it.
    const B3Tables t = make_tables(block_rows(2, 7, 8, 0.6, 0.15, 1162), 16);
    const NodeTable node = whole_node(t);
    ASSERT_EQ(node.unit_count(), 14);
    Partition p = partition_of(node, {5, 12});
    const Partition start = p;
    const ExchangeResult e = run_exchange(node, p);
    EXPECT_TRUE(e.undone);
    ASSERT_EQ(e.passes.size(), 1u);
    EXPECT_GE(e.passes[0].badly_placed, 4);
    EXPECT_EQ(e.eliminated, -1);
    EXPECT_EQ(p.score, start.score);
    EXPECT_EQ(p.ki, 2);
    EXPECT_EQ(p.q, start.q);
    EXPECT_TRUE(std::isfinite(e.inter1));
}

TEST(Exchange, NeverEmptiesAGroup) {
    int undone = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 gen(seed);
        const B3Tables t = make_tables(block_rows(2, 6 + seed % 5, 5, 0.6, 0.3, seed), 10);
        const NodeTable node = whole_node(t);
        if (node.unit_count() < 4) continue;
        std::set<int> first;
        const int size = 1 + static_cast<int>(gen() % 2);
        while (static_cast<int>(first.size()) < size) first.insert(gen() % node.unit_count());
        Partition p = partition_of(node, first);
        const ExchangeResult e = run_exchange(node, p);
        undone += e.undone;
        int ki = 0;
        for (int s : p.score) ki += s < 0;
        EXPECT_GT(p.ki, 0) << seed;
        EXPECT_LT(p.ki, node.unit_count()) << seed;
        EXPECT_TRUE(std::isfinite(e.r)) << seed;
        EXPECT_TRUE(std::isfinite(e.inter1)) << seed;
    }
    RecordProperty("undone", undone);
}

TEST(Items, ThresholdAndSide) {
    EXPECT_FLOAT_EQ(item_threshold(250, 500), 3.8f);
    EXPECT_FLOAT_EQ(item_threshold(50, 500), 19.0f);
    EXPECT_FLOAT_EQ(item_threshold(450, 500), 19.0f);
    struct Case {
        float khi2;
        int side;
    };
    const float s = 3.8f;
    const Case cases[] = {
        {s, -1},  // exactly the threshold over-represented in the first group
        {-s, 1},  // exactly the threshold on the other side: second child
        {10.0f, -1}, {-10.0f, 1}, {3.7f, 0}, {-3.7f, 0}, {0.0f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(item_side(c.khi2, s), c.side) << c.khi2;
}

TEST(Items, ListsShowTheMostSaturatedItems) {
    for (int items : {30, 100}) {
        const B3Tables t = make_tables(block_rows(2, 40, items / 2, 0.5, 0.1, 9), items);
        const NodeTable node = whole_node(t);
        ASSERT_EQ(node.item_count(), items);
        const NodeAnalysis a = analyse_node(node, t.item_word, 1, 0, 2, 3, Out::off());
        ASSERT_TRUE(a.divided);
        const std::size_t shown = items == 30 ? 15 : 20;
        EXPECT_EQ(a.items.first_list.size(), shown);
        EXPECT_EQ(a.items.second_list.size(), shown);
        EXPECT_LE(a.items.first_list.front().ctr, a.items.first_list.back().ctr);
        EXPECT_LE(a.items.first_list.back().ctr, a.items.second_list.front().ctr);
        EXPECT_EQ(a.items.n1 + a.items.n2 + a.items.nc_neg + a.items.nc_pos, items);
    }
}

TEST(Series, NodesAllowed) {
    EXPECT_EQ(nodes_allowed(2), 3);
    EXPECT_EQ(nodes_allowed(3), 5);
    EXPECT_EQ(nodes_allowed(6), 11);
    EXPECT_EQ(nodes_allowed(16), 30);
}

TEST(Series, ThreeBlocksGiveThreeClasses) {
    const B3Tables t = make_tables(block_rows(3, 40, 8, 0.7, 0.01, 21), 24);
    const CdhTree tree = ALGBAS(t, nodes_allowed(3), Out::off());
    ASSERT_EQ(tree.np, 5);
    EXPECT_GT(tree.size[1], 0.0f);
    int terminal = 0;
    for (int v = 1; v <= 5; ++v) terminal += tree.size[v] == 0;
    EXPECT_EQ(terminal, 3);
    // Each block ends whole in one terminal class, each in its own.
    std::set<int> classes;
    for (int b = 0; b < 3; ++b) {
        const int c = tree.unit_node[b * 40];
        EXPECT_EQ(tree.size[c], 0.0f);
        for (int u = b * 40; u < b * 40 + 40; ++u) EXPECT_EQ(tree.unit_node[u], c) << u;
        classes.insert(c);
    }
    EXPECT_EQ(classes.size(), 3u);
    EXPECT_EQ(tree.code[2], 1.0f);
    EXPECT_EQ(tree.code[3], 2.0f);
    EXPECT_EQ(tree.first[1], 2);
    EXPECT_EQ(tree.second[1], 3);
}

TEST(Series, TenUnitsOrFewerAreOneClass) {
    const B3Tables t = make_tables(block_rows(2, 5, 6, 0.8, 0.1, 1), 12);
    const CdhTree tree = ALGBAS(t, nodes_allowed(6), Out::off());
    EXPECT_EQ(tree.np, 1);
    for (int u = 0; u < 10; ++u) EXPECT_EQ(tree.unit_node[u], 1);
}

TEST(Series, ItemsCommonToBothChildrenTakeNewSlots) {
    // Items 24..27 are in every unit: common to both children of the root.
    Rows rows = block_rows(2, 30, 12, 0.6, 0.02, 8);
    for (auto& r : rows)
        for (int j = 24; j < 28; ++j) r.push_back(j);
    const B3Tables t = make_tables(rows, 28);
    const CdhTree tree = ALGBAS(t, nodes_allowed(2), Out::off());
    ASSERT_EQ(tree.np, 3);
    // The slot of a common item goes to the first child; its copy (a slot
    // above jmax, not in the tree's item list) to the second.
    for (int j = 24; j < 28; ++j) EXPECT_EQ(tree.item_node[j], 2) << j;
}

}  // namespace
