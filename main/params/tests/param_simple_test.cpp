// The simplified form's mapping between its controls and the plan, and its
// help panel.

#include "main/params/param_simple.h"

#include <gtest/gtest.h>

using namespace param;
using C = Classification;

namespace {

PlanAnalyse standard() {
    PlanAnalyse p;
    PlanStandard(p);
    p.DossierCorpus = "/corpus/";
    p.FichierCorpus = "c.txt";
    return p;
}

// A plan far from the standard one in every step, so that what the form
// writes and what it leaves show.
PlanAnalyse particulier() {
    PlanAnalyse p = standard();
    p.A11 = 2;
    p.A13 = 1;
    p.A31 = 7;
    p.A33 = 40;
    p.OperationA1 = 0;
    p.OperationA2 = 0;
    p.OperationA3 = 0;
    p.B12 = 9;
    p.B21 = 5;
    p.B22 = 0;
    p.B23 = 4;
    p.TablesCDH = {1, 0, 1, 0, 0, 0, 0, 0};
    p.B31 = 12;
    p.C12 = "*sexe_f";
    p.CodeTraitement = "v";
    p.C21 = "2.5";
    p.C35 = 3;
    p.D31 = 8;
    p.D42 = "4";
    p.OptionD4 = 0;
    p.OperationC3 = 0;
    return p;
}

ControlesSimples controles(C kind) {
    ControlesSimples c;
    c.etapeA = c.etapeB = c.etapeC = c.etapeD = true;
    c.paragUce = false;
    c.lemme = true;
    c.b16 = "0";
    c.classification = kind;
    c.c12 = kind == C::CD ? "121" : "111";
    c.operationsD = {true, true, true, false, false};
    return c;
}

}  // namespace

TEST(FormeSimpleTransfert, EachKindOfClassification) {
    struct Cas {
        C kind;
        int b21, b22;
        std::array<int, 8> tables;
        const char* code;
        const char* c21;
    };
    // From a plan of no kind (B21 = 5, B22 = 0): the kind's rows are set.
    const Cas cas[] = {
        {C::CD, 2, 2, {1, 1, 1, 0, 0, 0, 0, 0}, "d", "0"},
        {C::CSI, 3000, 0, {1, 0, 1, 0, 0, 0, 0, 0}, "s", "3.8"},
        {C::CSE, 1, 0, {1, 0, 1, 0, 0, 0, 0, 0}, "s", "0"},
    };
    for (const auto& k : cas) {
        PlanAnalyse p = particulier();
        p.C12 = "121";  // a classification's: no cross-sort's settings to take back
        p.CodeTraitement = "d";
        p.C11 = 5;
        const PlanAnalyse avant = p;
        ControlesSimples c = controles(k.kind);
        c.c12 = "125";  // typed after the click: kept
        c.b16 = "30";
        ASSERT_FALSE(AppliquerControlesSimples(c, p));

        // The kind's rows and the controls' own values; every other
        // setting of steps B to D, which the form does not show, as the
        // plan had it (B12, B23, B31, C11, C35, D31, D42...).
        PlanAnalyse attendu = avant;
        attendu.A12 = 0;
        attendu.OperationA2 = 1;
        attendu.A21 = 3;
        attendu.A22 = 0;
        attendu.B21 = k.b21;
        attendu.B22 = k.b22;
        attendu.TablesCDH = k.tables;
        attendu.CodeTraitement = k.code;
        attendu.C21 = k.c21;
        attendu.C12 = "125";
        attendu.B16 = 30;
        attendu.EtapeA = attendu.EtapeB = attendu.EtapeC = attendu.EtapeD = 1;
        attendu.OperationD1 = attendu.OperationD2 = attendu.OperationD3 = 1;
        attendu.OperationD4 = attendu.OperationD5 = 0;
        EXPECT_EQ(p, attendu) << static_cast<int>(k.kind);
    }
}

// The kind that the plan has already: its unit lengths and chi-square stay.
TEST(FormeSimpleTransfert, TheSameKindKeepsItsLengths) {
    struct Cas {
        C kind;
        int b21, b22;
        const char* c21;
    };
    const Cas cas[] = {{C::CD, 3, 7, "2.5"}, {C::CSI, 3000, 0, "5"}, {C::CSE, 1, 0, "2.5"}};
    for (const auto& k : cas) {
        PlanAnalyse p = standard();
        p.B21 = k.b21;
        p.B22 = k.b22;
        p.C21 = k.c21;
        p.C11 = 5;
        p.TablesCDH[1] = k.b22 != 0 ? 1 : 0;
        const PlanAnalyse avant = p;
        ASSERT_FALSE(AppliquerControlesSimples(controles(k.kind), p));
        EXPECT_EQ(p.B21, avant.B21);
        EXPECT_EQ(p.B22, avant.B22);
        EXPECT_EQ(p.C21, avant.C21);
        EXPECT_EQ(p.TablesCDH, avant.TablesCDH);
        EXPECT_EQ(p.C11, 5);
    }
}

