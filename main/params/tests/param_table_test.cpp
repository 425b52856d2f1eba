// The tables of the expert parameter form: the parameters bound to their plan
// fields, the places of the fields, the enabling rule and the help panel.

#include "main/params/param_table.h"
#include "main/params/param_validation.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace param;

namespace {

PlanAnalyse standard() {
    PlanAnalyse p;
    PlanStandard(p);
    return p;
}

}  // namespace

// Checks the binding in two ways: against the expected standard values, then by changing one
// member at a time. The second pass is needed because many standard values are equal, such as the
// zeros, and two swapped fields could pass the first.
TEST(TableParametres, EachFieldShowsItsOwnPlanValue) {
    // The standard plan, parameter by parameter in the order of the form: a
    // field bound to the wrong plan member shows up here.
    const char* const attendus[] = {"1", "0", "0",   "3", "0", "1", "1", "0",  "0", "4", "0", "1",
                                    "1", "0", "1",   "2", "2", "0", "0", "0",  "0", "0", "0", "10",
                                    "4", "0", "121", "0", "2", "0", "0", "1",  "1", "1", "2", "0",
                                    "2", "2", "0",   "5", "a", "2", "1", "-2", "0", "0"};
    // The expected values follow the order of Parametres(): index 13 is B16, shown as "0". A
    // parameter inserted in the table needs its value at the same place in this list.
    const auto& ps = Parametres();
    ASSERT_EQ(ps.size(), 46u);
    // Fatal on purpose: the loop below indexes both lists with the same i and would run past the
    // shorter one.
    ASSERT_EQ(std::size(attendus), ps.size());
    const PlanAnalyse p = standard();
    for (std::size_t i = 0; i < ps.size(); ++i) EXPECT_EQ(TexteDuPlan(ps[i], p), attendus[i]) << ps[i].nom;

    // Distinct members: a change of one parameter shows in its field alone.
    for (std::size_t i = 0; i < ps.size(); ++i) {
        // A fresh copy for each parameter, so that one change never adds to another. Neither 7777
        // nor "zz" is among the standard values, so the altered field is bound to show a
        // difference.
        PlanAnalyse q = p;
        if (ps[i].entier)
            q.*(ps[i].entier) = 7777;
        else
            q.*(ps[i].texte) = "zz";
        for (std::size_t j = 0; j < ps.size(); ++j) {
            // The text must differ exactly on the diagonal. A difference where i and j are not
            // equal means two fields share a member; none where they are equal means the field
            // shows something else.
            EXPECT_EQ(TexteDuPlan(ps[j], q) != TexteDuPlan(ps[j], p), i == j)
                << ps[i].nom << " " << ps[j].nom;
        }
    }
}

// Walks the table once in order, checking each row against its operation and its predecessor, and
// counts the kinds of parameters to compare with fixed totals at the end. Adding a parameter or
// changing its rule means updating those totals.
TEST(TableParametres, NamesOperationsAndChecks) {
    const auto& ps = Parametres();
    std::set<std::string> noms;
    int frappe = 0, sortie = 0, textes = 0;
    int rangAttendu = 0, operationPrecedente = 0;
    for (const auto& p : ps) {
        noms.insert(p.nom);
        const auto& op = Operations()[static_cast<std::size_t>(p.operation)];
        // The name starts with the code of its operation, and the fields of one
        // operation follow each other in its row.
        EXPECT_EQ(std::string(p.nom).substr(0, 2), op.code) << p.nom;
        // The rank restarts at 0 when the operation changes, so A11, A12 and A13 must have ranks
        // 0, 1 and 2. Rows of one operation split by another would fail, as the count would
        // restart in the middle.
        if (p.operation != operationPrecedente) rangAttendu = 0;
        EXPECT_EQ(p.rang, rangAttendu++) << p.nom;
        operationPrecedente = p.operation;
        // Exactly one of the two member pointers is set; both null or both set fails. The other
        // tests rely on it when they pick the integer or the text member by testing entier alone.
        EXPECT_NE(p.entier == nullptr, p.texte == nullptr) << p.nom;
        if (p.texte) ++textes;
        if (p.regle.surFrappe) ++frappe;
        if (p.regle.lecture != Lecture::Texte) ++sortie;
    }
    // The set drops duplicates, so a size of 46 also proves that the names are distinct.
    EXPECT_EQ(noms.size(), 46u);
    EXPECT_EQ(textes, 7);
    EXPECT_EQ(frappe, 36);
    // Only one parameter of the 46 is read as plain text, while seven are stored as text: at least
    // six text members therefore hold something that is read as a number.
    EXPECT_EQ(sortie, 45);
    EXPECT_EQ(IndexParametre("B16"), 13);
    EXPECT_EQ(IndexParametre("X99"), -1);
    EXPECT_EQ(IndexOperation("D5"), 13);
    EXPECT_EQ(IndexEtape("C"), 2);
}

