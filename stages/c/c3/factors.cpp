/*
 * Measures how far a table of counts lies from independence, picks the factors that explain the
 * distance, and places columns and rows on them. chi_square stores the inertias in the table and
 * returns the matrix to diagonalise; choose_factors then needs its eigenvalues and the total
 * inertia. project combines the stored inertias, the factors and the eigenvectors, in which factor
 * a is vector a + 1 because vector 0 is the trivial axis. separate_trivial changes those vectors,
 * so it has an effect only when run before project.
 */
#include "stages/c/c3/factors.h"

#include <algorithm>
#include <cmath>

namespace c3 {

namespace {

double signed_root(double square, double sign_of) {
    const double r = std::sqrt(std::max(square, 0.0));
    return sign_of < 0 ? -r : r;
}

double with_sign(double value, double sign_of) { return sign_of < 0 ? -value : value; }

}  // namespace

Matrix chi_square(AfcTables& t, const Out& out) {
    const int k = static_cast<int>(t.columns.size());
    const int a = t.analysed;
    const double w = t.total_weight;
    for (Column& c : t.columns) c.inertia = 0;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        Row& row = t.rows[i];
        row.inertia = 0;
        for (int j = 0; j < k; ++j) {
            Column& col = t.columns[static_cast<std::size_t>(j)];
            // The count expected under independence: weights 10 and 20 in a total of 100 give 2,
            // so an actual count of 5 adds 3 × 3 / 2 = 4.5 to the inertias.
            const double e = row.weight * col.weight / w;
            // The negated test also stops on a NaN. Passing it means that row.weight is not zero,
            // which the division by it further down relies on.
            if (!(e > kExpectedFloor)) {
                out.con_free("**** ERREUR : poids nul", static_cast<int>(i) + 1,
                             static_cast<float>(row.weight), j + 1, static_cast<float>(col.weight));
                stop("### C3: PROFIL : ERREUR : poids nul");
            }
            const double diff = row.counts[static_cast<std::size_t>(j)] - e;
            const double d = diff * diff / e;
            row.inertia += d;
            // The analysed rows must come first in t.rows: those from index a on get an inertia of
            // their own but weigh neither on the columns nor on S.
            if (static_cast<int>(i) < a) col.inertia += d;
        }
    }
    Matrix s(k);
    for (int i = 0; i < a; ++i) {
        const Row& row = t.rows[static_cast<std::size_t>(i)];
        for (int l = 0; l < k; ++l) {
            const double x = row.counts[static_cast<std::size_t>(l)] / row.weight;
            if (x == 0) continue;
            for (int j = l; j < k; ++j) s(l, j) += x * row.counts[static_cast<std::size_t>(j)];
        }
    }
    for (int l = 0; l < k; ++l)
        for (int j = l; j < k; ++j) {
            // The sums above fill only the half l <= j; each is scaled once here, then mirrored.
            const double norm = std::sqrt(t.columns[static_cast<std::size_t>(l)].weight *
                                          t.columns[static_cast<std::size_t>(j)].weight);
            if (norm > 1e-5) s(l, j) /= norm;
            s(j, l) = s(l, j);
        }
    return s;
}

double total_inertia(const Matrix& s) {
    // The trace equals the sum of the eigenvalues, so starting at -1 removes the trivial
    // eigenvalue 1 without a diagonalisation: a diagonal of 0.5, 0.4 and 0.35 gives 0.25.
    double trace = -1.0;
    for (int j = 0; j < s.order(); ++j) trace += s(j, j);
    return trace;
}

Factors choose_factors(const Eigen& e, double inertia) {
    Factors f;
    const int k = static_cast<int>(e.values.size());
    for (int v = 1; v < k; ++v) {
        const double lambda = e.values[static_cast<std::size_t>(v)];
        if (lambda <= kFactorFloor * inertia) break;
        ++f.q;
        const double share = lambda / inertia;
        f.values.push_back(lambda);
        f.percentages.push_back(100.0 * share);
        f.cumulated += share;
        // Only the first factor's share sets the coefficient: 0.3 keeps 35, 0.18 gives 40 and 0.12
        // gives 45.
        if (v == 1) {
            if (f.cumulated < 0.2) f.reduction = 40;
            if (f.cumulated < 0.15) f.reduction = 45;
        }
        // Tested after the factor is stored, so the one that passes 0.99 is kept: shares of 0.6
        // and 0.395 give q = 2.
        if (f.cumulated > 0.99 || f.q == kMaxFactors) break;
    }
    return f;
}

