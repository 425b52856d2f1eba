// The simplified parameter form driven as a user would; the message boxes
// are answered by a script.

#include "main/testing/param_form_testing.h"
#include "main/windows/open_plan.h"
#include "main/windows/expert_form.h"
#include "main/windows/simple_form.h"
#include "main/windows/rules/cross_sort.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;
using namespace param;

using FormeSimple = EssaiFormeParametrage<TForm5>;

TEST_F(FormeSimple, LoadsThePlan) {
    plan.A12 = 1;  // not 3: the lines are not the u.c.e.
    plan.EtapeC = 0;
    plan.OperationD4 = 1;
    plan.B16 = 25;
    ouvrir();
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Paramétrage"));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(findControl<QLabel>(form, "Label6")->text(), QString::fromUtf8("Paramétrage simplifié"));
    EXPECT_FALSE(findControl<QCheckBox>(form, "ParagUce")->isChecked());
    EXPECT_TRUE(findControl<QCheckBox>(form, "Lemme")->isChecked());
    EXPECT_TRUE(findControl<QRadioButton>(form, "CD")->isChecked());
    EXPECT_FALSE(findControl<QRadioButton>(form, "CSI")->isChecked());
    EXPECT_EQ(findControl<QLineEdit>(form, "ParamB16")->text(), "25");
    EXPECT_EQ(findControl<QLineEdit>(form, "ParamC12")->text(), "121");
    EXPECT_FALSE(findControl<QCheckBox>(form, "CheckC")->isChecked());
    EXPECT_FALSE(findControl<QLineEdit>(form, "ParamC12")->isEnabled());
    EXPECT_TRUE(findControl<QCheckBox>(form, "CheckD4")->isChecked());
    EXPECT_FALSE(findControl<QCheckBox>(form, "CheckD5")->isChecked());
    EXPECT_FALSE(form->Modifie());
    EXPECT_EQ(QApplication::focusWidget(), findControl<QPushButton>(form, "Button1"));

    // Clearing a step disables its controls and keeps their states.
    cliquer(findControl<QCheckBox>(form, "CheckB"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             findControl<QLineEdit>(form, "ParamB16"), findControl<QRadioButton>(form, "CD"),
             findControl<QRadioButton>(form, "CSI"), findControl<QRadioButton>(form, "CSE"),
             findControl<QLabel>(form, "Label2"), findControl<QLabel>(form, "Label5")}) {
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
    EXPECT_TRUE(findControl<QRadioButton>(form, "CD")->isChecked());
    cliquer(findControl<QCheckBox>(form, "CheckD"));
    EXPECT_FALSE(findControl<QCheckBox>(form, "CheckD1")->isEnabled());
    EXPECT_TRUE(form->Modifie());
}

TEST_F(FormeSimple, PairsOfLengthsMatchingNoButton) {
    plan.B21 = 0;
    plan.B22 = 0;
    ouvrir();
    EXPECT_FALSE(findControl<QRadioButton>(form, "CD")->isChecked() ||
                 findControl<QRadioButton>(form, "CSI")->isChecked() ||
                 findControl<QRadioButton>(form, "CSE")->isChecked());
    form->hide();

    // Shown again after a plan of a known kind, then one of no kind: the
    // buttons keep what the last known kind set.
    plan.B21 = 1;
    ouvrir();
    EXPECT_TRUE(findControl<QRadioButton>(form, "CSE")->isChecked());
    form->hide();
    plan.B21 = 5;
    ouvrir();
    EXPECT_TRUE(findControl<QRadioButton>(form, "CSE")->isChecked());
    EXPECT_EQ(findControl<QLineEdit>(form, "ParamC12")->text(), "121");  // the plan's, not the button's
}

TEST_F(FormeSimple, ChangeOfB16AloneIsSaved) {
    ecrirePlan();
    ouvrir();
    taper(findControl<QLineEdit>(form, "ParamB16"), "30");
    dialogues->repondre(QMessageBox::Ok);
    cliquer(findControl<QPushButton>(form, "Button1"));
    EXPECT_EQ(messages(), QStringList{kQuestionEnregistrerPlan});
    EXPECT_EQ(plan.B16, 30);
    EXPECT_EQ(confirmations, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(readFile(plan.CheminPlan), octetsDuPlan(plan));
    EXPECT_NE(readFile(plan.CheminPlan).find("B1   0   4   0   1   1  30   1   1   0\r\n"),
              std::string::npos);
}

// Settings made in the expert form that this form does not show stay as
// they are when it saves with step B ticked, as on any new plan.
TEST_F(FormeSimple, SavingKeepsTheSettingsItDoesNotShow) {
    plan.C11 = 5;
    plan.B31 = 12;
    plan.D31 = 8;
    ecrirePlan();
    ouvrir();
    ASSERT_TRUE(findControl<QCheckBox>(form, "CheckB")->isChecked());
    cliquer(findControl<QCheckBox>(form, "CheckD4"));  // "Calcul des concordances"
    dialogues->repondre(QMessageBox::Ok);
    cliquer(findControl<QPushButton>(form, "Button1"));
    EXPECT_EQ(messages(), QStringList{kQuestionEnregistrerPlan});
    EXPECT_EQ(plan.OperationD4, 1);
    EXPECT_EQ(plan.C11, 5);
    EXPECT_EQ(plan.B31, 12);
    EXPECT_EQ(plan.D31, 8);
    EXPECT_EQ(readFile(plan.CheminPlan), octetsDuPlan(plan));
    EXPECT_EQ(confirmations, 1);
}

TEST_F(FormeSimple, RadioButtonsSetTheIdentifierAndTheKind) {
    ecrirePlan();
    ouvrir();
    cliquer(findControl<QRadioButton>(form, "CSI"));
    EXPECT_EQ(findControl<QLineEdit>(form, "ParamC12")->text(), "111");
    EXPECT_TRUE(form->Modifie());
    cliquer(findControl<QRadioButton>(form, "CD"));
    EXPECT_EQ(findControl<QLineEdit>(form, "ParamC12")->text(), "121");
    taper(findControl<QLineEdit>(form, "ParamC12"), "125");  // typed after the click: kept
    cliquer(findControl<QRadioButton>(form, "CSE"));
    EXPECT_EQ(findControl<QLineEdit>(form, "ParamC12")->text(), "111");
    cliquer(findControl<QRadioButton>(form, "CSE"));  // clicked again: nothing changes
    taper(findControl<QLineEdit>(form, "ParamC12"), "113");
    cliquer(findControl<QRadioButton>(form, "CSE"));
    EXPECT_EQ(findControl<QLineEdit>(form, "ParamC12")->text(), "113");
    cliquer(findControl<QRadioButton>(form, "CSI"));
    cliquer(findControl<QCheckBox>(form, "ParagUce"));
    dialogues->repondre(QMessageBox::Ok);
    cliquer(findControl<QPushButton>(form, "Button1"));

    EXPECT_EQ(plan.B21, 3000);
    EXPECT_EQ(plan.B22, 0);
    EXPECT_EQ(plan.TablesCDH, (std::array<int, 8>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(plan.C12, "111");
    EXPECT_EQ(plan.CodeTraitement, "s");
    EXPECT_EQ(plan.C21, "3.8");
    EXPECT_EQ(plan.A12, 3);
    const std::string fichier = readFile(plan.CheminPlan);
    EXPECT_EQ(fichier, octetsDuPlan(plan));
    EXPECT_NE(fichier.find("B23000   0   0"), std::string::npos);
    EXPECT_NE(fichier.find("C2 3.8   2"), std::string::npos);
    EXPECT_EQ(confirmations, 1);
}

TEST_F(FormeSimple, BadB16ChangesNothing) {
    ecrirePlan();
    const PlanAnalyse debut = plan;
    // The expert form's rule, a number from 0 to 1500, in the simplified
    // form's words.
    const std::pair<const char*, const char*> cas[] = {
        {"", "Vous devez saisir un nombre pour le « Nombre d'occurrences par u.c.e. »"},
        {"2000", "Le « Nombre d'occurrences par u.c.e. » doit être inférieur ou égal à 1500"},
        {"-1", "Le « Nombre d'occurrences par u.c.e. » doit être supérieur ou égal à 0"},
    };
    for (const auto& [texte, message] : cas) {
        SCOPED_TRACE(texte);
        form.reset();
        dialogues->effacer();
        ouvrir();
        cliquer(findControl<QRadioButton>(form, "CSE"));
        taper(findControl<QLineEdit>(form, "ParamB16"), "");
        QTest::keyClick(findControl<QLineEdit>(form, "ParamB16"), Qt::Key_Backspace);
        QTest::keyClicks(findControl<QLineEdit>(form, "ParamB16"), QString::fromUtf8(texte));
        cliquer(findControl<QPushButton>(form, "Button1"));
        // Said before the question of the save, which is not asked.
        EXPECT_EQ(messages(), (QStringList{QString::fromUtf8(message)}));
        EXPECT_EQ(dialogues->appels[0].titre, "Tavelor 4.6 Scolvane");
        EXPECT_EQ(plan, debut);
        EXPECT_EQ(readFile(plan.CheminPlan), avant);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->Modifie());
        EXPECT_EQ(QApplication::focusWidget(), findControl<QLineEdit>(form, "ParamB16"));
        EXPECT_EQ(confirmations, 0);
    }
    // So with the close box: the form stays, with the value to mend.
    dialogues->effacer();
    form->close();
    EXPECT_EQ(messages(), (QStringList{QString::fromUtf8("Le « Nombre d'occurrences par u.c.e. » doit être supérieur ou égal à 0")}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(readFile(plan.CheminPlan), avant);
    // 1500 is taken.
    taper(findControl<QLineEdit>(form, "ParamB16"), "1500");
    dialogues->repondre(QMessageBox::Ok);
    cliquer(findControl<QPushButton>(form, "Button1"));
    EXPECT_EQ(plan.B16, 1500);
    EXPECT_EQ(confirmations, 1);
}

// After a cross-sort whose minimum per class the user set: a classification
// identifier takes back only what the cross-sort set, and says so first.
TEST_F(FormeSimple, AClassificationAfterACrossSortSaysWhatItTakesBack) {
    PlanTriCroise(plan, false, "*doc_");
    plan.CodeTraitement = "v";
    plan.C11 = 3;
    ecrirePlan();
    ouvrir();
    auto* c12 = findControl<QLineEdit>(form, "ParamC12");
    c12->setFocus(Qt::TabFocusReason);
    c12->selectAll();
    QTest::keyClicks(c12, QStringLiteral("121"));
    dialogues->repondre(QMessageBox::Ok);
    dialogues->repondre(QMessageBox::Yes);
    cliquer(findControl<QPushButton>(form, "Button1"));
    ASSERT_EQ(messages().size(), 2);
    EXPECT_FALSE(messages()[1].contains("C11"));
    EXPECT_TRUE(messages()[1].contains(QString::fromUtf8("C3 (analyse des correspondances) : non cochée → cochée")));
    EXPECT_EQ(plan.C12, "121");
    EXPECT_EQ(plan.C11, 3);
    EXPECT_EQ(plan.OperationC3, 1);
    EXPECT_EQ(plan.CodeTraitement, "d");
    EXPECT_EQ(readFile(plan.CheminPlan), octetsDuPlan(plan));
    EXPECT_EQ(confirmations, 1);
}

TEST_F(FormeSimple, SaveFailureIsReported) {
    plan.CheminPlan = (dossier / "absent" / "essai.pl").string();
    ouvrir();
    cliquer(findControl<QCheckBox>(form, "Lemme"));
    dialogues->repondre(QMessageBox::Ok);
    // Its file is gone with its folder: asked whether to write it again.
    dialogues->repondre(QMessageBox::Yes);
    cliquer(findControl<QPushButton>(form, "Button1"));
    EXPECT_EQ(messages(),
              (QStringList{kQuestionEnregistrerPlan, QString::fromStdString(QuestionPlanSupprimeFormulaire(plan)),
                           QString::fromUtf8(
                                          "Problème rencontré lors de l'enregistrement du plan d'analyse")}));
    EXPECT_EQ(confirmations, 0);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(plan.A21, 0);
}

TEST_F(FormeSimple, InitialiserThenAnnuler) {
    plan.A12 = 3;
    plan.B21 = 1;
    plan.B22 = 0;
    plan.C12 = "111";
    plan.CodeTraitement = "s";
    ecrirePlan();
    ouvrir();
    dialogues->repondre(QMessageBox::Ok);
    cliquer(findControl<QPushButton>(form, "Button3"));
    EXPECT_EQ(messages(),
              QStringList{QString::fromUtf8("Initialiser le plan d'analyse avec ses valeurs par défaut ?")});
    // The controls show the standard plan; the plan itself, which the
    // expert form and the run read, keeps its values until a save.
    const PlanAnalyse avantInitialiser = plan;
    EXPECT_EQ(plan.C12, "111");
    EXPECT_TRUE(findControl<QRadioButton>(form, "CD")->isChecked());
    EXPECT_FALSE(findControl<QCheckBox>(form, "ParagUce")->isChecked());
    EXPECT_EQ(findControl<QLineEdit>(form, "ParamC12")->text(), "121");
    EXPECT_TRUE(form->Modifie());
    EXPECT_EQ(QApplication::focusWidget(), findControl<QPushButton>(form, "Button1"));

    cliquer(findControl<QPushButton>(form, "Button2"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(plan, avantInitialiser);
    EXPECT_EQ(readFile(plan.CheminPlan), avant);
    ouvrir();
    EXPECT_EQ(findControl<QLineEdit>(form, "ParamC12")->text(), "111");
    EXPECT_FALSE(form->Modifie());

    // "Initialiser" then "Ok" saves the whole standard plan, values the
    // form does not show included.
    dialogues->repondre(QMessageBox::Ok);
    cliquer(findControl<QPushButton>(form, "Button3"));
    dialogues->repondre(QMessageBox::Ok);
    cliquer(findControl<QPushButton>(form, "Button1"));
    PlanAnalyse standard = avantInitialiser;
    PlanStandard(standard);
    EXPECT_EQ(plan, standard);
    EXPECT_EQ(readFile(plan.CheminPlan), octetsDuPlan(standard));
}

// The other form, open on the same plan, sees no value the run will not
// use: after "Initialiser" then "Annuler" here it has nothing to ask.
// "Initialiser" abandoned leaves nothing behind: neither in the plan nor in
// the radio buttons that a plan of no known kind does not set.
TEST_F(FormeSimple, AnAbandonedInitialiserLeavesNoKindBehind) {
    plan.B21 = 5;
    plan.B22 = 0;
    plan.C12 = "111";
    ecrirePlan();
    const PlanAnalyse avantInitialiser = plan;
    auto aucune = [this] {
        return !findControl<QRadioButton>(form, "CD")->isChecked() &&
               !findControl<QRadioButton>(form, "CSI")->isChecked() &&
               !findControl<QRadioButton>(form, "CSE")->isChecked();
    };
    struct Cas {
        const char* quoi;
        std::function<void()> abandonner;
    };
    const Cas cas[] = {
        {"Annuler", [this] { cliquer(findControl<QPushButton>(form, "Button2")); }},
        {"close box answered Cancel",
         [this] {
             dialogues->repondre(QMessageBox::Cancel);
             form->close();
         }},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        ouvrir();
        ASSERT_TRUE(aucune());
        dialogues->repondre(QMessageBox::Ok);
        cliquer(findControl<QPushButton>(form, "Button3"));
        EXPECT_TRUE(findControl<QRadioButton>(form, "CD")->isChecked());
        k.abandonner();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(plan, avantInitialiser);
        ouvrir();
        EXPECT_TRUE(aucune());
        EXPECT_EQ(findControl<QLineEdit>(form, "ParamC12")->text(), "111");
        // A later save writes no kind that the user did not choose.
        cliquer(findControl<QCheckBox>(form, "CheckD1"));
        cliquer(findControl<QCheckBox>(form, "CheckD1"));
        dialogues->repondre(QMessageBox::Ok);
        cliquer(findControl<QPushButton>(form, "Button1"));
        EXPECT_EQ(plan.B21, 5);
        EXPECT_EQ(plan.C12, "111");
        plan = avantInitialiser;
    }
}

TEST_F(FormeSimple, InitialiserThenAnnulerLeavesTheExpertFormOnThePlan) {
    plan.B16 = 15;
    plan.C12 = "111";
    plan.CodeTraitement = "s";
    ecrirePlan();
    TForm4 expert(plan);
    expert.show();
    expert.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&expert));
    auto* b14 = expert.Param("B14");
    b14->setFocus(Qt::TabFocusReason);
    b14->selectAll();
    QTest::keyClicks(b14, QStringLiteral("9"));
    ASSERT_TRUE(expert.Modifie());

    ouvrir();
    dialogues->repondre(QMessageBox::Ok);
    cliquer(findControl<QPushButton>(form, "Button3"));
    cliquer(findControl<QPushButton>(form, "Button2"));
    dialogues->effacer();
    expert.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&expert));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(expert.Param("B16")->text(), "15");
    EXPECT_EQ(expert.Param("C12")->text(), "111");
    EXPECT_EQ(expert.Param("B14")->text(), "9");
    EXPECT_EQ(plan.B16, 15);
}

TEST_F(FormeSimple, CloseBoxAsksBeforeDroppingChoices) {
    ecrirePlan();
    ouvrir();
    // Without a change the close box asks nothing.
    form->close();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(form->isVisible());

    // With one it asks as "Ok" does; "Annuler" drops the change.
    ouvrir();
    cliquer(findControl<QCheckBox>(form, "Lemme"));
    dialogues->repondre(QMessageBox::Cancel);
    form->close();
    EXPECT_EQ(messages(), QStringList{kQuestionEnregistrerPlan});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(plan.A21, 3);
    EXPECT_EQ(readFile(plan.CheminPlan), avant);
    ouvrir();
    EXPECT_TRUE(findControl<QCheckBox>(form, "Lemme")->isChecked());

    // "Ok" saves it, without offering the run.
    dialogues->effacer();
    cliquer(findControl<QCheckBox>(form, "Lemme"));
    dialogues->repondre(QMessageBox::Ok);
    form->close();
    EXPECT_EQ(messages(), QStringList{kQuestionEnregistrerPlan});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(plan.A21, 0);
    EXPECT_EQ(readFile(plan.CheminPlan), octetsDuPlan(plan));
    EXPECT_EQ(confirmations, 0);

    // A refused value keeps the form open; it is said before the question.
    ouvrir();
    taper(findControl<QLineEdit>(form, "ParamB16"), "");
    QTest::keyClick(findControl<QLineEdit>(form, "ParamB16"), Qt::Key_Backspace);
    dialogues->effacer();
    form->close();
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8("Vous devez saisir un nombre pour le « Nombre d'occurrences par u.c.e. »")});
    EXPECT_TRUE(form->isVisible());
}

// A simple classification with the identifier of the double one, and
// blanks typed around an identifier: the refusal speaks of the form's
// choices, never of the tables' codes; the blanks are dropped.
TEST_F(FormeSimple, IdentifierRefusalsInTheFormsWords) {
    ecrirePlan();
    ouvrir();
    cliquer(findControl<QRadioButton>(form, "CSE"));
    taper(findControl<QLineEdit>(form, "ParamC12"), "121");
    dialogues->effacer();
    cliquer(findControl<QPushButton>(form, "Button1"));
    ASSERT_EQ(messages().size(), 1);
    const std::string dit = messages()[0].toStdString();
    for (const char* mot : {"la classification choisie est simple", "« 111 »",
                            "Classification double sur les unités de contexte (u.c.)"})
        EXPECT_NE(dit.find(mot), std::string::npos) << mot << "\n" << dit;
    for (const char* code : {"B21", "B22", "B2", "tableau"})
        EXPECT_EQ(dit.find(code), std::string::npos) << code << "\n" << dit;
    EXPECT_EQ(QApplication::focusWidget(), findControl<QLineEdit>(form, "ParamC12"));
    EXPECT_EQ(confirmations, 0);

    taper(findControl<QLineEdit>(form, "ParamC12"), " 111 ");
    dialogues->effacer();
    dialogues->repondre(QMessageBox::Ok);
    cliquer(findControl<QPushButton>(form, "Button1"));
    EXPECT_EQ(plan.C12, "111") << messages().join('|').toStdString();
    EXPECT_EQ(confirmations, 1);
}

TEST_F(FormeSimple, HelpPanel) {
    ouvrir();
    // "uce" first: the title keeps its plain style.
    cliquer(findControl<QCheckBox>(form, "ParagUce"), Qt::RightButton);
    EXPECT_TRUE(findControl<QFrame>(form, "Comment")->isVisible());
    EXPECT_EQ(findControl<QLabel>(form, "Titre")->text(),
              QString::fromUtf8("Etape A : Lecture et calcul des dictionnaires"));
    EXPECT_FALSE(findControl<QLabel>(form, "Titre")->font().bold());
    EXPECT_EQ(findControl<QLabel>(form, "Titre")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(findControl<QLabel>(form, "Aide")->text().toStdString(), AideSimpleDe("A")->aide);

    // Right button on Lemme, then a left click on ParagUce: hidden, although
    // both belong to step A.
    cliquer(findControl<QCheckBox>(form, "Lemme"), Qt::RightButton);
    EXPECT_TRUE(findControl<QLabel>(form, "Titre")->font().bold());
    EXPECT_EQ(form->CleAide(), "lemme");
    const bool coche = findControl<QCheckBox>(form, "ParagUce")->isChecked();
    cliquer(findControl<QCheckBox>(form, "ParagUce"));
    EXPECT_NE(findControl<QCheckBox>(form, "ParagUce")->isChecked(), coche);
    EXPECT_FALSE(findControl<QFrame>(form, "Comment")->isVisible());

    // CheckD3 and ParamC12 never hide it.
    cliquer(findControl<QCheckBox>(form, "CheckD3"), Qt::RightButton);
    EXPECT_EQ(findControl<QLabel>(form, "Titre")->text(),
              QString::fromUtf8("Etape D : Calculs complémentaires"));
    cliquer(findControl<QCheckBox>(form, "CheckD3"));
    EXPECT_TRUE(findControl<QFrame>(form, "Comment")->isVisible());
    cliquer(findControl<QCheckBox>(form, "CheckD4"));
    EXPECT_FALSE(findControl<QFrame>(form, "Comment")->isVisible());
    cliquer(findControl<QRadioButton>(form, "CD"), Qt::RightButton);
    findControl<QLineEdit>(form, "ParamC12")->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(findControl<QFrame>(form, "Comment")->isVisible());

    // A background click empties it and leaves it shown; the next entry into
    // a control with the rule hides it.
    QTest::mouseClick(findControl<QWidget>(form, "Panel1"), Qt::LeftButton, {}, QPoint(30, 300));
    EXPECT_TRUE(findControl<QFrame>(form, "Comment")->isVisible());
    expectHelpEmptied();
    findControl<QCheckBox>(form, "CheckA")->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(findControl<QFrame>(form, "Comment")->isVisible());

    // Middle button: nothing; Label7 stays empty.
    cliquer(findControl<QCheckBox>(form, "CheckB"), Qt::MiddleButton);
    EXPECT_FALSE(findControl<QFrame>(form, "Comment")->isVisible());
    EXPECT_EQ(findControl<QLabel>(form, "Label7")->text(), "");

    // The panel keeps its state across a hide and a show.
    cliquer(findControl<QCheckBox>(form, "CheckB"), Qt::RightButton);
    form->hide();
    ouvrir();
    EXPECT_TRUE(findControl<QFrame>(form, "Comment")->isVisible());
    EXPECT_EQ(form->CleAide(), "B");
    EXPECT_EQ(form->Controle("CSI"), findControl<QRadioButton>(form, "CSI"));
    EXPECT_TRUE(messages().isEmpty());
}
