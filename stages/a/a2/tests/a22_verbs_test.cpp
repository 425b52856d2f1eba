// Verbs: irregular forms to their infinitive, regular stems with their
// conjugation endings.
#include <gtest/gtest.h>

#include "stages/a/a2/a22_verbs.h"
#include "stages/common/testing/stage_testing.h"
#include "stages/a/a2/a2_record.h"

namespace {

std::vector<std::string> vi_lines() {
    return {
        "  1 V aller",
        "  2   faire",  // blank key: "V"
        "  3 A avoir",
    };
}

// Grouped by their first two characters, the groups in ascending order.
std::vector<std::string> fvi_lines() {
    return {
        "  3ai",      "  3avons",
        "  3eu+",   // a participle: eu, eue, eus, eues
        "  2fai+",  // "+" in the third column: four forms
        "  2faisons", "  1va",    "  1vais",
    };
}

std::vector<std::string> svr_lines() {
    return {
        " er e es ent ons ez ais ait ant é ée erionsxxxx",
        " a as ai èrent",
        " ir is it issons issez",
        " i ie",
    };
}

std::vector<std::string> vr_lines() {
    return {
        "V  aim+er",
        "   appel+er",  // blank key: "y"
        "V  fin+ir",   "V  jet+er", "V  mang+er", "V  netto+yer", "V  pa+yer",
    };
}

struct Case {
    const char* form;
    const char* form_out;
    char key_out;
};

TEST(CherchVi, FindsIrregularFormsAndParticiples) {
    a22::IrregularTables t;
    a22::IN_VI(vi_lines(), fvi_lines(), t);
    const Case cases[] = {
        {"va", "aller", 'V'},    {"vais", "aller", 'V'},  {"faisons", "faire", 'V'},
        {"fai", "faire", 'V'},   {"faie", "faire", 'V'},  {"fais", "faire", 'V'},
        {"faies", "faire", 'V'}, {"eu", "avoir", 'A'},  // participle opening its gate
        {"eues", "avoir", 'A'},  {"avons", "avoir", 'A'}, {"vont", "vont", ' '},  // not in the table
        {"ab", "ab", ' '},    // "ab" comes before the first label "ai"
        {"ez", "ez", ' '},    // "ez" after "eu": no equal label
        {"ai'", "aie", ' '},  // final apostrophe looked up as "e", kept
    };
    for (const Case& c : cases) {
        std::string form = a2::pad(c.form, 32);
        char key = ' ';
        a22::CHERCH_VI(form, key, t);
        EXPECT_EQ(a2::trim_right(form), c.form_out) << c.form;
        EXPECT_EQ(key, c.key_out) << c.form;
    }
}

TEST(CherchVr, ReducesRegularFormsToStemAndInfinitive) {
    a22::RegularTables t;
    a22::IN_VR(tvr::testing::cp_lines(svr_lines()), vr_lines(), t);
    const Case cases[] = {
        {"aimons", "aim+er", 'V'},
        {"aimé", "aim+er", 'V'},
        {"aimèrent", "aim+er", 'V'},   // record 2 of conjugation 1
        {"aim", "aim", ' '},           // empty tail: no ending
        {"appelle", "appel+er", 'y'},  // doubled "l"
        {"appellent", "appel+er", 'y'},
        {"jettent", "jet+er", 'V'},    // doubled "t"
        {"mangeons", "mang+er", 'V'},  // "g" followed by "e"
        {"mangeais", "mang+er", 'V'},
        {"finissons", "fin+ir", 'V'},
        {"finie", "fin+ir", 'V'},
        {"aimerionsxxxx", "aimerionsxxxx", ' '},  // a listed tail of 10 characters is no ending
        {"nettoie", "netto+yer", 'V'},
        {"nettoyons", "netto+yer", 'V'},
        {"paie", "pa+yer", 'V'},
        {"pa", "pa", ' '},
        {"x", "x", 'r'},
        {"aim'", "aim+er", 'V'},  // final apostrophe as "e"
    };
    for (const Case& c : cases) {
        std::string form = a2::pad(tvr::testing::cp_lines({c.form})[0], 32);
        char key = ' ';
        a22::CHERCH_VR(form, key, t);
        EXPECT_EQ(a2::trim_right(form), tvr::testing::cp_lines({c.form_out})[0]) << c.form;
        EXPECT_EQ(key, c.key_out) << c.form;
    }
}

TEST(Conjug, TailLimitsAndDoubledConsonants) {
    std::array<std::string, 4> e;
    for (int i = 0; i < 4; ++i) e[i] = a2::pad(tvr::testing::cp_lines(svr_lines())[i], 256);
    struct C {
        const char* form;
        int s;
        int conj;
        bool found;
        const char* out;
    };
    const C cases[] = {
        {"chantez", 5, 1, true, "chant+er"}, {"chantexxxxxxx", 5, 1, false, "chantexxxxxxx"},
        {"chantt", 5, 1, true, "chant+er"},  // doubled "t" and the empty rest: blank pair found
        {"bat", 3, 2, false, "bat"},         {"envoie", 4, 3, true, "envo+yer"},
        {"envoxe", 4, 3, false, "envoxe"},
    };
    for (const C& c : cases) {
        std::string form = a2::pad(c.form, 32);
        EXPECT_EQ(a22::CONJUG(form, c.s, e, c.conj), c.found) << c.form;
        EXPECT_EQ(a2::trim_right(form), c.out) << c.form;
    }
}

TEST(InVi, StopsOnBadNumbersAndTooManyForms) {
    a22::IrregularTables t;
    EXPECT_STAGE_STOP(a22::IN_VI({"361 V trop"}, {}, t), "### A2: ERREUR DANS TVR_VI", "A22#");
    // A blank record: its number, read as 0, is tested first.
    EXPECT_STAGE_STOP(a22::IN_VI({"  1 V aller", ""}, {}, t), "### A2: ERREUR DANS TVR_VI", "A22#");
    EXPECT_STAGE_STOP(a22::IN_VI(vi_lines(), {"  0va"}, t), "### A2: ERREUR 1 DANS TVR_FVI ", "A22#");
    // A blank record of "TVR_FVI" is skipped.
    EXPECT_NO_THROW(a22::IN_VI(vi_lines(), {"", "  1va"}, t););
    std::vector<std::string> many(2999, "  1vais");
    many.push_back("  1fai+");  // four more forms: 12003
    many.insert(many.begin(), 9000, "  1va");
    EXPECT_STAGE_STOP(a22::IN_VI(vi_lines(), many, t), "### A2: ERREUR 2 DANS TVR_FVI ", "A22#");
}

TEST(InVr, StopsOnBadStemsShortEndingsAndTooManyStems) {
    a22::RegularTables t;
    EXPECT_STAGE_STOP(a22::IN_VR(tvr::testing::cp_lines(svr_lines()), {"V  aimer"}, t),
                      "### A2: ERREUR DANS TVR_FR ", "A22#");
    std::vector<std::string> three = svr_lines();
    three.pop_back();
    EXPECT_STAGE_STOP(a22::IN_VR(three, vr_lines(), t), "### A2: Erreur dans TVR_SVR!", "A22#");
    std::vector<std::string> many(12001, "V  aim+er");
    EXPECT_STAGE_STOP(a22::IN_VR(tvr::testing::cp_lines(svr_lines()), many, t),
                      "### A2: Plus de 12000 formes initiales !", "A22#");
    many.pop_back();
    many.push_back("");  // a blank text is skipped
    EXPECT_NO_THROW(a22::IN_VR(tvr::testing::cp_lines(svr_lines()), many, t););
    EXPECT_EQ(t.conjugations[0], 1);
}

}  // namespace
