// A real analysis of a small French corpus run by Tavelor's own windows: the
// plan opened, the confirmation accepted, the progress window running the
// real stage programs of the build with the French dictionaries, the end of
// the run restoring the main window and starting the viewer (a fake that
// records its hand-over).

#include "main/windows/cross_sort_form.h"
#include "widgets/dialog_service.h"
#include "tests/support/install_tree.h"
#include "tests/support/plan_runs.h"
#include "tests/support/survey_corpora.h"
#include "stages/common/protocol.h"
#include "main/windows/main_window.h"
#include "main/windows/progress_window.h"
#include "main/windows/run_confirmation.h"
#include "main/windows/session.h"
#include "tests/support/temp_folder.h"
#include "widgets/testing/window_testing.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

using tvr::testing::readFile;

namespace fs = std::filesystem;

namespace {

// Tavelor started from the tree's base folder, with the tree as the home
// folder and scripted message boxes, as a user starts it; put back as it was
// at the end of the test.
struct TavelorStarted {
    explicit TavelorStarted(const e2e::InstallTree& tree) {
        const char* h = std::getenv("HOME");
        homeAvant = h ? h : "";
        setenv("HOME", tree.root().c_str(), 1);
        cwdAvant = fs::current_path();
        fs::current_path(tree.base());
        dialogues = std::make_unique<ScriptedDialogService>();
        session = std::make_unique<Session>();
        form1 = std::make_unique<Tform1>(*session);
        form1->show();
        QApplication::processEvents();
    }
    ~TavelorStarted() {
        form1.reset();
        session.reset();
        dialogues.reset();
        fs::current_path(cwdAvant);
        setenv("HOME", homeAvant.c_str(), 1);
    }
    TavelorStarted(const TavelorStarted&) = delete;
    TavelorStarted& operator=(const TavelorStarted&) = delete;

    std::string homeAvant;
    fs::path cwdAvant;
    std::unique_ptr<ScriptedDialogService> dialogues;
    std::unique_ptr<Session> session;
    std::unique_ptr<Tform1> form1;
};

bool selectionne(const std::string& programme) { return e2e::InstallTree::realProgramExists(programme); }

}  // namespace

TEST(RunUiE2e, ARealAnalysisOfASmallCorpus) {
    for (const char* p : {"Tvr_Debut", "Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_Fin"}) {
        if (!selectionne(p)) GTEST_SKIP() << p << " is not built";
    }
    e2e::InstallTree tree;
    if (!fs::exists(tree.prog() + "/Tvr/Tvr_type")) GTEST_SKIP() << "no dictionary set in the build tree";
    for (const char* p : {"Tvr_Debut", "Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3", "Tvr_Fin"}) {
        tree.installReal(p);
    }
    fs::create_symlink(fs::path(std::getenv("TAVELOR_BIN_DIR")) / "fake_viewer",
                       fs::path(tree.prog()) / "Rirazuz");
    const bool avecA3 = selectionne("Tvr_A3");

    const std::string source =
        std::string(std::getenv("TAVELOR_SOURCE_DIR")) + "/tests/fixtures/sample-fr/small_fr.txt";
    tree.writeCorpus("small_fr.txt", readFile(source));
    const PlanAnalyse plan = tree.writePlan(
        "small_fr.txt", "petit.pl",
        avecA3 ? +[](PlanAnalyse& p) { p.EtapeB = p.EtapeC = p.EtapeD = 0; } : +[](PlanAnalyse& p) {
            p.EtapeB = p.EtapeC = p.EtapeD = 0;
            p.OperationA3 = 0;
        });

    TavelorStarted started(tree);
    auto& dialogues = started.dialogues;
    auto& session = started.session;
    auto& form1 = started.form1;
    auto* Form6 = findWindow<TForm6>("Form6");
    auto* Form8 = findWindow<TForm8>("Form8");
    auto* Form9 = findWindow<TForm9>("Form9");

    form1->LirePlan(plan.CheminPlan);
    ASSERT_TRUE(Form8->isVisible());
    Form8->Button1Click();
    ASSERT_TRUE(Form9->isVisible());
    EXPECT_EQ(session->PasProgression, avecA3 ? 9 : 8);
    EXPECT_TRUE(QTest::qWaitFor([Form9] { return !Form9->isVisible() && !Form9->enCours(); }, 240000));

    EXPECT_TRUE(dialogues->messages().isEmpty()) << dialogues->messages().join('|').toStdString();
    EXPECT_TRUE(session->AnalyseOk);
    EXPECT_EQ(session->PasProgression, avecA3 ? 9 : 8);
    EXPECT_FALSE(form1->isMinimized());
    const std::string corpus = tree.corpusFolder();
    EXPECT_TRUE(fs::exists(corpus + "A1_STC"));
    EXPECT_TRUE(fs::exists(corpus + "A2_DICO"));
    EXPECT_TRUE(findControl<QAction>(form1, "RirazuzationdesRsultats1")->isEnabled());
    EXPECT_TRUE(findControl<QMenu>(form1, "Rsultats1")->menuAction()->isEnabled());
    EXPECT_FALSE(fs::exists(corpus + "RAPPORT"));
    EXPECT_TRUE(fs::exists(tree.prog() + "/resume"));

    // The viewer got the hand-over of this analysis.
    const std::string journal = tree.prog() + "/fake_viewer_log.txt";
    EXPECT_TRUE(QTest::qWaitFor([&] { return readFile(journal).find("end\n") != std::string::npos; }, 60000));
    EXPECT_NE(readFile(journal).find("init " + corpus + "\ninit 121\ninit d\ninit small_fr.txt\n"),
              std::string::npos)
        << readFile(journal);

    if (avecA3) {
        // The sorted dictionary of the run feeds the cross-sort set-up.
        EXPECT_TRUE(findControl<QAction>(form1, "AnalyseTricrois1")->isEnabled());
        ASSERT_TRUE(fs::exists(corpus + "A3_Tri"));
        form1->AnalyseTricrois1Click();
        EXPECT_EQ(TForm6::PremiereCellule(findControl<QTableWidget>(Form6, "Variables"), 1), "*doc_");
        EXPECT_GT(Form6->listes().formes.size(), 100u);
        Form6->Button2Click();
    }

}

