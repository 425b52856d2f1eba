// The factor map's rules without widgets: the model from real listings (the
// fixture's analyses, and listings that Tvr_C3 writes here for 3 and 20
// classes), colours and symbols, the filters, the scaling, the axis choice,
// the zoom, the forms list and its sorts, the tables, their sort and export.
#include "rirazuz/core/afc_data.h"
#include "rirazuz/core/factor_map.h"
#include "rirazuz/core/factor_map_lists.h"

#include "platform/cp1252.h"
#include "stages/c/c3/tests/c3_fixtures.h"
#include "tests/support/viewer_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace rirazuz::carte;

ModeleCarte modeleDuListing(const std::string& octets, int nbClasses) {
    const rirazuz::LectureAfc l = rirazuz::LireAfcTexte(octets, nbClasses);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function giving
    // back a model cannot do. After a failed reading the model is still built, from whatever the
    // reading holds.
    EXPECT_EQ(l.etat, rirazuz::EtatAfc::Ok) << l.erreur;
    ModeleCarte m;
    modeleDepuisDonnees(l.donnees, m);
    return m;
}

// The id is the end of the listing's file name: "121" reads C3_AFC.121 in the fixture's "&&_0"
// folder. The number of classes comes from the caller, who has to know it for that analysis.
ModeleCarte modeleReel(const std::string& id, int nbClasses) {
    const rirazuz::LectureAfc l =
        rirazuz::LireAfc(rirazuz::resultats::corpusFixture() + "&&_0/C3_AFC." + id, nbClasses);
    EXPECT_EQ(l.etat, rirazuz::EtatAfc::Ok) << l.erreur;
    ModeleCarte m;
    modeleDepuisDonnees(l.donnees, m);
    return m;
}

// The inputs must be written before the run, and they agree with each other: 40 for each class and
// 40 * classes in the trace, so 120 for 3 classes. The listing is read back as a string while the
// box still exists.
std::string listingC3(int classes) {
    c3test::C3Box box;
    box.write_rprof(std::vector<int>(static_cast<std::size_t>(classes), 40));
    box.write_dicb(c3test::standard_words(classes));
    box.write_trace(classes, 40 * classes);
    EXPECT_EQ(box.run(), 0) << box.console();
    return box.box.read_file(box.listing_name());
}

// A small model: points given as {label, class, status, khi2, x, y}.
struct P {
    const char* libelle;
    // -1 goes with a starred word, 0 with a form that belongs to no class, and the classes
    // themselves count from 1.
    int categorie;
    Statut statut;
    float khi2;
    float x, y;
};
ModeleCarte petitModele(const std::vector<P>& pts, int nbClasses) {
    ModeleCarte m;
    m.nbClasses = m.nbColonnes = nbClasses;
    m.nbAxes = 2;
    for (const P& p : pts) {
        PointCarte q;
        q.libelle = p.libelle;
        // The number is the point's place in the vector, so the lists of numbers that the sorts
        // return can index the points directly.
        q.numero = static_cast<int>(m.points.size());
        q.categorie = p.categorie;
        q.statut = p.statut;
        q.khi2 = p.khi2;
        // Counts start at zero, one per class; the tests that look at counts fill them in
        // afterwards.
        q.effectifs.assign(nbClasses, 0);
        // The same pair goes into each of the three tables, so a small model has the same
        // positions on its coordinates, correlations and contributions.
        for (auto& v : q.valeurs) v = {p.x, p.y};
        m.points.push_back(q);
    }
    for (int k = 0; k < 3; ++k) {
        // The extremes start from 0 and not from the first point, so the range takes in the
        // origin: points at 1 and 2 give a minimum of 0, not 1.
        m.maxi[k] = {0, 0};
        m.mini[k] = {0, 0};
        for (const PointCarte& q : m.points)
            for (int a = 0; a < 2; ++a) {
                m.maxi[k][a] = std::max(m.maxi[k][a], q.valeurs[k][a]);
                m.mini[k][a] = std::min(m.mini[k][a], q.valeurs[k][a]);
            }
    }
    m.valeursPropres = {{0.5f, 40.0f}, {0.3f, 25.0f}};
    return m;
}