TEST(FormeSimpleTransfert, StepAChoices) {
    struct Cas {
        bool paragUce, lemme;
        int a1, a12, a2, a21, a22;
    };
    // The plan starts with A1 and A2 off, A12 = 1, A21 = 3, A22 = 4.
    const Cas cas[] = {
        {true, true, 1, 3, 1, 3, 0},
        {false, false, 0, 0, 0, 0, 5},
        {true, false, 1, 3, 0, 0, 5},
        {false, true, 0, 0, 1, 3, 0},
    };
    for (const auto& k : cas) {
        PlanAnalyse p = standard();
        p.OperationA1 = p.OperationA2 = 0;
        p.A12 = 1;
        p.A22 = 4;
        ControlesSimples c = controles(C::CD);
        c.etapeA = false;  // the choices of step A are written all the same
        c.paragUce = k.paragUce;
        c.lemme = k.lemme;
        ASSERT_FALSE(AppliquerControlesSimples(c, p));
        EXPECT_EQ(p.OperationA1, k.a1);
        EXPECT_EQ(p.A12, k.a12);
        EXPECT_EQ(p.OperationA2, k.a2);
        EXPECT_EQ(p.A21, k.a21);
        EXPECT_EQ(p.A22, k.a22);
        EXPECT_EQ(p.EtapeA, 0);
    }
}

TEST(FormeSimpleTransfert, WithoutAKindOnlyTheControlsValuesChange) {
    for (bool etapeB : {false, true}) {
        PlanAnalyse p = particulier();
        ControlesSimples c = controles(etapeB ? C::Aucune : C::CSI);
        c.etapeB = etapeB;
        c.etapeD = false;
        c.c12 = "*sexe_h";
        c.b16 = "1500";
        c.operationsD = {false, true, false, true, true};
        ASSERT_FALSE(AppliquerControlesSimples(c, p));
        PlanAnalyse attendu = particulier();
        attendu.A12 = 0;
        attendu.OperationA2 = 1;
        attendu.A21 = 3;
        attendu.A22 = 0;
        attendu.C12 = "*sexe_h";
        attendu.B16 = 1500;
        attendu.EtapeB = etapeB ? 1 : 0;
        attendu.EtapeD = 0;
        attendu.OperationD1 = 0;
        attendu.OperationD2 = 1;
        attendu.OperationD3 = 0;
        attendu.OperationD4 = 1;
        attendu.OperationD5 = 1;
        EXPECT_EQ(p, attendu) << etapeB;
        EXPECT_EQ(p.CodeTraitement, "v");
    }
}

TEST(FormeSimpleTransfert, BadB16LeavesThePlanWhole) {
    // The range of the expert form: the stages take no other value.
    const std::pair<const char*, const char*> cas[] = {
        // In the form's own words: the field's label, never the code.
        {"", "Vous devez saisir un nombre pour le « Nombre d'occurrences par u.c.e. »"},
        {"x", "Vous devez saisir un nombre pour le « Nombre d'occurrences par u.c.e. »"},
        {"-", "Vous devez saisir un nombre pour le « Nombre d'occurrences par u.c.e. »"},
        {"1 2", "Vous devez saisir un nombre pour le « Nombre d'occurrences par u.c.e. »"},
        {"1501", "Le « Nombre d'occurrences par u.c.e. » doit être inférieur ou égal à 1500"},
        {"2000", "Le « Nombre d'occurrences par u.c.e. » doit être inférieur ou égal à 1500"},
        {"-7", "Le « Nombre d'occurrences par u.c.e. » doit être supérieur ou égal à 0"},
    };
    for (const auto& [b16, message] : cas) {
        PlanAnalyse p = particulier();
        const PlanAnalyse avant = p;
        ControlesSimples c = controles(C::CSE);
        c.b16 = b16;
        auto refus = AppliquerControlesSimples(c, p);
        ASSERT_TRUE(refus) << b16;
        EXPECT_EQ(refus->message, message);
        EXPECT_EQ(refus->parametre, IndexParametre("B16"));
        EXPECT_EQ(p, avant);
    }
    // An identifier that the plan file cannot hold changes nothing either.
    PlanAnalyse p = particulier();
    const PlanAnalyse avant = p;
    ControlesSimples c = controles(C::CD);
    c.c12 = "";
    auto refus = AppliquerControlesSimples(c, p);
    ASSERT_TRUE(refus);
    EXPECT_EQ(refus->parametre, -1);
    EXPECT_EQ(p, avant);
}

