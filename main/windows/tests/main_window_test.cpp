// The main window and its plan windows, driven as a user would through their
// handlers, in a temporary installation tree.

#include "main/windows/about_box.h"
#include "main/windows/category_keys_form.h"
#include "main/windows/expert_form.h"
#include "main/windows/run_confirmation.h"
#include "main/windows/simple_form.h"
#include "main/windows/corpus_check_offer.h"
#include "main/windows/corpus_info_dialog.h"
#include "widgets/dialog_service.h"
#include "main/windows/rules/dictionaries.h"
#include "main/windows/main_window.h"
#include "main/windows/new_plan_dialog.h"
#include "main/windows/open_plan.h"
#include "main/params/param_table.h"
#include "main/params/param_validation.h"
#include "main/params/plan_save.h"
#include "main/windows/plan_list_window.h"
#include "main/windows/session.h"
#include "main/runner/run_lock.h"
#include "stages/common/run_mark.h"
#include "stages/common/step_a_inputs.h"
#include "tests/support/temp_folder.h"
#include "tests/support/plan_text.h"
#include "tests/support/unreadable_files.h"
#include "widgets/testing/window_testing.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using tvr::testing::TempFolder;
using tvr::testing::writeFile;
using tvr::testing::readFile;

namespace fs = std::filesystem;

class Fenetres : public ::testing::Test {
protected:
    TempFolder tmp;

    void SetUp() override {
        base = (tmp.root() / "base").string();
        prog = base + "/Tvr/Prog";
        poserDictionnaires();
        home = (tmp.root() / "home").string();
        // The analyses folder of an earlier start; the first start is a test of its own.
        fs::create_directories(fs::path(home) / "Analyses Tavelor");
        const char* h = std::getenv("HOME");
        homeAvant = h ? h : "";
        setenv("HOME", home.c_str(), 1);
        cwdAvant = fs::current_path();
        fs::current_path(base);
        dialogues = std::make_unique<ScriptedDialogService>();
        ouvrirTavelor();
    }
    // French active, English stored: each file holds its name (and "en ").
    virtual void poserDictionnaires() {
        for (const char* f : kFichiersDico) {
            writeFile(fs::path(DossierSetActif(base)) / f, std::string(f) == "Tvr_type" ? "Fran\xe7"
                                                                                          "ais\r\n"
                                                                                        : f);
            writeFile(fs::path(DossierSetStocke(base, QStringLiteral("Anglais"))) / f,
                      std::string(f) == "Tvr_type" ? "Anglais\r\n" : std::string("en ") + f);
        }
    }
    void TearDown() override {
        fermerTavelor();
        dialogues.reset();
        fs::current_path(cwdAvant);
        setenv("HOME", homeAvant.c_str(), 1);
    }

    // The program as its main starts it: a session and the main window,
    // which creates the other windows.
    void ouvrirTavelor() {
        session = std::make_unique<Session>();
        form1 = std::make_unique<Tform1>(*session);
        form1->show();
        QApplication::processEvents();
        Form3 = findWindow<TForm3>("Form3");
        Form7 = findWindow<TForm7>("Form7");
        Form11 = findWindow<TForm11>("Form11");
        Form12 = findWindow<TForm12>("Form12");
        F2 = findWindow<TF2>("F2");
    }
    void fermerTavelor() {
        form1.reset();
        session.reset();
    }

    // A corpus file in a folder of the analyses folder; returns its path.
    std::string corpus(const std::string& dossier, const std::string& nom,
                       const std::string& texte = "**** *a\ntexte\n") {
        const fs::path f = fs::path(home) / "Analyses Tavelor" / dossier / nom;
        writeFile(f, texte);
        return f.string();
    }

    // "&Nouveau", the corpus chosen in the dialog, the name typed in Form7.
    void nouveauPlan(const std::string& cheminCorpus, const QString& nom) {
        dialogues->choisirFichier(QString::fromStdString(cheminCorpus));
        action("Nouveau1")->trigger();
        ASSERT_TRUE(Form7->isVisible());
        findControl<QLineEdit>(Form7, "Memo1")->setText(nom);
        Form7->Button1Click();
    }

    // A plan file in the program folder for a corpus with its "&&_0".
    std::string planExistant(const std::string& nomPlan, const std::string& cheminCorpus) {
        const fs::path c(cheminCorpus);
        fs::create_directories(c.parent_path() / "&&_0");
        writeFile(fs::path(prog) / nomPlan,
                  tvr::testing::standardPlanText(c.parent_path().string() + "/", c.filename().string()));
        return prog + "/" + nomPlan;
    }

    // The plan runs steps C and D alone.
    static void sansEtapesAB(const std::string& chemin) {
        std::string texte = readFile(chemin);
        const std::size_t etapes = texte.find("ET 1 1 1 1");
        ASSERT_NE(etapes, std::string::npos) << texte;
        texte.replace(etapes, 10, "ET 0 0 1 1");
        writeFile(chemin, texte);
    }

    void ouvrirParLaListe(int ligne) {
        action("Ouvrir1")->trigger();
        findControl<QTableWidget>(Form12, "StringGrid1")->setCurrentCell(ligne, 0);
        Form12->Button1Click();
    }

    bool actif(QAction* a) const { return a->isEnabled(); }
    // Controls of the main window.
    QAction* action(const char* nom) const { return findControl<QAction>(form1, nom); }
    QAction* menu(const char* nom) const { return findControl<QMenu>(form1, nom)->menuAction(); }
    QLabel* etiquette(const char* nom) const { return findControl<QLabel>(form1, nom); }
    void sauverCapture(const char* nom, QWidget* fenetre = nullptr) {
        saveScreenshot(nom, fenetre ? fenetre : form1.get());
    }

    std::string base, prog, home, homeAvant;
    fs::path cwdAvant;
    std::unique_ptr<ScriptedDialogService> dialogues;
    std::unique_ptr<Session> session;
    std::unique_ptr<Tform1> form1;
    TForm3* Form3 = nullptr;
    TForm7* Form7 = nullptr;
    TForm11* Form11 = nullptr;
    TForm12* Form12 = nullptr;
    TF2* F2 = nullptr;
};

TEST_F(Fenetres, StartWithoutAPlan) {
    EXPECT_EQ(session->DossierBase, base);
    EXPECT_EQ(fs::current_path(), fs::path(prog));
    EXPECT_EQ(session->DossierAnalyses, home + "/Analyses Tavelor");
    EXPECT_TRUE(fs::is_directory(session->DossierAnalyses));
    EXPECT_TRUE(fs::exists(prog + "/Analyses.txt"));
    EXPECT_EQ(session->LangueDico, QString::fromUtf8("Français"));
    EXPECT_EQ(form1->windowTitle(), "Tavelor 4.6 Scolvane");
    EXPECT_EQ(form1->centralWidget()->size(), QSize(768, 541));
    EXPECT_TRUE(dialogues->messages().isEmpty()) << dialogues->messages().join('|').toStdString();

    // Menus of the no-plan state.
    for (QAction* a : {action("Nouveau1"), action("Ouvrir1"), action("LancerRedigel1"), action("Quitter1"),
                       action("AProposdTavelor1")}) {
        EXPECT_TRUE(actif(a)) << a->objectName().toStdString();
    }
    for (QAction* a :
         {action("Fermer1"), menu("Analyse1"), action("AnalyserleCorpus1"), action("AnalyseTricrois1"),
          action("Paramtrage1"), menu("Rsultats1"), action("RapportRsum1"),
          action("RirazuzationdesRsultats1"), action("Aproposducorpus1")}) {
        EXPECT_FALSE(actif(a)) << a->objectName().toStdString();
    }
    // The language sets, the keys editor and the expert form are offered,
    // with a plan only.
    EXPECT_TRUE(menu("ChDico")->isVisible());
    EXPECT_FALSE(findControl<QMenu>(form1, "ChDico")->isEnabled());
    EXPECT_TRUE(action("Modifcles")->isVisible());
    EXPECT_FALSE(actif(action("Modifcles")));
    EXPECT_FALSE(actif(action("Paramtrageexpert1")));
    EXPECT_EQ(action("AProposdTavelor1")->text(), "A propos de &Tavelor");
    EXPECT_EQ(action("LancerRedigel1")->text(), "&Redigel");
    EXPECT_TRUE(action("Fra")->isChecked());
    EXPECT_TRUE(action("Ang")->isEnabled());
    EXPECT_FALSE(action("Ita")->isEnabled());
    EXPECT_EQ(findControl<QComboBox>(form1, "Dico")->count(),
              2);  // the active language, then the stored "Anglais"

    // Screen state without a plan.
    EXPECT_TRUE(etiquette("Image1")->isVisible());
    EXPECT_TRUE(etiquette("Label1")->isVisible());
    EXPECT_FALSE(etiquette("Image3")->isVisible());
    EXPECT_FALSE(etiquette("Label12")->isVisible());
    sauverCapture("tavelor-sans-plan.png");
}

// The first start makes the analyses folder in the home folder and says
// so, once; a folder that cannot be made is named too.
TEST_F(Fenetres, TheFirstStartSaysItMadeTheAnalysesFolder) {
    fermerTavelor();
    fs::remove_all(fs::path(home) / "Analyses Tavelor");
    fs::current_path(base);
    ouvrirTavelor();
    EXPECT_TRUE(fs::is_directory(session->DossierAnalyses));
    EXPECT_EQ(dialogues->messages(),
              QStringList{QString::fromUtf8("Tavelor a créé le dossier « ") +
                          QString::fromStdString(home + "/Analyses Tavelor") +
                          QString::fromUtf8(" » : le choix d'un corpus s'ouvre dans ce dossier. Mettez-y chaque "
                                            "corpus dans un dossier à lui : les résultats de son analyse s'écrivent "
                                            "à côté de lui.")});
    fermerTavelor();
    dialogues->effacer();
    fs::current_path(base);
    ouvrirTavelor();
    EXPECT_TRUE(dialogues->messages().isEmpty());

    // A home that is no folder: nothing can be made in it.
    fermerTavelor();
    dialogues->effacer();
    const std::string fichier = (tmp.root() / "pas-un-dossier").string();
    writeFile(fichier, "");
    setenv("HOME", fichier.c_str(), 1);
    fs::current_path(base);
    ouvrirTavelor();
    EXPECT_EQ(dialogues->messages(),
              QStringList{QString::fromUtf8("Tavelor n'a pas pu créer le dossier « ") +
                          QString::fromStdString(fichier + "/Analyses Tavelor") +
                          QString::fromUtf8(" », où s'ouvre le choix d'un corpus : choisissez le corpus dans un "
                                            "autre dossier.")});
}

TEST_F(Fenetres, AnExistingListIsLeftAlone) {
    fermerTavelor();
    writeFile(fs::path(prog) / "Analyses.txt", "a.pl\t/x/a.txt");
    fs::current_path(base);
    ouvrirTavelor();
    EXPECT_EQ(readFile(fs::path(prog) / "Analyses.txt"), "a.pl\t/x/a.txt");
}

// The name proposed for a new plan is one that no plan has yet: a second
// corpus of the same name (the copy that a headless run analysed) is not
// offered the name of the first one's plan.
TEST_F(Fenetres, TheProposedPlanNameIsNotTakenAlready) {
    const std::string c = corpus("entretiens", "entretiens.txt");
    writeFile(fs::path(prog) / "entretie.pl", "");
    writeFile(fs::path(prog) / "entreti2.pl", "");
    dialogues->choisirFichier(QString::fromStdString(c));
    action("Nouveau1")->trigger();
    ASSERT_TRUE(Form7->isVisible());
    EXPECT_EQ(findControl<QLineEdit>(Form7, "Memo1")->text(), "entreti3");
    Form7->Button1Click();
    EXPECT_TRUE(dialogues->messages().filter(QString::fromUtf8("existe déjà")).isEmpty())
        << dialogues->messages().join('|').toStdString();
    EXPECT_EQ(session->PlanAnalyse.FichierPlan, "entreti3.pl");
    EXPECT_EQ(readFile(fs::path(prog) / "entretie.pl"), "");
}

