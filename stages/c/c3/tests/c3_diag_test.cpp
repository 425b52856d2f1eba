// DIAG on matrices whose eigenpairs are known.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stages/c/c3/diag.h"
#include "stages/common/stop.h"

namespace {

using c3::Eigen;
using c3::Matrix;

// The number of rows sets the order, and the entries are read unchecked, so each row must hold at
// least as many values as there are rows.
Matrix from_rows(const std::vector<std::vector<double>>& rows) {
    Matrix m(static_cast<int>(rows.size()));
    for (int i = 0; i < m.order(); ++i)
        for (int j = 0; j < m.order(); ++j) m(i, j) = rows[i][j];
    return m;
}

// S = Σ λ_k v_k v_kᵀ for orthonormal v_k.
Matrix from_pairs(const std::vector<double>& values, const std::vector<std::vector<double>>& vectors) {
    const int n = static_cast<int>(vectors.front().size());
    Matrix m(n);
    // The products are added onto the zeros of a new Matrix. The order comes from the first
    // vector, so a list with fewer pairs than the order gives a matrix of lower rank.
    for (std::size_t k = 0; k < values.size(); ++k)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) m(i, j) += values[k] * vectors[k][i] * vectors[k][j];
    return m;
}

// Every pair satisfies S v = λ v, the vectors are orthonormal and the values
// decrease.
void expect_decomposition(const Matrix& s, const Eigen& e, double tol = 1e-12) {
    const int n = s.order();
    // A failed ASSERT leaves this helper only, before the loops index past the values; the calling
    // test goes on.
    ASSERT_EQ(static_cast<int>(e.values.size()), n);
    for (int u = 0; u < n; ++u) {
        if (u > 0) {
            EXPECT_GE(e.values[u - 1], e.values[u]);
        }
        // Checks S v - λ v component by component, so a failure names the pair and the row where
        // it shows.
        for (int i = 0; i < n; ++i) {
            double sv = 0;
            for (int j = 0; j < n; ++j) sv += s(i, j) * e.vectors[u][j];
            EXPECT_NEAR(sv, e.values[u] * e.vectors[u][i], tol) << "pair " << u << " component " << i;
        }
        // w runs over all vectors, u included: the same pass checks unit length (dot 1) and
        // orthogonality (dot 0).
        for (int w = 0; w < n; ++w) {
            double dot = 0;
            for (int j = 0; j < n; ++j) dot += e.vectors[u][j] * e.vectors[w][j];
            EXPECT_NEAR(dot, u == w ? 1.0 : 0.0, tol);
        }
    }
}

// v equals w or -w.
void expect_same_direction(const std::vector<double>& v, const std::vector<double>& w, double tol = 1e-12) {
    // The sign of an eigenvector is arbitrary, so only the size of the dot product counts. Both
    // vectors must have unit length, otherwise 1 would not mean the same direction.
    double dot = 0;
    for (std::size_t j = 0; j < v.size(); ++j) dot += v[j] * w[j];
    EXPECT_NEAR(std::fabs(dot), 1.0, tol);
}

TEST(Diag, DiagonalMatrixNeedsNoIteration) {
    const Matrix s = from_rows({{0.2, 0, 0, 0}, {0, 0.7, 0, 0}, {0, 0, 1.0, 0}, {0, 0, 0, 0.7}});
    Eigen e;
    ASSERT_TRUE(c3::diagonalise(s, e));
    EXPECT_EQ(e.iterations, 0);
    // The comparison is exact because no iteration has touched the diagonal: the values are only
    // sorted, 0.7 appearing twice.
    EXPECT_EQ(e.values, (std::vector<double>{1.0, 0.7, 0.7, 0.2}));
    // The unit vectors, and of the two equal values the first on the
    // diagonal first.
    EXPECT_EQ(e.vectors[0], (std::vector<double>{0, 0, 1, 0}));
    // The tie at 0.7 sits at indices 1 and 3 of the diagonal, and index 1 must come out first.
    EXPECT_EQ(e.vectors[1], (std::vector<double>{0, 1, 0, 0}));
    EXPECT_EQ(e.vectors[2], (std::vector<double>{0, 0, 0, 1}));
    EXPECT_EQ(e.vectors[3], (std::vector<double>{1, 0, 0, 0}));
    // The largest value is left out of the sum: 0.7 + 0.7 + 0.2 = 1.6.
    EXPECT_NEAR(e.nontrivial_sum, 1.6, 1e-15);
}

