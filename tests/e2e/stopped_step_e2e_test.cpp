// Corpora of a few answers, too small for step B: the real Tvr_B1 stops on
// its cause. What comes after says that stop: the cross-sort is no longer
// offered, and a cross-sort or a run of a later step is refused with the
// stop and its advice, never with a record "of an earlier version", a file
// "deleted" or a file of step B "foreign to the analysis". A run of step B
// again meets the same stop. The headless driver prints the stop line once.
#include <gtest/gtest.h>

#include <QProcess>

#include <cstdlib>
#include <string>
#include <vector>

#include "main/runner/run_end.h"
#include "main/runner/run_preparation.h"
#include "main/windows/rules/cross_sort.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"
#include "tests/support/install_tree.h"

namespace {

struct SmallCorpus {
    const char* what;
    const char* text;
    const char* variable = "*q_";  // of its starred words, for a cross-sort
};

void PrintTo(const SmallCorpus& c, std::ostream* os) { *os << c.what; }

// Each answer repeats its words, so that step A finds forms to analyse and
// step B too few units.
const SmallCorpus kSmallCorpora[] = {
    {"three answers",
     "**** *q_1\nLe chat mange. Le chat dort. Le chat joue. Le chat mange encore et le chat dort encore.\n"
     "**** *q_2\nLe chien mange. Le chien dort. Le chien joue. Le chien mange encore et le chat joue.\n"
     "**** *q_3\nLa maison reste grande. La maison reste belle. La maison mange. La maison joue.\n"},
    {"four short answers",
     "**** *q_1\nLe train part. Le train roule.\n**** *q_2\nLe train arrive. Le train roule.\n"
     "**** *q_3\nLa gare attend le train.\n**** *q_4\nLe train roule vers la gare.\n"},
    {"four answers of one line each",
     "**** *q_a\nLes enfants jouent dans le jardin et les enfants chantent dans le jardin.\n"
     "**** *q_b\nLes enfants mangent dans la cuisine et les enfants dorment dans la chambre.\n"
     "**** *q_c\nLe jardin fleurit et le jardin attend les enfants.\n"
     "**** *q_d\nLa cuisine sent bon et les enfants chantent.\n"},
    {"three answers of few words analysed",
     "**** *s_1\nJe travaille le matin. Je travaille le soir. Le travail reste long.\n"
     "**** *s_2\nLe travail du matin reste dur. Le soir je travaille encore.\n**** *s_3\nLe matin et le soir, le travail.\n",
     "*s_"},
    {"four answers of two places",
     "**** *v_x\nLa ville change. La ville grandit. La ville bouge.\n"
     "**** *v_y\nLa campagne change aussi. La ville et la campagne.\n**** *v_x\nLa ville dort la nuit.\n"
     "**** *v_y\nLa campagne dort.\n",
     "*v_"},
    {"three answers of the sea",
     "**** *m_1\nLa mer monte. La mer descend. La mer reste bleue et la mer chante.\n"
     "**** *m_2\nLe vent souffle sur la mer. Le vent tourne. Le vent chante.\n"
     "**** *m_3\nLe bateau part sur la mer avec le vent.\n",
     "*m_"},
};

class TooSmallForStepB : public testing::TestWithParam<SmallCorpus> {};

// What a later run may not say of a stopped step.
void expectNoWrongCause(const std::string& said) {
    for (const char* wrong : {"version antérieure", "supprimé", "étranger", "Fichier introuvable"})
        EXPECT_EQ(said.find(wrong), std::string::npos) << wrong << "\n" << said;
}

TEST_P(TooSmallForStepB, LaterRunsSayTheStopAndItsAdvice) {
    e2e::InstallTree tree;
    std::vector<std::string> programs;
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) programs.emplace_back(stage.program);
    ASSERT_EQ(tree.installAllReal(programs), "");
    tree.writeCorpus("corpus.txt", GetParam().text);
    const std::string corpus = tree.corpusFolder();

