// The checks of the parameter fields and the transfer of the form's controls
// into the plan.

#include "main/params/param_validation.h"
#include "main/params/param_simple.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>

using namespace param;

namespace {

// nom must be a field name that IndexParametre knows, since its result directly indexes
// Parametres().
const Parametre& par(const char* nom) {
    const int i = IndexParametre(nom);
    EXPECT_GE(i, 0) << nom;
    return Parametres()[static_cast<std::size_t>(i)];
}

// Each call fills a plan of its own, so what one test changes cannot reach another.
PlanAnalyse standard() {
    PlanAnalyse p;
    PlanStandard(p);
    return p;
}

}  // namespace

// Blanks and one sign are accepted before the digits, but nothing after them: "  7" gives 7 while
// "7 " is refused. The two limits of a 32-bit int are read, and one step past the upper one is
// refused instead of wrapping round.
TEST(Conversions, Integers) {
    struct Cas {
        const char* texte;
        // Empty when the text must be refused, which keeps a refusal apart from a valid 0.
        std::optional<int> valeur;
    };
    const Cas cas[] = {
        {"0", 0},
        {"12", 12},
        {"  7", 7},
        {"-5", -5},
        {"+3", 3},
        {"", {}},
        {"-", {}},
        {" ", {}},
        {"7 ", {}},
        {"1a", {}},
        {"1.0", {}},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", {}},
        {"99999999999999999999", {}},
    };
    // The quotes in the failure text make blanks and the empty string visible.
    for (const auto& c : cas) EXPECT_EQ(LireEntier(c.texte), c.valeur) << "'" << c.texte << "'";
}

// Looser than the integer reading: blanks may stand on both sides, the comma counts as the decimal
// point and an exponent is allowed. Words such as "nan" and "inf", hexadecimal, and a number too
// large for a double such as "1e999" are refused.
TEST(Conversions, Decimals) {
    struct Cas {
        const char* texte;
        std::optional<double> valeur;
    };
    const Cas cas[] = {
        {"3.8", 3.8}, {"3,8", 3.8},  {" 12 ", 12}, {"-2", -2},  {"1e5", 100000}, {".5", 0.5},
        {"5.", 5},    {"1E-1", 0.1}, {"", {}},     {"-", {}},   {".", {}},       {"abc", {}},
        {"1e", {}},   {"1.2.3", {}}, {"nan", {}},  {"inf", {}}, {"1e999", {}},   {"0x10", {}},
    };
    // The doubles are compared exactly, so "1E-1" has to give the very double that the literal 0.1
    // gives.
    for (const auto& c : cas) EXPECT_EQ(LireDecimal(c.texte), c.valeur) << "'" << c.texte << "'";
}