TEST_F(Fenetres, CreatingAPlanWritesItsFiles) {
    const std::string c = corpus("entretiens", "entretiens.2024.txt");
    const std::string dossier = fs::path(c).parent_path().string() + "/";
    writeFile(dossier + "&&_0/formes.txt", "garde\r\n");
    writeFile(fs::path(prog) / "Analyses.txt", "");

    dialogues->choisirFichier(QString::fromStdString(c));
    action("Nouveau1")->trigger();
    ASSERT_TRUE(Form7->isVisible());
    EXPECT_EQ(dialogues->appels.back().titre, QString::fromUtf8("Sélectionner le Texte à Analyser "));
    EXPECT_EQ(dialogues->appels.back().texte, QString::fromStdString(home + "/Analyses Tavelor"));
    // The last extension goes, and the field holds 8 characters.
    EXPECT_EQ(session->NomPlanPropose, "entretiens.2024");
    EXPECT_EQ(findControl<QLineEdit>(Form7, "Memo1")->text(), "entretie");
    findControl<QLineEdit>(Form7, "Memo1")->setText("essai");
    Form7->Button1Click();

    EXPECT_FALSE(Form7->isVisible());
    EXPECT_EQ(readFile(fs::path(prog) / "essai.pl"), tvr::testing::standardPlanText(dossier, "entretiens.2024.txt"));
    EXPECT_EQ(session->PlanAnalyse.CheminPlan, prog + "/essai.pl");
    EXPECT_EQ(session->PlanAnalyse.FichierPlan, "essai.pl");
    EXPECT_EQ(readFile(fs::path(prog) / "Init.txt"),
              dossier + "\r\n121\r\nd\r\nentretiens.2024.txt\r\n" + prog + "/essai.pl\r\n");
    EXPECT_TRUE(fs::is_directory(dossier + "&&_base"));
    EXPECT_EQ(readFile(dossier + "&&_0/formes.txt"), "garde\r\n");
    EXPECT_TRUE(fs::exists(dossier + "&&_0/variables.txt"));
    EXPECT_EQ(readFile(dossier + "&&_0/plan.txt"), "d\r\n");
    EXPECT_EQ(readFile(dossier + "Tvr_cle"), "Tvr_cle");
    EXPECT_EQ(readFile(fs::path(prog) / "Analyses.txt"), "essai.pl\t" + c + "\r\n");
    EXPECT_TRUE(dialogues->messages().isEmpty()) << dialogues->messages().join('|').toStdString();

    // The offer to check the corpus follows; either of its buttons gives the
    // window its open-plan look.
    ASSERT_TRUE(Form3->isVisible());
    EXPECT_TRUE(etiquette("Image3")->isHidden());
    // Escape on its focused button answers as "Annuler": no check.
    QWidget* focalise = Form3->focusWidget() ? Form3->focusWidget() : Form3;
    QTest::keyClick(focalise, Qt::Key_Escape);
    EXPECT_FALSE(Form3->isVisible());

    // Plan-open menus, caption and look; the next close request ends the program.
    EXPECT_EQ(form1->windowTitle(), "Tavelor 4.6 Scolvane  -  entretiens.2024.txt");
    EXPECT_FALSE(actif(action("Nouveau1")));
    EXPECT_TRUE(actif(action("Fermer1")));
    EXPECT_TRUE(actif(action("AnalyserleCorpus1")));
    EXPECT_FALSE(actif(action("AnalyseTricrois1")));
    EXPECT_FALSE(actif(action("RapportRsum1")));
    EXPECT_TRUE(etiquette("Image3")->isVisible());
    // The same caption as when the plan is opened.
    EXPECT_EQ(action("LancerRedigel1")->text(), "Ouvrir le corpus 'entretiens.2024.txt'");
    EXPECT_TRUE(session->PlanFerme);
    EXPECT_EQ(session->TailleCorpus, "14 Octets");

    // The same plan for the same corpus, spelled otherwise: no second line.
    form1->Fermer1Click();
    fs::rename(c, fs::path(c).parent_path() / "ENTRETIENS.2024.TXT");
    dialogues->repondre(QMessageBox::Yes);  // "essai.pl" is replaced
    nouveauPlan(fs::path(c).parent_path().string() + "/ENTRETIENS.2024.TXT", "ESSAI");
    EXPECT_EQ(readFile(fs::path(prog) / "Analyses.txt"), "essai.pl\t" + c + "\r\n");
}

// A plan made anew under the name of a plan of another corpus takes its
// place in the list of plans: one line, one row, the new corpus. A list
// that holds a plan twice already shows it once.
TEST_F(Fenetres, APlanMadeAnewUnderItsNameIsListedOnce) {
    const std::string a = corpus("enqx", "enqx.txt");
    const std::string b = corpus("enqy", "enqy.txt");
    writeFile(fs::path(prog) / "Analyses.txt", "autre.pl\t/x/autre.txt\r\n");
    nouveauPlan(a, "enqx");
    QTest::keyClick(Form3->focusWidget() ? Form3->focusWidget() : Form3, Qt::Key_Escape);
    action("Fermer1")->trigger();
    dialogues->effacer();
    dialogues->repondre(QMessageBox::Yes);  // "enqx.pl" existe déjà : le remplacer
    dialogues->choisirFichier(QString::fromStdString(b));
    action("Nouveau1")->trigger();
    ASSERT_TRUE(Form7->isVisible());
    findControl<QLineEdit>(Form7, "Memo1")->setText("enqx");
    QTest::mouseClick(findControl<QPushButton>(Form7, "Button1"), Qt::LeftButton);
    ASSERT_EQ(dialogues->messages().size(), 1);
    EXPECT_TRUE(dialogues->messages().front().contains(QString::fromUtf8("existe déjà")));
    EXPECT_EQ(readFile(fs::path(prog) / "Analyses.txt"), "autre.pl\t/x/autre.txt\r\nenqx.pl\t" + b + "\r\n");
    QTest::keyClick(Form3->focusWidget() ? Form3->focusWidget() : Form3, Qt::Key_Escape);
    action("Fermer1")->trigger();

    // A list written by an earlier version: the plan twice, then thrice.
    const auto lignesEnqx = [this] {
        action("Ouvrir1")->trigger();
        QStringList corpus;
        for (const auto& l : Form12->lignes())
            if (l.nomPlan.compare(QStringLiteral("enqx.pl"), Qt::CaseInsensitive) == 0) corpus << l.nomCorpus;
        Form12->close();
        return corpus;
    };
    EXPECT_EQ(lignesEnqx(), QStringList{QStringLiteral("enqy.txt")});
    writeFile(fs::path(prog) / "Analyses.txt", "enqx.pl\t" + b + "\r\nENQX.pl\t" + a + "\r\n");
    // The plan file names "enqy.txt": the row is its.
    EXPECT_EQ(lignesEnqx(), QStringList{QStringLiteral("enqy.txt")});
    writeFile(fs::path(prog) / "Analyses.txt", "enqx.pl\t" + a + "\r\nenqx.pl\t/x/z.txt\r\n");
    EXPECT_EQ(lignesEnqx(), QStringList{QStringLiteral("z.txt")});
}

// Every way out of the offer to check the corpus leads to the confirmation
// of the run, with the window's open-plan look and menus.
TEST_F(Fenetres, EveryAnswerToTheOfferToCheckTheCorpusLeadsOn) {
    const std::string c = corpus("offre", "offre.txt");
    auto* Form8 = findWindow<TForm8>("Form8");
    struct Cas {
        const char* quoi;
        std::function<void()> repondre;
    };
    const Cas cas[] = {
        {"Annuler", [&] { QTest::mouseClick(findControl<QPushButton>(Form3, "Button2"), Qt::LeftButton); }},
        {"Escape",
         [&] { QTest::keyClick(Form3->focusWidget() ? Form3->focusWidget() : Form3, Qt::Key_Escape); }},
        // The close button of the title bar, Alt+F4: the window's close event.
        {"close button", [&] { Form3->close(); }},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        dialogues->effacer();
        dialogues->repondre(QMessageBox::Yes);  // "offre.pl" is replaced from the second case on
        nouveauPlan(c, "offre");
        ASSERT_TRUE(Form3->isVisible());
        EXPECT_FALSE(Form8->isVisible());
        k.repondre();
        QApplication::processEvents();
        EXPECT_FALSE(Form3->isVisible());
        EXPECT_TRUE(Form8->isVisible());
        EXPECT_TRUE(etiquette("Image3")->isVisible());
        EXPECT_TRUE(findControl<QMenu>(form1, "ChDico")->isEnabled());
        EXPECT_TRUE(actif(action("Modifcles")));
        EXPECT_TRUE(actif(action("Aproposducorpus1")));
        EXPECT_EQ(action("Aproposducorpus1")->text(), "A propos du &corpus 'offre.txt'");
        Form8->close();
        action("Fermer1")->trigger();
    }
}

TEST_F(Fenetres, APlanNameMustBeABareFileName) {
    const std::string c = corpus("x", "x.txt");
    for (const char* nom : {"", "a b", "../a", "a/b", "..", "a\\b"}) {
        dialogues->effacer();
        nouveauPlan(c, QString::fromUtf8(nom));
        ASSERT_EQ(dialogues->appels.back().titre, "Erreur de saisie") << nom;
        EXPECT_TRUE(Form7->isVisible());
        Form7->Button2Click();
    }
    EXPECT_FALSE(fs::exists(prog + "/.pl"));
    EXPECT_EQ(readFile(fs::path(prog) / "Analyses.txt"), "");
    EXPECT_TRUE(action("Nouveau1")->isEnabled());
    // "Annuler" keeps the corpus chosen and leaves the window without a plan.
    EXPECT_EQ(session->PlanAnalyse.FichierCorpus, "x.txt");
    EXPECT_TRUE(session->NomPlanSaisi.isEmpty());
}

// The name proposed for a new plan is one that the dialog takes, whatever
// the corpus is called: "Enregistrer" as it stands creates the plan.
TEST_F(Fenetres, TheProposedPlanNameIsAccepted) {
    struct Cas {
        const char* corpus;
        const char* propose;
        const char* champ;
        const char* raison;  // why "P_" stands in front, as the window says it
    };
    const char* court = "« P_ » ajouté : trois caractères au moins avant le point.";
    const Cas cas[] = {
        {"corpus été l'an.txt", "corpus_été_l'an", "corpus_é", ""},
        {"résumé.txt", "résumé", "résumé", ""},
        {"a b.c.txt", "a_b.c", "a_b.c", ""},
        {"..notes..txt", "notes.", "notes.", ""},
        // Tvr_Fin refuses "-c" and "ab": the name keeps them after "P_".
        {"-c.txt", "P_-c", "P_-c", court},
        {"ab.txt", "P_ab", "P_ab", court},
        {"mo.txt", "P_mo", "P_mo", court},
        {"a.bc.d.txt", "P_a.bc.d", "P_a.bc.d", court},
        // "TVR_t_ab" would be the file of plan "ab"'s trace.
        {"TVR_t_ab.txt", "P_TVR_t_ab", "P_TVR_t_", "« P_ » ajouté : « TVR_t_ » nomme les fichiers de trace."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.corpus);
        dialogues->effacer();
        dialogues->choisirFichier(QString::fromStdString(corpus("noms", c.corpus)));
        action("Nouveau1")->trigger();
        ASSERT_TRUE(Form7->isVisible());
        EXPECT_EQ(session->NomPlanPropose, QString::fromUtf8(c.propose));
        EXPECT_EQ(findControl<QLineEdit>(Form7, "Memo1")->text(), QString::fromUtf8(c.champ));
        auto* raison = findControl<QLabel>(Form7, "Label2");
        EXPECT_EQ(raison->isVisible(), *c.raison != '\0');
        EXPECT_EQ(raison->text(), QString::fromUtf8(c.raison));
        QTest::mouseClick(findControl<QPushButton>(Form7, "Button1"), Qt::LeftButton);
        EXPECT_TRUE(dialogues->messages().isEmpty()) << dialogues->messages().join('|').toStdString();
        EXPECT_FALSE(Form7->isVisible());
        EXPECT_EQ(session->PlanAnalyse.FichierPlan, std::string(c.champ) + ".pl");
        EXPECT_TRUE(fs::is_regular_file(prog + "/" + c.champ + ".pl"));
        ASSERT_TRUE(Form3->isVisible());
        QTest::mouseClick(findControl<QPushButton>(Form3, "Button2"), Qt::LeftButton);
        action("Fermer1")->trigger();
    }
}

