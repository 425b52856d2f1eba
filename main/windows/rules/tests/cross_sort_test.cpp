// The rules of the cross-sort set-up: the lists read from "A3_Tri", the
// filter and the search of the forms grid, the chosen item, the list files
// and the plan of a cross-sort.

#include "main/windows/rules/cross_sort.h"
#include "platform/files.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

using tvr::testing::TempFolder;
using tvr::testing::readFile;

namespace fs = std::filesystem;

namespace {

// A line of "A3_Tri": the form on 20 columns, count, number, type and key.
std::string ligne(const std::string& forme, int effectif, int numero, char type = 'r', char cle = 'N') {
    std::string f = forme;
    f.resize(20, ' ');
    char champs[32];
    std::snprintf(champs, sizeof champs, "%4d%4d%c   %c ", effectif, numero, type, cle);
    return f + champs + "\r\n";
}

std::vector<std::string> noms(const std::vector<EntreeTri>& l) {
    std::vector<std::string> n;
    for (const auto& e : l) n.push_back(e.forme + "=" + std::to_string(e.effectif));
    return n;
}

std::string vingt(std::string t) {
    t.resize(20, ' ');
    return t;
}

const std::string kA3Tri = ligne("*age_3", 7, 1, 's', 's') + ligne("*sexe_f", 12, 2, 's', 's') +
                           ligne("*sexe_m", 30, 3, 's', 's') + ligne("*sujet", 5, 4, 's', 's') +
                           ligne("chat", 7, 5) + ligne("maison", 30, 6) + "\n";

}  // namespace

TEST(LireA3Tri, BuildsTheFourLists) {
    const ListesTri l = AnalyserA3Tri(kA3Tri);
    EXPECT_EQ(noms(l.formes), (std::vector<std::string>{vingt("*age_3") + "=7", vingt("*sexe_f") + "=12",
                                                        vingt("*sexe_m") + "=30", vingt("*sujet") + "=5",
                                                        vingt("chat") + "=7", vingt("maison") + "=30"}));
    // Equal counts come in the reverse of the file's order.
    EXPECT_EQ(
        noms(l.formesEffectif),
        (std::vector<std::string>{vingt("maison") + "=30", vingt("*sexe_m") + "=30", vingt("*sexe_f") + "=12",
                                  vingt("chat") + "=7", vingt("*age_3") + "=7", vingt("*sujet") + "=5"}));
    // One entry per variable, its count the sum of its modalities; a starred
    // word without "_" is a variable of its whole 20 characters and "_".
    EXPECT_EQ(noms(l.variables), (std::vector<std::string>{"*age_=7", "*sexe_=42", vingt("*sujet") + "_=5"}));
    EXPECT_EQ(noms(l.variablesEffectif),
              (std::vector<std::string>{"*sexe_=42", "*age_=7", vingt("*sujet") + "_=5"}));
    EXPECT_EQ(l.formes[1].numero, "   2");
    EXPECT_EQ(l.formes[1].typeCle, "s   s ");
}

TEST(LireA3Tri, AMissingFileGivesNothing) {
    EXPECT_FALSE(LireA3Tri("/nonexistent/A3_Tri").has_value());
    const ListesTri vide = AnalyserA3Tri("");
    EXPECT_TRUE(vide.formes.empty());
    EXPECT_TRUE(vide.variables.empty());
}

TEST(FiltrerFormes, ByTheVariableChosen) {
    const ListesTri l = AnalyserA3Tri(kA3Tri);
    struct Case {
        const char* variable;
        std::size_t montrees;
        FormesMontrees::Libelle libelle;
    };
    const Case cases[] = {
        {"Toutes les formes", 6, FormesMontrees::ListeDesFormes},
        {"", 0, FormesMontrees::ListeDesFormes},
        {"*sexe_", 2, FormesMontrees::Modalites},
        // Nothing listed: no variable named over the empty grid.
        {"Variables", 0, FormesMontrees::ListeDesFormes},
        {"*sujet                _", 0, FormesMontrees::ListeDesFormes},  // longer than any form text
    };
    for (const Case& c : cases) {
        const FormesMontrees m = FiltrerFormes(l.formes, c.variable);
        EXPECT_EQ(m.entrees.size(), c.montrees) << c.variable;
        EXPECT_EQ(m.libelle, c.libelle) << c.variable;
    }
    EXPECT_EQ(FiltrerFormes(l.formes, "*sexe_").entrees[1]->forme, vingt("*sexe_m"));
    EXPECT_EQ(FiltrerFormes({}, "").libelle, FormesMontrees::ListeDesFormes);
}

