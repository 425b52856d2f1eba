// A view left open while the analysis is run again in its folder: every
// command given in it (a concordance, an export, a print, another class)
// first checks the run, as the views opened from the main window do; after
// a run it says so and the treatment opens again, and the command reads
// nothing of the new run under the former run's classes.
#include "viewer_testing.h"

#include "rirazuz/windows/class_views/keys_view.h"
#include "rirazuz/windows/class_views/presences_view.h"
#include "rirazuz/windows/class_views/units_view.h"
#include "rirazuz/windows/dictionaries/class_concordance_dialog.h"
#include "rirazuz/windows/shell/synthesis_page.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>

namespace {

using rirazuz::Commande;
namespace fs = std::filesystem;

class VueApresRelance : public Visionneuse {
protected:
    void SetUp() override {
        Visionneuse::SetUp();
        init("111", "s");
        demarrer();
        ouvrir();
    }
    // The run again: the treatment's files are now those of a run of seven
    // classes.
    void relancer() {
        for (const auto& e : fs::directory_iterator(corpus + "&&_0")) {
            const std::string nom = e.path().filename().string();
            if (!nom.ends_with(".121")) continue;
            fs::copy_file(e.path(), e.path().parent_path() / (nom.substr(0, nom.size() - 3) + "111"),
                          fs::copy_options::overwrite_existing);
        }
        scellerCommeRelance("121", "111");
    }
    static void cliquerOnglet(QTabBar* onglets, int i) {
        QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(i).center());
    }
};

