// The treatment list on the real result folders: each kind of list, its
// sorts, "&Annuler" and "&Tous".
#include "viewer_testing.h"

#include "rirazuz/windows/shell/single_viewer.h"
#include "stages/common/run_mark.h"

#include <QAction>
#include <QAbstractButton>
#include <QScreen>
#include <QTimer>
#include <QMessageBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <optional>

namespace {

using rirazuz::Genre;

// The characteristic units opened by their menu item, as a user does: the
// notice their view shows over the results, or null when it shows none.
QLabel* avisDesUce(TForm1& fenetre) {
    findControl<QAction>(&fenetre, "UceCaractristiques1")->trigger();
    QApplication::processEvents();
    TVue* v = fenetre.vue(rirazuz::Commande::Uce);
    EXPECT_TRUE(v && v->isVisible());
    return v ? v->findChild<QLabel*>(QStringLiteral("AvisInterruption")) : nullptr;
}

class Liste : public Visionneuse {
protected:
    void SetUp() override {
        Visionneuse::SetUp();
        init("121", "d");
        demarrer();
        // A treatment opened, then "&Annuler" of another list: no treatment
        // open, the viewer stays.
        ouvrir();
        fenetre->Classificationsdoubles5Click();
        liste()->Button2Click();
        QApplication::processEvents();
        dialogues.effacer();
    }
};

TEST_F(Liste, EachKindOnTheRealFolder) {
    struct Case {
        void (TForm1::*item)();
        const char* entete;
        std::vector<std::string> traitements;
    };
    const Case cases[] = {
        {&TForm1::Classificationsdoubles5Click, "Classifications doubles", {"1.2.1"}},
        {&TForm1::Classificationssimples5Click, "Classifications simples", {"1.1.1"}},
        {&TForm1::Tricroissurunevariable5Click, "Tris croisés sur une variable", {"$doc_"}},
        {&TForm1::Tous1Click,
         "Liste des traitements",
         {"Classification double   1.2.1", "Classification simple   1.1.1",
          "Tri croisé sur une variable   $doc_"}},
    };
    for (const Case& c : cases) {
        (fenetre.get()->*c.item)();
        ASSERT_TRUE(liste()->isVisible()) << c.entete;
        EXPECT_EQ(findControl<QLabel>(liste(), "Label1")->text(), QString::fromUtf8(c.entete));
        EXPECT_EQ(colonne(0), c.traitements) << c.entete;
        for (const std::string& cellule : colonne(1)) EXPECT_NE(cellule.find(" classes"), std::string::npos);
        for (const std::string& cellule : colonne(2)) EXPECT_EQ(cellule.back(), '%');
        EXPECT_EQ(findControl<QPushButton>(liste(), "Button3")->isVisible(), c.item != &TForm1::Tous1Click);
        EXPECT_TRUE(findControl<QPushButton>(liste(), "Button1")->isEnabled());
        if (c.item == &TForm1::Tous1Click) {
            EXPECT_EQ(liste()->width(), 670);
            saveScreenshot("rirazuz_list_all.png", liste());
        }
    }
    EXPECT_TRUE(dialogues.appels.empty());
    // A kind without treatments: the list says so and closes; the main
    // window, whose caption is set, stays.
    fenetre->Tricroissuruneforme5Click();
    EXPECT_EQ(dialogues.messages(),
              QStringList{QString::fromUtf8("Aucun traitement de ce type n'a été effectué")});
    // Over the viewer, not over the list shrunk to the screen's corner.
    EXPECT_EQ(dialogues.appels.back().parent, fenetre.get());
    EXPECT_FALSE(liste()->isVisible());
    EXPECT_TRUE(fenetre->isVisible());
}

TEST_F(Liste, HeadingsSortTheRows) {
    fenetre->Tous1Click();
    auto* grille = findControl<QTableWidget>(liste(), "Grille");
    // The kinds are in scan order; the first click on "Traitements" sorts
    // descending, the next ascending.
    liste()->BitBtn1Click();
    EXPECT_EQ(colonne(0).front(), "Tri croisé sur une variable   $doc_");
    EXPECT_EQ(grille->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    liste()->BitBtn1Click();
    EXPECT_EQ(colonne(0).front(), "Classification double   1.2.1");
    // The date: newest first (the runs were made in the order 111, $doc_, 121).
    liste()->BitBtn3Click();
    EXPECT_EQ(colonne(0).front(), "Classification double   1.2.1");
    liste()->BitBtn3Click();
    EXPECT_EQ(colonne(0).front(), "Classification simple   1.1.1");
    // The row opened is the one shown, whatever the order.
    grille->setCurrentCell(0, 0);
    ouvrir();
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Traitement 111"));
}

TEST_F(Liste, CancelAndAll) {
    // "&Annuler" left the look without a treatment.
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_FALSE(session->ouvert);
    EXPECT_EQ(fenetre->windowTitle(), QString::fromUtf8("Module de rirazuzation"));
    EXPECT_TRUE(visible("Fichier1"));
    for (const char* m : {"Dictionnaires1", "ProfilsClasses1", "Graphiques1"}) EXPECT_FALSE(visible(m)) << m;
    for (const char* b : {"ToolButton4", "ToolButton5", "ToolButton6", "ToolButton8", "ToolButton9",
                          "ToolButton10", "ToolButton11"})
        EXPECT_FALSE(actif(b)) << b;
    EXPECT_EQ(fenetre->size(), QSize(800, 636));
    // "&Tous" of a list: the list of all treatments in its place.
    fenetre->Classificationssimples5Click();
    TForm10* simple = liste();
    simple->Button3Click();
    EXPECT_EQ(fenetre->windowTitle(), QString::fromUtf8("Module de rirazuzation"));
    ASSERT_NE(liste(), simple);
    EXPECT_EQ(liste()->genre(), Genre::Tous);
    EXPECT_EQ(colonne(0).size(), 3u);
}

// A run that did not end leaves its mark in the corpus folder. Stopped
// before its classification was whole, none of the folder's treatments is
// offered, at start-up or from the menu, and the list says why and from
// which step to run it again; once a run has ended well they are back.
TEST_F(Visionneuse, TheListOffersNothingWhenTheClassificationIsNotWhole) {
    struct Cas {
        const char* etape;
        char lettre;
    };
    for (const Cas& c : {Cas{"Tvr_A1", 'A'}, Cas{"Tvr_B2", 'B'}, Cas{"Tvr_C3", 'C'}}) {
        SCOPED_TRACE(c.etape);
        std::ofstream(corpus + "Tvr_incomplet", std::ios::binary) << c.etape << "\r\n";
        init("121", "d");
        dialogues.effacer();
        demarrer();
        const QString etape = QStringLiteral("l'étape %1").arg(QLatin1Char(c.lettre));
        ASSERT_EQ(dialogues.messages().size(), 1);
        EXPECT_TRUE(dialogues.messages()[0].contains(u8("interrompue pendant ") + etape)) << dialogues.messages()[0].toStdString();
        EXPECT_TRUE(dialogues.messages()[0].contains(u8("Relancez l'analyse à partir de ") + etape));
        EXPECT_TRUE(liste() == nullptr || !liste()->isVisible());

        dialogues.effacer();
        findControl<QAction>(fenetre.get(), "Tous1")->trigger();
        ASSERT_EQ(dialogues.messages().size(), 1);
        EXPECT_TRUE(dialogues.messages()[0].contains(etape));
        ASSERT_NE(liste(), nullptr);
        EXPECT_FALSE(liste()->isVisible());
        EXPECT_TRUE(colonne(0).empty());
        fenetre.reset();
        session.reset();
    }

    std::filesystem::remove(corpus + "Tvr_incomplet");
    dialogues.effacer();
    demarrer();
    findControl<QAction>(fenetre.get(), "Tous1")->trigger();
    EXPECT_TRUE(dialogues.messages().isEmpty());
    EXPECT_EQ(colonne(0).size(), 3u);
}

// Stopped in step D, the run left its classification whole: the list offers
// the treatment and "&Ok" opens it; every view that reads a file of step D
// (the units, their concordances, the segments, the ascending trees, the
// charts) or a file of no step (the key list) says, while it is open, that
// its results come from an interrupted run; the views of the classification
// alone say nothing.
TEST_F(Visionneuse, AfterARunStoppedInStepDTheClassificationOpensAndTheLaterViewsSaySo) {
    std::ofstream(corpus + "Tvr_incomplet", std::ios::binary) << "Tvr_D3\r\n";
    init("121", "d");
    demarrer();
    EXPECT_TRUE(dialogues.messages().isEmpty()) << dialogues.messages().join(" | ").toStdString();
    ASSERT_TRUE(liste() && liste()->isVisible());
    QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(session->ouvert);
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Traitement 121"));

    const QString avis = u8(tvr::run_mark::interruptedResultsNotice(*tvr::run_mark::read(corpus)));
    EXPECT_TRUE(avis.contains(u8("interrompue pendant l'étape D")));
    struct Cas {
        const char* action;
        rirazuz::Commande vue;
        bool ditInterruption;
    };
    using rirazuz::Commande;
    const Cas cas[] = {
        {"CDH1", Commande::CDH, false},
        {"AFC1", Commande::AFC, false},
        {"PrsencesSignificatives1", Commande::Presences, true},
        {"AbsencesSignificatives1", Commande::Absences, true},
        {"Clscatgorielles1", Commande::Cles, true},
        {"UceCaractristiques1", Commande::Uce, true},
        {"segmentsRpts1", Commande::Segments, true},
        {"CAH1", Commande::CAH, true},
        {"Secteurs1", Commande::Secteurs, true},
        {"FormesComplte1", Commande::FormesCompletes, true},
        {"FormesRduites1", Commande::FormesReduites, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.action);
        QAction* action = findControl<QAction>(fenetre.get(), c.action);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        QApplication::processEvents();
        TVue* v = fenetre->vue(c.vue);
        ASSERT_TRUE(v && v->isVisible());
        auto* texte = v->findChild<QLabel*>(QStringLiteral("AvisInterruption"));
        if (!c.ditInterruption) {
            EXPECT_FALSE(texte);
            continue;
        }
        ASSERT_TRUE(texte);
        EXPECT_TRUE(texte->isVisible());
        EXPECT_EQ(texte->text(), avis);
    }
    // What the opening showed is the classification: no box about the run.
    EXPECT_TRUE(dialogues.messages().isEmpty()) << dialogues.messages().join(" | ").toStdString();
}

// A cross-sort of steps C and D alone that did not end marks that cross-sort
// alone: the list offers every other treatment, without a word; the marked
// one only when its step C is whole, its views of step D then saying so, and
// those of the other treatments saying nothing.
TEST_F(Visionneuse, ACrossSortThatDidNotEndLeavesTheOtherTreatmentsOffered) {
    struct Cas {
        const char* marque;
        std::vector<std::string> traitements;
        const char* ouvert;  // opened, then its units view
        bool ditInterruption;
    };
    const Cas cas[] = {
        {"Tvr_C1\r\narret seul tri=$uni_\r\n### C1: La variable *uni_ n'a qu'une modalit\xE9\r\n",
         {"Classification double   1.2.1", "Classification simple   1.1.1", "Tri croisé sur une variable   $doc_"},
         "121", false},
        {"Tvr_C2\r\ntri=$doc_\r\n", {"Classification double   1.2.1", "Classification simple   1.1.1"}, "121",
         false},
        {"Tvr_D1\r\ntri=$doc_\r\n",
         {"Classification double   1.2.1", "Classification simple   1.1.1", "Tri croisé sur une variable   $doc_"},
         "$doc_", true},
        {"Tvr_D1\r\ntri=$doc_\r\n",
         {"Classification double   1.2.1", "Classification simple   1.1.1", "Tri croisé sur une variable   $doc_"},
         "111", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.marque);
        std::ofstream(corpus + "Tvr_incomplet", std::ios::binary) << c.marque;
        init(c.ouvert, c.ouvert[0] == '$' ? "v" : c.ouvert[1] == '1' ? "s" : "d");
        dialogues.effacer();
        demarrer();
        liste()->Button2Click();
        findControl<QAction>(fenetre.get(), "Tous1")->trigger();
        EXPECT_TRUE(dialogues.messages().isEmpty()) << dialogues.messages().join(" | ").toStdString();
        ASSERT_TRUE(liste() && liste()->isVisible());
        EXPECT_EQ(colonne(0), c.traitements);

        // The treatment opened from its row.
        QTableWidget* grille = findControl<QTableWidget>(liste(), "Grille");
        int ligne = -1;
        for (int r = 0; r < grille->rowCount(); ++r)
            if (grille->item(r, 0)->text().endsWith(QString::fromUtf8(
                    c.ouvert[0] == '$' ? c.ouvert : std::string{c.ouvert[0], '.', c.ouvert[1], '.', c.ouvert[2]})))
                ligne = r;
        ASSERT_GE(ligne, 0);
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                          grille->visualRect(grille->model()->index(ligne, 0)).center());
        QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(session->ouvert);
        QLabel* texte = avisDesUce(*fenetre);
        EXPECT_EQ(texte != nullptr && texte->isVisible(), c.ditInterruption);
        if (texte && c.ditInterruption) {
            EXPECT_TRUE(texte->text().contains(u8("tri-croisé interrompu pendant l'étape D")));
        }
        EXPECT_TRUE(dialogues.messages().isEmpty()) << dialogues.messages().join(" | ").toStdString();
        fenetre.reset();
        session.reset();
    }
    std::filesystem::remove(corpus + "Tvr_incomplet");
}

// A treatment whose profiles alone are gone stays listed, without figures,
// with the step whose run makes it again; "&Ok" on its row opens nothing
// and says, over the list, the run that makes it again.
TEST_F(Visionneuse, ATreatmentWithoutItsProfilesIsListedAndNamesItsRun) {
    struct Case {
        const char* profiles;
        const char* row;
        const char* file;
        const char* run;
    };
    const Case cases[] = {
        {"C2_PROFp.$doc_", "Tri croisé sur une variable   $doc_", "« C2_PROFp.$doc_ » du tri-croisé « *doc_ »",
         "Relancez ce tri-croisé"},
        {"C2_PROFp.121", "Classification double   1.2.1", "« C2_PROFp.121 » de la classification 1.2.1",
         "Relancez l'analyse à partir de l'étape C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profiles);
        std::filesystem::remove(corpus + "&&_0/" + c.profiles);
        init("121", "d");
        demarrer();
        if (liste() && liste()->isVisible()) liste()->Button2Click();
        dialogues.effacer();
        findControl<QAction>(fenetre.get(), "Tous1")->trigger();
        ASSERT_TRUE(liste() && liste()->isVisible());
        dialogues.effacer();
        const std::vector<std::string> traitements = colonne(0);
        const auto at = std::find(traitements.begin(), traitements.end(), c.row);
        ASSERT_NE(at, traitements.end());
        const int ligne = static_cast<int>(at - traitements.begin());
        EXPECT_EQ(colonne(1)[static_cast<std::size_t>(ligne)], "à refaire (C)");
        QTableWidget* grille = findControl<QTableWidget>(liste(), "Grille");
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                          grille->visualRect(grille->model()->index(ligne, 0)).center());
        QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(session->ouvert);
        ASSERT_EQ(dialogues.messages().size(), 1);
        EXPECT_TRUE(dialogues.messages()[0].contains(u8(c.file))) << dialogues.messages()[0].toStdString();
        EXPECT_TRUE(dialogues.messages()[0].contains(u8(c.run))) << dialogues.messages()[0].toStdString();
        liste()->Button2Click();
        fenetre.reset();
        session.reset();
    }
}

// A classification of steps C and D whose factor analysis stopped for its
// small classes: Tvr_C1 and Tvr_C2 ended well, the list offers it and its
// tree says nothing of the run, its views of step D say how it stopped. Its
// stop in Tvr_C1 leaves none of its classes: the list says how it stopped,
// never that no treatment of the kind was made.
TEST_F(Visionneuse, AClassificationWhoseFactorAnalysisStoppedStaysOffered) {
    std::ofstream(corpus + "Tvr_incomplet", std::ios::binary)
        << "Tvr_C3\r\narret tri=111\r\n### C3: AFC : ERREUR DANS LES DONNEES... : trop peu de classes pour "
           "l'analyse factorielle\r\n";
    init("111", "s");
    demarrer();
    EXPECT_TRUE(dialogues.messages().isEmpty()) << dialogues.messages().join(" | ").toStdString();
    ASSERT_TRUE(liste() && liste()->isVisible());
    EXPECT_EQ(colonne(0), std::vector<std::string>{"1.1.1"});
    QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(session->ouvert);
    findControl<QAction>(fenetre.get(), "CDH1")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(fenetre->vue(rirazuz::Commande::CDH));
    EXPECT_FALSE(fenetre->vue(rirazuz::Commande::CDH)->findChild<QLabel*>(QStringLiteral("AvisInterruption")));
    QLabel* avis = avisDesUce(*fenetre);
    ASSERT_TRUE(avis && avis->isVisible());
    EXPECT_TRUE(avis->text().contains(u8("classification arrêtée pendant l'étape C"))) << avis->text().toStdString();
    fenetre.reset();
    session.reset();

    std::ofstream(corpus + "Tvr_incomplet", std::ios::binary)
        << "Tvr_C1\r\narret tri=111\r\n### C1: Pas de partition conseill\xE9"
           "e !\r\n";
    dialogues.effacer();
    demarrer();
    ASSERT_EQ(dialogues.messages().size(), 1);
    const QString dit = dialogues.messages().front();
    EXPECT_TRUE(dit.startsWith(u8("La classification 1.1.1 de ce corpus s'est arrêtée pendant l'étape C sur ce "
                                  "message :\n### C1: Pas de partition conseillée !")))
        << dit.toStdString();
    EXPECT_FALSE(dit.contains(u8("Aucun traitement")));
    std::filesystem::remove(corpus + "Tvr_incomplet");
}

// The list of the start cancelled: the viewer had nothing else open and
// ends, rather than stay as an empty window.
TEST_F(Visionneuse, CancellingTheStartListEndsTheViewer) {
    init("121", "d");
    demarrer();
    ASSERT_TRUE(liste() && liste()->isVisible());
    QTest::mouseClick(findControl<QPushButton>(liste(), "Button2"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_FALSE(liste() && liste()->isVisible());
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
}

// A later viewer's start handed over through the meeting point, this
// viewer's events turning meanwhile (it is the one that takes it): whether
// the start was taken.
bool confier(const QString& chemin) {
    auto confie = std::async(std::launch::async, [&chemin] { return VisionneuseUnique(chemin).confier(); });
    while (confie.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QApplication::processEvents();
    const bool pris = confie.get();
    QApplication::processEvents();
    return pris;
}

// The viewers of one program folder meet here; later viewers hand their start
// over to the one listening.
class Relais : public Visionneuse {
protected:
    QString lieuDeRencontre(const std::string& dossier) {
        std::filesystem::create_directories(tmp.path("runtime"));
        return VisionneuseUnique::cheminSocket(QString::fromStdString(tmp.path("runtime")),
                                              QString::fromStdString(dossier));
    }

    // Treatment 121 open with its tree shown, and the viewer taking the starts
    // handed over to `unique`: the tree, or null if any of it failed.
    TVue* arbreEnEcoute(VisionneuseUnique& unique) {
        openTreatment121();
        if (!session->ouvert || !unique.ecouter()) return nullptr;
        QObject::connect(&unique, &VisionneuseUnique::demarrageConfie, fenetre.get(), &TForm1::demarrageConfie);
        findControl<QAction>(fenetre.get(), "CDH1")->trigger();
        QApplication::processEvents();
        return fenetre->vue(rirazuz::Commande::CDH);
    }
};

// A second viewer of the same program folder hands its start over to the
// one that runs: that one closes its treatment and views and offers the
// treatment "Init.txt" now names; its list cancelled, it ends. A viewer of
// another folder is not reached.
TEST_F(Relais, ALaterViewerHandsItsStartOver) {
    const QString chemin = lieuDeRencontre(prog);
    EXPECT_NE(chemin, lieuDeRencontre(corpus));
    // Nobody listens yet: the start is not taken.
    EXPECT_FALSE(VisionneuseUnique(chemin).confier());

    VisionneuseUnique unique(chemin);
    TVue* arbre = arbreEnEcoute(unique);
    ASSERT_TRUE(arbre && arbre->isVisible());

    // A new run of the simple classification, and its viewer started.
    init("111", "s");
    EXPECT_TRUE(confier(chemin));
    EXPECT_FALSE(arbre->isVisible());
    EXPECT_FALSE(session->ouvert);
    EXPECT_TRUE(fenetre->isVisible());
    ASSERT_TRUE(liste() && liste()->isVisible());
    EXPECT_EQ(colonne(0), (std::vector<std::string>{"1.1.1"}));
    ouvrir();
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Traitement 111"));

    // Once more, and the list cancelled: the viewer ends.
    init("121", "d");
    EXPECT_TRUE(confier(chemin));
    ASSERT_TRUE(liste() && liste()->isVisible());
    QTest::mouseClick(findControl<QPushButton>(liste(), "Button2"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
}

// "Init.txt" naming a folder without results: the box says so over the
// viewer, not over the list, which is not placed yet; the list stays empty.
TEST_F(Visionneuse, AFolderWithoutResultsIsSaidOverTheViewer) {
    std::ofstream(prog + "/Init.txt", std::ios::binary)
        << tmp.path("nulle part") << "/\r\n121\r\nd\r\ncorpus.txt\r\n" << prog << "/essai.pl\r\n";
    demarrer();
    ASSERT_EQ(dialogues.appels.size(), 1u) << dialogues.messages().join("|").toStdString();
    EXPECT_TRUE(dialogues.appels[0].texte.startsWith(u8("Impossible d'exécuter l'ouverture du dossier &&_0\n")));
    EXPECT_EQ(dialogues.appels[0].parent, fenetre.get());
    ASSERT_TRUE(liste());
    EXPECT_TRUE(colonne(0).empty());
}

// A later start with nothing valid to open (its "Init.txt" deleted, empty,
// damaged, naming a folder that is not there or a kind unknown) costs
// nothing of what is open: the treatment and its views stay, the viewer
// comes to the front and says why when the file or the folder is named. One
// saved again with a byte-order mark opens its folder's list.
TEST_F(Relais, AStartWithNothingToOpenKeepsWhatIsOpen) {
    const QString chemin = lieuDeRencontre(prog);
    VisionneuseUnique unique(chemin);
    TVue* arbre = arbreEnEcoute(unique);
    ASSERT_TRUE(arbre && arbre->isVisible());

    struct Case {
        const char* quoi;
        std::optional<std::string> octets;  // nullopt: no "Init.txt"
        std::string message;                // a part of the box, "" for none
        const char* nomme;                  // the name the box ends with
    };
    // A folder that is not there, its name with a blank and an accent.
    const std::string absent = tmp.path("Analyses Tavelor/corpus effacé") + "/";
    const Case cases[] = {
        {"deleted", std::nullopt, "", ""},
        {"empty", std::string(), "Le fichier est vide", "Init.txt"},
        {"NUL bytes", std::string(64, '\0'), "octets nuls", "Init.txt"},
        {"UTF-16", std::string("\xFF\xFE/\0c\0/\0\r\0\n\0", 12), "UTF-16", "Init.txt"},
        {"a corpus folder not there", absent + "\r\n121\r\nd\r\ncorpus.txt\r\n" + prog + "/essai.pl\r\n",
         "Impossible d'exécuter l'ouverture du dossier &&_0\n" + absent + "&&_0/", "&&_0/"},
        {"a results folder not there", tmp.path("base") + "\r\n121\r\nd\r\ncorpus.txt\r\n" + prog + "/essai.pl\r\n",
         "Impossible d'exécuter l'ouverture du dossier &&_0\n" + tmp.path("base") + "/&&_0/", "&&_0/"},
        {"a kind unknown", corpus + "\r\n121\r\nD\r\ncorpus.txt\r\n" + prog + "/essai.pl\r\n", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoi);
        std::filesystem::remove(prog + "/Init.txt");
        if (c.octets) std::ofstream(prog + "/Init.txt", std::ios::binary) << *c.octets;
        dialogues.appels.clear();
        EXPECT_TRUE(confier(chemin));
        EXPECT_TRUE(fenetre->isVisible());
        EXPECT_TRUE(session->ouvert);
        EXPECT_TRUE(arbre->isVisible());
        EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Traitement 121"));
        if (!c.message.empty()) {
            ASSERT_EQ(dialogues.appels.size(), 1u);
            EXPECT_TRUE(dialogues.appels[0].texte.contains(QString::fromStdString(c.message)))
                << dialogues.appels[0].texte.toStdString();
            EXPECT_TRUE(dialogues.appels[0].texte.endsWith(QString::fromUtf8(c.nomme)))
                << dialogues.appels[0].texte.toStdString();
            EXPECT_EQ(dialogues.appels[0].parent, fenetre.get());
        } else {
            EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
        }
    }

    // Saved again in UTF-8 with its mark: the start goes on, the list of the
    // folder it names opens.
    dialogues.appels.clear();
    {
        std::ofstream f(prog + "/Init.txt", std::ios::binary);
        f << "\xEF\xBB\xBF" << corpus << "\r\n111\r\ns\r\ncorpus.txt\r\n" << prog << "/essai.pl\r\n";
    }
    EXPECT_TRUE(confier(chemin));
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    EXPECT_FALSE(arbre->isVisible());
    ASSERT_TRUE(liste() && liste()->isVisible());
    EXPECT_EQ(colonne(0), (std::vector<std::string>{"1.1.1"}));
}

// While a run of this corpus holds its folder, the mark there names the
// stage under way: the list says that an analysis of the corpus is going
// on, never that it was interrupted; in step D the classification is
// offered and the views that the run may still write say that it goes on.
// Once the run ends (its lock given back, the mark left as a killed run
// leaves it), the same mark is an interruption again. A run of another
// corpus, which holds the program folder that every corpus shares, leaves
// the interruption told as it is.
TEST_F(Visionneuse, WhileARunHoldsTheAnalysisTheViewerSaysItGoesOn) {
    const int run = tvr::run_mark::holdAnalysis(corpus);
    ASSERT_GE(run, 0);
    std::ofstream(corpus + "Tvr_incomplet", std::ios::binary) << "Tvr_B2\r\n";
    init("121", "d");
    demarrer();
    ASSERT_EQ(dialogues.appels.size(), 1u) << dialogues.messages().join(" | ").toStdString();
    EXPECT_EQ(dialogues.appels[0].titre, u8("Analyse en cours"));
    EXPECT_EQ(dialogues.appels[0].icone, QMessageBox::Information);
    EXPECT_EQ(dialogues.appels[0].texte, u8("Une analyse de ce corpus est en cours : ses résultats ne sont pas "
                                            "proposés avant sa fin.\nOuvrez-les de nouveau quand elle sera finie."));
    EXPECT_TRUE(liste() == nullptr || !liste()->isVisible());
    fenetre.reset();
    session.reset();

    // In step D.
    std::ofstream(corpus + "Tvr_incomplet", std::ios::binary | std::ios::trunc) << "Tvr_D3\r\n";
    dialogues.effacer();
    demarrer();
    ASSERT_TRUE(liste() && liste()->isVisible());
    QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(session->ouvert);
    QLabel* texte = avisDesUce(*fenetre);
    ASSERT_TRUE(texte);
    EXPECT_EQ(texte->text(), u8("Une analyse de ce corpus est en cours : ces résultats peuvent changer avant sa fin."));
    EXPECT_TRUE(dialogues.messages().isEmpty()) << dialogues.messages().join(" | ").toStdString();
    fenetre.reset();
    session.reset();

    // The run killed: its lock goes with it, its mark stays.
    ::close(run);
    std::ofstream(corpus + "Tvr_incomplet", std::ios::binary | std::ios::trunc) << "Tvr_B2\r\n";
    dialogues.effacer();
    demarrer();
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_TRUE(dialogues.messages()[0].contains(u8("interrompue pendant l'étape B")))
        << dialogues.messages()[0].toStdString();
    fenetre.reset();
    session.reset();

    // A run of another corpus from the same program folder.
    const std::string autre = tmp.path("autre");
    std::filesystem::create_directories(autre);
    const int programmes = ::open(prog.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(programmes, 0);
    ASSERT_EQ(::flock(programmes, LOCK_EX | LOCK_NB), 0);
    const int autreRun = tvr::run_mark::holdAnalysis(autre);
    ASSERT_GE(autreRun, 0);
    dialogues.effacer();
    demarrer();
    ::close(autreRun);
    ::close(programmes);
    ASSERT_EQ(dialogues.appels.size(), 1u) << dialogues.messages().join(" | ").toStdString();
    EXPECT_EQ(dialogues.appels[0].titre, u8("Erreur traitement "));
    EXPECT_TRUE(dialogues.appels[0].texte.contains(u8("interrompue pendant l'étape B")))
        << dialogues.appels[0].texte.toStdString();
}

// From the run's first stage, before it has marked or written anything, to
// its end, a view says that an analysis of the corpus goes on, whatever
// step its files are of: one opened during the run at once, one open
// before within a moment; once the run ends it says so no more.
TEST_F(Visionneuse, EveryViewSaysARunGoesOnFromItsFirstStageToItsEnd) {
    init("121", "d");
    demarrer();
    ASSERT_TRUE(liste() && liste()->isVisible());
    QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(session->ouvert);
    const QString enCours = u8("Une analyse de ce corpus est en cours : ces résultats peuvent changer avant sa fin.");
    const auto avis = [this](rirazuz::Commande c) -> QLabel* {
        TVue* v = fenetre->vue(c);
        return v ? v->findChild<QLabel*>(QStringLiteral("AvisInterruption")) : nullptr;
    };
    const auto dit = [&](rirazuz::Commande c) {
        QLabel* texte = avis(c);
        return texte && texte->isVisible() && texte->text() == enCours;
    };
    findControl<QAction>(fenetre.get(), "CDH1")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(fenetre->vue(rirazuz::Commande::CDH) && fenetre->vue(rirazuz::Commande::CDH)->isVisible());
    EXPECT_FALSE(avis(rirazuz::Commande::CDH));

    // The run has taken the folder; Tvr_Debut runs, no mark yet.
    const int run = tvr::run_mark::holdAnalysis(corpus);
    ASSERT_GE(run, 0);
    for (int i = 0; i < 30 && !dit(rirazuz::Commande::CDH); ++i) QTest::qWait(100);
    EXPECT_TRUE(dit(rirazuz::Commande::CDH));
    const struct {
        const char* action;
        rirazuz::Commande vue;
    } cas[] = {
        {"AFC1", rirazuz::Commande::AFC},
        {"UceCaractristiques1", rirazuz::Commande::Uce},
        {"FormesComplte1", rirazuz::Commande::FormesCompletes},
        {"CDH1", rirazuz::Commande::CDH},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.action);
        findControl<QAction>(fenetre.get(), c.action)->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(fenetre->vue(c.vue) && fenetre->vue(c.vue)->isVisible());
        EXPECT_TRUE(dit(c.vue));
    }
    EXPECT_TRUE(dialogues.messages().isEmpty()) << dialogues.messages().join(" | ").toStdString();

    // The run ends well, its files as they were.
    ::close(run);
    for (int i = 0; i < 30 && avis(rirazuz::Commande::CDH)->isVisible(); ++i) QTest::qWait(100);
    EXPECT_FALSE(avis(rirazuz::Commande::CDH)->isVisible());
}

// A treatment opened while a run of its analysis goes on in step D, before
// the run wrote its repeated segments: "Segments répétés" is greyed. Once
// the run ends (its lock given back, its files there), the item is offered
// without opening the treatment again; the view it opens says that the
// results changed since the opening, as a run made them.
TEST_F(Visionneuse, ARunThatEndsOffersTheViewsItMadePossible) {
    const std::string segments = corpus + "&&_0/D2_SR.121";
    const std::string ailleurs = tmp.path("D2_SR.121");
    std::filesystem::rename(segments, ailleurs);
    const int run = tvr::run_mark::holdAnalysis(corpus);
    ASSERT_GE(run, 0);
    std::ofstream(corpus + "Tvr_incomplet", std::ios::binary) << "Tvr_D24\r\n";
    init("121", "d");
    demarrer();
    ASSERT_TRUE(liste() && liste()->isVisible());
    QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(session->ouvert);
    const std::shared_ptr<const TraitementOuvert> t = session->traitement;
    QAction* segmentsRepetes = findControl<QAction>(fenetre.get(), "segmentsRpts1");
    EXPECT_FALSE(segmentsRepetes->isEnabled());
    // Still going on: nothing changes.
    QTest::qWait(1500);
    EXPECT_FALSE(segmentsRepetes->isEnabled());

    // The run writes the file, ends well and gives its lock back.
    std::filesystem::rename(ailleurs, segments);
    std::filesystem::remove(corpus + "Tvr_incomplet");
    ::close(run);
    for (int i = 0; i < 40 && !segmentsRepetes->isEnabled(); ++i) QTest::qWait(100);
    EXPECT_TRUE(segmentsRepetes->isEnabled());
    EXPECT_EQ(session->traitement, t);
    dialogues.effacer();
    segmentsRepetes->trigger();
    QApplication::processEvents();
    ASSERT_GE(dialogues.appels.size(), 1u);
    EXPECT_TRUE(dialogues.appels[0].texte.contains(u8("une analyse a été refaite dans son dossier")))
        << dialogues.appels[0].texte.toStdString();
    TVue* v = fenetre->vue(rirazuz::Commande::Segments);
    EXPECT_TRUE(v && v->isVisible());
}

// A line of 1 MB in "Init.txt" (no folder has such a name), of words or of
// one word: the real box that says so keeps to the screen, its button
// within reach, and names the folder by its two ends.
TEST_F(Visionneuse, AHugeLineOfInitTxtGivesABoxThatFitsTheScreen) {
    std::string mots = tmp.path("Analyses");
    while (mots.size() < (1u << 20)) mots += " un dossier sans fin/";
    const std::string mot = tmp.path(std::string(1u << 20, 'a'));
    for (const std::string& ligne : {mots, mot}) {
        SCOPED_TRACE(ligne.substr(ligne.size() - 20));
        std::ofstream(prog + "/Init.txt", std::ios::binary | std::ios::trunc)
            << ligne << "\r\n121\r\nd\r\ncorpus.txt\r\n" << prog << "/essai.pl\r\n";
        installerDialogs(nullptr);
        QRect boite;
        QString texte;
        bool boutonVisible = false;
        QTimer pilote;
        QObject::connect(&pilote, &QTimer::timeout, [&] {
            auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!b || !b->isVisible()) return;
            boite = b->frameGeometry();
            texte = b->text();
            QAbstractButton* ok = b->button(QMessageBox::Ok);
            boutonVisible = ok && ok->isVisible() && b->rect().contains(ok->geometry());
            if (ok) QTest::mouseClick(ok, Qt::LeftButton);
        });
        pilote.start(50);
        demarrer();
        for (int i = 0; i < 100 && texte.isEmpty(); ++i) QTest::qWait(50);
        pilote.stop();
        installerDialogs(&dialogues);
        ASSERT_FALSE(texte.isEmpty());
        EXPECT_TRUE(texte.startsWith(u8("Impossible d'exécuter l'ouverture du dossier &&_0\n")))
            << texte.left(100).toStdString();
        EXPECT_LT(texte.size(), 400);
        const QString lu = QString(texte).remove(QChar(0x200B));
        EXPECT_TRUE(lu.contains(u8(" … "))) << lu.toStdString();
        const std::string dossier = ligne.back() == '/' ? ligne : ligne + "/";
        EXPECT_TRUE(lu.endsWith(u8(dossier.substr(dossier.size() - 10) + "&&_0/"))) << lu.right(40).toStdString();
        const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE(boite.height(), ecran.height()) << boite.height();
        EXPECT_LE(boite.width(), ecran.width()) << boite.width();
        EXPECT_TRUE(boutonVisible);
        fenetre.reset();
        session.reset();
    }
}

}  // namespace