// A name that the stages refuse (Tvr_Fin would stop the run at its very
// end) is refused as it is typed, saying why, and nothing is created.
TEST_F(Fenetres, ANameThatTheStagesRefuseIsRefusedBeforeAnythingIsCreated) {
    const std::string c = corpus("court", "-c.txt");
    dialogues->choisirFichier(QString::fromStdString(c));
    action("Nouveau1")->trigger();
    ASSERT_TRUE(Form7->isVisible());
    auto* memo = findControl<QLineEdit>(Form7, "Memo1");
    EXPECT_EQ(memo->text(), "P_-c");
    struct Cas {
        const char* tape;
        const char* message;
    };
    const Cas cas[] = {
        {"ab", "Le nom du plan d'analyse « ab.pl » est trop court : les programmes de l'analyse veulent au "
               "moins trois caractères avant son premier point (une lettre accentuée en compte deux), ou un "
               "nom qui commence par «\u00a0P_\u00a0»."},
        {"-c", nullptr},
        {"a.bcdef", nullptr},
        {"é", nullptr},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.tape);
        dialogues->effacer();
        memo->setFocus();
        memo->selectAll();
        for (const QChar ch : QString::fromUtf8(k.tape))
            QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::mouseClick(findControl<QPushButton>(Form7, "Button1"), Qt::LeftButton);
        ASSERT_EQ(dialogues->appels.size(), 1u);
        EXPECT_EQ(dialogues->appels.back().titre, "Erreur de saisie");
        EXPECT_EQ(dialogues->appels.back().icone, QMessageBox::Warning);
        if (k.message) {
            EXPECT_EQ(dialogues->appels.back().texte, QString::fromUtf8(k.message));
        }
        // The window stays, with the name typed selected for a new one.
        EXPECT_TRUE(Form7->isVisible());
        EXPECT_EQ(memo->text(), QString::fromUtf8(k.tape));
        EXPECT_EQ(memo->selectedText(), QString::fromUtf8(k.tape));
        EXPECT_FALSE(fs::exists(prog + "/" + k.tape + ".pl"));
    }
    EXPECT_EQ(readFile(fs::path(prog) / "Analyses.txt"), "");
    EXPECT_FALSE(fs::exists(fs::path(c).parent_path() / "&&_0"));
    EXPECT_TRUE(action("Nouveau1")->isEnabled());
    // The names the stages take: three characters before the first ".", or "P_".
    dialogues->effacer();
    memo->selectAll();
    QTest::keyClicks(memo, "P_c");
    QTest::mouseClick(findControl<QPushButton>(Form7, "Button1"), Qt::LeftButton);
    EXPECT_TRUE(dialogues->messages().isEmpty()) << dialogues->messages().join('|').toStdString();
    EXPECT_FALSE(Form7->isVisible());
    EXPECT_TRUE(fs::is_regular_file(prog + "/P_c.pl"));
}

// "Nouveau" with the name of a plan that exists asks first: that plan holds
// the parameters that the user set. Two corpora whose names share their
// first 8 characters are proposed different names; the user who types the
// first one's is asked.
TEST_F(Fenetres, ANewPlanAsksBeforeReplacingAPlanOfThatName) {
    const std::string fr = corpus("docs", "debian-docs-fr.txt");
    const std::string en = corpus("docs", "debian-docs-en.txt");
    auto* memo = findControl<QLineEdit>(Form7, "Memo1");
    auto* enregistrer = findControl<QPushButton>(Form7, "Button1");
    const auto nouveau = [&](const std::string& c) {
        dialogues->effacer();
        dialogues->choisirFichier(QString::fromStdString(c));
        action("Nouveau1")->trigger();
        EXPECT_TRUE(Form7->isVisible());
    };
    nouveau(fr);
    EXPECT_EQ(memo->text(), "debian-d");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    EXPECT_TRUE(dialogues->messages().isEmpty()) << dialogues->messages().join('|').toStdString();
    QTest::mouseClick(findControl<QPushButton>(Form3, "Button2"), Qt::LeftButton);
    action("Fermer1")->trigger();
    // The user's parameters.
    const std::string plan = prog + "/debian-d.pl";
    std::string edite = readFile(plan);
    edite.replace(edite.find("B3  10"), 6, "B3  12");
    writeFile(plan, edite);

    // "Non": nothing is written; back to the name, selected, for another.
    const QString question = QString::fromUtf8(
        "Le plan d'analyse « %1.pl » existe déjà.\nSes paramètres seront remplacés par ceux du plan "
        "standard.\nVoulez-vous le remplacer ?");
    nouveau(en);
    EXPECT_EQ(memo->text(), "debian-2");
    memo->selectAll();
    QTest::keyClicks(memo, "debian-d");
    dialogues->repondre(QMessageBox::No);
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    ASSERT_EQ(dialogues->appels.size(), 2u);
    const ScriptedDialogService::Appel& q = dialogues->appels.back();
    EXPECT_EQ(q.icone, QMessageBox::Question);
    EXPECT_EQ(q.titre, "Tavelor 4.6 Scolvane");
    EXPECT_EQ(q.texte, question.arg("debian-d"));
    EXPECT_EQ(q.parent, Form7);
    EXPECT_EQ(readFile(plan), edite);
    EXPECT_TRUE(Form7->isVisible());
    EXPECT_EQ(memo->selectedText(), "debian-d");
    EXPECT_EQ(Form7->focusWidget(), memo);
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_TRUE(action("Nouveau1")->isEnabled());
    EXPECT_EQ(readFile(fs::path(prog) / "Analyses.txt"), "debian-d.pl\t" + fr + "\r\n");
    // The name spelled otherwise is the same file; the default answer is "Non".
    dialogues->effacer();
    QTest::keyClicks(memo, "DEBIAN-D");
    QTest::keyClick(memo, Qt::Key_Return);
    ASSERT_EQ(dialogues->appels.size(), 1u);
    EXPECT_EQ(dialogues->appels.back().texte, question.arg("DEBIAN-D"));
    EXPECT_EQ(readFile(plan), edite);
    EXPECT_EQ(memo->selectedText(), "DEBIAN-D");
    // Another name, typed over the one selected, is created without a question.
    dialogues->effacer();
    QTest::keyClicks(memo, "docs-en");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    EXPECT_TRUE(dialogues->messages().isEmpty()) << dialogues->messages().join('|').toStdString();
    EXPECT_EQ(readFile(fs::path(prog) / "docs-en.pl"),
              tvr::testing::standardPlanText(fs::path(en).parent_path().string() + "/", "debian-docs-en.txt"));
    EXPECT_EQ(readFile(plan), edite);
    QTest::mouseClick(findControl<QPushButton>(Form3, "Button2"), Qt::LeftButton);
    action("Fermer1")->trigger();

    // "Oui": the plan is replaced by the standard plan of the corpus chosen.
    nouveau(en);
    memo->selectAll();
    QTest::keyClicks(memo, "debian-d");
    dialogues->repondre(QMessageBox::Yes);
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    EXPECT_EQ(dialogues->messages(), QStringList{question.arg("debian-d")});
    EXPECT_FALSE(Form7->isVisible());
    EXPECT_EQ(readFile(plan),
              tvr::testing::standardPlanText(fs::path(en).parent_path().string() + "/", "debian-docs-en.txt"));
    EXPECT_EQ(session->PlanAnalyse.CheminPlan, plan);
    EXPECT_TRUE(Form3->isVisible());
}

// The question is a real message box: "Entrée" answers its default, "Non";
// the space bar on "Oui" replaces the plan.
TEST_F(Fenetres, TheReplaceQuestionIsARealBoxAnsweredByKeys) {
    const std::string c = corpus("grand", "grand2.txt");
    const std::string plan = prog + "/grand2.pl";
    writeFile(plan, "le plan de l'utilisateur");
    dialogues->choisirFichier(QString::fromStdString(c));
    action("Nouveau1")->trigger();
    ASSERT_TRUE(Form7->isVisible());
    // The name of that plan, typed over the free one proposed.
    auto* memo = findControl<QLineEdit>(Form7, "Memo1");
    EXPECT_EQ(memo->text(), "grand22");
    memo->selectAll();
    QTest::keyClicks(memo, "grand2");
    DialogService* scripte = installerDialogs(nullptr);
    struct Reponse {
        bool oui;
        QString texte;
        QStringList boutons;
        QWidget* parent = nullptr;
    };
    const auto repondre = [](Reponse& r) {
        QTimer::singleShot(0, [&r] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(boite, nullptr);
            r.texte = boite->text();
            r.parent = boite->parentWidget();
            for (QAbstractButton* b : boite->buttons()) r.boutons << b->text();
            EXPECT_EQ(boite->defaultButton(), boite->button(QMessageBox::No));
            saveScreenshot("tavelor-remplacer-le-plan.png", boite);
            if (r.oui)
                QTest::keyClick(boite->button(QMessageBox::Yes), Qt::Key_Space);
            else
                QTest::keyClick(boite, Qt::Key_Return);
        });
    };
    Reponse non{false, {}, {}};
    repondre(non);
    QTest::mouseClick(findControl<QPushButton>(Form7, "Button1"), Qt::LeftButton);
    EXPECT_TRUE(non.texte.startsWith(QString::fromUtf8("Le plan d'analyse « grand2.pl » existe déjà")));
    EXPECT_EQ(non.parent, Form7);
    EXPECT_EQ(non.boutons.size(), 2);
    EXPECT_EQ(readFile(plan), "le plan de l'utilisateur");
    EXPECT_TRUE(Form7->isVisible());
    EXPECT_EQ(findControl<QLineEdit>(Form7, "Memo1")->selectedText(), "grand2");

    Reponse oui{true, {}, {}};
    repondre(oui);
    QTest::mouseClick(findControl<QPushButton>(Form7, "Button1"), Qt::LeftButton);
    installerDialogs(scripte);
    EXPECT_FALSE(oui.texte.isEmpty());
    EXPECT_FALSE(Form7->isVisible());
    EXPECT_EQ(readFile(plan), tvr::testing::standardPlanText(fs::path(c).parent_path().string() + "/", "grand2.txt"));
}

TEST_F(Fenetres, OpeningAndClosingAPlan) {
    const std::string c = corpus("enquete", "enquete.txt");
    const std::string dossier = fs::path(c).parent_path().string() + "/";
    planExistant("enquete.pl", c);
    writeFile(fs::path(prog) / "Analyses.txt", "enquete.pl\t" + c + "\r\n");
    writeFile(dossier + "&&_0/plan.txt", "v\r\n");
    writeFile(dossier + "A2_DICO", "");
    ouvrirParLaListe(1);

    EXPECT_TRUE(dialogues->messages().isEmpty()) << dialogues->messages().join('|').toStdString();
    EXPECT_FALSE(Form12->isVisible());
    EXPECT_EQ(session->PlanAnalyse.DossierCorpus, dossier);
    EXPECT_EQ(session->PlanAnalyse.CodeTraitement, "v");
    EXPECT_FALSE(session->PlanFerme);
    EXPECT_EQ(form1->windowTitle(), "Tavelor 4.6 Scolvane  -  enquete.txt");
    EXPECT_TRUE(actif(menu("Rsultats1")));
    EXPECT_TRUE(actif(action("RirazuzationdesRsultats1")));
    EXPECT_FALSE(actif(action("AnalyseTricrois1")));
    EXPECT_TRUE(findControl<QMenu>(form1, "ChDico")->isEnabled());
    EXPECT_TRUE(actif(action("Aproposducorpus1")));
    EXPECT_EQ(action("Aproposducorpus1")->text(), "A propos du &corpus 'enquete.txt'");
    EXPECT_EQ(action("LancerRedigel1")->text(), "Ouvrir le corpus 'enquete.txt'");
    EXPECT_TRUE(etiquette("Image3")->isVisible());
    EXPECT_FALSE(etiquette("Image1")->isVisible());
    EXPECT_EQ(etiquette("Label13")->text(), "enquete.pl");
    EXPECT_EQ(readFile(fs::path(prog) / "Init.txt"),
              dossier + "\r\n121\r\nv\r\nenquete.txt\r\n" + prog + "/enquete.pl\r\n");

    action("Aproposducorpus1")->trigger();
    EXPECT_EQ(findControl<QLabel>(Form11, "NomCorpus")->text(), "enquete.txt");
    EXPECT_EQ(findControl<QLabel>(Form11, "PlanAnalyse")->text(), "enquete.pl");
    EXPECT_EQ(findControl<QLabel>(Form11, "Taille")->text(), "14 Octets");
    Form11->Button1Click();
    sauverCapture("tavelor-avec-plan.png");

    // The first close request closes the plan and saves the processing code.
    session->PlanAnalyse.CodeTraitement = "f";
    QCloseEvent premier;
    QApplication::sendEvent(form1.get(), &premier);
    EXPECT_FALSE(premier.isAccepted());
    EXPECT_EQ(readFile(dossier + "&&_0/plan.txt"), "f\r\n");
    EXPECT_TRUE(session->PlanAnalyse.DossierCorpus.empty());
    EXPECT_TRUE(session->PlanFerme);
    EXPECT_TRUE(actif(action("Nouveau1")));
    EXPECT_EQ(form1->windowTitle(), "Tavelor 4.6 Scolvane");
    EXPECT_TRUE(etiquette("Image1")->isVisible());
    // The next one closes the window and writes no "plan.txt".
    fs::remove(dossier + "&&_0/plan.txt");
    QCloseEvent second;
    QApplication::sendEvent(form1.get(), &second);
    EXPECT_TRUE(second.isAccepted());
    EXPECT_FALSE(fs::exists(dossier + "&&_0/plan.txt"));
}

