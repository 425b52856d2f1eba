// The text dendrogram read into line tables, and the horizontal and
// vertical layouts of the descending trees.
#include "rirazuz/core/cdh_tree.h"

#include "rirazuz/core/text_lines.h"
#include "tests/support/viewer_results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace rirazuz;

// A tree line: a blank, a 15-character label, a blank and the drawing
// (columns 18 to 67) given by its marks: "|" at `barre`, "-" up to the "+"
// at `plus`, and the "|" of the lines that go on at `suites`.
std::string ligne(const std::string& etiquette, int barre, int plus, std::vector<int> suites = {}) {
    std::string l = " " + etiquette;
    l.resize(67, ' ');
    for (int c : suites) l[static_cast<std::size_t>(c - 1)] = '|';
    if (barre > 0) {
        l[static_cast<std::size_t>(barre - 1)] = '|';
        for (int c = barre + 1; c < plus; ++c) l[static_cast<std::size_t>(c - 1)] = '-';
    }
    l[static_cast<std::size_t>(plus - 1)] = '+';
    return l;
}

std::string classe(int k, int uce) {
    char b[32];
    std::snprintf(b, sizeof b, "Cl.%2d (%4duce)", k, uce);
    return b;
}

std::string noeud(int k) {
    char b[32];
    std::snprintf(b, sizeof b, "            %2d ", k);
    return b;
}

// The four-class tree of seven lines: class 1, node, class 2, root, class
// 3, node, class 4.
std::vector<std::string> arbreSeptLignes() {
    std::string racine(66, ' ');
    racine += '+';
    return {ligne(classe(1, 100), 18, 37),        ligne(noeud(5), 37, 67),
            ligne(classe(2, 50), 18, 37, {67}),    racine,
            ligne(classe(3, 30), 18, 37, {67}),    ligne(noeud(6), 37, 67),
            ligne(classe(4, 20), 18, 37)};
}

std::string fichier(const std::vector<std::vector<std::string>>& arbres) {
    std::string t;
    int k = 1;
    for (const auto& a : arbres) {
        t += "\r\n\r\n\r\n Classification Descendante Hi\xE9rarchique \r\n";
        t += " Dendrogramme des classes stables (\xE0 partir de B3_rcdh" + std::to_string(k++) + ") :\r\n\r\n\r\n";
        t += std::string(17, ' ') + "----|----|----|----|----|----|----|----|----|----|\r\n  \r\n";
        for (const auto& l : a) t += l + "\r\n";
    }
    return t;
}

TEST(TexteDendrogramme, LinesGiveTheirTables) {
    struct Cas {
        std::string ligne;
        std::string texte;
        int tige;
        int colonne;
    };
    std::string racine(66, ' ');
    racine += '+';
    const std::vector<Cas> cas = {
        // A class line: "|" in column 18, "+" in column 37.
        {ligne(classe(1, 100), 18, 37), " Classe  1 ( 100uce) ", 18, 36},
        // An inner node: "|" in column 37, "+" in column 67.
        {ligne(noeud(5), 37, 67), "    " + noeud(5) + std::string(20, ' '), 30, 66},
        // The root: a lone "+" ending the line.
        {racine, "   " + std::string(66, ' '), 0, 66},
        // The root one column to the left: "|+" at the end of the line.
        {" " + noeud(19) + std::string(49, ' ') + "|+",
         "   " + std::string(" ") + noeud(19) + std::string(49, ' '), 0, 65},
        // A class line whose "|" is directly followed by "+".
        {ligne(classe(12, 5), 18, 19), " Classe 12 (   5uce) ", 0, 18},
        // A class joined in its own column: a lone "+", one column before
        // which its sibling's branch ends.
        {ligne(classe(3, 10), 0, 18), " Classe  3 (  10uce) ", 0, 17},
        // An inner node joined in its own column: merged into the join of
        // that column, without a stem of its own.
        {ligne(noeud(12), 0, 20), "    " + noeud(12) + "   ", 0, 19},
    };
    for (const Cas& c : cas) {
        ArbreCDH a;
        lireLigneArbre(c.ligne, a);
        SCOPED_TRACE(c.ligne);
        ASSERT_EQ(a.n(), 1);
        EXPECT_EQ(a.lignes[0], c.texte);
        EXPECT_EQ(a.tiges[0], c.tige);
        EXPECT_EQ(a.colonnes[0], c.colonne);
    }
    ArbreCDH a;
    lireLigneArbre(ligne(classe(12, 5), 18, 19), a);
    EXPECT_EQ(a.numeroClasse(0), 12);
}