TEST_F(VueApresRelance, EveryCommandOfAnOpenViewChecksTheRun) {
    struct Case {
        const char* nom;
        const char* vue;                     // the main window's item that opens the view
        Commande commande;
        std::function<void(TVue*)> avant;    // before the run (nothing when null)
        std::function<void(TVue*)> donner;   // the command given after it
    };
    const auto item = [](TVue* v, const char* nom) { findControl<QAction>(v, nom)->trigger(); };
    const Case cases[] = {
        {"Par classe, Toutes", "PrsencesSignificatives1", Commande::Presences,
         [](TVue* v) { findControl<QAction>(v, "Concordanceparclasse1")->trigger(); },
         [](TVue* v) {
             TForm13* d = static_cast<TForm7*>(v)->dialogueConcordance();
             ASSERT_TRUE(d && d->isVisible());
             QTest::mouseClick(findControl<QPushButton>(d, "Button2"), Qt::LeftButton);
         }},
        {"Par classe", "PrsencesSignificatives1", Commande::Presences, nullptr,
         [item](TVue* v) { item(v, "Concordanceparclasse1"); }},
        {"a form of the table", "PrsencesSignificatives1", Commande::Presences, nullptr,
         [](TVue* v) {
             QTableWidget* g = static_cast<TForm7*>(v)->grille();
             QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 0)).center());
         }},
        {"another class", "PrsencesSignificatives1", Commande::Presences, nullptr,
         [](TVue* v) { cliquerOnglet(static_cast<TForm7*>(v)->onglets(), 2); }},
        {"class export", "UceCaractristiques1", Commande::Uce, nullptr,
         [item](TVue* v) { item(v, "Exportationdeclasses1"); }},
        {"keys printed", "Clscatgorielles1", Commande::Cles, nullptr, [item](TVue* v) { item(v, "Imprimer1"); }},
        {"u.c.e. of another class", "UceCaractristiques1", Commande::Uce, nullptr,
         [](TVue* v) { cliquerOnglet(static_cast<TForm9*>(v)->onglets(), 1); }},
        {"keys of another class", "Clscatgorielles1", Commande::Cles, nullptr,
         [](TVue* v) { cliquerOnglet(static_cast<TForm31*>(v)->onglets(), 1); }},
        {"a menu of the tree opened", "CDH1", Commande::CDH, nullptr,
         [](TVue* v) {
             QMenuBar* barre = v->menuBar();
             QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(barre->actions().front()).center());
         }},
        {"a key in the table", "PrsencesSignificatives1", Commande::Presences, nullptr,
         [](TVue* v) { QTest::keyClick(static_cast<TForm7*>(v)->grille(), Qt::Key_Down); }},
        {"ascending tree of another class", "CAH1", Commande::CAH, nullptr,
         [](TVue* v) { cliquerOnglet(static_cast<TcahForm1*>(v)->onglets(), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        TearDown();
        dialogues.effacer();
        corpus = rirazuz::resultats::copierCorpus(tmp, std::string("copie ") + c.nom);
        init("111", "s");
        demarrer();
        ouvrir();
        const std::shared_ptr<const TraitementOuvert> ancien = session->traitement;
        ASSERT_EQ(ancien->nombreClasses, 4);
        findControl<QAction>(fenetre.get(), c.vue)->trigger();
        QApplication::processEvents();
        TVue* v = fenetre->vue(c.commande);
        ASSERT_TRUE(v && v->isVisible());
        if (c.avant) c.avant(v);
        QApplication::processEvents();
        relancer();
        dialogues.effacer();
        c.donner(v);
        QApplication::processEvents();
        // Said once, and nothing else asked or said: no file chosen, no
        // concordance of the new run's units under the former classes.
        EXPECT_EQ(dialogues.appels.size(), 1u) << dialogues.messages().join("|").toStdString();
        if (dialogues.appels.size() != 1u) continue;
        EXPECT_EQ(dialogues.appels[0].titre, u8("Résultats modifiés"));
        EXPECT_TRUE(dialogues.appels[0].texte.endsWith(u8("Il est ouvert de nouveau avec ces résultats.")))
            << dialogues.appels[0].texte.toStdString();
        // The box stands over the window the command was given in: the
        // dialog of the view, which it would else hide behind.
        QWidget* dessus = c.avant ? static_cast<QWidget*>(static_cast<TForm7*>(v)->dialogueConcordance()) : v;
        EXPECT_EQ(dialogues.appels[0].parent, dessus);
        // The dialog goes with its view.
        EXPECT_FALSE(dessus->isVisible());
        EXPECT_NE(session->traitement, ancien);
        if (session->traitement == ancien) continue;
        EXPECT_EQ(session->traitement->nombreClasses, 7);
        EXPECT_EQ(fenetre->synthese()->feuilles().size(), 7u);
        EXPECT_FALSE(v->isVisible());
        // The view opened again shows the new run, without a word.
        dialogues.effacer();
        findControl<QAction>(fenetre.get(), c.vue)->trigger();
        QApplication::processEvents();
        TVue* nouvelle = fenetre->vue(c.commande);
        ASSERT_TRUE(nouvelle && nouvelle->isVisible());
        EXPECT_EQ(nouvelle->traitement(), session->traitement);
        EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    }
}

// During step D of a run of the treatment's analysis the files of steps A
// to C are the new run's and its mark names the stage under way: the viewer
// says that the run goes on, opens no view on files of two runs, keeps its
// page, and opens the treatment again with the new results once the run
// has ended, without another command.
TEST_F(VueApresRelance, ARunGoingOnIsSaidAndTheTreatmentOpensAgainAtItsEnd) {
    const std::shared_ptr<const TraitementOuvert> ancien = session->traitement;
    const int run = tvr::run_mark::holdAnalysis(corpus);
    ASSERT_GE(run, 0);
    const std::size_t d1 =
        static_cast<std::size_t>(tvr::protocol::find_stage("D1") - tvr::protocol::kStages.data());
    ASSERT_TRUE(tvr::run_mark::write(corpus, d1));
    relancer();
    dialogues.effacer();
    for (const char* item : {"CDH1", "UceCaractristiques1"}) {
        SCOPED_TRACE(item);
        findControl<QAction>(fenetre.get(), item)->trigger();
        QApplication::processEvents();
        ASSERT_EQ(dialogues.appels.size(), 1u) << dialogues.messages().join("|").toStdString();
        EXPECT_EQ(dialogues.appels[0].titre, u8("Analyse en cours"));
        EXPECT_EQ(dialogues.appels[0].texte,
                  u8("Une analyse de ce corpus est en cours : les résultats du traitement %1 changent jusqu'à sa "
                     "fin.\nIl sera ouvert de nouveau avec ses résultats quand elle sera finie.")
                      .arg(u8(ancien->texteTraitement())));
        EXPECT_EQ(session->traitement, ancien);
        EXPECT_FALSE(fenetre->vue(Commande::CDH) && fenetre->vue(Commande::CDH)->isVisible());
        EXPECT_FALSE(fenetre->vue(Commande::Uce) && fenetre->vue(Commande::Uce)->isVisible());
        dialogues.effacer();
    }

    // The run ends well.
    ASSERT_TRUE(tvr::run_mark::clear(corpus));
    ::close(run);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->traitement != ancien; }, 5000));
    ASSERT_EQ(dialogues.appels.size(), 1u) << dialogues.messages().join("|").toStdString();
    EXPECT_EQ(dialogues.appels[0].titre, u8("Résultats modifiés"));
    EXPECT_TRUE(dialogues.appels[0].texte.endsWith(u8("Il est ouvert de nouveau avec ces résultats.")))
        << dialogues.appels[0].texte.toStdString();
    EXPECT_EQ(session->traitement->nombreClasses, 7);
    dialogues.effacer();
    findControl<QAction>(fenetre.get(), "CDH1")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(fenetre->vue(Commande::CDH) && fenetre->vue(Commande::CDH)->isVisible());
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
}

