// The expert parameter form driven as a user would: clicks on the boxes,
// keys typed into the fields, "Ok", the close box, "Initialiser", "Annuler"
// and the help panel. The message boxes are answered by a script.

#include "main/windows/expert_form.h"
#include "main/windows/rules/cross_sort.h"
#include "main/testing/param_form_testing.h"
#include "main/windows/open_plan.h"
#include "main/params/param_validation.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace fs = std::filesystem;
using namespace param;

// Readable failures.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join("|").toStdString() << ']'; }

namespace {

class FormeExpert : public EssaiFormeParametrage<TForm4> {
protected:
    void brancher() override {
        QObject::connect(form.get(), &TForm4::crossSortHelpRequested, [this] { ++aidesTriCroise; });
    }
    ChampParametre* champ(const char* nom) { return form->Param(nom); }
    using EssaiFormeParametrage<TForm4>::taper;
    void taper(const char* nom, const QString& texte) { taper(champ(nom), texte); }
    void tab() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }

    int aidesTriCroise = 0;
};

}  // namespace

TEST_F(FormeExpert, LayoutAndLoad) {
    plan.EtapeC = 2;  // a flag other than 1 shows as a cleared box
    plan.OperationD4 = 1;
    plan.B31 = 20;  // shown as it is, outside its rule
    plan.C12 = "*sexe_\xe9t\xe9";
    ouvrir();
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Paramétrage "));
    EXPECT_EQ(form->size(), QSize(765, 533));
    EXPECT_EQ(findControl<QLabel>(form, "Label1")->text(), QString::fromUtf8("Paramétrage expert"));
    EXPECT_EQ(form->Check("A")->text(),
              QString::fromUtf8("Etape A : Lecture du texte et calcul des dictionnaires"));
    EXPECT_EQ(form->Check("D3")->text(), "D3 :  ");
    EXPECT_EQ(form->Param("B28")->geometry(), QRect(437, 212, 33, 18));
    EXPECT_EQ(form->Param("C12")->geometry(), QRect(227, 288, 173, 18));
    EXPECT_EQ(findControl<QPushButton>(form, "Button1")->text(), "Ok");
    EXPECT_EQ(findControl<QPushButton>(form, "Button2")->text(), "Annuler");
    EXPECT_EQ(findControl<QPushButton>(form, "Button3")->text(), "Initialiser");
    EXPECT_FALSE(findControl<QFrame>(form, "Comment")->isVisible());

    EXPECT_FALSE(form->Check("C")->isChecked());
    EXPECT_FALSE(form->Check("C1")->isEnabled());
    EXPECT_TRUE(form->Check("C1")->isChecked());
    EXPECT_FALSE(form->Param("C12")->isEnabled());
    EXPECT_TRUE(form->Param("D41")->isEnabled());
    EXPECT_FALSE(form->Param("D51")->isEnabled());
    EXPECT_EQ(champ("B31")->text(), "20");
    EXPECT_EQ(champ("C12")->text(), QString::fromUtf8("*sexe_été"));
    EXPECT_EQ(champ("D42")->text(), "-2");
    EXPECT_EQ(champ("B16")->maxLength(), 4);
    EXPECT_EQ(champ("B31")->maxLength(), 2);
    EXPECT_FALSE(form->Modifie());
    EXPECT_EQ(QApplication::focusWidget(), findControl<QPushButton>(form, "Button1"));

    // Tab from "Ok" walks the fields in the order of the table.
    tab();
    EXPECT_EQ(QApplication::focusWidget(), champ("A11"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FormeExpert, EnablingAfterClicks) {
    struct Cas {
        std::vector<const char*> clics;
        std::set<std::string> etapesDecochees;      // steps whose box ends cleared
        std::set<std::string> operationsDecochees;  // operations whose box ends cleared
    };
    // The standard plan has D4 and D5 cleared.
    const Cas cas[] = {
        {{}, {}, {"D4", "D5"}},
        {{"B"}, {"B"}, {"D4", "D5"}},
        {{"B", "B"}, {}, {"D4", "D5"}},
        {{"B2"}, {}, {"B2", "D4", "D5"}},
        {{"B2", "B", "B"}, {}, {"B2", "D4", "D5"}},
        // A box under a cleared step cannot be clicked.
        {{"B", "B2"}, {"B"}, {"D4", "D5"}},
        {{"A", "A1", "A"}, {}, {"D4", "D5"}},
        {{"D2"}, {}, {"D2", "D4", "D5"}},
        {{"D4", "D"}, {"D"}, {"D5"}},
        {{"D4", "D", "D"}, {}, {"D5"}},
        {{"C3", "C", "C3", "C"}, {}, {"C3", "D4", "D5"}},
    };
    for (const auto& c : cas) {
        form.reset();
        ouvrir();
        std::string nom;
        for (const char* code : c.clics) {
            cliquer(form->Check(code));
            nom += std::string(code) + " ";
        }
        for (const auto& e : Etapes()) {
            EXPECT_EQ(form->Check(e.code)->isChecked(), !c.etapesDecochees.count(e.code)) << nom << e.code;
        }
        for (const auto& o : Operations()) {
            const bool etape = !c.etapesDecochees.count(std::string(1, o.code[0]));
            const bool coche = !c.operationsDecochees.count(o.code);
            EXPECT_EQ(form->Check(o.code)->isChecked(), coche) << nom << o.code;
            EXPECT_EQ(form->Check(o.code)->isEnabled(), etape) << nom << o.code;
            for (const auto& p : Parametres()) {
                if (std::string(p.nom).substr(0, 2) != o.code) continue;
                EXPECT_EQ(form->Param(p.nom)->isEnabled(), etape && coche) << nom << p.nom;
            }
        }
        EXPECT_EQ(form->Modifie(), !c.clics.empty()) << nom;
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FormeExpert, TypedTextToMessageAndValuePutBack) {
    struct Cas {
        const char* nom;
        const char* texte;  // typed over the selected value
        bool quitter;       // Tab after typing
        const char* message;
        const char* resultat;  // the field's text afterwards
    };
    const Cas cas[] = {
        {"A11", "3", false, "Valeur incorrecte pour le paramètre A11", "1"},
        {"A11", "2", true, "", "2"},
        {"A12", "x", false, "Vous devez saisir un chiffre pour le paramètre A12", "0"},
        // Typed key by key: "3001" is refused at its fourth key.
        {"B21", "3001", false, "B21 doit être inférieur ou égal à 3000", "2"},
        {"B21", "-", false, "Vous devez saisir un nombre pour le paramètre B21", "2"},
        {"B12", "2", false, "", "2"},
        {"B12", "2", true, "B12 doit être supérieur ou égal à 4", "4"},
        {"B12", "25", true, "", "25"},
        {"B31", "16", true, "B31 doit être inférieur ou égal à 15", "10"},
        {"C21", " 12 ", true, "", " 12 "},
        {"C21", "abc", true, "Vous devez saisir un nombre pour le paramètre C21", "0"},
        {"C21", "1e5", true, "C21 doit être inférieur ou égal à 9999", "0"},
        {"D32", "A", true, "Valeur incorrecte pour le paramètre D32", "a"},
        {"D42", "x", true, "Vous devez saisir un chiffre pour le paramètre D42", "-2"},
        {"D11", "3,5", true, "", "3,5"},
    };
    ouvrir();
    // D4 on, so that its fields can be typed into.
    cliquer(form->Check("D4"));
    for (const auto& c : cas) {
        dialogues->effacer();
        taper(c.nom, QString::fromUtf8(c.texte));
        if (c.quitter) tab();
        const QStringList attendus = *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
        EXPECT_EQ(messages(), attendus) << c.nom << " '" << c.texte << "'";
        EXPECT_EQ(champ(c.nom)->text(), QString::fromUtf8(c.resultat)) << c.nom << " '" << c.texte << "'";
        // A rejected field keeps the focus; an accepted one lets it go.
        if (c.quitter) {
            EXPECT_EQ(QApplication::focusWidget() == champ(c.nom), *c.message != 0) << c.nom;
        }
        for (const auto& a : dialogues->appels) EXPECT_EQ(a.titre, "Tavelor 4.6 Scolvane");
    }
    // The plan changes only on a save.
    PlanAnalyse standard;
    PlanStandard(standard);
    EXPECT_EQ(plan.A11, standard.A11);
}

TEST_F(FormeExpert, EmptiedFieldIsRefusedOnlyWhenLeft) {
    ouvrir();
    taper("A11", "");
    QTest::keyClick(champ("A11"), Qt::Key_Backspace);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(champ("A11")->text(), "");
    tab();
    EXPECT_EQ(messages(),
              QStringList{QString::fromUtf8("Vous devez saisir un chiffre pour le paramètre A11")});
    EXPECT_EQ(champ("A11")->text(), "1");
    EXPECT_EQ(QApplication::focusWidget(), champ("A11"));
    EXPECT_TRUE(form->Modifie());  // a value put back counts as a change
}

TEST_F(FormeExpert, StoredValueOutsideItsRuleTrapsNoOne) {
    plan.B31 = 20;
    plan.B21 = -1;
    ouvrir();
    // Keys that edit nothing raise no message; leaving an unedited field
    // checks nothing.
    champ("B21")->setFocus(Qt::TabFocusReason);
    for (auto touche : {Qt::Key_Shift, Qt::Key_Left, Qt::Key_Right, Qt::Key_Control}) {
        QTest::keyClick(champ("B21"), touche);
    }
    tab();
    EXPECT_TRUE(messages().isEmpty());

    // A typed value is refused once; the value put back then lets the user go.
    taper("B31", "30");
    tab();
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8("B31 doit être inférieur ou égal à 15")});
    EXPECT_EQ(champ("B31")->text(), "20");
    EXPECT_EQ(QApplication::focusWidget(), champ("B31"));
    tab();
    EXPECT_EQ(QApplication::focusWidget(), champ("B32"));
    EXPECT_EQ(messages().size(), 1);

    // "Ok" does not save it: it names the parameter and goes to it, before
    // the question of the save.
    dialogues->effacer();
    cliquer(findControl<QPushButton>(form, "Button1"));
    EXPECT_EQ(messages(), (QStringList{QString::fromUtf8("B21 doit être supérieur à 0")}));
    EXPECT_EQ(QApplication::focusWidget(), champ("B21"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(plan.B31, 20);
}

TEST_F(FormeExpert, AClassificationAfterACrossSortTakesBackItsOwnSettings) {
    // After a cross-sort; the user sets the classification and a minimum of
    // u.c.e. per class of their own.
    PlanTriCroise(plan, true, "*lieu_");
    plan.CodeTraitement = "v";
    ecrirePlan();
    ouvrir();
    taper("C12", "121");
    tab();
    taper("C11", "5");
    tab();
    dialogues->repondre(QMessageBox::Ok);
    dialogues->repondre(QMessageBox::Yes);
    cliquer(findControl<QPushButton>(form, "Button1"));
    // The save says what it changes beyond the form: the correspondence
    // analysis that the cross-sort had turned off.
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[1],
              QString::fromUtf8("L'identificateur « 121 » est celui d'une classification : les réglages que le "
                                "tri-croisé avait donnés au plan reprennent les valeurs d'une classification :\n"
                                "\n    C3 (analyse des correspondances) : non cochée → cochée\n\n"
                                "Oui : enregistrer le plan avec ces valeurs.\n"
                                "Non : enregistrer les valeurs du formulaire.\n"
                                "Annuler : revenir au formulaire sans rien enregistrer."));
    EXPECT_EQ(dialogues->appels[1].titre, "Tavelor 4.6 Scolvane");
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(plan.C12, "121");
    EXPECT_EQ(plan.CodeTraitement, "d");
    EXPECT_EQ(plan.C11, 5);
    EXPECT_EQ(plan.OperationC3, 1);
    EXPECT_EQ(readFile(plan.CheminPlan), octetsDuPlan(plan));
    // Shown again, the form holds what was saved.
    ouvrir();
    EXPECT_TRUE(form->Check("C3")->isChecked());
    EXPECT_EQ(champ("C11")->text(), "5");
}

TEST_F(FormeExpert, ValuesSetInAnEarlierEditOfACrossSortStayWhenAClassificationIsSet) {
    PlanTriCroise(plan, false, "*doc_");
    plan.CodeTraitement = "v";
    ecrirePlan();
    // The cross-sort as its set-up lists it: an identifier the viewer offers.
    fs::create_directories(dossier / "&&_0");
    std::ofstream(dossier / "&&_0" / "variables.txt", std::ios::binary) << "$doc_\r\n";
    // First edit, still a cross-sort: C11 and C21 of the user's own.
    ouvrir();
    taper("C11", "3");
    tab();
    taper("C21", "5");
    tab();
    dialogues->repondre(QMessageBox::Ok);
    cliquer(findControl<QPushButton>(form, "Button1"));
    EXPECT_EQ(messages(), QStringList{kQuestionEnregistrerPlan});
    EXPECT_NE(readFile(plan.CheminPlan).find("C1   3   $doc_\r\nC2   5   2\r\n"), std::string::npos);

    struct Cas {
        const char* quoi;
        QMessageBox::StandardButton reponse;  // to the question on the settings taken back
        int attenduC3;
        bool enregistre;
    };
    const Cas cas[] = {
        {"Oui: the correspondence analysis comes back", QMessageBox::Yes, 1, true},
        {"Non: saved as the form shows it", QMessageBox::No, 0, true},
        {"Annuler: nothing saved, the form stays", QMessageBox::Cancel, 0, false},
    };
    const PlanAnalyse premier = plan;
    const std::string fichier = readFile(plan.CheminPlan);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        plan = premier;
        std::ofstream(plan.CheminPlan, std::ios::binary) << fichier;
        form.reset();
        dialogues->effacer();
        confirmations = 0;
        // Second edit: only the identifier.
        ouvrir();
        EXPECT_EQ(champ("C11")->text(), "3");
        EXPECT_EQ(champ("C21")->text(), "5");
        taper("C12", "121");
        tab();
        dialogues->repondre(QMessageBox::Ok);
        dialogues->repondre(c.reponse);
        cliquer(findControl<QPushButton>(form, "Button1"));
        ASSERT_EQ(messages().size(), 2);
        // The user's C11 and C21 are not among the settings taken back.
        EXPECT_FALSE(messages()[1].contains("C11"));
        EXPECT_FALSE(messages()[1].contains("C21"));
        EXPECT_TRUE(messages()[1].contains(QString::fromUtf8("C3 (analyse des correspondances) : non cochée → cochée")));
        if (!c.enregistre) {
            EXPECT_TRUE(form->isVisible());
            EXPECT_TRUE(form->Modifie());
            EXPECT_EQ(champ("C12")->text(), "121");
            EXPECT_EQ(plan, premier);
            EXPECT_EQ(readFile(plan.CheminPlan), fichier);
            EXPECT_EQ(confirmations, 0);
            continue;
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(confirmations, 1);
        EXPECT_EQ(plan.C11, 3);
        EXPECT_EQ(plan.C21, "5");
        EXPECT_EQ(plan.C12, "121");
        EXPECT_EQ(plan.OperationC3, c.attenduC3);
        EXPECT_EQ(plan.CodeTraitement, "d");
        EXPECT_EQ(readFile(plan.CheminPlan), octetsDuPlan(plan));
        EXPECT_NE(readFile(plan.CheminPlan).find("C1   3   121\r\nC2   5   2\r\n"), std::string::npos);
    }
}

TEST_F(FormeExpert, AnAltLetterInAFieldIsNoCharacterOfIt) {
    ecrirePlan();
    ouvrir();
    for (const char* nom : {"C11", "B31", "C12", "D32"}) {
        SCOPED_TRACE(nom);
        ChampParametre* f = champ(nom);
        const QString avantTexte = f->text();
        f->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(f, Qt::Key_N, Qt::AltModifier);
        QTest::keyClick(f, Qt::Key_I, Qt::AltModifier);
        EXPECT_EQ(f->text(), avantTexte);
        tab();
    }
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(form->Modifie());
    // Typing goes on as before.
    taper("B31", "9");
    tab();
    EXPECT_EQ(champ("B31")->text(), "9");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FormeExpert, EnterInB23AndB27IsALineBreakThatNoNumberHolds) {
    plan.B23 = 5;
    ecrirePlan();
    ouvrir();
    for (const char* nom : {"B23", "B27"}) {
        SCOPED_TRACE(nom);
        dialogues->effacer();
        taper(nom, "7");
        QTest::keyClick(champ(nom), Qt::Key_Return);
        // Not "Ok": the line break gets the parameter's message and the
        // stored value comes back whole.
        EXPECT_EQ(messages(),
                  QStringList{QString::fromUtf8("Vous devez saisir un nombre pour le paramètre ") + nom});
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(champ(nom)->text(), std::string(nom) == "B23" ? "5" : "0");
        EXPECT_EQ(QApplication::focusWidget(), champ(nom));
        // Leaving the field asks nothing more.
        tab();
        EXPECT_EQ(messages().size(), 1);
    }
    EXPECT_EQ(confirmations, 0);
    EXPECT_EQ(readFile(plan.CheminPlan), avant);
    // Enter in another field presses "Ok".
    dialogues->effacer();
    taper("B24", "6");
    dialogues->repondre(QMessageBox::Ok);
    QTest::keyClick(champ("B24"), Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList{kQuestionEnregistrerPlan});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(plan.B24, 6);
    EXPECT_EQ(plan.B23, 5);
}

TEST_F(FormeExpert, OkSavesTheChangeAndOffersTheRun) {
    plan.TablesCDH = {1, 1, 0, 0, 0, 0, 0, 1};  // flag 8 left over from an earlier B28
    ecrirePlan();
    ouvrir();
    taper("B23", "5");
    tab();
    taper("C21", "3,8");
    tab();
    cliquer(form->Check("D5"));
    dialogues->repondre(QMessageBox::Ok);
    cliquer(findControl<QPushButton>(form, "Button1"));

    EXPECT_EQ(messages(), QStringList{kQuestionEnregistrerPlan});
    EXPECT_EQ(dialogues->appels[0].titre, "Tavelor 4.6 Scolvane");
    EXPECT_EQ(confirmations, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(plan.B23, 5);
    EXPECT_EQ(plan.C21, "3.8");
    EXPECT_EQ(plan.OperationD5, 1);
    EXPECT_EQ(plan.TablesCDH, (std::array<int, 8>{1, 1, 1, 0, 0, 0, 0, 0}));

    // The plan file, byte for byte.
    const std::string attendu =
        plan.DossierCorpus +
        "\r\ncorpus.txt\r\n..\r\nET 1 1 1 1\r\nA  1 1 1\r\n"
        "B  1 1 1\r\nC  1 1 1\r\nD  1 1 1 0 1\r\n..\r\nA1   1   0   0\r\nA2   3   0\r\n"
        "A3   1   1   0\r\nB1   0   4   0   1   1   0   1   1   0\r\n"
        "B2   2   2   5   0   0   0   0   0\r\n"
        "B3  10   4   1   1   1   0   0   0   0   0\r\nC1   0   121\r\nC2 3.8   2\r\n"
        "C3   0   0   1   1   1   2\r\nD1   0   2   2\r\nD2   0\r\nD3   5   a   2\r\n"
        "D4   1  -2   1\r\nD5   0   0\r\n";
    EXPECT_EQ(readFile(plan.CheminPlan), attendu);

    // Shown again, the form holds the plan's values.
    ouvrir();
    EXPECT_EQ(champ("B23")->text(), "5");
    EXPECT_EQ(champ("C21")->text(), "3.8");
    EXPECT_FALSE(form->Modifie());
}

TEST_F(FormeExpert, OkAnsweredCancelTransfersNothing) {
    ecrirePlan();
    ouvrir();
    taper("B14", "7");
    dialogues->repondre(QMessageBox::Cancel);
    cliquer(findControl<QPushButton>(form, "Button1"));
    EXPECT_EQ(messages(), QStringList{kQuestionEnregistrerPlan});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(plan.B14, 1);
    EXPECT_EQ(readFile(plan.CheminPlan), avant);
    EXPECT_EQ(confirmations, 0);
    ouvrir();
    EXPECT_EQ(champ("B14")->text(), "1");
}

TEST_F(FormeExpert, OkIsAllOrNothing) {
    ecrirePlan();
    ouvrir();
    taper("B14", "7");
    tab();
    // The identifier emptied, then A11 emptied; Enter presses "Ok" while A11
    // keeps the focus, so no leaving check has run on it.
    taper("C12", "");
    champ("C12")->selectAll();
    QTest::keyClick(champ("C12"), Qt::Key_Backspace);
    taper("A11", "");
    QTest::keyClick(champ("A11"), Qt::Key_Backspace);
    EXPECT_TRUE(messages().isEmpty());
    QTest::keyClick(champ("A11"), Qt::Key_Return);
    EXPECT_EQ(messages(), (QStringList{QString::fromUtf8("Vous devez saisir un chiffre pour le paramètre A11")}));
    EXPECT_EQ(QApplication::focusWidget(), champ("A11"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Modifie());
    EXPECT_EQ(plan.B14, 1);
    EXPECT_EQ(readFile(plan.CheminPlan), avant);

    // The identifier must not be empty either.
    QTest::keyClicks(champ("A11"), "1");
    dialogues->effacer();
    QTest::keyClick(champ("A11"), Qt::Key_Return);
    EXPECT_EQ(messages(), (QStringList{QString::fromUtf8("Vous devez saisir un identificateur pour le paramètre C12")}));
    EXPECT_EQ(QApplication::focusWidget(), champ("C12"));
    EXPECT_EQ(plan.B14, 1);
    EXPECT_EQ(readFile(plan.CheminPlan), avant);
}

TEST_F(FormeExpert, CloseBoxSavesWithoutOfferingTheRun) {
    ecrirePlan();
    ouvrir();
    taper("B22", "0");
    tab();
    // A close that would save an identifier of a table no longer computed
    // is refused before the question, and the form stays.
    form->close();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QString::fromUtf8("L'identificateur « 121 » ne nomme aucun traitement")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), champ("C12"));
    EXPECT_EQ(readFile(plan.CheminPlan), avant);
    taper("C12", "111");
    tab();
    dialogues->effacer();
    dialogues->repondre(QMessageBox::Ok);
    form->close();
    EXPECT_EQ(messages(), QStringList{kQuestionEnregistrerPlan});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(confirmations, 0);
    // Closing saves the fields; the table flags keep their values.
    EXPECT_EQ(plan.B22, 0);
    EXPECT_EQ(plan.TablesCDH, (std::array<int, 8>{1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(readFile(plan.CheminPlan), octetsDuPlan(plan));
    EXPECT_NE(readFile(plan.CheminPlan).find("B3  10   4   1   1   0"), std::string::npos);

    // A close answered Cancel hides the form and changes nothing.
    ouvrir();
    taper("B22", "3");
    const std::string apres = readFile(plan.CheminPlan);
    dialogues->effacer();
    dialogues->repondre(QMessageBox::Cancel);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(plan.B22, 0);
    EXPECT_EQ(readFile(plan.CheminPlan), apres);

    // A refused value keeps the form open.
    ouvrir();
    taper("B12", "2");
    dialogues->effacer();
    form->close();
    EXPECT_EQ(messages(), (QStringList{QString::fromUtf8("B12 doit être supérieur ou égal à 4")}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(readFile(plan.CheminPlan), apres);
}

TEST_F(FormeExpert, SaveFailureKeepsTheFileAndSaysSo) {
    plan.CheminPlan = (dossier / "absent" / "essai.pl").string();
    ouvrir();
    taper("B14", "7");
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
    EXPECT_EQ(plan.B14, 7);  // the plan in memory holds what the user asked for
    EXPECT_FALSE(fs::exists(dossier / "absent"));
}

TEST_F(FormeExpert, InitialiserThenAnnuler) {
    plan.A11 = 2;
    plan.EtapeB = 0;
    plan.OperationD5 = 1;
    plan.C12 = "*sexe_f";
    plan.TablesCDH = {1, 1, 1, 0, 0, 0, 0, 0};
    plan.B23 = 4;
    ecrirePlan();
    ouvrir();
    taper("B14", "9");

    dialogues->repondre(QMessageBox::Ok);
    cliquer(findControl<QPushButton>(form, "Button3"));
    EXPECT_EQ(messages(),
              QStringList{QString::fromUtf8(
                  "Initialiser le plan d'analyse avec ses valeurs par défaut (plan standard) ?")});
    // The controls show the standard plan; the plan itself, which the
    // other form and the run read, keeps its values until a save.
    const PlanAnalyse avantInitialiser = plan;
    EXPECT_EQ(plan.A11, 2);
    EXPECT_EQ(champ("A11")->text(), "1");
    EXPECT_EQ(champ("B14")->text(), "1");
    EXPECT_EQ(champ("C12")->text(), "121");
    EXPECT_TRUE(form->Check("B")->isChecked());
    EXPECT_TRUE(form->Param("B14")->isEnabled());
    EXPECT_FALSE(form->Check("D5")->isChecked());
    EXPECT_TRUE(form->Modifie());
    EXPECT_EQ(QApplication::focusWidget(), findControl<QPushButton>(form, "Button1"));

    cliquer(findControl<QPushButton>(form, "Button2"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(messages().size(), 1);  // "Annuler" asks nothing
    EXPECT_EQ(plan, avantInitialiser);
    EXPECT_EQ(readFile(plan.CheminPlan), avant);
    // Shown again, the form shows the plan the run will use.
    ouvrir();
    EXPECT_EQ(champ("A11")->text(), "2");

    // "Initialiser" answered Cancel changes nothing.
    
    dialogues->repondre(QMessageBox::Cancel);
    cliquer(findControl<QPushButton>(form, "Button3"));
    EXPECT_EQ(plan.A11, 2);
    EXPECT_FALSE(form->Modifie());
    EXPECT_EQ(QApplication::focusWidget(), findControl<QPushButton>(form, "Button1"));
}

// The fields carry no caption: the tip that shows over each names its
// parameter as the messages of the stages do ("C11"), with its title.
TEST_F(FormeExpert, EachFieldsTipNamesItsParameter) {
    ouvrir();
    const struct {
        const char* code;
        const char* titre;
    } cases[] = {
        {"C11", "Nombre minimal d'u.c.e. pour retenir une classe"},
        {"C12", "Identificateur du traitement"},
        {"C31", "Fréquence d'élimination d'une forme"},
        {"C32", "Fréquence d'élimination d'une classe"},
        {"B16", "Nombre d'occurrences pour définir une u.c.e."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        QWidget* f = champ(c.code);
        const QString bulle =
            QString::fromLatin1(c.code) + QString::fromUtf8(" : ") + QString::fromUtf8(c.titre) +
            QString::fromUtf8(" (clic droit : aide)");
        EXPECT_EQ(f->toolTip(), bulle);
        // As the mouse rests on the field.
        QHelpEvent survol(QEvent::ToolTip, QPoint(5, 5), f->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(f, &survol);
        EXPECT_EQ(QToolTip::text(), bulle);
        QToolTip::hideText();
    }
    // Every field has one.
    for (QLineEdit* f : form->findChildren<QLineEdit*>()) {
        if (f->objectName().startsWith(QStringLiteral("Param"))) {
            EXPECT_TRUE(f->toolTip().startsWith(f->objectName().mid(5) + QStringLiteral(" : ")))
                << f->objectName().toStdString();
        }
    }
}

TEST_F(FormeExpert, HelpPanel) {
    ouvrir();
    QWidget* b16 = champ("B16");

    // Left and middle buttons show nothing.
    cliquer(b16, Qt::MiddleButton);
    cliquer(form->Check("B"), Qt::MiddleButton);
    EXPECT_FALSE(findControl<QFrame>(form, "Comment")->isVisible());

    cliquer(b16, Qt::RightButton);
    EXPECT_TRUE(findControl<QFrame>(form, "Comment")->isVisible());
    EXPECT_EQ(form->CleAide(), "B16");
    EXPECT_EQ(findControl<QLabel>(form, "Titre")->text(),
              QString::fromUtf8("Opération B1 : Définition et sélection des u.c.e."));
    EXPECT_EQ(findControl<QLabel>(form, "Titre2")->text(), QString::fromUtf8("Paramètre B16"));
    EXPECT_EQ(findControl<QLabel>(form, "SSTitre2")->text(),
              QString::fromUtf8("Nombre d'occurrences pour définir une u.c.e."));
    EXPECT_EQ(findControl<QLabel>(form, "Aide")->text().toStdString(), AideDe("B16")->aide);
    EXPECT_EQ(findControl<QLabel>(form, "Titre")->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_FALSE(findControl<QLabel>(form, "Titre2")->font().bold());

    // Entering its own field keeps it; Tab into B17 hides it; back in B16 it
    // stays hidden.
    b16->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(findControl<QFrame>(form, "Comment")->isVisible());
    tab();
    EXPECT_EQ(QApplication::focusWidget(), champ("B17"));
    EXPECT_FALSE(findControl<QFrame>(form, "Comment")->isVisible());
    EXPECT_EQ(form->CleAide(), "B16");
    QTest::keyClick(champ("B17"), Qt::Key_Backtab);
    EXPECT_FALSE(findControl<QFrame>(form, "Comment")->isVisible());

    // A box's help, replaced at once by another's.
    cliquer(form->Check("B3"), Qt::RightButton);
    EXPECT_EQ(findControl<QLabel>(form, "Titre2")->text(), QString::fromUtf8("Opération B3"));
    EXPECT_TRUE(findControl<QLabel>(form, "Titre2")->font().bold());
    EXPECT_EQ(findControl<QLabel>(form, "Titre")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    cliquer(form->Check("C"), Qt::RightButton);
    EXPECT_EQ(findControl<QLabel>(form, "Titre")->text(),
              QString::fromUtf8("Etape C : Description des classes, A.F.C."));
    EXPECT_EQ(findControl<QLabel>(form, "Titre2")->text(),
              QString::fromUtf8("Case cochée     : Etape effectuée;\n"));
    EXPECT_FALSE(findControl<QLabel>(form, "Titre2")->font().bold());
    EXPECT_EQ(findControl<QLabel>(form, "Aide")->text().toStdString(), AideDe("C")->aide);

    // The buttons leave the panel as it is; a click on the panel does nothing.
    findControl<QPushButton>(form, "Button2")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(findControl<QFrame>(form, "Comment")->isVisible());
    QTest::mouseClick(findControl<QFrame>(form, "Comment"), Qt::LeftButton, {}, QPoint(100, 300));
    EXPECT_TRUE(findControl<QFrame>(form, "Comment")->isVisible());

    // F1 shows the cross-sort help and changes nothing else.
    QTest::keyClick(form.get(), Qt::Key_F1);
    EXPECT_EQ(aidesTriCroise, 1);
    EXPECT_TRUE(findControl<QFrame>(form, "Comment")->isVisible());

    // A click on the background hides and empties it.
    QTest::mouseClick(findControl<QWidget>(form, "Panel1"), Qt::LeftButton, {}, QPoint(30, 300));
    EXPECT_FALSE(findControl<QFrame>(form, "Comment")->isVisible());
    expectHelpEmptied();

    // A click on CheckA hides the help of another control, even when it
    // already has the focus.
    cliquer(form->Check("A1"), Qt::RightButton);
    form->Check("A")->setFocus(Qt::TabFocusReason);
    cliquer(form->Check("A1"), Qt::RightButton);
    EXPECT_TRUE(findControl<QFrame>(form, "Comment")->isVisible());
    cliquer(form->Check("A"));
    EXPECT_FALSE(findControl<QFrame>(form, "Comment")->isVisible());

    // Shown again, the form starts with the panel hidden.
    cliquer(form->Check("D"), Qt::RightButton);
    form->hide();
    ouvrir();
    EXPECT_FALSE(findControl<QFrame>(form, "Comment")->isVisible());
    EXPECT_EQ(form->CleAide(), "");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FormeExpert, EnteringAFieldSelectsItsValueExceptTheIdentifier) {
    ouvrir();
    champ("B16")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(champ("B16")->selectedText(), "0");
    QTest::mouseClick(champ("B17"), Qt::LeftButton);
    EXPECT_EQ(champ("B17")->selectedText(), "1");
    champ("C12")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(champ("C12")->selectedText(), "");
}