// The samples cover the grid: columns are 35 apart and rows of one step 20 apart. A33, third field
// of the third row, is at 192 + 2 * 35 = 262 and 96 + 2 * 20 = 136. C12 is the exception in width:
// 173 is four columns of 35 plus one field of 33, so it ends at 400, as C36 does.
TEST(TableParametres, PlacesOfTheFields) {
    struct Cas {
        const char* nom;
        Place place;
    };
    const Cas cas[] = {
        {"A11", {192, 96, 33, 18}},  {"A33", {262, 136, 33, 18}},  {"B17", {402, 192, 33, 18}},
        {"B28", {437, 212, 33, 18}}, {"C12", {227, 288, 173, 18}}, {"C36", {367, 328, 33, 18}},
        {"D21", {192, 404, 33, 18}}, {"D52", {227, 464, 33, 18}},
    };
    for (const auto& c : cas) {
        const Place p = PlaceDuChamp(Parametres()[static_cast<std::size_t>(IndexParametre(c.nom))]);
        EXPECT_EQ(p.gauche, c.place.gauche) << c.nom;
        EXPECT_EQ(p.haut, c.place.haut) << c.nom;
        EXPECT_EQ(p.largeur, c.place.largeur) << c.nom;
        EXPECT_EQ(p.hauteur, c.place.hauteur) << c.nom;
    }
}

TEST(TableParametres, EnablingFollowsStepAndOperation) {
    std::array<bool, kNombreEtapes> etapes{true, false, true, true};
    std::array<bool, kNombreOperations> operations{};
    // Everything is ticked first, so that a disabled control can only come from the step or the
    // operations cleared here.
    operations.fill(true);
    operations[static_cast<std::size_t>(IndexOperation("C2"))] = false;
    operations[static_cast<std::size_t>(IndexOperation("B1"))] = false;  // under a cleared step
    const Activation a = ActivationDe(etapes, operations);
    for (std::size_t o = 0; o < operations.size(); ++o) {
        // C2 is unticked yet must stay enabled, or the user could not tick it again; only the
        // cleared step B disables its operations.
        EXPECT_EQ(a.operations[o], Operations()[o].code[0] != 'B') << Operations()[o].code;
    }
    for (std::size_t i = 0; i < Parametres().size(); ++i) {
        const std::string nom = Parametres()[i].nom;
        // A parameter needs both its step and its operation ticked: those of C2 go with their
        // operation, and those of B2 go although B2 itself is ticked.
        const bool attendu = nom[0] != 'B' && nom.substr(0, 2) != "C2";
        EXPECT_EQ(a.parametres[i], attendu) << nom;
    }
}

