// The windows of the run, the starts of the viewer and the editor, the
// cross-sort set-up and the categorical keys editor, driven through their
// handlers in a temporary installation tree whose stage programs, viewer
// and editor are fakes.

#include "main/windows/category_keys_form.h"
#include "main/windows/corpus_check_offer.h"
#include "main/windows/cross_sort_form.h"
#include "main/windows/cross_sort_help.h"
#include "main/windows/rules/cross_sort.h"
#include "main/windows/rules/plan_list.h"
#include "main/windows/plan_list_window.h"
#include "main/testing/param_form_testing.h"
#include "widgets/dialog_service.h"
#include "main/windows/expert_form.h"
#include "tests/support/install_tree.h"
#include "tests/support/plan_text.h"
#include "main/params/plan_save.h"
#include "tests/support/step_b_files.h"
#include "main/windows/main_window.h"
#include "main/windows/new_plan_dialog.h"
#include "main/windows/open_plan.h"
#include "main/windows/simple_form.h"
#include "platform/files.h"
#include "main/windows/progress_window.h"
#include "main/windows/run_confirmation.h"
#include "main/windows/session.h"
#include "main/runner/step_b_check.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"
#include "main/testing/tavelor_in_tree.h"
#include "tests/support/temp_folder.h"
#include "widgets/testing/window_testing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <thread>
#include <memory>
#include <optional>
#include <utility>

using tvr::testing::writeFile;
using tvr::testing::readFile;

namespace fs = std::filesystem;

namespace {

using Programmes = std::vector<std::string>;

const char* const kCorpus =
    "**** *suj_1 *sexe_f\n"
    "Le chat dort sur le tapis rouge de la maison.\n"
    "**** *suj_2 *sexe_m\n"
    "Le chien garde la maison et aboie.\n";

const char* const kClesActives = "  1 Formes non reconnues\r\nA 1 Adjectifs\r\nN 1 Noms communs\r\n$";

// A line of "A3_Tri".
std::string ligneTri(std::string forme, int effectif, int numero) {
    forme.resize(20, ' ');
    char champs[32];
    std::snprintf(champs, sizeof champs, "%4d%4dr   N ", effectif, numero);
    return forme + champs + "\r\n";
}

const std::string kA3Tri = ligneTri("*sexe_f", 12, 1) + ligneTri("*sexe_m", 30, 2) +
                           ligneTri("*suj_1", 3, 3) + ligneTri("*suj_2", 3, 4) + ligneTri("chat", 7, 5) +
                           ligneTri("chien", 30, 6) + ligneTri("maison", 9, 7);

// One start of the fake viewer or editor.
struct Lancement {
    std::string programme;
    std::string dossier;
    std::vector<std::string> arguments;
    std::vector<std::string> init;  // "init.txt" as the program found it
    bool fini = false;
};

std::string texte(const QString& t) { return t.toStdString(); }

// What the main window says after a run interrupted in step A.
const QString kAnalyseInterrompueEtapeA = QString::fromUtf8(
    "La dernière analyse de ce corpus a été interrompue pendant l'étape A.\nSes résultats ne sont pas "
    "proposés : ils peuvent mêler deux analyses.\nRelancez l'analyse à partir de l'étape A.");
// The same of a run that no earlier run's files lay beside.
const QString kAnalyseInterrompueSeuleEtapeA = QString::fromUtf8(
    "La dernière analyse de ce corpus a été interrompue pendant l'étape A.\nSes résultats ne sont pas "
    "proposés : ils sont incomplets.\nRelancez l'analyse à partir de l'étape A.");
// After a stage's stop: its message, and what to change.
const QString kArretEtapeB = QString::fromUtf8(
    "La dernière analyse de ce corpus s'est arrêtée pendant l'étape B sur ce message :\n### B2: trop de "
    "formes.\nSeuls les résultats de l'étape A sont proposés : ceux des étapes suivantes sont incomplets.\n"
    "Changez ce que demande ce message, puis relancez l'analyse à partir de l'étape B (de l'étape A si vous "
    "changez le corpus).");
const QString kArretEtapeA = QString::fromUtf8(
    "La dernière analyse de ce corpus s'est arrêtée pendant l'étape A sur ce message :\n### S_RAP : erreur.\n"
    "Ses résultats ne sont pas proposés : ils sont incomplets.\nChangez ce que demande ce message, puis "
    "relancez l'analyse à partir de l'étape A.");
const QString kArretEtapeD = QString::fromUtf8(
    "La dernière analyse de ce corpus s'est arrêtée pendant l'étape D sur ce message :\n### D2: erreur.\n"
    "Seuls les résultats des étapes A à C sont proposés : ceux de l'étape D sont incomplets.\nChangez ce que "
    "demande ce message, puis relancez l'analyse à partir de l'étape D (de l'étape A si vous changez le "
    "corpus).");

}  // namespace

class RunUi : public TavelorDansUnArbre {
protected:
    void SetUp() override {
        demarrer(kClesActives, {{"Rirazuz", "fake_viewer"}, {"Redigel", "fake_viewer"}});
        Form3 = findWindow<TForm3>("Form3");
        Form4 = findWindow<TForm4>("Form4");
        Form6 = findWindow<TForm6>("Form6");
        Form8 = findWindow<TForm8>("Form8");
        Form9 = findWindow<TForm9>("Form9");
        Form14 = findWindow<TForm14>("Form14");
        Form34 = findWindow<TForm34>("Form34");
    }

    void TearDown() override {
        TavelorDansUnArbre::TearDown();
        unsetenv("FAKE_VIEWER_WAIT_MS");
    }

    // Writes the corpus and a plan changed by `change`, and opens it.
    void ouvrirPlan(void (*change)(PlanAnalyse&) = nullptr) {
        tree->writeCorpus("corpus.txt", kCorpus);
        plan = tree->writePlan("corpus.txt", "essai.pl", change);
        form1->LirePlan(plan.CheminPlan);
        ASSERT_EQ(session->PlanAnalyse.CheminPlan, plan.CheminPlan);
        ASSERT_TRUE(dialogues->messages().isEmpty()) << texte(dialogues->messages().join('|'));
    }

    std::string corpus(const std::string& nom) const { return tree->corpusFolder() + nom; }

    // The settings that a run of steps A and B notes as each of its
    // operations ends, once its stages wrote their results.
    void noterReglagesAB() const {
        for (const char* operation : {"A1", "A2", "A3", "B1", "B3"})
            ASSERT_TRUE(runner::recordOperationMade(plan.DossierCorpus, plan, operation)) << operation;
    }
    std::string prog(const std::string& nom) const { return tree->prog() + "/" + nom; }

    std::vector<Lancement> lancements() const {
        std::vector<Lancement> l;
        std::ifstream in(prog("fake_viewer_log.txt"));
        for (std::string ligne; std::getline(in, ligne);) {
            const std::size_t blanc = ligne.find(' ');
            const std::string cle = ligne.substr(0, blanc);
            const std::string valeur = blanc == std::string::npos ? "" : ligne.substr(blanc + 1);
            if (cle == "start") l.push_back({valeur, {}, {}, {}, false});
            if (l.empty()) continue;
            if (cle == "cwd") l.back().dossier = valeur;
            if (cle == "arg") l.back().arguments.push_back(valeur);
            if (cle == "init") l.back().init.push_back(valeur);
            if (cle == "end") l.back().fini = true;
        }
        return l;
    }

    // Waits until `n` starts of the viewer or the editor have ended.
    bool attendreLancements(std::size_t n) {
        return QTest::qWaitFor(
            [&] {
                const auto l = lancements();
                return l.size() >= n &&
                       std::all_of(l.begin(), l.end(), [](const Lancement& x) { return x.fini; });
            },
            60000);
    }

    // "OK" of the confirmation, then the run to its end.
    bool lancerEtAttendre() {
        Form8->Button1Click();
        if (!Form9->isVisible()) return false;
        return QTest::qWaitFor([this] { return !Form9->isVisible() && !Form9->enCours(); }, 60000);
    }

    static void sauverCapture(const char* nom, QWidget* fenetre) { saveScreenshot(nom, fenetre); }

    // Message boxes that another window or program answers by saving the
    // plan, changed by `change`, once: when the box whose text ends with
    // `quand` comes, before the user answers it.
    class EnregistreAilleurs : public ScriptedDialogService {
    public:
        QString quand;
        std::function<void()> ailleurs;
        QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icone, const QString& titre,
                                            const QString& texte, QMessageBox::StandardButtons boutons,
                                            QMessageBox::StandardButton defaut) override {
            if (ailleurs && texte.endsWith(quand)) std::exchange(ailleurs, nullptr)();
            return ScriptedDialogService::message(parent, icone, titre, texte, boutons, defaut);
        }
    };
    EnregistreAilleurs* enregistrerAilleursA(const QString& quand, std::function<void(PlanAnalyse&)> change) {
        dialogues.reset();
        auto* boites = new EnregistreAilleurs;
        dialogues.reset(boites);
        boites->quand = quand;
        boites->ailleurs = [this, change] { enregistrerAilleurs(change); };
        return boites;
    }
    // The plan file as another window saves it, changed by `change`.
    void enregistrerAilleurs(const std::function<void(PlanAnalyse&)>& change) const {
        std::optional<PlanAnalyse> p = PlanEnregistre(plan.CheminPlan);
        ASSERT_TRUE(p);
        change(*p);
        writeFile(plan.CheminPlan, tvr::testing::planText(*p));
    }

    // Controls of the main window.
    QAction* action(const char* nom) const { return findControl<QAction>(form1, nom); }
    QAction* menu(const char* nom) const { return findControl<QMenu>(form1, nom)->menuAction(); }
    QLabel* etiquette(const char* nom) const { return findControl<QLabel>(form1, nom); }

    PlanAnalyse plan;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;
    TForm6* Form6 = nullptr;
    TForm8* Form8 = nullptr;
    TForm9* Form9 = nullptr;
    TForm14* Form14 = nullptr;
    TForm34* Form34 = nullptr;
};

// ------------------------------------------------------------ confirmation

TEST_F(RunUi, TheConfirmationShowsThePlanAndItsAnnulerDoesNothing) {
    ouvrirPlan();
    // A plan without results opens on the confirmation.
    ASSERT_TRUE(Form8->isVisible());
    EXPECT_EQ(Form8->windowTitle(), "Tavelor 4.6 Scolvane");
    EXPECT_EQ(findControl<QLabel>(Form8, "Label4")->text(), "corpus.txt");
    EXPECT_EQ(findControl<QLabel>(Form8, "Label3")->text(), "essai.pl");
    EXPECT_EQ(findControl<QLabel>(Form8, "Label6")->text(), QString::fromUtf8("Français"));
    EXPECT_EQ(findControl<QLabel>(Form8, "Label7")->text(), "Traitement     :");
    EXPECT_EQ(findControl<QLabel>(Form8, "Label8")->text(), "1.2.1");
    EXPECT_EQ(findControl<QLabel>(Form8, "Label5")->text(), "Voulez-vous lancer l'analyse ?");
    sauverCapture("tavelor-confirmation.png", Form8);

    session->PlanAnalyse.CodeTraitement = "v";
    session->PlanAnalyse.C12 = "*sexe_";
    writeFile(corpus("&&_0/variables.txt"), "$sexe_\r\n");
    form1->AnalyserleCorpus1Click();
    EXPECT_EQ(findControl<QLabel>(Form8, "Label7")->text(), "Croisement     :");
    EXPECT_EQ(findControl<QLabel>(Form8, "Label8")->text(), "*sexe_");

    Form8->Button2Click();
    EXPECT_FALSE(Form8->isVisible());
    EXPECT_FALSE(fs::exists(prog("Tvr_np")));
    // Closed by its title bar: the same.
    form1->AnalyserleCorpus1Click();
    Form8->close();
    EXPECT_FALSE(fs::exists(prog("Tvr_np")));
    EXPECT_FALSE(Form9->isVisible());
}

TEST_F(RunUi, AClassificationSetInParametrageAfterACrossSortIsConfirmedAsOne) {
    // The plan as the cross-sort set-up leaves it.
    tree->writeCorpus("corpus.txt", kCorpus);
    plan = tree->writePlan("corpus.txt", "essai.pl", [](PlanAnalyse& p) { PlanTriCroise(p, true, "*sexe_"); });
    writeFile(corpus("&&_0/plan.txt"), "v\r\n");
    form1->LirePlan(plan.CheminPlan);
    ASSERT_EQ(session->PlanAnalyse.CodeTraitement, "v");
    if (Form8->isVisible()) Form8->Button2Click();

    action("Paramtrage1")->trigger();
    auto* Form5 = findWindow<TForm5>("Form5");
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form5));
    auto* c12 = findControl<QLineEdit>(Form5, "ParamC12");
    c12->setFocus(Qt::TabFocusReason);
    c12->selectAll();
    QTest::keyClicks(c12, "121");
    dialogues->repondre(QMessageBox::Ok);
    QTest::mouseClick(findControl<QPushButton>(Form5, "Button1"), Qt::LeftButton);

    ASSERT_TRUE(Form8->isVisible());
    EXPECT_EQ(findControl<QLabel>(Form8, "Label7")->text(), "Traitement     :");
    EXPECT_EQ(findControl<QLabel>(Form8, "Label8")->text(), "1.2.1");
    const PlanAnalyse& p = session->PlanAnalyse;
    EXPECT_EQ(p.CodeTraitement, "d");
    EXPECT_EQ(p.C11, 0);
    EXPECT_EQ(p.OperationC3, 1);
    EXPECT_EQ(p.EtapeA + p.EtapeB, 0);  // the steps stay as the form has them
    sauverCapture("tavelor-classification-after-cross-sort.png", Form8);
    // "OK": the viewer will open the list of classifications.
    Form8->Button1Click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form9->isVisible() && !Form9->enCours(); }, 60000));
    EXPECT_NE(readFile(prog("Init.txt")).find("\n121\r\nd\r\n"), std::string::npos) << readFile(prog("Init.txt"));
    EXPECT_EQ(readFile(corpus("&&_0/plan.txt")), "d\r\n");
}

TEST_F(RunUi, NoStepSelectedWritesTheFilesAndStartsNothing) {
    ouvrirPlan([](PlanAnalyse& p) { p.EtapeA = p.EtapeB = p.EtapeC = p.EtapeD = 0; });
    session->AnalyseOk = false;
    Form8->Button1Click();
    EXPECT_EQ(dialogues->messages(),
              QStringList{QString::fromUtf8("Pas d'analyse possible, aucune étape n'est cochée")});
    EXPECT_EQ(readFile(prog("Tvr_np")), "$essai.pl\r\n");
    EXPECT_EQ(readFile(prog("Tvr_verif")), "noproblem$\r\n");
    EXPECT_EQ(readFile(corpus("&&_0/plan.txt")), "d\r\n");
    EXPECT_TRUE(fs::exists(prog("Init.txt")));
    EXPECT_EQ(session->PasProgression, 4);
    EXPECT_TRUE(session->AnalyseOk);
    EXPECT_FALSE(session->AnalyseDemandee);
    EXPECT_FALSE(Form9->isVisible());
    EXPECT_FALSE(form1->isMinimized());
}

// ------------------------------------------------------------ runs

TEST_F(RunUi, AGoodRunFromTheConfirmationToTheEnd) {
    ouvrirPlan();
    // Stage A's dictionaries, as a real stage A would have left them.
    writeFile(corpus("A2_DICO"), "");
    writeFile(corpus("A3_DICB"), "   1   7r   N chat\r\n   2   9r   N maison\r\n");
    int plusHaut = 0;
    QObject::connect(findControl<QProgressBar>(Form9, "Analyse"), &QProgressBar::valueChanged,
                     [&](int v) { plusHaut = std::max(plusHaut, v); });

    Form8->Button1Click();
    EXPECT_FALSE(Form8->isVisible());
    EXPECT_TRUE(form1->isMinimized());
    ASSERT_TRUE(Form9->isVisible());
    EXPECT_TRUE(findControl<QTimer>(Form9, "Timer1")->isActive());
    EXPECT_EQ(QApplication::activeModalWidget(), Form9);
    EXPECT_FALSE(session->AnalyseDemandee);
    EXPECT_TRUE(session->AnalyseOk);
    EXPECT_EQ(session->PasProgression, 21);
    EXPECT_EQ(findControl<QLineEdit>(Form9, "Oper")->text(), "Initialisation");
    EXPECT_EQ(readFile(prog("Tvr_np")), "$essai.pl\r\n");
    sauverCapture("tavelor-progression.png", Form9);
    // The run begins with the first timer event, not before.
    EXPECT_TRUE(tree->startedPrograms().empty());

    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form9->isVisible() && !Form9->enCours(); }, 60000));
    EXPECT_TRUE(dialogues->messages().isEmpty()) << texte(dialogues->messages().join('|'));
    EXPECT_EQ(tree->startedPrograms(),
              (Programmes{"Tvr_Debut", "Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3", "Tvr_B1",
                          "Tvr_B2", "Tvr_B3", "Tvr_C1", "Tvr_C2", "Tvr_C3", "Tvr_D1", "Tvr_D21", "Tvr_D22",
                          "Tvr_D23", "Tvr_D24", "Tvr_D3", "Tvr_Fin"}));
    // The bar reached its maximum, then was reset as the window closed.
    EXPECT_EQ(plusHaut, 21);
    EXPECT_EQ(findControl<QProgressBar>(Form9, "Analyse")->maximum(), 21);
    EXPECT_EQ(session->PasProgression, 21);
    EXPECT_EQ(findControl<QProgressBar>(Form9, "Analyse")->value(), 0);
    EXPECT_EQ(Form9->windowTitle(), " Tavelor 4.6 Scolvane - corpus.txt");
    EXPECT_EQ(findControl<QLineEdit>(Form9, "Oper")->text(), "Fin de l'analyse");
    EXPECT_TRUE(session->AnalyseOk);
    // The main window is back; the result menus follow the dictionaries.
    EXPECT_FALSE(form1->isMinimized());
    EXPECT_TRUE(form1->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(action("AnalyseTricrois1")->isEnabled());
    EXPECT_TRUE(action("RirazuzationdesRsultats1")->isEnabled());
    EXPECT_TRUE(menu("Rsultats1")->isEnabled());
    // Alt+R opens "Résultats" from the keyboard, as Alt+P and Alt+N open
    // the other menus.
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    QTest::keyClick(form1.get(), Qt::Key_R, Qt::AltModifier);
    auto* resultats = findControl<QMenu>(form1, "Rsultats1");
    EXPECT_TRUE(QTest::qWaitFor([resultats] { return resultats->isVisible(); }, 2000));
    resultats->close();
    // The report is gone once Tvr_Fin has read it; "A3_Tri" is built.
    EXPECT_FALSE(fs::exists(corpus("RAPPORT")));
    EXPECT_NE(readFile(prog("resume")).find("Logiciel TAVELOR"), std::string::npos);
    EXPECT_EQ(readFile(corpus("A3_Tri")).substr(0, 34), "chat                   7   1r   N ");

    // The viewer starts in the program folder and finds the hand-over.
    ASSERT_TRUE(attendreLancements(1));
    const auto l = lancements();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].programme, "Rirazuz");
    EXPECT_TRUE(l[0].arguments.empty());
    EXPECT_EQ(l[0].dossier, tree->prog());
    EXPECT_EQ(l[0].init, (std::vector<std::string>{tree->corpusFolder(), "121", "d", "corpus.txt",
                                                   tree->prog() + "/essai.pl"}));
    EXPECT_EQ(fs::current_path(), fs::path(tree->prog()));
}

