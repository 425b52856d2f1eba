// The data of the synthesis page: the rows of the dendrograms of real
// analyses (double and simple classifications, cross-sort) and of the
// default file, the integer percentages, the class lines, the places of
// the tree and the small factor map of a real listing.
#include "rirazuz/core/synthesis_data.h"

#include "rirazuz/core/afc_data.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/core/treatment.h"
#include "rirazuz/core/tests/result_files.h"

#include "platform/files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/viewer_results.h"

#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

namespace {

using namespace rirazuz;

std::string resultat(const std::string& nom) { return resultats::corpusFixture() + "&&_0/" + nom; }

struct Rang {
    std::string texte;
    int branche;
    int colonne;
};

void attendreRangs(const Dendrogramme& d, const std::vector<Rang>& attendus) {
    ASSERT_TRUE(d.lu);
    ASSERT_EQ(d.lignes.size(), attendus.size());
    for (std::size_t i = 0; i < attendus.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_EQ(d.lignes[i].texte, attendus[i].texte);
        EXPECT_EQ(d.lignes[i].branche, attendus[i].branche);
        EXPECT_EQ(d.lignes[i].colonneJonction, attendus[i].colonne);
    }
}

std::string blancs(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// ---------------------------------------------------------------- dendrograms

TEST(SynthesisTree, RealDoubleClassification) {
    // The first tree of the file, rows from line 10 (title on line 4).
    const Dendrogramme d = LireDendrogrammeFichier(resultat("C_Dendro.121"), Genre::Double, RegleArbre::Ecran);
    attendreRangs(d, {
                         {"    Cl. 1 (  65uce) ", 15, 32},
                         {"   " + blancs(13) + "16" + blancs(17), 14, 46},
                         {"    Cl. 3 (  87uce) ", 15, 32},
                         {"   " + blancs(13) + "17" + blancs(31), 12, 58},
                         {"    Cl. 2 (  54uce) ", 10, 27},
                         {"   " + blancs(13) + "13" + blancs(12), 4, 31},
                         {"    Cl. 5 (  54uce) ", 10, 27},
                         {"   " + blancs(13) + "14" + blancs(16), 15, 46},
                         {"   " + blancs(13) + "18" + blancs(16) + "|" + blancs(26), 7, 65},
                         {"    Cl. 7 (  36uce) ", 14, 31},
                         {"   " + blancs(13) + "19" + blancs(43) + "|" + blancs(6), 0, 65},
                         {"    Cl. 6 ( 120uce) ", 41, 58},
                         {"    Cl. 4 (  75uce) ", 48, 65},
                     });
    // Leaf rows, their classes.
    std::vector<int> classes;
    for (const LigneArbre& l : d.lignes)
        if (estFeuille(l)) classes.push_back(classeFeuille(l).value_or(-1));
    EXPECT_EQ(classes, (std::vector<int>{1, 3, 2, 5, 7, 6, 4}));
}

TEST(SynthesisTree, RealSimpleClassificationAndCrossSort) {
    const Dendrogramme s = LireDendrogrammeFichier(resultat("C_Dendro.111"), Genre::Simple, RegleArbre::Ecran);
    ASSERT_EQ(s.lignes.size(), 7u);
    EXPECT_EQ(s.lignes[0].texte, "    Cl. 1 ( 126uce) ");
    EXPECT_EQ(s.lignes[5].branche, 0);  // the root row "|+"
    EXPECT_EQ(s.lignes[5].colonneJonction, 65);

    // The cross-sort on "*doc_": its leaves named by their rank in byte
    // order: aptitude 1, devref 2, faq 3, guide 4, reference 5.
    const Dendrogramme c =
        LireDendrogrammeFichier(resultat("C_Dendro.$doc_"), Genre::Variable, RegleArbre::Ecran);
    attendreRangs(c, {
                         {" Classe 3 (  00uce)", 9, 27},
                         {"   " + blancs(27), 38, 65},
                         {" Classe 5 (  00uce)", 9, 27},
                         {"   " + blancs(65), 0, 65},
                         {" Classe 1 (  00uce)", 24, 42},
                         {"   " + blancs(42), 23, 65},
                         {" Classe 2 (  00uce)", 4, 22},
                         {"   " + blancs(22), 20, 42},
                         {" Classe 4 (  00uce)", 4, 22},
                     });
    // Printed, a cross-sort keeps the names of the screen.
    const Dendrogramme p =
        LireDendrogrammeFichier(resultat("C_Dendro.$doc_"), Genre::Variable, RegleArbre::Impression);
    EXPECT_EQ(p.lignes[0].texte, " Classe 3 (  00uce)");
}

TEST(SynthesisTree, PrintedClassificationLeaves) {
    const Dendrogramme d =
        LireDendrogrammeFichier(resultat("C_Dendro.121"), Genre::Double, RegleArbre::Impression);
    ASSERT_EQ(d.lignes.size(), 13u);
    EXPECT_EQ(d.lignes[0].texte, " Classe  1 (  65uce) ");
    EXPECT_EQ(d.lignes[0].branche, 14);  // its dashes, without the added one
    EXPECT_EQ(d.lignes[11].texte, " Classe  6 ( 120uce) ");
    EXPECT_EQ(classeFeuille(d.lignes[11]), 6);
    EXPECT_EQ(d.lignes[10].branche, 0);  // the root row is tested as on screen
}

TEST(SynthesisTree, DefaultCrossSortFile) {
    tvr::testing::TempFolder tmp;
    TraitementOuvert t;
    t.dossierResultats = tmp.path("res") + "/";
    fsx::make_directories(t.dossierResultats);
    t.identifiant = "$age_";
    ASSERT_TRUE(EcrireDendroParDefaut(t));
    const std::string octets = *readBytes(t.dossierResultats + "C_Dendro.$age_");
    const std::string branche = "|" + std::string(48, '-') + "+";
    std::string echelle = blancs(17);
    for (int i = 0; i < 10; ++i) echelle += "----|";
    EXPECT_EQ(octets, "\r\n\r\n" + echelle + "\r\n  \r\n Cl. 1 (  00uce) " + branche + "\r\n" + blancs(66) +
                          "+\r\n Cl. 2 (  00uce) " + branche + "\r\n\r\n\r\n");
    const Dendrogramme d = LireDendrogramme(octets, Genre::Formes, RegleArbre::Ecran);
    attendreRangs(d, {{" Classe 1 (  00uce)", 48, 66}, {"   " + blancs(66), 0, 66}, {" Classe 2 (  00uce)", 48, 66}});

    // A file that cannot be written is reported.
    fsx::testing::fail_nth_replace(1);
    EXPECT_FALSE(EcrireDendroParDefaut(t));
    fsx::testing::fail_nth_replace(0);
}

TEST(SynthesisTree, EdgesOfTheFile) {
    const std::string titre = " Classification Descendante Hi\xE9rarchique \r\n";
    const std::string corps = "x\r\n\r\n\r\n" + blancs(17) + "----|\r\n  \r\n" + " Cl. 1 (  10uce) |--+\r\n" +
                              blancs(20) + "|+\r\n" + " Cl. 2 (  10uce) |--+";
    // Title on line 4, rows from line 10; a block ended by the file's end.
    const Dendrogramme d = LireDendrogramme("\r\n\r\n\r\n" + titre + corps, Genre::Double, RegleArbre::Ecran);
    ASSERT_EQ(d.lignes.size(), 3u);
    EXPECT_EQ(d.lignes[0].texte, "    Cl. 1 (  10uce) ");
    EXPECT_EQ(d.lignes[1].branche, 0);
    // No title: no row. LF line ends read the same.
    EXPECT_TRUE(LireDendrogramme(corps, Genre::Double, RegleArbre::Ecran).lignes.empty());
    std::string lf = "\r\n\r\n\r\n" + titre + corps;
    std::erase(lf, '\r');
    EXPECT_EQ(LireDendrogramme(lf, Genre::Double, RegleArbre::Ecran).lignes.size(), 3u);
    // A file that cannot be read.
    EXPECT_FALSE(LireDendrogrammeFichier(resultat("C_Dendro.absent"), Genre::Double, RegleArbre::Ecran).lu);
}

TEST(SynthesisTree, CrossSortLeavesThatDoNotAlternate) {
    // ((a,(b,(c,d))),e): leaf, join, leaf, join, leaf, join, join, leaf,
    // leaf; names in byte order ("Z" before "a", "10" before "9").
    const std::string l = "\r\n\r\n" + blancs(17) + "----|\r\n  \r\n";
    const std::string arbre = l +
                              " a               |------------+\r\n"
                              "                              |---+\r\n"
                              " Z               |---+        |   |\r\n"
                              "                     |----+   |   |\r\n"
                              " 9               |---+    |   |   |\r\n"
                              "                          |---+   |\r\n"
                              "                                  |+\r\n"
                              " 10              |--------+       |\r\n"
                              " b               |----------------+\r\n";
    const Dendrogramme d = LireDendrogramme(arbre, Genre::Formes, RegleArbre::Ecran);
    std::vector<std::string> feuilles;
    for (const LigneArbre& r : d.lignes)
        if (estFeuille(r)) feuilles.push_back(r.texte);
    EXPECT_EQ(feuilles, (std::vector<std::string>{" Classe 4 (  00uce)", " Classe 3 (  00uce)",
                                                  " Classe 2 (  00uce)", " Classe 1 (  00uce)",
                                                  " Classe 5 (  00uce)"}));
}

// The tree of a user's cross-sort on "*src_": "*src_man1ssl" and
// "*src_man8" joined at height zero.
std::string arbreHauteurZero() {
    return testdata::dendrogrammeHauteurZero(
        "$src_", {"*src_man1", "*src_man1ssl", "*src_man8", "*src_gimp", "*src_man7"});
}

TEST(SynthesisTree, CrossSortLeavesJoinedAtHeightZero) {
    const Dendrogramme d = LireDendrogramme(arbreHauteurZero(), Genre::Variable, RegleArbre::Ecran);
    // Classes by the byte order of the names: gimp 1, man1 2, man1ssl 3,
    // man7 4, man8 5.
    attendreRangs(d, {
                         {" Classe 2 (  00uce)", 7, 25},
                         {"   " + blancs(25), 41, 66},
                         {" Classe 3 (  00uce)", 0, 17},
                         {"   " + blancs(17), 8, 25},
                         {" Classe 5 (  00uce)", 0, 17},
                         {"   " + blancs(66), 0, 66},
                         {" Classe 1 (  00uce)", 19, 37},
                         {"   " + blancs(37), 29, 66},
                         {" Classe 4 (  00uce)", 19, 37},
                     });
    std::vector<int> classes;
    for (const LigneArbre& l : d.lignes)
        if (estFeuille(l)) classes.push_back(classeFeuille(l).value_or(-1));
    EXPECT_EQ(classes, (std::vector<int>{2, 3, 5, 1, 4}));

    // A whole tree: each leaf under its join, the two zero-height leaves
    // together, the root join between the two groups.
    const GeometrieArbre g = placerArbre(d.lignes, echelleEcran(5, 9));
    std::vector<std::pair<int, int>> paires;
    for (const auto& j : g.jonctions) paires.emplace_back(j.h, j.i);
    EXPECT_EQ(paires, (std::vector<std::pair<int, int>>{{0, 3}, {1, 7}, {2, 4}, {6, 8}}));
    ASSERT_TRUE(g.ordonneeRacine);
    EXPECT_EQ(*g.ordonneeRacine, 110 - 28 - 41);
    EXPECT_EQ(g.rangs[5].y, *g.ordonneeRacine);  // the root's point on its join

    // Printed, the same rows.
    const Dendrogramme p = LireDendrogramme(arbreHauteurZero(), Genre::Variable, RegleArbre::Impression);
    ASSERT_EQ(p.lignes.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(p.lignes[i].texte, d.lignes[i].texte) << i;
}

// A classification whose two small classes join in the leaves' column, and
// the join above them one column further: every class once, each join
// with its own two rows.
TEST(SynthesisTree, ClassificationJoinsInTheLeavesColumns) {
    const std::string arbre = " Classification Descendante Hi\xE9rarchique \r\nx\r\n\r\n\r\n" +
                              testdata::echelleArbre() + "  \r\n" +                                       //
                              testdata::rangArbre("Cl. 1 (  10uce)", "+") +                               //
                              testdata::rangArbre("            12", "|+") +                               //
                              testdata::rangArbre("Cl. 2 (  10uce)", "+|") +                              //
                              testdata::rangArbre("            13", " |" + std::string(47, '-') + "+") +  //
                              testdata::rangArbre("Cl. 3 (  10uce)", "|+" + blancs(47) + "|") +           //
                              testdata::rangArbre("", blancs(49) + "+") +                                 //
                              testdata::rangArbre("Cl. 4 ( 400uce)", "|" + std::string(48, '-') + "+");
    for (const RegleArbre regle : {RegleArbre::Ecran, RegleArbre::Impression}) {
        const Dendrogramme d = LireDendrogramme(arbre, Genre::Simple, regle);
        ASSERT_EQ(d.lignes.size(), 7u);
        std::vector<int> classes;
        for (const LigneArbre& l : d.lignes)
            if (estFeuille(l)) classes.push_back(classeFeuille(l).value_or(-1));
        EXPECT_EQ(classes, (std::vector<int>{1, 2, 3, 4}));
        const GeometrieArbre g = placerArbre(d.lignes, echelleEcran(4, 7));
        std::vector<std::pair<int, int>> paires;
        for (const auto& j : g.jonctions) paires.emplace_back(j.h, j.i);
        EXPECT_EQ(paires, (std::vector<std::pair<int, int>>{{0, 2}, {1, 4}, {3, 6}}));
    }
}

// ---------------------------------------------------------------- classes

TEST(SynthesisClasses, IntegerPercentages) {
    struct Case {
        std::vector<float> valeurs;
        std::vector<int> attendus;
    };
    const Case cases[] = {
        {{33.33f, 33.33f, 33.34f}, {33, 33, 34}},
        {{24.6f, 24.6f, 25.4f, 25.4f}, {25, 25, 25, 25}},
        {{50, 50}, {50, 50}},
        {{60, 50}, {60, 50}},
        {{10, 10}, {10, 10}},  // a whole value never gains a point
        {{10.5f, 10.5f}, {11, 11}},  // one point a class at most
        {{}, {}},
        // 54, 87, 95, 303 of 539: the largest remainders gain, not the first
        // classes; 54 of 244 (22.13) stays 22 beside 190 (77.87 -> 78).
        {{54 * 100.0f / 539, 87 * 100.0f / 539, 95 * 100.0f / 539, 303 * 100.0f / 539}, {10, 16, 18, 56}},
        {{54 * 100.0f / 244, 190 * 100.0f / 244}, {22, 78}},
        // Equal values get equal figures. Three of 8 u.c.e. among 103:
        // the units left reach the whole group (8, 8, 8 with 76).
        {{8 * 100.0f / 103, 8 * 100.0f / 103, 8 * 100.0f / 103, 79 * 100.0f / 103}, {8, 8, 8, 76}},
        // Three equal thirds: one unit left for three equal values; all
        // three would make 101, none makes 99, as near: none gains.
        {{100.0f / 3, 100.0f / 3, 100.0f / 3}, {33, 33, 33}},
        // Two units left for three equal values: 101 is nearer than 98.
        {{20.6f, 20.6f, 20.6f, 38.2f}, {21, 21, 21, 38}},
        // Four equal remainders, whatever their integer parts, for two
        // units left: 102 is no nearer than 98, none gains.
        {{20.5f, 20.5f, 20.5f, 38.5f}, {20, 20, 20, 38}},
        {{20.4f, 20.4f, 20.4f, 38.8f}, {20, 20, 20, 39}},
        {{20.7f, 20.7f, 20.7f, 20.7f, 17.2f}, {21, 21, 21, 21, 17}},
        // Equal values apart in the order of the classes gain together.
        {{10.7f, 30.2f, 10.7f, 48.4f}, {11, 30, 11, 48}},
    };
    for (const Case& c : cases) EXPECT_EQ(PourcentagesEntiers(c.valeurs), c.attendus);
    // No classified u.c.e.: 0 for every class.
    EXPECT_EQ(pourcentagesClasses({3, 4}, 0), (std::vector<float>{0, 0}));
}

TEST(SynthesisClasses, ClassLines) {
    EXPECT_EQ(ligneClasse("1", "350", 35), "Classe  1    350 u.c.e. 35%");
    EXPECT_EQ(ligneClasse("12", "80", 8), "Classe 12      80 u.c.e.   8%");
    EXPECT_EQ(ligneClasse(" 3", "  65", 100), "Classe  3      65 u.c.e. 100%");
    EXPECT_EQ(ligneClasse("4", "123456", 1), "Classe  4 123456 u.c.e.   1%");
    EXPECT_EQ(ligneClasse("2", "48", 15), "Classe  2      48 u.c.e. 15%");
    EXPECT_EQ(texteDecimal(85.5, 2), "85.50");
    EXPECT_EQ(texteDecimal(25.64417, 0), "26");
    EXPECT_EQ(entierTexte("  491"), 491);
    EXPECT_EQ(entierTexte("  65."), 65);
    EXPECT_EQ(entierTexte(""), 0);
}

TEST(SynthesisClasses, RealCountsAddUpTo100) {
    const ChargementProfils p = ChargerProfilsClasses(resultat("C2_PROFp.121"));
    ASSERT_EQ(p.etat, EtatProfils::Ok);
    const auto eff = effectifsClasses(p.classes.get(), 7);
    EXPECT_EQ(eff, (std::vector<long long>{65, 54, 87, 75, 54, 120, 36}));
    const std::vector<int> pct = PourcentagesEntiers(pourcentagesClasses(eff, 491));
    EXPECT_EQ(pct, (std::vector<int>{13, 11, 18, 15, 11, 25, 7}));
    int s = 0;
    for (int v : pct) s += v;
    EXPECT_EQ(s, 100);
}

// ---------------------------------------------------------------- places

TEST(SynthesisPlaces, TwoClasses) {
    std::string d = "\r\n\r\n" + blancs(17) + "----|\r\n  \r\n Cl. 1 (  00uce) |" + std::string(48, '-') + "+\r\n" +
                    blancs(66) + "+\r\n Cl. 2 (  00uce) |" + std::string(48, '-') + "+\r\n\r\n";
    const Dendrogramme t = LireDendrogramme(d, Genre::Variable, RegleArbre::Ecran);
    const EchelleArbre e = echelleEcran(2, 3);
    EXPECT_EQ(e.B, 100);
    EXPECT_EQ(e.A, 127);
    EXPECT_EQ(e.largeur, 654);
    const GeometrieArbre g = placerArbre(t.lignes, e);
    ASSERT_EQ(g.rangs.size(), 3u);
    EXPECT_EQ(g.rangs[0].x, 227);
    EXPECT_EQ(g.rangs[1].x, 327);
    EXPECT_EQ(g.rangs[2].x, 427);
    EXPECT_EQ(g.rangs[0].y, 91);
    EXPECT_EQ(g.rangs[2].y, 91);
    ASSERT_EQ(g.jonctions.size(), 1u);
    EXPECT_EQ(g.jonctions[0].y, 43);
    EXPECT_EQ(g.jonctions[0].x1, 227);
    EXPECT_EQ(g.jonctions[0].x2, 427);
    EXPECT_EQ(g.xRacine, 327);
    EXPECT_EQ(g.ordonneeRacine, 43);
}

TEST(SynthesisPlaces, StepsAndMargins) {
    struct Case {
        int N, R, B, A, largeur;
    };
    for (const Case c : {Case{6, 11, 65, 5, 915}, Case{5, 9, 65, 2, 782}, Case{7, 13, 65, 5, 1045},
                         Case{3, 5, 100, 27, 654}}) {
        const EchelleArbre e = echelleEcran(c.N, c.R);
        EXPECT_EQ(e.B, c.B) << c.N;
        EXPECT_EQ(e.A, c.A) << c.N;
        EXPECT_EQ(e.largeur, c.largeur) << c.N;
    }
}

// Each pair of adjacent leaf rows adds a slot: the picture holds the last
// class whole (its pie, its name and its forms, 60 pixels right of its
// row) and the first one's forms (65 left of it), whatever the number of
// pairs.
TEST(SynthesisPlaces, PairsOfLeavesWidenThePicture) {
    const EchelleArbre sept = echelleEcran(7, 13, 3);
    EXPECT_EQ(sept.A, 5);
    EXPECT_EQ(sept.largeur, (13 + 3 + 3) * 65 + 5);
    for (int N = 2; N <= 30; ++N)
        for (int paires = 0; paires < N; ++paires) {
            const int R = 2 * N - 1;
            const EchelleArbre e = echelleEcran(N, R, paires);
            const int premiere = e.B + e.A, derniere = (R + paires) * e.B + e.A;
            EXPECT_GE(premiere - 65, 0) << N << " " << paires;
            EXPECT_LE(derniere + 60, e.largeur) << N << " " << paires;
            if (N < 4) {
                EXPECT_GE(e.largeur, 654);
            }
        }
    // Three pairs of leaf rows one after the other: the last row at the
    // 16th slot.
    std::vector<LigneArbre> lignes;
    for (int f : {1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0})
        lignes.push_back({f ? " Classe 1 (  00uce)" : std::string(30, ' '), 0, 0, f != 0});
    const int paires = pairesFeuilles(lignes);
    EXPECT_EQ(paires, 3);
    const EchelleArbre e = echelleEcran(7, 13, paires);
    const GeometrieArbre g = placerArbre(lignes, e);
    EXPECT_EQ(g.rangs.back().x, 16 * 65 + 5);
    EXPECT_LE(g.rangs.back().x + 60, e.largeur);
}

TEST(SynthesisPlaces, RealTreeJoins) {
    const Dendrogramme d = LireDendrogrammeFichier(resultat("C_Dendro.121"), Genre::Double, RegleArbre::Ecran);
    const GeometrieArbre g = placerArbre(d.lignes, echelleEcran(7, 13));
    // Adjacent leaves (classes 6 and 4, the two last rows) push the last one
    // a step further.
    EXPECT_EQ(g.rangs[0].x, 70);
    EXPECT_EQ(g.rangs[11].x, 12 * 65 + 5);
    EXPECT_EQ(g.rangs[12].x, 14 * 65 + 5);
    // Six joins for seven classes; every join line at the top of the
    // branches of its rows, and each node on the line of the join it goes
    // on from. The joins of columns 31 and 32 (classes 7 and 2-5; classes
    // 1 and 3) stand apart, not on one line a pixel from the other.
    ASSERT_EQ(g.jonctions.size(), 6u);
    std::set<int> lignesJonction;
    for (const auto& j : g.jonctions) {
        EXPECT_EQ(j.y, g.rangs[static_cast<std::size_t>(j.h)].yHaut) << j.h << "-" << j.i;
        EXPECT_EQ(j.y, g.rangs[static_cast<std::size_t>(j.i)].yHaut) << j.h << "-" << j.i;
        lignesJonction.insert(j.y);
    }
    for (std::size_t u = 0; u < d.lignes.size(); ++u)
        if (!d.lignes[u].feuille) {
            EXPECT_TRUE(lignesJonction.count(g.rangs[u].y)) << u;
        }
    for (const auto& j : g.jonctions)
        for (const auto& k : g.jonctions)
            if (d.lignes[static_cast<std::size_t>(j.h)].colonneJonction <
                d.lignes[static_cast<std::size_t>(k.h)].colonneJonction) {
                EXPECT_GE(j.y - k.y, 5) << j.h << "-" << j.i << " under " << k.h << "-" << k.i;
            }
    // The root: rows 8 ("18") and 12 (class 4), at the height of the root row.
    ASSERT_TRUE(g.xRacine);
    EXPECT_EQ(*g.xRacine, (g.rangs[8].x + g.rangs[12].x) / 2);
    EXPECT_EQ(*g.ordonneeRacine, g.rangs[10].y);
}

// ---------------------------------------------------------------- the small map

TEST(SynthesisMap, RealListing) {
    const LectureAfc r = LireAfc(resultat("C3_AFC.121"), 7);
    ASSERT_EQ(r.etat, EtatAfc::Ok);
    const MiniatureDonnees m = MiniatureAfc(r.donnees, 7);
    ASSERT_TRUE(m.dessinable);
    EXPECT_EQ(m.texteAxe1, "26 %");
    EXPECT_EQ(m.texteAxe2, "19 %");
    const float etendue = std::max(r.donnees.maxCoordonnees[0] - r.donnees.minCoordonnees[0],
                                   r.donnees.maxCoordonnees[1] - r.donnees.minCoordonnees[1]);
    EXPECT_FLOAT_EQ(m.echelle, 60 / etendue);
    EXPECT_EQ(m.nombreEnveloppes, 7);
    ASSERT_EQ(m.enveloppes.size(), 7u);
    for (std::size_t c = 0; c < 7; ++c) {
        ASSERT_EQ(m.enveloppes[c].size(), 80u) << c;
        // Each curve goes round the centre of the class's points on axes 1
        // and 2.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, cx = 0, cy = 0;
        int n = 0;
        for (const PointCourbe& p : m.enveloppes[c])
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
            maxY = std::max(maxY, p.y);
        for (const FormeAfc& f : r.donnees.listeFormes)
            if (f.categorie == static_cast<int>(c) + 1) cx += f.coordonnees[0], cy += f.coordonnees[1], ++n;
        ASSERT_GT(n, 0);
        cx /= static_cast<float>(n), cy /= static_cast<float>(n);
        EXPECT_LT(minX, cx) << c;
        EXPECT_GT(maxX, cx) << c;
        EXPECT_LT(minY, cy) << c;
        EXPECT_GT(maxY, cy) << c;
    }
}

TEST(SynthesisMap, NotDrawable) {
    DonneesAfc d;
    d.nbAxes = 1;
    d.valeursPropres = {{0.5f, 100}};
    d.maxCoordonnees = {1};
    d.minCoordonnees = {-1};
    EXPECT_FALSE(MiniatureAfc(d, 2).dessinable);  // one axis
    d.nbAxes = 2;
    d.valeursPropres = {{0.5f, 60}, {0.3f, 40}};
    d.maxCoordonnees = {0, 0};
    d.minCoordonnees = {0, 0};
    const MiniatureDonnees m = MiniatureAfc(d, 2);  // every point at 0
    EXPECT_FALSE(m.dessinable);
    EXPECT_EQ(m.enveloppes.size(), 2u);
}

}  // namespace