// Takes one key of each sort, since the styles differ: a step has a red title and a plain second
// line, an operation has both red and bold, a parameter has neither. Line breaks and runs of
// blanks belong to the expected texts, as they align the continuation lines.
TEST(AideParametres, TextsOfSomeControls) {
    auto a = AideDe("A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->titre, "Etape A : Lecture et calcul des dictionnaires");
    EXPECT_EQ(a->titre2, "Case cochée     : Etape effectuée;");
    EXPECT_EQ(a->sousTitre, "Case décochée : Etape non effectuée.");
    EXPECT_EQ(a->aide,
              "Opération A1 : Préparation du texte et premier \n                        découpage;\n\n"
              "Opération A2 : Recherche du vocabulaire et \n                        lemmatisation;\n\n"
              "Opération A3 : Calcul du dictionnaire des formes \n                        réduites.");
    EXPECT_TRUE(a->titreRouge);
    EXPECT_FALSE(a->titre2Gras);

    auto d2 = AideDe("D2");
    ASSERT_TRUE(d2);
    EXPECT_EQ(d2->titre, "Etape D : Calculs complémentaires");
    EXPECT_EQ(d2->titre2, "Opération D2");
    EXPECT_EQ(d2->sousTitre, "Recherche des segments répétés 'maximaux'");
    EXPECT_EQ(
        d2->aide,
        "Case cochée     : Opération effectuée;\nCase décochée : Opération non effectuée.\n\n\n\n"
        "Paramètre D21 : Fréquence minimale d'un couple de \n                           forme retenu.\n\n");
    EXPECT_TRUE(d2->titreRouge);
    EXPECT_TRUE(d2->titre2Gras);

    auto b16 = AideDe("B16");
    ASSERT_TRUE(b16);
    EXPECT_EQ(b16->titre, "Opération B1 : Définition et sélection des u.c.e.");
    EXPECT_EQ(b16->titre2, "Paramètre B16");
    EXPECT_EQ(b16->sousTitre, "Nombre d'occurrences pour définir une u.c.e.");
    EXPECT_NE(b16->aide.find("Valeur comprise entre 2 et 1500."), std::string::npos);
    EXPECT_FALSE(b16->titreRouge);
    EXPECT_FALSE(b16->titre2Gras);

    auto d11 = AideDe("D11");
    ASSERT_TRUE(d11);
    EXPECT_EQ(d11->sousTitre, "Khi2 d'association minimal pour l'association d'une \nclasse");
    EXPECT_EQ(AideDe("D21")->titre, "Opération D2 : Segments répétés ");
    EXPECT_EQ(AideDe("B27")->sousTitre, "Nombre de formes analysées / u.c. pour DONN.7.");
    EXPECT_NE(AideDe("B27")->aide.find("DONN.7 n'est pas calculé;"), std::string::npos);
    // A key that names no control gives nothing, and so does an empty one.
    EXPECT_FALSE(AideDe("E"));
    EXPECT_FALSE(AideDe(""));
}

TEST(AideParametres, EveryControlHasHelpWithinThePanel) {
    std::vector<std::string> cles;
    for (const auto& e : Etapes()) cles.push_back(e.code);
    for (const auto& o : Operations()) cles.push_back(o.code);
    for (const auto& p : Parametres()) cles.push_back(p.nom);
    // The 46 parameters plus 18 steps and operations.
    ASSERT_EQ(cles.size(), 64u);
    for (const auto& cle : cles) {
        auto a = AideDe(cle);
        ASSERT_TRUE(a) << cle;
        EXPECT_FALSE(a->titre.empty() || a->titre2.empty() || a->sousTitre.empty() || a->aide.empty()) << cle;
        // Steps have keys of one character and operations of two; the limits below apply to
        // three-character keys, those of the parameters.
        if (cle.size() != 3) continue;
        // The bodies written for the fields: lines short enough for the panel,
        // the last item closed by a full stop.
        std::istringstream lignes(a->aide);
        std::string ligne;
        int nombre = 0;
        // Blank lines count towards the limit of 20, as they take up height in the panel too.
        while (std::getline(lignes, ligne)) {
            ++nombre;
            // Counted in characters, not in UTF-8 bytes.
            std::size_t caracteres = 0;
            // Continuation bytes have the form 10xxxxxx and are skipped. "é" is C3 A9: C3 masked
            // gives C0 and counts, A9 masked gives 80 and does not, so the letter counts once.
            for (unsigned char c : ligne) caracteres += (c & 0xC0) != 0x80;
            EXPECT_LE(caracteres, 56u) << cle << ": " << ligne;
        }
        EXPECT_LE(nombre, 20) << cle;
        EXPECT_EQ(a->aide.back(), '.') << cle;
    }
}

// Follows one panel through a sequence of events, so each step depends on the state left by the
// one before. Leaving for another control only hides the panel, while a click on the background or
// a load also clears its key.
TEST(AideParametres, PanelStates) {
    PanneauAide p;
    EXPECT_FALSE(p.visible);

    p.boutonDroit("B16");
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.cle, "B16");
    EXPECT_EQ(p.texte.titre2, "Paramètre B16");

    p.entree("B16");  // the control of the help itself
    EXPECT_TRUE(p.visible);
    p.entree("B17");
    EXPECT_FALSE(p.visible);
    EXPECT_EQ(p.cle, "B16");
    EXPECT_EQ(p.texte.titre2, "Paramètre B16");  // texts kept while hidden
    p.entree("B16");                             // back: stays hidden
    EXPECT_FALSE(p.visible);

    // The panel is hidden with B16 at this point, so an unknown key must neither show it nor
    // replace the key it kept.
    p.boutonDroit("CheckZ");  // no such control: nothing changes
    EXPECT_FALSE(p.visible);
    EXPECT_EQ(p.cle, "B16");

    p.boutonDroit("C");
    p.boutonDroit("A1");  // a second help replaces the first entirely
    // The whole text is compared, styles included, so nothing of the step's help may remain under
    // the operation's.
    EXPECT_EQ(p.texte, *AideDe("A1"));

    p.clicFond();
    EXPECT_FALSE(p.visible);
    EXPECT_EQ(p.cle, "");
    EXPECT_EQ(p.texte, TexteAide{});

    // Shown again first, so that the load has a visible panel and a key to clear.
    p.boutonDroit("D");
    p.chargement();
    EXPECT_FALSE(p.visible);
    EXPECT_EQ(p.cle, "");
}
