// Tvr_C1 at the end of stages A and B: Tvr_Debut, Tvr_A1 to Tvr_A3, Tvr_B1
// to Tvr_B3, Tvr_C1 and Tvr_Fin run by the stage runner in a temporary
// installation tree with the build's French dictionary set, on the small
// sample corpus: a double classification, a simple one and a cross-sort.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "install_tree.h"
#include "run_engine.h"
#include "run_preparation.h"

namespace {

using Programs = std::vector<std::string>;

const Programs kPrograms = {"Tvr_Debut", "Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3",
                            "Tvr_B1",    "Tvr_B2", "Tvr_B3",  "Tvr_C1",  "Tvr_Fin"};

std::string sample_corpus(const char* name = "small_fr.txt") {
    const char* source = std::getenv("TAVELOR_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/fixtures/sample-fr/" + name,
                     std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Step C runs Tvr_C1 only; step D does not run.
void only_c1(PlanAnalyse& p) {
    p.EtapeD = 0;
    p.OperationC2 = p.OperationC3 = 0;
}

class StagesABC1 : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& program : kPrograms)
            if (!e2e::InstallTree::realProgramExists(program)) GTEST_SKIP() << program << " is not built";
        for (const std::string& program : kPrograms) tree.installReal(program);
        if (!tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) GTEST_SKIP() << "the build has no dictionary set";
    }

    runner::RunOutcome run(void (*change)(PlanAnalyse&), const char* corpus = "small_fr.txt") {
        tree.writeCorpus("corpus.txt", sample_corpus(corpus));
        const PlanAnalyse plan = tree.writePlan("corpus.txt", "essai.pl", change);
        const runner::RunRequest request = tree.request(plan);
        EXPECT_TRUE(runner::PreparerAnalyse(request).canStart);
        runner::RunEngine::Options options;
        options.noMarkerGrace = std::chrono::milliseconds(500);
        options.finTimeout = std::chrono::seconds(30);
        runner::RunEngine engine(request, nullptr, options);
        return engine.runToEnd();
    }

    std::string analysis(const std::string& name) const {
        return tree.corpusFolder().substr(tree.root().size() + 1) + "&&_0/" + name;
    }
    std::vector<std::string> lines(const std::string& name) const {
        std::vector<std::string> out;
        std::istringstream in(tree.read(analysis(name)));
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            out.push_back(l);
        }
        return out;
    }

    e2e::InstallTree tree;
};

TEST_F(StagesABC1, DoubleClassification) {
    const runner::RunOutcome outcome = run([](PlanAnalyse& p) {
        only_c1(p);
        p.C12 = "121";
    }, "corpus_fr.txt");
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, kPrograms);
    for (const std::string& l : lines("C_Dendro.121")) std::cout << l << "\n";
}

TEST_F(StagesABC1, SimpleClassification) {
    const runner::RunOutcome outcome = run([](PlanAnalyse& p) {
        only_c1(p);
        p.C12 = "111";
    });
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    for (const std::string& l : lines("C_Dendro.111")) std::cout << l << "\n";
}

TEST_F(StagesABC1, CrossSort) {
    const runner::RunOutcome outcome = run([](PlanAnalyse& p) {
        only_c1(p);
        p.C12 = "*doc_";
        p.C11 = 5;
        p.CodeTraitement = "v";
    });
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    for (const std::string& l : lines("C1_rcdh.$doc_")) std::cout << l << "\n";
}

}  // namespace