// Each window's viewer opens that window's analysis: another window of the
// program that writes "Init.txt" meanwhile (during the run, after it)
// changes neither the viewer started at the run's end nor the one of the
// menu "Résultats → Rirazuzation".
TEST_F(RunUi, TheViewerOpensThisWindowsAnalysisWhateverAnotherWindowWrote) {
    ouvrirPlan();
    writeFile(corpus("A2_DICO"), "");
    writeFile(corpus("A3_DICB"), "   1   7r   N chat\r\n   2   9r   N maison\r\n");
    const std::vector<std::string> own{tree->corpusFolder(), "121", "d", "corpus.txt", tree->prog() + "/essai.pl"};
    const std::string another = "/analyses/enqy/\r\n121\r\nd\r\nenqy.txt\r\n" + tree->prog() + "/enqy.pl\r\n";
    if (!Form8->isVisible()) action("AnalyserleCorpus1")->trigger();
    ASSERT_TRUE(Form8->isVisible());
    QTest::mouseClick(findControl<QPushButton>(Form8, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(Form9->isVisible());
    writeFile(prog("Init.txt"), another);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form9->isVisible() && !Form9->enCours(); }, 60000));
    ASSERT_TRUE(attendreLancements(1));
    writeFile(prog("Init.txt"), another);
    action("RirazuzationdesRsultats1")->trigger();
    ASSERT_TRUE(attendreLancements(2));
    const auto l = lancements();
    ASSERT_EQ(l.size(), 2u);
    for (const Lancement& x : l) {
        EXPECT_EQ(x.programme, "Rirazuz");
        EXPECT_TRUE(x.arguments.empty());
        EXPECT_EQ(x.dossier, tree->prog());
        EXPECT_EQ(x.init, own);
    }
    // The other window's file stays as it wrote it.
    EXPECT_EQ(readFile(prog("Init.txt")), another);
}

// A plan of another corpus file of an analysed corpus folder: "OK" of the
// confirmation says whose results the run replaces and asks; "Non" leaves
// every file as it was and starts nothing, "Oui" runs. Without step A the
// run is refused and step A offered.
TEST_F(RunUi, ARunOfAnotherCorpusInTheFolderAsksBeforeReplacingItsResults) {
    ouvrirPlan();
    if (Form8->isVisible()) Form8->Button2Click();
    writeFile(corpus("A2_DICO"), "");
    writeFile(corpus("A3_DICB"), "   1   7r   N chat\r\n   2   9r   N maison\r\n");
    ASSERT_TRUE(runner::recordOperationMade(plan.DossierCorpus, plan, "A1", runner::corpusPrint(corpus("corpus.txt"))));
    tree->writeCorpus("second.txt", std::string(kCorpus) + "Un autre texte.\n");
    const PlanAnalyse second = tree->writePlan("second.txt", "second.pl");
    form1->LirePlan(second.CheminPlan);
    if (Form8->isVisible()) Form8->Button2Click();
    const auto fichiers = [this] {
        std::map<std::string, std::string> f;
        for (const std::string& dossier : {tree->corpusFolder(), tree->prog()})
            for (const auto& e : fs::recursive_directory_iterator(dossier))
                if (e.is_regular_file()) f[e.path().string()] = readFile(e.path().string());
        return f;
    };
    const auto avant = fichiers();
    const QString question = QString::fromUtf8(
        "Le dossier du corpus contient les résultats de l'analyse du corpus corpus.txt (étape A, rapport et "
        "traitements) : cette analyse du corpus second.txt les remplacera.\n\nVoulez-vous lancer l'analyse et "
        "remplacer les résultats du corpus corpus.txt ?");

    dialogues->effacer();
    dialogues->repondre(QMessageBox::No);
    action("AnalyserleCorpus1")->trigger();
    ASSERT_TRUE(Form8->isVisible());
    QTest::mouseClick(findControl<QPushButton>(Form8, "Button1"), Qt::LeftButton);
    ASSERT_EQ(dialogues->messages(), QStringList{question});
    EXPECT_EQ(dialogues->appels[0].icone, QMessageBox::Question);
    EXPECT_FALSE(Form9->isVisible());
    EXPECT_TRUE(tree->startedPrograms().empty());
    EXPECT_TRUE(fichiers() == avant) << "\"Non\" leaves every file as it was";

    // Without step A: refused, and step A offered ("Non" here).
    {
        std::optional<PlanAnalyse> p = PlanEnregistre(second.CheminPlan);
        ASSERT_TRUE(p);
        p->EtapeA = 0;
        writeFile(second.CheminPlan, tvr::testing::planText(*p));
        form1->LirePlan(second.CheminPlan);
        if (Form8->isVisible()) Form8->Button2Click();
        dialogues->effacer();
        dialogues->repondre(QMessageBox::No);
        action("AnalyserleCorpus1")->trigger();
        QTest::mouseClick(findControl<QPushButton>(Form8, "Button1"), Qt::LeftButton);
        ASSERT_EQ(dialogues->messages().size(), 1);
        EXPECT_TRUE(dialogues->messages()[0].startsWith(QString::fromUtf8(
            "L'analyse n'est pas lancée. Les résultats de l'étape A du dossier du corpus sont ceux du corpus "
            "corpus.txt, non de second.txt")))
            << texte(dialogues->messages()[0]);
        EXPECT_TRUE(dialogues->messages()[0].endsWith(
            QString::fromUtf8("Voulez-vous relancer l'analyse à partir de l'étape A ?")));
        EXPECT_FALSE(Form9->isVisible());
        writeFile(second.CheminPlan, tvr::testing::planText(second));
        form1->LirePlan(second.CheminPlan);
        if (Form8->isVisible()) Form8->Button2Click();
    }

    dialogues->effacer();
    dialogues->repondre(QMessageBox::Yes);
    action("AnalyserleCorpus1")->trigger();
    QTest::mouseClick(findControl<QPushButton>(Form8, "Button1"), Qt::LeftButton);
    ASSERT_GE(dialogues->messages().size(), 1);
    EXPECT_EQ(dialogues->messages()[0], question);
    ASSERT_TRUE(Form9->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form9->isVisible() && !Form9->enCours(); }, 60000));
    EXPECT_FALSE(tree->startedPrograms().empty());
}

// The corpus renamed in its folder with its bytes ("corpus.txt" to
// "corpusR.txt"): its results are its own, and "OK" of its new plan's
// confirmation runs without the question about another corpus's results.
TEST_F(RunUi, ACorpusRenamedWithItsBytesRunsWithoutTheQuestion) {
    ouvrirPlan();
    if (Form8->isVisible()) Form8->Button2Click();
    ASSERT_TRUE(runner::recordOperationMade(plan.DossierCorpus, plan, "A1", runner::corpusPrint(corpus("corpus.txt"))));
    fs::rename(corpus("corpus.txt"), corpus("corpusR.txt"));
    const PlanAnalyse renomme = tree->writePlan("corpusR.txt", "corpusR.pl");
    form1->LirePlan(renomme.CheminPlan);
    if (Form8->isVisible()) Form8->Button2Click();
    dialogues->effacer();
    action("AnalyserleCorpus1")->trigger();
    ASSERT_TRUE(Form8->isVisible());
    QTest::mouseClick(findControl<QPushButton>(Form8, "Button1"), Qt::LeftButton);
    for (const QString& m : dialogues->messages())
        EXPECT_FALSE(m.contains(QStringLiteral("corpus.txt"))) << texte(m);
    ASSERT_TRUE(Form9->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form9->isVisible() && !Form9->enCours(); }, 60000));
    EXPECT_FALSE(tree->startedPrograms().empty());
}

// A stage that applied a limit says so on the screen once the run has
// ended, before the viewer's results are looked at: the viewer starts only
// once the box is closed, so that its windows do not cover it.
TEST_F(RunUi, TheNoticesOfAStageAreShownAfterTheRun) {
    ouvrirPlan();
    tree->behave("Tvr_A21", "notice *** Tvr_A21 : le dictionnaire des formes est plein (49 999 entr\xE9"
                            "es au plus) : 3 formes distinctes et 0 mot \xE9toil\xE9 du corpus n'y sont pas entr\xE9s");
    // The box as the user sees it: is the viewer up while it is open?
    struct Boite : ScriptedDialogService {
        std::function<bool()> visionneuseLancee;
        bool visionneuseSousLaBoite = false;
        QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icone, const QString& titre,
                                            const QString& texte, QMessageBox::StandardButtons boutons,
                                            QMessageBox::StandardButton defaut) override {
            visionneuseSousLaBoite = visionneuseSousLaBoite || visionneuseLancee();
            return ScriptedDialogService::message(parent, icone, titre, texte, boutons, defaut);
        }
    };
    {
        Boite boite;
        // A second for the viewer to show up, without running the events
        // that the box's own loop would not run.
        boite.visionneuseLancee = [this] {
            for (int essai = 0; essai < 50; ++essai) {
                if (!lancements().empty()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return false;
        };
        ASSERT_TRUE(lancerEtAttendre());
        ASSERT_EQ(boite.messages().size(), 1);
        EXPECT_FALSE(boite.visionneuseSousLaBoite);
        ASSERT_TRUE(attendreLancements(1));
        EXPECT_EQ(lancements()[0].programme, "Rirazuz");
        fs::remove(prog("fake_viewer_log.txt"));
    }
    // Without the box's answer scripted in turn, the same run again.
    ASSERT_TRUE(lancerEtAttendre());
    EXPECT_TRUE(session->AnalyseOk);
    EXPECT_EQ(dialogues->messages(),
              QStringList{QString::fromUtf8("*** Tvr_A21 : le dictionnaire des formes est plein (49 999 entrées au "
                                            "plus) : 3 formes distinctes et 0 mot étoilé du corpus n'y sont pas "
                                            "entrés")});
    EXPECT_EQ(dialogues->appels.back().icone, QMessageBox::Information);
    // The next run without it says nothing.
    fs::remove(prog("fake_stages.txt"));
    dialogues->effacer();
    ASSERT_TRUE(lancerEtAttendre());
    EXPECT_TRUE(dialogues->messages().isEmpty()) << texte(dialogues->messages().join('|'));
}

// The parameter form opened from the menu comes in front of the other one
// (both stay on top of the main window) with the keyboard, and leaves the
// main window's menu bar uncovered wherever the main window sits.
TEST_F(RunUi, TheParameterFormOpenedComesToTheFrontOffTheMenuBar) {
    ouvrirPlan();
    auto* Form5 = findWindow<TForm5>("Form5");
    EXPECT_TRUE(Form4->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Form5->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    const auto barre = [this] {
        const QMenuBar* b = form1->menuBar();
        return QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
    };
    const struct {
        const char* ou;
        int haut;  // of the main window
    } places[] = {{"top", ecran.top()}, {"middle", ecran.center().y() - 300}, {"low", ecran.bottom() - 600}};
    for (const auto& p : places) {
        form1->move(ecran.center().x() - 384, p.haut);
        QApplication::processEvents();
        for (const char* commande : {"Paramtrage1", "Paramtrageexpert1", "Paramtrage1"}) {
            action(commande)->trigger();
            QWidget* ouverte = std::string(commande) == "Paramtrage1" ? static_cast<QWidget*>(Form5) : Form4;
            ASSERT_TRUE(QTest::qWaitForWindowActive(ouverte)) << p.ou << " " << commande;
            EXPECT_EQ(QApplication::focusWidget()->window(), ouverte) << p.ou << " " << commande;
            EXPECT_FALSE(ouverte->frameGeometry().intersects(barre())) << p.ou << " " << commande;
            EXPECT_TRUE(ecran.contains(ouverte->frameGeometry())) << p.ou << " " << commande;
        }
        EXPECT_TRUE(Form4->isVisible() && Form5->isVisible());
        Form4->close();
        Form5->close();
    }
    EXPECT_TRUE(dialogues->messages().isEmpty());
}

// The launch question that a form's "Ok" shows waits for the user's answer:
// the expert form opened next (both forms stay on top too) does not hide
// it, nor does a click that brings a form back to the front.
TEST_F(RunUi, TheLaunchQuestionStaysInFrontOfTheFormOpenedNext) {
    ouvrirPlan();
    Form8->close();
    auto* Form5 = findWindow<TForm5>("Form5");
    // The window last raised of those that stay on top is the one in front.
    struct DernierDevant : QObject {
        std::vector<QWidget*> suivies;
        QWidget* devant = nullptr;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::ZOrderChange)
                for (QWidget* w : suivies)
                    if (o == w) devant = w;
            return false;
        }
    } ordre;
    ordre.suivies = {Form4, Form5, Form8};
    qApp->installEventFilter(&ordre);

    action("Paramtrage1")->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form5));
    auto* b16 = findControl<QLineEdit>(Form5, "ParamB16");
    b16->setFocus(Qt::TabFocusReason);
    b16->selectAll();
    QTest::keyClicks(b16, "30");
    dialogues->repondre(QMessageBox::Ok);  // the plan is saved
    QTest::mouseClick(findControl<QPushButton>(Form5, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(Form8->isVisible());
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_EQ(ordre.devant, Form8);

    action("Paramtrageexpert1")->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form4));
    EXPECT_EQ(ordre.devant, Form8);
    // The form keeps the keyboard: the question is only in front of it.
    const auto clavierDans = [](QWidget* w) {
        return QTest::qWaitFor(
            [w] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == w; }, 3000);
    };
    EXPECT_TRUE(clavierDans(Form4));
    EXPECT_TRUE(Form8->isVisible());
    saveScreenshot("tavelor-question-devant-le-formulaire.png", Form8);

    // The user goes to the main window, then clicks the form again.
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    Form4->raise();
    EXPECT_EQ(ordre.devant, Form4);
    Form4->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form4));
    EXPECT_EQ(ordre.devant, Form8);
    // Brought to the front of the other form, it follows that one.
    action("Paramtrage1")->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form5));
    EXPECT_EQ(ordre.devant, Form8);
    EXPECT_TRUE(clavierDans(Form5));

    // Answered, the question leaves the form in front.
    Form8->Button2Click();
    action("Paramtrage1")->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form5));
    EXPECT_EQ(ordre.devant, Form5);
    qApp->removeEventFilter(&ordre);
    Form4->close();
    Form5->close();
    EXPECT_EQ(dialogues->messages().size(), 1);  // the question of the save
}

TEST_F(RunUi, AFailingStageEndsTheRunWithItsMessageShownOnce) {
    struct Cas {
        const char* programme;
        const char* action;
        Programmes lances;
        const char* message;
        QString interrompue;  // what it leaves; none after Tvr_Debut, which changes no result
    };
    const Cas cas[] = {
        {"Tvr_B2",
         "crash",
         {"Tvr_Debut", "Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3", "Tvr_B1", "Tvr_B2"},
         "### Tvr_B2 : le programme s'est arrêté sans signaler sa fin (arrêt anormal, signal 9)",
         QString::fromUtf8("La dernière analyse de ce corpus a été interrompue pendant l'étape B.\nSeuls les "
                           "résultats de l'étape A sont proposés : ceux des étapes suivantes sont incomplets.\n"
                           "Relancez l'analyse à partir de l'étape B.")},
        {"Tvr_B2",
         "fail ### B2: trop de formes",
         {"Tvr_Debut", "Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3", "Tvr_B1", "Tvr_B2"},
         "### ARRET DU PROGRAMME ###\n### B2: trop de formes",
         kArretEtapeB},
        {"Tvr_A3",
         "sp ### S_RAP : erreur",
         {"Tvr_Debut", "Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3"},
         "### ARRET DU PROGRAMME ###\n### S_RAP : erreur",
         kArretEtapeA},
        {"Tvr_Debut",
         "fail ### Erreur dans le nom du plan",
         {"Tvr_Debut"},
         "### ARRET DU PROGRAMME ###\n### Erreur dans le nom du plan",
         kArretEtapeA},  // the mark of the run before
    };
    ouvrirPlan();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.programme);
        fs::remove(prog("fake_log.txt"));
        fs::remove(prog("fake_stages.txt"));
        tree->behave(c.programme, c.action);
        dialogues->effacer();
        int plusHaut = 0;
        const auto lien =
            QObject::connect(findControl<QProgressBar>(Form9, "Analyse"), &QProgressBar::valueChanged,
                             [&](int v) { plusHaut = std::max(plusHaut, v); });
        ASSERT_TRUE(lancerEtAttendre());
        QObject::disconnect(lien);
        // The failure, then what it leaves: no results until a good run.
        EXPECT_EQ(dialogues->messages(), (QStringList{QString::fromUtf8(c.message), c.interrompue}));
        // The stage's message bears the program's caption, and the icon of
        // a failure.
        ASSERT_FALSE(dialogues->appels.empty());
        EXPECT_EQ(dialogues->appels[0].titre, "Tavelor 4.6 Scolvane");
        EXPECT_EQ(dialogues->appels[0].icone, QMessageBox::Critical);
        EXPECT_EQ(tree->startedPrograms(), c.lances);
        EXPECT_FALSE(session->AnalyseOk);
        EXPECT_LT(plusHaut, 21);
        EXPECT_FALSE(fs::exists(corpus("RAPPORT")));
        EXPECT_FALSE(form1->isMinimized());
        EXPECT_FALSE(Form9->isVisible());
        EXPECT_FALSE(action("RirazuzationdesRsultats1")->isEnabled());
        // After a failed run the current folder is the base folder.
        EXPECT_EQ(fs::current_path(), fs::path(tree->base()));
    }
    // The viewer never started.
    QTest::qWait(300);
    EXPECT_TRUE(lancements().empty());
}

