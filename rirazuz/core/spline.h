// Uniform B-spline curves through a polygon of control points: an open
// curve and a closed one, evaluated by the Cox-de Boor recursion. The factor
// map draws the envelope of a class with the closed curve (order 4, 80
// points).
#pragma once

#include <cstdint>
#include <vector>

namespace rirazuz {

struct PointCourbe {
    float x = 0;
    float y = 0;
    std::uint32_t mot = 0;  // the caller's own word; copied along, never read
};

// noeuds[i] = i - ordre + 1 for i = 0 .. dernier + ordre.
void NoeudsSpline(std::vector<int>& noeuds, int dernier, int ordre);

// The k-th basis function of order `ordre` at u.
double BaseSpline(int k, int ordre, const std::vector<int>& noeuds, double u);

// The point of the curve at parameter u; x and y only.
void PointSpline(const std::vector<int>& noeuds, int dernier, int ordre, double u, const PointCourbe* points,
                 PointCourbe& resultat);

// The open curve through points[0 .. dernier]: nbPoints points, the last
// being points[dernier]. Only x and y of `sortie` are written. The caller
// gives dernier >= 0, ordre >= 1, nbPoints >= 2 and nbPoints outputs.
void SplineOuverte(int dernier, int ordre, const PointCourbe* points, PointCourbe* sortie, int nbPoints);

// The closed curve through n >= 2 points: the polygon is extended by the
// last two points before and the first two after, then drawn open.
void SplineFermee(int n, int ordre, const PointCourbe* points, PointCourbe* sortie, int nbPoints);

}  // namespace rirazuz
