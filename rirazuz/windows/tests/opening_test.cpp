// Opening a treatment of the real result folders: the open treatment, the
// menus and tool buttons enabled by the files present, the Résumé, the
// in-memory corpus, the header line, the editor's starts.
#include "viewer_testing.h"

#include "rirazuz/windows/shell/progress_window.h"
#include "rirazuz/windows/shell/resume_window.h"
#include "rirazuz/windows/shell/synthesis_page.h"
#include "rirazuz/core/text_lines.h"
#include "widgets/window_text.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QTest>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

#include <filesystem>
#include <functional>
#include <fstream>
#include "tests/support/temp_folder.h"

namespace {

using rirazuz::Genre;

const char* const kVues[] = {"PrsencesSignificatives1",
                             "AbsencesSignificatives1",
                             "Clscatgorielles1",
                             "UceCaractristiques1",
                             "segmentsRpts1",
                             "AFC1",
                             "CDH1",
                             "CAH1",
                             "Secteurs1",
                             "FormesComplte1",
                             "FormesRduites1",
                             "Texte1"};

std::string enabled(const Visionneuse& v, bool (Visionneuse::*actif)(const char*) const) {
    std::string s;
    for (const char* a : kVues) s += (v.*actif)(a) ? '1' : '0';
    return s;
}

class Ouverture : public Visionneuse {
public:
    using Visionneuse::actif;
};

TEST_F(Ouverture, DoubleClassificationOfTheStandardPlan) {
    openTreatment121();
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Traitement 121"));
    EXPECT_FALSE(liste()->isVisible());
    EXPECT_FALSE(findControl<QWidget>(fenetre.get(), "Panel3")->isVisible());
    EXPECT_EQ(fenetre->size(), QSize(800, 636));

    // Every view has its files in the standard plan's results.
    EXPECT_EQ(enabled(*this, &Ouverture::actif), "111111111111");
    for (const char* m : {"Fichier1", "Dictionnaires1", "ProfilsClasses1", "Graphiques1", "Lancerredigel2"}) {
        EXPECT_TRUE(visible(m)) << m;
        EXPECT_TRUE(actif(m)) << m;
    }
    for (const char* b : {"ToolButton4", "ToolButton5", "ToolButton6", "ToolButton8", "ToolButton9",
                          "ToolButton10", "ToolButton11"})
        EXPECT_TRUE(actif(b)) << b;
    EXPECT_FALSE(actif("ToolButton1"));
    EXPECT_FALSE(actif("ToolButton3"));
    // Items that no operation shows stay hidden.
    for (const char* a : {"Rsum1", "Imprimer1", "Rapportrsum2", "Rapportdtaill2", "ChangerdeRpertoire1",
                          "Fermertout1", "Test1", "Voirlarchivegraphique1", "N1", "Synthse1"})
        EXPECT_FALSE(visible(a)) << a;
    EXPECT_FALSE(actif("Archive1"));
    // The views that the main window's form leaves without an item have one,
    // shown in the place of the form and enabled by their files.
    for (const char* a :
         {"FormesRduites1", "AbsencesSignificatives1", "Clscatgorielles1", "segmentsRpts1", "Secteurs1"})
        EXPECT_TRUE(visible(a) && actif(a)) << a;

    // The open treatment.
    const auto& t = session->traitement;
    ASSERT_TRUE(t);
    EXPECT_EQ(t->identifiant, "121");
    EXPECT_EQ(t->genre, Genre::Double);
    EXPECT_TRUE(t->estClassification);
    EXPECT_EQ(t->dossierAnalyse, corpus);
    EXPECT_EQ(t->fichierProfils, corpus + "&&_0/C2_PROFp.121");
    const auto row = rirazuz::lireTraitement(corpus + "&&_0/", Genre::Double, "121");
    ASSERT_TRUE(row && row->nombreClasses);
    EXPECT_EQ(t->nombreClasses, *row->nombreClasses);
    EXPECT_GE(t->nombreClasses, 2);
    ASSERT_TRUE(t->classes);
    EXPECT_EQ(static_cast<int>(t->classes->classes.size()), t->nombreClasses);
    ASSERT_TRUE(t->corpus);
    EXPECT_EQ(static_cast<long long>(t->toutesUce().size()), *rirazuz::parseInteger(t->totalUce));
    EXPECT_TRUE(std::filesystem::is_directory(corpus + "Archive"));

    // The page's header line and treatment text.
    EXPECT_EQ(findControl<QLineEdit>(fenetre.get(), "Desc")->text(), QStringLiteral("1.2.1"));
    const QString ligne = findControl<QLabel>(fenetre.get(), "Fichier")->text();
    EXPECT_TRUE(ligne.startsWith(QStringLiteral("Corpus : corpus.txt; taille : 168 Ko; analyse faite le : ")))
        << ligne.toStdString();
    saveScreenshot("rirazuz_main_open.png", fenetre.get());

    // The Résumé.
    TResume* r = fenetre->resume();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->windowTitle(), QString::fromStdString("Resume " + corpus));
    EXPECT_EQ(findControl<QLabel>(r, "Label1")->text(), QStringLiteral("TRAITEMENT"));
    EXPECT_EQ(findControl<QLineEdit>(r, "Desc")->text(), QStringLiteral("1.2.1"));
    EXPECT_EQ(findControl<QLineEdit>(r, "Type")->text(),
              QStringLiteral("dendrogrammes de la classification double"));
    EXPECT_TRUE(findControl<QLineEdit>(r, "Date")->text().startsWith(QStringLiteral("Du ")));
    const QString pourcentage = findControl<QLineEdit>(r, "nbClasses")->text();
    EXPECT_TRUE(pourcentage.startsWith(QString::fromUtf8("Pourcentage des UCE classées : ")))
        << pourcentage.toStdString();
    EXPECT_TRUE(pourcentage.endsWith(QLatin1Char('%')));
    fenetre->Rsum1Click();
    EXPECT_TRUE(r->isVisible());
    saveScreenshot("rirazuz_resume.png", r);
}

