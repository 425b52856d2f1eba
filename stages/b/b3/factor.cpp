#include "stages/b/b3/factor.h"

#include <algorithm>
#include <cmath>

namespace b3 {
namespace {

// One side of the table seen as rows, the other as columns.
struct Sides {
    int nr, nc;
    const std::vector<int>& r_ptr;
    const std::vector<int>& r_adj;
    const std::vector<int>& rw;
    const std::vector<int>& c_ptr;
    const std::vector<int>& c_adj;
    const std::vector<int>& cw;
};

// The first `count` values as single-precision reals.
std::vector<float> to_float(const std::vector<double>& v, int count) {
    return std::vector<float>(v.begin(), v.begin() + count);
}

// out[k] = the sum of x over list k, added from +0.0 in the list's order.
// A sum is a chain of dependent additions, slow on its own; the lists are
// the same at every iteration of the reciprocal averaging, so they are laid
// out once as a plan that sums eight lists side by side with no bookkeeping
// per step: the lists sorted by length are taken eight at a time (a block),
// and a block's indexes are interleaved, step t of lane l at 8 t + l. A list
// shorter than its block's longest is padded with the index of an extra
// +0.0 value after the last one: added to a sum that started at +0.0, +0.0
// never changes it, so each sum keeps its own additions in its own order
// and its exact value.
class ListSums {
public:
    static constexpr int kLanes = 8;

    // `values` is the size of x; x[values] must hold +0.0 when the plan is run.
    ListSums(const std::vector<int>& ptr, const std::vector<int>& adj, int values) {
        const int count = static_cast<int>(ptr.size()) - 1;
        auto length = [&](int k) { return ptr[k + 1] - ptr[k]; };
        // The lists by decreasing length (any order would keep the sums;
        // this one is fixed): counted by length, longest first.
        int longest = 0;
        for (int k = 0; k < count; ++k) longest = std::max(longest, length(k));
        std::vector<int> first(longest + 2, 0);
        for (int k = 0; k < count; ++k) ++first[longest - length(k) + 1];
        for (int q = 1; q <= longest + 1; ++q) first[q] += first[q - 1];
        std::vector<int> order(count);
        for (int k = 0; k < count; ++k) order[first[longest - length(k)]++] = k;

        const int blocks = (count + kLanes - 1) / kLanes;
        steps_.assign(blocks + 1, 0);
        for (int b = 0; b < blocks; ++b) steps_[b + 1] = steps_[b] + length(order[b * kLanes]);
        index_.assign(static_cast<std::size_t>(steps_[blocks]) * kLanes, values);
        target_.assign(static_cast<std::size_t>(blocks) * kLanes, -1);
        for (int q = 0; q < count; ++q) {
            const int k = order[q];
            target_[q] = k;
            int* lane = index_.data() + static_cast<std::size_t>(steps_[q / kLanes]) * kLanes + q % kLanes;
            for (int p = ptr[k]; p < ptr[k + 1]; ++p, lane += kLanes) *lane = adj[p];
        }
    }