    const runner::RunOutcome whole = tree.runPlan("corpus.txt");
    ASSERT_FALSE(whole.analyseOk);
    ASSERT_EQ(whole.failedProgram, "Tvr_B1") << whole.failureText;
    const std::string stop = runner::stageStopMessage(whole.failureText);
    ASSERT_EQ(stop.rfind("### B1: ", 0), 0u) << whole.failureText;
    const std::string stopLine = stop.substr(0, stop.find('\n'));

    // The cross-sort needs step B: not offered.
    const runner::ResultMenus menus = runner::resultMenus(corpus);
    EXPECT_TRUE(menus.interrompue);
    EXPECT_FALSE(menus.triCroise);
    EXPECT_TRUE(menus.resultats);  // step A is whole

    // A cross-sort as its window would have prepared it.
    const std::string variable = GetParam().variable;
    ASSERT_TRUE(AjouterCroisement(corpus + "&&_0/variables.txt", variable));
    struct Later {
        const char* what;
        void (*change)(PlanAnalyse&);
    };
    static std::string crossed;
    crossed = variable;
    const Later later[] = {
        {"cross-sort", [](PlanAnalyse& p) { PlanTriCroise(p, true, crossed); }},
        {"from step C", [](PlanAnalyse& p) { p.EtapeA = p.EtapeB = 0; }},
        {"from step D", [](PlanAnalyse& p) { p.EtapeA = p.EtapeB = p.EtapeC = 0; }},
        {"from operation B2", [](PlanAnalyse& p) {
             p.EtapeA = 0;
             p.OperationB1 = 0;
         }},
    };
    for (const Later& l : later) {
        SCOPED_TRACE(l.what);
        const PlanAnalyse plan = tree.writePlan("corpus.txt", "suite.pl", l.change);
        const runner::Preparation p = runner::PreparerAnalyse(tree.request(plan));
        EXPECT_FALSE(p.canStart);
        ASSERT_FALSE(p.messages.empty());
        const std::string& said = p.messages.front();
        EXPECT_NE(said.find("L'analyse n'est pas lancée. La dernière analyse de ce corpus s'est arrêtée pendant "
                            "l'étape B sur ce message :\n" + stopLine),
                  std::string::npos)
            << said;
        // The advice the stop gave: what to change, and the step to run again.
        EXPECT_NE(said.find("relancez l'analyse à partir de l'étape "), std::string::npos) << said;
        expectNoWrongCause(said);
    }

    // Step B again: the same stop, said as such.
    const runner::RunOutcome again = tree.runPlan("corpus.txt", [](PlanAnalyse& p) { p.EtapeA = 0; });
    EXPECT_FALSE(again.analyseOk);
    EXPECT_EQ(again.failedProgram, "Tvr_B1") << again.failureText;
    EXPECT_EQ(runner::stageStopMessage(again.failureText), stop);
    expectNoWrongCause(again.failureText);
}

INSTANTIATE_TEST_SUITE_P(Corpora, TooSmallForStepB, testing::ValuesIn(kSmallCorpora),
                         [](const testing::TestParamInfo<SmallCorpus>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The headless driver shows the stop as the stage wrote it, then what it
// leaves: the stop line is printed once.
TEST(TooSmallForStepB, TheDriverPrintsTheStopLineOnce) {
    e2e::InstallTree tree;
    std::vector<std::string> programs;
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) programs.emplace_back(stage.program);
    ASSERT_EQ(tree.installAllReal(programs), "");
    const std::string corpus = tree.corpusFolder() + tree.writeCorpus("petit.txt", kSmallCorpora[0].text);
    const char* bin = std::getenv("TAVELOR_BIN_DIR");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromStdString(std::string(bin ? bin : ".") + "/tavelor-batch"),
            {"--base", QString::fromStdString(tree.base()), "--", QString::fromStdString(corpus)});
    ASSERT_TRUE(p.waitForFinished(120000));
    const std::string out = p.readAll().toStdString();
    EXPECT_EQ(p.exitCode(), 1) << out;
    const std::string line = "### B1: Moins de 5 u.c.e. !";
    const std::size_t first = out.find(line);
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find(line, first + 1), std::string::npos) << out;
    EXPECT_NE(out.find("s'est arrêtée pendant l'étape B sur le message ci-dessus."), std::string::npos) << out;
}

}  // namespace