TEST(TexteDendrogramme, RealDoubleClassification) {
    const auto bytes = readBytes(resultats::corpusFixture() + "&&_0/C_Dendro.121");
    ASSERT_TRUE(bytes);
    const std::vector<ArbreCDH> arbres = LireArbresCDH(*bytes);
    ASSERT_EQ(arbres.size(), 2u);
    const ArbreCDH& a = arbres[0];
    ASSERT_EQ(a.n(), 13);
    // " Cl. 1 (  65uce) |--------------+", "             16                 |-------------+"
    EXPECT_EQ(a.lignes[0], " Classe  1 (  65uce) ");
    EXPECT_EQ(a.tiges[0], 14);
    EXPECT_EQ(a.colonnes[0], 32);
    EXPECT_EQ(a.numeroClasse(0), 1);
    EXPECT_EQ(a.lignes[1].size(), 3u + 32u);
    EXPECT_EQ(a.tiges[1], 14);
    EXPECT_EQ(a.colonnes[1], 46);
    // The root sits one column to the left: "|+" closes its line.
    EXPECT_EQ(a.tiges[10], 0);
    EXPECT_EQ(a.colonnes[10], 65);
    // Class 6 and class 4 end the tree.
    EXPECT_EQ(a.numeroClasse(11), 6);
    EXPECT_EQ(a.numeroClasse(12), 4);
    EXPECT_EQ(a.colonnes[12], 65);
    const Jointures j = trouverJointures(a);
    ASSERT_GE(j.racine, 0);
    EXPECT_EQ(j.groupes[static_cast<std::size_t>(j.racine)], (std::vector<int>{8, 12}));
    EXPECT_EQ(j.groupes.front(), (std::vector<int>{0, 2}));
    EXPECT_EQ(j.groupes.size(), 6u);
}

// Two small classes joined in the leaves' column, their join one column
// further: each class once, each join between its own two lines.
TEST(TexteDendrogramme, JoinsInTheLeavesColumns) {
    std::string racine(66, ' ');
    racine += '+';
    const auto arbres =
        LireArbresCDH(fichier({{ligne(classe(1, 10), 0, 18), ligne(noeud(12), 18, 19),
                                ligne(classe(2, 10), 0, 18, {19}), ligne(noeud(13), 19, 67),
                                ligne(classe(3, 10), 18, 19, {67}), racine, ligne(classe(4, 400), 18, 67)}}));
    ASSERT_EQ(arbres.size(), 1u);
    const ArbreCDH& a = arbres[0];
    ASSERT_EQ(a.n(), 7);
    std::vector<int> classes;
    for (int i = 0; i < a.n(); ++i)
        if (a.classe[static_cast<std::size_t>(i)]) classes.push_back(a.numeroClasse(i));
    EXPECT_EQ(classes, (std::vector<int>{1, 2, 3, 4}));
    const Jointures j = trouverJointures(a);
    EXPECT_EQ(j.groupes, (std::vector<std::vector<int>>{{0, 2}, {1, 4}, {3, 6}}));
    ASSERT_GE(j.racine, 0);
    EXPECT_EQ(j.groupes[static_cast<std::size_t>(j.racine)], (std::vector<int>{3, 6}));
}

TEST(TexteDendrogramme, RealSimpleAndDefaultFiles) {
    const auto simple = readBytes(resultats::corpusFixture() + "&&_0/C_Dendro.111");
    ASSERT_TRUE(simple);
    const auto arbres = LireArbresCDH(*simple);
    ASSERT_EQ(arbres.size(), 1u);
    EXPECT_EQ(arbres[0].n(), 7);
    EXPECT_EQ(arbres[0].numeroClasse(6), 3);
    // The default file of a cross-sort has no title: no tree.
    std::string defaut = "\r\n\r\n" + std::string(17, ' ') + "----|----|----|----|----|----|----|----|----|----|\r\n  \r\n";
    defaut += " Cl. 1 (  00uce) |" + std::string(48, '-') + "+\r\n";
    EXPECT_TRUE(LireArbresCDH(defaut).empty());
}

