// The analysis at full precision: eigenvalues, inertias, coordinates,
// correlations and contributions of a table with supplementary and starred
// rows keep the identities of a correspondence analysis.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stages/c/c3/factors.h"
#include "stages/c/c3/tables.h"
#include "stages/c/c3/weights.h"
#include "stages/common/stage.h"

namespace {

using c3::AfcTables;
using c3::Out;

// Rows of a 5-class table: 30 analysed words leaning towards one class, 6
// supplementary words, 3 starred words.
AfcTables sample(int classes = 5) {
    // Rows go in by kind: the 30 analysed ones first, then the supplementary and starred ones,
    // since `analysed` marks a leading part of the vector. The starred rows lean to classes 0, 1
    // and 2, so the table needs at least three classes for them to lean at all.
    AfcTables t;
    for (int j = 1; j <= classes; ++j) {
        c3::Column c;
        c.label = c3::column_label(j);
        c.klass = j;
        c.uce = 20.0 * j;
        t.columns.push_back(c);
    }
    // A fixed start makes the counts the same on each run, so the tolerances below meet the same
    // rounding.
    unsigned state = 3;
    auto draw = [&state](int bound) {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 16) % static_cast<unsigned>(bound));
    };
    auto add = [&](const std::string& label, int lean) {
        c3::Row r;
        r.label = tvr::padded(label, 19);
        r.starred = label.front() == '*';
        // The favoured class gets 8 to 22 and the others 0 to 4. No row is empty, and the classes
        // stay distinct enough to give real factors.
        for (int j = 0; j < classes; ++j) r.counts.push_back(j == lean ? 8 + draw(15) : draw(5));
        t.rows.push_back(r);
    };
    for (int i = 0; i < 30; ++i) add("A9_w" + std::to_string(i), i % classes);
    t.analysed = 30;
    for (int i = 0; i < 6; ++i) add("Z7_r" + std::to_string(i), i % classes);
    for (int i = 0; i < 3; ++i) add("*s" + std::to_string(i), i);
    return t;
}

// Keeps the result of each step, so that a test can compare them with one another.
struct Analysis {
    AfcTables t;
    c3::Matrix s;
    double inertia = 0;
    c3::Eigen e;
    c3::Factors f;
    c3::Results r;
};

// The steps run in the order of their data: the weights before the matrix S, S before its
// eigenpairs, and the trivial pair set apart before factors are chosen and rows projected. The
// table is taken by value, as the first steps change it.
Analysis analyse(AfcTables t) {
    Analysis run;
    c3::PIPJ(t, 1.0f, Out::off());
    c3::CORRS(t, Out::off());
    run.s = c3::chi_square(t, Out::off());
    run.inertia = c3::total_inertia(run.s);
    // An ASSERT cannot be used here, because it returns without a value and this function returns
    // an Analysis.
    EXPECT_TRUE(c3::diagonalise(run.s, run.e));
    c3::separate_trivial(t, run.e);
    run.f = c3::choose_factors(run.e, run.inertia);
    run.r = c3::project(t, run.e, run.f);
    // Moved last, since project still reads the table.
    run.t = std::move(t);
    return run;
}