TEST_F(Fenetres, AMalformedPlanChangesNothing) {
    const std::string c = corpus("enquete", "enquete.txt");
    const std::string plan = planExistant("casse.pl", c);
    std::string texte = readFile(plan);
    texte.replace(texte.find("B1   0   4"), 10, "B1   0   x");
    writeFile(plan, texte);
    writeFile(fs::path(prog) / "Analyses.txt", "casse.pl\t" + c + "\r\n");
    const PlanAnalyse avant = session->PlanAnalyse;
    ouvrirParLaListe(1);
    ASSERT_EQ(dialogues->messages().size(), 1);
    EXPECT_EQ(dialogues->appels.back().titre, "Erreur fichier");
    EXPECT_TRUE(
        dialogues->messages()[0].startsWith(QString::fromUtf8("Plan d'analyse incorrect à la ligne 13 : ")))
        << dialogues->messages()[0].toStdString();
    EXPECT_EQ(session->PlanAnalyse, avant);
    EXPECT_TRUE(actif(action("Nouveau1")));
    EXPECT_FALSE(fs::exists(prog + "/Init.txt"));
}

TEST_F(Fenetres, APlanWhoseCorpusFolderIsGone) {
    const std::string c = corpus("parti", "parti.txt");
    planExistant("parti.pl", c);
    writeFile(fs::path(prog) / "Analyses.txt", "parti.pl\t" + c + "\r\n");
    fs::remove_all(fs::path(c).parent_path());
    ouvrirParLaListe(1);
    const QString dossier = QString::fromStdString(fs::path(c).parent_path().string() + "/");
    EXPECT_EQ(dialogues->messages(),
              QStringList({QString::fromUtf8("Le dossier d'analyse est absent"), dossier,
                           QString::fromUtf8("Recréez un nouveau plan d'analyse associé à votre corpus")}));
    EXPECT_TRUE(session->PlanFerme);
    EXPECT_TRUE(actif(action("Nouveau1")));
    EXPECT_FALSE(actif(action("Fermer1")));
}

// The files Tavelor reads for a plan, each made unreadable in every way (a
// folder, a read error, a FIFO that would hold an open for ever, a link
// loop, no permission): the plan is opened from the list and the command
// that reads the file is chosen; one box names the file with the reason,
// nothing waits or throws, and none says the file is missing.
TEST_F(Fenetres, FilesThatCannotBeReadAreNamedWithTheReason) {
    using namespace tvr::testing;
    const std::string c = corpus("enquete", "enquete.txt");
    const std::string dossier = fs::path(c).parent_path().string() + "/";
    const std::string plan = planExistant("enquete.pl", c);
    writeFile(fs::path(prog) / "Analyses.txt", "enquete.pl\t" + c + "\r\n");
    writeFile(dossier + "&&_0/plan.txt", "d\r\n");
    writeFile(dossier + "&&_0/C2_Profp.121", "");  // results: no launch offer on opening
    writeFile(dossier + "A2_DICO", "");
    writeFile(dossier + "A3_DICB", "");
    writeFile(dossier + "A3_Tri", "");
    writeFile(dossier + "Tvr_cle", "a 1 Adjectifs\r\n$");
    struct Cas {
        std::string fichier;
        const char* commande;  // chosen once the plan is open; nullptr: the opening reads it
    };
    const Cas cas[] = {{dossier + "Tvr_incomplet", nullptr},
                       {dossier + "Tvr_cle", "Modifcles"},
                       {dossier + "A3_Tri", "AnalyseTricrois1"},
                       {plan, nullptr}};
    for (const VarianteIllisible& v : variantesIllisibles()) {
        for (const Cas& k : cas) {
            const std::string nom = fs::path(k.fichier).filename().string();
            SCOPED_TRACE(nom + ": " + v.raison);
            const std::string avant = fs::exists(k.fichier) ? readFile(k.fichier) : std::string("Tvr_D1\r\n");
            if (!fs::exists(k.fichier)) writeFile(k.fichier, avant);
            rendreIllisible(k.fichier, v.sorte);
            // A plan that is not a file is not listed (as a missing one):
            // there is nothing to open.
            std::error_code e;
            const bool liste = k.fichier != plan || fs::is_regular_file(k.fichier, e);
            dialogues->effacer();
            ouvrirParLaListe(1);
            if (k.commande) {
                ASSERT_TRUE(actif(action(k.commande)));
                action(k.commande)->trigger();
            }
            QApplication::processEvents();
            int nommant = 0;
            for (const QString& m : dialogues->messages()) {
                EXPECT_FALSE(m.contains(QString::fromUtf8("absent"))) << m.toStdString();
                if (m.contains(QString::fromStdString(nom)) && m.contains(QString::fromUtf8(v.raison))) ++nommant;
            }
            EXPECT_EQ(nommant, liste ? 1 : 0) << dialogues->messages().join('|').toStdString();
            if (k.fichier == plan) {
                EXPECT_TRUE(session->PlanFerme);
            }
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != form1.get()) w->hide();
            if (actif(action("Fermer1"))) action("Fermer1")->trigger();
            rendreLisible(k.fichier, v.sorte, avant);
            if (nom == "Tvr_incomplet") fs::remove(k.fichier);
        }
    }
}

TEST_F(Fenetres, APlanWithAnEmptyFirstLineShowsNoEmptyMessage) {
    const std::string c = corpus("vide", "vide.txt");
    const std::string plan = planExistant("vide.pl", c);
    std::string texte = readFile(plan);
    writeFile(plan, texte.substr(texte.find("\r\n")));
    writeFile(fs::path(prog) / "Analyses.txt", "vide.pl\t" + c + "\r\n");
    ouvrirParLaListe(1);
    EXPECT_EQ(dialogues->messages(),
              QStringList({QString::fromUtf8("Le dossier d'analyse est absent"),
                           QString::fromUtf8("La première ligne du plan d'analyse est vide"),
                           QString::fromUtf8("Recréez un nouveau plan d'analyse associé à votre corpus")}));
    EXPECT_TRUE(session->PlanFerme);
}

TEST_F(Fenetres, ListOfPlansSortsAndDeletes) {
    const std::string c1 = corpus("un", "un.txt");
    const std::string c2 = corpus("deux", "deux.txt");
    planExistant("b.pl", c1);
    planExistant("a.pl", c2);
    planExistant("c.pl", c1);
    writeFile(fs::path(c1).parent_path() / "&&_0" / "C2_Profp.121", "");
    writeFile(fs::path(prog) / "Analyses.txt",
              "b.pl\t" + c1 + "\r\na.pl\t" + c2 + "\r\nabsent.pl\t" + c1 + "\r\nc.pl\t" + c1);
    const auto t0 = fs::file_time_type::clock::now();
    fs::last_write_time(prog + "/a.pl", t0 - std::chrono::hours(3));
    fs::last_write_time(prog + "/b.pl", t0 - std::chrono::hours(2));
    fs::last_write_time(prog + "/c.pl", t0 - std::chrono::hours(1));
    writeFile(fs::path(prog) / "TVR_t_b.pl", "trace");

    action("Ouvrir1")->trigger();
    auto ordre = [this] {
        QStringList n;
        for (const auto& l : Form12->lignes()) n << l.nomPlan;
        return n.join(' ').toStdString();
    };
    QTableWidget* grille = findControl<QTableWidget>(Form12, "StringGrid1");
    EXPECT_EQ(ordre(), "c.pl b.pl a.pl");  // newest first
    EXPECT_EQ(grille->rowCount(), 18);
    EXPECT_EQ(grille->item(0, 0)->text(), "             Nom du plan");
    EXPECT_EQ(grille->item(1, 0)->text(), "  c.pl");
    EXPECT_EQ(grille->item(1, 1)->text(), "  un.txt");
    EXPECT_EQ(grille->item(1, 3)->text(), "        Oui");
    EXPECT_EQ(grille->item(3, 3)->text(), "        Non");
    EXPECT_EQ(Form12->sens(6), TForm12::Sens::Descendant);

    Form12->Button6Click();  // just after an activation: oldest first
    EXPECT_EQ(ordre(), "a.pl b.pl c.pl");
    Form12->Button4Click();
    EXPECT_EQ(ordre(), "a.pl b.pl c.pl");
    Form12->Button4Click();
    EXPECT_EQ(ordre(), "c.pl b.pl a.pl");
    Form12->Button7Click();  // "Non" first, the order kept inside each group
    EXPECT_EQ(ordre(), "a.pl c.pl b.pl");

    // An empty row disables "Supprimer".
    grille->setCurrentCell(10, 0);
    EXPECT_FALSE(findControl<QPushButton>(Form12, "Button3")->isEnabled());
    grille->setCurrentCell(3, 0);
    EXPECT_TRUE(findControl<QPushButton>(Form12, "Button3")->isEnabled());

    // "Supprimer" asks; Cancel keeps the plan, OK deletes it, its trace file
    // and its line of the list, the other lines as they were.
    QPushButton* supprimer = findControl<QPushButton>(Form12, "Button3");
    dialogues->repondre(QMessageBox::Cancel);
    QTest::mouseClick(supprimer, Qt::LeftButton);
    EXPECT_EQ(dialogues->messages().back(), "          Supprimer le plan    b.pl   ?         ");
    EXPECT_TRUE(fs::exists(prog + "/b.pl"));
    dialogues->repondre(QMessageBox::Ok);
    QTest::mouseClick(supprimer, Qt::LeftButton);
    EXPECT_FALSE(fs::exists(prog + "/b.pl"));
    EXPECT_FALSE(fs::exists(prog + "/TVR_t_b.pl"));
    EXPECT_EQ(ordre(), "c.pl a.pl");
    EXPECT_EQ(readFile(fs::path(prog) / "Analyses.txt"),
              "a.pl\t" + c2 + "\r\nabsent.pl\t" + c1 + "\r\nc.pl\t" + c1 + "\r\n");
}

// Plan "P_" writes its trace into "TVR_t_P_.pl": no plan may take that
// name, and "Supprimer" of one plan never deletes another.
TEST_F(Fenetres, APlanNamedAsAnotherPlansTraceIsRefused) {
    const std::string c = corpus("trace", "trace.txt");
    nouveauPlan(c, "P_");
    ASSERT_TRUE(Form3->isVisible());
    QTest::mouseClick(findControl<QPushButton>(Form3, "Button2"), Qt::LeftButton);
    action("Fermer1")->trigger();
    writeFile(fs::path(prog) / "TVR_t_P_.pl", "$A1---- trace de P_\r\n");  // as a run of P_ leaves it

    dialogues->effacer();
    dialogues->choisirFichier(QString::fromStdString(c));
    action("Nouveau1")->trigger();
    ASSERT_TRUE(Form7->isVisible());
    auto* memo = findControl<QLineEdit>(Form7, "Memo1");
    for (const char* tape : {"TVR_t_P_", "tvr_T_P_"}) {
        SCOPED_TRACE(tape);
        dialogues->effacer();
        memo->selectAll();
        QTest::keyClicks(memo, tape);
        QTest::keyClick(memo, Qt::Key_Return);
        ASSERT_EQ(dialogues->appels.size(), 1u);
        EXPECT_EQ(dialogues->appels.back().titre, "Erreur de saisie");
        EXPECT_EQ(dialogues->appels.back().texte,
                  QString::fromUtf8("Le nom du plan d'analyse ne doit pas commencer par «\u00a0TVR_t_\u00a0» : "
                                    "«\u00a0%1.pl\u00a0» est le nom du fichier de trace du plan «\u00a0P_.pl\u00a0».")
                      .arg(QString::fromUtf8(tape)));
        EXPECT_TRUE(Form7->isVisible());
        EXPECT_EQ(memo->selectedText(), QString::fromUtf8(tape));
    }
    EXPECT_EQ(readFile(fs::path(prog) / "TVR_t_P_.pl"), "$A1---- trace de P_\r\n");
    EXPECT_EQ(readFile(fs::path(prog) / "Analyses.txt"), "P_.pl\t" + c + "\r\n");
    Form7->Button2Click();

    // A plan listed under that name (made before such names were refused)
    // outlives "Supprimer" of "P_.pl", and goes with its own.
    planExistant("TVR_t_P_.pl", c);
    writeFile(fs::path(prog) / "TVR_t_TVR_t_P_.pl", "trace");
    writeFile(fs::path(prog) / "Analyses.txt", "P_.pl\t" + c + "\r\nTVR_t_P_.pl\t" + c + "\r\n");
    action("Ouvrir1")->trigger();
    const auto supprimer = [this](const QString& nom) {
        const auto& lignes = Form12->lignes();
        const auto it = std::find_if(lignes.begin(), lignes.end(), [&](const auto& l) { return l.nomPlan == nom; });
        ASSERT_NE(it, lignes.end()) << nom.toStdString();
        findControl<QTableWidget>(Form12, "StringGrid1")->setCurrentCell(static_cast<int>(it - lignes.begin()) + 1, 0);
        dialogues->repondre(QMessageBox::Ok);
        QTest::mouseClick(findControl<QPushButton>(Form12, "Button3"), Qt::LeftButton);
    };
    supprimer("P_.pl");
    EXPECT_FALSE(fs::exists(prog + "/P_.pl"));
    EXPECT_TRUE(fs::exists(prog + "/TVR_t_P_.pl"));
    ASSERT_EQ(Form12->lignes().size(), 1u);
    supprimer("TVR_t_P_.pl");
    EXPECT_FALSE(fs::exists(prog + "/TVR_t_P_.pl"));
    EXPECT_FALSE(fs::exists(prog + "/TVR_t_TVR_t_P_.pl"));
    EXPECT_TRUE(Form12->lignes().empty());
}

