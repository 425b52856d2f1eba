// The header sorts and the three filters of the class boxes.
#include "rirazuz/core/cdh_filters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace rirazuz;

// Builds one row in the padded layout the tests expect. The form gets one leading blank, then is
// filled or cut to 19 characters, so a form over 18 characters loses its end. The count and khi2
// go in as given, so callers must pad them themselves.
M forme(const std::string& f, const std::string& eff, const std::string& khi2, char marque = ' ') {
    std::string t = " " + f;
    t.resize(19, ' ');
    return {t, eff, khi2, marque};
}

// The rows are deliberately in no sorted order, and the marked ones sit at indices 1 and 3, so a
// filter that reorders or selects shows in the result.
std::vector<M> classe() {
    return {forme("maison", "  12", "    8.00"), forme("chat", "   4", "  105.20", '*'),
            forme("arbre", "  30", "   12.50"), forme("zebre", "   2", "  150.00", '*'),
            forme("bois", " 100", "    2.71")};
}

// Each khi2 in classe() is distinct, so this list alone identifies which rows came out and in what
// order.
std::vector<std::string> khi2s(const std::vector<M>& l) {
    std::vector<std::string> r;
    for (const M& m : l) r.push_back(m.khi2);
    return r;
}

TEST(TrisBoites, HeaderSorts) {
    std::vector<M> l = {forme("b", "   1", "    8.00"), forme("a", "   3", "  105.20"),
                        forme("c", "  12", "   12.50")};
    // The last argument is true for ascending and false for descending. Each sort below starts
    // from the order the previous one left.
    trierBoite(l, CleForme::Khi2, false);
    EXPECT_EQ(khi2s(l), (std::vector<std::string>{"  105.20", "   12.50", "    8.00"}));
    trierBoite(l, CleForme::Forme, true);
    // Two characters are enough, the leading blank from forme() and the letter.
    EXPECT_EQ(l[0].forme.substr(0, 2), " a");
    EXPECT_EQ(l[2].forme.substr(0, 2), " c");
    trierBoite(l, CleForme::Effectif, false);
    EXPECT_EQ(l[0].effectif, "  12");
    EXPECT_EQ(l[2].effectif, "   1");
}

TEST(FiltresBoites, EnteredValues) {
    struct Cas {
        Filtre filtre;
        int item;
        std::string saisie;
        bool correcte;
        std::string texte;
    };
    // Refused entries still come back padded, as "2.718" gives "   2.718", so both the verdict and
    // the text are checked. An accepted khi2 threshold is rewritten with two decimals: "7." gives
    // "    7.00".
    const std::vector<Cas> cas = {
        {Filtre::Khi2, 0, "5", true, "  5"},
        {Filtre::Khi2, 0, "20", true, "  20"},
        {Filtre::Khi2, 0, "100", true, " 100"},
        {Filtre::Khi2, 0, "1a", false, "  1a"},
        {Filtre::Khi2, 0, "", false, "   "},
        {Filtre::Khi2, 1, "3", true, "    3.00"},
        {Filtre::Khi2, 1, "12.5", true, "   12.50"},
        {Filtre::Khi2, 1, "7.", true, "    7.00"},
        {Filtre::Khi2, 1, "  2.71", true, "    2.71"},
        {Filtre::Khi2, 1, "2.718", false, "   2.718"},
        {Filtre::Khi2, 1, "1.2.3", false, "   1.2.3"},
        {Filtre::Khi2, 1, "2,5", false, "    2,5"},
        {Filtre::Effectif, 1, "  10", true, "  10"},
        {Filtre::Effectif, 1, "10", true, " 10"},
        {Filtre::Effectif, 1, "1.5", false, " 1.5"},
        {Filtre::Effectif, 2, "x", true, "x"},
        {Filtre::Type, 0, "", true, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.saisie);
        const SaisieFiltre s = verifierSaisie(c.filtre, c.item, c.saisie);
        EXPECT_EQ(s.correcte, c.correcte);
        EXPECT_EQ(s.texte, c.texte);
    }
}

TEST(FiltresBoites, ChosenForms) {
    struct Cas {
        ChoixFiltre choix;
        std::vector<std::string> khi2;
    };
    // Item 0 reads the third field as a number of rows, item 1 of Khi2 and Effectif reads the
    // fourth as a threshold. Asking for 100 rows out of five returns all five.
    const std::vector<Cas> cas = {
        {{Filtre::Khi2, 0, "  2", ""}, {"  150.00", "  105.20"}},
        {{Filtre::Khi2, 0, " 100", ""}, {"  150.00", "  105.20", "   12.50", "    8.00", "    2.71"}},
        {{Filtre::Khi2, 1, "", "  100.00"}, {"  150.00", "  105.20"}},
        {{Filtre::Khi2, 1, "", "  200.00"}, {}},
        {{Filtre::Khi2, 2, "", ""}, {"  150.00", "  105.20", "   12.50", "    8.00", "    2.71"}},
        {{Filtre::Effectif, 0, "  2", ""}, {"    2.71", "   12.50"}},
        {{Filtre::Effectif, 1, "", "  10"}, {"    2.71", "   12.50", "    8.00"}},
        {{Filtre::Type, 1, "", ""}, {"   12.50", "    8.00", "    2.71"}},
        {{Filtre::Type, 2, "", ""}, {"  105.20", "  150.00"}},
    };
    for (const Cas& c : cas) {
        // filtrerFormes reorders the vector it receives, so every case needs a fresh one.
        std::vector<M> chaine = classe();
        const std::vector<M> l = filtrerFormes(chaine, c.choix);
        // Filter times ten plus item gives each case its own number, as long as items stay below
        // ten.
        SCOPED_TRACE(static_cast<int>(c.choix.filtre) * 10 + c.choix.item);
        EXPECT_EQ(khi2s(l), c.khi2);
    }
    // After a type filter the master chain holds the marked forms first.
    std::vector<M> chaine = classe();
    // The returned list is ignored, since only the reordering of the argument matters here.
    filtrerFormes(chaine, {Filtre::Type, 0, "", ""});
    EXPECT_EQ(chaine[0].marque, '*');
    EXPECT_EQ(chaine[1].marque, '*');
    EXPECT_EQ(chaine[4].marque, ' ');
}

}  // namespace
