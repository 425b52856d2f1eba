// The loader of the in-memory corpus on small "D1_UCE." files written in the
// layout of Tvr_D1: u.c.i. headers with " *" in columns 5-6, u.c.e. records
// with their class, score and text, continuation lines.
#include "corpus/corpus_loader.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A u.c.e. record as Tvr_D1 writes it: "(I4,2(A,I3),A,A)".
std::string uce(int n, int cls, int score, const std::string& text) {
    char head[16];
    std::snprintf(head, sizeof head, "%4d %3d %3d ", n, cls, score);
    return head + text;
}

class CorpusLoader : public ::testing::Test {
protected:
    ChargementCorpus load(const std::string& bytes) {
        return ChargerCorpus(tmp.write("&&_0/D1_UCE.121", bytes));
    }
    tvr::testing::TempFolder tmp;
};

TEST_F(CorpusLoader, GroupsUnitsUnderTheirInitialUnitsAndSortsThemByScore) {
    const ChargementCorpus c =
        load("   1 *12 *sexe_1 *K_1\n" + uce(1, 1, 15, "le #chat dort") + "\n" + uce(2, 1, 40, "un #chien") +
             "\n" + "   2 *13 *sexe_2 *K_2\n" + uce(3, 2, 40, "la #maison") + "\n");
    ASSERT_TRUE(c.corpus);
    const TCorpusUce& k = *c.corpus;
    ASSERT_EQ(k.listeUci.size(), 2u);
    EXPECT_EQ(k.listeUci[0].listeUce.size(), 2u);
    EXPECT_EQ(k.listeUci[1].listeUce.size(), 1u);
    ASSERT_EQ(k.toutesUce.size(), 3u);
    // Equal scores: the unit read later comes first.
    EXPECT_EQ(k.toutesUce[0]->numero, 3);
    EXPECT_EQ(k.toutesUce[1]->numero, 2);
    EXPECT_EQ(k.toutesUce[2]->numero, 1);
    EXPECT_EQ(k.listeUci[1].listeUce[0], k.toutesUce[0]);
    EXPECT_EQ(c.enregistrementsIllisibles, 0);
}

TEST_F(CorpusLoader, ReadsTheHeaderOfAnInitialUnit) {
    struct Case {
        const char* line;
        int numero;
        const char* premier;
        std::vector<std::string> mots;
        int k;
        const char* entete;
    };
    const Case cases[] = {
        {"   3 *7  *sexe_1 *K_7",
         3,
         "*7 ",
         {"*sexe_1", "*K_7"},
         7,
         "uci n\xB0"
         "3 *7  *sexe_1 *K_7 "},
        {"   3 *7  *K_7 *sexe_1",
         3,
         "*7 ",
         {"*K_7", "*sexe_1"},
         0,
         "uci n\xB0"
         "3 *7  *K_7 *sexe_1 "},
        // Classes from 10 carry their two digits.
        {"  12 *37  *sexe_f *age_3 *K12",
         12,
         "*37 ",
         {"*sexe_f", "*age_3", "*K12"},
         12,
         "uci n\xB0"
         "12 *37  *sexe_f *age_3 *K12 "},
        // No starred words.
        {"  12 *37   *K_3",
         12,
         "*37 ",
         {"*K_3"},
         3,
         "uci n\xB0"
         "12 *37  *K_3 "},
        {"   5 *9 ",
         5,
         "*9 ",
         {},
         0,
         "uci n\xB0"
         "5 *9  "},
    };
    for (const Case& c : cases) {
        const ChargementCorpus r = load(std::string(c.line) + "\n" + uce(1, 0, 0, "x") + "\n");
        ASSERT_TRUE(r.corpus) << c.line;
        ASSERT_EQ(r.corpus->listeUci.size(), 1u) << c.line;
        const TUci& u = r.corpus->listeUci[0];
        EXPECT_EQ(u.numero, c.numero) << c.line;
        EXPECT_EQ(u.premierMotEtoile, c.premier) << c.line;
        EXPECT_EQ(u.motsEtoiles, c.mots) << c.line;
        EXPECT_EQ(u.valeurK, c.k) << c.line;
        EXPECT_EQ(r.corpus->toutesUce.at(0)->entete, c.entete) << c.line;
    }
}

TEST_F(CorpusLoader, ReadsAUnitRecordFromItsColumns) {
    const ChargementCorpus c =
        load("   1 *1 \n" + uce(10, 2, 35, "un #mot et -5") + "\n" + uce(11, 0, -7, "") + "\n");
    ASSERT_TRUE(c.corpus);
    ASSERT_EQ(c.corpus->nombreUce(), 2u);
    const TUce& u = *c.corpus->listeUci[0].listeUce[0];
    EXPECT_EQ(u.numero, 10);
    EXPECT_EQ(u.classe, 2);
    EXPECT_EQ(u.khi2, 35);
    EXPECT_EQ(u.texte, " un #mot et -5");  // from column 13, its blank included
    const TUce& v = *c.corpus->listeUci[0].listeUce[1];
    EXPECT_EQ(v.khi2, -7);
    EXPECT_EQ(v.texte, " ");
}

