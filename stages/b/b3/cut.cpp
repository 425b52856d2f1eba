/*
 * Chooses where to split a node's units in two along the first factor. A single sweep over the
 * units in score order moves them one at a time into the first group and updates the chi-square of
 * the cut as it goes, noting the best cut overall and the best one near score 0. The choice
 * between these two comes after the sweep, and the winning partition is then rebuilt from the
 * sorted order.
 */
#include "stages/b/b3/cut.h"

#include <cstdlib>

#include "stages/b/b3/tricases.h"

namespace b3 {

// Needs 0 < w1 < n, or P (1 - P) is zero. With n = 10, two items of weight 5 and counts 4 and 1, A
// is 3.4, P is 0.5 and the result is (3.4 - 2.5) / 0.25 = 3.6.
double condensed_chi2(double a, long w1, long n) {
    const double p = static_cast<double>(w1) / n;
    return (a - static_cast<double>(w1) * w1 / n) / (p * (1.0 - p));
}

CutResult DICSU1(const NodeTable& node, const std::vector<float>& unit_score) {
    CutResult res;
    const int units = node.unit_count();
    const long n = node.n;
    if (units < 2) return res;

    // The share of the factor's inertia on the negative side.
    float s_neg = 0;
    int neg = 0, strong = 0;
    const float mean_weight = static_cast<float>(n) / units;
    for (int u = 0; u < units; ++u) {
        const float x = unit_score[u];
        const float v = node.unit_w[u] * x * x;
        if (x < 0) {
            s_neg += v;
            ++neg;
        }
        // The factor scores are scaled so that these terms sum to about n, which makes n / units
        // their mean: a strong unit contributes at least the average.
        if (v >= mean_weight) ++strong;
    }
    const float pct_neg = 100.0f * s_neg / n;
    const float pct_a = 100.0f * strong / units;
    bool rule = pct_neg >= 30.0f && pct_neg <= 70.0f && pct_a >= 10.0f;

    BucketOrder sorted = TRICASES(unit_score);
    res.approximate_sort = sorted.approximate;
    const std::vector<int>& o = sorted.order;

    // The + 1 keeps h / step at 9 or less, inside the ten cells: 100 units give a step of 11, and
    // the last cut, 99, falls in cell 9.
    const int step = units / 10 + 1;
    const int band = 2 * step;
    double best = 0, maxr = 0, minr = static_cast<double>(n);
    int ki = 0, ki2 = 0, ki3 = 0;
    long w1 = 0, w1_best = 0, w1_near = 0;
    std::array<double, 10> acc{};
    std::array<int, 10> cnt{};
    std::vector<int> q(node.item_count(), 0);
    double a = 0;  // sum of q_j^2 / c_j
    for (int h = 1; h <= units - 1; ++h) {
        const int u = o[h - 1];
        w1 += node.unit_w[u];
        for (int j : node.unit_items(u)) {
            // (q + 1)^2 - q^2 = 2q + 1, so q[j] must be read before it is raised: from 2 to 3 with
            // a weight of 5, A grows by 5 / 5 = 1.
            a += (2.0 * q[j] + 1.0) / node.item_w[j];
            ++q[j];
        }
        const double r = condensed_chi2(a, w1, n);
        const int t = h / step;
        acc[t] += r;
        ++cnt[t];
        if (above(r, best)) {
            best = r;
            ki = h;
            w1_best = w1;
        }
        if (std::abs(h - neg) <= band) {
            if (above(minr, r)) {
                minr = r;
                ki3 = h;
            }
            if (above(r, maxr)) {
                maxr = r;
                ki2 = h;
                w1_near = w1;
            }
        }
    }
    // No cut carries any chi-square: the node is left undivided.
    if (!(best > 0)) return res;

    const double seuil = (best - maxr) / best;
    res.best_n = static_cast<float>(best / n);
    res.maxr_n = static_cast<float>(maxr / n);
    res.minr_n = static_cast<float>(minr / n);
    res.seuil = static_cast<float>(seuil);
    res.ki = ki;
    res.ki2 = ki2;
    res.ki3 = ki3;
    // The near cut may lose at most a tenth of the best chi-square: 44 against 50 gives 0.12 and
    // rules it out.
    if (seuil > 0.1) rule = false;

    int best_tenth = 1;
    double best_mean = 0;
    int cumulative = 0;
    for (int t = 0; t < 10; ++t) {
        const double mean = acc[t] / (static_cast<double>(n) * (cnt[t] > 0 ? cnt[t] : 1));
        res.tenth_mean[t] = static_cast<float>(mean);
        if (mean > best_mean) {
            best_mean = mean;
            best_tenth = t + 1;
        }
        cumulative += cnt[t];
        res.tenth_count[t] = cumulative;
    }
    // A near cut that never carried any chi-square cannot be preferred.
    if (ki2 == 0 || ki2 / step + 1 != best_tenth || std::abs((ki - ki2) / step) > 3) rule = false;

    int cut = ki;
    long w1_cut = w1_best;
    double r_cut = best;
    if (rule && ki2 != ki) {
        res.near_zero_chosen = true;
        cut = ki2;
        w1_cut = w1_near;
        r_cut = maxr;
    }

    // The counts of the chosen cut, replayed rather than saved at every new best.
    Partition& part = res.part;
    part.score.assign(units, 1);
    part.q.assign(node.item_count(), 0);
    for (int h = 0; h < cut; ++h) {
        const int u = o[h];
        part.score[u] = -1;
        for (int j : node.unit_items(u)) ++part.q[j];
    }
    part.ki = cut;
    part.w1 = w1_cut;
    part.r = r_cut;
    res.divisible = true;
    return res;
}

}  // namespace b3
