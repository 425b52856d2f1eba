// Cross-sorts on a survey-like corpus, every stage program run by the stage
// runner in a temporary installation tree: the standard analysis from step A
// to D, then cross-sorts of steps C and D alone as the cross-sort set-up
// plans them. Their reports and trace give the shares of the whole count of
// u.c.e.; a variable that every text shares is refused by the set-up, and
// run all the same it stops Tvr_C1 on that cause and marks that cross-sort
// alone: the other treatments stay offered by Tavelor and the viewer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "main/runner/run_end.h"
#include "main/runner/run_preparation.h"
#include "main/windows/rules/cross_sort.h"
#include "rirazuz/core/treatment_list.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"
#include "tests/support/install_tree.h"

namespace {

std::vector<std::string> all_programs() {
    std::vector<std::string> programs;
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) programs.emplace_back(stage.program);
    return programs;
}

// The French sample corpus, each text starred with a variable that every
// text shares and a variable of three places in turn.
std::string survey_corpus() { return e2e::InstallTree::surveyCorpus(" *uni_seul *lieu_"); }

// The number written right after `label` in `line`, as a real.
double number_after(const std::string& line, const std::string& label) {
    const std::size_t at = line.find(label);
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + label.size());
}

// Runs a plan of its own name to its end, as the progress window does.
runner::RunOutcome run_plan(e2e::InstallTree& tree, const std::string& name, void (*change)(PlanAnalyse&)) {
    const PlanAnalyse plan = tree.writePlan("corpus.txt", name, change);
    runner::PreparerAnalyse(tree.request(plan));
    runner::RunEngine::Options options;
    options.finTimeout = std::chrono::seconds(60);
    runner::RunEngine engine(tree.request(plan), nullptr, options);
    return engine.runToEnd();
}

}  // namespace

