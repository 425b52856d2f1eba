#include "stages/b/b3/factor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace b3 {
namespace {

// One side of the table seen as rows, the other as columns.
struct Sides {
    int nr, nc;
    const std::vector<int>& r_ptr;
    const std::vector<std::uint16_t>& r_adj;
    const std::vector<int>& rw;
    const std::vector<int>& c_ptr;
    const std::vector<std::uint16_t>& c_adj;
    const std::vector<int>& cw;
};

// The first `count` values as single-precision reals.
std::vector<float> to_float(const std::vector<double>& v, int count) {
    return std::vector<float>(v.begin(), v.begin() + count);
}

// out[k] = the sum of x over list k, added from +0.0 in the list's order.
// A sum is a chain of dependent additions, slow on its own; the lists are
// the same at every iteration of the reciprocal averaging, so their order by
// length is worked out once, and eight lists of nearly the same length (a
// block) are summed side by side, straight from the table's own lists: in
// step for as many values as the shortest holds, then each goes on alone
// over what is left of it. Each sum keeps its own additions in its own
// order, and so its exact value; the plan holds one number a list, not a
// copy of the table (the stage's memory stays that of the table).
class ListSums {
public:
    static constexpr int kLanes = 8;

    ListSums(const std::vector<int>& ptr, const std::vector<std::uint16_t>& adj) : ptr_(ptr), adj_(adj) {
        const int count = static_cast<int>(ptr.size()) - 1;
        auto length = [&](int k) { return ptr[k + 1] - ptr[k]; };
        // The lists by decreasing length (any order would keep the sums;
        // this one is fixed): counted by length, longest first.
        int longest = 0;
        for (int k = 0; k < count; ++k) longest = std::max(longest, length(k));
        std::vector<int> first(longest + 2, 0);
        for (int k = 0; k < count; ++k) ++first[longest - length(k) + 1];
        for (int q = 1; q <= longest + 1; ++q) first[q] += first[q - 1];
        order_.resize(count);
        for (int k = 0; k < count; ++k) order_[first[longest - length(k)]++] = k;
    }

    void run(const double* x, double* out) const {
        const int* ptr = ptr_.data();
        const std::uint16_t* adj = adj_.data();
        const int count = static_cast<int>(order_.size());
        int q = 0;
        for (; q + kLanes <= count; q += kLanes) {
            const int* k = order_.data() + q;
            const std::uint16_t* a[kLanes];
            for (int l = 0; l < kLanes; ++l) a[l] = adj + ptr[k[l]];
            // The last list of a block is its shortest.
            const int common = ptr[k[kLanes - 1] + 1] - ptr[k[kLanes - 1]];
            double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0, s6 = 0.0, s7 = 0.0;
            for (int t = 0; t < common; ++t) {
                s0 += x[a[0][t]];
                s1 += x[a[1][t]];
                s2 += x[a[2][t]];
                s3 += x[a[3][t]];
                s4 += x[a[4][t]];
                s5 += x[a[5][t]];
                s6 += x[a[6][t]];
                s7 += x[a[7][t]];
            }
            const double s[kLanes] = {s0, s1, s2, s3, s4, s5, s6, s7};
            for (int l = 0; l < kLanes; ++l) {
                double sum = s[l];
                const int end = ptr[k[l] + 1] - ptr[k[l]];
                for (int t = common; t < end; ++t) sum += x[a[l][t]];
                out[k[l]] = sum;
            }
        }
        // The last lists, fewer than a block, one after another.
        for (; q < count; ++q) {
            const int k = order_[q];
            double sum = 0.0;
            for (int p = ptr[k]; p < ptr[k + 1]; ++p) sum += x[adj[p]];
            out[k] = sum;
        }
    }

private:
    const std::vector<int>& ptr_;
    const std::vector<std::uint16_t>& adj_;
    std::vector<int> order_;  // the lists by decreasing length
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

    // The ratios are not needed from here: their room goes back before the
    // iterations take theirs.
    std::vector<double>().swap(n_over_rw);
    std::vector<double>().swap(n_over_cw);
    std::vector<double> f(s.nr, 0.0), g(s.nc, 0.0);
    f[i0] = 1.0;
    const ListSums column_sums(s.c_ptr, s.c_adj), row_sums(s.r_ptr, s.r_adj);
    const std::vector<int>& rw = s.rw;
    const std::vector<int>& cw = s.cw;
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