// Without a run, the commands of a view say nothing of the kind, and a
// view's result file gone alone is no run.
TEST_F(VueApresRelance, WithoutARunTheCommandsRunAsBefore) {
    findControl<QAction>(fenetre.get(), "PrsencesSignificatives1")->trigger();
    QApplication::processEvents();
    auto* v = static_cast<TForm7*>(fenetre->vue(Commande::Presences));
    ASSERT_TRUE(v && v->isVisible());
    const std::shared_ptr<const TraitementOuvert> t = session->traitement;
    fs::remove(corpus + "&&_0/D3_CAHa.111");
    dialogues.effacer();
    cliquerOnglet(v->onglets(), 1);
    findControl<QAction>(v, "Concordanceparclasse1")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    EXPECT_EQ(session->traitement, t);
    EXPECT_TRUE(v->isVisible());
    ASSERT_NE(v->dialogueConcordance(), nullptr);
    EXPECT_TRUE(v->dialogueConcordance()->isVisible());
    v->dialogueConcordance()->close();
}

// A view of a treatment that is no longer the open one: after a run it
// says so and closes; the open treatment stays as it is.
TEST_F(VueApresRelance, AViewOfAnotherTreatmentClosesAfterARun) {
    findControl<QAction>(fenetre.get(), "UceCaractristiques1")->trigger();
    QApplication::processEvents();
    auto* v = static_cast<TForm9*>(fenetre->vue(Commande::Uce));
    ASSERT_TRUE(v && v->isVisible());
    // Another treatment opened while the view stays up.
    fenetre->Classificationsdoubles5Click();
    ouvrir();
    ASSERT_EQ(session->traitement->identifiant, "121");
    const std::shared_ptr<const TraitementOuvert> ouvert = session->traitement;
    v->show();
    QApplication::processEvents();
    relancer();
    dialogues.effacer();
    cliquerOnglet(v->onglets(), 1);
    QApplication::processEvents();
    ASSERT_EQ(dialogues.appels.size(), 1u) << dialogues.messages().join("|").toStdString();
    EXPECT_TRUE(dialogues.appels[0].texte.contains(u8("La vue est fermée"))) << dialogues.appels[0].texte.toStdString();
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(session->traitement, ouvert);
}

// A run of another treatment in the folder (a cross-sort) writes the shared
// "D2_SR" again, with the same bytes and a new date: no result of 1.2.1
// changed. Its keys view (F11) stays open and goes on, and the main window
// opens its views without opening the treatment again. Other bytes in
// "D2_SR" change only what reads it: the keys view still goes on, the
// treatment opens again at the next command of the main window, saying
// why.
TEST_F(VueApresRelance, AViewStaysOpenWhileTheFilesItReadsStay) {
    TearDown();
    init("121", "d");
    demarrer();
    ouvrir();
    const std::shared_ptr<const TraitementOuvert> t = session->traitement;
    ASSERT_EQ(t->identifiant, "121");
    const std::string segments = corpus + "&&_0/D2_SR";
    const std::string octets = tvr::testing::readFile(segments);
    ASSERT_FALSE(octets.empty());
    const auto ecrireSegments = [&](const std::string& texte) {
        const auto date = fs::last_write_time(segments);
        std::ofstream(segments, std::ios::binary | std::ios::trunc) << texte;
        fs::last_write_time(segments, date + std::chrono::seconds(30));
    };
    const auto ouvrirCles = [&] {
        // F11 in the main window; after another view, the item of its menu.
        if (fenetre->vue(Commande::Presences))
            findControl<QAction>(fenetre.get(), "Clscatgorielles1")->trigger();
        else
            QTest::keyClick(fenetre.get(), Qt::Key_F11);
        QApplication::processEvents();
        auto* v = static_cast<TForm31*>(fenetre->vue(Commande::Cles));
        EXPECT_TRUE(v && v->isVisible());
        return v;
    };

    TForm31* v = ouvrirCles();
    ASSERT_TRUE(v);
    ecrireSegments(octets);
    dialogues.effacer();
    cliquerOnglet(v->onglets(), 1);
    QApplication::processEvents();
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->onglets()->currentIndex(), 1);
    findControl<QAction>(fenetre.get(), "PrsencesSignificatives1")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    EXPECT_EQ(session->traitement, t);

    v = ouvrirCles();
    ASSERT_TRUE(v);
    std::string autres = octets;
    autres[autres.size() / 2] = autres[autres.size() / 2] == 'x' ? 'y' : 'x';
    ecrireSegments(autres);
    resceller("&&_0/D2_SR");
    dialogues.effacer();
    cliquerOnglet(v->onglets(), 2);
    QApplication::processEvents();
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->onglets()->currentIndex(), 2);
    findControl<QAction>(fenetre.get(), "PrsencesSignificatives1")->trigger();
    QApplication::processEvents();
    ASSERT_GE(dialogues.appels.size(), 1u);
    EXPECT_TRUE(dialogues.appels[0].texte.startsWith(
        u8("Les résultats du traitement 1.2.1 ont changé depuis son ouverture")))
        << dialogues.appels[0].texte.toStdString();
    EXPECT_NE(session->traitement, t);
}

