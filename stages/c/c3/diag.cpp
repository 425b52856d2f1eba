/*
 * Turns a symmetric matrix into sorted eigenvalues and unit eigenvectors, and prints the
 * eigenvalues as a table of percentages. diagonalise copies the matrix into a Work, which reduce,
 * accumulate and iterate overwrite in that order: reduce leaves its reflections there, accumulate
 * turns them into an orthogonal matrix, and iterate rotates its rows into eigenvectors while d
 * converges to the eigenvalues. The arrays d and e pass from reduce to iterate and count from 1,
 * whereas the public types count from 0. DIAG adds the order check, console messages and stops.
 */
#include "stages/c/c3/diag.h"

#include <cmath>
#include <limits>
#include <string>

namespace c3 {

namespace {

// The working matrix, indexed from 1 like the steps below, with a spare row
// and column.
class Work {
public:
    explicit Work(int n) : n_(n + 2), a_(static_cast<std::size_t>(n_) * n_, 0.0) {}
    double& operator()(int i, int j) { return a_[static_cast<std::size_t>(i) * n_ + j]; }

private:
    int n_;
    std::vector<double> a_;
};

// Off-diagonal entry e is negligible beside its two diagonal neighbours.
bool negligible(double e, double d1, double d2) {
    constexpr double eps = std::numeric_limits<double>::epsilon();
    const double a = std::fabs(e);
    // The second test catches a subnormal e between two zero diagonal entries, where the relative
    // bound is itself zero.
    return a <= eps * (std::fabs(d1) + std::fabs(d2)) || a < std::numeric_limits<double>::min();
}

// Householder reduction of the upper triangle to tridiagonal form: diagonal
// d, off-diagonal e (e[i] couples i and i + 1); s keeps the reflections.
void reduce(int n, Work& s, std::vector<double>& d, std::vector<double>& e) {
    for (int k = 1; k <= n; ++k) {
        d[k] = s(k, k);
        // The 1 stays when no reflection is made, so accumulate can divide by s(k, k) and passes
        // over the zero row as an identity step.
        s(k, k) = 1.0;
        e[k] = 0.0;
        if (k > n - 2) continue;
        double scale = 0.0;
        for (int j = k + 1; j <= n; ++j) scale = std::max(scale, std::fabs(s(k, j)));
        if (scale == 0.0) continue;
        double sum = 0.0;
        for (int j = k + 1; j <= n; ++j) {
            s(k, j) /= scale;
            sum += s(k, j) * s(k, j);
        }
        double sigma = std::sqrt(sum);
        // sigma takes the sign of the leading entry so that the addition below cannot cancel. A
        // row (3, 4) is scaled by 4 to (0.75, 1): sigma is 1.25, e[k] is -5, the vector (2, 1) and
        // h = 2.5, half its squared length.
        if (s(k, k + 1) < 0) sigma = -sigma;
        e[k] = -sigma * scale;
        s(k, k + 1) += sigma;
        const double h = s(k, k + 1) * sigma;
        s(k, k) = h;
        // Only the upper triangle is kept up to date, so the product reads column j down to the
        // diagonal, then row j beyond it. e[k + 1..n] is scratch until later steps overwrite it.
        for (int j = k + 1; j <= n; ++j) {
            double p = 0.0;
            for (int l = k + 1; l <= j; ++l) p += s(l, j) * s(k, l);
            for (int l = j + 1; l <= n; ++l) p += s(j, l) * s(k, l);
            e[j] = p / h;
        }
        double t = 0.0;
        for (int j = k + 1; j <= n; ++j) t += s(k, j) * e[j];
        const double kappa = t * 0.5 / h;
        // Symmetric rank-two update. l stops at j, so each e[l] read here has already been
        // corrected by kappa.
        for (int j = k + 1; j <= n; ++j) {
            e[j] -= s(k, j) * kappa;
            for (int l = k + 1; l <= j; ++l) s(l, j) -= s(k, j) * e[l] + s(k, l) * e[j];
        }
    }
    // The last coupling needs no reflection, but it is final only after the update of step n - 2.
    // Clearing the pair leaves an identity block, from which accumulate starts.
    if (n >= 2) {
        e[n - 1] = s(n - 1, n);
        s(n, n - 1) = s(n - 1, n) = 0.0;
    }
}

// Accumulation of the reflections: s becomes the orthogonal matrix whose
// rows the iterations rotate.
void accumulate(int n, Work& s) {
    // Runs backwards because the block after k must already hold the product of the later
    // reflections. Column k below the diagonal takes the intermediate products before it is
    // cleared.
    for (int k = n - 2; k >= 1; --k) {
        for (int j = k + 1; j <= n; ++j) {
            double p = 0.0;
            for (int l = k + 1; l <= n; ++l) p += s(j, l) * s(k, l);
            s(j, k) = p / s(k, k);
        }
        for (int j = k + 1; j <= n; ++j)
            for (int l = k + 1; l <= n; ++l) s(l, j) -= s(k, j) * s(l, k);
        for (int j = k + 1; j <= n; ++j) s(k, j) = s(j, k) = 0.0;
        s(k, k) = 1.0;
    }
}

// QR iterations on (d, e), rotating the rows of s. e[m] counts the
// iterations of the eigenvalue being found. False on non-convergence.
bool iterate(int n, Work& s, std::vector<double>& d, std::vector<double>& e, int limit, int& iterations) {
    int m = n;
    bool settling = true;  // the computed shift has not settled yet
    double previous = kFirstShift;
    while (m > 1) {
        int l = 1;
        for (int i = m - 1; i >= 1; --i)
            if (negligible(e[i], d[i], d[i + 1])) {
                // Searching up from the bottom makes l..m the lowest block without a negligible
                // coupling. The exact zero also prepares the counter: when m stands alone, e[m -
                // 1] becomes e[m] for the next eigenvalue.
                e[i] = 0.0;
                l = i + 1;
                break;
            }
        if (l == m) {
            if (m - 1 == 1) break;
            --m;
            continue;
        }
        e[m] += 1.0;
        if (e[m] > limit) return false;
        ++iterations;

        // The candidate shift is the eigenvalue of the last 2 × 2 block nearer to d[m]. With
        // diagonal 4 and 1 and coupling 2, g0 = 1.5, r = 2.5 and sigma = 1 - 4 / 4 = 0; the
        // block's eigenvalues are 5 and 0.
        const double g0 = (d[m - 1] - d[m]) / 2.0;
        double r = std::sqrt(e[m - 1] * e[m - 1] + g0 * g0);
        if (g0 < 0) r = -r;
        const double sigma = d[m] - e[m - 1] * e[m - 1] / (r + g0);
        double shift = sigma;
        if (settling) {
            // Settled means that sigma moved by less than half its own size. Starting from 5, a
            // sigma of 0.1 is only remembered; a following 0.08 passes, since 0.04 > 0.02. This
            // happens once for the whole matrix, not once per eigenvalue.
            if (std::fabs(sigma) * 0.5 > std::fabs(sigma - previous)) {
                settling = false;
            } else {
                previous = sigma;
                shift = kFirstShift;
            }
        }

        double p = d[l] - shift;
        double q = e[l];
        int i = l - 1;
        int kind = 0;  // step that fixed p and q: 2 or 3
        double gk = 0.0;
        double c = 1.0;
        double sn = 0.0;
        for (;;) {
            const double ap = std::fabs(p);
            const double aq = std::fabs(q);
            const double rho = ap == 0 && aq == 0 ? 0.0
                               : aq <= ap         ? ap * std::sqrt((aq / ap) * (aq / ap) + 1.0)
                                                  : aq * std::sqrt((ap / aq) * (ap / aq) + 1.0);
            // Both zero only after an underflow: no rotation.
            c = rho > 0 ? p / rho : 1.0;
            sn = rho > 0 ? q / rho : 0.0;
            if (kind == 2) e[i] = gk * rho;
            if (kind == 3) e[i] = rho;
            if (i == m - 1) break;
            ++i;
            const int w = i + 1;
            for (int k = 1; k <= n; ++k) {
                const double t = c * s(i, k) + sn * s(w, k);
                s(w, k) = c * s(w, k) - sn * s(i, k);
                s(i, k) = t;
            }
            const double di = d[i];
            const double dw = d[w];
            const double ei = e[i];
            // d[i] is complete for this sweep, but d[w] and e[i] are only half rotated: the next
            // pass, or the lines after the loop, finish them.
            d[i] = c * c * di + 2.0 * c * sn * ei + sn * sn * dw;
            d[w] = c * dw - sn * ei;
            e[i] = -sn * shift;
            if (i == m - 1) break;
            // Both branches prepare the next p and q; the choice makes the divisor the larger of c
            // and sn, so the quotient never exceeds 1 in size.
            if (std::fabs(c) >= std::fabs(sn)) {
                gk = sn / c;
                d[w] = c * d[w] - sn * e[i];
                p = d[w] - shift;
                e[w] = c * e[w];
                q = e[w];
                kind = 2;
            } else {
                p = sn * d[w] + c * e[i];
                q = sn * e[w];
                e[w] = c * e[w];
                d[w] = p * c / sn + shift;
                kind = 3;
            }
        }
        const double t = sn * d[m] + c * e[m - 1];
        d[m] = c * d[m] - sn * e[m - 1];
        e[m - 1] = t;
    }
    return true;
}

}  // namespace

bool diagonalise(const Matrix& matrix, Eigen& result, int max_iterations) {
    const int n = matrix.order();
    result = Eigen{};
    if (n == 0) return true;
    Work s(n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) s(i, j) = matrix(i - 1, j - 1);
    std::vector<double> d(static_cast<std::size_t>(n) + 2, 0.0);
    std::vector<double> e(static_cast<std::size_t>(n) + 2, 0.0);
    reduce(n, s, d, e);
    if (n > 2) accumulate(n, s);
    // On failure only the iteration count is filled in; values and vectors stay empty.
    if (n >= 2 && !iterate(n, s, d, e, max_iterations, result.iterations)) return false;

    // Decreasing order; of equal values the first on the diagonal first.
    std::vector<bool> taken(static_cast<std::size_t>(n) + 1, false);
    for (int u = 0; u < n; ++u) {
        int best = 0;
        for (int k = 1; k <= n; ++k)
            if (!taken[k] && (best == 0 || d[k] > d[best])) best = k;
        taken[best] = true;
        result.values.push_back(d[best]);
        std::vector<double> v(static_cast<std::size_t>(n));
        for (int j = 1; j <= n; ++j) v[j - 1] = s(best, j);
        result.vectors.push_back(std::move(v));
    }
    // values[0] is the trivial eigenvalue and is left out, since the table's percentages are
    // shares of the others.
    for (int u = 1; u < n; ++u) result.nontrivial_sum += result.values[u];
    return true;
}

Eigen DIAG(const Matrix& s, const Out& out, int max_iterations) {
    const int n = s.order();
    out.con_free("Diagonalisation de la matrice A", n);
    if (n > kMaxOrder) stop("### C3: DIAG : erreur dans n");
    Eigen e;
    const bool converged = diagonalise(s, e, max_iterations);
    out.con_free("Fin de la boucle 70");
    if (n > 2) out.con_free("Fin de la boucle 170");
    if (!converged)
        stop(io::format("(a)", "### C3: DIAG : une valeur propre ne converge pas en ") +
             std::to_string(max_iterations) + io::format("(a)", " itérations"));
    write_eigen_table(e, out);
    return e;
}

int eigen_table_rows(const Eigen& e) {
    const int n = static_cast<int>(e.values.size());
    double cumulated = 0;
    int rows = 0;
    for (int v = 1; v < n; ++v) {
        cumulated += 100.0 * e.values[v] / e.nontrivial_sum;
        ++rows;
        // The row that reaches the limit is already counted: shares of 70, 20 and 10 give three
        // rows.
        if (cumulated >= kTableEnd) break;
    }
    return rows;
}

void write_eigen_table(const Eigen& e, const Out& out) {
    const float first = e.values.empty() ? 0.0f : static_cast<float>(e.values[0]);
    out.lst_free(" Test (=1) :", first);
    static constexpr std::string_view kHead =
        "(/,' ***********************************************',/,"
        "' * Num.* Valeur Propre * Pourcentage *  Cumul  *',/,"
        "' ***********************************************')";
    static constexpr std::string_view kRow = "(' * ',I3,' * ',F13.8,' * ',F11.5,' * ',F7.3,' *')";
    static constexpr std::string_view kClose = "(' ***********************************************')";
    out.lst(kHead);
    out.rap(kHead);
    const int rows = eigen_table_rows(e);
    double cumulated = 0;
    for (int v = 1; v <= rows; ++v) {
        const double pct = 100.0 * e.values[v] / e.nontrivial_sum;
        cumulated += pct;
        out.lst(kRow, v, e.values[v], pct, cumulated);
        out.rap(kRow, v, e.values[v], pct, cumulated);
    }
    out.rap(kClose);
    out.lst(kClose);
}

}  // namespace c3