TEST(DispositionHorizontale, SevenLineTree) {
    const auto arbres = LireArbresCDH(fichier({arbreSeptLignes()}));
    ASSERT_EQ(arbres.size(), 1u);
    const DispositionHorizontale d = disposerHorizontal(arbres, false);
    EXPECT_EQ(d.hauteurImage, 255);
    EXPECT_EQ(d.hautImage, 149);
    ASSERT_EQ(d.arbres.size(), 1u);
    const ArbreHorizontal& h = d.arbres[0];
    // Rows: y, stem start, stem length, class, dot.
    struct Rangee {
        int y, x, l;
        bool classe, point;
    };
    const std::vector<Rangee> attendu = {{50, 147, 126, true, false}, {70, 273, 210, false, true},
                                         {90, 147, 126, true, false}, {110, 483, 0, false, false},
                                         {130, 147, 126, true, false}, {150, 273, 210, false, true},
                                         {170, 147, 126, true, false}};
    ASSERT_EQ(h.rangees.size(), attendu.size());
    for (std::size_t i = 0; i < attendu.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.rangees[i].y, attendu[i].y);
        EXPECT_EQ(h.rangees[i].xTige, attendu[i].x);
        EXPECT_EQ(h.rangees[i].longueurTige, attendu[i].l);
        EXPECT_EQ(h.rangees[i].classe, attendu[i].classe);
        EXPECT_EQ(h.rangees[i].point, attendu[i].point);
    }
    EXPECT_EQ(h.rangees[0].texte, " Classe  1 ( 100uce) ");
    EXPECT_EQ(h.rangees[0].numeroClasse, 1);
    ASSERT_EQ(h.jointures.size(), 3u);
    EXPECT_EQ(h.jointures[0].x, 273);
    EXPECT_EQ(h.jointures[0].y1, 50);
    EXPECT_EQ(h.jointures[0].y2, 90);
    EXPECT_EQ(h.jointures[1].x, 483);
    EXPECT_EQ(h.jointures[1].y2, 150);
    ASSERT_TRUE(h.racine);
    EXPECT_EQ(*h.racine, (Point{483, 90}));
    EXPECT_EQ(h.axeY, 200);
    EXPECT_EQ(h.titre, (Point{150, 10}));
}

TEST(DispositionHorizontale, DoubleAndPrinted) {
    const auto arbres = LireArbresCDH(fichier({arbreSeptLignes(), arbreSeptLignes()}));
    const DispositionHorizontale d = disposerHorizontal(arbres, true);
    EXPECT_EQ(d.hauteurImage, 510);
    EXPECT_EQ(d.hautImage, 22);
    ASSERT_EQ(d.arbres.size(), 2u);
    EXPECT_EQ(d.decalageArbre2, 260);
    EXPECT_EQ(d.arbres[1].titre, (Point{150, 260}));
    EXPECT_EQ(d.arbres[1].rangees[0].y, 300);
    EXPECT_EQ(d.arbres[1].racine->y, 2 * 20 + 40 + 260);
    EXPECT_EQ(d.arbres[1].axeY, 140 + 260 + 50);
    // A double treatment whose file holds one tree: the second has no row.
    const DispositionHorizontale un = disposerHorizontal({arbres[0]}, true);
    EXPECT_TRUE(un.arbres[1].rangees.empty());
    EXPECT_FALSE(un.arbres[1].racine);
    // On the printer every place is four times further.
    const DispositionHorizontale p = disposerHorizontal(arbres, false, 4);
    EXPECT_EQ(p.arbres[0].racine->y, 360);
    EXPECT_EQ(p.arbres[0].rangees[0].xTige, 588);
}