// A second plan whose step B makes other tables: the confirmation names the
// treatment whose results the run makes anew, the user confirms with its
// button, and the end of the run names the treatment it removed.
TEST(RunUiE2e, TheConfirmationNamesTheTreatmentsARunReplacesAndItsEndThoseRemoved) {
    e2e::InstallTree tree;
    for (const tvr::StageInfo& stage : tvr::protocol::kStages)
        if (!tree.installReal(std::string(stage.program))) GTEST_SKIP() << stage.program << " is not built";
    if (!fs::exists(tree.prog() + "/Tvr/Tvr_type")) GTEST_SKIP() << "no dictionary set in the build tree";
    fs::create_symlink(fs::path(std::getenv("TAVELOR_BIN_DIR")) / "fake_viewer",
                       fs::path(tree.prog()) / "Rirazuz");
    tree.writeCorpus("corpus.txt", e2e::InstallTree::surveyCorpus(" *lieu_"));
    PlanAnalyse plan = tree.writePlan("corpus.txt", "essai.pl");
    ASSERT_TRUE(e2e::runSavedPlan(tree, plan).analyseOk);
    ASSERT_TRUE(fs::exists(tree.corpusFolder() + "&&_0/C2_PROFp.121"));
    // The simple classification on the u.c.e., from step B.
    plan.EtapeA = 0;
    e2e::simpleClassificationOnUce(plan);
    ASSERT_EQ(EnregistrerPlan(plan.CheminPlan, plan).etat, EtatEcriture::Ok);

    TavelorStarted started(tree);
    auto& dialogues = started.dialogues;
    auto& session = started.session;
    auto& form1 = started.form1;
    auto* Form8 = findWindow<TForm8>("Form8");
    auto* Form9 = findWindow<TForm9>("Form9");
    // A plan with results: the run is asked for from the menu.
    form1->LirePlan(plan.CheminPlan);
    findControl<QAction>(form1, "AnalyserleCorpus1")->trigger();
    ASSERT_TRUE(Form8->isVisible()) << dialogues->messages().join('|').toStdString();
    auto* remplaces = findControl<QLabel>(Form8, "Remplaces");
    EXPECT_TRUE(remplaces->isVisible());
    EXPECT_EQ(remplaces->text(), QString::fromUtf8("Cette analyse refait les résultats des étapes A et B sur lesquels "
                                                   "repose le traitement 1.2.1 : si elle aboutit, ses résultats "
                                                   "seront supprimés."));
    // The question and the buttons stay below the text.
    EXPECT_GE(findControl<QLabel>(Form8, "Label5")->y(), remplaces->geometry().bottom());
    EXPECT_TRUE(Form8->rect().contains(findControl<QPushButton>(Form8, "Button1")->geometry()));
    saveScreenshot("run_confirmation_replaces.png", Form8);
    QTest::mouseClick(findControl<QPushButton>(Form8, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(Form9->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([Form9] { return !Form9->isVisible() && !Form9->enCours(); }, 240000));
    EXPECT_TRUE(session->AnalyseOk);
    EXPECT_TRUE(dialogues->messages().contains(QString::fromUtf8(
        "Le traitement 1.2.1 a été supprimé du dossier d'analyse : cette analyse a refait les résultats des "
        "étapes A et B sur lesquels il reposait.")))
        << dialogues->messages().join('|').toStdString();
    EXPECT_FALSE(fs::exists(tree.corpusFolder() + "&&_0/C2_PROFp.121"));
    EXPECT_TRUE(fs::exists(tree.corpusFolder() + "&&_0/C2_PROFp.111"));

}

// A survey corpus with an unanswered question, a star left out and a blank
// after a star, run through Tavelor's windows: the end of the run names each
// slip by its line, with what to do, in the one message it shows.
TEST(RunUiE2e, TheEndOfTheRunNamesTheSlipsOfTheCorpusByTheirLines) {
    for (const char* p : {"Tvr_Debut", "Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3", "Tvr_Fin"})
        if (!selectionne(p)) GTEST_SKIP() << p << " is not built";
    e2e::InstallTree tree;
    if (!fs::exists(tree.prog() + "/Tvr/Tvr_type")) GTEST_SKIP() << "no dictionary set in the build tree";
    for (const char* p : {"Tvr_Debut", "Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3", "Tvr_Fin"})
        tree.installReal(p);
    fs::create_symlink(fs::path(std::getenv("TAVELOR_BIN_DIR")) / "fake_viewer",
                       fs::path(tree.prog()) / "Rirazuz");
    std::string corpus;
    for (int i = 0; i < 8; ++i) {
        std::string starred = e2e::survey::starredLine(i);
        if (i == 2) starred = "**** *statut_ouvrier sexe_h";    // line 5
        if (i == 4) starred = "**** * statut_employe *sexe_f";  // line 9
        corpus += starred + "\n";
        if (i == 6) continue;  // line 13: unanswered, followed by the next "****" line
        corpus += e2e::survey::answer(i) + "\n";
    }
    tree.writeCorpus("enquete.txt", corpus);
    const PlanAnalyse plan =
        tree.writePlan("enquete.txt", "enquete.pl", +[](PlanAnalyse& p) { p.EtapeB = p.EtapeC = p.EtapeD = 0; });

    TavelorStarted started(tree);
    auto* Form8 = findWindow<TForm8>("Form8");
    auto* Form9 = findWindow<TForm9>("Form9");
    started.form1->LirePlan(plan.CheminPlan);
    ASSERT_TRUE(Form8->isVisible());
    QTest::mouseClick(findControl<QPushButton>(Form8, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(Form9->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([Form9] { return !Form9->isVisible() && !Form9->enCours(); }, 240000));
    EXPECT_TRUE(started.session->AnalyseOk);
    ASSERT_EQ(started.dialogues->messages().size(), 1) << started.dialogues->messages().join('|').toStdString();
    EXPECT_EQ(started.dialogues->messages()[0],
              QString::fromUtf8(
                  "*** Tvr_A1 : Réponses sans texte laissées de côté (ligne « **** » suivie d'une autre "
                  "ligne « **** » sans texte entre elles) : 1, la ligne 13. Écrivez le texte de la réponse sous sa ligne étoilée, ou ôtez "
                  "cette ligne\n"
                  "*** Tvr_A1 : Lignes étoilées dont un mot sans « * » se joint au mot d'avant (numéro de l'unité ou "
                  "mot étoilé) : 1, la ligne 5. Mettez « * » devant ce mot s'il est une variable, ou « _ » à la "
                  "place du blanc qui le précède s'il fait partie du mot d'avant\n"
                  "*** Tvr_A1 : Lignes étoilées dont une « * » est suivie d'un blanc (« * mot » est lu « *_mot ») : "
                  "1, la ligne 9. Collez le mot à sa « * »"));
    EXPECT_EQ(started.dialogues->appels.back().icone, QMessageBox::Information);
    // The unanswered question gave its variables to no one.
    EXPECT_EQ(readFile(tree.corpusFolder() + "A1_STC").find("*sexe_h *statut"), std::string::npos);
}
