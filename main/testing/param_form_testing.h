// The parameter forms driven as a user would, on a plan of a temporary
// folder; the message boxes are answered by a script.
#pragma once

#include "widgets/dialog_service.h"
#include "plan/plan.h"
#include "tests/support/plan_text.h"
#include "tests/support/temp_folder.h"
#include "widgets/testing/window_testing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using tvr::testing::readFile;

// The question of "Ok" and of the close box when the form holds changes.
inline const QString kQuestionEnregistrerPlan =
    QString::fromUtf8("Voulez-vous enregistrer les modifications du plan d'analyse ?");

// The plan file's bytes, as the plan writer gives them.
inline std::string octetsDuPlan(const PlanAnalyse& p) { return tvr::testing::planText(p); }

template <class Forme>
class EssaiFormeParametrage : public ::testing::Test {
protected:
    void SetUp() override {
        dossier = tmp.root();
        PlanStandard(plan);
        plan.DossierCorpus = dossier.string() + "/";
        plan.FichierCorpus = "corpus.txt";
        plan.CheminCorpus = plan.DossierCorpus + plan.FichierCorpus;
        plan.CheminPlan = (dossier / "essai.pl").string();
        plan.FichierPlan = "essai.pl";
        dialogues = std::make_unique<ScriptedDialogService>();
    }
    void TearDown() override {
        form.reset();
        dialogues.reset();
    }

    // The plan file as it stands before the form saves anything.
    void ecrirePlan() {
        std::ofstream(plan.CheminPlan, std::ios::binary) << octetsDuPlan(plan);
        avant = readFile(plan.CheminPlan);
    }

    // The form made once, shown and active.
    void ouvrir() {
        if (!form) {
            form = std::make_unique<Forme>(plan);
            QObject::connect(form.get(), &Forme::confirmationRequested, [this] { ++confirmations; });
            brancher();
        }
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The connections a form's tests add to those of every form.
    virtual void brancher() {}

    void cliquer(QWidget* w, Qt::MouseButton bouton = Qt::LeftButton) {
        QTest::mouseClick(w, bouton, {}, QPoint(6, w->height() / 2));
    }
    // Gives the focus to a field as the Tab key does (its text is selected)
    // and types into it.
    void taper(QLineEdit* f, const QString& texte) {
        f->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        f->selectAll();
        QTest::keyClicks(f, texte);
    }
    QStringList messages() const { return dialogues->messages(); }
    // The help panel holds no help: no key, four empty texts.
    void expectHelpEmptied() {
        EXPECT_EQ(form->CleAide(), "");
        for (const char* nom : {"Titre", "Titre2", "SSTitre2", "Aide"})
            EXPECT_EQ(findControl<QLabel>(form, nom)->text(), "") << nom;
    }

    tvr::testing::TempFolder tmp;
    std::filesystem::path dossier;
    PlanAnalyse plan;
    std::string avant;
    std::unique_ptr<ScriptedDialogService> dialogues;
    std::unique_ptr<Forme> form;
    int confirmations = 0;
};
