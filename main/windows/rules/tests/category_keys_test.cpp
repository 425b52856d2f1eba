// The rules of the categorical keys editor: the key list read and written
// back, the choice of a row, the layout of the rows.

#include "main/windows/rules/category_keys.h"

#include <gtest/gtest.h>

TEST(Cles, ReadsCategoriesAndWritesThemBack) {
    const std::string lu =
        "  1 Formes non reconnues\r\n"
        "A 1 Adjectifs\r\n"
        "$ fin provisoire\r\n"
        "Z 0 Formes \xe9limin\xe9"
        "es\n"
        "K 7 Valeur inconnue\r\n"
        "$";
    const std::vector<Categorie> c = AnalyserCles(lu);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].code, ' ');
    EXPECT_EQ(c[0].valeur, '1');
    EXPECT_EQ(c[0].libelle, "Formes non reconnues");
    EXPECT_EQ(c[2].code, 'Z');
    EXPECT_EQ(c[2].libelle,
              "Formes \xe9limin\xe9"
              "es");
    // Lines beginning with "$" are not written back; one "$" ends the file.
    EXPECT_EQ(TexteCles(c, "\r\n"),
              "  1 Formes non reconnues\r\nA 1 Adjectifs\r\nZ 0 Formes \xe9limin\xe9"
              "es\r\nK 7 Valeur inconnue\r\n$");
    EXPECT_EQ(TexteCles({}, "\r\n"), "$");
    EXPECT_FALSE(LireCles("/nonexistent/Tvr_cle").has_value());
}

TEST(Cles, ItemsAndValues) {
    struct Case {
        char valeur;
        int item;
    };
    for (const Case c : {Case{'1', 0}, Case{'2', 1}, Case{'0', 2}, Case{'7', -1}, Case{' ', -1}}) {
        EXPECT_EQ(ItemDeValeur(c.valeur), c.item) << c.valeur;
        // Written back: the item's value, or the value read when no item is
        // selected (never "-1").
        EXPECT_EQ(ValeurDItem(c.item, c.valeur), c.valeur) << c.valeur;
    }
    EXPECT_EQ(ValeurDItem(2, '1'), '0');
    EXPECT_EQ(ValeurDItem(-1, '2'), '2');
}

TEST(Cles, LayoutOfTheRows) {
    EXPECT_EQ(DispositionCles::hautPanneau(11), 238);
    EXPECT_EQ(DispositionCles::hautGroupe(11), 237);
    const DispositionCles douze = Disposition(12);
    EXPECT_EQ(douze.boutons, 268);
    EXPECT_EQ(douze.hautPanel1, 205);
    EXPECT_EQ(douze.hautFenetre, 595);
    // Many categories: the window grows to hold the buttons.
    EXPECT_EQ(Disposition(40).hautFenetre, 51 + 17 * 39 + 30 + 40);
    EXPECT_EQ(Disposition(0).boutons, 81);
}
