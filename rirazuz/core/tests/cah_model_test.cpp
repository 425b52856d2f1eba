// The listing of the ascending classifications, the tree model of a class,
// the places of its drawing and the proportional dendrogram's boxes.
#include "rirazuz/core/cah_model.h"

#include "rirazuz/core/text_lines.h"
#include "tests/support/viewer_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace rirazuz;

std::string fmt(const char* f, auto... v) {
    char b[256];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

struct Feuille {
    std::string forme;
    int poids;
    int chiffre = 5;
};
struct Fusion {
    int aine, benjamin;
    double indice;
};
// A class block as the stage writes it: the header, and for a computed
// class its column table, node table, relative error, scale and drawing
// (`ordre`: the leaves from the top line down, 0-based).
struct Bloc {
    char code;
    std::vector<Feuille> feuilles;  // empty: not computed
    std::vector<Fusion> fusions;
    std::vector<int> ordre;
};

std::string listing(int analysees, const std::vector<Bloc>& blocs) {
    std::string t = " Liste des classes retenues :\r\n   \r\n";
    t += " Nombre de classes analys\xE9" "es             :" + fmt("%12d", analysees) + "\r\n";
    for (const Bloc& b : blocs) {
        t += "   \r\n C.A.H. du contexte lexical " + std::string(1, b.code) + "\r\n  \r\n";
        if (b.feuilles.empty()) continue;
        t += "\r\n  DISTRIBUTIONS DES COLONNES\r\n\r\n      NOMS            POIDS INERTIE\r\n\r\n";
        auto etiquette = [&](const Feuille& f) {
            std::string e = std::string(1, b.code) + std::to_string(f.chiffre) + " " + f.forme.substr(0, 12);
            e.resize(15, ' ');
            return e;
        };
        for (std::size_t k = 0; k < b.feuilles.size(); ++k)
            t += fmt(" %3d ", static_cast<int>(k + 1)) + etiquette(b.feuilles[k]) +
                 fmt(" %5d. %7.4f\r\n", b.feuilles[k].poids, 0.05);
        t += "\r\n NOEUD VARI. AINEBENJ.POIDS    INDICE\r\n\r\n";
        int n = static_cast<int>(b.feuilles.size());
        for (const Fusion& f : b.fusions)
            t += fmt("   %3d%6.3f%5d%5d%5d%10.5f%12.5f\r\n", ++n, 0.01, f.aine, f.benjamin, 2, f.indice, 1.0);
        t += "  \r\n ERREUR RELATIVE :  0.000000E+00 %\r\n  \r\n";
        t += " " + std::string(16, ' ') + "|----|----|----|----|----|----|----|----|----|----|\r\n  \r\n";
        for (int k : b.ordre)
            t += " " + etiquette(b.feuilles[static_cast<std::size_t>(k)]) + " |------+" + std::string(40, ' ') + "\r\n";
    }
    return t;
}

Bloc troisFormes(char code) {
    // Leaves a (10), b (20), c (10); b and c merge at 0.5, then a at 1.
    // From the top: a, b, c.
    return {code, {{"a", 10}, {"b", 20}, {"c", 10}}, {{2, 3, 0.5}, {1, 4, 1.0}}, {0, 1, 2}};
}

Bloc quatreFormes(char code) {
    return {code,
            {{"w", 5}, {"x", 5}, {"y", 5}, {"z", 5}},
            {{1, 2, 0.2}, {3, 4, 0.3}, {5, 6, 0.9}},
            {0, 1, 2, 3}};
}

TEST(ListingCAH, ComputedClassesByTheirHeaders) {
    // Class 0 first, class 2 not computed, classes 4 and 5 neither; class
    // 6 is computed although the count of analysed classes says 4.
    const ListingCAH l = analyserListingCAH(listing(
        4, {troisFormes('$'), troisFormes('A'), Bloc{'B', {}, {}, {}}, quatreFormes('C'), Bloc{'D', {}, {}, {}},
            Bloc{'E', {}, {}, {}}, troisFormes('F')}));
    EXPECT_EQ(l.nombreClassesAnalysees, 4);
    EXPECT_TRUE(l.calculee(1));
    EXPECT_FALSE(l.calculee(2));
    EXPECT_TRUE(l.calculee(3));
    EXPECT_FALSE(l.calculee(4));
    EXPECT_FALSE(l.calculee(5));
    EXPECT_TRUE(l.calculee(6));
    EXPECT_FALSE(l.calculee(0));
    EXPECT_EQ(l.nombreClassesCalculees(), 3);
    // Reading class 2 leaves class 1's tree; class 5, class 3's.
    EXPECT_EQ(l.arbrePour(2)->classe, 1);
    EXPECT_EQ(l.arbrePour(5)->classe, 3);
    EXPECT_EQ(l.arbrePour(3)->nombreFeuilles, 4);
    int classeMax = 0;
    EXPECT_EQ(l.maxFeuilles(6, &classeMax), 4);
    EXPECT_EQ(classeMax, 3);
    // A listing without a computed class.
    EXPECT_EQ(analyserListingCAH(listing(2, {Bloc{'A', {}, {}, {}}, Bloc{'B', {}, {}, {}}})).nombreClassesCalculees(), 0);
}

TEST(ListingCAH, HeightsAndBands) {
    const ListingCAH l = analyserListingCAH(listing(1, {troisFormes('A')}));
    const ArbreCAH& a = *l.arbrePour(1);
    ASSERT_EQ(a.noeuds.size(), 5u);
    EXPECT_EQ(a.nombreNoeudsInternes, 2);
    EXPECT_EQ(a.noeuds[0].code, "A5");
    EXPECT_EQ(a.noeuds[1].forme, "b");
    EXPECT_DOUBLE_EQ(a.noeuds[3].hauteur, 45);
    EXPECT_DOUBLE_EQ(a.noeuds[1].hauteurParent, 45);
    EXPECT_DOUBLE_EQ(a.noeuds[2].hauteurParent, 45);
    EXPECT_EQ(a.noeuds[3].aine, 2);
    EXPECT_EQ(a.noeuds[3].benjamin, 3);
    EXPECT_EQ(a.noeuds[3].poids, 30);
    EXPECT_EQ(a.racine().poids, 40);
    EXPECT_EQ(a.rangFeuilles, (std::vector<int>{0, 1, 2}));
    struct Bande {
        int noeud;
        double bas, haut;
    };
    for (const Bande& b : {Bande{2, 0, 22.5}, Bande{1, 27.5, 72.5}, Bande{0, 77.5, 100}, Bande{3, 0, 72.5},
                           Bande{4, 0, 100}}) {
        SCOPED_TRACE(b.noeud);
        EXPECT_DOUBLE_EQ(a.noeuds[static_cast<std::size_t>(b.noeud)].bandeBas, b.bas);
        EXPECT_DOUBLE_EQ(a.noeuds[static_cast<std::size_t>(b.noeud)].bandeHaut, b.haut);
    }
}

TEST(ListingCAH, LongAndRepeatedForms) {
    // Two forms with the same first 12 characters: each gets a line of its own.
    Bloc b{'A', {{"anticonstitutionnel", 5}, {"anticonstitutionnellement", 5}, {"zebre", 5}},
           {{1, 2, 0.1}, {4, 3, 0.4}}, {2, 1, 0}};
    const ListingCAH l = analyserListingCAH(listing(1, {b}));
    const ArbreCAH& a = *l.arbrePour(1);
    EXPECT_EQ(a.noeuds[0].forme, "anticonstitu");
    EXPECT_EQ(a.noeuds[1].forme, "anticonstitu");
    EXPECT_EQ(a.rangFeuilles, (std::vector<int>{1, 2, 0}));
    // Many forms: the bands keep a thickness and end at 100.
    Bloc grand{'A', {}, {}, {}};
    for (int k = 0; k < 30; ++k) grand.feuilles.push_back({"f" + std::to_string(k), 3});
    int n = 30;
    grand.fusions.push_back({1, 2, 0.01});
    for (int k = 3; k <= 30; ++k) grand.fusions.push_back({++n, k, 0.01 * k});
    for (int k = 0; k < 30; ++k) grand.ordre.push_back(k);
    const ListingCAH lg = analyserListingCAH(listing(1, {grand}));
    const ArbreCAH& g = *lg.arbrePour(1);
    EXPECT_NEAR(g.ecartBandes, 50.0 / 29, 1e-9);
    for (int k = 0; k < 30; ++k) EXPECT_GT(g.noeuds[static_cast<std::size_t>(k)].bandeHaut, g.noeuds[static_cast<std::size_t>(k)].bandeBas);
    EXPECT_NEAR(g.noeuds[0].bandeHaut, 100, 1e-9);
}

// The figures the tree is made of are read, and a line where one of them
// is not a figure is said; the others are not read: a field of asterisks
// (a figure wider than its field, which the stage writes in the last column
// of the node table of large classes) or any other text there leaves the
// tree whole.
TEST(ListingCAH, TheFiguresOfTheTreeAreRead) {
    for (const char* id : {"121", "111", "$doc_"}) {
        const auto l = LireListingCAH(resultats::corpusFixture() + "&&_0/D3_CAHa." + id);
        ASSERT_TRUE(l) << id;
        EXPECT_EQ(l->defaut, "") << id;
    }
    const auto octets = readBytes(resultats::corpusFixture() + "&&_0/D3_CAHa.121");
    ASSERT_TRUE(octets);
    const ListingCAH entier = analyserListingCAH(*octets);
    constexpr const char* kNoeud = "    27 0.011    9   25";  // "    27 0.011    9   25    2   0.12912    24.23280"
    constexpr const char* kFeuille = "   1 A9 construction";  // "   1 A9 construction    65.  0.0524"
    struct Cas {
        const char* ligne;      // the start of a line of the listing
        std::size_t de, a;      // the columns changed (from 1)
        char par;               // what they are filled with
        const char* dit;        // the fault; "" when the tree reads whole
    };
    const Cas cas[] = {
        // The figures the tree does not use.
        {kNoeud, 38, 49, '*', ""},  // the last column
        {kNoeud, 49, 49, 'x', ""},
        {kNoeud, 23, 27, '*', ""},  // POIDS
        {kNoeud, 7, 12, '*', ""},   // VARI.
        {kNoeud, 12, 12, 'x', ""},
        {kFeuille, 29, 35, '*', ""},  // the inertia
        {kFeuille, 35, 35, 'x', ""},
        // Those it is made of.
        {kNoeud, 4, 6, '*', "ligne 50 : ligne de la table des noeuds illisible"},  // the node
        {kNoeud, 17, 17, 'x', "ligne 50 : ligne de la table des noeuds illisible"},  // the first child
        {kNoeud, 18, 22, '*', "ligne 50 : ligne de la table des noeuds illisible"},  // the second
        {kNoeud, 28, 37, '*', "ligne 50 : ligne de la table des noeuds illisible"},  // INDICE
        {kNoeud, 37, 37, 'x', "ligne 50 : ligne de la table des noeuds illisible"},
        {kFeuille, 22, 27, '*', "ligne 21 : ligne de la table des colonnes illisible"},  // the weight
    };
    for (const Cas& c : cas) {
        std::string t = *octets;
        const std::size_t p = t.find(c.ligne);
        ASSERT_NE(p, std::string::npos) << c.ligne;
        for (std::size_t k = c.de; k <= c.a; ++k) t[p + k - 1] = c.par;
        const ListingCAH l = analyserListingCAH(t);
        EXPECT_EQ(l.defaut, c.dit) << c.ligne << " " << c.de << "-" << c.a;
        if (*c.dit) {
            EXPECT_TRUE(l.endommagee(1));
            EXPECT_FALSE(l.calculee(1));
            continue;
        }
        // The same tree as from the listing untouched.
        ASSERT_TRUE(l.calculee(1)) << c.ligne << " " << c.de;
        const ArbreCAH& a = *l.arbrePour(1);
        const ArbreCAH& b = *entier.arbrePour(1);
        ASSERT_EQ(a.noeuds.size(), b.noeuds.size());
        for (std::size_t k = 0; k < a.noeuds.size(); ++k) {
            EXPECT_EQ(a.noeuds[k].poids, b.noeuds[k].poids) << k;
            EXPECT_EQ(a.noeuds[k].aine, b.noeuds[k].aine) << k;
            EXPECT_EQ(a.noeuds[k].hauteur, b.noeuds[k].hauteur) << k;
            EXPECT_EQ(a.noeuds[k].bandeHaut, b.noeuds[k].bandeHaut) << k;
        }
        EXPECT_EQ(a.rangFeuilles, b.rangFeuilles);
    }
}

TEST(ListingCAH, RealListing) {
    const auto l = LireListingCAH(resultats::corpusFixture() + "&&_0/D3_CAHa.121");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->nombreClassesAnalysees, 7);
    EXPECT_EQ(l->nombreClassesCalculees(), 7);
    const ArbreCAH& a = *l->arbrePour(1);
    EXPECT_EQ(a.nombreFeuilles, 25);
    EXPECT_EQ(a.nombreNoeudsInternes, 24);
    // "   1 A9 construction    65.  0.0524"
    EXPECT_EQ(a.noeuds[0].forme, "construction");
    EXPECT_EQ(a.noeuds[0].code, "A9");
    EXPECT_EQ(a.noeuds[0].poids, 65);
    // "    26 0.018    2   11    2   0.12533    14.99382"
    EXPECT_NEAR(a.noeuds[25].hauteur, 90 * 0.12533, 1e-9);
    EXPECT_NEAR(a.noeuds[1].hauteurParent, 90 * 0.12533, 1e-9);
    EXPECT_EQ(a.noeuds[25].aine, 2);
    EXPECT_EQ(a.noeuds[25].benjamin, 11);
    EXPECT_NEAR(a.racine().hauteur, 90, 1e-9);
    int total = 0;
    for (int k = 0; k < 25; ++k) total += a.noeuds[static_cast<std::size_t>(k)].poids;
    EXPECT_EQ(a.racine().poids, total);
    EXPECT_EQ(l->defautPour(7), "");
    // The drawing's top line is "bon+" (leaf 24), then "charte+" (leaf 2).
    EXPECT_EQ(a.rangFeuilles[23], 0);
    EXPECT_EQ(a.rangFeuilles[1], 1);
    EXPECT_EQ(a.rangFeuilles[0], 18);
    std::vector<int> rangs = a.rangFeuilles;
    std::sort(rangs.begin(), rangs.end());
    for (int k = 0; k < 25; ++k) EXPECT_EQ(rangs[static_cast<std::size_t>(k)], k);
    EXPECT_NEAR(a.racine().bandeHaut, 100, 1e-9);
    EXPECT_DOUBLE_EQ(a.racine().bandeBas, 0);
}

