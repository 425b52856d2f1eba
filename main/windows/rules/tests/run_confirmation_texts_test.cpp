// The kind of analysis and its identifier shown by the launch confirmation.

#include "main/windows/rules/run_confirmation_texts.h"

#include <gtest/gtest.h>

// Runs IndicTraitement over a table of code and identifier pairs: "121" comes back as "1.2.1", a
// missing third digit leaves the last dot, as in "1.2.", a fourth digit is dropped, and the codes
// "v" and "f" return the identifier unchanged under "Croisement".
TEST(IndicTraitement, ClassificationsAndCrossSorts) {
    struct Case {
        const char* code;
        const char* c12;
        const char* libelle;
        const char* valeur;
    };
    const Case cases[] = {
        {"d", "121", "Traitement     :", "1.2.1"},     {"s", "111", "Traitement     :", "1.1.1"},
        {"d", "12", "Traitement     :", "1.2."},       {"d", "1234", "Traitement     :", "1.2.3"},
        {"v", "*sexe_", "Croisement     :", "*sexe_"}, {"f", "maison", "Croisement     :", "maison"},
    };
    for (const Case& c : cases) {
        const TexteTraitement t = IndicTraitement(c.code, c.c12);
        EXPECT_EQ(t.libelle, c.libelle) << c.c12;
        EXPECT_EQ(t.valeur, c.valeur) << c.c12;
    }
}
