// The viewer during a run held before one of its stages starts, as a slow
// disk holds it: the runner holds the corpus folder, its mark names the
// stage to come, no stage runs. The list, the synthesis page and the views
// say that a run goes on, never that it was interrupted nor that a file is
// another analysis's; once the run ends, those whose results it changed
// say so.
#include "viewer_testing.h"

#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include "tests/support/temp_folder.h"

namespace {

const char* const kEnCoursListe =
    "Une analyse de ce corpus est en cours : les résultats de ces traitements peuvent changer avant sa fin.";
const char* const kEnCoursVue = "Une analyse de ce corpus est en cours : ces résultats peuvent changer avant sa fin.";

std::size_t etapeDuRun(std::string_view code) {
    return static_cast<std::size_t>(tvr::protocol::find_stage(code) - tvr::protocol::kStages.data());
}

// Waits for `condition`, which the windows' watch of the run meets within
// a second or two; up to thirty on a loaded machine.
template <class F>
bool attendreQue(F condition) {
    for (int i = 0; i < 300 && !condition(); ++i) QTest::qWait(100);
    return condition();
}

TEST_F(Visionneuse, AViewerStartedDuringAHeldRunSaysItGoesOnAtEveryStage) {
    enum class Run { Whole, FromC, CrossSort };
    const struct {
        Run run;
        const char* stage;  // the stage held before it starts; "Debut": no mark yet
        bool liste;         // the list offers 1.2.1, saying that the run goes on
    } cases[] = {
        {Run::Whole, "Debut", true},  {Run::Whole, "A1", false},  {Run::Whole, "A3", false},
        {Run::Whole, "B1", false},    {Run::Whole, "B3", false},  {Run::Whole, "C1", false},
        {Run::Whole, "C2", false},    {Run::Whole, "C3", false},  {Run::Whole, "D1", true},
        {Run::Whole, "D3", true},     {Run::Whole, "Index", true}, {Run::Whole, "D5", true},
        {Run::Whole, "Fin", true},    {Run::FromC, "C1", false},  {Run::FromC, "C2", false},
        {Run::FromC, "C3", false},    {Run::FromC, "D1", true},   {Run::FromC, "D3", true},
        {Run::CrossSort, "C1", true}, {Run::CrossSort, "C2", true}, {Run::CrossSort, "D4", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stage) + (c.run == Run::FromC       ? " from C"
                                             : c.run == Run::CrossSort ? " cross-sort"
                                                                       : ""));
        tvr::run_mark::clear(corpus);
        if (std::string_view(c.stage) != "Debut") {
            const std::size_t at = etapeDuRun(c.stage);
            tvr::run_mark::Interruption mark(at, tvr::run_mark::stepOfStage(at));
            if (c.run == Run::FromC) mark.treatment = mark.madeBy = "121";
            if (c.run == Run::CrossSort) mark.treatment = mark.madeBy = "$doc_";
            ASSERT_TRUE(tvr::run_mark::write(corpus, mark));
        }
        const int run = tvr::run_mark::holdAnalysis(corpus);
        ASSERT_GE(run, 0);
        dialogues.effacer();
        init("121", "d");
        demarrer();
        if (!c.liste) {
            ASSERT_EQ(dialogues.appels.size(), 1u) << dialogues.messages().join(" | ").toStdString();
            EXPECT_EQ(dialogues.appels[0].titre, u8("Analyse en cours"));
            EXPECT_TRUE(liste() == nullptr || !liste()->isVisible());
        } else {
            ASSERT_TRUE(liste() && liste()->isVisible()) << dialogues.messages().join(" | ").toStdString();
            EXPECT_EQ(colonne(0), std::vector<std::string>{"1.2.1"});
            QLabel* avis = findControl<QLabel>(liste(), "AvisEnCours");
            EXPECT_TRUE(avis->isVisible());
            EXPECT_EQ(avis->text(), u8(kEnCoursListe));
            QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_TRUE(session->ouvert);
            QLabel* page = findControl<QLabel>(fenetre.get(), "AvisAnalyse");
            EXPECT_TRUE(page->isVisible());
            EXPECT_EQ(page->text(), u8(kEnCoursVue));
        }
        for (const QString& m : dialogues.messages()) {
            EXPECT_FALSE(m.contains(u8("interrompue"))) << m.toStdString();
            EXPECT_FALSE(m.contains(u8("d'une autre analyse"))) << m.toStdString();
        }
        fenetre.reset();
        session.reset();
        ::close(run);
    }
    tvr::run_mark::clear(corpus);
}

