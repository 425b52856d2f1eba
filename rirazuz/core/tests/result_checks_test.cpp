// The checks of the result files against what their writers make, on small
// texts that show each shape: a head's counts, continuation lines, a tree
// short of a join, numbered lines, a key list without its end.
#include "rirazuz/core/result_checks.h"
#include "rirazuz/core/shares.h"
#include "rirazuz/core/text_lines.h"

#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace rirazuz;

std::string lignes(std::initializer_list<std::string> l) {
    std::string t;
    for (const std::string& x : l) t += x + "\r\n";
    return t;
}

// "(3i12)", the key codes, "(63i8)" totals, then records "(I5,I8,3I4,(62I5))".
std::string tete(int cles, int uce) {
    char b[64];
    std::snprintf(b, sizeof b, "%12d%12d%12d", cles, uce, 100);
    return b;
}

// Any text result file: the stages write Windows-1252; one saved again in
// UTF-8 by an editor is not theirs any more.
TEST(ResultChecks, TextOfTheStages) {
    struct Case {
        std::string octets;
        const char* defaut;
    };
    const std::string texte = "1234 *doc_faq g\xE2teau cr\xE8me \xAB oui \xBB\r\n";
    const Case cases[] = {
        {texte, ""},
        {"", ""},
        {"ASCII seulement\r\n", ""},
        {cp1252::to_utf8(texte), "fichier endommagé, réenregistré en UTF-8"},
        {"\xEF\xBB\xBF" "ASCII\r\n", "fichier endommagé, réenregistré en UTF-8"},
        // Folder names, which the stages write in UTF-8, are not counted.
        {" Nom du dossier :/home/j\xC3\xA9r\xC3\xB4me/\xC3\x89tudes/&&_0/\r\nabc\r\n", ""},
        {cp1252::to_utf8(texte) + " Nom du dossier :/home/\xC3\xA9/\r\n", "fichier endommagé, réenregistré en UTF-8"},
        // One UTF-8 pair among more bytes of the code page: the stages' own.
        {texte + "\xC3\xA9\r\n", ""},
        // NUL bytes, which no stage writes and no window can show.
        {std::string("Cl. 1\0\r\n", 8), "fichier endommagé, octets nuls"},
        {std::string("Conjon\0\0\0\0\0\0\0\0ctions\r\n", 22), "fichier endommagé, octets nuls"},
        // UTF-16, with its mark or without: not a file cut short.
        {std::string("\xFF\xFE" "C\0l\0.\0 \0" "1\0\r\0\n\0", 16),
         "fichier endommagé, réenregistré en UTF-16"},
        {std::string("\xFE\xFF\0C\0l\0.\0 \0" "1\0\r\0\n", 16), "fichier endommagé, réenregistré en UTF-16"},
        {std::string("C\0l\0.\0 \0" "1\0\r\0\n\0", 14), "fichier endommagé, réenregistré en UTF-16"},
    };
    for (const Case& c : cases) EXPECT_EQ(defautTexte(c.octets), c.defaut) << c.octets;
}

// A share as the report writes it (two decimals, half away from zero), and
// integer shares of a whole that add up to 100 where equal counts allow.
TEST(ResultChecks, Shares) {
    struct Decimale {
        long long partie, tout;
        const char* texte;
    };
    const Decimale decimales[] = {{2, 3, "66.67"},      {1, 800, "0.13"},    {299, 301, "99.34"},
                                  {1, 1, "100.00"},     {0, 5, "0.00"},      {5, 0, "0.00"},
                                  {1408, 1576, "89.34"}, {19999, 20000, "100.00"}};
    for (const Decimale& d : decimales) EXPECT_EQ(textePartDecimale(d.partie, d.tout), d.texte) << d.partie;

    struct Entieres {
        std::vector<long long> valeurs;
        long long tout;
        std::vector<int> parts;
    };
    const Entieres entieres[] = {
        // Cut, these would read 29, 15, 12, 10, 6, 24 (96 in all); the two
        // remainders of .6 find one point left for both: neither gains.
        {{294, 159, 126, 108, 66, 247}, 1000, {29, 16, 12, 11, 6, 25}},
        {{294, 159, 126, 108, 65, 248}, 1000, {29, 16, 13, 11, 6, 25}},
        // Equal counts show equal figures, even short of 100.
        {{1, 1, 1}, 3, {33, 33, 33}},
        {{8, 8, 8, 79}, 103, {8, 8, 8, 76}},
        {{0, 0}, 0, {0, 0}},
        // 26.67, 6.67 and 66.67: three equal remainders for two points
        // left, which 101 gives nearer than 98; in single precision the
        // three remainders differ in their last digits, and the largest
        // two would gain (27, 7, 66).
        {{4, 1, 10}, 15, {27, 7, 67}},
        {{10, 4, 1}, 15, {67, 27, 7}},
        // One point left for three equal remainders: none gains (99).
        {{1, 1, 1}, 3, {33, 33, 33}},
        {{2, 5, 8}, 15, {13, 33, 53}},
        // 100 x 1 / 3 of a large whole: exact, not a float's 33.333332.
        {{33333333, 33333333, 33333334}, 100000000, {33, 33, 34}},
    };
    for (const Entieres& e : entieres) {
        EXPECT_EQ(partsEntieres(e.valeurs, e.tout), e.parts);
    }
    EXPECT_EQ(partEntiere(995, 1000), 100);
    EXPECT_EQ(partEntiere(994, 1000), 99);
}