    void run(const double* x, double* out) const {
        const int* idx = index_.data();
        const int blocks = static_cast<int>(steps_.size()) - 1;
        for (int b = 0; b < blocks; ++b) {
            double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0, s6 = 0.0, s7 = 0.0;
            auto step = [&](const int* i) {
                s0 += x[i[0]];
                s1 += x[i[1]];
                s2 += x[i[2]];
                s3 += x[i[3]];
                s4 += x[i[4]];
                s5 += x[i[5]];
                s6 += x[i[6]];
                s7 += x[i[7]];
            };
            const int* end = index_.data() + static_cast<std::size_t>(steps_[b + 1]) * kLanes;
            // Four steps a turn: the loop's own count is a small part of the work.
            for (; end - idx >= 4 * kLanes; idx += 4 * kLanes) {
                step(idx);
                step(idx + kLanes);
                step(idx + 2 * kLanes);
                step(idx + 3 * kLanes);
            }
            for (; idx != end; idx += kLanes) step(idx);
            const double s[kLanes] = {s0, s1, s2, s3, s4, s5, s6, s7};
            const int* target = target_.data() + static_cast<std::size_t>(b) * kLanes;
            for (int l = 0; l < kLanes; ++l)
                if (target[l] >= 0) out[target[l]] = s[l];
        }
    }

private:
    std::vector<int> index_;   // the blocks' interleaved indexes into x
    std::vector<int> steps_;   // steps before each block, and their total
    std::vector<int> target_;  // the list summed by each lane of each block, -1: none
};

}  // namespace

FactorResult ANCO(const NodeTable& node) {
    FactorResult res;
    res.units_are_rows = !(node.unit_count() < node.item_count());
    const Sides s = res.units_are_rows ? Sides{node.unit_count(), node.item_count(), node.u_ptr, node.u_adj,
                                               node.unit_w,       node.i_ptr,        node.i_adj, node.item_w}
                                       : Sides{node.item_count(), node.unit_count(), node.i_ptr, node.i_adj,
                                               node.item_w,       node.u_ptr,        node.u_adj, node.unit_w};
    const double n = node.n;
    res.n = static_cast<float>(n);
    if (s.nr == 0 || s.nc == 0 || n <= 0) return res;

    // Chi-square contributions of the columns and of the rows. The ratios
    // n / weight are divided once for each row and column rather than for
    // each of their ones (the same values).
    std::vector<double> n_over_rw(s.nr), n_over_cw(s.nc);
    for (int i = 0; i < s.nr; ++i) n_over_rw[i] = n / s.rw[i];
    for (int j = 0; j < s.nc; ++j) n_over_cw[j] = n / s.cw[j];
    std::vector<double> kc(s.nc), kr(s.nr);
    for (int j = 0; j < s.nc; ++j) {
        double sum = 0;
        for (int p = s.c_ptr[j]; p < s.c_ptr[j + 1]; ++p) sum += n_over_rw[s.c_adj[p]];
        kc[j] = sum / s.cw[j] - s.cw[j];
    }
    double chi2 = 0, largest = 0;
    int i0 = -1;
    for (int i = 0; i < s.nr; ++i) {
        double sum = 0;
        for (int p = s.r_ptr[i]; p < s.r_ptr[i + 1]; ++p) sum += n_over_cw[s.r_adj[p]];
        kr[i] = sum / s.rw[i] - s.rw[i];
        chi2 += kr[i];
        if (kr[i] > largest) {
            largest = kr[i];
            i0 = i;
        }
    }
    const double inertia = chi2 / n;
    res.chi2 = static_cast<float>(chi2);
    res.inertia = static_cast<float>(inertia);
    // A table whose rows all have the mean profile carries no factor: the
    // node is left undivided rather than divided by zero.
    if (i0 < 0 || !(inertia > 1e-7)) return res;

    // One more value each, +0.0, that the plans' padding reads.
    std::vector<double> f(s.nr + 1, 0.0), g(s.nc + 1, 0.0);
    f[i0] = 1.0;
    const ListSums column_sums(s.c_ptr, s.c_adj, s.nr), row_sums(s.r_ptr, s.r_adj, s.nc);
    // The weights as reals once rather than at every iteration (the same values).
    const std::vector<double> rw(s.rw.begin(), s.rw.end()), cw(s.cw.begin(), s.cw.end());
    double lambda = 0, lambda_prev = 10, precision = 0;
    int iterations = 0;
    for (;;) {
        ++iterations;
        double m1 = 0;
        for (int i = 0; i < s.nr; ++i) m1 += f[i] * rw[i];
        m1 /= n;
        column_sums.run(f.data(), g.data());
        for (int j = 0; j < s.nc; ++j) g[j] = g[j] / cw[j] - m1;
        double m2 = 0;
        for (int j = 0; j < s.nc; ++j) m2 += cw[j] * g[j];
        m2 /= n;
        row_sums.run(g.data(), f.data());
        double ss = 0;
        for (int i = 0; i < s.nr; ++i) {
            f[i] = f[i] / rw[i] - m2;
            ss += rw[i] * f[i] * f[i];
        }
        ss /= n;
        lambda = std::sqrt(ss);
        if (!(lambda > 1e-12)) return res;  // the start row lay in the trivial direction
        for (int i = 0; i < s.nr; ++i) f[i] /= lambda;
        precision = std::fabs(lambda - lambda_prev) / lambda_prev;
        lambda_prev = lambda;
        if (precision <= zac || iterations >= nale) break;
    }
    const double root = std::sqrt(lambda);
    double q = 0;
    for (int j = 0; j < s.nc; ++j) {
        g[j] /= root;
        q += s.cw[j] * g[j] * g[j];
    }
    res.divisible = true;
    res.iterations = iterations;
    res.precision = static_cast<float>(precision);
    res.lambda = static_cast<float>(lambda);
    res.n_lambda = static_cast<float>(n * lambda);
    res.pourc = static_cast<float>(100.0 * lambda / inertia);
    res.q_check = static_cast<float>(q / n);
    if (res.units_are_rows) {
        res.unit_score = to_float(f, s.nr);
        res.unit_contrib = to_float(kr, s.nr);
        res.item_score = to_float(g, s.nc);
        res.item_contrib = to_float(kc, s.nc);
    } else {
        res.unit_score = to_float(g, s.nc);
        res.unit_contrib = to_float(kc, s.nc);
        res.item_score = to_float(f, s.nr);
        res.item_contrib = to_float(kr, s.nr);
    }
    return res;
}

}  // namespace b3