// Listings that the stage never writes: the fault is named, and the classes
// it touches are told from those the stage did not compute.
TEST(ListingCAH, DamagedListings) {
    const std::string reel = *readBytes(resultats::corpusFixture() + "&&_0/D3_CAHa.121");
    auto remplacer = [&](std::string_view ancien, std::string_view nouveau) {
        std::string t = reel;
        const std::size_t p = t.find(ancien);
        EXPECT_NE(p, std::string::npos) << ancien;
        return t.replace(p, ancien.size(), nouveau);
    };
    struct Cas {
        const char* nom;
        std::string octets;
        const char* dit;            // a part of the fault
        std::vector<int> touchees;  // classes whose tree is lost to it
    };
    const Cas cas[] = {
        {"empty", "", "fichier vide", {1, 2, 3, 4, 5, 6, 7}},
        {"cut inside the last drawing", reel.substr(0, reel.size() - 30), "coupé", {7}},
        {"cut at the line end after class C's header",
         reel.substr(0, reel.find("\n", reel.find("contexte lexical C")) + 1), "classe 4 absente", {4, 5, 6, 7}},
        {"a node that is not a number", remplacer("    27 0.011    9   25", "    27 0.011    9   2x"),
         "ligne 50 : ligne de la table des noeuds illisible", {1}},
        // Node 38 given the number of the next merge: 38 is never made, and
        // its parent would take it as a child.
        {"a node numbered as the next one", remplacer("    38 0.011    8   15", "    39 0.011    8   15"),
         "ligne 310 : noeud", {4}},
        {"a child beyond the merges made so far", remplacer("    38 0.011    8   15", "    38 0.011   39   15"),
         "ligne 310 : noeud", {4}},
        {"a child taken twice", remplacer("    38 0.011    8   15", "    38 0.011    1   15"),
         "ligne 310 : noeud", {4}},
        {"a node line lost", remplacer("    27 0.011    9   25    2   0.12912    24.23280\r\n", ""),
         "ligne 50 : noeud impossible", {1}},
        {"a drawing line of no leaf", remplacer(" A7 charte+      |", " A7 chaXte+      |"),
         "ligne 79 : ligne du dessin", {1}},
        {"a weight that is not a number", remplacer("  2 A7 charte+         31.", "  2 A7 charte+         3u."),
         "table des colonnes illisible", {1}},
        {"a class header of no class", remplacer("contexte lexical B", "contexte lexical #"),
         "en-tête de classe illisible", {2}},
        {"no count of analysed classes", remplacer("Nombre de classes analys", "Nombre de classes anulys"),
         "Nombre de classes analysées", {}},
    };
    for (const Cas& c : cas) {
        const ListingCAH l = analyserListingCAH(c.octets);
        const std::string d = l.defautPour(7);
        EXPECT_NE(d.find(c.dit), std::string::npos) << c.nom << ": " << d;
        for (int k = 1; k <= 7; ++k) {
            const bool touchee = std::find(c.touchees.begin(), c.touchees.end(), k) != c.touchees.end();
            EXPECT_EQ(l.endommagee(k), touchee) << c.nom << ", class " << k;
            if (touchee) {
                EXPECT_FALSE(l.calculee(k)) << c.nom << ", class " << k;
            }
        }
    }
    // A listing of no class analysed and no block is the stage's own.
    EXPECT_EQ(analyserListingCAH(listing(0, {})).defautPour(7), "");
    // A block without tables is a class the stage did not compute.
    const ListingCAH l = analyserListingCAH(listing(2, {troisFormes('A'), Bloc{'B', {}, {}, {}}}));
    EXPECT_EQ(l.defautPour(2), "");
    EXPECT_FALSE(l.calculee(2));
}