TEST_F(Ouverture, CrossSortLeavesTheDescendingTreesOut) {
    init("*doc_", "v");
    demarrer();
    EXPECT_EQ(colonne(0), std::vector<std::string>{"$doc_"});
    ouvrir();
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Traitement $doc_"));
    EXPECT_EQ(enabled(*this, &Ouverture::actif), "111111011111");
    EXPECT_FALSE(actif("ToolButton4"));
    EXPECT_EQ(session->traitement->genre, Genre::Variable);
    EXPECT_EQ(findControl<QLineEdit>(fenetre->resume(), "Type")->text(),
              QString::fromUtf8("tri croisé sur une variable"));
    EXPECT_TRUE(std::filesystem::exists(corpus + "&&_0/C_Dendro.$doc_"));
}

// A cross-sort has no step D: without its units file it opens without a
// box about that step, the views of the units disabled.
TEST_F(Ouverture, CrossSortWithoutUnitsFileOpensWithoutABox) {
    std::filesystem::remove(corpus + "&&_0/D1_UCE.$doc_");
    init("*doc_", "v");
    demarrer();
    ouvrir();
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Traitement $doc_"));
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    EXPECT_FALSE(actif("UceCaractristiques1"));
    EXPECT_FALSE(session->traitement->corpus);
}