TEST_F(RunUi, StepsCAndDOnAnotherRunsTablesStopBeforeC1AndOfferStepB) {
    // The analysis's last step B made the first table alone (a simple
    // classification on the u.c.e.); the second lies there from an earlier
    // run, of another length than the mean that the analysis recorded asks.
    ouvrirPlan([](PlanAnalyse& p) { p.EtapeA = p.EtapeB = 0; });
    const std::string analyse = corpus("&&_0");
    tvr::testing::writeStepBTable(analyse, '1', 23, 6, 12);
    tvr::testing::writeStepBTable(analyse, '2', 40, 5, 12);
    tvr::testing::writeB1Dim(analyse, 12);
    tvr::testing::writeB1Val(analyse, 25, 12);
    noterReglagesAB();
    // The plan's own trace of an earlier run says nothing.
    const std::vector<std::string> trace = {"$B17 Nbre fa / u.c.e.  :   38", tvr::testing::kTraceB2Run,
                                            tvr::testing::traceTable('1', 23, 6), tvr::testing::traceTable('2', 40, 5),
                                            tvr::testing::kTraceB3Run};
    struct Cas {
        QMessageBox::StandardButton reponse;
        int etapeB;  // the plan after the answer
        bool confirmation;
    };
    for (const Cas& c : {Cas{QMessageBox::No, 0, false}, Cas{QMessageBox::Yes, 1, true}}) {
        SCOPED_TRACE(c.reponse);
        std::string lignes;
        for (const std::string& l : trace) lignes += l + "\r\n";
        writeFile(prog("TVR_t_essai.pl"), lignes);
        fs::remove(prog("fake_log.txt"));
        // The treatment 1.2.1 of the earlier tables, which the viewer offers.
        const bool traitement = c.reponse == QMessageBox::No;
        if (traitement) writeFile(corpus("&&_0/C2_PROFp.121"), "");
        dialogues->effacer();
        dialogues->repondre(c.reponse);
        ASSERT_TRUE(lancerEtAttendre());
        EXPECT_EQ(tree->startedPrograms(), (Programmes{"Tvr_Debut"}));
        // One box: why, and the offer; after "Non", what the viewer's
        // treatment was made with.
        ASSERT_EQ(dialogues->messages().size(), traitement ? 2 : 1) << texte(dialogues->messages().join('|'));
        if (traitement) {
            EXPECT_EQ(texte(dialogues->messages()[1]),
                      "Le traitement 1.2.1 que propose le module de rirazuzation reste celui des résultats "
                      "précédents de l'étape B, pas celui que demande maintenant le plan (B2_donn.2 : 40 mots par "
                      "u.c., le plan en demande 26).");
            EXPECT_EQ(dialogues->appels[1].icone, QMessageBox::Information);
            fs::remove(corpus("&&_0/C2_PROFp.121"));
        }
        const std::string dit = texte(dialogues->messages()[0]);
        for (const char* mot : {"### L'étape C n'a pas été lancée", "B2_donn.2 : 40 mots par u.c., le plan en "
                                "demande 26", "Voulez-vous relancer l'analyse à partir de l'étape B ?"})
            EXPECT_NE(dit.find(mot), std::string::npos) << mot << "\n" << dit;
        EXPECT_EQ(dit.find("Relancez"), std::string::npos) << dit;  // the question says it
        EXPECT_EQ(dialogues->appels[0].icone, QMessageBox::Question);
        // Steps C and D are as they were: no mark, no viewer.
        EXPECT_FALSE(fs::exists(corpus("Tvr_incomplet")));
        EXPECT_EQ(session->PlanAnalyse.EtapeB, c.etapeB);
        EXPECT_NE(readFile(plan.CheminPlan).find(c.etapeB ? "ET 0 1 1 1" : "ET 0 0 1 1"), std::string::npos);
        EXPECT_EQ(Form8->isVisible(), c.confirmation);
        if (c.confirmation) {
            EXPECT_EQ(session->PlanAnalyse.OperationB1 + session->PlanAnalyse.OperationB2 +
                          session->PlanAnalyse.OperationB3,
                      3);
            sauverCapture("tavelor-step-b-offer-confirmation.png", Form8);
            Form8->Button2Click();
        }
    }
    QTest::qWait(300);
    EXPECT_TRUE(lancements().empty());
}

// Tables of step B made after a step A of other settings: only a run from
// step A mends them, and that is the step the question offers.
TEST_F(RunUi, TablesOutOfStepThatOnlyStepAMendsOfferStepA) {
    ouvrirPlan([](PlanAnalyse& p) { p.EtapeA = p.EtapeB = 0; });
    const std::string analyse = corpus("&&_0");
    tvr::testing::writeStepBTable(analyse, '1', 23, 6, 12);
    tvr::testing::writeStepBTable(analyse, '2', 26, 5, 12);
    tvr::testing::writeB1Dim(analyse, 12);
    tvr::testing::writeB1Val(analyse, 25, 12);
    noterReglagesAB();
    PlanAnalyse autreA = plan;
    autreA.A11 = plan.A11 == 1 ? 0 : 1;
    ASSERT_TRUE(runner::recordOperationMade(plan.DossierCorpus, autreA, "A1"));
    writeFile(prog("TVR_t_essai.pl"), tvr::testing::kTraceMean + "\r\n" + tvr::testing::kTraceB2Run + "\r\n" +
                                          tvr::testing::traceTable('1', 23, 6) + "\r\n" +
                                          tvr::testing::traceTable('2', 26, 5) + "\r\n" +
                                          tvr::testing::kTraceB3Run + "\r\n");
    dialogues->effacer();
    dialogues->repondre(QMessageBox::Yes);
    ASSERT_TRUE(lancerEtAttendre());
    EXPECT_EQ(tree->startedPrograms(), (Programmes{"Tvr_Debut"}));
    ASSERT_EQ(dialogues->messages().size(), 1) << texte(dialogues->messages().join('|'));
    const std::string dit = texte(dialogues->messages()[0]);
    for (const char* mot : {"### L'étape C n'a pas été lancée", "A11 (", "à la dernière étape A",
                            "Voulez-vous relancer l'analyse à partir de l'étape A ?"})
        EXPECT_NE(dit.find(mot), std::string::npos) << mot << "\n" << dit;
    EXPECT_EQ(dit.find("étape B ?"), std::string::npos) << dit;
    EXPECT_EQ(dialogues->appels[0].icone, QMessageBox::Question);
    ASSERT_TRUE(Form8->isVisible());
    EXPECT_NE(readFile(plan.CheminPlan).find("ET 1 1 1 1"), std::string::npos);
    Form8->Button2Click();
}

// An analysis whose step B ran before its settings were recorded (an
// earlier version): steps C and D alone stop before Tvr_C1 and say that
// nothing tells the settings of its tables. "Non" says that the viewer's
// treatment is of those tables; "Oui" ticks step B, whose run records them.
TEST_F(RunUi, StepsCAndDOnAnAnalysisMadeBeforeItsSettingsWereRecordedOfferStepB) {
    // Step D left out: it reads values of step B that such an analysis has
    // no record of (below).
    ouvrirPlan([](PlanAnalyse& p) { p.EtapeA = p.EtapeB = p.EtapeD = 0; });
    const std::string analyse = corpus("&&_0");
    tvr::testing::writeStepBTable(analyse, '1', 23, 6, 12);
    tvr::testing::writeStepBTable(analyse, '2', 26, 5, 12);
    tvr::testing::writeB1Dim(analyse, 12);
    fs::remove(corpus("&&_0/Tvr_reglages_AB"));
    writeFile(prog("TVR_t_essai.pl"), tvr::testing::kTraceMean + "\r\n" + tvr::testing::kTraceB2Run + "\r\n" +
                                          tvr::testing::traceTable('1', 23, 6) + "\r\n" +
                                          tvr::testing::traceTable('2', 26, 5) + "\r\n" +
                                          tvr::testing::kTraceB3Run + "\r\n");
    writeFile(corpus("&&_0/C2_PROFp.121"), "");
    for (const QMessageBox::StandardButton reponse : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(reponse);
        fs::remove(prog("fake_log.txt"));
        dialogues->effacer();
        dialogues->repondre(reponse);
        ASSERT_TRUE(lancerEtAttendre());
        EXPECT_EQ(tree->startedPrograms(), (Programmes{"Tvr_Debut"}));
        const bool non = reponse == QMessageBox::No;
        ASSERT_EQ(dialogues->messages().size(), non ? 2 : 1) << texte(dialogues->messages().join('|'));
        const std::string dit = texte(dialogues->messages()[0]);
        for (const char* mot : {"### L'étape C n'a pas été lancée : rien ne dit que les tableaux de l'étape B du "
                                "dossier sont ceux que croise la classification 1.2.1 de ce plan.",
                                "\n- B11 à B17 (opération B1) et B31, B32 (opération B3) : la dernière étape B ne "
                                "les a pas notés",
                                "Voulez-vous relancer l'analyse à partir de l'étape B ?"})
            EXPECT_NE(dit.find(mot), std::string::npos) << mot << "\n" << dit;
        EXPECT_EQ(dialogues->appels[0].icone, QMessageBox::Question);
        EXPECT_FALSE(fs::exists(corpus("Tvr_incomplet")));
        if (non) {
            EXPECT_EQ(texte(dialogues->messages()[1]),
                      "Le traitement 1.2.1 que propose le module de rirazuzation reste celui des résultats "
                      "précédents de l'étape B, dont rien ne dit qu'il est celui que demande maintenant le plan "
                      "(B11 à B17 (opération B1) et B31, B32 (opération B3) : la dernière étape B ne les a pas "
                      "notés (version antérieure de Tavelor), rien ne dit avec lesquels elle a fait ses "
                      "résultats).");
            EXPECT_FALSE(Form8->isVisible());
            EXPECT_EQ(session->PlanAnalyse.EtapeB, 0);
        } else {
            ASSERT_TRUE(Form8->isVisible());
            EXPECT_EQ(session->PlanAnalyse.EtapeB, 1);
            EXPECT_NE(readFile(plan.CheminPlan).find("ET 0 1 1 0"), std::string::npos);
            Form8->Button2Click();
        }
    }
}

// Steps C and D on an analysis whose step B left no record of the values it
// hands on ("B1_val": an earlier version, or the file deleted): the run is
// refused before it starts, naming the record and step B, which is offered
// as for tables out of step; "Non" says nothing more.
TEST_F(RunUi, AValueOfStepBWithoutItsRecordOffersStepB) {
    ouvrirPlan([](PlanAnalyse& p) { p.EtapeA = p.EtapeB = 0; });
    const std::string analyse = corpus("&&_0");
    tvr::testing::writeStepBTable(analyse, '1', 23, 6, 12);
    tvr::testing::writeStepBTable(analyse, '2', 26, 5, 12);
    tvr::testing::writeB1Dim(analyse, 12);
    writeFile(corpus("&&_0/C2_PROFp.121"), "");
    for (const QMessageBox::StandardButton reponse : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(reponse);
        fs::remove(prog("fake_log.txt"));
        dialogues->effacer();
        dialogues->repondre(reponse);
        EXPECT_FALSE(lancerEtAttendre()) << "no run starts";
        ASSERT_EQ(dialogues->messages().size(), 1) << texte(dialogues->messages().join('|'));
        const std::string dit = texte(dialogues->messages()[0]);
        for (const char* mot : {"L'analyse n'est pas lancée : le fichier &&_0/B1_val, où l'étape B de cette analyse "
                                "note les valeurs qu'elle transmet aux étapes suivantes, n'est pas dans le dossier",
                                "l'opération D1 (D11 automatique) y lit la valeur $B16",
                                "Seule l'étape B l'écrit.\n\nVoulez-vous relancer l'analyse à partir de l'étape B ?"})
            EXPECT_NE(dit.find(mot), std::string::npos) << mot << "\n" << dit;
        EXPECT_EQ(dialogues->appels[0].icone, QMessageBox::Question);
        EXPECT_TRUE(tree->startedPrograms().empty());
        const bool oui = reponse == QMessageBox::Yes;
        EXPECT_EQ(session->PlanAnalyse.EtapeB, oui ? 1 : 0);
        EXPECT_EQ(Form8->isVisible(), oui);
        if (oui) {
            EXPECT_NE(readFile(plan.CheminPlan).find("ET 0 1 1 1"), std::string::npos);
            Form8->Button2Click();
        }
    }
}

// A run interrupted in Tvr_A21 left step A incomplete: steps C and D alone
// stop before Tvr_C1, say it and offer step A, as a table of step B is
// offered; "Non" runs nothing, "Oui" ticks steps A and B and asks for the
// run again.
TEST_F(RunUi, StepsCAndDAfterAnInterruptedStepAOfferStepA) {
    ouvrirPlan([](PlanAnalyse& p) { p.EtapeA = p.EtapeB = 0; });
    if (Form8->isVisible()) Form8->Button2Click();
    const std::size_t a21 =
        static_cast<std::size_t>(tvr::protocol::find_stage("A21") - tvr::protocol::kStages.data());
    for (const QMessageBox::StandardButton reponse : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(reponse);
        ASSERT_TRUE(tvr::run_mark::write(tree->corpusFolder(), a21));
        fs::remove(prog("fake_log.txt"));
        action("AnalyserleCorpus1")->trigger();
        ASSERT_TRUE(Form8->isVisible());
        dialogues->effacer();
        dialogues->repondre(reponse);
        ASSERT_TRUE(lancerEtAttendre());
        EXPECT_EQ(tree->startedPrograms(), (Programmes{"Tvr_Debut"}));
        ASSERT_EQ(dialogues->messages().size(), 1) << texte(dialogues->messages().join('|'));
        const std::string dit = texte(dialogues->messages()[0]);
        for (const char* mot : {"### L'étape C n'a pas été lancée : l'étape A de l'analyse de ce corpus n'est pas "
                                "complète",
                                "interrompue pendant l'étape A",
                                "Voulez-vous relancer l'analyse à partir de l'étape A ?"})
            EXPECT_NE(dit.find(mot), std::string::npos) << mot << "\n" << dit;
        EXPECT_EQ(dit.find("Relancez l'analyse à partir de l'étape A"), std::string::npos) << dit;
        EXPECT_EQ(dialogues->appels[0].icone, QMessageBox::Question);
        if (reponse == QMessageBox::No) {
            EXPECT_FALSE(Form8->isVisible());
            EXPECT_EQ(session->PlanAnalyse.EtapeA, 0);
        } else {
            ASSERT_TRUE(Form8->isVisible());
            EXPECT_NE(readFile(plan.CheminPlan).find("ET 1 1 1 1"), std::string::npos);
            Form8->Button2Click();
        }
    }
}