TEST(DessinCAH, PlacesAndScales) {
    const ListingCAH l = analyserListingCAH(listing(1, {troisFormes('A')}));
    const ArbreCAH& a = *l.arbrePour(1);
    const EchelleCAH e = echelleCAH(false, 25, 3.5f);
    const DispositionCAH d = disposerCAH(a, e);
    EXPECT_EQ(d.largeur, 780);
    EXPECT_EQ(d.hauteur, 27 * 7);
    EXPECT_DOUBLE_EQ(d.positions[0].y, 25);
    EXPECT_DOUBLE_EQ(d.positions[3].y, 62.5);  // the middle of its children
    EXPECT_DOUBLE_EQ(d.positions[4].y, 43.75);
    EXPECT_EQ(xUnite(kOrigineArbre - 25, e), 280);
    EXPECT_EQ(xUnite(kOrigineArbre - 20, e), 297);
    EXPECT_EQ(xUnite(kOrigineArbre, e), 367);
    struct Zoom {
        double g;
        float p;
        int largeur, police;
    };
    for (const Zoom& z : {Zoom{5, 2.3f, 563, 5}, Zoom{20, 3.2f, 726, 8}, Zoom{25, 3.5f, 780, 9}}) {
        const EchelleCAH ez = echelleCAH(true, z.g, z.p);
        EXPECT_EQ(disposerCAH(a, ez).largeur, z.largeur);
        EXPECT_EQ(ez.taillePolice, z.police);
    }
    // Khi2 dots: K at x 87, 0 on the forms axis; K = 0 keeps them on the axis.
    EXPECT_EQ(xKhi2(40, 40, e), 87);
    EXPECT_EQ(xKhi2(0, 40, e), 280);
    EXPECT_EQ(xKhi2(12, 0, e), 280);
}