// Views whose files are missing are disabled; a missing unit file is said,
// naming it, and the opening goes on.
TEST_F(Ouverture, MissingFilesDisableTheirViews) {
    for (const char* f :
         {"&&_0/D3_CAHa.111", "&&_0/C3_AFC.111", "&&_0/D2_SR.111", "&&_0/D1_UCE.111", "A3_DICB"})
        std::filesystem::remove(corpus + f);
    init("111", "s");
    demarrer();
    ouvrir();
    EXPECT_EQ(dialogues.appels.size(), 1u);
    ASSERT_FALSE(dialogues.appels.empty());
    EXPECT_EQ(dialogues.appels[0].titre, QString::fromUtf8("Problème fichier"));
    EXPECT_TRUE(dialogues.appels[0].texte.contains(QStringLiteral("D1_UCE.111")))
        << dialogues.appels[0].texte.toStdString();
    // Presences, absences, keys; no u.c.e., segments, map, CDH (it needs the
    // units), CAH; charts, complete forms; no reduced forms; text.
    EXPECT_EQ(enabled(*this, &Ouverture::actif), "111000001101");
    EXPECT_TRUE(actif("Graphiques1"));  // the charts have their files
    EXPECT_TRUE(actif("ProfilsClasses1"));
    EXPECT_FALSE(session->traitement->corpus);
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Traitement 111"));
    EXPECT_EQ(findControl<QLineEdit>(fenetre->resume(), "Type")->text(),
              QString::fromUtf8("dendrogramme de la Classification simple"));
    // The page's hot spots do not open the views whose files are missing:
    // a class label (u.c.e.), the factor map's label.
    fenetre->l1DblClick(1);
    QMouseEvent clic(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(findControl<QLabel>(fenetre.get(), "Label5"), &clic);
    QApplication::processEvents();
    EXPECT_FALSE(fenetre->vue(rirazuz::Commande::Uce));
    EXPECT_FALSE(fenetre->vue(rirazuz::Commande::AFC));
    // Those whose files exist open.
    QApplication::sendEvent(findControl<QLabel>(fenetre.get(), "Label9"), &clic);
    EXPECT_FALSE(fenetre->vue(rirazuz::Commande::CAH));  // its listing was removed too
    fenetre->StringGrid2Click(2);
    ASSERT_TRUE(fenetre->vue(rirazuz::Commande::Cles));
    EXPECT_EQ(fenetre->vue(rirazuz::Commande::Cles)->demande().ongletInitial, 1);
}

// A factor map that the last run left out for the classes that C32 kept:
// its greyed menu item and button, and its place on the synthesis page, say
// why, as the run's report does; a hover shows it.
TEST_F(Ouverture, AFactorMapLeftOutSaysWhy) {
    std::filesystem::remove(corpus + "&&_0/C3_AFC.121");
    const std::string pourquoi =
        "Pas d'A.F.C. pour le traitement 121 : seules deux de ses 4 classes ont les 10 u.c.e. que demande C32 "
        "(nombre minimal d'u.c.e. d'une classe), et l'analyse factorielle en demande trois. Donnez C32 = 5 "
        "(Param\xE9trage expert, ligne C3), puis relancez l'analyse \xE0 partir de l'\xE9tape C.";
    std::ofstream(corpus + "&rapconv.tvr", std::ios::binary | std::ios::app)
        << " C3: A.F.C. du tableau C2_DICB.121\r\n " << pourquoi << "\r\n";
    openTreatment121();
    EXPECT_FALSE(actif("AFC1"));
    const QString dit = findControl<QAction>(fenetre.get(), "AFC1")->toolTip();
    EXPECT_TRUE(dit.startsWith(u8("Pas d'A.F.C. pour le traitement 121 : seules deux"))) << dit.toStdString();
    EXPECT_TRUE(dit.contains(u8("Donnez C32 = 5"))) << dit.toStdString();
    auto* carte = findControl<QLabel>(fenetre.get(), "afc");
    EXPECT_TRUE(carte->isVisible());
    EXPECT_TRUE(findControl<QLabel>(fenetre.get(), "Label5")->isVisible());
    EXPECT_EQ(carte->toolTip(), dit);
    EXPECT_TRUE(carte->text().contains(u8("C32")));
    // The label's click opens no view.
    QTest::mouseClick(findControl<QLabel>(fenetre.get(), "Label5"), Qt::LeftButton);
    EXPECT_FALSE(fenetre->vue(rirazuz::Commande::AFC));
}

TEST_F(Ouverture, EditorStarts) {
    openTreatment121();
    fenetre->Rapporttudiant1Click();
    fenetre->Texte1Click();
    fenetre->Rapportdtaill2Click();
    ASSERT_EQ(demarrages.size(), 3u);
    for (const auto& d : demarrages) {
        EXPECT_EQ(d.programme, prog + "/Redigel");
        EXPECT_EQ(d.dossier, prog);
    }
    EXPECT_EQ(demarrages[0].arguments, (std::vector<std::string>{"R", prog + "/essai.pl", "121"}));
    EXPECT_EQ(demarrages[1].arguments, std::vector<std::string>{corpus + "corpus.txt"});
    // The folder holds a blank: the path still arrives whole.
    EXPECT_EQ(demarrages[2].arguments, std::vector<std::string>{corpus + "RAPPORT"});
}

// A new list does not take the open treatment away: closed without a
// choice, the menus of the open treatment come back.
TEST_F(Ouverture, ListClosedWithoutChoiceKeepsTheTreatment) {
    openTreatment121();
    fenetre->Classificationssimples5Click();
    EXPECT_FALSE(visible("Graphiques1"));
    liste()->close();
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_TRUE(visible("Graphiques1"));
    EXPECT_EQ(session->traitement->identifiant, "121");
}

// The progress window of the opening goes away once the treatment is open,
// at the first opening and at the next ones; the treatment is the window
// in front.
TEST_F(Ouverture, TheProgressWindowClosesOnceTheTreatmentIsOpen) {
    init("121", "d");
    demarrer();
    QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(session->traitement->identifiant, "121");
    EXPECT_FALSE(fenetre->progression()->isVisible());
    EXPECT_TRUE(fenetre->isVisible());
    // The treatment chosen comes to the front, above the program that
    // started the viewer.
    EXPECT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    fenetre->Classificationsdoubles5Click();
    QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(fenetre->progression()->isVisible());
    EXPECT_EQ(fenetre->progression()->windowTitle(), QStringLiteral("Recherche en cours"));
}

// The analysis folder taken away while the treatment is open: each view
// asked says it once, and no empty view opens.
TEST_F(Ouverture, AnalysisDeletedWhileOpenIsSaidOnce) {
    openTreatment121();
    std::filesystem::remove_all(corpus);
    dialogues.effacer();
    const char* const vues[] = {"PrsencesSignificatives1", "FormesComplte1", "CDH1", "AFC1"};
    for (const char* a : vues) {
        findControl<QAction>(fenetre.get(), a)->trigger();
        QApplication::processEvents();
    }
    const QStringList messages = dialogues.messages();
    ASSERT_EQ(messages.size(), static_cast<int>(std::size(vues)));
    for (const QString& m : messages) EXPECT_TRUE(m.startsWith(u8("L'analyse n'est plus là"))) << m.toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w != fenetre.get()) << w->objectName().toStdString();
}