TEST_F(Fenetres, ManyPlansAddRows) {
    std::string liste;
    const std::string c = corpus("n", "n.txt");
    for (int i = 0; i < 18; ++i) {
        const std::string nom = "p" + std::to_string(i) + ".pl";
        planExistant(nom, c);
        liste += nom + "\t" + c + "\r\n";
    }
    writeFile(fs::path(prog) / "Analyses.txt", liste);
    action("Ouvrir1")->trigger();
    EXPECT_EQ(findControl<QTableWidget>(Form12, "StringGrid1")->rowCount(), 19);
}

TEST_F(Fenetres, APlanFromElsewhereIsWorkedOnInTheProgramFolder) {
    const std::string c = corpus("ext", "ext.txt");
    fs::create_directories(fs::path(c).parent_path() / "&&_0");
    const std::string ailleurs = tmp.path("ailleurs/ext.pl");
    writeFile(ailleurs, tvr::testing::standardPlanText(fs::path(c).parent_path().string() + "/", "ext.txt"));
    writeFile(fs::path(prog) / "ext.pl", "ancien");

    action("Ouvrir1")->trigger();
    // Asked before replacing the plan of the same name: Cancel keeps it.
    dialogues->choisirFichier(QString::fromStdString(ailleurs));
    dialogues->repondre(QMessageBox::Cancel);
    Form12->Ouvrirunplandeversion4x1Click();
    // The file dialog opens where the plans are.
    EXPECT_EQ(dialogues->appels.front().genre, ScriptedDialogService::Appel::Ouvrir);
    EXPECT_EQ(dialogues->appels.front().texte, QString::fromStdString(prog));
    EXPECT_EQ(readFile(fs::path(prog) / "ext.pl"), "ancien");
    EXPECT_TRUE(Form12->isVisible());
    EXPECT_TRUE(session->PlanFerme);

    dialogues->choisirFichier(QString::fromStdString(ailleurs));
    dialogues->repondre(QMessageBox::Ok);
    findControl<QAction>(Form12, "Ouvrirunplandeversion4x1")->trigger();
    EXPECT_FALSE(Form12->isVisible());
    EXPECT_EQ(readFile(fs::path(prog) / "ext.pl"), readFile(ailleurs));
    EXPECT_EQ(session->PlanAnalyse.CheminPlan, prog + "/ext.pl");
    EXPECT_FALSE(session->PlanFerme);
    // The copy is listed as a plan created here is, once.
    EXPECT_EQ(readFile(fs::path(prog) / "Analyses.txt"), "ext.pl\t" + c + "\r\n");
    action("Fermer1")->trigger();
    action("Ouvrir1")->trigger();
    auto* grille = findControl<QTableWidget>(Form12, "StringGrid1");
    ASSERT_GE(grille->rowCount(), 2);
    EXPECT_EQ(grille->item(1, 0)->text(), "  ext.pl");
    EXPECT_EQ(grille->item(1, 1)->text(), "  ext.txt");
    dialogues->choisirFichier(QString::fromStdString(prog + "/ext.pl"));
    findControl<QAction>(Form12, "Ouvrirunplandeversion4x1")->trigger();
    EXPECT_FALSE(session->PlanFerme);
    EXPECT_EQ(readFile(fs::path(prog) / "Analyses.txt"), "ext.pl\t" + c + "\r\n");
}

// A plan file from elsewhere named as a plan's trace, or as the plan that
// each headless run writes anew, would be copied over that file: refused.
TEST_F(Fenetres, APlanFileNamedAsATraceOrAsTheHeadlessPlanIsNotOpened) {
    const std::string c = corpus("ext", "ext.txt");
    fs::create_directories(fs::path(c).parent_path() / "&&_0");
    writeFile(fs::path(prog) / "TVR_t_P_.pl", "trace");
    writeFile(fs::path(prog) / "tavelor-batch.pl", "plan du dernier passage sans fenêtre");
    action("Ouvrir1")->trigger();
    for (const char* nom : {"TVR_t_P_.pl", "tavelor-batch.pl"}) {
        SCOPED_TRACE(nom);
        const std::string ailleurs = tmp.path(std::string("ailleurs/") + nom);
        writeFile(ailleurs, tvr::testing::standardPlanText(fs::path(c).parent_path().string() + "/", "ext.txt"));
        dialogues->effacer();
        dialogues->choisirFichier(QString::fromStdString(ailleurs));
        Form12->Ouvrirunplandeversion4x1Click();
        ASSERT_EQ(dialogues->appels.size(), 2u);
        EXPECT_EQ(dialogues->appels.back().titre, "Erreur de saisie");
        EXPECT_TRUE(session->PlanFerme);
    }
    EXPECT_EQ(readFile(fs::path(prog) / "TVR_t_P_.pl"), "trace");
    EXPECT_EQ(readFile(fs::path(prog) / "tavelor-batch.pl"), "plan du dernier passage sans fenêtre");
}

TEST_F(Fenetres, SwitchingTheDictionaryLanguage) {
    const std::string c = corpus("lang", "lang.txt");
    planExistant("lang.pl", c);
    writeFile(fs::path(prog) / "Analyses.txt", "lang.pl\t" + c + "\r\n");
    ouvrirParLaListe(1);
    ASSERT_FALSE(session->PlanFerme);
    const std::string dossier = fs::path(c).parent_path().string() + "/";

    // The items are clicked: the menu ticks or unticks the item before its
    // handler runs.
    action("Fra")->trigger();  // the active language: nothing asked, still ticked
    EXPECT_TRUE(dialogues->messages().isEmpty());
    EXPECT_TRUE(action("Fra")->isChecked());

    dialogues->repondre(QMessageBox::Cancel);
    action("Ang")->trigger();
    EXPECT_EQ(
        dialogues->messages().back(),
        QString::fromUtf8("Utiliser les dictionnaires Anglais à la place des dictionnaires Français ?"));
    EXPECT_EQ(LireLangueActive(base).langue, QString::fromUtf8("Français"));
    EXPECT_TRUE(action("Fra")->isChecked());
    EXPECT_FALSE(action("Ang")->isChecked());

    dialogues->repondre(QMessageBox::Ok);
    action("Ang")->trigger();
    EXPECT_EQ(LireLangueActive(base).langue, "Anglais");
    EXPECT_TRUE(action("Ang")->isChecked());
    EXPECT_FALSE(action("Fra")->isChecked());
    EXPECT_EQ(etiquette("Label3")->text(), "Anglais");
    EXPECT_EQ(session->LangueDico, "Anglais");
    EXPECT_EQ(readFile(dossier + "Tvr_cle"), "en Tvr_cle");
    EXPECT_EQ(readFile(base + "/Tvr/Tvr_Français/Tvr_mo"), "Tvr_mo");

    // The corpus's keys edited in the keys editor: the question says that
    // the switch replaces them.
    writeFile(dossier + "Tvr_cle", "en Tvr_cle, clés du corpus");
    dialogues->repondre(QMessageBox::Cancel);
    action("Fra")->trigger();
    // Its guillemets stay with their words (no-break spaces).
    EXPECT_EQ(dialogues->messages().back(),
              QString::fromUtf8("Utiliser les dictionnaires Français à la place des dictionnaires "
                                "Anglais ?\n\nLes clés catégorielles du corpus, changées dans "
                                "«\u00A0Modification des clés catégorielles\u00A0», seront remplacées par "
                                "celles des dictionnaires Français."));
    EXPECT_EQ(readFile(dossier + "Tvr_cle"), "en Tvr_cle, clés du corpus");
    EXPECT_EQ(LireLangueActive(base).langue, "Anglais");

    // A stored set that lacks a file: refused, nothing moves.
    fs::remove(base + "/Tvr/Tvr_Français/Tvr_vr");
    dialogues->repondre(QMessageBox::Ok);
    action("Fra")->trigger();
    EXPECT_NE(dialogues->messages().back().indexOf("Tvr_vr est absent"), -1);
    EXPECT_EQ(LireLangueActive(base).langue, "Anglais");
    EXPECT_TRUE(action("Ang")->isChecked());
    EXPECT_FALSE(action("Fra")->isChecked());
    EXPECT_EQ(session->LangueDico, "Anglais");
}

// "Choix des dictionnaires" switched after the step A of an analysis: a
// run of steps C and D names the change before anything runs and offers
// step A; "Non" runs nothing, "Oui" ticks steps A and B and asks for the
// run again.
TEST_F(Fenetres, ADictionarySwitchIsNamedBeforeARunWithoutStepA) {
    const std::string c = corpus("lang", "lang.txt");
    const std::string chemin = planExistant("lang.pl", c);
    ASSERT_NO_FATAL_FAILURE(sansEtapesAB(chemin));
    const std::string dossier = fs::path(c).parent_path().string() + "/";
    writeFile(dossier + "&&_0/Tvr_dictionnaires_A", "Fran\xe7" "ais\r\n");
    writeFile(fs::path(prog) / "Analyses.txt", "lang.pl\t" + c + "\r\n");
    ouvrirParLaListe(1);
    ASSERT_FALSE(session->PlanFerme);
    auto* Form8 = findWindow<TForm8>("Form8");
    if (Form8->isVisible()) Form8->Button2Click();
    dialogues->repondre(QMessageBox::Ok);
    action("Ang")->trigger();
    ASSERT_EQ(LireLangueActive(base).langue, "Anglais");

    for (const QMessageBox::StandardButton reponse : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(reponse);
        action("AnalyserleCorpus1")->trigger();
        ASSERT_TRUE(Form8->isVisible());
        EXPECT_EQ(findControl<QLabel>(Form8, "Label6")->text(), "Anglais");
        dialogues->effacer();
        dialogues->repondre(reponse);
        QTest::mouseClick(findControl<QPushButton>(Form8, "Button1"), Qt::LeftButton);
        ASSERT_EQ(dialogues->messages().size(), 1) << dialogues->messages().join('|').toStdString();
        const std::string dit = dialogues->messages()[0].toStdString();
        for (const char* part : {"Les dictionnaires actifs sont les dictionnaires Anglais",
                                 "la dernière étape A de cette analyse a lu les dictionnaires Français",
                                 "Voulez-vous relancer l'analyse à partir de l'étape A ?"})
            EXPECT_NE(dit.find(part), std::string::npos) << part << "\n" << dit;
        EXPECT_EQ(dialogues->appels[0].icone, QMessageBox::Question);
        EXPECT_FALSE(session->AnalyseDemandee);
        EXPECT_NE(readFile(chemin).find(reponse == QMessageBox::Yes ? "ET 1 1 1 1" : "ET 0 0 1 1"),
                  std::string::npos);
        // "Oui": the confirmation of the run from step A.
        EXPECT_EQ(Form8->isVisible(), reponse == QMessageBox::Yes);
    }
    Form8->Button2Click();
}

