// The B-spline curves: the smallest closed polygon, a square, the basis at a
// knot, the caller's word left untouched.
#include "rirazuz/core/spline.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rirazuz::PointCourbe;

TEST(Spline, TwoPointsRunBackAndForth) {
    const PointCourbe p[2] = {{0, 0, 1}, {1, 0, 2}};
    std::vector<PointCourbe> out(80);
    rirazuz::SplineFermee(2, 4, p, out.data(), 80);
    EXPECT_NEAR(out[0].x, 2.0 / 3.0, 1e-6);
    EXPECT_NEAR(out[0].y, 0, 1e-6);
    for (const PointCourbe& q : out) {
        EXPECT_GE(q.x, -1e-6);
        EXPECT_LE(q.x, 1 + 1e-6);
        EXPECT_NEAR(q.y, 0, 1e-6);
        EXPECT_EQ(q.mot, 0u);
    }
    EXPECT_EQ(out[79].x, 1);  // the last point is points[1]
}

TEST(Spline, SquareGivesARoundedCurveInside) {
    const PointCourbe p[4] = {{0, 0, 7}, {1, 0, 7}, {1, 1, 7}, {0, 1, 7}};
    std::vector<PointCourbe> out(80);
    rirazuz::SplineFermee(4, 4, p, out.data(), 80);
    EXPECT_NEAR(out[0].x, 1.0 / 6.0, 1e-6);
    EXPECT_NEAR(out[0].y, 5.0 / 6.0, 1e-6);
    for (int i = 0; i < 79; ++i) {
        EXPECT_GT(out[i].x, 0.0f);
        EXPECT_LT(out[i].x, 1.0f);
        EXPECT_GT(out[i].y, 0.0f);
        EXPECT_LT(out[i].y, 1.0f);
    }
    EXPECT_EQ(out[79].x, 1);
    EXPECT_EQ(out[79].y, 0);
}

TEST(Spline, BasisAndKnots) {
    std::vector<int> noeuds;
    rirazuz::NoeudsSpline(noeuds, 3, 4);
    EXPECT_EQ(noeuds, (std::vector<int>{-3, -2, -1, 0, 1, 2, 3, 4}));
    // Order 1 at a knot value: 1 for that knot's interval, 0 for the one before.
    EXPECT_EQ(rirazuz::BaseSpline(3, 1, noeuds, 0.0), 1.0);
    EXPECT_EQ(rirazuz::BaseSpline(2, 1, noeuds, 0.0), 0.0);
    // The cubic basis sums to one inside the range.
    double sum = 0;
    for (int k = 0; k <= 3; ++k) sum += rirazuz::BaseSpline(k, 4, noeuds, 0.5);
    EXPECT_NEAR(sum, 1.0, 1e-12);
}

TEST(Spline, OpenCurveEndsOnTheLastPoint) {
    const PointCourbe p[5] = {{0, 0}, {1, 2}, {2, 0}, {3, 2}, {4, 0}};
    std::vector<PointCourbe> out(10);
    rirazuz::SplineOuverte(4, 4, p, out.data(), 10);
    EXPECT_EQ(out[9].x, 4);
    EXPECT_EQ(out[9].y, 0);
    // u = 0 uses points 0 to 2: (0 + 4 * 1 + 2) / 6 = 1.
    EXPECT_NEAR(out[0].x, 1.0, 1e-6);
}

}  // namespace