// A viewer left open while the analysis is run again in its folder: the
// next view opened first opens the treatment again, so that the page, the
// class records, the units in memory and the view all show the new run.
TEST_F(Ouverture, ViewAfterARerunOpensTheTreatmentAgain) {
    init("111", "s");
    demarrer();
    ouvrir();
    const std::shared_ptr<const TraitementOuvert> ancien = session->traitement;
    ASSERT_EQ(ancien->nombreClasses, 4);
    // The run again: the files of the treatment, those of a run of seven
    // classes now.
    namespace fs = std::filesystem;
    std::size_t uce = 0;
    for (const auto& e : fs::directory_iterator(corpus + "&&_0")) {
        const std::string nom = e.path().filename().string();
        if (!nom.ends_with(".121")) continue;
        fs::copy_file(e.path(), e.path().parent_path() / (nom.substr(0, nom.size() - 3) + "111"),
                      fs::copy_options::overwrite_existing);
        if (nom == "D1_UCE.121") {
            std::ifstream f(e.path(), std::ios::binary);
            for (std::string l; std::getline(f, l);) uce += l.find('*') == std::string::npos;
        }
    }
    // ... and their seals, as the run records them.
    scellerCommeRelance("121", "111");
    dialogues.effacer();
    findControl<QAction>(fenetre.get(), "AFC1")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(dialogues.appels.size(), 1u) << dialogues.messages().join("|").toStdString();
    EXPECT_EQ(dialogues.appels[0].titre, u8("Résultats modifiés"));
    EXPECT_EQ(
        dialogues.appels[0].texte,
        u8("Les résultats du traitement 1.1.1 ont changé depuis son ouverture : une analyse a été refaite "
           "dans son dossier.\nIl est ouvert de nouveau avec ces résultats."));
    ASSERT_NE(session->traitement, ancien);
    EXPECT_EQ(session->traitement->nombreClasses, 7);
    EXPECT_EQ(session->traitement->classes->classes.size(), 7u);
    EXPECT_EQ(session->traitement->toutesUce().size(), uce);
    EXPECT_EQ(findControl<QListWidget>(fenetre.get(), "Listeclasses")->count(), 7);
    EXPECT_EQ(fenetre->synthese()->feuilles().size(), 7u);
    // The map and its legend: seven classes.
    TAfc* carte = findWindow<TAfc>("Afc");
    ASSERT_NE(carte, nullptr);
    EXPECT_TRUE(carte->isVisible());
    EXPECT_EQ(carte->modele().nbClasses, 7);
    EXPECT_EQ(findControl<QWidget>(carte, "FLeg")->height(), 7 * 11 + 27);
    // Nothing changed since: no word, the view opens as it is.
    dialogues.effacer();
    findControl<QAction>(fenetre.get(), "CAH1")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();

    // A file gone alone is no run: the view that reads it names it.
    fs::remove(corpus + "&&_0/D3_CAHa.111");
    dialogues.effacer();
    findControl<QAction>(fenetre.get(), "FormesComplte1")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    EXPECT_TRUE(session->ouvert);

    // Run again without this treatment: no view, the viewer says so and
    // shows no treatment.
    fs::remove(corpus + "&&_0/C2_PROFp.111");
    std::ofstream(corpus + "&&_0/C3_AFC.111", std::ios::binary | std::ios::app) << "\r\n";
    resceller("&&_0/C3_AFC.111");
    dialogues.effacer();
    findControl<QAction>(fenetre.get(), "FormesComplte1")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(dialogues.appels.size(), 1u);
    EXPECT_TRUE(dialogues.appels[0].texte.contains(u8("Il ne peut pas être ouvert de nouveau")))
        << dialogues.appels[0].texte.toStdString();
    EXPECT_FALSE(session->ouvert);
    EXPECT_FALSE(fenetre->vue(rirazuz::Commande::FormesCompletes) &&
                 fenetre->vue(rirazuz::Commande::FormesCompletes)->isVisible());
}