// Keys changed in "Modification des clés catégorielles" after the step A
// of an analysis: a run of steps C and D names each change before anything
// runs and offers step A, as for a switch of set; "Non" runs nothing,
// "Oui" ticks steps A and B and asks for the run again.
TEST_F(Fenetres, ChangedKeysAreNamedBeforeARunWithoutStepA) {
    const std::string c = corpus("cles", "cles.txt");
    const std::string chemin = planExistant("cles.pl", c);
    ASSERT_NO_FATAL_FAILURE(sansEtapesAB(chemin));
    const std::string dossier = fs::path(c).parent_path().string() + "/";
    const std::string cles = "A 1 Adjectifs\r\nB 1 Adverbes\r\nN 1 Noms communs\r\n$";
    writeFile(dossier + "Tvr_cle", cles);
    fs::create_directories(dossier + "&&_0");
    ASSERT_TRUE(tvr::step_a_inputs::write(dossier + "&&_0", tvr::step_a_inputs::kKeys, cles));
    writeFile(fs::path(prog) / "Analyses.txt", "cles.pl\t" + c + "\r\n");
    ouvrirParLaListe(1);
    ASSERT_FALSE(session->PlanFerme);
    auto* Form8 = findWindow<TForm8>("Form8");
    if (Form8->isVisible()) Form8->Button2Click();

    // Adjectifs supplementary, Adverbes rejected, "Ok".
    action("Modifcles")->trigger();
    auto* Form34 = findWindow<TForm34>("Form34");
    ASSERT_TRUE(Form34->isVisible());
    QTest::mouseClick(Form34->groupe(0)->button(1), Qt::LeftButton);
    QTest::mouseClick(Form34->groupe(1)->button(2), Qt::LeftButton);
    QTest::mouseClick(findControl<QPushButton>(Form34, "Button1"), Qt::LeftButton);
    ASSERT_FALSE(Form34->isVisible());

    for (const QMessageBox::StandardButton reponse : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(reponse);
        action("AnalyserleCorpus1")->trigger();
        ASSERT_TRUE(Form8->isVisible());
        dialogues->effacer();
        dialogues->repondre(reponse);
        QTest::mouseClick(findControl<QPushButton>(Form8, "Button1"), Qt::LeftButton);
        ASSERT_EQ(dialogues->messages().size(), 1) << dialogues->messages().join('|').toStdString();
        const std::string dit = dialogues->messages()[0].toStdString();
        for (const char* part : {"Les clés catégorielles de ce corpus ne sont plus celles que la dernière étape A",
                                 "Adjectifs Supplémentaire (Analysée à l'étape A), Adverbes Rejetée (Analysée à "
                                 "l'étape A)",
                                 "Voulez-vous relancer l'analyse à partir de l'étape A ?"})
            EXPECT_NE(dit.find(part), std::string::npos) << part << "\n" << dit;
        EXPECT_EQ(dit.find("Noms communs"), std::string::npos) << dit;
        EXPECT_FALSE(session->AnalyseDemandee);
        EXPECT_NE(readFile(chemin).find(reponse == QMessageBox::Yes ? "ET 1 1 1 1" : "ET 0 0 1 1"),
                  std::string::npos);
        EXPECT_EQ(Form8->isVisible(), reponse == QMessageBox::Yes);
    }
    Form8->Button2Click();
}

// Another window runs an analysis of this corpus from this program folder
// (it holds both folders): "Choix des dictionnaires", from the menu or the
// list, is refused with the reason and moves nothing; the keys editor's
// "Ok" is refused with the reason and stays open with its choices. Once
// the run has ended, both are done.
TEST_F(Fenetres, TheSetAndTheKeysDoNotChangeUnderARun) {
    const std::string c = corpus("lang", "lang.txt");
    planExistant("lang.pl", c);
    writeFile(fs::path(prog) / "Analyses.txt", "lang.pl\t" + c + "\r\n");
    ouvrirParLaListe(1);
    ASSERT_FALSE(session->PlanFerme);
    auto* Form8 = findWindow<TForm8>("Form8");
    if (Form8->isVisible()) Form8->Button2Click();
    const std::string dossier = fs::path(c).parent_path().string() + "/";
    writeFile(dossier + "Tvr_cle", "A 1 Adjectifs\r\nB 1 Adverbes\r\nN 1 Noms communs\r\n$");
    const std::string clesAvant = readFile(dossier + "Tvr_cle");

    const int programmes = ::open(prog.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(programmes, 0);
    ASSERT_EQ(::flock(programmes, LOCK_EX | LOCK_NB), 0);
    const int analyse = tvr::run_mark::holdAnalysis(dossier);
    ASSERT_GE(analyse, 0);
    const QString refusDico = QString::fromUtf8(
        "Une analyse en cours utilise les dictionnaires Français : ils ne peuvent pas être changés avant la fin de "
        "cette analyse, dont l'étape A lirait les uns puis les autres. Changez-les quand elle sera finie.");
    dialogues->effacer();
    action("Ang")->trigger();
    EXPECT_EQ(dialogues->messages(), QStringList{refusDico});
    EXPECT_TRUE(action("Fra")->isChecked());
    EXPECT_FALSE(action("Ang")->isChecked());
    auto* liste = findControl<QComboBox>(form1, "Dico");
    liste->setFocus();
    dialogues->effacer();
    QTest::keyClick(liste, Qt::Key_Down);
    EXPECT_EQ(dialogues->messages(), QStringList{refusDico});
    EXPECT_EQ(liste->currentText(), QString::fromUtf8("Français"));
    EXPECT_EQ(LireLangueActive(base).langue, QString::fromUtf8("Français"));

    action("Modifcles")->trigger();
    auto* Form34 = findWindow<TForm34>("Form34");
    ASSERT_TRUE(Form34->isVisible());
    QTest::mouseClick(Form34->groupe(0)->button(2), Qt::LeftButton);
    dialogues->effacer();
    QTest::mouseClick(findControl<QPushButton>(Form34, "Button1"), Qt::LeftButton);
    ASSERT_EQ(dialogues->messages().size(), 1);
    EXPECT_TRUE(dialogues->messages()[0].startsWith(
        QString::fromUtf8("Une analyse en cours utilise les clés catégorielles de ce corpus : leurs modifications "
                          "ne peuvent pas être enregistrées avant la fin de cette analyse")))
        << dialogues->messages()[0].toStdString();
    EXPECT_TRUE(Form34->isVisible());
    EXPECT_TRUE(Form34->groupe(0)->button(2)->isChecked());
    EXPECT_EQ(readFile(dossier + "Tvr_cle"), clesAvant);

    // The run ends: the keys are saved, the set switched.
    ::close(analyse);
    ::close(programmes);
    dialogues->effacer();
    QTest::mouseClick(findControl<QPushButton>(Form34, "Button1"), Qt::LeftButton);
    EXPECT_TRUE(dialogues->messages().isEmpty()) << dialogues->messages().join('|').toStdString();
    EXPECT_FALSE(Form34->isVisible());
    EXPECT_NE(readFile(dossier + "Tvr_cle"), clesAvant);
    dialogues->repondre(QMessageBox::Ok);
    action("Ang")->trigger();
    EXPECT_EQ(LireLangueActive(base).langue, "Anglais");
}

// Two windows of the program on one base: the second switches the sets
// while the first shows its run confirmation. The first confirms with the
// set active when the run starts, and its own switch starts from that set.
TEST_F(Fenetres, TheSetSwitchedInAnotherWindowIsTheOneConfirmed) {
    const std::string c = corpus("lang", "lang.txt");
    const std::string chemin = planExistant("lang.pl", c);
    writeFile(fs::path(prog) / "Analyses.txt", "lang.pl\t" + c + "\r\n");
    ouvrirParLaListe(1);
    ASSERT_FALSE(session->PlanFerme);
    auto* Form8 = findWindow<TForm8>("Form8");
    action("AnalyserleCorpus1")->trigger();
    ASSERT_TRUE(Form8->isVisible());
    EXPECT_EQ(findControl<QLabel>(Form8, "Label6")->text(), QString::fromUtf8("Français"));
    int confirmations = 0;
    QObject::connect(Form8, &TForm8::runConfirmed, [&] { ++confirmations; });

    // The second program starts, as the first did, from the base folder.
    const fs::path courant = fs::current_path();
    fs::current_path(base);
    Session session2;
    {
        Tform1 autre(session2);
        autre.show();
        QApplication::processEvents();
        ASSERT_TRUE(autre.LirePlan(chemin));
        dialogues->repondre(QMessageBox::Ok);
        QAction* ang = findControl<QAction>(&autre, "Ang");
        ASSERT_TRUE(ang->isEnabled());
        ang->trigger();
        ASSERT_EQ(LireLangueActive(base).langue, "Anglais") << dialogues->messages().join('|').toStdString();
    }
    fs::current_path(courant);
    // The switch gave the corpus the test set's key list, which has no final
    // line: a list cut short would stop the run before it starts.
    for (const fs::path& cles : {fs::path(c).parent_path() / "Tvr_cle", fs::path(DossierSetActif(base)) / "Tvr_cle"})
        writeFile(cles, "A 1 Adjectifs\r\n$");

    // "OK" on the question shown before the switch: the set now active is
    // shown and asked for again; nothing runs yet.
    dialogues->effacer();
    QTest::mouseClick(findControl<QPushButton>(Form8, "Button1"), Qt::LeftButton);
    EXPECT_EQ(confirmations, 0);
    ASSERT_EQ(dialogues->messages().size(), 1);
    EXPECT_NE(dialogues->messages()[0].indexOf(QString::fromUtf8("Les dictionnaires actifs sont maintenant les "
                                                                "dictionnaires Anglais")),
              -1)
        << dialogues->messages()[0].toStdString();
    EXPECT_TRUE(Form8->isVisible());
    EXPECT_EQ(findControl<QLabel>(Form8, "Label6")->text(), "Anglais");
    sauverCapture("tavelor-confirmation-set-switched-elsewhere.png", Form8);
    dialogues->effacer();
    QTest::mouseClick(findControl<QPushButton>(Form8, "Button1"), Qt::LeftButton);
    EXPECT_EQ(confirmations, 1);
    EXPECT_TRUE(dialogues->messages().isEmpty()) << dialogues->messages().join(QChar(124)).toStdString();

    // While the run it confirmed goes on, this window's own switch is
    // refused; once it has ended, the switch asks from the set active now.
    dialogues->effacer();
    action("Fra")->trigger();
    ASSERT_EQ(dialogues->messages().size(), 1);
    EXPECT_TRUE(dialogues->messages()[0].startsWith(
        QString::fromUtf8("Une analyse en cours utilise les dictionnaires Anglais : ils ne peuvent pas être changés")))
        << dialogues->messages()[0].toStdString();
    EXPECT_EQ(LireLangueActive(base).langue, "Anglais");
    runner::unlockProgramFolder(prog);
    dialogues->repondre(QMessageBox::Cancel);
    action("Fra")->trigger();
    ASSERT_FALSE(dialogues->messages().isEmpty());
    EXPECT_EQ(dialogues->messages().back(),
              QString::fromUtf8("Utiliser les dictionnaires Français à la place des dictionnaires Anglais ?"));
    EXPECT_EQ(LireLangueActive(base).langue, "Anglais");
}

// The sets that the build lays out, switched from the menu to English and
// back: each switch moves every file of both sets, and the ticks, the label
// and the run confirmation say the language that is active.
class FenetresDictionnairesReels : public Fenetres {
protected:
    void poserDictionnaires() override {
        const fs::path construits = fs::path(std::getenv("TAVELOR_PROG_DIR")).parent_path();
        for (const auto& [de, vers] : {std::pair{construits / "Prog" / "Tvr", fs::path(DossierSetActif(base))},
                                       std::pair{construits / "Tvr_Anglais",
                                                 fs::path(DossierSetStocke(base, QStringLiteral("Anglais")))}}) {
            ASSERT_TRUE(fs::is_regular_file(de / "Tvr_type")) << "the build has no set in " << de;
            fs::create_directories(vers);
            fs::copy(de, vers, fs::copy_options::recursive);
        }
        francais = octetsDuSet(DossierSetActif(base));
        anglais = octetsDuSet(DossierSetStocke(base, QStringLiteral("Anglais")));
    }
    // The thirteen files of a set, Tvr_type first; "absent" for a missing one.
    static std::vector<std::string> octetsDuSet(const std::string& dossier) {
        std::vector<std::string> octets;
        for (const char* f : kFichiersDico) {
            const fs::path p = fs::path(dossier) / f;
            octets.push_back(fs::is_regular_file(p) ? readFile(p) : "absent");
        }
        return octets;
    }
    QString langueDeLaConfirmation() {
        action("AnalyserleCorpus1")->trigger();
        auto* Form8 = findWindow<TForm8>("Form8");
        const QString langue = findControl<QLabel>(Form8, "Label6")->text();
        Form8->close();
        return langue;
    }
    std::vector<std::string> francais, anglais;
};

TEST_F(FenetresDictionnairesReels, FrenchToEnglishAndBack) {
    const std::string c = corpus("lang", "lang.txt");
    planExistant("lang.pl", c);
    writeFile(fs::path(c).parent_path() / "&&_0" / "C2_Profp.121", "");  // no launch offer on opening
    writeFile(fs::path(prog) / "Analyses.txt", "lang.pl\t" + c + "\r\n");
    ouvrirParLaListe(1);
    ASSERT_FALSE(session->PlanFerme);
    ASSERT_EQ(LireLangueActive(base).langue, QString::fromUtf8("Français"));
    ASSERT_EQ(francais.front(), "Fran\xe7"
                                "ais\r\n");
    const std::string cles = fs::path(c).parent_path().string() + "/Tvr_cle";
    const std::string stockeFr = DossierSetStocke(base, QString::fromUtf8("Français"));
    const std::string stockeEn = DossierSetStocke(base, QStringLiteral("Anglais"));

    struct Pas {
        const char* item;
        const char* langue;
        const char* question;
    };
    const Pas pas[] = {
        {"Ang", "Anglais", "Utiliser les dictionnaires Anglais à la place des dictionnaires Français ?"},
        {"Fra", "Français", "Utiliser les dictionnaires Français à la place des dictionnaires Anglais ?"},
    };
    for (const Pas& p : pas) {
        SCOPED_TRACE(p.langue);
        const bool versAnglais = std::string(p.item) == "Ang";
        dialogues->effacer();
        dialogues->repondre(QMessageBox::Ok);
        action(p.item)->trigger();
        EXPECT_EQ(dialogues->messages(), QStringList{QString::fromUtf8(p.question)});
        EXPECT_EQ(LireLangueActive(base).langue, QString::fromUtf8(p.langue));
        // Both sets whole, each where it belongs.
        EXPECT_EQ(octetsDuSet(DossierSetActif(base)), versAnglais ? anglais : francais);
        EXPECT_EQ(octetsDuSet(versAnglais ? stockeFr : stockeEn), versAnglais ? francais : anglais);
        EXPECT_EQ(readFile(cles), versAnglais ? anglais[5] : francais[5]);
        // One tick, the active language's, and the windows say it.
        for (const char* item : {"Fra", "Ang"})
            EXPECT_EQ(action(item)->isChecked(), std::string(item) == p.item) << item;
        EXPECT_EQ(session->LangueDico, QString::fromUtf8(p.langue));
        EXPECT_EQ(etiquette("Label3")->text(), QString::fromUtf8(p.langue));
        EXPECT_EQ(langueDeLaConfirmation(), QString::fromUtf8(p.langue));
        if (versAnglais) {
            findControl<QMenu>(form1, "ChDico")->popup(form1->mapToGlobal(QPoint(200, 40)));
            sauverCapture("tavelor-dictionnaires-anglais.png", findControl<QMenu>(form1, "ChDico"));
            findControl<QMenu>(form1, "ChDico")->close();
        }
    }
}

TEST_F(Fenetres, AboutBoxAndSizes) {
    EXPECT_EQ(F2->size(), QSize(768, 563));
    EXPECT_TRUE(F2->windowTitle().isEmpty());
    EXPECT_EQ(Form11->size(), QSize(459, 245));
    EXPECT_EQ(Form11->windowTitle(), "Tavelor 4.6 Scolvane  - A propos du corpus");
    EXPECT_EQ(Form12->centralWidget()->size(), QSize(605, 462));
    EXPECT_EQ(findControl<QTableWidget>(Form12, "StringGrid1")->size(), QSize(585, 361));
    const auto* image = F2->findChild<QLabel*>("Image1");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixmap().size(), QSize(281, 373));
    EXPECT_FALSE(etiquette("Image1")->pixmap().isNull());
    EXPECT_FALSE(etiquette("Image3")->pixmap().isNull());
    sauverCapture("tavelor-a-propos.png", F2);
}