// The plan file saved by another window or program (A31 and C11 changed)
// while the offer of step A or B is up: "Oui" ticks the steps over that
// save, which stays whole, and the confirmation and the run take it.
TEST_F(RunUi, TheOfferOfAStepKeepsWhatAnotherWindowSavedInThePlan) {
    const std::size_t a21 =
        static_cast<std::size_t>(tvr::protocol::find_stage("A21") - tvr::protocol::kStages.data());
    struct Cas {
        char etape;           // the step offered
        const char* ligneET;  // the plan's line "ET" after "Oui"
    };
    for (const Cas& c : {Cas{'A', "ET 1 1 1 1"}, Cas{'B', "ET 0 1 1 1"}}) {
        SCOPED_TRACE(c.etape);
        ouvrirPlan([](PlanAnalyse& p) { p.EtapeA = p.EtapeB = 0; });
        if (Form8->isVisible()) Form8->Button2Click();
        if (c.etape == 'A') {
            // A run interrupted in Tvr_A21.
            ASSERT_TRUE(tvr::run_mark::write(tree->corpusFolder(), a21));
        } else {
            // The analysis's last step B made the first table alone; the
            // second is of another length.
            const std::string analyse = corpus("&&_0");
            tvr::testing::writeStepBTable(analyse, '1', 23, 6, 12);
            tvr::testing::writeStepBTable(analyse, '2', 40, 5, 12);
            tvr::testing::writeB1Dim(analyse, 12);
            tvr::testing::writeB1Val(analyse, 25, 12);
            noterReglagesAB();
            writeFile(prog("TVR_t_essai.pl"), tvr::testing::kTraceMean + "\r\n" + tvr::testing::kTraceB2Run +
                                                  "\r\n" + tvr::testing::traceTable('1', 23, 6) + "\r\n" +
                                                  tvr::testing::kTraceB3Run + "\r\n");
        }
        const QString offre = QString::fromUtf8("Voulez-vous relancer l'analyse à partir de l'étape ") +
                              QLatin1Char(c.etape) + QStringLiteral(" ?");
        auto* boites = enregistrerAilleursA(offre, [](PlanAnalyse& p) {
            p.A31 = 3;
            p.C11 = 4;
        });
        boites->repondre(QMessageBox::Yes);
        action("AnalyserleCorpus1")->trigger();
        ASSERT_TRUE(Form8->isVisible());
        QTest::mouseClick(findControl<QPushButton>(Form8, "Button1"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Form9->isVisible() && !Form9->enCours(); }, 60000));
        // The offer alone was asked: the save takes the other one's values.
        ASSERT_EQ(boites->messages().size(), 1) << texte(boites->messages().join('|'));
        EXPECT_TRUE(boites->messages()[0].endsWith(offre)) << texte(boites->messages()[0]);
        const std::string ecrit = readFile(plan.CheminPlan);
        EXPECT_NE(ecrit.find(std::string("\r\n") + c.ligneET + "\r\n"), std::string::npos) << ecrit;
        const std::optional<PlanAnalyse> enregistre = PlanEnregistre(plan.CheminPlan);
        ASSERT_TRUE(enregistre);
        EXPECT_EQ(enregistre->A31, 3);
        EXPECT_EQ(enregistre->C11, 4);
        EXPECT_EQ(session->PlanAnalyse.A31, 3);
        EXPECT_EQ(session->PlanAnalyse.C11, 4);
        ASSERT_TRUE(Form8->isVisible());
        Form8->Button2Click();
        fs::remove(corpus("Tvr_incomplet"));
        boites->effacer();
    }
}

// B16 changed from 0 to 15 in the simplified form after the run that made
// the tables, then steps C and D alone: the run stops before Tvr_C1, says
// the setting as a unit length is said, and offers to run step B again.
TEST_F(RunUi, ASettingOfStepBChangedSinceItsTablesStopsStepsCAndDAlone) {
    ouvrirPlan();
    if (Form8->isVisible()) Form8->Button2Click();
    action("AnalyserleCorpus1")->trigger();
    ASSERT_TRUE(lancerEtAttendre());
    ASSERT_TRUE(session->AnalyseOk) << texte(dialogues->messages().join('|'));
    // What the run's stages wrote, and the settings noted with it.
    const std::string analyse = corpus("&&_0");
    tvr::testing::writeStepBTable(analyse, '1', 23, 6, 12);
    tvr::testing::writeStepBTable(analyse, '2', 26, 5, 12);
    tvr::testing::writeB1Dim(analyse, 12);
    tvr::testing::writeB1Val(analyse, 25, 12);
    writeFile(prog("TVR_t_essai.pl"), tvr::testing::kTraceMean + "\r\n" + tvr::testing::kTraceB2Run + "\r\n" +
                                          tvr::testing::traceTable('1', 23, 6) + "\r\n" +
                                          tvr::testing::traceTable('2', 26, 5) + "\r\n" +
                                          tvr::testing::kTraceB3Run + "\r\n");
    for (const char* nom : {"A1_STC", "A2_DICO", "A3_is"}) writeFile(corpus(nom), "x");
    noterReglagesAB();

    action("Paramtrage1")->trigger();
    auto* Form5 = findWindow<TForm5>("Form5");
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form5));
    auto* b16 = findControl<QLineEdit>(Form5, "ParamB16");
    b16->setFocus(Qt::TabFocusReason);
    b16->selectAll();
    QTest::keyClicks(b16, "15");
    for (const char* etape : {"CheckA", "CheckB"}) {
        auto* boite = findControl<QCheckBox>(Form5, etape);
        QTest::mouseClick(boite, Qt::LeftButton, {}, QPoint(6, boite->height() / 2));
        ASSERT_FALSE(boite->isChecked());
    }
    dialogues->effacer();
    dialogues->repondre(QMessageBox::Ok);
    QTest::mouseClick(findControl<QPushButton>(Form5, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(Form8->isVisible());
    fs::remove(prog("fake_log.txt"));
    dialogues->effacer();
    dialogues->repondre(QMessageBox::No);
    // The treatment that the viewer still offers.
    writeFile(corpus("&&_0/C2_PROFp.121"), "");
    ASSERT_TRUE(lancerEtAttendre());
    EXPECT_EQ(tree->startedPrograms(), (Programmes{"Tvr_Debut"}));
    ASSERT_EQ(dialogues->messages().size(), 2) << texte(dialogues->messages().join('|'));
    // After "Non", the reason the viewer's treatment differs is the setting.
    EXPECT_EQ(texte(dialogues->messages()[1]),
              "Le traitement 1.2.1 que propose le module de rirazuzation reste celui des résultats précédents de "
              "l'étape B, pas celui que demande maintenant le plan (B16 (nombre d'occurrences par u.c.e.) : 0 à la "
              "dernière étape B, le plan en demande 15).");
    const std::string dit = texte(dialogues->messages()[0]);
    for (const char* mot : {"### L'étape C n'a pas été lancée",
                            "\n- B16 (nombre d'occurrences par u.c.e.) : 0 à la dernière étape B, le plan en "
                            "demande 15",
                            "Voulez-vous relancer l'analyse à partir de l'étape B ?"})
        EXPECT_NE(dit.find(mot), std::string::npos) << mot << "\n" << dit;
    EXPECT_EQ(dialogues->appels[0].icone, QMessageBox::Question);
}

// "Classification double" with the identifier 111 typed after it in the
// simplified form: the stages make the simple classification 1.1.1, and
// the viewer is handed it as one, which it lists.
TEST_F(RunUi, TheClassificationOfTheIdentifierIsTheOneHandedToTheViewer) {
    ouvrirPlan();
    if (Form8->isVisible()) Form8->Button2Click();
    action("Paramtrage1")->trigger();
    TForm5* Form5 = findWindow<TForm5>("Form5");
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form5));
    QTest::mouseClick(findControl<QAbstractButton>(Form5, "CD"), Qt::LeftButton);
    QLineEdit* c12 = Form5->findChild<QLineEdit*>("ParamC12");
    ASSERT_NE(c12, nullptr);
    c12->setFocus(Qt::TabFocusReason);
    c12->selectAll();
    QTest::keyClicks(c12, "111");
    dialogues->repondre(QMessageBox::Ok);
    QTest::mouseClick(findControl<QPushButton>(Form5, "Button1"), Qt::LeftButton);
    ASSERT_EQ(session->PlanAnalyse.C12, "111");
    ASSERT_TRUE(Form8->isVisible());
    EXPECT_EQ(findControl<QLabel>(Form8, "Label8")->text(), "1.1.1");
    dialogues->effacer();
    ASSERT_TRUE(lancerEtAttendre());
    EXPECT_TRUE(session->AnalyseOk) << texte(dialogues->messages().join('|'));
    ASSERT_TRUE(attendreLancements(1));
    ASSERT_EQ(lancements()[0].init.size(), 5u);
    EXPECT_EQ(lancements()[0].init[1], "111");
    EXPECT_EQ(lancements()[0].init[2], "s");
}

// A cross-sort's identifier typed in the expert form, of a starred
// variable the cross-sort window listed: the viewer is handed a cross-sort,
// which it lists under its own kind, not a classification.
TEST_F(RunUi, ACrossSortIdentifierTypedInTheExpertFormIsHandedAsACrossSort) {
    ouvrirPlan();
    if (Form8->isVisible()) Form8->Button2Click();
    fs::create_directories(corpus("&&_0"));
    writeFile(corpus("&&_0/variables.txt"), "$doc_\r\n");
    action("Paramtrageexpert1")->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form4));
    auto* c12 = findControl<QLineEdit>(Form4, "ParamC12");
    c12->setFocus(Qt::TabFocusReason);
    c12->selectAll();
    QTest::keyClicks(c12, "$doc_");
    dialogues->effacer();
    dialogues->repondre(QMessageBox::Ok);
    QTest::mouseClick(findControl<QPushButton>(Form4, "Button1"), Qt::LeftButton);
    ASSERT_EQ(session->PlanAnalyse.C12, "$doc_") << texte(dialogues->messages().join('|'));
    ASSERT_TRUE(Form8->isVisible());
    dialogues->effacer();
    ASSERT_TRUE(lancerEtAttendre());
    ASSERT_TRUE(attendreLancements(1)) << texte(dialogues->messages().join('|'));
    ASSERT_EQ(lancements()[0].init.size(), 5u);
    EXPECT_EQ(lancements()[0].init[1], "$doc_");
    EXPECT_EQ(lancements()[0].init[2], "v");
}

// A plan file edited by hand whose identifier names no treatment: refused
// before the confirmation shows it, and nothing runs.
TEST_F(RunUi, AnIdentifierOfNoTreatmentIsRefusedBeforeTheConfirmation) {
    ouvrirPlan();
    if (Form8->isVisible()) Form8->Button2Click();
    PlanAnalyse edite = session->PlanAnalyse;
    edite.C12 = "abc";
    ASSERT_EQ(EnregistrerPlan(edite.CheminPlan, edite).etat, EtatEcriture::Ok);
    form1->LirePlan(plan.CheminPlan);
    ASSERT_EQ(session->PlanAnalyse.C12, "abc");
    if (Form8->isVisible()) Form8->Button2Click();
    dialogues->effacer();
    action("AnalyserleCorpus1")->trigger();
    EXPECT_FALSE(Form8->isVisible());
    ASSERT_EQ(dialogues->messages().size(), 1);
    EXPECT_NE(texte(dialogues->messages()[0]).find("L'analyse n'est pas lancée. L'identificateur « abc » ne nomme "
                                                    "aucun traitement"),
              std::string::npos)
        << texte(dialogues->messages()[0]);
    QTest::qWait(200);
    EXPECT_TRUE(lancements().empty());
}

// A run of steps C and D after the corpus was changed says, before it
// runs, that its results will describe the text that step A read.
TEST_F(RunUi, AChangedCorpusIsToldBeforeARunThatDoesNotReadItAgain) {
    ouvrirPlan([](PlanAnalyse& p) { p.EtapeA = p.EtapeB = 0; });
    if (Form8->isVisible()) Form8->Button2Click();
    writeFile(corpus("A1_STC"), "");
    fs::last_write_time(corpus("A1_STC"), fs::file_time_type::clock::now() - std::chrono::minutes(5));
    writeFile(corpus("corpus.txt"), std::string(kCorpus) + "Une ligne de plus.\n");
    dialogues->effacer();
    action("AnalyserleCorpus1")->trigger();
    ASSERT_TRUE(lancerEtAttendre());
    ASSERT_GE(dialogues->messages().size(), 1);
    EXPECT_EQ(texte(dialogues->messages()[0]),
              "Le corpus corpus.txt a été modifié depuis la dernière étape A de son analyse : cette analyse, qui "
              "ne lance pas l'étape A, en décrira le texte d'avant. Pour analyser le texte modifié, lancez "
              "l'analyse à partir de l'étape A.");
    EXPECT_EQ(tree->startedPrograms(), (Programmes{"Tvr_Debut", "Tvr_C1", "Tvr_C2", "Tvr_C3", "Tvr_D1", "Tvr_D21",
                                                   "Tvr_D22", "Tvr_D23", "Tvr_D24", "Tvr_D3", "Tvr_Fin"}));
    // Read again since: nothing to say.
    fs::last_write_time(corpus("A1_STC"), fs::file_time_type::clock::now() + std::chrono::minutes(1));
    dialogues->effacer();
    action("AnalyserleCorpus1")->trigger();
    ASSERT_TRUE(lancerEtAttendre());
    EXPECT_TRUE(dialogues->messages().isEmpty()) << texte(dialogues->messages().join('|'));
}

// An identifier that names no treatment the viewer can show, typed in
// either form, is refused before the question of the save: what an
// identifier is, its field given the focus, the plan file as it was. Every
// identifier that the viewer lists is saved.
TEST_F(RunUi, AnIdentifierThatNoWindowCanShowIsRefusedBeforeTheSave) {
    ouvrirPlan();
    if (Form8->isVisible()) Form8->Button2Click();
    writeFile(corpus("&&_0/variables.txt"), "$sexe_\r\n");
    struct Cas {
        const char* menu;
        const char* identifiant;
        const char* cause;  // nullptr: saved
    };
    const Cas cas[] = {
        {"Paramtrageexpert1", "1234567890123", "une classification s'identifie par trois chiffres"},
        {"Paramtrageexpert1", "abc", "ce n'est pas un tri-croisé préparé par la fenêtre du tri-croisé"},
        {"Paramtrageexpert1", "131", "le plan ne calcule pas le tableau 3 (B23 vaut 0)"},
        {"Paramtrageexpert1", "211", "le premier tableau précède le second"},
        {"Paramtrage1", "133", "les classifications de ce formulaire s'identifient par « 121 »"},
        {"Paramtrage1", "abc", "ce n'est pas un tri-croisé"},
        {"Paramtrage1", "12", "une classification s'identifie par trois chiffres"},
        {"Paramtrageexpert1", "122", nullptr},
        {"Paramtrageexpert1", "*sexe_", nullptr},
        {"Paramtrage1", "111", nullptr},
        {"Paramtrage1", "121", nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.menu) + " " + c.identifiant);
        const std::string avant = readFile(plan.CheminPlan);
        action(c.menu)->trigger();
        FormeParametrage* forme = std::string(c.menu) == "Paramtrage1"
                                      ? static_cast<FormeParametrage*>(findWindow<TForm5>("Form5"))
                                      : static_cast<FormeParametrage*>(Form4);
        ASSERT_TRUE(QTest::qWaitForWindowActive(forme));
        QLineEdit* c12 = std::string(c.menu) == "Paramtrage1" ? findControl<QLineEdit>(forme, "ParamC12")
                                                              : static_cast<QLineEdit*>(Form4->Param("C12"));
        c12->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        c12->selectAll();
        QTest::keyClicks(c12, c.identifiant);
        QTest::keyClick(c12, Qt::Key_Tab);
        dialogues->effacer();
        if (!c.cause) dialogues->repondre(QMessageBox::Ok);
        QTest::mouseClick(findControl<QPushButton>(forme, "Button1"), Qt::LeftButton);
        if (!c.cause) {
            // The question of the save, then the confirmation.
            ASSERT_EQ(dialogues->messages().size(), 1) << texte(dialogues->messages().join('|'));
            EXPECT_EQ(texte(dialogues->messages()[0]), "Voulez-vous enregistrer les modifications du plan d'analyse ?");
            EXPECT_EQ(session->PlanAnalyse.C12, c.identifiant);
            EXPECT_NE(readFile(plan.CheminPlan).find(std::string("   ") + (c.identifiant[0] == '*' ? "$sexe_" : c.identifiant)),
                      std::string::npos);
            ASSERT_TRUE(Form8->isVisible());
            Form8->Button2Click();
            continue;
        }
        ASSERT_EQ(dialogues->messages().size(), 1) << texte(dialogues->messages().join('|'));
        const std::string dit = texte(dialogues->messages()[0]);
        EXPECT_EQ(dit.find("L'identificateur « " + std::string(c.identifiant) + " » ne nomme aucun traitement que "
                           "le module de rirazuzation puisse afficher : "),
                  0u)
            << dit;
        EXPECT_NE(dit.find(c.cause), std::string::npos) << dit;
        EXPECT_NE(dit.find("L'identificateur de l'analyse nomme le traitement que le module de rirazuzation affiche"),
                  std::string::npos);
        if (c.identifiant == std::string("131")) sauverCapture("tavelor-identifier-refused.png", forme);
        EXPECT_TRUE(forme->isVisible());
        EXPECT_TRUE(c12->hasFocus());
        EXPECT_EQ(c12->text(), QString::fromUtf8(c.identifiant));
        EXPECT_EQ(readFile(plan.CheminPlan), avant);
        EXPECT_EQ(session->PlanAnalyse.C12, "121");
        EXPECT_FALSE(Form8->isVisible());
        QTest::mouseClick(findControl<QPushButton>(forme, "Button2"), Qt::LeftButton);
        EXPECT_FALSE(forme->isVisible());
    }
}

// A plan edited by hand reaches the run with an identifier that no window
// can show: the run is refused before anything is written or started.
TEST_F(RunUi, ARunOfAPlanWhoseIdentifierNoWindowCanShowIsRefused) {
    ouvrirPlan([](PlanAnalyse& p) {
        p.C12 = "1234567890123";
        p.EtapeA = p.EtapeB = 0;
    });
    if (Form8->isVisible()) Form8->Button2Click();
    fs::remove(prog("Tvr_np"));
    dialogues->effacer();
    // Refused before the confirmation shows what it would run.
    action("AnalyserleCorpus1")->trigger();
    EXPECT_FALSE(Form8->isVisible());
    QTest::qWait(200);
    EXPECT_FALSE(Form9->isVisible());
    EXPECT_TRUE(tree->startedPrograms().empty());
    EXPECT_FALSE(fs::exists(prog("Tvr_np")));
    ASSERT_EQ(dialogues->messages().size(), 1) << texte(dialogues->messages().join('|'));
    const std::string dit = texte(dialogues->messages()[0]);
    EXPECT_EQ(dit.find("L'analyse n'est pas lancée. L'identificateur « 1234567890123 » ne nomme aucun traitement"),
              0u)
        << dit;
    EXPECT_NE(dit.find("Changez l'identificateur dans « Analyse » → « Paramétrage »."), std::string::npos) << dit;
}

