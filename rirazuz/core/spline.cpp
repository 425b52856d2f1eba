/*
 * Evaluates B-spline curves as weighted sums of control points. SplineOuverte builds the integer
 * knots once, then PointSpline asks the recursive BaseSpline for each point's weight. SplineFermee
 * wraps the polygon and hands it to SplineOuverte.
 */
#include "spline.h"

namespace rirazuz {

void NoeudsSpline(std::vector<int>& noeuds, int dernier, int ordre) {
    noeuds.resize(static_cast<std::size_t>(dernier + ordre + 1));
    for (int i = 0; i <= dernier + ordre; ++i) noeuds[static_cast<std::size_t>(i)] = i - ordre + 1;
}

double BaseSpline(int k, int ordre, const std::vector<int>& noeuds, double u) {
    const auto n = [&](int i) { return static_cast<double>(noeuds[static_cast<std::size_t>(i)]); };
    // The half-open span gives a u lying on a knot to one interval only; a closed one would count
    // it twice.
    if (ordre == 1) return (n(k) <= u && u < n(k + 1)) ? 1.0 : 0.0;
    const double a = n(k + ordre - 1), b = n(k), c = n(k + ordre), d = n(k + 1);
    // A term over a zero knot span is dropped, which avoids dividing by zero when knots repeat.
    if (a == b && c == d) return 0.0;
    if (a == b) return BaseSpline(k + 1, ordre - 1, noeuds, u) * (c - u) / (c - d);
    if (c == d) return BaseSpline(k, ordre - 1, noeuds, u) * (u - b) / (a - b);
    return BaseSpline(k, ordre - 1, noeuds, u) * (u - b) / (a - b) +
           BaseSpline(k + 1, ordre - 1, noeuds, u) * (c - u) / (c - d);
}

void PointSpline(const std::vector<int>& noeuds, int dernier, int ordre, double u, const PointCourbe* points,
                 PointCourbe& resultat) {
    resultat.x = 0;
    resultat.y = 0;
    for (int k = 0; k <= dernier; ++k) {
        const double w = BaseSpline(k, ordre, noeuds, u);
        resultat.x = static_cast<float>(points[k].x * w + resultat.x);
        resultat.y = static_cast<float>(points[k].y * w + resultat.y);
    }
}

void SplineOuverte(int dernier, int ordre, const PointCourbe* points, PointCourbe* sortie, int nbPoints) {
    std::vector<int> noeuds;
    NoeudsSpline(noeuds, dernier, ordre);
    // The parameter runs from 0 to the knot noeuds[dernier + 1]: with dernier 5, ordre 4 and 4
    // outputs, pas is 3 / 3 = 1 and the loop takes u = 0, 1, 2.
    const double pas = static_cast<double>(dernier - ordre + 2) / static_cast<double>(nbPoints - 1);
    double u = 0.0;
    for (int i = 0; i <= nbPoints - 2; ++i) {
        PointCourbe p;
        PointSpline(noeuds, dernier, ordre, u, points, p);
        sortie[i].x = p.x;
        sortie[i].y = p.y;
        u += pas;
    }
    sortie[nbPoints - 1].x = points[dernier].x;
    sortie[nbPoints - 1].y = points[dernier].y;
}

void SplineFermee(int n, int ordre, const PointCourbe* points, PointCourbe* sortie, int nbPoints) {
    // For n = 3, q holds points 1 2 0 1 2 0 1, so its last index is n + 3.
    std::vector<PointCourbe> q(static_cast<std::size_t>(n + 4));
    q[0] = points[n - 2];
    q[1] = points[n - 1];
    for (int i = 0; i < n; ++i) q[static_cast<std::size_t>(i + 2)] = points[i];
    q[static_cast<std::size_t>(n + 2)] = points[0];
    q[static_cast<std::size_t>(n + 3)] = points[1];
    SplineOuverte(n + 3, ordre, q.data(), sortie, nbPoints);
}

}  // namespace rirazuz