void separate_trivial(const AfcTables& t, Eigen& e) {
    const std::size_t k = t.columns.size();
    if (e.vectors.size() != k || k == 0) return;
    std::vector<double> u(k);
    double norm = 0;
    for (std::size_t j = 0; j < k; ++j) {
        u[j] = std::sqrt(std::max(t.columns[j].weight, 0.0));
        norm += u[j] * u[j];
    }
    norm = std::sqrt(norm);
    if (!(norm > 0)) return;
    for (double& x : u) x /= norm;
    const auto dot = [k](const std::vector<double>& a, const std::vector<double>& b) {
        double s = 0;
        for (std::size_t j = 0; j < k; ++j) s += a[j] * b[j];
        return s;
    };
    // The vector that leans most on u (the first one, when 1 is simple).
    std::size_t most = 0;
    // Lower than any absolute value, so a first vector orthogonal to u can still be chosen.
    double lean = -1;
    for (std::size_t v = 0; v < k; ++v) {
        const double d = std::fabs(dot(e.vectors[v], u));
        if (d > lean) {
            lean = d;
            most = v;
        }
    }
    // u first, then the others in their order (Gram-Schmidt, modified);
    // the vector given way takes no place, so those before it move down
    // one place, within the eigenvalue 1.
    std::vector<std::vector<double>> basis;
    basis.reserve(k);
    basis.push_back(u);
    for (std::size_t v = 0; v < k; ++v) {
        if (v == most) continue;
        std::vector<double> x = e.vectors[v];
        for (const std::vector<double>& b : basis) {
            // Measured on x as already reduced, not on the original vector, which limits the
            // build-up of rounding errors.
            const double d = dot(x, b);
            for (std::size_t j = 0; j < k; ++j) x[j] -= d * b[j];
        }
        const double n = std::sqrt(dot(x, x));
        if (!(n > 0)) return;  // not a basis: left as it came
        for (double& c : x) c /= n;
        basis.push_back(std::move(x));
    }
    e.vectors = std::move(basis);
}

Results project(const AfcTables& t, const Eigen& e, const Factors& f) {
    Results r;
    const std::size_t k = t.columns.size();
    const std::size_t q = static_cast<std::size_t>(f.q);
    const double w = t.total_weight;
    r.col_coord.assign(k, q);
    r.col_corr.assign(k, q);
    r.col_contrib.assign(k, q);
    r.col_quality.assign(k, 0.0);
    for (std::size_t j = 0; j < k; ++j) {
        const Column& c = t.columns[j];
        for (std::size_t a = 0; a < q; ++a) {
            const double lambda = f.values[a];
            // With lambda 0.25, total weight 100, column weight 25 and component 0.5, g is 0.5.
            // The contribution below is then 0.25 × 0.25 / 0.25 = 0.25, the square of the
            // component.
            const double g = std::sqrt(lambda * w / c.weight) * e.vectors[a + 1][j];
            const double cos2 = g * g * c.weight / std::max(c.inertia, kCorrelationFloor);
            r.col_coord[j][a] = g;
            r.col_corr[j][a] = signed_root(cos2, g);
            r.col_quality[j] += cos2;
            r.col_contrib[j][a] = with_sign((c.weight / w) * g * g / lambda, g);
        }
    }
    const std::size_t n = t.rows.size();
    r.row_coord.assign(n, q);
    r.row_corr.assign(n, q);
    r.row_contrib.assign(n, q);
    r.row_quality.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const Row& row = t.rows[i];
        // A row without weight has no profile to project; it keeps the zeros assigned above.
        if (!(row.weight != 0)) continue;
        for (std::size_t a = 0; a < q; ++a) {
            const double lambda = f.values[a];
            double sum = 0;
            // Rows are placed from the column coordinates, so the column loop has to be finished
            // first.
            for (std::size_t j = 0; j < k; ++j) sum += r.col_coord[j][a] * row.counts[j];
            const double fa = sum / (std::sqrt(lambda) * row.weight);
            const double cos2 = fa * fa * row.weight / std::max(row.inertia, kCorrelationFloor);
            r.row_coord[i][a] = fa;
            r.row_corr[i][a] = signed_root(cos2, fa);
            r.row_quality[i] += cos2;
            r.row_contrib[i][a] = with_sign((row.weight / w) * fa * fa / lambda, fa);
        }
    }
    return r;
}

}  // namespace c3