TEST(ResultChecks, TableOfUnits) {
    const std::string rec = "    1       1   1   1   1    3    0    2";
    struct Case {
        std::string texte;
        const char* defaut;
    };
    const Case cases[] = {
        {lignes({tete(1, 2), "A", "       5       7", rec, rec}), ""},
        {lignes({tete(1, 3), "A", "       5       7", rec, rec}), "2 u.c.e. sur 3 annoncées"},
        {lignes({tete(1, 2), "A", "       5       7", rec}).substr(0, 60), "coupé avant sa fin"},
        {"", "fichier vide"},
        {lignes({"  x", "A"}), "ligne 1 : en-tête illisible"},
        {lignes({tete(1, 1), "A", "       5       7", "    x       1   1   1   1    3"}), "ligne 4 : u.c.e. illisible"},
        // 61 keys: the 63 values of a record run onto a second line.
        {lignes({tete(61, 1), "A", "       0", rec, "    0"}), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(defautTableUce(c.texte), c.defaut) << c.texte;
}

TEST(ResultChecks, DendrogramTrees) {
    const std::string titre = " Classification Descendante Hi\xE9rarchique ";
    const std::string sous = " Dendrogramme des classes stables (\xE0 partir de B3_rcdh1) :";
    const std::string echelle = "                 ----|----|----|----|----|----|----|----|----|----|";
    const std::string c1 = " Cl. 1 (  65uce) |--------------+                                  ";
    const std::string j = "              3                 |---------------------------------+";
    const std::string c2 = " Cl. 2 (  87uce) |--------------+                                  ";
    const std::string arbre = lignes({titre, sous, "", "", echelle, "  ", c1, j, c2, "", ""});
    EXPECT_EQ(defautDendrogramme(arbre, Genre::Simple), "");
    EXPECT_EQ(defautDendrogramme(arbre + arbre, Genre::Double), "");
    EXPECT_EQ(defautDendrogramme(arbre, Genre::Double), "1 arbre sur 2");
    EXPECT_EQ(defautDendrogramme(lignes({titre, sous, "", "", echelle, "  ", c1, c2, "", ""}), Genre::Simple),
              "arbre 1 incomplet (2 classes, 0 jonctions)");
    EXPECT_EQ(defautDendrogramme(lignes({titre, sous, "", "", echelle, "  ", c1, j.substr(0, 40), c2}), Genre::Simple),
              "ligne 8 : ligne de l'arbre coupée");
    EXPECT_EQ(defautDendrogramme(arbre.substr(0, arbre.size() - 3), Genre::Simple), "coupé avant sa fin");
    // Cut at a line end within the five lines after a tree's title: the
    // tree has no row to read.
    for (std::size_t n = 1; n <= 6; ++n) {
        const std::vector<std::string> tete = {titre, sous, "", "", echelle, "  "};
        std::string t = arbre;
        for (std::size_t k = 0; k < n; ++k) t += tete[k] + "\r\n";
        EXPECT_EQ(defautDendrogramme(t, Genre::Double), "arbre 2 incomplet (0 classes, 0 jonctions)") << n;
    }
    // A class's count of u.c.e. that is not a number.
    std::string lettre = c1;
    lettre[10] = 'x';
    EXPECT_EQ(defautDendrogramme(lignes({titre, sous, "", "", echelle, "  ", lettre, j, c2, "", ""}), Genre::Simple),
              "ligne 7 : effectif de classe illisible");
    // A cross-sort's tree is another drawing: only its end is checked.
    EXPECT_EQ(defautDendrogramme(lignes({"$C2: Classification Ascendante"}), Genre::Variable), "");
}

TEST(ResultChecks, WordsByClassesAndUnits) {
    const std::string l1 = "   2  27 A7 N charte+                10    0";
    const std::string l2 = "   1  27 A9 N construction+          14    1";
    EXPECT_EQ(defautDictionnaireClasses(lignes({l1, l2}), 2), "");
    EXPECT_EQ(defautDictionnaireClasses(lignes({l1}), 2), "ligne 1 : numéro 2 pour 1 lignes");
    EXPECT_EQ(defautDictionnaireClasses(lignes({l1, l2}), 3), "ligne 1 : nombre de colonnes inattendu");
    EXPECT_EQ(defautDictionnaireClasses(lignes({l1, l2.substr(0, 39) + "  x 1"}), 2),
              "ligne 2 : effectif de classe illisible");

    EXPECT_EQ(defautUciClasses(lignes({"   1 *1 *doc_faq", "   5 *2 *doc_guide"}), 2), "");
    EXPECT_EQ(defautUciClasses(lignes({"   1 *1 *doc_faq"}), 2), "1 u.c.i. sur les 2 du fichier des u.c.e.");
    EXPECT_EQ(defautUciClasses(lignes({"   1 *1 *doc_faq", "doc_guide"}), std::nullopt), "ligne 2 : u.c.i. illisible");

    EXPECT_EQ(defautUnites("   1   1  3 texte\r\n", 1, 1), "");
    EXPECT_EQ(defautUnites("   1   1  3 texte\r\n", 1, 2), "1 u.c.e. sur les 2 du tableau des u.c.e.");
    EXPECT_EQ(defautUnites("   1   1  3 tex", 1, 1), "coupé avant sa fin");
}

TEST(ResultChecks, KeyList) {
    EXPECT_EQ(defautListeCles(lignes({"  1 Formes non reconnues", "A 1 Adjectifs"}) + "$"), "");
    EXPECT_EQ(defautListeCles(lignes({"  1 Formes non reconnues", "A 1 Adjectifs"})), "coupé avant sa fin");
    EXPECT_EQ(defautListeCles(lignes({"Adjectifs", "$"})), "ligne 1 : clé illisible");
    EXPECT_EQ(defautListeCles(""), "fichier vide");
}

}  // namespace
