// The check of the corpus before a run, through the main program's own
// start of the editor: Tavelor's offer starts the editor (driven as a user
// would answer it) with the corpus and "*", waits for it, and goes on to the
// run confirmation; the run then goes on.
#include "main/windows/corpus_check_offer.h"
#include "widgets/dialog_service.h"
#include "tests/support/install_tree.h"
#include "main/windows/main_window.h"
#include "main/windows/progress_window.h"
#include "main/windows/run_confirmation.h"
#include "main/windows/session.h"
#include "main/testing/tavelor_in_tree.h"
#include "tests/support/temp_folder.h"
#include "widgets/testing/window_testing.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

const char* const kBonCorpus =
    "**** *suj_1 *sexe_f\r\n"
    "Le chat dort sur le tapis rouge de la maison.\r\n"
    "**** *suj_2 *sexe_m\r\n"
    "Le chien garde la maison et aboie.\r\n";

const char* const kCorpusFautif =
    "**** *suj_1 *sexe_f\r\n"
    "Le chat dort sur le * tapis.\r\n";

class CheckBeforeRun : public TavelorDansUnArbre {
protected:
    void SetUp() override {
        demarrer("  1 Formes non reconnues\r\nA 1 Adjectifs\r\n$", {{"Redigel", "redigel_pilote"}});
        Form3 = findWindow<TForm3>("Form3");
        Form8 = findWindow<TForm8>("Form8");
        Form9 = findWindow<TForm9>("Form9");
    }

    void TearDown() override {
        TavelorDansUnArbre::TearDown();
        unsetenv("REDIGEL_PILOTE");
    }

    void ouvrirPlan(const char* corpus) {
        tree->writeCorpus("corpus.txt", corpus);
        plan = tree->writePlan("corpus.txt", "essai.pl");
        form1->LirePlan(plan.CheminPlan);
        ASSERT_EQ(session->PlanAnalyse.CheminPlan, plan.CheminPlan);
        // Back to the offer of the check, as before a run.
        Form8->Button2Click();
    }

    std::vector<std::string> journal() const {
        std::vector<std::string> l;
        std::ifstream in(tree->prog() + "/redigel_pilote.txt");
        for (std::string ligne; std::getline(in, ligne);) l.push_back(ligne);
        return l;
    }

    PlanAnalyse plan;
    TForm3* Form3 = nullptr;
    TForm8* Form8 = nullptr;
    TForm9* Form9 = nullptr;
};

TEST_F(CheckBeforeRun, AGoodCorpusEndsTheEditorByRetourAndTheRunGoesOn) {
    ouvrirPlan(kBonCorpus);
    form1->MontrerForm3();
    ASSERT_TRUE(Form3->isVisible());
    Form3->Button1Click();
    // The editor has ended by now: it checked the corpus, showed its box
    // and "&Retour" closed it.
    EXPECT_EQ(journal(), (std::vector<std::string>{"start " + tree->corpusFolder() + "corpus.txt|*",
                                                   "Form4 Il n'y a pas d'erreur de saisie", "end"}));
    EXPECT_FALSE(Form3->isVisible());
    ASSERT_TRUE(Form8->isVisible());
    // The run goes on.
    Form8->Button1Click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form9->isVisible() && !Form9->enCours(); }, 60000));
    const std::vector<std::string> lances = tree->startedPrograms();
    EXPECT_NE(std::find(lances.begin(), lances.end(), "Tvr_A1"), lances.end());
    EXPECT_TRUE(session->AnalyseOk);
    // The corpus is left as it was.
    EXPECT_EQ(tree->read(tree->corpusFile("corpus.txt")), kBonCorpus);
}

TEST_F(CheckBeforeRun, AFaultyCorpusShowsItsErrorsAndTheConfirmationFollowsTheEditor) {
    ouvrirPlan(kCorpusFautif);
    form1->MontrerForm3();
    Form3->Button1Click();
    EXPECT_EQ(journal(), (std::vector<std::string>{"start " + tree->corpusFolder() + "corpus.txt|*",
                                                   "Form3 ligne  2    « * » hors d'une ligne étoilée ! Ôtez-la du "
                                                   "texte (une ligne étoilée commence par « **** » ou par son "
                                                   "numéro, et sa suite par « * » en première colonne)",
                                                   "end"}));
    EXPECT_TRUE(Form8->isVisible());
}

TEST_F(CheckBeforeRun, RedigelKeepsTheEditorOpenUntilTheUserClosesIt) {
    ouvrirPlan(kBonCorpus);
    setenv("REDIGEL_PILOTE", "Redigel", 1);
    form1->MontrerForm3();
    Form3->Button1Click();
    EXPECT_EQ(journal(), (std::vector<std::string>{"start " + tree->corpusFolder() + "corpus.txt|*",
                                                   "Form4 Il n'y a pas d'erreur de saisie", "end"}));
    EXPECT_TRUE(Form8->isVisible());
}

}  // namespace
