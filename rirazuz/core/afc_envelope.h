// The envelope of a class on the factor map: a closed curve of 80 points
// around the points of the class, in the units of the map's axes. Fewer
// than five distinct points give a circle; five or more give the convex
// hull of the points, moved away from the class centre and smoothed by a
// closed B-spline of order 4.
#pragma once

#include "spline.h"

#include <vector>

namespace rirazuz {

inline constexpr int kPointsEnveloppe = 80;

struct Enveloppe {
    float centreX = 0;
    float centreY = 0;
    std::vector<PointCourbe> points;  // kPointsEnveloppe points, or none
};

// The mean of the points (each coordinate summed as x_i / n).
PointCourbe CentreClasse(const std::vector<PointCourbe>& points);

// The points, in input order, that equal (same x and y) none kept before,
// at most `max` of them.
std::vector<PointCourbe> PointsDistincts(const std::vector<PointCourbe>& points, std::size_t max);

float DistancePoints(const PointCourbe& a, const PointCourbe& b);

// The largest distance from the centre to the first m points.
float RayonEnveloppe(const PointCourbe& centre, const std::vector<PointCourbe>& points, std::size_t m);

// 80 points on the circle: points 0 to 78 at angles i * 2pi/78, points 78
// and 79 both equal to point 0.
std::vector<PointCourbe> CercleEnveloppe(const PointCourbe& centre, float rayon);

// The next hull vertex after point i, walking from `direction` (a unit
// vector, replaced by that of the chosen step): the point that turns the
// least; ties keep the first in input order. -1 when every other point lies
// at point i or straight behind it.
int PointSuivantEnveloppe(const std::vector<PointCourbe>& points, int i, float& dx, float& dy);

// The envelope of the n points of a class (n >= 0). `nbFormes` (the points
// of the whole map) sets how far the hull is moved away from the centre:
// 6.8 / sqrt(nbFormes) + 1.02. `largeur`, in the units of the points, sets
// the margin of the circles: 0.02 x largeur (0.05 x largeur for four
// distinct points). The links (`mot`) of `points` are overwritten by the
// hull walk. No point: no curve. Five or more distinct points on one
// straight line (no hull): the circle of four points, around all of them.
Enveloppe CalculerEnveloppe(std::vector<PointCourbe>& points, int nbFormes, float largeur);

}  // namespace rirazuz