TEST(CrossSort, SharesOfTheWholeCountAndAVariableOfOneModalityMarksItselfAlone) {
    e2e::InstallTree tree;
    for (const std::string& program : all_programs()) tree.installReal(program);
    ASSERT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    tree.writeCorpus("corpus.txt", survey_corpus());
    const std::string corpus = tree.corpusFolder();
    const std::string results = corpus + "&&_0/";

    // Steps A to D, the standard classification.
    runner::RunOutcome outcome = tree.runPlan("corpus.txt");
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    ASSERT_TRUE(tree.exists(tree.analysisFile("C2_PROFp.121")));
    const std::vector<std::string> dim = tree.lines(tree.analysisFile("B1_dim"));
    ASSERT_FALSE(dim.empty());
    const int total = std::atoi(dim[0].substr(30, 6).c_str());
    ASSERT_GT(total, 100);

    // The set-up refuses the shared variable, not the other one.
    const std::optional<ListesTri> listes = LireA3Tri(corpus + "A3_Tri");
    ASSERT_TRUE(listes);
    ASSERT_TRUE(ErreurVariable(*listes, "*uni_").has_value());
    EXPECT_NE(ErreurVariable(*listes, "*uni_")->find("(*uni_seul)"), std::string::npos);
    EXPECT_FALSE(ErreurVariable(*listes, "*lieu_").has_value());

    // A complete cross-sort on the places, steps C and D alone, in a plan of
    // its own: its trace holds no value of step B.
    ASSERT_TRUE(AjouterCroisement(results + "variables.txt", "*lieu_"));
    const auto lieu = [](PlanAnalyse& p) {
        PlanTriCroise(p, true, "*lieu_");
        p.CodeTraitement = "v";
    };
    outcome = run_plan(tree, "croise.pl", lieu);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started.front(), "Tvr_Debut");
    EXPECT_EQ(outcome.started[1], "Tvr_C1");
    ASSERT_TRUE(tree.exists(tree.analysisFile("C2_PROFp.$lieu_")));

    // The trace and the report give the shares of every u.c.e. selected.
    std::string c1y;
    for (const std::string& line : tree.lines("base/Tvr/Prog/TVR_t_croise.pl")) {
        EXPECT_NE(line.rfind("$B19", 0), 0u) << line;
        if (line.rfind("$C1y", 0) == 0) c1y = line;
    }
    ASSERT_FALSE(c1y.empty());
    const int classified = std::atoi(c1y.substr(4, 4).c_str());
    EXPECT_EQ(number_after(c1y, " u.c.e classees sur "), total) << c1y;
    EXPECT_NEAR(number_after(c1y, " soit "), 100.0 * classified / total, 0.01) << c1y;
    const std::string runs = tree.read(tree.corpusFile("&rapconv.tvr"));
    const std::size_t section = runs.rfind("C1: Calcul des sp\xE9" "cificit\xE9s");
    ASSERT_NE(section, std::string::npos);
    std::istringstream report(runs.substr(section));
    int classes = 0;
    for (std::string line; std::getline(report, line);) {
        if (line.find(" uce soit") != std::string::npos && line.find("Classe") != std::string::npos) {
            ++classes;
            const double size = std::atof(line.substr(line.find(" uce soit") - 4, 4).c_str());
            EXPECT_GT(size, 0) << line;
            EXPECT_NEAR(number_after(line, " uce soit"), 100.0 * size / total, 0.01) << line;
        }
        if (line.find("Nombre d'u.c.e. class\xE9" "es") != std::string::npos) {
            EXPECT_EQ(std::atoi(line.c_str() + line.find(':') + 1), classified) << line;
            EXPECT_NEAR(number_after(line, " soit"), 100.0 * classified / total, 0.01) << line;
        }
    }
    EXPECT_EQ(classes, 3);

    // The shared variable, run all the same: Tvr_C1 stops on its cause.
    outcome = run_plan(tree, "croise.pl", [](PlanAnalyse& p) {
        PlanTriCroise(p, true, "*uni_");
        p.CodeTraitement = "v";
    });
    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_EQ(outcome.failedProgram, "Tvr_C1");
    EXPECT_NE(outcome.failureText.find("### C1: La variable *uni_ n'a qu'une modalité (*uni_seul)"),
              std::string::npos)
        << outcome.failureText;
    const std::string stopped = tree.read(tree.corpusFile("&rapconv.tvr")).substr(runs.size());
    EXPECT_NE(stopped.find("Ex\xE9" "cution interrompue car la variable n'a qu'une modalit\xE9 : *uni_seul"),
              std::string::npos)
        << stopped;
    EXPECT_EQ(stopped.find("faible"), std::string::npos) << stopped;

    // It marks that cross-sort alone.
    const auto mark = tvr::run_mark::read(corpus);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->treatment, "$uni_");
    EXPECT_TRUE(outcome.menus.interrompue);
    EXPECT_TRUE(outcome.menus.resultats);
    EXPECT_TRUE(outcome.menus.triCroise);
    const std::string said = runner::messageAnalyseInterrompue(corpus);
    for (const char* text : {"Changez", "Relancez", "tapes A et B"})
        EXPECT_EQ(said.find(text), std::string::npos) << text << "\n" << said;
    EXPECT_NE(said.find("Les autres traitements de ce corpus restent propos"), std::string::npos) << said;
    EXPECT_FALSE(runner::AnalyseInterrompue(corpus, "121"));

    // The viewer offers every other treatment.
    EXPECT_TRUE(rirazuz::classificationEntiere(mark));
    std::vector<std::string> offered;
    for (const rirazuz::LigneTraitement& l : rirazuz::ScannerTraitements(results, rirazuz::Genre::Tous, ""))
        if (rirazuz::traitementEntier(mark, l.identifiant)) offered.push_back(l.identifiant);
    EXPECT_EQ(offered, (std::vector<std::string>{"121", "$lieu_"}));

    // Another run of the places, steps C and D alone: a good run, which the
    // mark of the other cross-sort does not concern.
    outcome = run_plan(tree, "croise.pl", lieu);
    EXPECT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_FALSE(outcome.menus.interrompue);
    ASSERT_TRUE(tvr::run_mark::read(corpus));
    EXPECT_EQ(tvr::run_mark::read(corpus)->treatment, "$uni_");
}