TEST_F(CorpusLoader, OffsetsOfEachRecordWithEitherLineEnd) {
    for (const std::string end : {"\n", "\r\n"}) {
        const std::string l1 = "   1 *1 ", l2 = uce(1, 1, 3, "a b"), l3 = uce(2, 1, 4, "c");
        const ChargementCorpus c = load(l1 + end + l2 + end + l3 + end);
        ASSERT_TRUE(c.corpus);
        const TUci& u = c.corpus->listeUci[0];
        EXPECT_EQ(u.debut, 1);
        EXPECT_EQ(u.fin, static_cast<std::int64_t>(l1.size() + end.size()));
        const TUce& a = *u.listeUce[0];
        const TUce& b = *u.listeUce[1];
        EXPECT_EQ(a.debut, u.fin + 1);
        EXPECT_EQ(b.debut, a.fin + 1);
        EXPECT_EQ(b.fin, static_cast<std::int64_t>((l1 + end + l2 + end + l3 + end).size()));
        EXPECT_EQ(a.texte, " a b");
    }
}

// A text of more than 5000 characters goes on over a continuation line; the
// continuation is part of the unit, not a unit of its own.
TEST_F(CorpusLoader, JoinsContinuationLines) {
    const std::string longText = " " + std::string(4999, 'a') + std::string(600, 'b');
    const std::string first = uce(1, 1, 9, longText.substr(0, 5000));
    ASSERT_EQ(first.size(), 5013u);
    const ChargementCorpus c =
        load("   1 *1 \n" + first + "\n" + longText.substr(5000) + "\n" + uce(2, 1, 8, "x") + "\n");
    ASSERT_TRUE(c.corpus);
    ASSERT_EQ(c.corpus->nombreUce(), 2u);
    EXPECT_EQ(c.corpus->listeUci[0].listeUce[0]->texte, " " + longText);
    EXPECT_EQ(c.corpus->listeUci[0].listeUce[1]->numero, 2);
}

TEST_F(CorpusLoader, OddFiles) {
    // An empty file: an empty corpus.
    ChargementCorpus c = load("");
    ASSERT_TRUE(c.corpus);
    EXPECT_TRUE(c.corpus->listeUci.empty());
    EXPECT_TRUE(c.corpus->toutesUce.empty());
    // A last line without its line end is read.
    c = load("   1 *1 \n" + uce(1, 1, 3, "fin"));
    ASSERT_TRUE(c.corpus);
    EXPECT_EQ(c.corpus->nombreUce(), 1u);
    // A unit before any header is kept under an unnamed initial unit.
    c = load(uce(1, 1, 3, "seule") + "\n   2 *2 \n" + uce(2, 1, 3, "x") + "\n");
    ASSERT_TRUE(c.corpus);
    ASSERT_EQ(c.corpus->listeUci.size(), 2u);
    EXPECT_EQ(c.corpus->listeUci[0].numero, 0);
    EXPECT_EQ(c.corpus->listeUci[0].listeUce.size(), 1u);
    // A record whose number columns are no numbers is left out and counted.
    c = load("   1 *1 \n" + std::string("  a1   1   3 texte\n") + uce(2, 1, 3, "x") + "\n");
    ASSERT_TRUE(c.corpus);
    EXPECT_EQ(c.corpus->nombreUce(), 1u);
    EXPECT_EQ(c.enregistrementsIllisibles, 1);
    // A "*" inside a text does not make a header: only column 6 does.
    c = load("   1 *1 \n" + uce(1, 1, 3, "un * dans le texte") + "\n");
    ASSERT_TRUE(c.corpus);
    EXPECT_EQ(c.corpus->listeUci.size(), 1u);
    EXPECT_EQ(c.corpus->nombreUce(), 1u);
}

TEST_F(CorpusLoader, MissingFileGivesNoCorpus) {
    EXPECT_FALSE(ChargerCorpus(tmp.path("&&_0/D1_UCE.999")).corpus);
}

TEST_F(CorpusLoader, FileNameIgnoresCaseAndProgressEndsAt100) {
    tmp.write("&&_0/D1_uce.121", "   1 *1 \n" + uce(1, 1, 3, "a") + "\n");
    std::vector<int> steps;
    const ChargementCorpus c = ChargerCorpus(tmp.path("&&_0/D1_UCE.121"), [&](int p) { steps.push_back(p); });
    ASSERT_TRUE(c.corpus);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), 100);
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i], steps[i - 1]);
}

}  // namespace