std::vector<std::string> libelles(const ModeleCarte& m, const std::vector<int>& ordre) {
    std::vector<std::string> r;
    for (int i : ordre) r.push_back(m.points[i].libelle);
    return r;
}

// ---------------------------------------------------------------- the model

TEST(ModeleCarte, RealListings) {
    struct Case {
        const char* id;
        int classes;
        int axes;
    };
    // Both analyses have one axis fewer than classes: 6 for 7 classes, 3 for 4. The limit of 6
    // axes only shows with the 20-class listing of the next test.
    for (const Case c : {Case{"121", 7, 6}, Case{"111", 4, 3}}) {
        SCOPED_TRACE(c.id);
        ModeleCarte m = modeleReel(c.id, c.classes);
        ASSERT_FALSE(m.points.empty());
        EXPECT_EQ(m.nbAxes, c.axes);
        std::set<int> categories;
        int etoiles = 0, supplementaires = 0;
        for (const PointCarte& p : m.points) {
            categories.insert(p.categorie);
            EXPECT_GE(p.categorie, -1);
            EXPECT_LE(p.categorie, c.classes);
            // Holds both ways: a starred word has category -1, and no other status has it.
            EXPECT_EQ(p.categorie == -1, p.statut == Statut::Etoile) << p.libelle;
            etoiles += p.statut == Statut::Etoile;
            supplementaires += p.statut == Statut::Supplementaire;
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(p.valeurs[k].size(), static_cast<std::size_t>(c.axes));
                for (int a = 0; a < c.axes; ++a) {
                    // On the contributions only the analysed forms are held to the extremes;
                    // supplementary forms and starred words may fall outside them.
                    if (k == Contributions && p.statut != Statut::Analyse) continue;
                    EXPECT_LE(p.valeurs[k][a], m.maxi[k][a]);
                    EXPECT_GE(p.valeurs[k][a], m.mini[k][a]);
                }
            }
        }
        EXPECT_GT(etoiles, 0);
        EXPECT_GT(supplementaires, 0);
        for (int k = 1; k <= c.classes; ++k) EXPECT_TRUE(categories.count(k)) << "class " << k;
        // Each point's extremes are reached by some point.
        for (int a = 0; a < c.axes; ++a)
            EXPECT_TRUE(std::any_of(m.points.begin(), m.points.end(),
                                    [&](const PointCarte& p) { return p.valeurs[0][a] == m.maxi[0][a]; }));

        // Symbols and colours are read only after this call, which sets them for a given
        // background. On black, the starred words and the forms of no class are white.
        fixerCouleursSymboles(m, kNoir, symbolesInitiaux(c.classes));
        for (const PointCarte& p : m.points) {
            if (p.categorie == -1) {
                EXPECT_EQ(p.symbole, 0);
                EXPECT_EQ(p.couleur, kBlanc);
            } else if (p.categorie == 0) {
                EXPECT_EQ(p.symbole, 1);
                EXPECT_EQ(p.couleur, kBlanc);
            } else {
                EXPECT_EQ(p.symbole, p.categorie);
                // Class 1 has the first colour, at index 0, hence the - 1; categories -1 and 0
                // must be dealt with before this branch.
                EXPECT_EQ(p.couleur, couleursClasses()[p.categorie - 1]);
            }
        }
    }
}