TEST(DessinCAH, Khi2OfLeaves) {
    Cl c{"1", "  65", "clRed", {{" construction+" + std::string(5, ' '), "  14", "   58.48", ' '},
                                {" bon+" + std::string(14, ' '), "   5", "    4.01", ' '}}};
    EXPECT_EQ(khi2Maximum(&c), 58);
    EXPECT_EQ(khi2Maximum(nullptr), 0);
    EXPECT_EQ(khi2Feuille(&c, NoeudCAH{"bon+", "A2"}), "4");
    EXPECT_EQ(khi2Feuille(&c, NoeudCAH{"construction", "A9"}), "58");  // cut to 12 characters
    EXPECT_EQ(khi2Feuille(&c, NoeudCAH{"absent", "A9"}), "100");
    EXPECT_EQ(khi2Feuille(&c, NoeudCAH{"absent", "A2"}), "3");
    EXPECT_EQ(khi2Feuille(&c, NoeudCAH{"absent", "A3"}), "3");
    EXPECT_EQ(khi2Feuille(&c, NoeudCAH{"absent", "A"}), "");
    EXPECT_EQ(formesConcordance(&c, "construction"), (std::vector<std::string>{"construction+"}));
    EXPECT_EQ(formesConcordance(&c, "bon+"), (std::vector<std::string>{"bon+"}));
}

