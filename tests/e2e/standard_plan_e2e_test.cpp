// The whole analysis: every stage program from Tvr_Debut to Tvr_Fin, run by
// the stage runner in a temporary installation tree with the French
// dictionary set, on the French sample corpus, with the standard plan and
// its index, concordance and marked-unit operations turned on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/install_tree.h"
#include "stages/common/protocol.h"

namespace {

std::vector<std::string> all_programs() {
    std::vector<std::string> programs;
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) programs.emplace_back(stage.program);
    return programs;
}

TEST(StandardPlan, RunsEveryStageFromDebutToFin) {
    e2e::InstallTree tree;
    for (const std::string& program : all_programs()) tree.installReal(program);
    ASSERT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    tree.writeCorpus("corpus.txt", e2e::InstallTree::sampleCorpus("corpus_fr.txt"));
    const runner::RunOutcome outcome = tree.runPlan("corpus.txt", [](PlanAnalyse& p) {
        p.OperationD4 = 1;
        p.OperationD5 = 1;
    });
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, all_programs());

    const std::string analysis = tree.corpusFolder().substr(tree.root().size() + 1) + "&&_0/";
    const std::string base = tree.corpusFolder().substr(tree.root().size() + 1) + "&&_base/";
    for (const char* file : {"C_Dendro.121", "C2_PROFp.121", "C2_TUCE.121", "C3_AFC.121", "D1_UCE.121",
                             "D2_SR", "D2_SR.121", "D3_CAHa.121", "D4_CONC.121", "D5_UCE.121"})
        EXPECT_TRUE(tree.exists(analysis + file)) << file;
    for (const char* file :
         {"B_fr", "B_is", "B_uce", "B_uce2", "B_cdh.121", "B_stc.121", "B_tuce.121", "B_dim", "B_let"})
        EXPECT_TRUE(tree.exists(base + file)) << file;

    // Every u.c.e. of the marked text sits behind its class marker, and the
    // concordances name the units they come from.
    const std::string marked = tree.read(analysis + "D5_UCE.121");
    EXPECT_NE(marked.find("-*Cl_01"), std::string::npos);
    const std::string conc = tree.read(analysis + "D4_CONC.121");
    EXPECT_NE(conc.find("**** *"), std::string::npos);
    EXPECT_NE(conc.find('#'), std::string::npos);

    // The log of the run holds what every stage said on its console, each
    // stage's before its time.
    const std::string log = tree.read("base/Tvr/Prog/" + std::string(runner::kStageLog));
    std::size_t at = 0;
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) {
        SCOPED_TRACE(stage.program);
        const std::string end = stage.program == "Tvr_Debut" ? "PLAN DE L'ANALYSE"
                                : stage.program == "Tvr_Fin" ? "*** Plan de l'analyse : "
                                                             : "+++ Fin de l'opération " + std::string(stage.code) + " +++";
        const std::size_t said = log.find(end, at);
        ASSERT_NE(said, std::string::npos) << log.substr(at, 2000);
        at = log.find("*** Durée de " + std::string(stage.program) + " : ", said);
        ASSERT_NE(at, std::string::npos);
    }
}

}  // namespace