TEST(Diag, TwoByTwo) {
    const Matrix s = from_rows({{2, 1}, {1, 2}});
    Eigen e;
    ASSERT_TRUE(c3::diagonalise(s, e));
    // For {{2, 1}, {1, 2}} the values are 2 + 1 = 3 along (1, 1) and 2 - 1 = 1 along (1, -1).
    EXPECT_NEAR(e.values[0], 3, 1e-14);
    EXPECT_NEAR(e.values[1], 1, 1e-14);
    const double h = std::sqrt(0.5);
    expect_same_direction(e.vectors[0], {h, h});
    expect_same_direction(e.vectors[1], {h, -h});
    expect_decomposition(s, e);
}

TEST(Diag, FourByFourWithKnownPairs) {
    // Orthonormal vectors of a 4 × 4 Hadamard matrix.
    const std::vector<std::vector<double>> v = {
        {0.5, 0.5, 0.5, 0.5}, {0.5, -0.5, 0.5, -0.5}, {0.5, 0.5, -0.5, -0.5}, {0.5, -0.5, -0.5, 0.5}};
    const std::vector<double> values = {1.0, 0.45, 0.3, 0.05};
    const Matrix s = from_pairs(values, v);
    Eigen e;
    ASSERT_TRUE(c3::diagonalise(s, e));
    for (int u = 0; u < 4; ++u) {
        EXPECT_NEAR(e.values[u], values[u], 1e-14);
        expect_same_direction(e.vectors[u], v[u]);
    }
    // 0.45 + 0.3 + 0.05 = 0.8, the leading 1.0 excluded.
    EXPECT_NEAR(e.nontrivial_sum, 0.8, 1e-14);
    expect_decomposition(s, e);
}

TEST(Diag, RankDeficientMatrixConverges) {
    // Rank 2 in order 6: four eigenvalues 0.
    const std::vector<double> a = {1, 2, 0, -1, 3, 1};
    // The dot product is 2 - 2 = 0, which makes a and b themselves eigenvectors of the sum, with
    // their squared lengths 16 and 6 as eigenvalues.
    const std::vector<double> b = {2, -1, 1, 0, 0, 0};  // orthogonal to a
    std::vector<std::vector<double>> rows(6, std::vector<double>(6));
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) rows[i][j] = a[i] * a[j] + b[i] * b[j];
    const Matrix s = from_rows(rows);
    Eigen e;
    ASSERT_TRUE(c3::diagonalise(s, e));
    EXPECT_NEAR(e.values[0], 16, 1e-12);  // |a|²
    EXPECT_NEAR(e.values[1], 6, 1e-12);   // |b|²
    // The vectors of a repeated value 0 are not unique, so they are not compared with fixed ones;
    // expect_decomposition only asks that they be orthonormal and satisfy S v = 0.
    for (int u = 2; u < 6; ++u) EXPECT_NEAR(e.values[u], 0, 1e-12);
    expect_decomposition(s, e);
}

