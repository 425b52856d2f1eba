// Trees whose nodes stand at one height, drawn by the stages' own text
// dendrogram writer: every reader of the viewer (the synthesis page, the
// horizontal and the vertical descending trees) makes one join of all the
// rows at that height, and the tree stays whole: every class reaches the
// root through branches and join lines that touch.
#include "rirazuz/core/cdh_tree.h"
#include "rirazuz/core/synthesis_data.h"

#include "stages/c/shared/baobab2.h"
#include "stages/common/recio.h"
#include "stages/common/testing/stage_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace rirazuz;

constexpr int kUnit = 31;

struct Noeud {
    int aine, benjamin;
    float hauteur;
};

// A tie shape: k leaves at height 0, then the merges in the order the
// classification makes them (each child numbered below its parent), and the
// joins the drawing must show: the number of rows hanging from each, in
// the order of their first row.
struct Forme {
    const char* nom;
    int feuilles;
    std::vector<Noeud> noeuds;
    std::vector<std::size_t> jonctions;
};

const Forme kFormes[] = {
    {"two leaves at height zero", 4, {{1, 2, 0}, {3, 4, 5}, {5, 6, 10}}, {2, 2, 2}},
    {"three at one height", 5, {{1, 2, 4}, {6, 3, 4}, {4, 5, 6}, {7, 8, 10}}, {3, 2, 2}},
    {"three at height zero, the tie as second child", 5, {{2, 3, 0}, {1, 6, 0}, {4, 5, 5}, {7, 8, 10}},
     {3, 2, 2}},
    {"four at one height", 6, {{1, 2, 3}, {7, 3, 3}, {8, 4, 3}, {5, 6, 7}, {9, 10, 10}}, {4, 2, 2}},
    {"four as two pairs at one height", 5, {{1, 2, 4}, {3, 4, 4}, {6, 7, 4}, {8, 5, 10}}, {4, 2}},
    {"three at the root", 4, {{1, 2, 2}, {5, 3, 10}, {6, 4, 10}}, {2, 3}},
    {"nested ties", 6, {{1, 2, 2}, {7, 3, 2}, {4, 5, 6}, {8, 9, 6}, {10, 6, 10}}, {3, 3, 2}},
    {"twelve modalities, three at height zero", 12,
     {{1, 2, 0},
      {3, 4, 0},
      {14, 5, 0},
      {6, 7, 2},
      {8, 9, 3},
      {10, 11, 3},
      {13, 15, 4},
      {16, 17, 5},
      {18, 12, 6},
      {19, 20, 8},
      {21, 22, 10}},
     {}},
    // Modalities with identical texts in groups side by side: the last leaf
    // of one group and the first of the next stand on neighbouring rows of
    // column 1, yet each group is its own join.
    {"groups of three and four side by side", 7,
     {{1, 2, 0}, {8, 3, 0}, {4, 5, 0}, {10, 6, 0}, {11, 7, 0}, {9, 12, 10}}, {3, 2, 4}},
    {"groups of six, five, four and three side by side, each a chain", 18,
     {{1, 2, 0},   {19, 3, 0},  {20, 4, 0},  {21, 5, 0},  {22, 6, 0},  {7, 8, 0},
      {24, 9, 0},  {25, 10, 0}, {26, 11, 0}, {12, 13, 0}, {28, 14, 0}, {29, 15, 0},
      {16, 17, 0}, {31, 18, 0}, {23, 27, 4}, {30, 32, 6}, {33, 34, 10}},
     {6, 2, 5, 2, 4, 2, 3}},
    // A join one column above a tie group (4.0 and 4.2 of 10 are columns
    // 20 and 21): two joins, never one line of four.
    {"a join one column above a tie of three", 5, {{2, 3, 4}, {6, 4, 4}, {1, 7, 4.2f}, {8, 5, 10}},
     {2, 3, 2}},
    {"a pair one column above a pair", 4, {{3, 4, 4}, {1, 5, 4.2f}, {6, 2, 10}}, {2, 2, 2}},
    {"joins in four neighbouring columns", 5, {{1, 2, 4}, {6, 3, 4.2f}, {7, 4, 4.4f}, {8, 5, 4.6f}},
     {2, 2, 2, 2}},
    {"groups of three, four, five and six side by side, in pairs", 18,
     {{2, 3, 0},   {1, 19, 0},  {4, 5, 0},   {6, 7, 0},   {21, 22, 0}, {8, 9, 0},
      {24, 10, 0}, {11, 12, 0}, {25, 26, 0}, {13, 14, 0}, {16, 17, 0}, {15, 29, 0},
      {30, 18, 0}, {28, 31, 0}, {20, 23, 10}, {33, 27, 20}, {34, 32, 30}},
     {3, 2, 2, 4, 2, 5, 6}},
};

