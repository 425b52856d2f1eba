// The parameter forms as the main program creates and shows them: both edit
// the session's open plan.

#include "widgets/dialog_service.h"
#include "main/params/plan_save.h"
#include "main/windows/expert_form.h"
#include "main/windows/main_window.h"
#include "main/windows/session.h"
#include "main/windows/simple_form.h"
#include "tests/support/temp_folder.h"
#include "widgets/testing/window_testing.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using tvr::testing::TempFolder;

namespace fs = std::filesystem;

// Drives the main window's menu handlers to show each parameter form on the session's single plan,
// held here by reference. B14 edited in Form4 comes back in that plan, then a B16 saved outside
// the forms appears in Form5.
TEST(FenetresParametres, MainWindowShowsBothFormsOnItsPlan) {
    const TempFolder tmp;
    const fs::path base = tmp.root();
    fs::create_directories(base / "Tvr" / "Prog");
    const fs::path avant = fs::current_path();
    fs::current_path(base);
    {
        // Declared first, so destroyed last, after form1 and the session it was built on.
        ScriptedDialogService dialogues;
        Session session;
        Tform1 form1(session);
        auto* Form4 = findWindow<TForm4>("Form4");
        auto* Form5 = findWindow<TForm5>("Form5");
        PlanAnalyse& plan = session.PlanAnalyse;
        PlanStandard(plan);
        plan.DossierCorpus = base.string() + "/";
        plan.FichierCorpus = "corpus.txt";
        plan.CheminCorpus = plan.DossierCorpus + plan.FichierCorpus;
        plan.CheminPlan = (base / "Tvr" / "Prog" / "essai.pl").string();
        plan.B14 = 7;
        // The form shows what the file holds, so B14 = 7 must be on disk before the form opens.
        ASSERT_TRUE(SauverPlanEntier(plan.CheminPlan, plan));

        form1.expert1Click();
        ASSERT_TRUE(Form4->isVisible());
        EXPECT_EQ(Form4->Param("B14")->text(), "7");
        Form4->Param("B14")->setText("8");
        // Queued before the click, because the save asks its question while Button1Click is still
        // running.
        dialogues.repondre(QMessageBox::Ok);
        Form4->Button1Click();
        EXPECT_FALSE(Form4->isVisible());
        EXPECT_EQ(plan.B14, 8);
        EXPECT_TRUE(fs::exists(plan.CheminPlan));

        // The session's plan changed and saved, as the main window saves it:
        // a form shows the plan as its file holds it.
        plan.B16 = 12;
        ASSERT_TRUE(SauverPlanEntier(plan.CheminPlan, plan));
        form1.Paramtrage1Click();
        ASSERT_TRUE(Form5->isVisible());
        EXPECT_EQ(findControl<QLineEdit>(Form5, "ParamB16")->text(), "12");
        Form5->Button2Click();
        EXPECT_FALSE(Form5->isVisible());
        // A second menu handler that leads to the same Form5, here after Button2Click hid it.
        form1.Simplifi1Click();
        EXPECT_TRUE(Form5->isVisible());
    }
    // The working folder belongs to the whole process; it is put back once the block has destroyed
    // the windows.
    fs::current_path(avant);
}

