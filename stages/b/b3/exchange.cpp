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
        for (int v = 0; v < units; ++v) {
            const int s = part.score[v];
            if ((s < 0 && size1 == 1) || (s > 0 && size2 == 1)) continue;
            const long w1v = part.w1 + s * node.unit_w[v];
            double av = a;
            for (int j : node.unit_items(v)) av += (2.0 * s * part.q[j] + 1.0) / node.item_w[j];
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

        std::fill(part.q.begin(), part.q.end(), 0);
        part.w1 = 0;
        for (int u = 0; u < units; ++u) {
            if (part.score[u] >= 0) continue;
            for (int j : node.unit_items(u)) ++part.q[j];
            part.w1 += node.unit_w[u];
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