TEST_F(RunUi, AnnulerEndsTheRunningStage) {
    ouvrirPlan();
    tree->behave("Tvr_A1", "hang");
    Form8->Button1Click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return tree->startedPrograms() == Programmes{"Tvr_Debut", "Tvr_A1"};
        },
        60000));
    const int pid = tree->starts().back().pid;
    ASSERT_TRUE(Form9->enCours());
    Form9->Button1Click();
    EXPECT_FALSE(Form9->enCours());
    EXPECT_FALSE(Form9->isVisible());
    // The stage was ended, and no other started.
    EXPECT_TRUE(QTest::qWaitFor([pid] { return ::kill(pid, 0) != 0; }, 30000));
    QTest::qWait(300);
    EXPECT_EQ(tree->startedPrograms(), (Programmes{"Tvr_Debut", "Tvr_A1"}));
    EXPECT_FALSE(session->AnalyseOk);
    EXPECT_EQ(dialogues->messages(), QStringList{kAnalyseInterrompueSeuleEtapeA});
    EXPECT_FALSE(fs::exists(corpus("RAPPORT")));
    EXPECT_FALSE(form1->isMinimized());
    EXPECT_TRUE(lancements().empty());
    EXPECT_FALSE(fs::exists(prog("A1$")));
}

// A run ended before its end leaves the corpus folder holding its new files
// beside the older run's from the step it stopped in: the menus offer the
// results of the steps before it, the user is told which step was
// interrupted, and a good run from that step gives every result back and
// starts the viewer. A stop in step A leaves nothing to offer.
TEST_F(RunUi, AnInterruptedRunOffersTheWholeStepsUntilAGoodRunFromItsStep) {
    ouvrirPlan();
    writeFile(corpus("A2_DICO"), "");
    writeFile(corpus("A3_DICB"), "   1   7r   N chat\r\n");
    const std::string marque = corpus("Tvr_incomplet");
    // The stage that the mark names, its first line.
    const auto stageMarque = [&] {
        const std::string octets = readFile(marque);
        return octets.substr(0, octets.find('\n') + 1);
    };
    auto resultatsOfferts = [this] {
        bool tous = true, aucun = true;
        for (QAction* a : {menu("Rsultats1"), action("RapportRsum1"), action("RirazuzationdesRsultats1"),
                           action("AnalyseTricrois1")}) {
            tous = tous && a->isEnabled();
            aucun = aucun && !a->isEnabled();
        }
        EXPECT_TRUE(tous || aucun);
        return tous;
    };
    // "Analyser le corpus", then "OK" of the confirmation.
    auto lancer = [this] {
        dialogues->effacer();
        action("AnalyserleCorpus1")->trigger();
        EXPECT_TRUE(Form8->isVisible());
        QTest::mouseClick(findControl<QPushButton>(Form8, "Button1"), Qt::LeftButton);
        EXPECT_TRUE(Form9->isVisible());
    };
    auto attendreFin = [this] {
        return QTest::qWaitFor([this] { return !Form9->isVisible() && !Form9->enCours(); }, 60000);
    };
    auto planDe = [this](void (*change)(PlanAnalyse&)) {
        fs::remove(prog("fake_stages.txt"));
        plan = tree->writePlan("corpus.txt", "essai.pl", change);
        form1->LirePlan(plan.CheminPlan);
    };
    form1->LirePlan(plan.CheminPlan);
    ASSERT_TRUE(resultatsOfferts());

    // A failure in step D: steps A to C stay offered, the viewer does not start.
    planDe(nullptr);
    tree->behave("Tvr_D21", "fail ### D2: erreur");
    lancer();
    ASSERT_TRUE(attendreFin());
    EXPECT_EQ(dialogues->messages(),
              (QStringList{QString::fromUtf8("### ARRET DU PROGRAMME ###\n### D2: erreur"), kArretEtapeD}));
    EXPECT_EQ(readFile(marque), "Tvr_D21\r\narret seul par=121\r\n### D2: erreur\r\n");
    EXPECT_TRUE(resultatsOfferts());
    sauverCapture("tavelor-apres-echec-etape-d.png", form1.get());
    QTest::qWait(300);
    EXPECT_TRUE(lancements().empty());
    // A good run of steps C and D: the viewer starts and nothing is said.
    planDe([](PlanAnalyse& p) { p.EtapeA = p.EtapeB = 0; });
    lancer();
    ASSERT_TRUE(attendreFin());
    EXPECT_TRUE(dialogues->messages().isEmpty()) << texte(dialogues->messages().join('|'));
    EXPECT_FALSE(fs::exists(marque));
    EXPECT_TRUE(resultatsOfferts());
    ASSERT_TRUE(attendreLancements(1));
    EXPECT_EQ(lancements()[0].programme, "Rirazuz");
    sauverCapture("tavelor-apres-relance-c-d.png", form1.get());

    // "Annuler" while stage A runs: nothing is offered.
    planDe(nullptr);
    tree->behave("Tvr_A1", "hang");
    lancer();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto p = tree->startedPrograms();
            return !p.empty() && p.back() == "Tvr_A1" && Form9->enCours();
        },
        60000));
    EXPECT_EQ(stageMarque(), "Tvr_A1\r\n");
    QTest::mouseClick(findControl<QPushButton>(Form9, "Button1"), Qt::LeftButton);
    EXPECT_FALSE(Form9->isVisible());
    EXPECT_EQ(dialogues->messages(), QStringList{kAnalyseInterrompueEtapeA});
    EXPECT_EQ(dialogues->appels.back().icone, QMessageBox::Warning);
    EXPECT_FALSE(resultatsOfferts());
    // Opening the plan again says it too, and offers the run.
    dialogues->effacer();
    form1->LirePlan(plan.CheminPlan);
    EXPECT_EQ(dialogues->messages(), QStringList{kAnalyseInterrompueEtapeA});
    EXPECT_FALSE(resultatsOfferts());
    EXPECT_TRUE(Form8->isVisible());
    QTest::mouseClick(findControl<QPushButton>(Form8, "Button2"), Qt::LeftButton);

    // A run from step C, and one from step B, which does not rewrite what
    // step A left mixed, stop before Tvr_C1: nothing they made would be
    // offered. Each says that step A is incomplete and offers it ("Non"
    // here); the mark of step A stays.
    for (const bool stepB : {false, true}) {
        SCOPED_TRACE(stepB ? "from step B" : "from step C");
        planDe(stepB ? [](PlanAnalyse& p) { p.EtapeA = 0; } : [](PlanAnalyse& p) { p.EtapeA = p.EtapeB = 0; });
        tree->behave("Tvr_C2", "fail ### C2: erreur");
        lancer();
        dialogues->repondre(QMessageBox::No);
        ASSERT_TRUE(attendreFin());
        EXPECT_FALSE(session->AnalyseOk);
        ASSERT_EQ(dialogues->messages().size(), 1) << texte(dialogues->messages().join('|'));
        EXPECT_EQ(texte(dialogues->messages()[0]).rfind("### L'étape C n'a pas été lancée : l'étape A de l'analyse de ce "
                                                        "corpus n'est pas complète",
                                                        0),
                  0u)
            << texte(dialogues->messages()[0]);
        EXPECT_EQ(dialogues->appels[0].icone, QMessageBox::Question);
        EXPECT_EQ(tree->startedPrograms().back(), stepB ? "Tvr_B3" : "Tvr_Debut");
        EXPECT_EQ(stageMarque(), "Tvr_A1\r\n");
        EXPECT_FALSE(resultatsOfferts());
    }
    QTest::qWait(300);
    EXPECT_EQ(lancements().size(), 1u);  // no viewer on a mixed folder

    // A good run of the whole analysis: the results are one run's again.
    planDe(nullptr);
    lancer();
    ASSERT_TRUE(attendreFin());
    EXPECT_TRUE(dialogues->messages().isEmpty()) << texte(dialogues->messages().join('|'));
    EXPECT_FALSE(fs::exists(marque));
    EXPECT_TRUE(resultatsOfferts());
    ASSERT_TRUE(attendreLancements(2));
    EXPECT_EQ(lancements()[1].programme, "Rirazuz");
}

TEST_F(RunUi, AnnulerBeforeTheFirstTimerEventStartsNoStage) {
    ouvrirPlan();
    Form8->Button1Click();
    ASSERT_TRUE(findControl<QTimer>(Form9, "Timer1")->isActive());
    // Escape is "Annuler".
    QTest::keyClick(Form9, Qt::Key_Escape);
    EXPECT_FALSE(findControl<QTimer>(Form9, "Timer1")->isActive());
    EXPECT_FALSE(Form9->isVisible());
    EXPECT_FALSE(form1->isMinimized());
    EXPECT_FALSE(session->AnalyseOk);
    QTest::qWait(1500);
    EXPECT_TRUE(tree->startedPrograms().empty());
    EXPECT_TRUE(lancements().empty());
}

// ------------------------------------------------------------ another window during a run

namespace {

// A window of the second Tavelor (its own session, over the same base), as
// against the first one's window of that name.
template <class W>
W* fenetreDeLAutre(const char* nom, const QWidget* deLaPremiere) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != deLaPremiere && w->objectName() == QLatin1String(nom))
            if (auto* f = qobject_cast<W*>(w)) return f;
    throw std::runtime_error(std::string("no second window named ") + nom);
}

const QString kRefusEnregistrement = QString::fromUtf8(
    "Une analyse en cours utilise le plan essai.pl : ses modifications ne peuvent pas être enregistrées avant "
    "la fin de cette analyse, qui les remplacerait par le plan tel qu'elle l'a lu. Enregistrez-les quand elle "
    "sera finie.");
const QString kRefusSuppression = QString::fromUtf8(
    "Une analyse en cours utilise le plan essai.pl : il ne peut pas être supprimé avant la fin de cette analyse.");
QString refusRemplacement(const char* plan) {
    return QString::fromUtf8("Une analyse en cours utilise le plan %1 : il ne peut pas être remplacé avant la fin "
                             "de cette analyse, qui le remettrait tel qu'elle l'a lu. Choisissez un autre nom, ou "
                             "attendez qu'elle soit finie.")
        .arg(QString::fromUtf8(plan));
}

}  // namespace

// A second Tavelor on the same base, while the first one runs the plan: its
// stages copy the plan as the run read it back over the file, so the
// parameter form's save and the plan list's "Supprimer" are refused with a
// word, the form keeping its edits. Once the run has ended both are done.
TEST_F(RunUi, APlanThatARunUsesIsNeitherSavedNorDeletedFromAnotherTavelor) {
    ouvrirPlan();
    ASSERT_EQ(InscrirePlan(prog("Analyses.txt"), plan.FichierPlan, plan.CheminCorpus), Inscription::Ajoutee);
    // Tvr_A1 held until the second Tavelor has been refused.
    tree->hold("Tvr_A1");
    Form8->Button1Click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tree->startedPrograms() == Programmes{"Tvr_Debut", "Tvr_A1"}; }, 60000));
    const std::string avant = readFile(plan.CheminPlan);
    TForm12* liste1 = findWindow<TForm12>("Form12");
    TForm5* simple1 = findWindow<TForm5>("Form5");

    fs::current_path(tree->base());
    Session session2;
    Tform1 tavelor2(session2);
    tavelor2.show();
    QApplication::processEvents();
    dialogues->effacer();

    // "Ouvrir" → the plan → "Supprimer" → "OK".
    findControl<QAction>(&tavelor2, "Ouvrir1")->trigger();
    TForm12* liste2 = fenetreDeLAutre<TForm12>("Form12", liste1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(liste2));
    ASSERT_EQ(liste2->lignes().size(), 1u);
    findControl<QTableWidget>(liste2, "StringGrid1")->setCurrentCell(1, 0);
    dialogues->repondre(QMessageBox::Ok);
    QTest::mouseClick(findControl<QPushButton>(liste2, "Button3"), Qt::LeftButton);
    ASSERT_FALSE(dialogues->messages().isEmpty());
    EXPECT_EQ(dialogues->messages().back(), kRefusSuppression);
    EXPECT_TRUE(fs::exists(plan.CheminPlan));
    EXPECT_EQ(liste2->lignes().size(), 1u);

    // "OK" opens it; "Paramétrage": "Calcul des concordances" ticked, "Ok",
    // "OK" to the save.
    dialogues->effacer();
    QTest::mouseClick(findControl<QPushButton>(liste2, "Button1"), Qt::LeftButton);
    ASSERT_EQ(session2.PlanAnalyse.CheminPlan, plan.CheminPlan);
    // Its analysis is not said interrupted: its run goes on.
    EXPECT_EQ(dialogues->messages(),
              QStringList{QString::fromUtf8("Une analyse de ce corpus est en cours : ses résultats ne sont proposés qu'à sa fin.")});
    dialogues->effacer();
    findControl<QAction>(&tavelor2, "Paramtrage1")->trigger();
    TForm5* simple2 = fenetreDeLAutre<TForm5>("Form5", simple1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(simple2));
    QCheckBox* concordances = findControl<QCheckBox>(simple2, "CheckD4");
    const bool coche = concordances->isChecked();
    QTest::mouseClick(concordances, Qt::LeftButton, {}, QPoint(6, concordances->height() / 2));
    ASSERT_NE(concordances->isChecked(), coche);
    dialogues->repondre(QMessageBox::Ok);
    QTest::mouseClick(findControl<QPushButton>(simple2, "Button1"), Qt::LeftButton);
    EXPECT_EQ(dialogues->messages(), (QStringList{kQuestionEnregistrerPlan, kRefusEnregistrement}));
    EXPECT_TRUE(simple2->isVisible()) << "the form keeps the edits";
    EXPECT_EQ(concordances->isChecked(), !coche);
    EXPECT_EQ(readFile(plan.CheminPlan), avant);
    EXPECT_TRUE(Form9->enCours()) << "all this while the run went on";

    // The run ends: the plan is as it was, and the form's save is done.
    tree->release("Tvr_A1");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form9->enCours() && !Form9->isVisible(); }, 60000));
    EXPECT_TRUE(session->AnalyseOk);
    EXPECT_EQ(readFile(plan.CheminPlan), avant);
    dialogues->effacer();
    dialogues->repondre(QMessageBox::Ok);
    QTest::mouseClick(findControl<QPushButton>(simple2, "Button1"), Qt::LeftButton);
    EXPECT_EQ(dialogues->messages(), QStringList{kQuestionEnregistrerPlan});
    EXPECT_FALSE(simple2->isVisible());
    PlanAnalyse lu;
    ASSERT_EQ(LirePlanFichier(plan.CheminPlan, lu).etat, EtatLecture::Ok);
    EXPECT_EQ(lu.OperationD4, coche ? 0 : 1);
}

// A second Tavelor on the same base, while the first one runs the plan: no
// way of writing a plan puts another one in its place, since the run's
// stages would put it back and the next run would take one corpus's plan
// for the other's. "Nouveau" under its name (in any case), "Ouvrir un plan
// version 4.x" of a plan file of that name, an output onto it: each is
// refused with the same word, and the plan and the list stay as they were.
// Once the run has ended, "Nouveau" asks again whether to replace it.
TEST_F(RunUi, APlanThatARunUsesIsReplacedByNoWriterFromAnotherTavelor) {
    ouvrirPlan();
    ASSERT_EQ(InscrirePlan(prog("Analyses.txt"), plan.FichierPlan, plan.CheminCorpus), Inscription::Ajoutee);
    const std::string autre = tree->root() + "/enqy/enqy.txt";
    writeFile(autre, kCorpus);
    const std::string ailleurs = tree->root() + "/ailleurs/essai.pl";
    writeFile(ailleurs, tvr::testing::standardPlanText(tree->root() + "/enqy/", "enqy.txt"));
    // Tvr_A1 held until every writer of the second Tavelor has been refused.
    tree->hold("Tvr_A1");
    Form8->Button1Click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tree->startedPrograms() == Programmes{"Tvr_Debut", "Tvr_A1"}; }, 60000));
    const std::string avant = readFile(plan.CheminPlan);
    const std::string listeAvant = readFile(prog("Analyses.txt"));
    TForm7* nom1 = findWindow<TForm7>("Form7");
    TForm12* liste1 = findWindow<TForm12>("Form12");

    fs::current_path(tree->base());
    Session session2;
    Tform1 tavelor2(session2);
    tavelor2.show();
    QApplication::processEvents();
    TForm7* nom2 = fenetreDeLAutre<TForm7>("Form7", nom1);

    // "Nouveau" → another corpus → the running plan's name → "Enregistrer".
    for (const char* nom : {"essai", "ESSAI"}) {
        dialogues->effacer();
        dialogues->choisirFichier(QString::fromStdString(autre));
        findControl<QAction>(&tavelor2, "Nouveau1")->trigger();
        ASSERT_TRUE(nom2->isVisible());
        findControl<QLineEdit>(nom2, "Memo1")->setText(QString::fromUtf8(nom));
        QTest::mouseClick(findControl<QPushButton>(nom2, "Button1"), Qt::LeftButton);
        EXPECT_EQ(dialogues->messages(), QStringList{refusRemplacement((std::string(nom) + ".pl").c_str())});
        EXPECT_TRUE(nom2->isVisible()) << "the name can be changed";
        QTest::mouseClick(findControl<QPushButton>(nom2, "Button2"), Qt::LeftButton);
        EXPECT_TRUE(session2.PlanFerme);
    }

    // "Ouvrir" → "Ouvrir un plan version 4.x" → a plan file "essai.pl" of
    // another folder.
    dialogues->effacer();
    findControl<QAction>(&tavelor2, "Ouvrir1")->trigger();
    TForm12* liste2 = fenetreDeLAutre<TForm12>("Form12", liste1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(liste2));
    dialogues->choisirFichier(QString::fromStdString(ailleurs));
    findControl<QAction>(liste2, "Ouvrirunplandeversion4x1")->trigger();
    EXPECT_EQ(dialogues->messages(), QStringList{refusRemplacement("essai.pl")});
    EXPECT_TRUE(session2.PlanFerme);
    liste2->close();

    // An output of the viewer or the editor onto the plan file.
    dialogues->effacer();
    dialogues->choisirFichier(QString::fromStdString(prog("Essai.pl")));
    EXPECT_TRUE(dialogs()
                    .fichierAEnregistrer(&tavelor2, QStringLiteral("Enregistrer sous"),
                                         QString::fromStdString(tree->prog()), QStringLiteral("Tous (*)"))
                    .isEmpty());
    EXPECT_EQ(dialogues->messages(), QStringList{refusRemplacement("Essai.pl")});
    EXPECT_TRUE(fichierEcrit(&tavelor2, QString::fromStdString(plan.CheminPlan), QStringLiteral("pl")).isEmpty());

    EXPECT_EQ(readFile(plan.CheminPlan), avant);
    EXPECT_EQ(readFile(prog("Analyses.txt")), listeAvant);
    EXPECT_TRUE(Form9->enCours()) << "all this while the run went on";

    // The run ends: "Nouveau" under its name asks whether to replace it.
    tree->release("Tvr_A1");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form9->enCours() && !Form9->isVisible(); }, 60000));
    EXPECT_EQ(readFile(plan.CheminPlan), avant);
    dialogues->effacer();
    dialogues->choisirFichier(QString::fromStdString(autre));
    dialogues->repondre(QMessageBox::No);
    findControl<QAction>(&tavelor2, "Nouveau1")->trigger();
    findControl<QLineEdit>(nom2, "Memo1")->setText(QStringLiteral("essai"));
    QTest::mouseClick(findControl<QPushButton>(nom2, "Button1"), Qt::LeftButton);
    ASSERT_EQ(dialogues->messages().size(), 1);
    EXPECT_TRUE(dialogues->messages().front().contains(QString::fromUtf8("existe déjà")));
    nom2->close();
}