TEST(Verification, TypedTextToMessage) {
    // "" in the last column: the text passes.
    struct Cas {
        const char* nom;
        const char* texte;
        // The same text can pass at one moment and be refused at another, so the moment is part of
        // each case.
        Moment moment;
        const char* message;
    };
    using enum Moment;
    // Several rows come in pairs that differ only by the moment. B31 shows it: "20" passes while
    // it is typed, but leaving the field reports the upper limit of 15. The messages are compared
    // word for word, so a change of wording has to be made here too.
    const Cas cas[] = {
        // A field emptied while typing passes in silence, not when it is left.
        {"A11", "", Frappe, ""},
        {"A11", "", Sortie, "Vous devez saisir un chiffre pour le paramètre A11"},
        {"A11", "3", Frappe, "Valeur incorrecte pour le paramètre A11"},
        {"A11", "2", Frappe, ""},
        {"A12", "3", Frappe, ""},
        {"A12", "4", Sortie, "Valeur incorrecte pour le paramètre A12"},
        {"A13", "x", Frappe, "Vous devez saisir un chiffre pour le paramètre A13"},
        {"A22", "9", Frappe, ""},
        {"A31", "0", Frappe, "A31 doit être supérieur à 0"},
        {"A31", "3001", Frappe, "A31 doit être inférieur ou égal à 3000"},
        {"A32", "0", Frappe, "A32 doit être supérieur à 0"},
        {"A33", "-5", Frappe, ""},
        {"A33", "3001", Sortie, "A33 doit être inférieur ou égal à 3000"},
        // B12 is checked only when it is left: "2" can be typed on the way to "25".
        {"B12", "2", Frappe, ""},
        {"B12", "2", Sortie, "B12 doit être supérieur ou égal à 4"},
        {"B12", "10000", Sortie, "B12 doit être inférieur ou égal à 9999"},
        {"B13", "-1", Frappe, "B13 doit être positif ou nul"},
        {"B14", "0", Frappe, "B14 doit être supérieur à 0"},
        {"B16", "-1", Frappe, "B16 doit être supérieur ou égal à 0"},
        {"B16", "1501", Frappe, "B16 doit être inférieur ou égal à 1500"},
        {"B17", "0", Frappe, ""},
        {"B17", "-1", Frappe, "B17 doit être supérieur à 0"},
        {"B21", "-", Frappe, "Vous devez saisir un nombre pour le paramètre B21"},
        {"B21", "0", Frappe, ""},
        {"B21", "-1", Frappe, "B21 doit être supérieur à 0"},
        {"B21", "3001", Frappe, "B21 doit être inférieur ou égal à 3000"},
        {"B28", "3000", Sortie, ""},
        {"B31", "20", Frappe, ""},
        {"B31", "20", Sortie, "B31 doit être inférieur ou égal à 15"},
        {"B31", "1", Sortie, "B31 doit être supérieur ou égal à 2"},
        {"B31", "15", Sortie, ""},
        {"B32", "3", Sortie, "B32 doit être supérieur ou égal à 4"},
        {"C11", "10000", Frappe, "C11 doit être inférieur ou égal à 9999"},
        {"C11", "9999", Frappe, ""},
        // C12 is checked by "Ok" alone.
        {"C12", "", Sortie, ""},
        {"C12", "", Ok, "Vous devez saisir un identificateur pour le paramètre C12"},
        {"C12", "121", Ok, ""},
        {"C12", "*sexe_f", Ok, ""},
        {"C12", "élève", Ok, ""},
        {"C12", " 121", Ok, ""},
        {"C12", "121 ", Ok, ""},
        {"C12", "   ", Ok, "Vous devez saisir un identificateur pour le paramètre C12"},
        {"C12", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", Ok, ""},
        {"C12", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", Ok,
         "C12 doit avoir au plus 51 caractères"},
        {"C12", "\xe2\x82\xac\xe2\x80\xa6", Ok, ""},  // "€…" exist in the code page
        {"C12", "\xe2\x86\x92", Ok, "Valeur incorrecte pour le paramètre C12"},  // "→" does not
        {"C21", " 12 ", Sortie, ""},
        {"C21", "3,8", Sortie, ""},
        {"C21", "abc", Sortie, "Vous devez saisir un nombre pour le paramètre C21"},
        {"C21", "1e5", Sortie, "C21 doit être inférieur ou égal à 9999"},
        {"C21", "-1", Sortie, "C21 doit être supérieur ou égal à 0"},
        {"C21", "abc", Frappe, ""},  // no check while typing
        {"C22", "3", Frappe, "Valeur incorrecte pour le paramètre C22"},
        {"C22", "x", Frappe, "Vous devez saisir un nombre pour le paramètre C22"},
        {"C34", "0", Sortie, "Valeur incorrecte pour le paramètre C34"},
        {"C35", "5", Frappe, ""},
        {"C36", "-", Frappe, "Vous devez saisir un chiffre pour le paramètre C36"},
        {"D11", "-0.5", Sortie, "D11 doit être supérieur ou égal à 0"},
        {"D11", "9999999", Sortie, ""},
        {"D12", "10000", Frappe, "D12 doit être inférieur ou égal à 9999"},
        {"D13", "-1", Frappe, "D13 doit être supérieur ou égal à 0"},
        {"D21", "-", Frappe, "Vous devez saisir un chiffre pour le paramètre D21"},
        {"D31", "10000", Frappe, "D31 doit être inférieur ou égal à 9999"},
        {"D32", "a", Sortie, ""},
        {"D32", "r", Sortie, ""},
        {"D32", "+", Sortie, ""},
        {"D32", "A", Sortie, "Valeur incorrecte pour le paramètre D32"},
        {"D32", "", Sortie, "Valeur incorrecte pour le paramètre D32"},
        {"D32", "A", Frappe, ""},
        {"D33", "-1", Frappe, "D33 doit être supérieur ou égal à 0"},
        {"D41", "2", Frappe, "Valeur incorrecte pour le paramètre D41"},
        {"D42", "-2", Sortie, ""},
        {"D42", "x", Sortie, "Vous devez saisir un chiffre pour le paramètre D42"},
        {"D51", "-3", Sortie, ""},
        {"D52", "9999", Sortie, ""},
        {"D52", "9999.5", Sortie, "D52 doit être inférieur ou égal à 9999"},
        {"D52", "-1", Sortie, "D52 doit être supérieur ou égal à 0"},
        // "Ok" checks like leaving, for every field.
        {"B12", "2", Ok, "B12 doit être supérieur ou égal à 4"},
        {"A11", "", Ok, "Vous devez saisir un chiffre pour le paramètre A11"},
    };
    for (const auto& c : cas) {
        // Verifier gives no message for a text that passes; value_or turns that into "", the mark
        // that the table uses.
        auto m = Verifier(par(c.nom), c.texte, c.moment);
        EXPECT_EQ(m.value_or(""), c.message)
            << c.nom << " '" << c.texte << "' " << static_cast<int>(c.moment);
    }
}

// TexteDuPlan does the reverse of the transfer: it turns a stored value into field text without
// applying the field's rule. Otherwise opening the form on an odd plan would already show
// something other than what the plan holds.
TEST(Verification, ValueGivenBackIsThePlansValue) {
    PlanAnalyse p = standard();
    p.B31 = 20;             // a stored value outside its rule is given back as it is
    p.C12 = "\xe9l\xe8ve";  // Windows-1252 in the plan, UTF-8 in the field
    p.D42 = "-2";
    EXPECT_EQ(TexteDuPlan(par("B31"), p), "20");
    // Bytes E9 and E8 of the plan come out as the two-byte UTF-8 forms of é and è.
    EXPECT_EQ(TexteDuPlan(par("C12"), p), "élève");
    EXPECT_EQ(TexteDuPlan(par("D42"), p), "-2");
    EXPECT_EQ(TexteDuPlan(par("A11"), p), "1");
}

// A tick stands for exactly 1. Any other stored number loads as unticked, and since an unticked
// box is stored as 0, loading and storing does not preserve such a flag.
TEST(Transfert, LoadMarksOnlyFlagsEqualToOne) {
    PlanAnalyse p = standard();
    p.EtapeB = 2;
    p.OperationD4 = 1;
    p.OperationC1 = 0;
    const Controles c = ControlesDuPlan(p);
    // The four entries follow the steps A to D, so only the second, loaded from the 2 in EtapeB,
    // is false.
    EXPECT_EQ(c.etapes, (std::array<bool, 4>{true, false, true, true}));
    EXPECT_TRUE(c.operations[static_cast<std::size_t>(IndexOperation("D4"))]);
    EXPECT_FALSE(c.operations[static_cast<std::size_t>(IndexOperation("C1"))]);

    // A flag of 2 comes back as 0 through the form.
    PlanAnalyse q = p;
    // TransfererControles returns a value only when it refuses, so ASSERT_FALSE here and below
    // means that the plan was accepted.
    ASSERT_FALSE(TransfererControles(c, q));
    EXPECT_EQ(q.EtapeB, 0);
}

// Follows typed texts and ticks into the plan: numbers are parsed, decimal texts are normalised,
// the identifier changes encoding and the table flags are worked out again.
TEST(Transfert, StoresEveryFieldAndTheTableFlags) {
    PlanAnalyse p = standard();
    p.TablesCDH = {1, 1, 1, 0, 0, 0, 0, 1};  // flags that no longer follow B21..B28
    Controles c = ControlesDuPlan(p);
    // Returns a reference into c, so that assigning to the result changes the control itself.
    auto texte = [&](const char* nom) -> std::string& {
        return c.textes[static_cast<std::size_t>(IndexParametre(nom))];
    };
    texte("B22") = "0";
    texte("B23") = "5";
    texte("A33") = " 12";
    texte("C21") = " 3,8";
    texte("D11") = "1,5";
    texte("C12") = " élève ";  // the blanks typed around it are dropped
    texte("D32") = "+";
    c.etapes[3] = false;
    c.operations[static_cast<std::size_t>(IndexOperation("D5"))] = true;

    ASSERT_FALSE(TransfererControles(c, p));
    EXPECT_EQ(p.B22, 0);
    EXPECT_EQ(p.B23, 5);
    EXPECT_EQ(p.A33, 12);
    // C21 and D11 stay texts in the plan, but without the blanks and with a point for the comma: "
    // 3,8" becomes "3.8".
    EXPECT_EQ(p.C21, "3.8");
    EXPECT_EQ(p.D11, "1.5");
    // The UTF-8 text of the field is stored in Windows-1252, one byte for each accented letter.
    EXPECT_EQ(p.C12, "\xe9l\xe8ve");
    EXPECT_EQ(p.D32, "+");
    EXPECT_EQ(p.EtapeD, 0);
    EXPECT_EQ(p.OperationD5, 1);
    // Each flag follows its own field from B21 to B28. B22 = 0 clears the second, B23 = 5 sets the
    // third, and the stale 1 in the last place is cleared as well.
    EXPECT_EQ(p.TablesCDH, (std::array<int, 8>{1, 0, 1, 0, 0, 0, 0, 0}));
}

// One refused field must leave the whole plan untouched, including the valid changes made in the
// same form. A transfer that wrote fields while checking them would fail here.
TEST(Transfert, AllOrNothing) {
    struct Cas {
        const char* nom;
        const char* texte;
        const char* message;
    };
    const Cas cas[] = {
        {"B32", "", "Vous devez saisir un nombre pour le paramètre B32"},
        {"D52", "x", "Vous devez saisir un chiffre pour le paramètre D52"},
        {"B31", "20", "B31 doit être inférieur ou égal à 15"},
        {"C12", "", "Vous devez saisir un identificateur pour le paramètre C12"},
        {"D32", "b", "Valeur incorrecte pour le paramètre D32"},
    };
    for (const auto& k : cas) {
        // The untouched copy is what the whole plan is compared with after the refusal.
        const PlanAnalyse avant = standard();
        PlanAnalyse p = avant;
        Controles c = ControlesDuPlan(p);
        // Changes before and after the faulty field in the order of the form.
        c.etapes[0] = false;
        c.textes[0] = "2";
        c.textes[45] = "7";
        // Written last, so that the faulty text stands even if its field is one of those changed
        // just above.
        c.textes[static_cast<std::size_t>(IndexParametre(k.nom))] = k.texte;
        auto refus = TransfererControles(c, p);
        ASSERT_TRUE(refus) << k.nom;
        // The refusal carries the index of the field at fault as well as the message.
        EXPECT_EQ(refus->parametre, IndexParametre(k.nom));
        EXPECT_EQ(refus->message, k.message);
        // Compares the plan as a whole, so that a step flag or a text stored before the refusal
        // would show up.
        EXPECT_EQ(p, avant) << k.nom;
    }
}

// Even when every field passes, the transfer can still refuse because the resulting plan cannot be
// written to its file. The plan must then stay as it was, as with a faulty field.
TEST(Transfert, PlanThatCannotBeWrittenIsRefused) {
    PlanAnalyse p = standard();
    p.DossierCorpus = " /bad/";  // nothing the form shows, but the file cannot hold it
    const PlanAnalyse avant = p;
    auto refus = TransfererControles(ControlesDuPlan(p), p);
    ASSERT_TRUE(refus);
    // No field of the form is at fault, so the index is -1; a caller has to test for it before
    // using it as an index.
    EXPECT_EQ(refus->parametre, -1);
    EXPECT_FALSE(refus->message.empty());
    EXPECT_EQ(p, avant);
}

namespace {

// The plan as the cross-sort set-up leaves it: steps C and D, no
// correspondence analysis, at least one u.c.e. per class.
PlanAnalyse triCroise(int b21 = 2, int b22 = 2) {
    PlanAnalyse p = standard();
    p.B21 = b21;
    // A b22 of 0 stands for a simple classification, any other value for a double one. The second
    // table flag has to agree with it.
    p.B22 = b22;
    p.TablesCDH[1] = b22 != 0 ? 1 : 0;
    p.EtapeA = p.EtapeB = 0;
    p.OperationC3 = 0;
    p.C11 = 1;
    p.C12 = "*lieu_";
    // The code must match the identifier in C12: one starting with "*" gives "v" in the cases
    // below.
    p.CodeTraitement = "v";
    return p;
}

}  // namespace

// Replacing the cross-sort's identifier by a classification's takes back C11, C3 and C21, but only
// where they still hold what the cross-sort gave them. Each case runs through the expert form in
// both modes of Retour, then through the simplified form, which must agree with the expert one.
TEST(RetourALaClassification, AnIdentifierSetAfterACrossSortGivesAFreshPlansClassification) {
    // A plan that an earlier edit gave values of the user's own while it was
    // a cross-sort.
    auto modifie = [](PlanAnalyse p, int c11, const char* c21, const char* c12) {
        p.C11 = c11;
        p.C21 = c21;
        p.C12 = c12;
        return p;
    };
    struct Case {
        const char* what;
        PlanAnalyse avant;
        // The identifier typed in this edit; it decides whether the plan leaves the cross-sort.
        const char* c12;
        const char* c11;  // the expert form's C11 field, nullptr: as loaded
        int attenduC11, attenduC3;
        const char *attenduC21, *attenduCode;
        std::vector<std::string> repris;  // the settings taken back
    };
    // The processing code follows the identifier and B22: "121" with B22 = 2 gives "d", "111" with
    // B22 = 0 gives "s", and "*age_" keeps "v". In the second case C11 goes from 1 to 0, C3 from 0
    // to 1 and C21 from "0" to "3.8". With B21 = 1 instead of 3000, C21 stays "0" and is not
    // listed.
    const Case cases[] = {
        {"double classification", triCroise(), "121", nullptr, 0, 1, "0", "d", {"C11", "C3"}},
        {"simple classification on the u.c.i.", triCroise(3000, 0), "111", nullptr, 0, 1, "3.8", "s",
         {"C11", "C3", "C21"}},
        {"simple classification on the u.c.e.", triCroise(1, 0), "111", nullptr, 0, 1, "0", "s", {"C11", "C3"}},
        {"the user's own minimum per class stays", triCroise(), "121", "5", 5, 1, "0", "d", {"C3"}},
        {"values of an earlier edit stay", modifie(triCroise(), 3, "5", "*doc_"), "121", nullptr, 3, 1, "5", "d",
         {"C3"}},
        {"a C21 of an earlier edit stays", modifie(triCroise(3000, 0), 1, "1e3", "*doc_faq"), "111", nullptr, 0, 1,
         "1e3", "s", {"C11", "C3"}},
        // Still a cross-sort: its own settings stay.
        {"another cross-sort", triCroise(), "*age_", nullptr, 1, 0, "0", "v", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps only the names of the settings; their old and new values are checked through the
        // question in a later test.
        auto noms = [](const std::vector<ReglageRepris>& r) {
            std::vector<std::string> n;
            for (const auto& x : r) n.push_back(x.reglage);
            return n;
        };
        // The expert form.
        PlanAnalyse expert = c.avant;
        Controles controles = ControlesDuPlan(expert);
        controles.textes[static_cast<std::size_t>(IndexParametre("C12"))] = c.c12;
        if (c.c11) controles.textes[static_cast<std::size_t>(IndexParametre("C11"))] = c.c11;
        std::vector<ReglageRepris> repris;
        // Retour::Reglages changes the settings in the plan and lists them in repris, which gives
        // a caller what it needs to ask the user.
        ASSERT_FALSE(TransfererControles(controles, expert, true, Retour::Reglages, &repris));
        EXPECT_EQ(expert.C11, c.attenduC11);
        EXPECT_EQ(expert.OperationC3, c.attenduC3);
        EXPECT_EQ(expert.C21, c.attenduC21);
        EXPECT_EQ(expert.CodeTraitement, c.attenduCode);
        // The vectors are compared in order, so the order in which the settings are reported
        // counts too.
        EXPECT_EQ(noms(repris), c.repris);
        // Keeping the form's values: only the processing code follows.
        PlanAnalyse tel = c.avant;
        // The same controls are applied to a fresh copy of the plan. With Retour::CodeSeul no
        // setting is taken back, and nullptr is accepted for the list.
        ASSERT_FALSE(TransfererControles(controles, tel, true, Retour::CodeSeul, nullptr));
        // C11 is what the form held: the typed text if the case has one, otherwise the value
        // loaded from the plan.
        EXPECT_EQ(tel.C11, c.c11 ? std::atoi(c.c11) : c.avant.C11);
        EXPECT_EQ(tel.OperationC3, c.avant.OperationC3);
        EXPECT_EQ(tel.C21, c.avant.C21);
        EXPECT_EQ(tel.CodeTraitement, c.attenduCode);
        // A typed C11 belongs to the expert form, so such a case has nothing to test in the
        // simplified one.
        if (c.c11) continue;
        // The simplified form, its step B left unticked as the cross-sort left it.
        PlanAnalyse simple = c.avant;
        ControlesSimples cs = ControlesSimplesDuPlan(simple, Classification::Aucune);
        cs.c12 = c.c12;
        // Emptied so that the comparison below sees only what this call reports.
        repris.clear();
        ASSERT_FALSE(AppliquerControlesSimples(cs, simple, Retour::Reglages, &repris));
        EXPECT_EQ(simple.C11, c.attenduC11);
        EXPECT_EQ(simple.OperationC3, c.attenduC3);
        EXPECT_EQ(simple.C21, c.attenduC21);
        EXPECT_EQ(simple.CodeTraitement, c.attenduCode);
        // Taking the settings back must not tick step B on its own.
        EXPECT_EQ(simple.EtapeB, 0);
        EXPECT_EQ(noms(repris), c.repris);
    }
}

namespace {

// nom must be a known field name. The text is stored unchecked, as typing would leave it; the
// transfer checks it later.
void champ(Controles& c, const char* nom, const char* texte) {
    c.textes[static_cast<std::size_t>(IndexParametre(nom))] = texte;
}

}  // namespace

// The set-up of this plan file remembered: every setting it replaced comes
// back to the value it had before, as long as it still holds the
// cross-sort's value and this edit left it; without the set-up of this
// plan, a fresh plan's values as above.
TEST(RetourALaClassification, TheValuesTheCrossSortReplacedComeBack) {
    // The plan before the cross-sort. Its D4, C31, C21 and D42 are given values of their own, so
    // that a value brought back can be told from a fresh plan's.
    PlanAnalyse avant = standard();
    avant.CheminPlan = "/p/essai.pl";
    avant.OperationD4 = 1;
    avant.C31 = 5;
    avant.C21 = "2.5";
    avant.D42 = "-3";
    PlanAnalyse tri = triCroise();
    // Both plans carry the path that is also stored in prepare, because a remembered set-up only
    // counts for its own plan file.
    tri.CheminPlan = avant.CheminPlan;
    tri.C21 = "0";
    tri.D42 = "-2";
    // Holds the path, the plan before the set-up and the plan after it. A setting comes back when
    // the plan still holds the value of the second, and it then takes the value of the first.
    const TriCroisePrepare prepare{avant.CheminPlan, avant, tri};
    struct Case {
        const char* what;
        // Plain function pointers, so the lambdas of the table cannot capture anything; nullptr
        // means no such edit.
        void (*plan)(PlanAnalyse&);   // an earlier edit, still a cross-sort
        void (*edit)(Controles&);     // this edit, besides the identifier
        const TriCroisePrepare* prepare;
        std::vector<std::string> repris;
        int c31, d4;
    };
    // C31 was 5 before the set-up and 0 after it. Left alone it returns to 5, while a 7 typed now
    // or a 3 from an earlier edit stays and is not listed. With D4 ticked by hand there is nothing
    // left to bring back. Step A differs between the two plans as well, yet no case expects it to
    // return.
    const Case cases[] = {
        {"every value replaced", nullptr, nullptr, &prepare, {"C3", "D4", "C11", "C21", "C31", "D42"}, 5, 1},
        {"a value set in this edit stays", nullptr, [](Controles& c) { champ(c, "C31", "7"); }, &prepare,
         {"C3", "D4", "C11", "C21", "D42"}, 7, 1},
        {"a value set in an earlier edit stays", [](PlanAnalyse& p) { p.C31 = 3; }, nullptr, &prepare,
         {"C3", "D4", "C11", "C21", "D42"}, 3, 1},
        {"the concordances ticked in this edit", nullptr,
         [](Controles& c) { c.operations[static_cast<std::size_t>(IndexOperation("D4"))] = true; }, &prepare,
         {"C3", "C11", "C21", "C31", "D42"}, 5, 1},
        {"without the set-up: a fresh plan's", nullptr, nullptr, nullptr, {"C11", "C3"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanAnalyse plan = tri;
        if (c.plan) c.plan(plan);
        // Loaded after the earlier edit, so that its value reaches the form as a stored one and
        // not as a change of this edit.
        Controles controles = ControlesDuPlan(plan);
        champ(controles, "C12", "121");
        if (c.edit) c.edit(controles);
        std::vector<ReglageRepris> repris;
        ASSERT_FALSE(TransfererControles(controles, plan, true, Retour::Reglages, &repris, c.prepare));
        std::vector<std::string> noms;
        for (const ReglageRepris& r : repris) noms.push_back(r.reglage);
        EXPECT_EQ(noms, c.repris);
        EXPECT_EQ(plan.C31, c.c31);
        EXPECT_EQ(plan.OperationD4, c.d4);
        EXPECT_EQ(plan.CodeTraitement, "d");
        // The checks below expect the remembered values, which a fresh plan does not have.
        if (!c.prepare) continue;
        EXPECT_EQ(plan.C21, "2.5");
        EXPECT_EQ(plan.C11, 0);
        EXPECT_EQ(plan.OperationC3, 1);
        // The question names each with its label.
        const std::string question = QuestionReglagesRepris("121", repris);
        const bool d4 = std::find(c.repris.begin(), c.repris.end(), "D4") != c.repris.end();
        // The search starts at the line break and takes in both values, so it finds D4's own line.
        // That line must be missing when the user ticked D4 in this edit.
        EXPECT_EQ(question.find("\n    D4 (calcul des concordances) : non cochée \u2192 cochée") != std::string::npos, d4)
            << question;
        EXPECT_NE(question.find("\n    D42 (valeur de clé minimale pour la sélection de la forme) : -2 \u2192 -3"),
                  std::string::npos)
            << question;
    }
}

// The text is built from the identifier and the list alone, so no plan is needed. The settings
// appear in the order of the list, each with its label, its old value and its new one.
TEST(RetourALaClassification, TheQuestionNamesEachSettingWithItsTwoValues) {
    const std::vector<ReglageRepris> repris = {{"C11", "1", "0"}, {"C3", "non cochée", "cochée"}, {"C21", "0", "3.8"}};
    EXPECT_EQ(QuestionReglagesRepris("111", repris),
              "L'identificateur « 111 » est celui d'une classification : les réglages que le tri-croisé avait "
              "donnés au plan reprennent les valeurs d'une classification :\n"
              "\n    C11 (nombre minimal d'u.c.e. par classe) : 1 → 0"
              "\n    C3 (analyse des correspondances) : non cochée → cochée"
              "\n    C21 (khi2 d'association minimal) : 0 → 3.8"
              "\n\nOui : enregistrer le plan avec ces valeurs.\n"
              "Non : enregistrer les valeurs du formulaire.\n"
              "Annuler : revenir au formulaire sans rien enregistrer.");
}

// The third argument decides whether the table flags are worked out again from B21 to B28. With
// false the fields are stored and the flags stay, even where they no longer agree: B23 becomes 5
// while its flag remains 0.
TEST(TransfererControles, ClosingKeepsTheFlagsOfTheTables) {
    PlanAnalyse p = standard();
    p.TablesCDH = {1, 1, 0, 0, 0, 0, 0, 1};
    Controles c = ControlesDuPlan(p);
    c.textes[static_cast<std::size_t>(IndexParametre("B22"))] = "0";
    c.textes[static_cast<std::size_t>(IndexParametre("B23"))] = "5";
    PlanAnalyse ferme = p;
    ASSERT_FALSE(TransfererControles(c, ferme, false));
    EXPECT_EQ(ferme.B23, 5);
    EXPECT_EQ(ferme.TablesCDH, p.TablesCDH);
    // A second copy of the same plan gets the same controls, so the third argument is the only
    // difference between the two results.
    PlanAnalyse ok = p;
    ASSERT_FALSE(TransfererControles(c, ok, true));
    EXPECT_EQ(ok.TablesCDH, (std::array<int, 8>{1, 0, 1, 0, 0, 0, 0, 0}));
}