TEST(DessinCAH, RulerColoursAndHits) {
    const ListingCAH l = analyserListingCAH(listing(1, {quatreFormes('A')}));
    const ArbreCAH& a = *l.arbrePour(1);
    const EchelleCAH e;
    DispositionCAH d = disposerCAH(a, e);
    std::uint32_t suivant = 0;
    auto hasard = [&] { return ++suivant; };
    // Left of every branch, or right of the highest: all black.
    colorerRegle(d.positions, 100, e, hasard);
    for (const auto& p : d.positions) EXPECT_EQ(p.couleur, 0u);
    colorerRegle(d.positions, 700, e, hasard);
    for (const auto& p : d.positions) EXPECT_EQ(p.couleur, 0u);
    // Between 0.3 x 90 and 0.9 x 90: nodes 5 and 6 (and their leaves) take
    // their own colour.
    suivant = 0;
    const int x = xUnite(kOrigineArbre + 50, e);
    colorerRegle(d.positions, x, e, hasard);
    EXPECT_EQ(d.positions[0].couleur, 5u);
    EXPECT_EQ(d.positions[1].couleur, 5u);
    EXPECT_EQ(d.positions[4].couleur, 5u);
    EXPECT_EQ(d.positions[2].couleur, 6u);
    EXPECT_EQ(d.positions[5].couleur, 6u);
    EXPECT_EQ(d.positions[6].couleur, 0u);
    // A right click on node 5's branch lists its leaves; 6
    // pixels below hits nothing.
    const double y5 = d.positions[4].y + e.g;
    EXPECT_EQ(noeudsTouches(d.positions, x, y5, e, 5), std::vector<int>{4});
    EXPECT_TRUE(noeudsTouches(d.positions, x, y5 + 6, e, 5).empty());
    EXPECT_EQ(ListerFeuillesNoeud(a, 4), (std::vector<int>{0, 1}));
    EXPECT_EQ(ListerFeuillesNoeud(a, 6), (std::vector<int>{0, 1, 2, 3}));
}