// Another window deletes the plan ("Ouvrir" → "Supprimer") that this one
// has open; a form of this one then saves it: the user is told and chooses.
// "Annuler" goes back to the form, "Non" leaves the plan deleted and drops
// the form's edits, "Oui" writes it again with them.
TEST_F(RunUi, AFormThatSavesAPlanDeletedElsewhereAsksFirst) {
    ouvrirPlan();
    Form8->Button2Click();
    ASSERT_EQ(InscrirePlan(prog("Analyses.txt"), plan.FichierPlan, plan.CheminCorpus), Inscription::Ajoutee);
    TForm12* liste1 = findWindow<TForm12>("Form12");
    TForm5* simple1 = findWindow<TForm5>("Form5");

    fs::current_path(tree->base());
    Session session2;
    Tform1 tavelor2(session2);
    tavelor2.show();
    QApplication::processEvents();
    TForm12* liste2 = fenetreDeLAutre<TForm12>("Form12", liste1);
    const auto supprimerDansLAutre = [&] {
        findControl<QAction>(&tavelor2, "Ouvrir1")->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(liste2));
        ASSERT_EQ(liste2->lignes().size(), 1u);
        findControl<QTableWidget>(liste2, "StringGrid1")->setCurrentCell(1, 0);
        dialogues->repondre(QMessageBox::Ok);
        QTest::mouseClick(findControl<QPushButton>(liste2, "Button3"), Qt::LeftButton);
        ASSERT_FALSE(fs::exists(plan.CheminPlan));
        liste2->close();
    };
    const QString question = QString::fromUtf8(
        "Le plan d'analyse « essai.pl » a été supprimé par une autre fenêtre ou un autre programme depuis son "
        "ouverture.\n\nOui : l'enregistrer de nouveau, avec les valeurs de ce formulaire.\nNon : le "
        "laisser supprimé (les modifications du formulaire sont abandonnées).\nAnnuler : revenir au formulaire "
        "sans rien enregistrer.");

    struct Cas {
        const char* menu;
        const char* forme;
        QMessageBox::StandardButton reponse;
        bool formeOuverte;
        bool reecrit;
    };
    const Cas cas[] = {
        {"Paramtrage1", "Form5", QMessageBox::Cancel, true, false},
        {"Paramtrage1", "Form5", QMessageBox::No, false, false},
        {"Paramtrage1", "Form5", QMessageBox::Yes, false, true},
        {"Paramtrageexpert1", "Form4", QMessageBox::Yes, false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.forme) + " " + std::to_string(c.reponse));
        if (fs::exists(plan.CheminPlan)) supprimerDansLAutre();
        dialogues->effacer();
        action(c.menu)->trigger();
        QWidget* forme = std::string(c.forme) == "Form5" ? static_cast<QWidget*>(simple1) : Form4;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(forme));
        QCheckBox* concordances = findControl<QCheckBox>(forme, "CheckD4");
        const bool coche = concordances->isChecked();
        QTest::mouseClick(concordances, Qt::LeftButton, {}, QPoint(6, concordances->height() / 2));
        ASSERT_NE(concordances->isChecked(), coche);
        dialogues->repondre(QMessageBox::Ok);
        dialogues->repondre(c.reponse);
        QTest::mouseClick(findControl<QPushButton>(forme, "Button1"), Qt::LeftButton);
        EXPECT_EQ(dialogues->messages(), (QStringList{kQuestionEnregistrerPlan, question}));
        EXPECT_EQ(forme->isVisible(), c.formeOuverte);
        EXPECT_EQ(fs::exists(plan.CheminPlan), c.reecrit);
        if (c.reecrit) {
            PlanAnalyse lu;
            ASSERT_EQ(LirePlanFichier(plan.CheminPlan, lu).etat, EtatLecture::Ok);
            EXPECT_EQ(lu.OperationD4, coche ? 0 : 1);
            EXPECT_TRUE(Form8->isVisible()) << "\"Ok\" goes on to the run's confirmation";
            Form8->Button2Click();
            // The list shows it again, once.
            findControl<QAction>(&tavelor2, "Ouvrir1")->trigger();
            EXPECT_EQ(liste2->lignes().size(), 1u);
            liste2->close();
        }
        if (forme->isVisible()) {
            dialogues->repondre(QMessageBox::Cancel);
            forme->close();
            if (forme->isVisible()) findControl<QPushButton>(forme, "Button2")->click();
        }
        ASSERT_FALSE(forme->isVisible());
    }
}

// ------------------------------------------------------------ corpus check and starts

TEST_F(RunUi, TheCorpusCheckWaitsForTheEditor) {
    ouvrirPlan();
    Form8->Button2Click();
    session->PlanFerme = true;
    form1->EcranSansPlan();
    setenv("FAKE_VIEWER_WAIT_MS", "700", 1);
    form1->MontrerForm3();
    ASSERT_TRUE(Form3->isVisible());
    EXPECT_EQ(findControl<QLabel>(Form3, "Label5")->text(),
              QString::fromUtf8("Vérifier le formatage de votre corpus ?"));
    EXPECT_EQ(findControl<QLabel>(Form3, "Label4")->text(), "corpus.txt");
    EXPECT_TRUE(findControl<QLabel>(Form3, "Label4")->isHidden());
    sauverCapture("tavelor-verification.png", Form3);
    QElapsedTimer montre;
    montre.start();
    Form3->Button1Click();
    EXPECT_GE(montre.elapsed(), 700);
    // The editor has ended by the time the confirmation shows.
    const auto l = lancements();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].programme, "Redigel");
    EXPECT_TRUE(l[0].fini);
    EXPECT_EQ(l[0].dossier, tree->prog());
    EXPECT_EQ(l[0].arguments, (std::vector<std::string>{corpus("corpus.txt"), "*"}));
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_TRUE(Form8->isVisible());
    // The open-plan look of the offer: "PlanFerme" left alone.
    EXPECT_EQ(action("LancerRedigel1")->text(), "Ouvrir le corpus 'corpus.txt'");
    EXPECT_FALSE(etiquette("Image3")->isHidden());
    EXPECT_TRUE(session->PlanFerme);

    // Without an editor the confirmation follows at once, nothing reported;
    // "Annuler" starts no editor.
    tree->uninstall("Redigel");
    form1->MontrerForm3();
    Form3->Button1Click();
    EXPECT_TRUE(Form8->isVisible());
    form1->MontrerForm3();
    Form3->Button2Click();
    EXPECT_TRUE(Form8->isVisible());
    EXPECT_EQ(lancements().size(), 1u);
    EXPECT_TRUE(dialogues->messages().isEmpty());
}

TEST_F(RunUi, TheMenusStartTheViewerAndTheEditorWithTheirArguments) {
    // Without a plan the editor starts empty.
    form1->LancerRedigel1Click();
    ASSERT_TRUE(attendreLancements(1));
    ouvrirPlan([](PlanAnalyse& p) { p.C12 = "*sexe_"; });
    form1->LancerRedigel1Click();
    ASSERT_TRUE(attendreLancements(2));
    form1->RapportRsum1Click();
    ASSERT_TRUE(attendreLancements(3));
    form1->RirazuzationdesRsultats1Click();
    ASSERT_TRUE(attendreLancements(4));

    const auto l = lancements();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].programme, "Redigel");
    EXPECT_TRUE(l[0].arguments.empty());
    // The corpus path holds a blank ("Analyses Tavelor"): it arrives whole.
    EXPECT_EQ(l[1].arguments, std::vector<std::string>{corpus("corpus.txt")});
    EXPECT_EQ(l[2].arguments, (std::vector<std::string>{"R", plan.CheminPlan, "$sexe_"}));
    EXPECT_EQ(l[3].programme, "Rirazuz");
    EXPECT_TRUE(l[3].arguments.empty());
    EXPECT_EQ(l[3].init.size(), 5u);
    for (const auto& x : l) EXPECT_EQ(x.dossier, tree->prog()) << x.programme;
    EXPECT_EQ(fs::current_path(), fs::path(tree->prog()));
}

// ------------------------------------------------------------ cross-sort

class TriCroise : public RunUi {
protected:
    void SetUp() override {
        RunUi::SetUp();
        ouvrirPlan();
        Form8->Button2Click();
        writeFile(corpus("A3_Tri"), kA3Tri);
    }

    static std::vector<std::string> colonne(const QTableWidget* g, int col) {
        std::vector<std::string> c;
        for (int r = 0; r < g->rowCount(); ++r) {
            const QTableWidgetItem* i = g->item(r, col);
            const std::string t = i ? texte(i->text()) : "";
            if (r > 0 && t.empty()) break;
            c.push_back(t);
        }
        return c;
    }
    static void cliquer(QTableWidget* g, int ligne) {
        g->setCurrentCell(ligne, 0);
        emit g->cellClicked(ligne, 0);
    }
};

TEST_F(TriCroise, ListsSortsAndSearch) {
    form1->AnalyseTricrois1Click();
    ASSERT_TRUE(Form6->isVisible());
    EXPECT_FALSE(session->TriCroiseComplet);
    EXPECT_EQ(findControl<QLabel>(Form6, "Titre")->text(), QString::fromUtf8("Tri-croisé simplifié"));
    QTableWidget* v = findControl<QTableWidget>(Form6, "Variables");
    QTableWidget* f = findControl<QTableWidget>(Form6, "Formes");
    EXPECT_EQ(colonne(v, 0),
              (std::vector<std::string>{" Variables", "*sexe_", "*suj_", "Toutes les formes"}));
    EXPECT_EQ(colonne(v, 1), (std::vector<std::string>{" Effectif", "42", "6"}));
    EXPECT_EQ(v->rowCount(), 16);
    EXPECT_EQ(colonne(f, 0), (std::vector<std::string>{" Formes"}));
    EXPECT_EQ(f->rowCount(), 16);
    EXPECT_EQ(v->currentRow(), 0);

    // A variable lists its modalities in label order.
    cliquer(v, 1);
    EXPECT_EQ(Form6->VariableChoisie(), "*sexe_");
    EXPECT_EQ(colonne(f, 0),
              (std::vector<std::string>{" Formes", "*sexe_f             ", "*sexe_m             "}));
    EXPECT_EQ(colonne(f, 1), (std::vector<std::string>{" Effectif", "12", "30"}));
    EXPECT_EQ(findControl<QLabel>(Form6, "Label14")->text(), QString::fromUtf8("Modalités de la variable :"));
    EXPECT_EQ(findControl<QLabel>(Form6, "Label1")->text(), "*sexe_");
    sauverCapture("tavelor-tri-croise.png", Form6);

    // "Effectif" over the variables: decreasing counts, "Toutes les formes" last.
    Form6->BitBtn2Click();
    EXPECT_EQ(colonne(v, 0),
              (std::vector<std::string>{" Variables", "*sexe_", "*suj_", "Toutes les formes"}));

    // "Toutes les formes", then by count (equal counts in reverse label order).
    cliquer(v, 3);
    EXPECT_EQ(colonne(f, 0).size(), 8u);
    EXPECT_EQ(findControl<QLabel>(Form6, "Label14")->text(), "Liste des formes");
    EXPECT_TRUE(findControl<QLabel>(Form6, "Label1")->text().isEmpty());
    Form6->BitBtn4Click();
    std::vector<std::string> parEffectif = colonne(f, 0);
    EXPECT_EQ(parEffectif[1], "chien               ");
    EXPECT_EQ(parEffectif[2], "*sexe_m             ");
    EXPECT_EQ(parEffectif[6], "*suj_2              ");
    EXPECT_EQ(parEffectif[7], "*suj_1              ");

    // The search puts the forms back in label order and finds the row.
    findControl<QLineEdit>(Form6, "Forme")->setText("ma");
    EXPECT_EQ(Form6->OrdreFormes(), TForm6::Ordre::Libelle);
    EXPECT_EQ(f->currentRow(), 7);
    EXPECT_EQ(TForm6::PremiereCellule(f, 7), "maison");
    EXPECT_EQ(Form6->ListeChoisie(), TForm6::Grille::Formes);
    EXPECT_EQ(v->currentRow(), 0);
    EXPECT_EQ(findControl<QLineEdit>(Form6, "Forme")->text(), "ma");
    findControl<QLineEdit>(Form6, "Forme")
        ->setText("zz");  // beyond every form, the grid ends with empty rows
    EXPECT_EQ(f->currentRow(), 1);
    findControl<QLineEdit>(Form6, "Forme")->setText("A");  // not greater than "Formes"
    EXPECT_EQ(f->currentRow(), 0);

    // A click on a form copies it into the search field without a search.
    cliquer(f, 5);
    EXPECT_EQ(findControl<QLineEdit>(Form6, "Forme")->text(), "chat");
    EXPECT_EQ(f->currentRow(), 5);

    // Every activation starts again.
    Form6->FormActivate();
    EXPECT_EQ(colonne(f, 0), (std::vector<std::string>{" Formes"}));
    EXPECT_TRUE(Form6->VariableChoisie().empty());
    EXPECT_TRUE(findControl<QLineEdit>(Form6, "Forme")->text().isEmpty());
    EXPECT_EQ(Form6->ListeChoisie(), TForm6::Grille::Variables);
}

TEST_F(TriCroise, OkRecordsTheChoiceWritesThePlanAndAsksForTheRun) {
    form1->AnalyseTricrois1Click();
    // The title row is no choice.
    Form6->Button1Click();
    EXPECT_EQ(dialogues->messages(),
              QStringList{QString::fromUtf8("Vous n'avez pas sélectionné de forme ou de variable")});
    EXPECT_TRUE(Form6->isVisible());
    cliquer(findControl<QTableWidget>(Form6, "Variables"), 3);  // "Toutes les formes"
    Form6->Button1Click();
    EXPECT_EQ(dialogues->messages().size(), 2);
    EXPECT_EQ(readFile(corpus("&&_0/variables.txt")), "");

    // A variable: its name with "$" for its star, processing code "v".
    cliquer(findControl<QTableWidget>(Form6, "Variables"), 1);
    Form6->Button1Click();
    EXPECT_FALSE(Form6->isVisible());
    EXPECT_EQ(readFile(corpus("&&_0/variables.txt")), "$sexe_\r\n");
    EXPECT_EQ(session->PlanAnalyse.CodeTraitement, "v");
    EXPECT_EQ(session->PlanAnalyse.C12, "*sexe_");
    std::string planEcrit = readFile(plan.CheminPlan);
    EXPECT_NE(planEcrit.find("\r\nET 0 0 1 0\r\n"), std::string::npos) << planEcrit;
    EXPECT_NE(planEcrit.find("\r\nC1   1   $sexe_\r\n"), std::string::npos) << planEcrit;
    ASSERT_TRUE(Form8->isVisible());
    EXPECT_EQ(findControl<QLabel>(Form8, "Label7")->text(), "Croisement     :");
    EXPECT_EQ(findControl<QLabel>(Form8, "Label8")->text(), "*sexe_");
    Form8->Button2Click();

    // The complete variant on a starred form, chosen in the forms grid.
    form1->MontrerTriCroise(true);
    EXPECT_EQ(findControl<QLabel>(Form6, "Titre")->text(), QString::fromUtf8("Tri-croisé complet"));
    cliquer(findControl<QTableWidget>(Form6, "Variables"), 1);
    cliquer(findControl<QTableWidget>(Form6, "Formes"), 2);
    Form6->Button1Click();
    EXPECT_EQ(readFile(corpus("&&_0/formes.txt")), "$sexe_m\r\n");
    EXPECT_EQ(session->PlanAnalyse.CodeTraitement, "f");
    planEcrit = readFile(plan.CheminPlan);
    EXPECT_NE(planEcrit.find("\r\nET 0 0 1 1\r\n"), std::string::npos) << planEcrit;
    EXPECT_NE(planEcrit.find("\r\nD  1 1 1 0 0\r\n"), std::string::npos) << planEcrit;
    EXPECT_NE(planEcrit.find("\r\nC1   1   $sexe_m\r\n"), std::string::npos) << planEcrit;
    // The same choice again: a second equal line.
    Form8->Button2Click();
    form1->MontrerTriCroise(true);
    cliquer(findControl<QTableWidget>(Form6, "Variables"), 1);
    cliquer(findControl<QTableWidget>(Form6, "Formes"), 2);
    Form6->Button1Click();
    EXPECT_EQ(readFile(corpus("&&_0/formes.txt")), "$sexe_m\r\n$sexe_m\r\n");
    EXPECT_EQ(readFile(corpus("&&_0/variables.txt")), "$sexe_\r\n");
}