TEST(FormeSimpleChargement, ControlsFromThePlan) {
    struct Cas {
        int a12, a21, a22, b21, b22;
        C avant;
        bool paragUce, lemme;
        C kind;
    };
    const Cas cas[] = {
        {3, 3, 0, 2, 2, C::Aucune, true, true, C::CD},
        {1, 3, 4, 3000, 0, C::Aucune, false, false, C::CSI},
        {0, 2, 0, 1, 0, C::CD, false, false, C::CSE},
        {0, 3, 0, 3000, 7, C::CSE, false, true, C::CD},  // both non-zero: double
        {0, 3, 0, 0, 0, C::Aucune, false, true, C::Aucune},
        {0, 3, 0, 0, 0, C::CSI, false, true, C::CSI},  // no match: buttons as they were
        {0, 3, 0, 5, 0, C::CD, false, true, C::CD},
        {0, 3, 0, 0, 4, C::CSE, false, true, C::CSE},
    };
    for (const auto& k : cas) {
        PlanAnalyse p = standard();
        p.A12 = k.a12;
        p.A21 = k.a21;
        p.A22 = k.a22;
        p.B21 = k.b21;
        p.B22 = k.b22;
        const ControlesSimples c = ControlesSimplesDuPlan(p, k.avant);
        EXPECT_EQ(c.paragUce, k.paragUce) << k.a12;
        EXPECT_EQ(c.lemme, k.lemme) << k.a21 << " " << k.a22;
        EXPECT_EQ(c.classification, k.kind) << k.b21 << " " << k.b22;
    }

    PlanAnalyse p = standard();
    p.EtapeC = 0;
    p.EtapeD = 2;
    p.OperationD4 = 1;
    p.B16 = 25;
    p.C12 = "\xe9l\xe8ve";
    const ControlesSimples c = ControlesSimplesDuPlan(p, C::Aucune);
    EXPECT_TRUE(c.etapeA);
    EXPECT_FALSE(c.etapeC);
    EXPECT_FALSE(c.etapeD);
    EXPECT_EQ(c.operationsD, (std::array<bool, 5>{true, true, true, true, false}));
    EXPECT_EQ(c.b16, "25");
    EXPECT_EQ(c.c12, "élève");
    EXPECT_STREQ(IdentifiantDe(C::CD), "121");
    EXPECT_STREQ(IdentifiantDe(C::CSI), "111");
    EXPECT_STREQ(IdentifiantDe(C::CSE), "111");
}

TEST(FormeSimpleAide, GroupsAndKeys) {
    struct Cas {
        const char* cle;
        const char* titre;
    };
    const Cas cas[] = {
        {"A", "Etape A : Lecture et calcul des dictionnaires"},
        {"uce", "Etape A : Lecture et calcul des dictionnaires"},
        {"lemme", "Etape A : Lecture et calcul des dictionnaires"},
        {"B16", "Etape B : Définition des u.c.e., classification"},
        {"CSE", "Etape B : Définition des u.c.e., classification"},
        {"C12", "Etape C : Description des classes, A.F.C."},
        {"D3", "Etape D : Calculs complémentaires"},
    };
    for (const auto& k : cas) {
        auto a = AideSimpleDe(k.cle);
        ASSERT_TRUE(a) << k.cle;
        EXPECT_EQ(a->titre, k.titre);
        EXPECT_TRUE(a->titreRouge);
        EXPECT_EQ(a->titre2, "Case cochée     : Etape effectuée;\n");
    }
    EXPECT_EQ(AideSimpleDe("B")->sousTitre, "Case décochée : Etape non effectuée.\n\n\n");
    EXPECT_EQ(
        AideSimpleDe("D")->aide,
        "Chaque case à cocher correspond à une opération :\n\n\n"
        "Opération D1 : Sélection des u.c.e par classe;\n\n"
        "Opération D2 : Recherche des segments répétés \n                        'maximaux';\n\n"
        "Opération D3 : Classification Ascendante Hiérarchique \n                        par classe;\n\n"
        "Opération D4 : Calcul des concordances;\n\n"
        "Opération D5 : Exportation des sous-corpus associés \n                        aux classes.");
    EXPECT_EQ(AideSimpleDe("A")->aide.substr(0, 46), "Prendre les lignes du texte comme u.c.e si :\n\n");
    EXPECT_FALSE(AideSimpleDe("Uce"));  // keys are exact
    EXPECT_FALSE(AideSimpleDe("A1"));
    EXPECT_FALSE(EntreeCacheAide("C12"));
    EXPECT_FALSE(EntreeCacheAide("D3"));
    EXPECT_TRUE(EntreeCacheAide("D4"));
}

TEST(FormeSimpleAide, HidingRules) {
    PanneauAideSimple p;

    // "uce" keeps the title's initial plain style; any other help makes it bold.
    p.boutonDroit("uce");
    EXPECT_TRUE(p.visible);
    EXPECT_FALSE(p.titreGras);
    p.boutonDroit("lemme");
    EXPECT_TRUE(p.titreGras);
    p.boutonDroit("uce");
    EXPECT_TRUE(p.titreGras);

    // Same group, other key: hidden.
    p.boutonDroit("lemme");
    p.entree("uce");
    EXPECT_FALSE(p.visible);

    // Controls without the rule never hide it.
    p.boutonDroit("D3");
    p.entree("D3");
    EXPECT_TRUE(p.visible);
    p.entree("C12");
    EXPECT_TRUE(p.visible);
    p.entree("D4");
    EXPECT_FALSE(p.visible);

    // A background click empties the panel and leaves it shown; the next
    // entry into a control with the rule hides it.
    p.boutonDroit("CD");
    p.clicFond();
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.cle, "");
    EXPECT_EQ(p.texte, TexteAide{});
    p.entree("A");
    EXPECT_FALSE(p.visible);
}