// A result file shorter or other than its writer makes it is said at the
// opening, naming the file.
TEST_F(Ouverture, DamagedResultFilesAreSaid) {
    const auto lire = [](const std::string& f) {
        std::ifstream in(f, std::ios::binary);
        return tvr::testing::readAll(in);
    };
    const auto ecrire = [](const std::string& f, const std::string& t) {
        std::ofstream(f, std::ios::binary | std::ios::trunc) << t;
    };
    struct Case {
        const char* fichier;
        std::function<std::string(std::string)> abimer;
        const char* debut;
    };
    const Case cases[] = {
        {"C2_PROFp.121", [](std::string t) { return t.substr(0, t.size() / 2); },
         "Le fichier des profils des classes est coupé avant sa fin : le traitement ne peut pas être montré."},
        {"C2_PROFp.121",
         [](std::string t) {
             const std::size_t l = t.find("\n", t.find(" num   effectifs")) ;
             const std::size_t forme = t.find("\n", l + 1) + 1;  // the first form line
             t[forme + 27] = 'u';
             return t;
         },
         "1 ligne de formes est illisible : ses valeurs"},
        {"D1_UCE.121", [](std::string) { return std::string(); }, "Le fichier ne contient aucune u.c.e."},
        {"C_Dendro.121", [](std::string) { return std::string(); }, "Le dendrogramme est endommagé (fichier vide)"},
    };
    // The viewer's own checks: in a folder without seals, which would name
    // each file as not the analysis's.
    sansSceaux();
    for (const Case& c : cases) {
        const std::string chemin = corpus + "&&_0/" + c.fichier;
        const std::string original = lire(chemin);
        ecrire(chemin, c.abimer(original));
        dialogues.effacer();
        openTreatment121();
        ecrire(chemin, original);
        QStringList dits;
        for (const QString& m : dialogues.messages())
            if (m.startsWith(u8(c.debut))) dits << m;
        ASSERT_EQ(dits.size(), 1) << c.fichier << " " << dialogues.messages().join(u8(" | ")).toStdString();
        EXPECT_TRUE(dits[0].endsWith(u8("Fichier : ") + u8(c.fichier))) << dits[0].toStdString();
        fenetre.reset();
        session.reset();
    }
}

// Seven classes do not fit the page: every class box lies on the page, and
// the scroll box, whole within the window, scrolls to them.
TEST_F(Ouverture, SynthesisPageHoldsEveryClassWithScrollBars) {
    openTreatment121();
    ASSERT_EQ(session->traitement->nombreClasses, 7);
    auto* defilement = findControl<QScrollArea>(fenetre.get(), "ScrollBox1");
    QWidget* feuille = defilement->widget();
    EXPECT_LE(defilement->mapTo(fenetre.get(), QPoint(0, defilement->height())).y(), fenetre->height());
    EXPECT_LE(defilement->mapTo(fenetre.get(), QPoint(defilement->width(), 0)).x(), fenetre->width());
    EXPECT_GE(feuille->width(), feuille->childrenRect().right());
    EXPECT_GT(feuille->childrenRect().right(), defilement->viewport()->width());
    EXPECT_TRUE(defilement->horizontalScrollBar()->isVisible());
}

}  // namespace