// A plan opened from the list, with the parameter forms of the main window.
class FenetresPlanOuvert : public Fenetres {
protected:
    void SetUp() override {
        Fenetres::SetUp();
        c = corpus("enquete", "enquete.txt");
        plan = planExistant("enquete.pl", c);
        writeFile(fs::path(c).parent_path() / "&&_0" / "plan.txt", "d\r\n");
        writeFile(fs::path(c).parent_path() / "&&_0" / "C2_Profp.121",
                  "");  // results: no launch offer on opening
        writeFile(fs::path(prog) / "Analyses.txt", "enquete.pl\t" + c + "\r\n");
        ouvrirParLaListe(1);
        ASSERT_FALSE(session->PlanFerme);
        texteAvant = readFile(plan);
        Form4 = findWindow<TForm4>("Form4");
        Form5 = findWindow<TForm5>("Form5");
        Form8 = findWindow<TForm8>("Form8");
        dialogues->effacer();
    }
    // "Paramétrage" open with a change not saved.
    void formulaireModifie() {
        action("Paramtrage1")->trigger();
        ASSERT_TRUE(Form5->isVisible());
        findControl<QCheckBox>(Form5, "Lemme")->click();
        ASSERT_TRUE(Form5->Modifie());
    }
    std::string c, plan, texteAvant;
    TForm4* Form4 = nullptr;
    TForm5* Form5 = nullptr;
    TForm8* Form8 = nullptr;
};

TEST_F(FenetresPlanOuvert, ClosingThePlanClosesAModifiedFormWhichAsksFirst) {
    struct Cas {
        QMessageBox::StandardButton reponse;
        bool enregistre;
    };
    for (const Cas cas : {Cas{QMessageBox::Cancel, false}, Cas{QMessageBox::Ok, true}}) {
        if (session->PlanFerme) ouvrirParLaListe(1);
        writeFile(plan, texteAvant);
        dialogues->effacer();
        formulaireModifie();
        dialogues->repondre(cas.reponse);
        QCloseEvent fermeture;  // the main window's close box
        QApplication::sendEvent(form1.get(), &fermeture);
        EXPECT_FALSE(fermeture.isAccepted());
        EXPECT_EQ(dialogues->messages(), QStringList{QString::fromUtf8(param::kQuestionEnregistrer)});
        EXPECT_FALSE(Form5->isVisible());
        EXPECT_TRUE(session->PlanFerme);
        EXPECT_FALSE(Form8->isVisible());  // no launch offer on closing
        const std::string texte = readFile(plan);
        EXPECT_EQ(texte != texteAvant, cas.enregistre);
        // The plan keeps its corpus folder on its first line either way.
        EXPECT_EQ(texte.substr(0, texte.find("\r\n")), fs::path(c).parent_path().string() + "/");
    }
}

TEST_F(FenetresPlanOuvert, AFormLeftOpenNeverWritesAClosedPlan) {
    for (bool expert : {false, true}) {
        if (session->PlanFerme) ouvrirParLaListe(1);
        dialogues->effacer();
        if (expert) {
            action("Paramtrageexpert1")->trigger();
            ASSERT_TRUE(Form4->isVisible());
            Form4->Param("B14")->setText("9");
        } else {
            formulaireModifie();
        }
        // The plan is closed behind the form (as the old close box did).
        session->PlanAnalyse.DossierCorpus.clear();
        dialogues->repondre(QMessageBox::Ok);
        if (expert)
            Form4->Button1Click();
        else
            Form5->Button1Click();
        EXPECT_EQ(readFile(plan), texteAvant) << expert;
        EXPECT_FALSE(Form8->isVisible()) << expert;
        EXPECT_EQ(dialogues->messages().back(), QString::fromUtf8(kMessageAucunPlan)) << expert;
        EXPECT_FALSE((expert ? static_cast<QWidget*>(Form4) : Form5)->isVisible());
        session->PlanFerme = true;
        form1->Fermer1Click();
    }
}

// The expert form left open with an edit while the simplified form saves
// another setting: coming back to it, or closing it, asks which values to
// keep; taking the plan's shows the plan as saved and writes nothing.
TEST_F(FenetresPlanOuvert, TheExpertFormNeverOverwritesWhatTheSimplifiedFormSaved) {
    for (const bool revenir : {true, false}) {
        SCOPED_TRACE(revenir ? "back to the form, then Ok" : "its close box");
        if (!session->PlanFerme) action("Fermer1")->trigger();
        writeFile(plan, texteAvant);
        ouvrirParLaListe(1);
        ASSERT_EQ(session->PlanAnalyse.B31, 10);

        action("Paramtrageexpert1")->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form4));
        QLineEdit* b31 = Form4->Param("B31");
        QTest::mouseClick(b31, Qt::LeftButton);
        QTest::keyClicks(b31, "12");
        ASSERT_EQ(b31->text(), "12");
        ASSERT_TRUE(Form4->Modifie());

        // "Paramétrage": a simple classification, saved.
        action("Paramtrage1")->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form5));
        QTest::mouseClick(findControl<QRadioButton>(Form5, "CSE"), Qt::LeftButton);
        dialogues->effacer();
        dialogues->repondre(QMessageBox::Ok);
        QTest::mouseClick(findControl<QPushButton>(Form5, "Button1"), Qt::LeftButton);
        ASSERT_EQ(dialogues->messages(), QStringList{QString::fromUtf8(param::kQuestionEnregistrer)});
        ASSERT_FALSE(Form5->isVisible());
        const std::string simple = readFile(plan);
        ASSERT_NE(simple, texteAvant);
        QTest::mouseClick(findControl<QPushButton>(Form8, "Button2"), Qt::LeftButton);

        dialogues->effacer();
        dialogues->repondre(QMessageBox::No);  // the plan's values
        if (revenir) {
            Form4->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(Form4));
            // The fields show the plan as the simplified form saved it.
            for (const char* p : {"B21", "B22", "B31"}) {
                EXPECT_EQ(Form4->Param(p)->text().toStdString(),
                          param::TexteDuPlan(param::Parametres()[static_cast<std::size_t>(param::IndexParametre(p))],
                                             session->PlanAnalyse))
                    << p;
            }
            EXPECT_FALSE(Form4->Modifie());
            QTest::mouseClick(findControl<QPushButton>(Form4, "Button1"), Qt::LeftButton);
        } else {
            ASSERT_TRUE(Form4->close());
        }
        EXPECT_EQ(dialogues->messages(), QStringList{QString::fromUtf8(kQuestionPlanChange)});
        EXPECT_FALSE(Form4->isVisible());
        EXPECT_EQ(readFile(plan), simple);
        EXPECT_FALSE(Form8->isVisible());
    }
}

// The field that each form edits in the tests below.
struct ChampEdite {
    bool expert;
    const char* champ;  // the field in the form
    const char* avant;
    const char* tape;
    int PlanAnalyse::*valeur;
};
const ChampEdite kChampsEdites[] = {
    {true, "B31", "10", "12", &PlanAnalyse::B31},
    // "Nombre d'occurrences par u.c.e."
    {false, "ParamB16", "25", "15", &PlanAnalyse::B16},
};

class FormulairesEtPlan : public FenetresPlanOuvert {
protected:
    // The plan file as another program leaves it, changed by `f`.
    void changerLeFichier(const std::function<void(PlanAnalyse&)>& f) {
        auto p = PlanEnregistre(plan);
        ASSERT_TRUE(p);
        f(*p);
        writeFile(plan, tvr::testing::planText(*p));
    }
    // The plan opened with B16 = 25.
    void ouvrirLePlan() {
        if (!session->PlanFerme) action("Fermer1")->trigger();
        writeFile(plan, texteAvant);
        changerLeFichier([](PlanAnalyse& p) { p.B16 = 25; });
        ouvrirParLaListe(1);
        ASSERT_FALSE(session->PlanFerme);
        dialogues->effacer();
    }
    FormeParametrage* montrer(const ChampEdite& c) {
        action(c.expert ? "Paramtrageexpert1" : "Paramtrage1")->trigger();
        FormeParametrage* f = c.expert ? static_cast<FormeParametrage*>(Form4) : Form5;
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }
    QLineEdit* champ(const ChampEdite& c) {
        return c.expert ? Form4->Param(c.champ) : findControl<QLineEdit>(Form5, c.champ);
    }
    // The user selects the field's value and types another.
    void taper(const ChampEdite& c) {
        QLineEdit* f = champ(c);
        QTest::mouseDClick(f, Qt::LeftButton);
        QTest::keyClicks(f, c.tape);
        ASSERT_EQ(f->text(), c.tape);
    }
    // A click on the main window, then on the form again.
    void allerEtRevenir(QWidget* forme, const std::function<void()>& entreDeux = {}) {
        form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
        if (entreDeux) entreDeux();
        forme->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(forme));
    }
    int valeurDuFichier(const ChampEdite& c) {
        const auto p = PlanEnregistre(plan);
        return p ? (*p).*(c.valeur) : -1;
    }
};