// A view says why it closes, truly. A figure changed by hand in a sealed
// file is damage, named with its file and the step to run again: no run,
// and the treatment stays open. A file taken away is named as the file of
// its step; put back with the same bytes, it is no change. "refaite" is
// said only of files that a run wrote and sealed; in a folder without
// seals the change is said without a cause.
TEST_F(VueApresRelance, AViewSaysWhyItClosesTruly) {
    const std::string cles = corpus + "&&_0/C2_CATG.111";
    const std::string octets = tvr::testing::readFile(cles);
    ASSERT_FALSE(octets.empty());
    const std::shared_ptr<const TraitementOuvert> t = session->traitement;
    // A figure of the table changed, size and all else kept.
    std::string change = octets;
    const std::size_t chiffre = change.find_first_of("123456789", change.find('\n') + 1);
    ASSERT_NE(chiffre, std::string::npos);
    change[chiffre] = change[chiffre] == '9' ? '8' : static_cast<char>(change[chiffre] + 1);
    const auto ecrire = [&](const std::string& texte) {
        const auto date = fs::last_write_time(cles);
        std::ofstream(cles, std::ios::binary | std::ios::trunc) << texte;
        fs::last_write_time(cles, date + std::chrono::seconds(30));
    };
    // F11, the item "Clés catégorielles" of the main window.
    const auto f11 = [&] {
        dialogues.effacer();
        findControl<QAction>(fenetre.get(), "Clscatgorielles1")->trigger();
        QApplication::processEvents();
        return static_cast<TForm31*>(fenetre->vue(Commande::Cles));
    };
    const auto seuleBoite = [&]() -> QString {
        EXPECT_EQ(dialogues.appels.size(), 1u) << dialogues.messages().join("|").toStdString();
        return dialogues.appels.empty() ? QString() : dialogues.appels[0].texte;
    };

    TForm31* v = f11();
    ASSERT_TRUE(v && v->isVisible());
    ecrire(change);
    dialogues.effacer();
    cliquerOnglet(v->onglets(), 1);
    QApplication::processEvents();
    QString texte = seuleBoite();
    EXPECT_EQ(dialogues.appels.empty() ? QString() : dialogues.appels[0].titre, u8("Problème fichier"));
    EXPECT_TRUE(texte.startsWith(u8("Fichier endommagé"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(u8("depuis l'étape C.\n"))) << texte.toStdString();
    EXPECT_TRUE(texte.endsWith(u8("\nFichier : C2_CATG.111"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(u8("refaite"))) << texte.toStdString();
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(session->traitement, t);

    // F11 again: the view that reads it names it the same way.
    v = f11();
    texte = seuleBoite();
    EXPECT_TRUE(texte.startsWith(u8("Fichier endommagé"))) << texte.toStdString();
    EXPECT_TRUE(texte.endsWith(u8("\nFichier : C2_CATG.111"))) << texte.toStdString();
    EXPECT_FALSE(v && v->isVisible());
    EXPECT_EQ(session->traitement, t);

    // Put back as the run wrote it: the view opens, without a word.
    ecrire(octets);
    v = f11();
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    ASSERT_TRUE(v && v->isVisible());
    EXPECT_EQ(session->traitement, t);

    // Taken away: the box names the file and its step, with its full stop.
    fs::rename(cles, tmp.path("C2_CATG.111"));
    v = f11();
    texte = seuleBoite();
    EXPECT_EQ(texte, u8("Pour accéder aux clés catégorielles il faut que l'étape C2 de l'analyse soit effectuée."
                        "\nFichier : C2_CATG.111"));
    EXPECT_FALSE(v && v->isVisible());
    // Put back with the same bytes: no change, no run.
    fs::rename(tmp.path("C2_CATG.111"), cles);
    v = f11();
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    ASSERT_TRUE(v && v->isVisible());
    EXPECT_EQ(session->traitement, t);

    // Without seals, a change is no damage the viewer can see, nor a run
    // it can tell: the treatment opens again, saying only that it changed.
    rirazuz::resultats::sansSceaux(corpus);
    ecrire(change);
    dialogues.effacer();
    cliquerOnglet(v->onglets(), 1);
    QApplication::processEvents();
    texte = seuleBoite();
    EXPECT_TRUE(texte.startsWith(u8("Les résultats du traitement 1.1.1 ont changé depuis son ouverture.\n")))
        << texte.toStdString();
    EXPECT_FALSE(texte.contains(u8("refaite"))) << texte.toStdString();
    EXPECT_NE(session->traitement, t);
}

}  // namespace