// The set-up saves the plan: while another program's run holds the
// program folder and names this plan, "OK" is refused with a word, writes
// nothing and leaves the window open; a run of another plan stops nothing.
TEST_F(TriCroise, OkIsRefusedWhileARunUsesThePlan) {
    const int dossier = ::open(tree->prog().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dossier, 0);
    ASSERT_EQ(::flock(dossier, LOCK_EX | LOCK_NB), 0);
    const std::string avant = readFile(plan.CheminPlan);
    struct Case {
        const char* np;
        bool refuse;
    };
    const Case cases[] = {{"$essai.pl\r\n", true}, {"$ESSAI.PL\r\n", true}, {"$autre.pl\r\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.np);
        writeFile(prog("Tvr_np"), c.np);
        dialogues->effacer();
        form1->AnalyseTricrois1Click();
        cliquer(findControl<QTableWidget>(Form6, "Variables"), 1);
        Form6->Button1Click();
        if (!c.refuse) break;
        EXPECT_EQ(dialogues->messages(),
                  QStringList{QString::fromUtf8("Une analyse en cours utilise le plan essai.pl : ses modifications ne "
                                                "peuvent pas être enregistrées avant la fin de cette analyse, qui les "
                                                "remplacerait par le plan tel qu'elle l'a lu. Enregistrez-les quand "
                                                "elle sera finie.")});
        EXPECT_TRUE(Form6->isVisible());
        EXPECT_EQ(readFile(plan.CheminPlan), avant);
        EXPECT_FALSE(fs::exists(corpus("&&_0/variables.txt")) && !readFile(corpus("&&_0/variables.txt")).empty());
        Form6->Button2Click();
    }
    EXPECT_FALSE(Form6->isVisible());
    EXPECT_EQ(readFile(corpus("&&_0/variables.txt")), "$sexe_\r\n");
    EXPECT_NE(readFile(plan.CheminPlan), avant);
    ::close(dossier);
}

// Another window deleted the plan since it was opened: "Ok" says so. "Non"
// writes and runs nothing, the window staying open; "Oui" writes the plan
// again and goes on to the run.
TEST_F(TriCroise, OkOnAPlanDeletedElsewhereAsksFirst) {
    fs::remove(plan.CheminPlan);
    const QString question = QString::fromUtf8(
        "Le plan d'analyse « essai.pl » a été supprimé par une autre fenêtre ou un autre programme depuis son "
        "ouverture.\n\nL'enregistrer de nouveau et lancer l'analyse ?");
    form1->AnalyseTricrois1Click();
    cliquer(findControl<QTableWidget>(Form6, "Variables"), 1);
    dialogues->effacer();
    dialogues->repondre(QMessageBox::No);
    QTest::mouseClick(findControl<QPushButton>(Form6, "Button1"), Qt::LeftButton);
    EXPECT_EQ(dialogues->messages(), QStringList{question});
    EXPECT_TRUE(Form6->isVisible());
    EXPECT_FALSE(fs::exists(plan.CheminPlan));
    EXPECT_FALSE(fs::exists(corpus("&&_0/variables.txt")) && !readFile(corpus("&&_0/variables.txt")).empty());

    dialogues->effacer();
    dialogues->repondre(QMessageBox::Yes);
    QTest::mouseClick(findControl<QPushButton>(Form6, "Button1"), Qt::LeftButton);
    ASSERT_FALSE(dialogues->messages().isEmpty());
    EXPECT_EQ(dialogues->messages().front(), question);
    EXPECT_FALSE(Form6->isVisible());
    PlanAnalyse lu;
    ASSERT_EQ(LirePlanFichier(plan.CheminPlan, lu).etat, EtatLecture::Ok);
    EXPECT_EQ(readFile(corpus("&&_0/variables.txt")), "$sexe_\r\n");
}

// A setting chosen before a cross-sort (the concordances, D4) comes back
// with the others that only the cross-sort took when a classification is
// set again, and the list says so; "Non" keeps the form's values. So after
// two cross-sorts in a row, and after a restart of the program between the
// cross-sort and the classification: what the set-up replaced is kept
// beside the plan.
TEST_F(TriCroise, ASettingChosenBeforeTheCrossSortComesBackAfterIt) {
    struct Cas {
        QMessageBox::StandardButton reponse;
        const char* ligneD;  // the plan's line "D" after the save
        int c11;
        int c3;
        int triCroises;  // in a row
        bool redemarrage;
    };
    // "Non" last: the values it keeps are those the next set-up replaces.
    const Cas cas[] = {{QMessageBox::Yes, "D  1 1 1 1 0", 0, 1, 1, false},
                       {QMessageBox::Yes, "D  1 1 1 1 0", 0, 1, 2, false},
                       {QMessageBox::Yes, "D  1 1 1 1 0", 0, 1, 1, true},
                       {QMessageBox::Yes, "D  1 1 1 1 0", 0, 1, 2, true},
                       {QMessageBox::No, "D  1 1 1 0 0", 1, 0, 1, false}};
    // The plan opened again on a corpus whose step A has run: the menu
    // offers the cross-sort.
    writeFile(corpus("A3_DICB"), "");
    ASSERT_TRUE(form1->LirePlan(plan.CheminPlan));
    if (Form8->isVisible()) Form8->Button2Click();
    ASSERT_TRUE(action("AnalyseTricrois1")->isEnabled());
    auto* Form5 = findWindow<TForm5>("Form5");
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.ligneD) + " " + std::to_string(c.triCroises) + (c.redemarrage ? " restart" : ""));
        // "Calcul des concordances" ticked in the simplified form.
        action("Paramtrage1")->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form5));
        auto* d4 = findControl<QCheckBox>(Form5, "CheckD4");
        // Ticked (again, after the first round): a change the form saves.
        if (d4->isChecked()) QTest::mouseClick(d4, Qt::LeftButton, {}, QPoint(6, d4->height() / 2));
        QTest::mouseClick(d4, Qt::LeftButton, {}, QPoint(6, d4->height() / 2));
        ASSERT_TRUE(d4->isChecked());
        dialogues->effacer();
        dialogues->repondre(QMessageBox::Ok);
        QTest::mouseClick(findControl<QPushButton>(Form5, "Button1"), Qt::LeftButton);
        ASSERT_NE(readFile(plan.CheminPlan).find("\r\nD  1 1 1 1 0\r\n"), std::string::npos);
        ASSERT_TRUE(Form8->isVisible());
        Form8->Button2Click();

        // A cross-sort on the variable *sexe_, then one on *suj_.
        for (int t = 0; t < c.triCroises; ++t) {
            action("AnalyseTricrois1")->trigger();
            ASSERT_TRUE(Form6->isVisible());
            cliquer(findControl<QTableWidget>(Form6, "Variables"), 1 + t);
            QTest::mouseClick(findControl<QPushButton>(Form6, "Button1"), Qt::LeftButton);
            ASSERT_NE(readFile(plan.CheminPlan).find("\r\nD  1 1 1 0 0\r\n"), std::string::npos);
            ASSERT_TRUE(Form8->isVisible());
            Form8->Button2Click();
        }
        if (c.redemarrage) {
            form1.reset();
            session = std::make_unique<Session>();
            form1 = std::make_unique<Tform1>(*session);
            form1->show();
            QApplication::processEvents();
            Form6 = findWindow<TForm6>("Form6");
            Form8 = findWindow<TForm8>("Form8");
            Form5 = findWindow<TForm5>("Form5");
            ASSERT_TRUE(form1->LirePlan(plan.CheminPlan));
            if (Form8->isVisible()) Form8->Button2Click();
        }

        // Back to the classification 1.2.1, step D ticked.
        action("Paramtrage1")->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form5));
        d4 = findControl<QCheckBox>(Form5, "CheckD4");
        auto* c12 = findControl<QLineEdit>(Form5, "ParamC12");
        c12->setFocus(Qt::TabFocusReason);
        c12->selectAll();
        QTest::keyClicks(c12, "121");
        auto* etapeD = findControl<QCheckBox>(Form5, "CheckD");
        QTest::mouseClick(etapeD, Qt::LeftButton, {}, QPoint(6, etapeD->height() / 2));
        ASSERT_TRUE(etapeD->isChecked());
        EXPECT_FALSE(d4->isChecked());  // as the cross-sort left it
        dialogues->effacer();
        dialogues->repondre(QMessageBox::Ok);
        dialogues->repondre(c.reponse);
        QTest::mouseClick(findControl<QPushButton>(Form5, "Button1"), Qt::LeftButton);
        ASSERT_EQ(dialogues->messages().size(), 2) << texte(dialogues->messages().join('|'));
        const std::string liste = texte(dialogues->messages()[1]);
        for (const char* ligne : {"C11 (nombre minimal d'u.c.e. par classe) : 1 → 0",
                                  "C3 (analyse des correspondances) : non cochée → cochée",
                                  "D4 (calcul des concordances) : non cochée → cochée"})
            EXPECT_NE(liste.find(ligne), std::string::npos) << ligne << "\n" << liste;
        // Only real changes: no value listed as going to itself.
        for (std::size_t at = liste.find(" : "); at != std::string::npos; at = liste.find(" : ", at + 1)) {
            const std::size_t fleche = liste.find(" → ", at);
            const std::size_t fin = liste.find('\n', at);
            if (fleche == std::string::npos || fleche > fin) continue;
            EXPECT_NE(liste.substr(at + 3, fleche - at - 3), liste.substr(fleche + 5, fin - fleche - 5)) << liste;
        }
        const std::string ecrit = readFile(plan.CheminPlan);
        EXPECT_NE(ecrit.find(std::string("\r\n") + c.ligneD + "\r\n"), std::string::npos) << ecrit;
        EXPECT_EQ(session->PlanAnalyse.C11, c.c11);
        EXPECT_EQ(session->PlanAnalyse.OperationC3, c.c3);
        EXPECT_EQ(session->PlanAnalyse.CodeTraitement, "d");
        if (c.reponse == QMessageBox::Yes && !c.redemarrage && c.triCroises == 1)
            sauverCapture("tavelor-settings-back-after-cross-sort.png", Form8);
        ASSERT_TRUE(Form8->isVisible());
        Form8->Button2Click();
    }
}

// Another window or program saved the plan (A31 and C11 changed) while
// the cross-sort window was open: "OK" sets the cross-sort up over that
// save, which keeps its A31, and what the set-up keeps for a later
// classification is that save's C11.
TEST_F(TriCroise, TheSetUpKeepsWhatAnotherWindowSavedInThePlan) {
    writeFile(corpus("A3_DICB"), "");
    ASSERT_TRUE(form1->LirePlan(plan.CheminPlan));
    if (Form8->isVisible()) Form8->Button2Click();
    action("AnalyseTricrois1")->trigger();
    ASSERT_TRUE(Form6->isVisible());
    auto* variables = findControl<QTableWidget>(Form6, "Variables");
    QTest::mouseClick(variables->viewport(), Qt::LeftButton, {},
                      variables->visualRect(variables->model()->index(1, 0)).center());
    ASSERT_EQ(Form6->VariableChoisie(), "*sexe_");
    enregistrerAilleurs([](PlanAnalyse& p) {
        p.A31 = 3;
        p.C11 = 4;
    });
    dialogues->effacer();
    QTest::mouseClick(findControl<QPushButton>(Form6, "Button1"), Qt::LeftButton);
    EXPECT_TRUE(dialogues->messages().isEmpty()) << texte(dialogues->messages().join('|'));
    EXPECT_FALSE(Form6->isVisible());
    const std::optional<PlanAnalyse> enregistre = PlanEnregistre(plan.CheminPlan);
    ASSERT_TRUE(enregistre);
    EXPECT_EQ(enregistre->C12, "*sexe_");
    EXPECT_EQ(enregistre->C11, 1);
    EXPECT_EQ(enregistre->A31, 3);
    EXPECT_EQ(session->PlanAnalyse.A31, 3);
    const std::optional<param::TriCroisePrepare> garde = RelireTriCroisePrepare(session->PlanAnalyse);
    ASSERT_TRUE(garde);
    EXPECT_EQ(garde->avant.C11, 4);
    EXPECT_EQ(garde->avant.A31, 3);
    ASSERT_TRUE(Form8->isVisible());
    Form8->Button2Click();
}

TEST_F(TriCroise, AnItemThatCannotNameAFileIsRefused) {
    writeFile(corpus("A3_Tri"),
              ligneTri("*dir_../x", 4, 1) + ligneTri("*dos_a/b", 2, 2) + ligneTri("maison", 9, 3));
    form1->AnalyseTricrois1Click();
    const std::string avant = readFile(plan.CheminPlan);
    for (int ligne : {1, 2}) {
        dialogues->effacer();
        cliquer(findControl<QTableWidget>(Form6, "Variables"), 3);  // "Toutes les formes"
        cliquer(findControl<QTableWidget>(Form6, "Formes"), ligne);
        Form6->Button1Click();
        ASSERT_EQ(dialogues->messages().size(), 1) << ligne;
        EXPECT_NE(dialogues->messages()[0].indexOf("nom de fichier"), -1);
        EXPECT_TRUE(Form6->isVisible());
    }
    EXPECT_EQ(readFile(corpus("&&_0/formes.txt")), "");
    EXPECT_EQ(readFile(plan.CheminPlan), avant);
    EXPECT_EQ(session->PlanAnalyse.C12, "121");
}

// A variable that has one modality among the texts is refused as the user
// presses "Ok": nothing is recorded, the plan stays as it was, no run is
// offered, the window stays open for another choice.
TEST_F(TriCroise, AVariableOfOneModalityIsRefusedBeforeAnyRun) {
    writeFile(corpus("A3_Tri"), kA3Tri + ligneTri("*uni_seul", 8, 8));
    form1->AnalyseTricrois1Click();
    const std::string avant = readFile(plan.CheminPlan);
    QTableWidget* v = findControl<QTableWidget>(Form6, "Variables");
    ASSERT_EQ(TForm6::PremiereCellule(v, 3), "*uni_");
    const auto cliquerLigne = [v](int ligne) {
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(ligne, 0)).center());
    };
    cliquerLigne(3);
    EXPECT_EQ(Form6->VariableChoisie(), "*uni_");
    QTest::mouseClick(findControl<QPushButton>(Form6, "Button1"), Qt::LeftButton);
    ASSERT_EQ(dialogues->messages().size(), 1);
    EXPECT_EQ(dialogues->messages()[0],
              QString::fromUtf8("La variable *uni_ n'a qu'une modalité parmi les textes du corpus (*uni_seul) : un "
                                "tri-croisé sur elle ne donnerait qu'une classe. Choisissez une variable qui a au "
                                "moins deux modalités."));
    EXPECT_TRUE(Form6->isVisible());
    EXPECT_FALSE(Form8->isVisible());
    EXPECT_EQ(readFile(corpus("&&_0/variables.txt")), "");
    EXPECT_EQ(readFile(plan.CheminPlan), avant);
    EXPECT_EQ(session->PlanAnalyse.C12, "121");

    // Its modality chosen as a form is no variable; another variable goes on.
    cliquerLigne(1);
    QTest::mouseClick(findControl<QPushButton>(Form6, "Button1"), Qt::LeftButton);
    EXPECT_EQ(dialogues->messages().size(), 1);
    EXPECT_FALSE(Form6->isVisible());
    EXPECT_EQ(readFile(corpus("&&_0/variables.txt")), "$sexe_\r\n");
    EXPECT_TRUE(Form8->isVisible());
    Form8->Button2Click();
}