TEST(ModeleCarte, ListingsOfThreeAndTwentyClasses) {
    // 3 and 20 lie on both sides of the limits checked below: 2 axes against the maximum of 6, and
    // classes beyond the 15 that have a colour of their own and the 8 that have a symbol of their
    // own.
    for (int classes : {3, 20}) {
        SCOPED_TRACE(classes);
        ModeleCarte m = modeleDuListing(listingC3(classes), classes);
        EXPECT_EQ(m.nbAxes, std::min(classes - 1, 6));
        // Every class has its own forms, class codes beyond "Z" included.
        for (int k = 1; k <= classes; ++k)
            EXPECT_EQ(std::count_if(m.points.begin(), m.points.end(),
                                    [&](const PointCarte& p) {
                                        return p.categorie == k && p.statut == Statut::Analyse;
                                    }),
                      8)
                << "class " << k;
        // Per-class tables follow the number of classes.
        const std::vector<int> symboles = symbolesInitiaux(classes);
        // One entry more than there are classes, because index 0 is for the forms of no class; the
        // class boxes of the filters are laid out the same way.
        ASSERT_EQ(symboles.size(), static_cast<std::size_t>(classes + 1));
        fixerCouleursSymboles(m, kBlanc, symboles);
        CreerCentresClasses(m);
        ASSERT_EQ(m.centres.size(), static_cast<std::size_t>(classes));
        for (const PointCarte& p : m.points) {
            if (p.categorie > 15) {
                // Past class 15 a point takes black, which shows on the white background asked for
                // above.
                EXPECT_EQ(p.couleur, kNoir);
            }
            if (p.categorie > 8) {
                EXPECT_EQ(p.symbole, 1);
            }
        }
        // The filters as they start: only the supplementary forms are hidden, as the loop below
        // checks. The threshold must leave the 8 analysed forms of each class visible.
        Filtres f = filtresInitiaux(m);
        ASSERT_EQ(f.classes.size(), static_cast<std::size_t>(classes + 1));
        TriFormes tri(m);
        tri.executer(Tri::Classe);
        tri.executer(Tri::Khi2);
        // The filter receives the khi2 list, which groups the rows by class with the khi2 falling
        // inside each. The per-class threshold depends on that order to keep the strongest forms.
        AppliquerFiltres(m, f, tri.liste(Tri::Khi2));
        for (const PointCarte& p : m.points) EXPECT_EQ(p.visible, p.statut != Statut::Supplementaire) << p.libelle;
        // Every class gets an envelope and a centre on both maps that have them.
        std::array<TailleCarte, 3> tailles{TailleCarte{585, 585}, {585, 585}, {585, 585}};
        const auto s = PositionnerFormes(m, 0, 1, tailles, 0, 0);
        for (Carte k : {Coordonnees, Contributions}) {
            // Dividing the 585 pixels of the map by its scale gives the map's side in axis units,
            // the unit of the points' values. The scales come from PositionnerFormes, so it has to
            // run first.
            const auto env = enveloppesCarte(m, k, 0, 1, 585 / s[k]);
            ASSERT_EQ(env.size(), static_cast<std::size_t>(classes));
            for (const auto& e : env) EXPECT_EQ(e.xs.size(), 80u);
        }
        // The correlations map has no envelopes: the result is empty, not a list of empty
        // outlines.
        EXPECT_TRUE(enveloppesCarte(m, Correlations, 0, 1, 1).empty());
    }
}

// ---------------------------------------------------------------- filters

