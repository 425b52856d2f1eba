// Tvr_Debut, Tvr_A1 and Tvr_Fin run by the stage runner in a temporary
// installation tree, as a real run starts them, on a small corpus.

#include "stages/a/a1/tests/a1_fixture.h"

#include "tests/support/install_tree.h"

#include <gtest/gtest.h>

namespace a1 {
namespace {

using Programs = std::vector<std::string>;
using testing::cp;

// The second sentence holds "a priori", which the fixture also lists in Tvr_loc, so the expected
// A1_STC text has it joined as "a-priori".
const char* const kCorpus =
    "**** *suj_1 *sexe_f\n"
    "Le chat dort sur le tapis rouge de la maison. Il rêve a priori de souris.\n"
    "**** *suj_2 *sexe_m\n"
    "Le chien garde la maison et aboie contre les passants du village.\n";

class A1Run : public ::testing::Test {
protected:
    void SetUp() override {
        // The three programs are checked before one is installed. GTEST_SKIP leaves SetUp at once,
        // and the test body is then not run.
        for (const char* program : {"Tvr_Debut", "Tvr_A1", "Tvr_Fin"})
            if (!e2e::InstallTree::realProgramExists(program)) GTEST_SKIP() << program << " is not built";
        for (const char* program : {"Tvr_Debut", "Tvr_A1", "Tvr_Fin"}) tree.installReal(program);
        tree.write("base/Tvr/Prog/Tvr/Tvr_cdb", testing::tiny_cdb());
        tree.write("base/Tvr/Prog/Tvr/Tvr_cod", testing::tiny_cod());
        tree.write("base/Tvr/Prog/Tvr/Tvr_loc", "a priori\r\nparce que\r\n");
    }

    // With steps B, C and D and operations A2 and A3 set to 0, the plan starts Tvr_Debut, Tvr_A1
    // and Tvr_Fin and nothing between or after them, which the tests check through `started`.
    runner::RunOutcome run(const std::string& corpus) {
        tree.writeCorpus("corpus.txt", corpus);
        return tree.runPlan("corpus.txt", [](PlanAnalyse& p) {
            p.EtapeB = p.EtapeC = p.EtapeD = 0;
            p.OperationA2 = p.OperationA3 = 0;
        });
    }

    std::vector<std::string> corpus_lines(const std::string& name) const {
        return testing::records(tree.read(tree.corpusFile(name)));
    }

    e2e::InstallTree tree;
};

TEST_F(A1Run, ReadsTheCorpusIntoCalibratedAndCodedSegments) {
    const runner::RunOutcome outcome = run(kCorpus);  // UTF-8
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, (Programs{"Tvr_Debut", "Tvr_A1", "Tvr_Fin"}));
    // Two units give four records, a header and a text for each. The text starts with the unit
    // number right-aligned in five columns and has its first letters in lower case.
    EXPECT_EQ(corpus_lines("A1_STC"),
              (std::vector<std::string>{
                  "**** *0001  *suj_1 *sexe_f",
                  cp("    1 le chat dort sur le tapis rouge de la maison. il rêve a-priori de souris. "),
                  "**** *0002  *suj_2 *sexe_m",
                  "    2 le chien garde la maison et aboie contre les passants du village. "}));
    EXPECT_EQ(corpus_lines("A0_STC").size(), 4u);
    EXPECT_FALSE(tree.exists("base/Tvr/Prog/A1$"));  // the runner took the marker
    EXPECT_TRUE(tree.exists("base/Tvr/Prog/resume"));
}

TEST_F(A1Run, AStopOfTheStageEndsTheRun) {
    // In "un *mot de trop" the star is the fourth character of the third line, hence "Ligne 3,
    // colonne 4". Tvr_Fin must not start after this stop.
    const runner::RunOutcome outcome = run("**** *a\nun texte.\nun *mot de trop\n");
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_EQ(outcome.started, (Programs{"Tvr_Debut", "Tvr_A1"}));
    EXPECT_EQ(outcome.failedProgram, "Tvr_A1");
    EXPECT_NE(outcome.failureText.find("Ligne 3, colonne 4 : "), std::string::npos) << outcome.failureText;
}

}  // namespace
}  // namespace a1
