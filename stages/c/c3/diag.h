// DIAG: all eigenvalues and eigenvectors of the symmetric matrix of the
// correspondence analysis, by a Householder reduction to tridiagonal form
// followed by QR iterations with plane rotations, in double precision.
// The sign of each eigenvector follows from these steps, and it fixes the
// orientation of every coordinate of the listing and the plots.
#pragma once

#include <cstddef>
#include <vector>

#include "stages/c/c3/out.h"

namespace c3 {

inline constexpr int kMaxOrder = 62;          // order of the matrix (the columns)
inline constexpr int kMaxIterations = 50;     // per eigenvalue
inline constexpr double kFirstShift = 5.0;    // shift until the computed one settles
inline constexpr double kTableEnd = 99.9999;  // cumulated percentage that ends the table

// A square symmetric matrix, indexed from 0.
class Matrix {
public:
    explicit Matrix(int order = 0) : n_(order), a_(static_cast<std::size_t>(order) * order, 0.0) {}
    int order() const { return n_; }
    double& operator()(int i, int j) { return a_[static_cast<std::size_t>(i) * n_ + j]; }
    double operator()(int i, int j) const { return a_[static_cast<std::size_t>(i) * n_ + j]; }

private:
    int n_;
    std::vector<double> a_;
};

// Eigenvalues in decreasing order (of equal values, the one met first on
// the diagonal after the iterations first), with unit eigenvectors:
// vectors[u][j] is component j of the eigenvector of values[u].
struct Eigen {
    std::vector<double> values;
    std::vector<std::vector<double>> vectors;
    double nontrivial_sum = 0;  // values[1] + ... + values[K-1]
    int iterations = 0;         // QR iterations done, all eigenvalues together
};

// The decomposition itself. Returns false when an eigenvalue needs more
// than max_iterations iterations (the result is then not usable). A matrix
// of order 0 gives an empty result.
bool diagonalise(const Matrix& s, Eigen& result, int max_iterations = kMaxIterations);

// DIAG as the analysis runs it: console lines, the decomposition, the stop
// "### C3: ..." on an order above kMaxOrder or on an eigenvalue that does
// not converge, then the table of eigenvalues into the listing and the
// report (" Test (=1) :" and the first eigenvalue in the listing first).
Eigen DIAG(const Matrix& s, const Out& out, int max_iterations = kMaxIterations);

// The table of eigenvalues: header, one row per factor up to the one whose
// cumulated percentage reaches kTableEnd, closing row.
void write_eigen_table(const Eigen& e, const Out& out);

// The number of rows of that table.
int eigen_table_rows(const Eigen& e);

}  // namespace c3