// A cross-sort whose Tvr_C1 stops marks that cross-sort alone: Tavelor says
// so once after the run, with nothing to change, keeps every result menu,
// starts no viewer; the plan of another treatment opens without a word and
// its run ends as a good one, with the viewer.
TEST_F(TriCroise, ACrossSortThatStopsLeavesTheOtherTreatmentsOffered) {
    writeFile(corpus("A2_DICO"), "");
    writeFile(corpus("A3_DICB"), "   1   7r   N chat\r\n");
    writeFile(corpus("&&_0/C2_PROFp.121"), "");
    tree->behave("Tvr_C1", "fail ### C1: La variable *sexe_ n'a qu'une modalit\xE9 (*sexe_f)");
    form1->AnalyseTricrois1Click();
    QTableWidget* v = findControl<QTableWidget>(Form6, "Variables");
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
    QTest::mouseClick(findControl<QPushButton>(Form6, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(Form8->isVisible());
    QTest::mouseClick(findControl<QPushButton>(Form8, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form9->isVisible() && !Form9->enCours(); }, 60000));
    EXPECT_EQ(tree->startedPrograms(), (Programmes{"Tvr_Debut", "Tvr_C1"}));
    EXPECT_EQ(dialogues->messages(),
              (QStringList{QString::fromUtf8("### ARRET DU PROGRAMME ###\n### C1: La variable *sexe_ n'a qu'une "
                                             "modalité (*sexe_f)"),
                           QString::fromUtf8("Le tri-croisé « *sexe_ » de ce corpus s'est arrêté pendant l'étape C "
                                             "sur ce message :\n### C1: La variable *sexe_ n'a qu'une modalité "
                                             "(*sexe_f).\nSes résultats ne sont pas proposés : ils sont "
                                             "incomplets.\nLes autres traitements de ce corpus restent proposés.")}));
    for (const char* nom : {"RapportRsum1", "RirazuzationdesRsultats1", "AnalyseTricrois1"})
        EXPECT_TRUE(action(nom)->isEnabled()) << nom;
    QTest::qWait(300);
    EXPECT_TRUE(lancements().empty());
    // Asked for, the viewer opens the treatments still offered: the standard
    // classification, not the cross-sorts on a variable, of which none is.
    action("RirazuzationdesRsultats1")->trigger();
    ASSERT_TRUE(attendreLancements(1));
    ASSERT_EQ(lancements()[0].init.size(), 5u);
    EXPECT_EQ(lancements()[0].init[1], "121");
    EXPECT_EQ(lancements()[0].init[2], "d");
    EXPECT_EQ(session->PlanAnalyse.C12, "*sexe_");  // the plan stays the cross-sort's
    fs::remove(prog("fake_viewer_log.txt"));

    // The plan of the standard classification: no word at its opening, and
    // a good run of its steps C and D starts the viewer.
    dialogues->effacer();
    fs::remove(prog("fake_stages.txt"));
    plan = tree->writePlan("corpus.txt", "essai.pl", [](PlanAnalyse& p) { p.EtapeA = p.EtapeB = 0; });
    form1->LirePlan(plan.CheminPlan);
    EXPECT_TRUE(dialogues->messages().isEmpty()) << texte(dialogues->messages().join('|'));
    if (!Form8->isVisible()) action("AnalyserleCorpus1")->trigger();
    QTest::mouseClick(findControl<QPushButton>(Form8, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form9->isVisible() && !Form9->enCours(); }, 60000));
    EXPECT_TRUE(session->AnalyseOk);
    EXPECT_TRUE(dialogues->messages().isEmpty()) << texte(dialogues->messages().join('|'));
    ASSERT_TRUE(attendreLancements(1));
    EXPECT_EQ(lancements()[0].programme, "Rirazuz");
    EXPECT_NE(readFile(corpus("Tvr_incomplet")).find("tri=$sexe_"), std::string::npos);
}

// A cross-sort set up on a selection of step B of another run than the one
// whose values the analysis recorded ("B1_val" counts other selected
// u.c.e.): the run stops before Tvr_C1 and offers the run again from step
// B, as a classification's run does.
TEST_F(TriCroise, ACrossSortOnAnotherRunsSelectionIsOfferedStepBAgain) {
    writeFile(corpus("A2_DICO"), "");
    writeFile(corpus("A3_DICB"), "   1   7r   N chat\r\n");
    tvr::testing::writeB1Dim(corpus("&&_0"), 12);
    tvr::testing::writeB1Val(corpus("&&_0"), 25, 10);
    form1->AnalyseTricrois1Click();
    QTableWidget* v = findControl<QTableWidget>(Form6, "Variables");
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
    QTest::mouseClick(findControl<QPushButton>(Form6, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(Form8->isVisible());
    dialogues->effacer();
    dialogues->repondre(QMessageBox::Yes);
    QTest::mouseClick(findControl<QPushButton>(Form8, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form9->isVisible() && !Form9->enCours(); }, 60000));
    EXPECT_EQ(tree->startedPrograms(), (Programmes{"Tvr_Debut"}));
    ASSERT_EQ(dialogues->messages().size(), 1) << texte(dialogues->messages().join('|'));
    const std::string dit = texte(dialogues->messages()[0]);
    for (const char* mot : {"### L'étape C n'a pas été lancée", "tri-croisé « *sexe_ »",
                            "B1_dim : 12 u.c.e. sélectionnées dans le dossier, 10 à la dernière étape B de cette "
                            "analyse (B1_val)",
                            "Voulez-vous relancer l'analyse à partir de l'étape B ?"})
        EXPECT_NE(dit.find(mot), std::string::npos) << mot << "\n" << dit;
    EXPECT_EQ(dialogues->appels[0].icone, QMessageBox::Question);
    EXPECT_FALSE(fs::exists(corpus("Tvr_incomplet")));
    // "Oui": the cross-sort's plan with its step B, confirmed again.
    EXPECT_EQ(session->PlanAnalyse.EtapeB, 1);
    EXPECT_EQ(session->PlanAnalyse.C12, "*sexe_");
    ASSERT_TRUE(Form8->isVisible());
    sauverCapture("tavelor-cross-sort-step-b-offer.png", Form8);
    Form8->Button2Click();
}

TEST_F(TriCroise, APlanThatCannotBeWrittenIsReported) {
    form1->AnalyseTricrois1Click();
    session->PlanAnalyse.CheminPlan = tree->root() + "/absent/essai.pl";
    cliquer(findControl<QTableWidget>(Form6, "Variables"), 1);
    // Its file is gone with its folder: asked whether to write it again.
    dialogues->repondre(QMessageBox::Yes);
    Form6->Button1Click();
    EXPECT_EQ(dialogues->messages(),
              (QStringList{QString::fromStdString(QuestionPlanSupprimeAnalyse(session->PlanAnalyse)),
                           QString::fromUtf8("Problème rencontré lors de l'enregistrement du plan d'analyse")}));
    EXPECT_FALSE(Form6->isVisible());
    EXPECT_FALSE(Form8->isVisible());
    // The choice is recorded and the plan held in memory is the cross-sort's.
    EXPECT_EQ(readFile(corpus("&&_0/variables.txt")), "$sexe_\r\n");
    EXPECT_EQ(session->PlanAnalyse.EtapeC, 1);
    EXPECT_EQ(session->PlanAnalyse.EtapeA, 0);
}

// The caption over the forms names a variable only over its modalities: a
// click on the title row of the variables, then on the "Libellé" header of
// the forms, shows "Liste des formes" over the empty grid, and so does the
// next activation.
TEST_F(TriCroise, TheCaptionNamesNoVariableOverAnEmptyList) {
    form1->AnalyseTricrois1Click();
    QTableWidget* v = findControl<QTableWidget>(Form6, "Variables");
    QTableWidget* f = findControl<QTableWidget>(Form6, "Formes");
    const auto cliquerLigne = [v](int ligne) {
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(ligne, 0)).center());
    };
    QLabel* legende = findControl<QLabel>(Form6, "Label14");
    QLabel* variable = findControl<QLabel>(Form6, "Label1");
    cliquerLigne(1);
    EXPECT_EQ(legende->text(), QString::fromUtf8("Modalités de la variable :"));
    EXPECT_EQ(variable->text(), "*sexe_");
    cliquerLigne(0);  // the title row: nothing matches
    QTest::mouseClick(findControl<QPushButton>(Form6, "BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(colonne(f, 0), (std::vector<std::string>{" Formes"}));
    EXPECT_EQ(legende->text(), "Liste des formes");
    EXPECT_TRUE(variable->text().isEmpty());

    cliquerLigne(1);
    ASSERT_EQ(variable->text(), "*sexe_");
    Form6->close();
    form1->AnalyseTricrois1Click();
    EXPECT_EQ(colonne(f, 0), (std::vector<std::string>{" Formes"}));
    EXPECT_EQ(legende->text(), "Liste des formes");
    EXPECT_TRUE(variable->text().isEmpty());
}

// A choice that its list cannot record is not run as a treatment the
// viewer would not offer: the user is told, nothing changes, the window
// stays open.
TEST_F(TriCroise, AChoiceThatItsListCannotRecordIsNotRun) {
    fs::remove(corpus("&&_0/variables.txt"));
    fs::create_directory(corpus("&&_0/variables.txt"));  // a folder where the list should be
    form1->AnalyseTricrois1Click();
    const std::string avant = readFile(plan.CheminPlan);
    QTableWidget* v = findControl<QTableWidget>(Form6, "Variables");
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
    QTest::mouseClick(findControl<QPushButton>(Form6, "Button1"), Qt::LeftButton);
    ASSERT_EQ(dialogues->messages().size(), 1);
    EXPECT_EQ(dialogues->messages()[0],
              QString::fromUtf8("Le choix « *sexe_ » ne peut pas être ajouté à ") +
                  QString::fromStdString(corpus("&&_0/variables.txt")) +
                  QString::fromUtf8(" : le tri-croisé n'est pas lancé. Vérifiez que le dossier du corpus est "
                                    "accessible en écriture."));
    EXPECT_TRUE(Form6->isVisible());
    EXPECT_FALSE(Form8->isVisible());
    EXPECT_EQ(readFile(plan.CheminPlan), avant);
    EXPECT_EQ(session->PlanAnalyse.C12, "121");
    EXPECT_EQ(session->PlanAnalyse.CodeTraitement, "d");
    // A form goes on: its list is there.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
    QTableWidget* f = findControl<QTableWidget>(Form6, "Formes");
    QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, f->visualRect(f->model()->index(2, 0)).center());
    QTest::mouseClick(findControl<QPushButton>(Form6, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(Form8->isVisible());
    EXPECT_EQ(findControl<QLabel>(Form8, "Label7")->text(), "Croisement     :");
    EXPECT_EQ(findControl<QLabel>(Form8, "Label8")->text(), "*sexe_m");
    Form8->Button2Click();
}

TEST_F(TriCroise, TheHelpPanel) {
    // The expert parameter form's help request shows it.
    Form4->FormHelp();
    EXPECT_TRUE(Form14->isVisible());
    sauverCapture("tavelor-aide-tri-croise.png", Form14);
    EXPECT_EQ(Form14->size(), QSize(307, 568));
    const auto* titre = Form14->findChild<QLabel*>("Panel2");
    ASSERT_TRUE(titre);
    EXPECT_EQ(titre->text(), "Aide");
    const auto* derniere = Form14->findChild<QLabel*>("Label8");
    ASSERT_TRUE(derniere);
    EXPECT_EQ(derniere->text(), QString::fromUtf8("de 'classes' que de modalités."));
    // Every line fits the panel.
    for (const QLabel* l : Form14->findChildren<QLabel*>())
        EXPECT_LE(l->sizeHint().width(), 296) << texte(l->text());
}

// ------------------------------------------------------------ keys editor

class Cles : public RunUi {
protected:
    void SetUp() override {
        RunUi::SetUp();
        ouvrirPlan();
        Form8->Button2Click();
        std::string cles;
        for (int i = 0; i < 12; ++i) {
            const char valeur = i == 3 ? '2' : i == 7 ? '7' : '1';
            cles += std::string(1, static_cast<char>('A' + i)) + " " + valeur + " Cat\xe9gorie " +
                    std::to_string(i) + "\r\n";
            if (i == 5) cles += "$ commentaire\r\n";
        }
        writeFile(corpus("Tvr_cle"), cles + "$");
    }
    int choisi(int ligne) const {
        const QButtonGroup* g = Form34->groupe(ligne);
        return g ? g->checkedId() : -9;
    }
    int lignes() const { return static_cast<int>(Form34->findChildren<QGroupBox*>().size()); }
};

TEST_F(Cles, RowsOfTheKeyListAndTheValuesWrittenBack) {
    form1->ModifclesClick();
    ASSERT_TRUE(Form34->isVisible());
    EXPECT_EQ(Form34->windowTitle(), QString::fromUtf8("Clés catégorielles"));
    EXPECT_TRUE(Form34->EditeurClesPret());
    ASSERT_EQ(lignes(), 12);
    const auto* panneau = Form34->findChild<QLabel*>("PANEL_15");
    ASSERT_TRUE(panneau);
    EXPECT_EQ(panneau->text(), QString::fromUtf8(" Catégorie 11"));
    EXPECT_EQ(panneau->geometry(), QRect(30, 238, 311, 17));
    EXPECT_EQ(Form34->findChild<QGroupBox*>("TRG_11")->geometry(), QRect(340, 237, 300, 19));
    EXPECT_EQ(findControl<QPushButton>(Form34, "Button1")->pos(), QPoint(500, 268));
    EXPECT_EQ(findControl<QPushButton>(Form34, "Button3")->pos(), QPoint(150, 268));
    EXPECT_EQ(findControl<QFrame>(Form34, "Panel1")->height(), 205);
    EXPECT_EQ(Form34->height(), 595);
    EXPECT_EQ(choisi(0), 0);
    EXPECT_EQ(choisi(3), 1);
    EXPECT_EQ(choisi(7), -1);  // a value the editor does not know
    sauverCapture("tavelor-cles.png", Form34);

    // Row 3 rejected; "&Ok" writes every row, and the unknown value as it was.
    Form34->groupe(3)->button(2)->click();
    Form34->Button1Click();
    EXPECT_FALSE(Form34->isVisible());
    EXPECT_FALSE(Form34->EditeurClesPret());
    EXPECT_EQ(lignes(), 0);
    const std::string ecrit = readFile(corpus("Tvr_cle"));
    EXPECT_NE(ecrit.find("D 0 Cat\xe9gorie 3\r\n"), std::string::npos) << ecrit;
    EXPECT_NE(ecrit.find("H 7 Cat\xe9gorie 7\r\n"), std::string::npos) << ecrit;
    EXPECT_EQ(ecrit.find("commentaire"), std::string::npos);
    EXPECT_EQ(ecrit.substr(0, 17), "A 1 Cat\xe9gorie 0\r\n");
    EXPECT_EQ(ecrit.back(), '$');
    EXPECT_EQ(ecrit.find("-1"), std::string::npos);
}

TEST_F(Cles, AFullDiskIsReportedAndKeepsTheFile) {
    const std::string avant = readFile(corpus("Tvr_cle"));
    form1->ModifclesClick();
    Form34->groupe(0)->button(1)->click();
    fsx::testing::fail_nth_replace(1);
    Form34->Button1Click();
    EXPECT_EQ(dialogues->messages(), QStringList{QString::fromUtf8("Fichier des clés catégorielles absent.")});
    EXPECT_EQ(readFile(corpus("Tvr_cle")), avant);
}

TEST_F(Cles, AnnulerAndTheMainWindowKeepTheFile) {
    const std::string avant = readFile(corpus("Tvr_cle"));
    form1->ModifclesClick();
    Form34->groupe(0)->button(1)->click();
    Form34->Button2Click();
    EXPECT_EQ(readFile(corpus("Tvr_cle")), avant);
    form1->ModifclesClick();
    EXPECT_EQ(choisi(0), 0);

    // The main window's activation hides the editor and keeps its rows; the
    // next activation shows the file's values again.
    Form34->groupe(0)->button(2)->click();
    form1->FormActivate();
    EXPECT_FALSE(Form34->isVisible());
    EXPECT_TRUE(Form34->EditeurClesPret());
    form1->ModifclesClick();
    EXPECT_EQ(lignes(), 12);
    EXPECT_EQ(choisi(0), 0);
    EXPECT_EQ(readFile(corpus("Tvr_cle")), avant);
}

// "Initialiser" shows the active set's key list in the rows; the corpus
// folder's list is written only by "Ok": "Annuler" leaves it as it was.
TEST_F(Cles, InitialiserShowsTheActiveKeyListThatOnlyOkWrites) {
    const std::string avant = readFile(corpus("Tvr_cle"));
    form1->ModifclesClick();
    const auto bouton = [this](const char* nom) {
        QTest::mouseClick(findControl<QPushButton>(Form34, nom), Qt::LeftButton);
    };
    dialogues->repondre(QMessageBox::Cancel);
    bouton("Button3");
    EXPECT_EQ(
        dialogues->messages(),
        QStringList{QString::fromUtf8("Initialiser les clés catégorielles avec les valeurs par défaut ?")});
    EXPECT_EQ(lignes(), 12);

    dialogues->repondre(QMessageBox::Ok);
    bouton("Button3");
    EXPECT_EQ(lignes(), 3);
    EXPECT_TRUE(Form34->EditeurClesPret());
    EXPECT_EQ(Form34->findChild<QLabel*>("PANEL_5")->text(), " Adjectifs");
    EXPECT_EQ(readFile(corpus("Tvr_cle")), avant);
    bouton("Button2");
    EXPECT_FALSE(Form34->isVisible());
    EXPECT_EQ(readFile(corpus("Tvr_cle")), avant);

    // Confirmed, then "Ok": the active set's list is the corpus folder's.
    form1->ModifclesClick();
    EXPECT_EQ(lignes(), 12);
    dialogues->repondre(QMessageBox::Ok);
    bouton("Button3");
    bouton("Button1");
    EXPECT_FALSE(Form34->isVisible());
    EXPECT_EQ(readFile(corpus("Tvr_cle")), kClesActives);

    // The active set's list missing: reported, the corpus's copy kept, no rows.
    form1->ModifclesClick();
    fs::remove(prog("Tvr/Tvr_cle"));
    dialogues->repondre(QMessageBox::Ok);
    bouton("Button3");
    EXPECT_EQ(dialogues->messages().back(),
              QString::fromUtf8("Problème lors de l'ouverture du fichier tvr_cle"));
    EXPECT_EQ(lignes(), 0);
    EXPECT_FALSE(Form34->EditeurClesPret());
    EXPECT_EQ(readFile(corpus("Tvr_cle")), kClesActives);
}

TEST_F(Cles, AMissingKeyListIsReported) {
    fs::remove(corpus("Tvr_cle"));
    form1->ModifclesClick();
    ASSERT_EQ(dialogues->appels.size(), 1u);
    EXPECT_EQ(dialogues->appels[0].titre, QString::fromUtf8("Problème fichier"));
    EXPECT_EQ(dialogues->appels[0].icone, QMessageBox::Critical);
    EXPECT_EQ(dialogues->appels[0].texte, QString::fromUtf8("Fichier des clés catégorielles absent."));
    EXPECT_EQ(lignes(), 0);
    EXPECT_FALSE(Form34->EditeurClesPret());

    // With no plan open nothing is read.
    Form34->close();
    form1->Fermer1Click();
    dialogues->effacer();
    form1->ModifclesClick();
    EXPECT_TRUE(dialogues->messages().isEmpty());
    EXPECT_EQ(lignes(), 0);
}