TEST(DendrogrammeProportionnel, BoxesAndSizes) {
    ListingCAH l = analyserListingCAH(listing(1, {quatreFormes('A')}));
    ArbreCAH a = *l.arbrePour(1);
    const DendrogrammeProportionnel d = ConstruireDendrogrammeProportionnel(a);
    EXPECT_EQ(d.progression, (std::vector<int>{5, 10, 23, 36, 49, 62, 75, 88}));
    ASSERT_EQ(d.boites.size(), 7u);
    for (std::size_t k = 0; k + 1 < d.boites.size(); ++k) {
        EXPECT_EQ(d.boites[k].couleur, 0xFF0000u);
        EXPECT_TRUE(d.boites[k].texte.empty());
    }
    EXPECT_EQ(d.boites.back().texte, "Classe\nenti\xE8re");
    EXPECT_DOUBLE_EQ(d.boites[0].x0, 0);
    EXPECT_DOUBLE_EQ(d.boites[0].x1, 18);
    EXPECT_DOUBLE_EQ(d.boites[4].x0, 18);
    EXPECT_DOUBLE_EQ(d.boites[4].x1, 81);
    ASSERT_EQ(d.etiquettes.size(), 4u);
    EXPECT_EQ(d.etiquettes[0].second, "w");
    struct Taille {
        int feuilles, graphe, defilement, fenetre;
    };
    for (const Taille& t : {Taille{8, 295, 305, 385}, Taille{13, 479, 489, 569}, Taille{14, 516, 490, 570}}) {
        Bloc b{'A', {}, {}, {}};
        for (int k = 0; k < t.feuilles; ++k) b.feuilles.push_back({"f" + std::to_string(k), 2});
        int n = t.feuilles;
        b.fusions.push_back({1, 2, 0.1});
        for (int k = 3; k <= t.feuilles; ++k) b.fusions.push_back({++n, k, 0.1 + 0.01 * k});
        for (int k = 0; k < t.feuilles; ++k) b.ordre.push_back(k);
        ArbreCAH x = *analyserListingCAH(listing(1, {b})).arbrePour(1);
        const DendrogrammeProportionnel p = ConstruireDendrogrammeProportionnel(x);
        SCOPED_TRACE(t.feuilles);
        EXPECT_EQ(p.hauteurGraphe, t.graphe);
        EXPECT_EQ(p.hauteurDefilement, t.defilement);
        EXPECT_EQ(p.hauteurFenetre, t.fenetre);
    }
}

}  // namespace