TEST(Filtres, ThresholdClassesAndKinds) {
    const Statut A = Statut::Analyse, S = Statut::Supplementaire, E = Statut::Etoile;
    // Each class lists its forms by falling khi2, so the threshold cuts from the end. The
    // exception is b2, the supplementary form, which at 9 comes before b1 at 5.
    ModeleCarte m = petitModele({{"a1", 1, A, 9, 0, 0},   {"a2", 1, A, 8, 0, 0},  {"a3", 1, A, 7, 0, 0},
                                 {"a4", 1, A, 6, 0, 0},   {"b1", 2, A, 5, 0, 0},  {"b2", 2, S, 9, 0, 0},
                                 {"z1", 0, A, 4, 0, 0},   {"*e1", -1, E, 3, 0, 0}, {"*e2", -1, E, 2, 0, 0},
                                 {"*e3", -1, E, 1, 0, 0}, {"*e4", -1, E, 0.5f, 0, 0}},
                                2);
    struct Case {
        const char* nom;
        int seuil;
        std::vector<bool> classes;
        bool supplementaires;
        bool etoiles;
        std::vector<std::string> visibles;
    };
    const Case cases[] = {
        {"all, supplementary off", 11, {true, true, true}, false, true,
         {"a1", "a2", "a3", "a4", "b1", "z1", "*e1", "*e2", "*e3", "*e4"}},
        {"three per class", 3, {true, true, true}, false, true, {"a1", "a2", "a3", "b1", "z1", "*e1", "*e2", "*e3"}},
        // b2 has the highest khi2 of class 2: it takes a place though hidden.
        {"one per class", 1, {true, true, true}, false, true, {"a1", "z1", "*e1"}},
        {"supplementary on", 1, {true, true, true}, true, true, {"a1", "b2", "z1", "*e1"}},
        {"class 1 unchecked", 2, {true, false, true}, true, true, {"b2", "b1", "z1", "*e1", "*e2"}},
        {"no class unchecked", 2, {false, true, true}, false, false, {"a1", "a2", "b1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        // The filters are new for each case but the model is shared, so the filter must set
        // visibility both ways: a4 goes off in the second case, and b2 comes on in the fourth.
        Filtres f = filtresInitiaux(m);
        f.seuil = c.seuil;
        // Index 0 is the box for forms of no class, and the last case clears it: z1 goes. With a
        // threshold of 2 there, class 1 keeps a1 and a2, while class 2 shows b1 alone because
        // hidden b2 used the other place.
        f.classes = c.classes;
        f.supplementaires = c.supplementaires;
        f.etoiles = c.etoiles;
        TriFormes tri(m);
        tri.executer(Tri::Classe);
        tri.executer(Tri::Khi2);
        AppliquerFiltres(m, f, tri.liste(Tri::Khi2));
        std::set<std::string> vus;
        for (const PointCarte& p : m.points)
            if (p.visible) vus.insert(p.libelle);
        // The starred words are counted as a group of their own: a threshold of 3 leaves out *e4
        // just as it leaves out a4.
        EXPECT_EQ(vus, std::set<std::string>(c.visibles.begin(), c.visibles.end()));
    }
}

TEST(Filtres, Threshold) {
    struct Case {
        const char* texte;
        bool valide;
        int valeur;
    };
    for (const Case c : {Case{"12", true, 12}, Case{"0", true, 0}, Case{"", false, 0}, Case{"1a", false, 0},
                         Case{" 3", false, 0}, Case{"-1", false, 0}, Case{"99999999999", false, 0}}) {
        // No valid threshold is negative, so -7 left in place would show that an accepted text did
        // not write its value. After a refused text the value is not checked.
        int v = -7;
        // The whole text must be digits: a space, a sign, a trailing letter, an empty text or a
        // number too large for an int is refused, where a lenient conversion would read " 3" or
        // "1a" as a number.
        EXPECT_EQ(seuilValide(c.texte, &v), c.valide) << c.texte;
        if (c.valide) {
            EXPECT_EQ(v, c.valeur);
        }
    }
}

// ---------------------------------------------------------------- scaling

TEST(Echelle, PositionsOnTheMap) {
    const Statut A = Statut::Analyse;
    ModeleCarte m = petitModele({{"o", 1, A, 0, 0, 0}, {"p", 1, A, 0, 1, 0.5f}, {"q", 2, A, 0, -1, -0.5f}}, 2);
    const std::array<TailleCarte, 3> tailles{TailleCarte{585, 585}, {585, 585}, {585, 585}};
    // The call does two things: it writes the pixel positions into the points and returns one
    // scale for each map. The centre is 585 / 2 cut to 292, so p at (1, 0.5) lands at 292 + 146 =
    // 438 and 292 - 73 = 219.
    const auto s = PositionnerFormes(m, 0, 1, tailles, 0, 0);
    // Half the height (292) over the larger range (2).
    EXPECT_DOUBLE_EQ(s[0], 146.0);
    EXPECT_EQ(m.points[0].x[0], 292);
    EXPECT_EQ(m.points[0].y[0], 292);
    EXPECT_EQ(m.points[1].x[0], 438);
    EXPECT_EQ(m.points[1].y[0], 219);  // up is positive
    EXPECT_EQ(m.points[2].x[0], 146);
    EXPECT_EQ(m.points[2].y[0], 365);
    // Offsets of a zoom are subtracted.
    PositionnerFormes(m, 0, 1, tailles, 10, 20);
    EXPECT_EQ(m.points[0].x[0], 282);
    EXPECT_EQ(m.points[0].y[0], 272);
    // Swapped axes.
    PositionnerFormes(m, 1, 0, tailles, 0, 0);
    EXPECT_EQ(m.points[1].x[0], 365);
    EXPECT_EQ(m.points[1].y[0], 146);
    // All points at one place: the range is taken as 1.
    ModeleCarte plat = petitModele({{"o", 1, A, 0, 0, 0}}, 1);
    // Without that rule the range would be 0 and the scale a division by zero.
    EXPECT_DOUBLE_EQ(PositionnerFormes(plat, 0, 1, tailles, 0, 0)[0], 292.0);
}

TEST(Echelle, MouseReadings) {
    // The readings undo PositionnerFormes: the offset is added back, the centre taken away and the
    // rest divided by the scale. With an offset of 146, pixel 0 gives (0 + 146 - 292) / 146 = -1.
    EXPECT_EQ(lectureX(292, 585, 0, 146), "0.000");
    EXPECT_EQ(lectureY(292, 585, 0, 146), "0.000");
    // Pixels grow downwards, so the vertical reading changes sign: 146 lies above the centre and
    // gives +1, where the horizontal reading gives -1.
    EXPECT_EQ(lectureY(146, 585, 0, 146), "1.000");
    EXPECT_EQ(lectureX(146, 585, 0, 146), "-1.000");
    EXPECT_EQ(lectureX(0, 585, 146, 146), "-1.000");
}

TEST(ChoixAxesTest, ClicksOnFactors) {
    struct Case {
        ChoixAxes avant;
        bool horizontal;
        int facteur;
        bool change;
        ChoixAxes apres;
    };
    const Case cases[] = {
        {{0, 1}, false, 1, true, {1, 0}},  // vertical 1 while 1 is horizontal: the axes swap
        {{0, 1}, true, 3, true, {2, 1}},
        {{0, 1}, true, 1, false, {0, 1}},  // already shown
        {{0, 1}, true, 4, false, {0, 1}},  // beyond the factors of a 3-class map
        {{2, 1}, true, 2, true, {1, 2}},
    };
    for (const Case& c : cases) {
        ChoixAxes a = c.avant;
        // Factors are numbered from 1 as the user sees them, while the axes kept are indexes from
        // 0: factor 3 becomes axis 2. Choosing the factor already held by the other direction
        // swaps the two, so the map does not show one axis twice.
        EXPECT_EQ(choisirFacteur(a, c.horizontal, c.facteur, 3), c.change);
        EXPECT_EQ(a.horizontal, c.apres.horizontal);
        EXPECT_EQ(a.vertical, c.apres.vertical);
    }
}

// ---------------------------------------------------------------- zoom

TEST(ZoomTest, RectangleEnlargesTheMap) {
    Zoom z;
    z.debut(120, 200);
    ASSERT_TRUE(z.fin(220, 260));  // 100 x 60
    const PlaceCarte p = placerCarte(z, true, 792, 605, 18, 585);
    // The longer side of the rectangle rules, 100 here and not 60. The map grows by 585 / 100 =
    // 5.85, and 585 * 585 / 100 is cut to 3422.
    EXPECT_EQ(z.taille, 100);
    EXPECT_EQ(p.hauteur, 3422);
    EXPECT_EQ(p.largeur, 3422);
    EXPECT_EQ(p.haut, 20);
    // The left edge is still worked out from the 585 of the normal map, not from the enlarged
    // width.
    EXPECT_EQ(p.gauche, 792 - 585);
    EXPECT_EQ(z.decalageX, 702);   // 120 x 5.85
    EXPECT_EQ(z.decalageY, 1170);  // 200 x 5.85
    // A later refresh keeps the zoom in force.
    EXPECT_EQ(placerCarte(z, false, 792, 605, 18, 3422).hauteur, 3422);
    z.annuler();
    // Once cancelled, the normal height comes back even though the current height passed in is
    // still the enlarged one.
    EXPECT_EQ(placerCarte(z, false, 792, 605, 18, 3422).hauteur, 585);
}

TEST(ZoomTest, SmallRectanglesDoNotZoom) {
    struct Case {
        int dx, dy;
        bool zoom;
    };
    // Both sides need at least 10 pixels, so 9 on either one is enough to refuse. The last case
    // drags up and to the left.
    for (const Case c : {Case{10, 10, true}, Case{9, 40, false}, Case{40, 9, false}, Case{-10, -12, true}}) {
        Zoom z;
        z.debut(100, 100);
        EXPECT_EQ(z.fin(100 + c.dx, 100 + c.dy), c.zoom) << c.dx << "x" << c.dy;
        if (c.zoom) {
            // The frame is put in order whatever the direction of the drag: from (100, 100) to
            // (90, 88) the left edge must still be below the right one.
            EXPECT_LT(z.cadreGauche, z.cadreDroite);
            EXPECT_LT(z.cadreHaut, z.cadreBas);
        }
    }
}

TEST(ZoomTest, SecondRectangleOnTheEnlargedMap) {
    Zoom z;
    z.debut(0, 0);
    ASSERT_TRUE(z.fin(100, 100));
    placerCarte(z, true, 792, 605, 18, 585);  // 585 -> 3422, offsets 0
    z.debut(50, 50);
    ASSERT_TRUE(z.fin(150, 100));
    // The previous zoom: 100 px at 585; the rectangle is 100 px at 3422.
    const PlaceCarte p = placerCarte(z, true, 792, 605, 18, 3422);
    EXPECT_EQ(z.taille, 100 * 585 / 100);
    // The same 100 pixels enlarge by about 5.85 once more: 3422 * 3422 / 585 gives 20017 in whole
    // numbers. The result builds on the enlarged height, so it must be passed in as the current
    // one.
    EXPECT_EQ(p.hauteur, 3422 * 3422 / 585);
}

// ---------------------------------------------------------------- the forms list

TEST(ListeFormes, Rows) {
    ModeleCarte m = petitModele({{"chat", 2, Statut::Analyse, 12.3456f, 0, 0},
                                 {"rien", 0, Statut::Analyse, 0, 0, 0},
                                 {"*x_1", -1, Statut::Etoile, 4, 0, 0}},
                                2);
    m.points[0].effectifs = {3, 17};
    // The count shown is that of the form's own class: class 2 takes the second entry, 17. The
    // last cell is the point's number, which leads from a row back to its point.
    EXPECT_EQ(ligneListe(m.points[0]), (LigneListe{"chat", "2", "12.346", "17", "0"}));
    EXPECT_EQ(ligneListe(m.points[1]), (LigneListe{"rien", "0", "-", "-", "1"}));
    // A starred word shows stars even for the khi2 of 4 that its point holds.
    EXPECT_EQ(ligneListe(m.points[2]), (LigneListe{"*x_1", "*", "*", "*", "2"}));
}

TEST(ListeFormes, OrdersAndTieBreaks) {
    const Statut A = Statut::Analyse, E = Statut::Etoile;
    const std::string ete = cp1252::from_source("été");
    ModeleCarte m = petitModele({{"b", 1, A, 5, 0, 0},
                                 {"B", 2, A, 5, 0, 0},
                                 {"a", 1, A, 5, 0, 0},
                                 {"a", 2, A, 9, 0, 0},
                                 {ete.c_str(), 0, A, 1, 0, 0},
                                 {"*v", -1, E, 0, 0, 0},
                                 {"etz", 1, A, 7, 0, 0}},
                                2);
    // Counts chosen to have a tie in class 1, 4 for both points 0 and 2, and none in class 2.
    // Points 4 and 5 keep zeros.
    m.points[0].effectifs = {4, 0};
    m.points[1].effectifs = {0, 2};
    m.points[2].effectifs = {4, 0};
    m.points[3].effectifs = {0, 6};
    m.points[6].effectifs = {9, 0};
    TriFormes t(m);
    // First run of a button: the reverse of its list.
    std::vector<int> lignes = t.executer(Tri::Forme);
    EXPECT_EQ(t.etat(Tri::Forme), 0);
    EXPECT_FALSE(t.flecheBas(Tri::Forme));
    std::vector<int> croissant(lignes.rbegin(), lignes.rend());
    // Capitals, small letters, accented; equal labels: the later read first.
    EXPECT_EQ(libelles(m, croissant), (std::vector<std::string>{"*v", "B", "a", "a", "b", "etz", ete}));
    // Of the two "a", point 3 was read after point 2 and comes first.
    EXPECT_EQ(croissant[2], 3);
    EXPECT_EQ(t.executer(Tri::Forme), croissant);
    EXPECT_EQ(t.etat(Tri::Forme), 1);
    EXPECT_TRUE(t.flecheBas(Tri::Forme));

    t.executer(Tri::Classe);
    // Inside a class the later read comes first, whatever the label: 6, 2, 0 for class 1, then 3,
    // 1 for class 2.
    EXPECT_EQ(t.liste(Tri::Classe), (std::vector<int>{5, 4, 6, 2, 0, 3, 1}));
    EXPECT_TRUE(t.flecheBas(Tri::Classe));  // reverse shown: the class button's down arrow
    // Shown reversed first, then in list order: the row without a khi2
    // (the starred word 5) last both times.
    EXPECT_EQ(t.executer(Tri::Khi2), (std::vector<int>{1, 3, 2, 0, 6, 4, 5}));
    EXPECT_EQ(t.executer(Tri::Khi2), (std::vector<int>{4, 6, 0, 2, 3, 1, 5}));
    // Within a class khi2 decreasing; equal khi2 in reading order.
    EXPECT_EQ(t.liste(Tri::Khi2), (std::vector<int>{5, 4, 6, 0, 2, 3, 1}));
    t.executer(Tri::Effectif);
    // Same order by count: 9, 4, 4 in class 1, the tie in reading order, then 6 and 2 in class 2.
    EXPECT_EQ(t.liste(Tri::Effectif), (std::vector<int>{5, 4, 6, 0, 2, 3, 1}));

    // Type-ahead on ascending labels.
    const std::vector<int> asc = t.labelsCroissants();
    // The search gives the first label that is not below the typed text, not an exact match: "c"
    // and "ett" both stop at "etz", row 5. It needs the ascending labels, whichever sort is on
    // show.
    EXPECT_EQ(TriFormes::rangRecherche(m, asc, ""), 0);
    EXPECT_EQ(TriFormes::rangRecherche(m, asc, "a"), 2);
    EXPECT_EQ(TriFormes::rangRecherche(m, asc, "c"), 5);
    EXPECT_EQ(TriFormes::rangRecherche(m, asc, "ett"), 5);
    EXPECT_EQ(TriFormes::rangRecherche(m, asc, "zzz"), 6);  // the last row
}

// Sorted by khi2, the rows that show none ("*" for a starred word, "-" for
// a khi2 of 0) come last whichever the direction: a researcher reads the
// figures first, strongest or weakest, and the rows without one after them.
TEST(ListeFormes, RowsWithoutAKhi2ComeLastInBothDirections) {
    const Statut A = Statut::Analyse, E = Statut::Etoile;
    ModeleCarte m = petitModele({{"zero", 1, A, 0, 0, 0},
                                 {"fort", 1, A, 9, 0, 0},
                                 {"*e", -1, E, 0, 0, 0},
                                 {"faible", 1, A, 2, 0, 0},
                                 {"autre", 2, A, 4, 0, 0}},
                                2);
    TriFormes t(m);
    t.executer(Tri::Classe);
    const auto cellules = [&](const std::vector<int>& lignes) {
        std::vector<std::string> c;
        for (int n : lignes) c.push_back(ligneListe(m.points[n])[2]);
        return c;
    };
    // The classes stay grouped, which is why 4.000 of class 2 comes before 2.000 and 9.000 of
    // class 1. Only the rows with a khi2 turn round between the two runs; the end stays "*", then
    // "-".
    EXPECT_EQ(cellules(t.executer(Tri::Khi2)), (std::vector<std::string>{"4.000", "2.000", "9.000", "*", "-"}));
    EXPECT_EQ(cellules(t.executer(Tri::Khi2)), (std::vector<std::string>{"9.000", "2.000", "4.000", "*", "-"}));
}

TEST(ListeFormes, NoForms) {
    ModeleCarte m;
    TriFormes t(m);
    EXPECT_TRUE(t.executer(Tri::Khi2).empty());
    // The state turns at each run even with nothing to sort, as it does for a full list.
    EXPECT_EQ(t.etat(Tri::Khi2), 0);
    EXPECT_TRUE(t.executer(Tri::Khi2).empty());
    EXPECT_EQ(t.etat(Tri::Khi2), 1);
}

// ---------------------------------------------------------------- tables

TEST(Tableaux, ContentSortAndExport) {
    const Statut A = Statut::Analyse, E = Statut::Etoile;
    ModeleCarte m = petitModele({{"b%c", 2, A, 0, 0.5f, -1}, {"a", 10, A, 0, -0.25f, 2}, {"*v", -1, E, 0, 1, 0}}, 2);
    for (auto& p : m.points) p.effectifs = {1, 2};
    // Row 0 is the heading and the sorts must leave it there; the points follow in reading order.
    // The "%" in a label has to come through as an ordinary character.
    auto t = tableauCarte(m, Correlations);
    ASSERT_EQ(t.size(), 4u);
    ASSERT_EQ(t[0].size(), 6u);  // label, 2 axes, class, 2 counts
    EXPECT_EQ(t[0][0], cp1252::from_source(" Formes réduites"));
    EXPECT_EQ(t[0][1], cp1252::from_source(" Corrélation axe 1"));
    EXPECT_EQ(t[0][3], " Classe");
    EXPECT_EQ(t[0][5], " Effectif classe 2");
    EXPECT_EQ(t[1], (std::vector<std::string>{"b%c", "0.500", "-1.000", "2", "1", "2"}));
    EXPECT_EQ(t[3][3], "*");
    EXPECT_EQ(tableauCarte(m, Coordonnees)[0][2], cp1252::from_source(" Coordonnée axe 2"));

    int etat = 0;
    ASSERT_TRUE(TrierTableau(t, 1, etat));  // first sort: descending
    EXPECT_EQ(etat, 2);
    EXPECT_EQ((std::vector<std::string>{t[1][0], t[2][0], t[3][0]}), (std::vector<std::string>{"*v", "b%c", "a"}));
    // The state is handed on from one column to the next, so the direction turns although the
    // column is a new one. As text "10" comes before "2", and "*" before both.
    ASSERT_TRUE(TrierTableau(t, 3, etat));  // then ascending, the class column as text
    EXPECT_EQ(etat, 1);
    EXPECT_EQ((std::vector<std::string>{t[1][3], t[2][3], t[3][3]}), (std::vector<std::string>{"*", "10", "2"}));

    // Rows with an empty first cell are dropped.
    t[2][0].clear();
    ASSERT_TRUE(TrierTableau(t, 0, etat));
    // The heading and two rows are left; the row cleared was that of class 10.
    EXPECT_EQ(t.size(), 3u);
    // A cell that is no number leaves the table as it was.
    auto avant = t;
    t[1][4] = "x";
    // The copy receives the same bad cell, so the comparison shows only what the refused sort
    // would have changed.
    avant[1][4] = "x";
    EXPECT_FALSE(TrierTableau(t, 4, etat));
    EXPECT_EQ(t, avant);

    const auto petit = std::vector<std::vector<std::string>>{{"h1", "h2"}, {"5%", "x"}};
    // A tab follows every cell, the last one included, and each row ends with a carriage return
    // and a line feed.
    EXPECT_EQ(texteExport(petit), "h1\th2\t\r\n5%\tx\t\r\n");
}

TEST(Legende, Geometry) {
    struct Case {
        int classes, fenetre, hauteur, haut;
    };
    // These figures fit 11 for each class, plus 27 for the window. The top fits (60 - height) / 2,
    // so (60 - 44) / 2 = 8, and stops at 0 for 6 classes, where it would be -3.
    for (const Case c : {Case{4, 71, 44, 8}, Case{6, 93, 66, 0}, Case{3, 60, 33, 13}}) {
        const GeometrieLegende g = geometrieLegende(c.classes);
        EXPECT_EQ(g.hauteurFenetre, c.fenetre);
        EXPECT_EQ(g.hauteurLeg, c.hauteur);
        EXPECT_EQ(g.hautLeg, c.haut);
    }
}

TEST(Nombres, FixedDecimals) {
    EXPECT_EQ(texteDecimal(0.1234, 3), "0.123");
    // A value that rounds to zero loses its minus sign, so the reading is not "-0.000".
    EXPECT_EQ(texteDecimal(-0.0004, 3), "0.000");
    EXPECT_EQ(texteDecimal(-2.5, 3), "-2.500");
    EXPECT_EQ(texteDecimal(25.64, 0), "26");
    // 0.375 is exact in binary, so this is a true tie, and it goes to 0.38.
    EXPECT_EQ(texteDecimal(0.375, 2), "0.38");
}

}  // namespace