TEST(DispositionVerticale, OneClassification) {
    const auto arbres = LireArbresCDH(fichier({arbreSeptLignes()}));
    const DispositionVerticale d = disposerVertical(arbres, 1);
    EXPECT_EQ(d.pas, 100);
    EXPECT_EQ(d.W, 500);
    EXPECT_EQ(d.largeurImage, 1000);
    ASSERT_EQ(d.arbres.size(), 1u);
    const ArbreVertical& v = d.arbres[0];
    ASSERT_EQ(v.classes.size(), 4u);
    const int xs[] = {175, 375, 575, 775};
    const int boites[] = {75, 275, 475, 675};
    for (int k = 0; k < 4; ++k) {
        const ClasseVerticale& c = v.classes[static_cast<std::size_t>(k)];
        SCOPED_TRACE(k);
        EXPECT_EQ(c.classe, k + 1);
        EXPECT_EQ(c.x, xs[k]);
        EXPECT_EQ(c.y, 129);
        EXPECT_TRUE(c.cercle);
        EXPECT_EQ(c.gaucheBoite, boites[k]);
        EXPECT_EQ(c.largeurBoite, 200);
        EXPECT_EQ(c.panneauFormes, (Rect{boites[k], 244, 140, 15}));
        EXPECT_EQ(c.taillePolice, k == 0 ? 8 : 7);
    }
    ASSERT_EQ(v.jointures.size(), 3u);
    EXPECT_EQ(v.jointures[1].x1, 275);
    EXPECT_EQ(v.jointures[1].x2, 675);
    EXPECT_EQ(v.jointures[1].y, 81);
    ASSERT_TRUE(v.racine);
    EXPECT_EQ(*v.racine, (Point{495, 81}));
    EXPECT_EQ(barreRacineVerticale(*v.racine, 50), (Rect{470, 41, 50, 23}));
}

TEST(DispositionVerticale, BothClassificationsAndAdjacentClasses) {
    const auto arbres = LireArbresCDH(fichier({arbreSeptLignes(), arbreSeptLignes()}));
    const DispositionVerticale d = disposerVertical(arbres, 3);
    EXPECT_EQ(d.pas, 50);
    EXPECT_EQ(d.largeurImage, 1150);
    ASSERT_EQ(d.arbres.size(), 2u);
    EXPECT_EQ(d.arbres[0].classes[1].x, 225);
    EXPECT_EQ(d.arbres[0].classes[3].x, 425);
    EXPECT_EQ(d.arbres[1].A, 625);
    EXPECT_EQ(d.arbres[1].lignes[0].x, 675);
    EXPECT_EQ(d.arbres[1].lignes[6].x, 975);
    EXPECT_EQ(d.arbres[1].classes[0].largeurBoite, 100);
    // A simple treatment offers no second tree.
    EXPECT_EQ(disposerVertical({arbres[0]}, 3).arbres.size(), 1u);
    EXPECT_TRUE(disposerVertical({arbres[0]}, 2).arbres.empty());
    // Two class lines in a row widen W by one step and shift what follows.
    std::vector<std::string> l = arbreSeptLignes();
    std::swap(l[5], l[6]);
    const auto a = LireArbresCDH(fichier({l}));
    const DispositionVerticale e = disposerVertical(a, 1);
    EXPECT_EQ(e.W, 600);
    EXPECT_EQ(e.arbres[0].lignes[5].x, 775);
    EXPECT_EQ(e.arbres[0].lignes[6].x, 875);
}

TEST(BoitesClasses, SortedByKhi2AndWritten) {
    std::vector<M> f = {{" gamma" + std::string(13, ' '), "   3", "   12.50", ' '},
                        {" alpha" + std::string(13, ' '), "  20", "  105.20", ' '},
                        {" beta" + std::string(14, ' '), "   7", "    8.00", '*'}};
    trierParKhi2Decroissant(f);
    EXPECT_EQ(f[0].khi2, "  105.20");
    EXPECT_EQ(f[1].khi2, "   12.50");
    EXPECT_EQ(f[2].khi2, "    8.00");
    EXPECT_EQ(ligneBoite(f[0], 1), "alpha" + std::string(13, ' ') + " 105" + "   20");
    EXPECT_EQ(ligneBoite(f[1], 1), "gamma" + std::string(13, ' ') + "  12" + "    3");
    EXPECT_EQ(ligneBoite(f[0], 2), " alpha" + std::string(13, ' ') + "  105.20" + "   20");
    EXPECT_EQ(hauteurBoite(3), 74);
    EXPECT_EQ(*partClassees(" 491", " 559"), 491.0 / 559.0 * 100);
    EXPECT_FALSE(partClassees(" 491", "   0"));
}

}  // namespace
