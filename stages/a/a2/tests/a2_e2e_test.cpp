// Stage A: Tvr_Debut, Tvr_A1, Tvr_A21, Tvr_A22, Tvr_A23, Tvr_A3 and Tvr_Fin
// run by the stage runner in a temporary installation tree with the build's
// French dictionary set, on a small corpus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "stages/a/a2/a2_record.h"
#include "stages/common/testing/chain_testing.h"

namespace {

using tvr::testing::chain;
using tvr::testing::ChainTest;
using tvr::testing::kStageA;
using tvr::testing::Programs;
using tvr::testing::WhenMissing;

const char* const kCorpus =
    "**** *suj_1 *sexe_f\n"
    "Nous chantons et nous allions à la maison. Le chat dort sur le tapis.\n"
    "Ils chantaient des chansons que les enfants chantent encore.\n"
    "**** *suj_2 *sexe_m\n"
    "Le chien garde la maison et les chats regardent les oiseaux du jardin.\n"
    "Les maisons du village sont grandes, le jardin est petit.\n";

class A2Chain : public ChainTest<> {
protected:
    A2Chain() : ChainTest(chain({kStageA}), WhenMissing::Skip) {}

    // The final line of a raw form: type letter, key letter, reduced form.
    std::string entry(const std::string& raw) const {
        const std::string want = cp1252::from_source(raw) + " ";
        for (const std::string& line : ChainTest::corpus_lines("A2_DICO"))
            if (line.size() > 36 && line.substr(36) == want) {
                std::string reduced = line.substr(16, 20);
                reduced.erase(reduced.find_last_not_of(' ') + 1);
                return line.substr(10, 1) + line.substr(14, 1) + "|" + cp1252::to_utf8(reduced);
            }
        return "(absent)";
    }

    bool corpus_has(const std::string& name) const { return tree.exists(tree.corpusFile(name)); }

    // The lines of a file of the corpus folder, in UTF-8.
    std::vector<std::string> corpus_lines(const std::string& name) const {
        std::vector<std::string> lines = ChainTest::corpus_lines(name);
        for (std::string& line : lines) line = cp1252::to_utf8(line);
        return lines;
    }
};

TEST_F(A2Chain, TheDictionariesOfFormsAndReducedFormsWithTheFrenchSet) {
    const runner::RunOutcome outcome =
        run(kCorpus, [](PlanAnalyse& p) { p.EtapeB = p.EtapeC = p.EtapeD = 0; });
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, programs());
    EXPECT_EQ(entry("chantons"), " V|chant+er");
    EXPECT_EQ(entry("chantent"), " V|chant+er");
    EXPECT_EQ(entry("allions"), " V|all+er");
    EXPECT_EQ(entry("le"), "r1|le");
    EXPECT_EQ(entry("maison"), " N|maison+");  // the usual form "maison<a": maison, maisons
    EXPECT_EQ(entry("*suj_1"), "s |*suj_1");
    EXPECT_EQ(entry("P_."), "z |P_.");
    for (const char* work : {"A2_dic1", "A2_dic2", "A2_dic3", "A2_dic4"})
        EXPECT_FALSE(corpus_has(work)) << work;
    EXPECT_TRUE(corpus_has("A2_num"));
    EXPECT_TRUE(corpus_has("A2_Mot"));

    // "A3_DICB": one line per reduced form; the forms of "chanter" merged.
    std::vector<std::string> dicb = corpus_lines("A3_DICB");
    auto line_of = [&](const std::string& reduced) -> std::string {
        for (const std::string& l : dicb)
            if (l.size() >= 15 && a2::trim_right(l.substr(14)) == reduced) return l;
        return "(absent)";
    };
    EXPECT_EQ(line_of("chant+er").substr(4, 9), "   3    V");  // frequency, analysed, key
    EXPECT_EQ(line_of("le").substr(8, 5), "r   1");            // articles: supplementary
    EXPECT_EQ(line_of("*suj_1").substr(8, 1), "s");
    std::vector<std::string> is = corpus_lines("A3_is");
    ASSERT_FALSE(is.empty());
    EXPECT_TRUE(corpus_has("A3_hapax"));
    EXPECT_TRUE(corpus_has("A3_DICB.tri"));
}

// A word typed without "*" after "****" or after the number of a numbered
// starred line joins the unit's number: the editor's check warns of it and
// Tvr_A1 takes it; the unit keeps its number and its starred words, and
// the joined word is no form.
TEST_F(A2Chain, AWordWithoutStarJoinedToTheUnitNumberIsNoForm) {
    const std::string corpus = std::string("12 sans *suj_1\n") +
                               (kCorpus + std::string(kCorpus).find('\n') + 1) +
                               "**** autre *suj_3\nLe jardin du village est grand.\n";
    const runner::RunOutcome outcome =
        run(corpus, [](PlanAnalyse& p) { p.EtapeB = p.EtapeC = p.EtapeD = 0; });
    ASSERT_TRUE(outcome.analyseOk) << outcome.failedProgram << "\n" << outcome.failureText;
    std::vector<long> units;
    const std::vector<std::string> num = corpus_lines("A2_num");
    for (std::size_t i = 0; i + 1 < num.size(); ++i)
        if (num[i] == "   -1") units.push_back(std::stol(num[i + 1]));
    EXPECT_EQ(units, (std::vector<long>{12, 1, 2}));  // a numbered line takes no place in the count
    EXPECT_EQ(entry("*suj_1"), "s |*suj_1");
    EXPECT_EQ(entry("*suj_3"), "s |*suj_3");
    for (const char* joined : {"sans", "*sans", "12_sans", "*12_sans", "autre", "0002_autre", "*0002_autre"})
        EXPECT_EQ(entry(joined), "(absent)") << joined;
}

TEST_F(A2Chain, AStopOfOperationA2EndsTheRun) {
    tree.write("base/Tvr/Prog/Tvr/Tvr_svr", " er\r\n");
    const runner::RunOutcome outcome = run(kCorpus, [](PlanAnalyse& p) {
        p.EtapeB = p.EtapeC = p.EtapeD = 0;
        p.OperationA3 = 0;
    });
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_EQ(outcome.started, (Programs{"Tvr_Debut", "Tvr_A1", "Tvr_A21", "Tvr_A22"}));
    EXPECT_EQ(outcome.failedProgram, "Tvr_A22");
    EXPECT_NE(outcome.failureText.find("Erreur dans TVR_SVR!"), std::string::npos) << outcome.failureText;
}

}  // namespace
