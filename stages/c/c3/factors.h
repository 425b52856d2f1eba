// Tvr_C3: the chi-square decomposition of the table, its factors, and the
// coordinates, correlations and contributions of the columns and rows.
#pragma once

#include <span>
#include <vector>

#include "stages/c/c3/diag.h"
#include "stages/c/c3/out.h"
#include "stages/c/c3/tables.h"

namespace c3 {

// Below this total inertia the table has no structure to analyse.
inline constexpr double kInertiaFloor = 1e-9;
// A factor whose eigenvalue is at or below this share of the total inertia
// is rounding, not structure: the factors end before it.
inline constexpr double kFactorFloor = 1e-6;
// Floor of an inertia that divides a squared coordinate (rows and columns).
inline constexpr double kCorrelationFloor = 1e-5;
// An expected count at or below this (the single-precision 1e-8) is a
// weight fault.
inline constexpr double kExpectedFloor = static_cast<double>(1e-8f);

// Row inertias I_i (over all rows) and column inertias J_j (over the
// analysed rows) of the chi-square decomposition, and the matrix S of the
// columns. Stops on an expected count at or below kExpectedFloor.
Matrix chi_square(AfcTables& t, const Out& out);

// Total inertia T: trace of S minus 1.
double total_inertia(const Matrix& s);

// The factors kept: from the second eigenvalue on, until the cumulated
// share of T passes 0.99, six factors are kept, or an eigenvalue is at or
// below kFactorFloor × T.
struct Factors {
    int q = 0;
    std::vector<double> values;       // λ_2 .. λ_{q+1}
    std::vector<double> percentages;  // 100 λ / T
    double cumulated = 0;             // share of T they hold (0 to 1)
    int reduction = 35;               // coefficient of the plots: 40 or 45 for a weak first factor
};
Factors choose_factors(const Eigen& e, double inertia);

// Keeps the factors apart from the trivial axis u (u_j = sqrt(c_j / W)):
// u becomes the first eigenvector and the others are made orthogonal to it
// and to each other, in their order. The trivial eigenvalue 1 is the
// largest; when other eigenvalues equal it (classes that share no analysed
// word), the decomposition returns any basis of their common eigenspace,
// whose vectors all lean on u: a row's coordinates would then carry a part
// of the mean profile, and the cosine of a supplementary row near the mean
// profile (a starred word spread over every class) would pass 1 by far. Of
// that eigenspace the vector that leans most on u gives way to it; every
// other vector keeps its place and its eigenvalue, and an eigenvector
// already orthogonal to u (every one, up to rounding, when the eigenvalue
// 1 is simple) stays as it is.
void separate_trivial(const AfcTables& t, Eigen& e);

// One value per factor for each column or row: the values of all of them
// side by side in one array (t[i] is the slice of i), not an array each.
class PerFactor {
public:
    void assign(std::size_t count, std::size_t factors) {
        q_ = factors;
        v_.assign(count * factors, 0.0);
    }
    std::size_t size() const { return q_ == 0 ? 0 : v_.size() / q_; }
    std::span<double> operator[](std::size_t i) { return {v_.data() + i * q_, q_}; }
    std::span<const double> operator[](std::size_t i) const { return {v_.data() + i * q_, q_}; }

private:
    std::size_t q_ = 0;
    std::vector<double> v_;
};

// Per column and per row, one value per factor.
struct Results {
    PerFactor col_coord, row_coord;
    PerFactor col_corr, row_corr;        // signed square roots of the cos²
    std::vector<double> col_quality, row_quality;  // sum of the cos²
    PerFactor col_contrib, row_contrib;  // signed
};
Results project(const AfcTables& t, const Eigen& e, const Factors& f);

}  // namespace c3