TEST(C3Analysis, IdentitiesOfTheDecomposition) {
    const Analysis run = analyse(sample());
    const AfcTables& t = run.t;
    const double w = t.total_weight;
    const std::size_t k = t.columns.size();
    const int q = run.f.q;
    // Five columns leave at most 5 - 1 = 4 factors beside the trivial one. The identities of
    // quality 1 below hold only when all four are kept, so the test stops otherwise.
    ASSERT_EQ(q, 4);  // every factor of 5 columns

    EXPECT_NEAR(run.e.values[0], 1.0, 1e-12);
    EXPECT_NEAR(run.e.nontrivial_sum, run.inertia, 1e-12);
    double columns = 0, rows = 0;
    for (const auto& c : t.columns) columns += c.inertia;
    for (int i = 0; i < t.analysed; ++i) rows += t.rows[i].inertia;
    // Row and column inertias are kept on the scale of the counts: their sums equal W times the
    // total inertia, not the inertia itself.
    EXPECT_NEAR(columns, w * run.inertia, 1e-9);
    EXPECT_NEAR(rows, w * run.inertia, 1e-9);

    for (int a = 0; a < q; ++a) {
        const double lambda = run.f.values[a];
        double col_contrib = 0, row_contrib = 0, mean = 0;
        // Contributions carry a sign, so their sizes are added; the signed sum would not be 1.
        for (std::size_t j = 0; j < k; ++j) col_contrib += std::fabs(run.r.col_contrib[j][a]);
        for (int i = 0; i < t.analysed; ++i) {
            row_contrib += std::fabs(run.r.row_contrib[i][a]);
            // Coordinates are centred: weighted by the row totals, they average to 0 on each
            // factor, over the analysed rows only.
            mean += t.rows[i].weight * run.r.row_coord[i][a];
        }
        EXPECT_NEAR(col_contrib, 1.0, 1e-12);
        EXPECT_NEAR(row_contrib, 1.0, 1e-12);
        EXPECT_NEAR(mean, 0.0, 1e-9);
        // Each column stands at the barycentre of the analysed rows, scaled.
        for (std::size_t j = 0; j < k; ++j) {
            double g = 0;
            for (int i = 0; i < t.analysed; ++i) g += t.rows[i].counts[j] * run.r.row_coord[i][a];
            // The weighted mean of the row coordinates is divided by √λ, the usual transition
            // formula from rows to columns.
            g /= std::sqrt(lambda) * t.columns[j].weight;
            EXPECT_NEAR(g, run.r.col_coord[j][a], 1e-9);
        }
    }
    // With every factor kept, the analysed rows and the columns are whole
    // (quality 1) and the supplementary rows at most whole.
    for (double quality : run.r.col_quality) EXPECT_NEAR(quality, 1.0, 1e-9);
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        if (static_cast<int>(i) < t.analysed) {
            EXPECT_NEAR(run.r.row_quality[i], 1.0, 1e-9);
        } else {
            EXPECT_LE(run.r.row_quality[i], 1.0 + 1e-9);
        }
        // The quality of a row is the sum of its squared correlations over the kept factors, for
        // supplementary rows as well.
        double squares = 0;
        for (int a = 0; a < q; ++a) squares += run.r.row_corr[i][a] * run.r.row_corr[i][a];
        EXPECT_NEAR(squares, run.r.row_quality[i], 1e-12);
    }
}

TEST(C3Analysis, ChoiceOfTheFactors) {
    struct Case {
        std::vector<double> values;
        double inertia;
        int q;
        int reduction;
    };
    // The first value is the trivial 1 and never counts as a factor. In the last case 0.5 + 0.2999
    // = 0.7999 is 99.99 % of the inertia 0.8, so two factors are enough. The third and fourth
    // cases both keep six, with 0.99 and 0.84 of the inertia, and differ in the reduction.
    const std::vector<Case> cases = {
        {{1, 0.5, 0.3, 0.2}, 1.0, 3, 35},
        {{1, 0.995, 0.005}, 1.0, 1, 35},                              // 0.995 passes 0.99
        {{1, 0.19, 0.18, 0.17, 0.16, 0.15, 0.14, 0.01}, 1.0, 6, 40},  // six at most
        {{1, 0.14, 0.14, 0.14, 0.14, 0.14, 0.14, 0.16}, 1.0, 6, 45},
        {{1, 0.6, 0.4, 1e-9, 0}, 1.0, 2, 35},          // 0.6 + 0.4 = 1 ends before
        {{1, 0.5, 0.2999, 1e-8, -1e-15}, 0.8, 2, 35},  // rounding is not a factor
    };
    for (const Case& c : cases) {
        c3::Eigen e;
        e.values = c.values;
        const c3::Factors f = c3::choose_factors(e, c.inertia);
        EXPECT_EQ(f.q, c.q) << c.values[1];
        EXPECT_EQ(f.reduction, c.reduction) << c.values[1];
    }
}

}  // namespace
