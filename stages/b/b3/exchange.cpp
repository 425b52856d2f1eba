#include "stages/b/b3/exchange.h"

#include <algorithm>

#include "stages/b/b3/tricases.h"

namespace b3 {
namespace {

double sum_q2_over_c(const NodeTable& node, const std::vector<int>& q) {
    double a = 0;
    for (int j = 0; j < node.item_count(); ++j) a += static_cast<double>(q[j]) * q[j] / node.item_w[j];
    return a;
}

}  // namespace

ExchangeResult DICSUJ(const NodeTable& node, Partition& part, const std::vector<float>& unit_contrib,
                      double chi2) {
    ExchangeResult res;
    const int units = node.unit_count();
    const long n = node.n;
    res.units = units;
    double a = sum_q2_over_c(node, part.q);
    part.r = condensed_chi2(a, part.w1, n);
    res.ki_start = part.ki;
    res.pct_start = static_cast<float>(100.0 * part.r / chi2);
    res.r_n_start = static_cast<float>(part.r / n);

    std::vector<int> list;
    std::vector<float> keys;
    // What moving a unit that holds item j adds to A, for a unit of the
    // first group (s = -1) and of the second (s = +1): the same expression
    // as for one unit, worked out once a pass for every item rather than
    // once for every one of the table.
    std::vector<double> gain_first(node.item_count()), gain_second(node.item_count());
    int it = 1;
    for (;; ++it) {
        const int small = std::min(part.ki, units - part.ki) * 100 / units;
        if (small <= 3) {
            res.too_small = true;
            break;
        }
        list.clear();
        keys.clear();
        const int size1 = part.ki, size2 = units - part.ki;
        auto gain = [&](int s, int j) { return (2.0 * s * part.q[j] + 1.0) / node.item_w[j]; };
        for (int j = 0; j < node.item_count(); ++j) {
            gain_first[j] = gain(-1, j);
            gain_second[j] = gain(1, j);
        }
        for (int v = 0; v < units; ++v) {
            const int s = part.score[v];
            if ((s < 0 && size1 == 1) || (s > 0 && size2 == 1)) continue;
            const long w1v = part.w1 + s * node.unit_w[v];
            double av = a;
            if (s == -1 || s == 1) {
                const double* g = s < 0 ? gain_first.data() : gain_second.data();
                for (int j : node.unit_items(v)) av += g[j];
            } else {
                for (int j : node.unit_items(v)) av += gain(s, j);
            }
            const double c = condensed_chi2(av, w1v, n);
            if (above(c, part.r)) {
                list.push_back(v);
                keys.push_back(static_cast<float>(-c));
            }
        }
        res.passes.push_back({static_cast<int>(list.size()), static_cast<float>(part.r / n)});
        if (list.empty()) break;

        const std::vector<int> order = TRICASES(keys).order;
        const int moves = (static_cast<int>(list.size()) + 2) / 3;
        const int ki_before = part.ki;
        for (int m = 0; m < moves; ++m) {
            const int v = list[order[m]];
            part.ki += part.score[v] > 0 ? 1 : -1;
            part.score[v] = -part.score[v];
        }
        if (part.ki == 0 || part.ki == units) {
            for (int m = 0; m < moves; ++m) {
                const int v = list[order[m]];
                part.score[v] = -part.score[v];
            }
            part.ki = ki_before;
            res.undone = true;
            break;
        }

        // The first group's counts follow the units that changed group
        // (integers: the same as counted again over every unit).
        for (int m = 0; m < moves; ++m) {
            const int v = list[order[m]];
            const int now = part.score[v], before = -now;
            if ((before < 0) == (now < 0)) continue;
            const int step = now < 0 ? 1 : -1;
            for (int j : node.unit_items(v)) part.q[j] += step;
            part.w1 += step * node.unit_w[v];
        }
        a = sum_q2_over_c(node, part.q);
        part.r = condensed_chi2(a, part.w1, n);

        if (static_cast<int>(list.size()) > units / 300 && it <= nids) continue;
        for (int v : list) part.score[v] = 0;
        res.eliminated = static_cast<int>(list.size());
        break;
    }
    res.iterations = it;
    res.ki_end = part.ki;
    res.pct_end = static_cast<float>(100.0 * part.r / chi2);
    res.r_n_end = static_cast<float>(part.r / n);

    const double p = static_cast<double>(part.w1) / n;
    double g1 = 0;
    for (int j = 0; j < node.item_count(); ++j) {
        const double e = node.item_w[j] * p;
        const double d = part.q[j] - e;
        g1 += d * d / e;
    }
    double t1 = 0;
    for (int u = 0; u < units; ++u)
        if (part.score[u] <= 0) t1 += unit_contrib[u];
    // Shares of a condensed table without chi-square are shown as 0.
    res.inter1 = part.r > 0 ? static_cast<float>(100.0 * g1 / part.r) : 0.0f;
    res.total1 = static_cast<float>(100.0 * t1 / chi2);
    res.r = static_cast<float>(part.r);
    // Two groups that carry the whole chi-square of the node leave no rest.
    res.f = chi2 - part.r > 0 ? static_cast<float>((units - 2) * part.r / (chi2 - part.r)) : 0.0f;
    return res;
}

}  // namespace b3