// Coming back to a form from the main window keeps what the user typed, and
// "Ok" saves it.
TEST_F(FormulairesEtPlan, ComingBackKeepsWhatTheUserTyped) {
    for (const ChampEdite& c : kChampsEdites) {
        SCOPED_TRACE(c.champ);
        ouvrirLePlan();
        FormeParametrage* f = montrer(c);
        ASSERT_EQ(champ(c)->text(), c.avant);
        taper(c);
        allerEtRevenir(f);
        allerEtRevenir(f);
        EXPECT_EQ(champ(c)->text(), c.tape);
        EXPECT_TRUE(f->Modifie());
        EXPECT_TRUE(dialogues->messages().isEmpty()) << dialogues->messages().join('|').toStdString();
        if (c.expert) sauverCapture("parametrage-expert-revenu.png", f);

        dialogues->repondre(QMessageBox::Ok);
        QTest::mouseClick(findControl<QPushButton>(f, "Button1"), Qt::LeftButton);
        EXPECT_EQ(dialogues->messages(), QStringList{QString::fromUtf8(param::kQuestionEnregistrer)});
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(valeurDuFichier(c), std::stoi(c.tape));
        EXPECT_EQ(session->PlanAnalyse.*(c.valeur), std::stoi(c.tape));
        EXPECT_TRUE(Form8->isVisible());
        Form8->close();
    }
}

// The plan file changed by another program while the user was elsewhere:
// a form without edits shows it; a form with edits asks which to keep.
TEST_F(FormulairesEtPlan, APlanChangedOnDiskIsShownOrAskedAbout) {
    struct Cas {
        bool edite;
        QMessageBox::StandardButton reponse;  // to the question, when asked
    };
    const Cas cas[] = {{false, QMessageBox::NoButton}, {true, QMessageBox::Yes}, {true, QMessageBox::No}};
    for (const ChampEdite& c : kChampsEdites) {
        for (const Cas& k : cas) {
            SCOPED_TRACE(std::string(c.champ) + (k.edite ? " edited, " : " not edited, ") +
                         (k.reponse == QMessageBox::Yes ? "keep" : "take the file"));
            ouvrirLePlan();
            FormeParametrage* f = montrer(c);
            if (k.edite) taper(c);
            // The other program sets the field to 7 and A31, which the
            // simplified form does not show, to 3.
            if (k.edite) dialogues->repondre(k.reponse);
            allerEtRevenir(f, [&] {
                changerLeFichier([&](PlanAnalyse& p) {
                    p.*(c.valeur) = 7;
                    p.A31 = 3;
                });
            });
            const QStringList question =
                k.edite ? QStringList{QString::fromUtf8(kQuestionPlanChange)} : QStringList{};
            EXPECT_EQ(dialogues->messages(), question);
            const bool garde = k.reponse == QMessageBox::Yes;
            EXPECT_EQ(champ(c)->text(), garde ? QString::fromLatin1(c.tape) : QStringLiteral("7"));
            EXPECT_EQ(f->Modifie(), garde);
            if (c.expert) {
                EXPECT_EQ(Form4->Param("A31")->text(), garde ? "1" : "3");
            }
            // Asked once: coming back again asks nothing more.
            allerEtRevenir(f);
            EXPECT_EQ(dialogues->messages(), question);
            if (!c.expert && k.edite && garde) sauverCapture("parametrage-simplifie-garde.png", f);

            dialogues->effacer();
            if (garde) dialogues->repondre(QMessageBox::Ok);
            QTest::mouseClick(findControl<QPushButton>(f, "Button1"), Qt::LeftButton);
            EXPECT_FALSE(f->isVisible());
            const auto enregistre = PlanEnregistre(plan);
            ASSERT_TRUE(enregistre);
            if (garde) {
                // The form's values are saved; what it does not show comes
                // from the file.
                EXPECT_EQ(dialogues->messages(), QStringList{QString::fromUtf8(param::kQuestionEnregistrer)});
                EXPECT_EQ(valeurDuFichier(c), std::stoi(c.tape));
                EXPECT_EQ(enregistre->A31, c.expert ? 1 : 3);
                Form8->close();
            } else {
                // Nothing to save: the file stays as the other program left it.
                EXPECT_TRUE(dialogues->messages().isEmpty()) << dialogues->messages().join('|').toStdString();
                EXPECT_EQ(valeurDuFichier(c), 7);
                EXPECT_EQ(enregistre->A31, 3);
            }
            EXPECT_EQ(session->PlanAnalyse.A31, enregistre->A31);
        }
    }
}

// Another Tavelor window saved the plan (the concordances ticked, A31 set)
// while this one had no form open: "Paramétrage" then shows the plan as its
// file holds it, and a change of another field saved there keeps what the
// other window saved.
TEST_F(FormulairesEtPlan, AFormShowsThePlanAnotherWindowSavedAndKeepsIt) {
    for (const ChampEdite& c : kChampsEdites) {
        SCOPED_TRACE(c.champ);
        ouvrirLePlan();
        changerLeFichier([](PlanAnalyse& p) {
            p.OperationD4 = 1;
            p.A31 = 3;
        });
        FormeParametrage* f = montrer(c);
        if (c.expert) {
            EXPECT_EQ(Form4->Param("A31")->text(), "3");
        } else {
            EXPECT_TRUE(findControl<QCheckBox>(Form5, "CheckD4")->isChecked());
        }
        taper(c);
        dialogues->repondre(QMessageBox::Ok);
        QTest::mouseClick(findControl<QPushButton>(f, "Button1"), Qt::LeftButton);
        EXPECT_EQ(dialogues->messages(), QStringList{QString::fromUtf8(param::kQuestionEnregistrer)});
        EXPECT_FALSE(f->isVisible());
        const auto enregistre = PlanEnregistre(plan);
        ASSERT_TRUE(enregistre);
        EXPECT_EQ(valeurDuFichier(c), std::stoi(c.tape));
        EXPECT_EQ(enregistre->OperationD4, 1);
        EXPECT_EQ(enregistre->A31, 3);
        Form8->close();
    }
}

// The file saved by another program just as the form saves (after it was
// compared, while the question of the save was up): the form says so and
// the user chooses, as in an editor: "Oui" writes the form's values over
// the file's (what the form does not show stays the file's), "Non" shows
// the plan as the file holds it and saves nothing, "Annuler" goes back to
// the form with its edits and saves nothing.
TEST_F(FormulairesEtPlan, ASaveOverAFileChangedMeanwhileLetsTheUserChoose) {
    // The other program saves when the question of the save comes.
    class EnregistreAilleurs : public ScriptedDialogService {
    public:
        std::function<void()> ailleurs;
        QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icone, const QString& titre,
                                            const QString& texte, QMessageBox::StandardButtons boutons,
                                            QMessageBox::StandardButton defaut) override {
            if (texte == QString::fromUtf8(param::kQuestionEnregistrer) && ailleurs) ailleurs();
            return ScriptedDialogService::message(parent, icone, titre, texte, boutons, defaut);
        }
    };
    dialogues.reset();
    auto* boites = new EnregistreAilleurs;
    dialogues.reset(boites);
    for (const ChampEdite& c : kChampsEdites) {
        for (const auto choix : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
            SCOPED_TRACE(std::string(c.champ) + " " + std::to_string(static_cast<int>(choix)));
            ouvrirLePlan();
            FormeParametrage* f = montrer(c);
            taper(c);
            boites->ailleurs = [&] {
                changerLeFichier([](PlanAnalyse& p) { p.A31 = 3; });
                boites->ailleurs = nullptr;
            };
            boites->repondre(QMessageBox::Ok);
            boites->repondre(choix);
            QTest::mouseClick(findControl<QPushButton>(f, "Button1"), Qt::LeftButton);
            EXPECT_EQ(boites->messages(), (QStringList{QString::fromUtf8(param::kQuestionEnregistrer),
                                                       QString::fromUtf8(kQuestionPlanModifieAilleurs)}));
            const auto enregistre = PlanEnregistre(plan);
            ASSERT_TRUE(enregistre);
            // "Oui" writes what the expert form shows, A31 included.
            EXPECT_EQ(enregistre->A31, choix == QMessageBox::Yes && c.expert ? 1 : 3);
            EXPECT_EQ(valeurDuFichier(c), choix == QMessageBox::Yes ? std::stoi(c.tape) : std::stoi(c.avant));
            EXPECT_EQ(f->isVisible(), choix != QMessageBox::Yes);
            if (choix == QMessageBox::No) {
                EXPECT_EQ(champ(c)->text(), c.avant);
                EXPECT_FALSE(f->Modifie());
                if (c.expert) {
                    EXPECT_EQ(Form4->Param("A31")->text(), "3");
                }
            }
            if (choix == QMessageBox::Cancel) {
                EXPECT_EQ(champ(c)->text(), c.tape);
                EXPECT_TRUE(f->Modifie());
            }
            if (f->isVisible()) {
                boites->effacer();
                QTest::mouseClick(findControl<QPushButton>(f, "Button2"), Qt::LeftButton);
            }
            Form8->close();
            boites->effacer();
        }
    }
}

TEST_F(FenetresPlanOuvert, TheLaunchConfirmationRefusesAPlanWithoutCorpusFolder) {
    QSignalSpy lancements(Form8, &TForm8::runConfirmed);
    form1->Fermer1Click();
    form1->AnalyserleCorpus1Click();
    Form8->Button1Click();
    EXPECT_EQ(lancements.count(), 0);
    EXPECT_EQ(dialogues->messages(), QStringList{QString::fromUtf8(kMessageLancementSansPlan)});
    EXPECT_FALSE(fs::exists(prog + "/enquete.txtRAPPORT"));
}

TEST_F(FenetresPlanOuvert, QuitterWithAModifiedFormAsksFirst) {
    formulaireModifie();
    dialogues->repondre(QMessageBox::Ok);
    form1->Quitter1Click();
    EXPECT_EQ(dialogues->messages(), QStringList{QString::fromUtf8(param::kQuestionEnregistrer)});
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_FALSE(form1->isVisible());
    EXPECT_NE(readFile(plan), texteAvant);
}

TEST_F(FenetresPlanOuvert, TheHiddenCommandsAreReachable) {
    EXPECT_TRUE(actif(action("Paramtrageexpert1")));
    EXPECT_TRUE(actif(action("Modifcles")));
    EXPECT_TRUE(findControl<QMenu>(form1, "ChDico")->isEnabled());
    // The English set that the build installs can be chosen; a language with
    // no installed set cannot.
    EXPECT_TRUE(actif(action("Ang")));
    EXPECT_FALSE(actif(action("Ita")));
    EXPECT_FALSE(actif(action("Esp")));

    auto* analyse = findControl<QMenu>(form1, "Analyse1");
    analyse->popup(form1->mapToGlobal(QPoint(60, 0)));
    sauverCapture("tavelor-menu-analyse.png", analyse);
    auto* langues = findControl<QMenu>(form1, "ChDico");
    langues->popup(form1->mapToGlobal(QPoint(260, 120)));
    sauverCapture("tavelor-choix-des-dictionnaires.png", langues);
    langues->hide();
    analyse->hide();

    action("Paramtrageexpert1")->trigger();
    EXPECT_TRUE(Form4->isVisible());
    sauverCapture("tavelor-parametrage-expert.png", Form4);
    Form4->Button2Click();

    writeFile(fs::path(c).parent_path() / "Tvr_cle",
              "a 1 Adjectifs\r\nn 1 Noms communs\r\nv 2 Verbes\r\nr 0 Mots outils\r\n$");
    action("Modifcles")->trigger();
    auto* Form34 = findWindow<TForm34>("Form34");
    EXPECT_TRUE(Form34->isVisible());
    sauverCapture("tavelor-cles-categorielles.png", Form34);
    Form34->hide();
}

TEST_F(Fenetres, TheListOfPlansIsCentredFitsAndAnswersTheKeys) {
    const std::string c = corpus("un", "un.txt");
    planExistant("un.pl", c);
    writeFile(fs::path(prog) / "Analyses.txt", "un.pl\t" + c + "\r\n");
    action("Ouvrir1")->trigger();
    ASSERT_TRUE(Form12->isVisible());
    const QPoint milieu = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((Form12->frameGeometry().center() - milieu).manhattanLength(), 4);

    auto* grille = findControl<QTableWidget>(Form12, "StringGrid1");
    EXPECT_EQ(grille->rowCount(), 18);
    EXPECT_FALSE(grille->verticalScrollBar()->isVisible());
    auto* entete = findControl<QPushButton>(Form12, "Button7");
    EXPECT_GE(entete->width(), entete->fontMetrics().horizontalAdvance(entete->text()) + 12);
    EXPECT_LE(entete->geometry().right(), grille->geometry().right());
    sauverCapture("tavelor-liste-des-plans.png", Form12);

    QTest::keyClick(grille, Qt::Key_Escape);
    EXPECT_FALSE(Form12->isVisible());
    EXPECT_TRUE(session->PlanFerme);

    action("Ouvrir1")->trigger();
    grille->setCurrentCell(1, 0);
    QTest::keyClick(grille, Qt::Key_Return);
    EXPECT_FALSE(Form12->isVisible());
    EXPECT_FALSE(session->PlanFerme);
    EXPECT_EQ(session->PlanAnalyse.FichierPlan, "un.pl");
}