// A result file that the seals refuse while the run that rewrites it goes
// on (its step B changed, its step D not yet rewritten) is on its way: the
// viewer says so, not that it is another analysis's.
TEST_F(Visionneuse, AFileTheSealsRefuseDuringTheRunIsSaidToBeRewritten) {
    {
        std::ofstream(corpus + "&&_0/D1_UCE.121", std::ios::binary | std::ios::app) << "\r\n";
    }
    const std::size_t d3 = etapeDuRun("D3");
    ASSERT_TRUE(tvr::run_mark::write(corpus, tvr::run_mark::Interruption(d3, 'D')));
    const int run = tvr::run_mark::holdAnalysis(corpus);
    ASSERT_GE(run, 0);
    init("121", "d");
    demarrer();
    ASSERT_TRUE(liste() && liste()->isVisible());
    QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
    QApplication::processEvents();
    findControl<QAction>(fenetre.get(), "UceCaractristiques1")->trigger();
    QApplication::processEvents();
    bool dit = false;
    for (const QString& m : dialogues.messages()) {
        EXPECT_FALSE(m.contains(u8("d'une autre analyse"))) << m.toStdString();
        EXPECT_FALSE(m.contains(u8("endommagé"))) << m.toStdString();
        dit = dit || m.contains(u8("une analyse de ce corpus est en cours et le récrit"));
    }
    EXPECT_TRUE(dit) << dialogues.messages().join(" | ").toStdString();
    fenetre.reset();
    session.reset();
    ::close(run);

    // The run ended there: the same file is refused as the seals say.
    dialogues.effacer();
    demarrer();
    ASSERT_TRUE(liste() && liste()->isVisible());
    QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(dialogues.messages().join(" | ").contains(u8("endommagé")))
        << dialogues.messages().join(" | ").toStdString();
}

// A list, a synthesis page and a view open before the run starts say so
// within a moment; once it ends having rewritten their files, the page and
// the view say that their results changed, and the list is read again.
TEST_F(Visionneuse, OpenWindowsSayARunStartsAndThatItChangedTheirResults) {
    init("121", "d");
    demarrer();
    ASSERT_TRUE(liste() && liste()->isVisible());
    QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(session->ouvert);
    findControl<QAction>(fenetre.get(), "CDH1")->trigger();
    QApplication::processEvents();
    TVue* vue = fenetre->vue(rirazuz::Commande::CDH);
    ASSERT_TRUE(vue && vue->isVisible());
    fenetre->Tous1Click();
    QApplication::processEvents();
    ASSERT_TRUE(liste() && liste()->isVisible());
    QLabel* avisListe = findControl<QLabel>(liste(), "AvisEnCours");
    QLabel* page = findControl<QLabel>(fenetre.get(), "AvisAnalyse");
    EXPECT_FALSE(avisListe->isVisible());
    EXPECT_FALSE(page->isVisible());
    const auto avisVue = [vue] { return vue->findChild<QLabel*>(QStringLiteral("AvisInterruption")); };

    // The run takes the folder; its Tvr_C2 is held before it starts.
    const int run = tvr::run_mark::holdAnalysis(corpus);
    ASSERT_GE(run, 0);
    ASSERT_TRUE(tvr::run_mark::write(corpus, tvr::run_mark::Interruption(etapeDuRun("C2"), 'C')));
    EXPECT_TRUE(attendreQue([&] { return page->isVisible() && avisListe->isVisible(); }));
    EXPECT_EQ(page->text(), u8(kEnCoursVue));
    EXPECT_LE(page->heightForWidth(page->width()), page->height()) << "the page's notice is cut";
    EXPECT_EQ(avisListe->text(), u8(kEnCoursListe));
    EXPECT_TRUE(attendreQue([&] { return avisVue() && avisVue()->isVisible(); }));
    EXPECT_EQ(avisVue()->text(), u8(kEnCoursVue));

    // It rewrites the table of u.c.e. that every view stands on, and ends well.
    {
        std::ifstream in(corpus + "&&_0/C2_TUCE.121", std::ios::binary);
        const std::string octets = tvr::testing::readAll(in);
        in.close();
        std::ofstream(corpus + "&&_0/C2_TUCE.121", std::ios::binary | std::ios::trunc) << octets << "\r\n";
    }
    resceller("&&_0/C2_TUCE.121");
    tvr::run_mark::clear(corpus);
    ::close(run);
    EXPECT_TRUE(attendreQue([&] { return avisVue()->text() != u8(kEnCoursVue); }));
    EXPECT_EQ(avisVue()->text(),
              u8("L'analyse de ce corpus est finie : les résultats de cette vue ont changé depuis son ouverture."));
    EXPECT_TRUE(avisVue()->isVisible());
    EXPECT_TRUE(attendreQue([&] { return page->text() != u8(kEnCoursVue); }));
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(page->text().startsWith(u8("L'analyse de ce corpus est finie : les résultats de ce traitement ont "
                                           "changé depuis son ouverture.")))
        << page->text().toStdString();
    EXPECT_LE(page->heightForWidth(page->width()), page->height()) << "the page's notice is cut";
    EXPECT_TRUE(attendreQue([&] { return !avisListe->isVisible(); }));
    for (const QString& m : dialogues.messages()) EXPECT_FALSE(m.contains(u8("interrompue"))) << m.toStdString();
}

}  // namespace