TEST(LigneRecherche, MovesDownWhileTheCellIsSmaller) {
    const std::vector<std::string> avecVides = {"Formes", "*sexe_f", "chat", "maison", "", ""};
    const std::vector<std::string> pleine = {"Formes", "chat", "maison"};
    struct Case {
        const std::vector<std::string>* cellules;
        const char* texte;
        int ligne;
    };
    const Case cases[] = {
        {&avecVides, "", 0},      {&avecVides, "A", 0},  {&avecVides, "Fo", 0},
        {&avecVides, "*", 0},     {&avecVides, "b", 2},  {&avecVides, "chat", 2},
        {&avecVides, "chats", 3}, {&avecVides, "zz", 1},  // beyond every form: row 1
        {&pleine, "zz", 2},       {&pleine, "m", 2},     {&pleine, "\xe9t\xe9", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(LigneRecherche(*c.cellules, c.texte), c.ligne) << c.texte;
}

TEST(ErreurElement, RefusesTitleRowsAndWhatCannotNameAFile) {
    const std::string rien = "Vous n'avez pas sélectionné de forme ou de variable";
    for (const char* e : {"", "Toutes les formes", "Variables", "Formes"}) {
        ASSERT_TRUE(ErreurElement(e).has_value()) << e;
        EXPECT_EQ(*ErreurElement(e), rien);
    }
    const std::vector<std::string> refuses = {
        "*dir_a/b", "a\\b", "..", "*x_..", "a\tb", "a\x7f", std::string("a\0b", 3)};
    for (const std::string& e : refuses) {
        ASSERT_TRUE(ErreurElement(e).has_value()) << e;
        EXPECT_NE(ErreurElement(e)->find("nom de fichier"), std::string::npos);
    }
    for (const char* e : {"*sexe_f", "maison", "*sexe_", "*sujet                _", "a.b", "\xe9t\xe9"}) {
        EXPECT_FALSE(ErreurElement(e).has_value()) << e;
    }
}

// A variable of one modality among the texts would make one class: Tvr_C1
// would stop on it. Counts do not matter, a modality twice in the file is
// one, and the message names the variable and its modality in UTF-8.
TEST(ErreurVariable, RefusesAVariableOfOneModality) {
    const ListesTri l = AnalyserA3Tri(kA3Tri + ligne("*age_3", 2, 7, 's', 's') + ligne("*lieu_\xe9t\xe9", 40, 8, 's', 's'));
    struct Case {
        std::string variable;
        const char* modalite;  // named in the refusal; null: accepted
    };
    const Case cases[] = {
        {"*sexe_", nullptr},
        {"*age_", "*age_3"},
        {"*lieu_", "*lieu_été"},
        {vingt("*sujet") + "_", "*sujet"},
        {"*absent_", nullptr},
    };
    for (const Case& c : cases) {
        const auto erreur = ErreurVariable(l, c.variable);
        ASSERT_EQ(erreur.has_value(), c.modalite != nullptr) << c.variable;
        if (!erreur) continue;
        EXPECT_NE(erreur->find("n'a qu'une modalité parmi les textes du corpus (" + std::string(c.modalite) + ")"),
                  std::string::npos)
            << *erreur;
    }
    EXPECT_EQ(*ErreurVariable(l, "*age_"),
              "La variable *age_ n'a qu'une modalité parmi les textes du corpus (*age_3) : un tri-croisé sur elle ne "
              "donnerait qu'une classe. Choisissez une variable qui a au moins deux modalités.");
}

class ListeCroisements : public ::testing::Test {
protected:
    TempFolder tmp;
};

TEST_F(ListeCroisements, AppendsTheIdentifierWithItsStarWrittenDollar) {
    const std::string f = tmp.path("c/&&_0/variables.txt");
    fs::create_directories(tmp.root() / "c/&&_0");
    EXPECT_EQ(IdentifiantCroisement("*sexe_"), "$sexe_");
    EXPECT_EQ(IdentifiantCroisement("a*b"), "a*b");
    EXPECT_TRUE(AjouterCroisement(f, "*sexe_"));
    EXPECT_TRUE(AjouterCroisement(f, "*sexe_"));
    EXPECT_TRUE(AjouterCroisement(f, "maison"));
    EXPECT_EQ(readFile(f), "$sexe_\r\n$sexe_\r\nmaison\r\n");
    EXPECT_FALSE(AjouterCroisement(tmp.path("absent/&&_0/formes.txt"), "x"));
    fsx::testing::fail_nth_replace(1);  // a full disk
    EXPECT_FALSE(AjouterCroisement(f, "jardin"));
    EXPECT_EQ(readFile(f), "$sexe_\r\n$sexe_\r\nmaison\r\n");
}

TEST(PlanTriCroise, SetsTheValuesOfACrossSort) {
    for (const bool complet : {false, true}) {
        PlanAnalyse p;
        p.OperationA2 = 0;
        p.B12 = 7;
        p.TablesCDH = {1, 0, 1, 0, 0, 0, 0, 0};
        p.C21 = "3";
        p.D33 = 9;
        p.OperationD4 = 1;
        PlanTriCroise(p, complet, "*sexe_");
        EXPECT_EQ(std::vector<int>({p.EtapeA, p.EtapeB, p.EtapeC, p.EtapeD}),
                  std::vector<int>({0, 0, 1, complet ? 1 : 0}));
        EXPECT_EQ(std::vector<int>({p.OperationC1, p.OperationC2, p.OperationC3, p.OperationD1, p.OperationD2,
                                    p.OperationD3, p.OperationD4, p.OperationD5}),
                  std::vector<int>({1, 1, 0, 1, 1, 1, 0, 0}));
        // Steps A and B keep their operations and parameters.
        EXPECT_EQ(p.OperationA2, 0);
        EXPECT_EQ(p.B12, 7);
        EXPECT_EQ(p.TablesCDH, (std::array<int, 8>{1, 0, 1, 0, 0, 0, 0, 0}));
        // The plan file names the identifier with "$" for its star.
        const std::vector<std::string> lignes = LignesPlan(p);
        EXPECT_EQ(lignes[15], "C1   1   $sexe_");
        EXPECT_EQ(lignes[16], "C2   0   2");
        EXPECT_EQ(lignes[17], "C3   0   0   1   1   1   2");
        EXPECT_EQ(lignes[18], "D1   0   2   2");
        EXPECT_EQ(lignes[20], "D3   5   a   2");
        EXPECT_EQ(lignes[21], "D4   1  -2   1");
        EXPECT_EQ(lignes[22], "D5   0   0");
    }
}
