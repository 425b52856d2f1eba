// The start of the viewer: without "init.txt" it ends at once; otherwise
// its first show opens the list of the kind that the processing code names.
#include "viewer_testing.h"

#include <QLabel>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <cstdlib>

namespace {

// The program itself, started in a folder without "init.txt".
TEST(Rirazuz, WithoutInitFileEndsAtOnce) {
    tvr::testing::TempFolder vide;
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(vide.path()));
    const auto debut = std::chrono::steady_clock::now();
    p.start(QString::fromStdString(std::string(std::getenv("TAVELOR_PROG_DIR")) + "/Rirazuz"), {});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(15));
}

TEST_F(Visionneuse, WithoutInitFileTheMainWindowCloses) {
    demarrer();
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_TRUE(dialogues.appels.empty());
}

TEST_F(Visionneuse, ProcessingCodeOpensItsList) {
    struct Case {
        const char* code;
        bool liste;
        rirazuz::Genre genre;
    };
    const Case cases[] = {
        {"d", true, rirazuz::Genre::Double},
        {"s", true, rirazuz::Genre::Simple},
        {"v", true, rirazuz::Genre::Variable},
        // Only the four lower-case codes open a list.
        {"D", false, rirazuz::Genre::Double},
        {"", false, rirazuz::Genre::Double},
    };
    for (const Case& c : cases) {
        init("121", c.code);
        demarrer();
        EXPECT_TRUE(fenetre->isVisible()) << c.code;
        ASSERT_TRUE(liste()) << c.code;
        EXPECT_EQ(liste()->isVisible(), c.liste) << c.code;
        if (c.liste) {
            EXPECT_EQ(liste()->genre(), c.genre) << c.code;
        }
        EXPECT_TRUE(fenetre->windowTitle().isEmpty());
        EXPECT_TRUE(findControl<QWidget>(fenetre.get(), "Panel3")->isVisible());
        fenetre.reset();
    }
}

// At start-up the list shows only the treatment just analysed, current, and
// the main window keeps its start picture.
TEST_F(Visionneuse, StartUpShowsTheTreatmentJustAnalysed) {
    init("121", "d");
    demarrer();
    saveScreenshot("rirazuz_start.png", fenetre.get());
    ASSERT_TRUE(liste()->isVisible());
    EXPECT_EQ(colonne(0), std::vector<std::string>{"1.2.1"});
    EXPECT_EQ(findControl<QLabel>(liste(), "Label1")->text(), QString::fromUtf8("Classifications doubles"));
    EXPECT_EQ(liste()->height(), 152);
    saveScreenshot("rirazuz_list_start.png", liste());
    // The menus are hidden while the list is up.
    for (const char* m : {"Fichier1", "Dictionnaires1", "ProfilsClasses1", "Graphiques1"})
        EXPECT_FALSE(visible(m)) << m;
}

// A kind without treatments at start-up: the list says so and the viewer,
// which has nothing to show, ends.
TEST_F(Visionneuse, StartUpWithoutTreatmentOfTheKindEnds) {
    init("continuer", "f");
    demarrer();
    EXPECT_EQ(dialogues.messages(),
              QStringList{QString::fromUtf8("Aucun traitement de ce type n'a été effectué")});
    // Over the viewer (or the screen's middle), never over the list that
    // shrinks to a point in the screen's corner.
    QWidget* parent = dialogues.appels.back().parent;
    EXPECT_TRUE(parent == fenetre.get() || parent == nullptr);
    EXPECT_TRUE(fenetre->aucunTraitement());
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_FALSE(liste() && liste()->isVisible());
}

// As the program runs it: the window is shown before the event loop runs;
// with no treatment of the kind the loop must end by itself.
TEST_F(Visionneuse, WithoutTreatmentOfTheKindTheProgramsLoopEnds) {
    init("continuer", "f");
    QApplication::setQuitOnLastWindowClosed(true);
    demarrer(false);
    bool finParLaMontre = false;
    QTimer montre;
    montre.setSingleShot(true);
    QObject::connect(&montre, &QTimer::timeout, [&finParLaMontre] {
        finParLaMontre = true;
        QApplication::quit();
    });
    montre.start(10000);
    QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(false);
    EXPECT_FALSE(finParLaMontre);
    EXPECT_FALSE(fenetre->isVisible());
}

}  // namespace