// The joins a tree has: each set of nodes at one height linked parent to
// child is one join, hanging the children that are not in it. Their sizes,
// in increasing order.
std::vector<std::size_t> jonctionsDeLArbre(const Forme& f) {
    const int k = f.feuilles;
    const auto noeud = [&](int x) { return f.noeuds[static_cast<std::size_t>(x - k - 1)]; };
    const int n = k + static_cast<int>(f.noeuds.size());
    std::map<int, int> parent;
    for (int x = k + 1; x <= n; ++x) parent[noeud(x).aine] = parent[noeud(x).benjamin] = x;
    // The top of a node's join: up while the parent stands at its height.
    const auto sommet = [&](int x) {
        while (parent.count(x) && noeud(parent[x]).hauteur == noeud(x).hauteur) x = parent[x];
        return x;
    };
    std::map<int, std::size_t> membres;
    for (int x = k + 1; x <= n; ++x)
        for (int c : {noeud(x).aine, noeud(x).benjamin})
            if (c <= k || noeud(c).hauteur != noeud(x).hauteur) ++membres[sommet(x)];
    std::vector<std::size_t> t;
    for (const auto& [s, m] : membres) t.push_back(m);
    std::sort(t.begin(), t.end());
    return t;
}

std::vector<std::size_t> triees(std::vector<std::size_t> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The file "C_Dendro." of a cross-sort on "*grp_": the stage's first line,
// then the tree drawn by the stages' writer, leaves "*grp_01"... and the
// merges at their heights.
std::string dendrogramme(const Forme& f, bool classification) {
    stage_c::DendroTable t;
    t.k = f.feuilles;
    t.n = f.feuilles + static_cast<int>(f.noeuds.size());
    for (int x = 1; x <= t.k; ++x) {
        char l[32];
        if (classification)
            std::snprintf(l, sizeof l, "Cl.%2d (%4duce)", x, 10 * x);
        else
            std::snprintf(l, sizeof l, "*grp_%02d", x);
        t.labels[x] = l;
        t.poids[x] = 0;
    }
    for (int x = t.k + 1; x <= t.n; ++x) {
        const Noeud& n = f.noeuds[static_cast<std::size_t>(x - t.k - 1)];
        t.aine[x] = n.aine;
        t.benjamin[x] = n.benjamin;
        t.poids[x] = n.hauteur;
        t.labels[x] = std::string(15, ' ');
    }
    tvr::testing::StageSandbox box;
    box.in_prog([&] {
        io::set_list_style(io::ListStyle::Wrap80);
        io::open(kUnit, "dendro", io::Status::Replace);
        if (classification)
            io::write(kUnit, "(///a,/,a,/)", " Classification Descendante Hi\xE9rarchique ", " Dendrogramme");
        else
            io::write_list(kUnit, "$C2: Classification Ascendante de C2_DICB", "$grp_");
        stage_c::BAOBAB2(kUnit, t);
        if (!classification) io::write_list(kUnit, " ");
        io::close(kUnit);
    });
    std::ifstream in(box.path("dendro"), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Segments of a drawing and whether they make one tree: a stem from (x, y)
// up to (x, yHaut), join lines at a height between two abscissas.
struct Trait {
    int x, y, yHaut;
    bool feuille;
};
struct Ligne {
    int x1, x2, y;
};

// Every leaf reaches the root line, going up its stem to a join line, and
// from a line through the node standing on it up that node's stem. A row
// touches a line within `ecart`, a character of the dendrogram or two: the
// synthesis page names a cross-sort's classes with texts two characters
// shorter than their labels, and the trees give a class joined at height
// zero (a lone "+") the height of a class line, one more than its column.
void attendreArbreEntier(const std::vector<Trait>& rangs, const std::vector<Ligne>& lignes, int racine,
                         int ecart = 0) {
    const auto sur = [ecart](const Ligne& l, int x, int y) {
        return std::abs(y - l.y) <= ecart && x >= l.x1 && x <= l.x2;
    };
    for (std::size_t f = 0; f < rangs.size(); ++f) {
        if (!rangs[f].feuille) continue;
        SCOPED_TRACE(testing::Message() << "row " << f);
        int x = rangs[f].x, y = rangs[f].yHaut;
        for (int pas = 0;; ++pas) {
            ASSERT_LT(pas, 100) << "no way to the root";
            std::size_t l = 0;
            while (l < lignes.size() && !sur(lignes[l], x, y)) ++l;
            ASSERT_LT(l, lignes.size()) << "a branch that ends on no join line at (" << x << ", " << y << ")";
            if (static_cast<int>(l) == racine) break;
            // The node that goes on from that line: a row whose point is on
            // it and whose stem goes up.
            std::size_t n = 0;
            while (n < rangs.size() &&
                   (rangs[n].feuille || rangs[n].yHaut == rangs[n].y || !sur(lignes[l], rangs[n].x, rangs[n].y)))
                ++n;
            ASSERT_LT(n, rangs.size()) << "a join line that goes on nowhere";
            x = rangs[n].x;
            y = rangs[n].yHaut;
        }
    }
}

std::vector<std::size_t> tailles(const std::vector<std::vector<int>>& groupes) {
    std::vector<std::size_t> t;
    for (const auto& g : groupes) t.push_back(g.size());
    return t;
}

TEST(TreeTies, SynthesisPageDrawsOneJoinPerHeight) {
    int plusDePaires = 0;
    for (const Forme& f : kFormes) {
        SCOPED_TRACE(f.nom);
        const std::string octets = dendrogramme(f, false);
        const Dendrogramme d = LireDendrogramme(octets, Genre::Variable, RegleArbre::Ecran);
        ASSERT_EQ(d.lignes.size(), static_cast<std::size_t>(2 * f.feuilles - 1)) << octets;
        const int N = f.feuilles;
        const int paires = pairesFeuilles(d.lignes);
        const EchelleArbre e = echelleEcran(N, static_cast<int>(d.lignes.size()), paires);
        const GeometrieArbre g = placerArbre(d.lignes, e);
        plusDePaires = std::max(plusDePaires, paires);
        // Every class stands whole in the picture: its forms' table from 65
        // pixels left of its row to 60 right of it.
        for (const auto& r : g.rangs) {
            EXPECT_GE(r.x - 65, 0);
            EXPECT_LE(r.x + 60, e.largeur) << paires << " pairs of adjacent leaves";
        }

        std::vector<std::size_t> membres;
        std::vector<Ligne> lignes;
        int racine = -1;
        for (const auto& j : g.jonctions) {
            lignes.push_back({j.x1, j.x2, j.y});
            std::size_t m = 0;
            for (const LigneArbre& l : d.lignes) m += l.jonction == d.lignes[static_cast<std::size_t>(j.h)].jonction;
            membres.push_back(m);
            if (d.lignes[static_cast<std::size_t>(j.h)].jonctionRacine) racine = static_cast<int>(lignes.size()) - 1;
        }
        if (!f.jonctions.empty()) {
            EXPECT_EQ(membres, f.jonctions) << octets;
        }
        EXPECT_EQ(triees(membres), jonctionsDeLArbre(f)) << octets;
        ASSERT_GE(racine, 0) << octets;
        ASSERT_TRUE(g.xRacine) << octets;

        std::vector<Trait> rangs;
        std::set<int> classes;
        for (std::size_t u = 0; u < d.lignes.size(); ++u) {
            const auto& r = g.rangs[u];
            rangs.push_back({r.x, r.y, r.yHaut, r.feuille});
            if (r.feuille) classes.insert(r.classe.value_or(0));
        }
        EXPECT_EQ(classes.size(), static_cast<std::size_t>(N));
        attendreArbreEntier(rangs, lignes, racine, 2 * e.parCaractere);

        // Each join at its own height: a join whose rows' "+" stand in a
        // column further right is drawn higher, far enough to be seen apart
        // (one pixel a column would merge neighbouring columns).
        for (const auto& j : g.jonctions)
            for (const auto& k : g.jonctions) {
                const int cj = d.lignes[static_cast<std::size_t>(j.h)].colonneJonction;
                const int ck = d.lignes[static_cast<std::size_t>(k.h)].colonneJonction;
                if (cj < ck) {
                    EXPECT_GE(j.y - k.y, e.ecartJonctions) << "columns " << cj << " and " << ck;
                }
            }
        if (testing::Test::HasFailure()) FAIL() << octets;
    }
    // Shapes with three pairs of adjacent leaf rows were drawn (their last
    // class was cut when the width left the pairs out).
    EXPECT_GE(plusDePaires, 3);
}

TEST(TreeTies, DescendingTreeViewsDrawOneJoinPerHeight) {
    for (const Forme& f : kFormes) {
        SCOPED_TRACE(f.nom);
        const std::string octets = dendrogramme(f, true);
        const std::vector<ArbreCDH> arbres = LireArbresCDH(octets);
        ASSERT_EQ(arbres.size(), 1u) << octets;
        const ArbreCDH& a = arbres[0];
        ASSERT_EQ(a.n(), 2 * f.feuilles - 1);
        const Jointures j = trouverJointures(a);
        if (!f.jonctions.empty()) {
            EXPECT_EQ(tailles(j.groupes), f.jonctions) << octets;
        }
        EXPECT_EQ(triees(tailles(j.groupes)), jonctionsDeLArbre(f)) << octets;
        ASSERT_GE(j.racine, 0) << octets;

        // Vertical: stems go up from each row's point.
        const DispositionVerticale v = disposerVertical(arbres, 1);
        ASSERT_EQ(v.arbres.size(), 1u);
        std::vector<Trait> rangs;
        for (std::size_t u = 0; u < v.arbres[0].lignes.size(); ++u) {
            const LigneVerticale& l = v.arbres[0].lignes[u];
            rangs.push_back({l.x, l.y, l.y - l.tige, a.classe[u]});
        }
        std::vector<Ligne> lignes;
        for (const TraitHorizontal& t : v.arbres[0].jointures) lignes.push_back({t.x1, t.x2, t.y});
        attendreArbreEntier(rangs, lignes, j.racine, 1);
        EXPECT_TRUE(v.arbres[0].racine);
        // A pixel a column: joins of neighbouring columns drawn apart.
        ASSERT_EQ(v.arbres[0].jointures.size(), j.groupes.size());
        for (std::size_t p = 0; p < j.groupes.size(); ++p)
            for (std::size_t q = 0; q < j.groupes.size(); ++q) {
                const int cp = a.colonnes[static_cast<std::size_t>(j.groupes[p].front())];
                const int cq = a.colonnes[static_cast<std::size_t>(j.groupes[q].front())];
                if (cp < cq) {
                    EXPECT_GE(v.arbres[0].jointures[p].y - v.arbres[0].jointures[q].y, 5)
                        << "columns " << cp << " and " << cq;
                }
            }

        // Horizontal: stems go right from each row's start; the same walk
        // with the axes swapped.
        const DispositionHorizontale h = disposerHorizontal(arbres, false);
        std::vector<Trait> rangees;
        for (std::size_t u = 0; u < h.arbres[0].rangees.size(); ++u) {
            const RangeeH& r = h.arbres[0].rangees[u];
            rangees.push_back({r.y, -r.xTige, -(r.xTige + r.longueurTige), r.classe});
        }
        std::vector<Ligne> traits;
        for (const TraitVertical& t : h.arbres[0].jointures) traits.push_back({t.y1, t.y2, -t.x});
        attendreArbreEntier(rangees, traits, j.racine, 7);
        EXPECT_TRUE(h.arbres[0].racine);
        if (testing::Test::HasFailure()) FAIL() << octets;
    }
}

}  // namespace
