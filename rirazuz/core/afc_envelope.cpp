/*
 * Builds the closed curve round the points of one class. CalculerEnveloppe drives the rest: it
 * takes the mean of all the points, counts the distinct ones only up to five, then either returns
 * a circle or walks the hull by repeated calls to PointSuivantEnveloppe. The walk carries its
 * heading in dx and dy from call to call and leaves a chain of indices in `lien`, which is read
 * back from the same start to feed the spline.
 */
#include "afc_envelope.h"

#include <cmath>

namespace rirazuz {

// Repeated points count each time, so they pull the centre toward them. An empty list skips the
// loop, so nothing is divided by a zero n.
PointCourbe CentreClasse(const std::vector<PointCourbe>& points) {
    PointCourbe c;
    const float n = static_cast<float>(points.size());
    for (const PointCourbe& p : points) {
        c.x += p.x / n;
        c.y += p.y / n;
    }
    return c;
}

std::vector<PointCourbe> PointsDistincts(const std::vector<PointCourbe>& points, std::size_t max) {
    std::vector<PointCourbe> d;
    for (const PointCourbe& p : points) {
        if (d.size() >= max) break;
        bool egal = false;
        // The comparison is exact: points that differ only in the last bit stay distinct.
        for (const PointCourbe& q : d) egal = egal || (q.x == p.x && q.y == p.y);
        if (!egal) d.push_back(p);
    }
    return d;
}

float DistancePoints(const PointCourbe& a, const PointCourbe& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

float RayonEnveloppe(const PointCourbe& centre, const std::vector<PointCourbe>& points, std::size_t m) {
    float r = 0;
    for (std::size_t i = 0; i < m && i < points.size(); ++i) r = std::max(r, DistancePoints(centre, points[i]));
    return r;
}

std::vector<PointCourbe> CercleEnveloppe(const PointCourbe& centre, float rayon) {
    std::vector<PointCourbe> c(kPointsEnveloppe);
    const float pas = static_cast<float>(2.0 * M_PI / 78.0);
    for (int i = 0; i <= 78; ++i) {
        c[static_cast<std::size_t>(i)].x = centre.x + rayon * std::cos(static_cast<float>(i) * pas);
        c[static_cast<std::size_t>(i)].y = centre.y + rayon * std::sin(static_cast<float>(i) * pas);
    }
    // The computed angle of 2pi may miss the start by rounding; the copies close the curve
    // exactly.
    c[78] = c[0];
    c[79] = c[0];
    return c;
}

int PointSuivantEnveloppe(const std::vector<PointCourbe>& points, int i, float& dx, float& dy) {
    // Scores are cosines between the heading and the unit step: 1 is straight on, -1 straight
    // back. Starting at -1 with a strict test leaves out a pure reversal and keeps the first of
    // equal scores.
    float meilleur = -1;
    int choix = -1;
    float nx = dx, ny = dy;
    const PointCourbe& o = points[static_cast<std::size_t>(i)];
    for (int j = 0; j < static_cast<int>(points.size()); ++j) {
        if (j == i) continue;
        const float ex = points[static_cast<std::size_t>(j)].x - o.x;
        const float ey = points[static_cast<std::size_t>(j)].y - o.y;
        const float l = std::sqrt(ex * ex + ey * ey);
        // A coincident point has no direction, and dividing by its length would spoil the score.
        if (std::fabs(l) <= 1e-7f) continue;
        const float ux = ex / l, uy = ey / l;
        const float score = dx * ux + dy * uy;
        if (score > meilleur) {
            meilleur = score;
            choix = j;
            nx = ux;
            ny = uy;
        }
    }
    dx = nx;
    dy = ny;
    return choix;
}

Enveloppe CalculerEnveloppe(std::vector<PointCourbe>& points, int nbFormes, float largeur) {
    Enveloppe e;
    if (points.empty()) return e;
    const PointCourbe c = CentreClasse(points);
    e.centreX = c.x;
    e.centreY = c.y;
    // Five are enough to tell the circle cases from the hull, so the default branch means five or
    // more.
    const std::vector<PointCourbe> d = PointsDistincts(points, 5);
    // With 400 points on the map f is 6.8 / 20 + 1.02 = 1.36; the 1.02 keeps f above 1, so hull
    // points move outward.
    const float f = 6.8f / std::sqrt(static_cast<float>(std::max(nbFormes, 1))) + 1.02f;
    const float marge = 0.02f * largeur;
    const auto cercleDeQuatre = [&](const std::vector<PointCourbe>& autour) {
        return CercleEnveloppe(c, RayonEnveloppe(c, autour, autour.size()) + 0.05f * largeur);
    };
    switch (d.size()) {
        case 1:
            e.points = CercleEnveloppe(d[0], marge);
            return e;
        case 2:
            e.points = CercleEnveloppe(c, DistancePoints(d[0], d[1]) * 0.5f + marge);
            return e;
        case 3:
            e.points = CercleEnveloppe(c, RayonEnveloppe(c, d, 3) + marge);
            return e;
        case 4:
            e.points = cercleDeQuatre(d);
            return e;
        default:
            break;
    }

    // The hull, walked clockwise from the leftmost point heading up.
    std::size_t s = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i].x < points[s].x) s = i;
    std::vector<int> lien(points.size(), -1);
    float dx = 0, dy = 1;
    int courant = static_cast<int>(s);
    int k = 0;
    do {
        const int suivant = PointSuivantEnveloppe(points, courant, dx, dy);
        if (suivant < 0) {
            // All the points on one line: no hull to walk.
            e.points = cercleDeQuatre(points);
            return e;
        }
        lien[static_cast<std::size_t>(courant)] = suivant;
        courant = suivant;
        ++k;
    } while (lien[static_cast<std::size_t>(courant)] == -1);
    // Points the walk did not visit keep -1, which becomes 4294967295 in `mot`.
    for (std::size_t i = 0; i < points.size(); ++i) points[i].mot = static_cast<std::uint32_t>(lien[i]);
    if (k < 2) {
        e.points = cercleDeQuatre(points);
        return e;
    }

    std::vector<PointCourbe> agrandi;
    int p = static_cast<int>(s);
    for (int i = 0; i < k; ++i) {
        const PointCourbe& q = points[static_cast<std::size_t>(p)];
        PointCourbe r;
        r.x = c.x + (q.x - c.x) * f;
        r.y = c.y + (q.y - c.y) * f;
        agrandi.push_back(r);
        p = lien[static_cast<std::size_t>(p)];
    }
    e.points.resize(kPointsEnveloppe);
    SplineFermee(k, 4, agrandi.data(), e.points.data(), kPointsEnveloppe);
    return e;
}

}  // namespace rirazuz