TEST(Diag, CorrespondenceMatrixOfLargeOrder) {
    // S of a 200 × 62 table of counts: first eigenvalue 1, all in [0, 1].
    const int rows = 200;
    const int k = 62;
    std::vector<std::vector<double>> n(rows, std::vector<double>(k));
    unsigned seed = 7;
    for (auto& r : n)
        for (double& x : r) {
            // Unsigned arithmetic wraps modulo 2^32 by definition, so the fixed seed gives the
            // same table on each run. The upper bits are used because the low bits of such a
            // generator repeat quickly.
            seed = seed * 1103515245u + 12345u;
            x = (seed >> 16) % 6;
        }
    // One more in the first column keeps every row total at 1 or above, since rt[i] is a divisor
    // below.
    for (auto& r : n) r[0] += 1;
    std::vector<double> rt(rows, 0), ct(k, 0);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < k; ++j) {
            rt[i] += n[i][j];
            ct[j] += n[i][j];
        }
    Matrix s(k);
    for (int l = 0; l < k; ++l)
        for (int j = 0; j < k; ++j) {
            // Entry (l, j) is the sum over i of n_il n_ij / (r_i √(c_l c_j)). The vector of the
            // √c_j is then an eigenvector of value 1, which is the first value expected.
            for (int i = 0; i < rows; ++i) s(l, j) += n[i][l] * n[i][j] / rt[i];
            s(l, j) /= std::sqrt(ct[l] * ct[j]);
        }
    Eigen e;
    ASSERT_TRUE(c3::diagonalise(s, e));
    EXPECT_NEAR(e.values[0], 1.0, 1e-12);
    // S is a product of a matrix with its own transpose, so a value below 0 can only come from
    // rounding.
    EXPECT_GE(e.values[k - 1], -1e-12);
    // The tolerance is wider than the default because sums over 62 terms gather more rounding.
    expect_decomposition(s, e, 1e-11);
}

TEST(Diag, EigenTableEndsAtTheCumulatedShare) {
    Eigen e;
    e.values = {1.0, 0.6, 0.3, 0.1};
    e.nontrivial_sum = 1.0;
    // The shares cumulate to 60 %, 90 % and 100 %, so the third line is the last.
    EXPECT_EQ(c3::eigen_table_rows(e), 3);
    // A last eigenvalue below 0.0001 % of the sum: the table ends one line early.
    e.values = {1.0, 0.6, 0.4, 0.0000001};
    e.nontrivial_sum = 1.0000001;
    // 0.6 + 0.4 is already 99.99999 % of 1.0000001, so the second line closes the table.
    EXPECT_EQ(c3::eigen_table_rows(e), 2);
}

TEST(Diag, OrderAboveTheLimitStops) {
    // 63 is one more than kMaxClasses, the smallest order that must be refused.
    const Matrix s(63);
    try {
        c3::DIAG(s, c3::Out::off());
        FAIL() << "no stop";
    } catch (const StageStop& stop) {
        EXPECT_EQ(stop.message(), "### C3: DIAG : erreur dans n");
        EXPECT_EQ(stop.marker(), "C3#");
    }
}

}  // namespace

namespace {

TEST(Diag, EigenvalueThatDoesNotConvergeStopsTheStage) {
    const Matrix s = from_rows({{4, 1, 0.5, 0.2}, {1, 3, 0.3, 0.1}, {0.5, 0.3, 2, 0.4}, {0.2, 0.1, 0.4, 1}});
    Eigen e;
    // The default limit succeeds on the same matrix, which shows that the failure below comes from
    // the limit of 1 and not from the data.
    EXPECT_TRUE(c3::diagonalise(s, e));
    EXPECT_FALSE(c3::diagonalise(s, e, 1));
    try {
        c3::DIAG(s, c3::Out::off(), 1);
        FAIL() << "no stop";
    } catch (const StageStop& stop) {
        // The message quotes the limit passed in. The accented letter is one Latin-1 byte, and the
        // escape ends at "r" because that is not a hexadecimal digit.
        EXPECT_EQ(stop.message(), "### C3: DIAG : une valeur propre ne converge pas en 1 it\xE9rations");
        EXPECT_EQ(stop.marker(), "C3#");
    }
}

}  // namespace
