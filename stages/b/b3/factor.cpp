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

std::vector<float> to_float(const std::vector<double>& v) { return std::vector<float>(v.begin(), v.end()); }

// out[k] = the sum of x over list k, added from 0 in the list's order. A sum
// is a chain of dependent additions, slow on its own: four lists are summed
// side by side so that their chains overlap, each sum keeping its own order
// (and so its exact value); a list that ends hands its lane to the next list,
// since the lists' lengths differ widely.
void list_sums(const std::vector<int>& ptr, const std::vector<int>& adj, const std::vector<double>& x,
               std::vector<double>& out) {
    constexpr int kLanes = 4;
    const int count = static_cast<int>(out.size());
    const int* a = adj.data();
    const double* v = x.data();
    int next = 0;
    int p[kLanes], e[kLanes], k[kLanes];
    double s[kLanes];
    bool live[kLanes];
    // Gives the next list that is not empty to a lane (empty lists sum to 0).
    auto take = [&](int l) {
        while (next < count && ptr[next] == ptr[next + 1]) out[next++] = 0.0;
        live[l] = next < count;
        if (!live[l]) return false;
        k[l] = next, p[l] = ptr[next], e[l] = ptr[next + 1], s[l] = 0.0;
        ++next;
        return true;
    };
    bool all = true;
    for (int l = 0; l < kLanes; ++l) all = take(l) && all;
    while (all) {
        const int steps = std::min(std::min(e[0] - p[0], e[1] - p[1]), std::min(e[2] - p[2], e[3] - p[3]));
        const int *a0 = a + p[0], *a1 = a + p[1], *a2 = a + p[2], *a3 = a + p[3];
        double s0 = s[0], s1 = s[1], s2 = s[2], s3 = s[3];
        for (int t = 0; t < steps; ++t) {
            s0 += v[a0[t]];
            s1 += v[a1[t]];
            s2 += v[a2[t]];
            s3 += v[a3[t]];
        }
        s[0] = s0, s[1] = s1, s[2] = s2, s[3] = s3;
        for (int l = 0; l < kLanes; ++l) {
            p[l] += steps;
            if (p[l] == e[l]) {
                out[k[l]] = s[l];
                all = take(l) && all;
            }
        }
    }
    // The lists still under way when the others ran out, one after another.
    for (int l = 0; l < kLanes; ++l) {
        if (!live[l]) continue;
        double sum = s[l];
        for (int q = p[l]; q < e[l]; ++q) sum += v[a[q]];
        out[k[l]] = sum;
    }
}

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

    // Chi-square contributions of the columns and of the rows.
    std::vector<double> kc(s.nc), kr(s.nr);
    for (int j = 0; j < s.nc; ++j) {
        double sum = 0;
        for (int p = s.c_ptr[j]; p < s.c_ptr[j + 1]; ++p) sum += n / s.rw[s.c_adj[p]];
        kc[j] = sum / s.cw[j] - s.cw[j];
    }
    double chi2 = 0, largest = 0;
    int i0 = -1;
    for (int i = 0; i < s.nr; ++i) {
        double sum = 0;
        for (int p = s.r_ptr[i]; p < s.r_ptr[i + 1]; ++p) sum += n / s.cw[s.r_adj[p]];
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

    std::vector<double> f(s.nr, 0.0), g(s.nc, 0.0);
    f[i0] = 1.0;
    double lambda = 0, lambda_prev = 10, precision = 0;
    int iterations = 0;
    for (;;) {
        ++iterations;
        double m1 = 0;
        for (int i = 0; i < s.nr; ++i) m1 += f[i] * s.rw[i];
        m1 /= n;
        list_sums(s.c_ptr, s.c_adj, f, g);
        for (int j = 0; j < s.nc; ++j) g[j] = g[j] / s.cw[j] - m1;
        double m2 = 0;
        for (int j = 0; j < s.nc; ++j) m2 += s.cw[j] * g[j];
        m2 /= n;
        list_sums(s.r_ptr, s.r_adj, g, f);
        double ss = 0;
        for (int i = 0; i < s.nr; ++i) {
            f[i] = f[i] / s.rw[i] - m2;
            ss += s.rw[i] * f[i] * f[i];
        }
        ss /= n;
        lambda = std::sqrt(ss);
        if (!(lambda > 1e-12)) return res;  // the start row lay in the trivial direction
        for (double& x : f) x /= lambda;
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
        res.unit_score = to_float(f);
        res.unit_contrib = to_float(kr);
        res.item_score = to_float(g);
        res.item_contrib = to_float(kc);
    } else {
        res.unit_score = to_float(g);
        res.unit_contrib = to_float(kc);
        res.item_score = to_float(f);
        res.item_contrib = to_float(kr);
    }
    return res;
}

}  // namespace b3
