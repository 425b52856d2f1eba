// The summary of an analysis in the editor's window: Redigel started with
// "R", a plan and an identifier on the results of the viewer's fixture.
#include <QAction>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <unistd.h>

#include "widgets/dialog_service.h"
#include "editor/windows/main_window.h"
#include "editor/windows/run_choice.h"
#include "editor/windows/session.h"
#include "editor/windows/summary_sink.h"
#include "platform/cp1252.h"
#include "platform/rtf.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unreadable_files.h"
#include "tests/support/viewer_results.h"
#include "widgets/testing/window_testing.h"

namespace {

namespace fs = std::filesystem;

struct Editeur {
    explicit Editeur(std::vector<std::string> args) : session(std::move(args), QStringLiteral("/nonexistent")) {
        window = std::make_unique<TMainForm>(session);
        window->resize(1100, 760);
    }
    QTextEdit* text() const { return findControl<QTextEdit>(window.get(), "RichEdit1"); }
    void focusText() const {
        QFocusEvent e(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(text(), &e);
        QApplication::processEvents();
    }
    ScriptedDialogService dialogs;
    RedigelSession session;
    std::unique_ptr<TMainForm> window;
};

std::string plan(const tvr::testing::TempFolder& tmp, const std::string& corpus) {
    return tmp.write("standard.pl", corpus + "    \r\ncorpus.txt    \r\n");
}

// The character format at the start of the first occurrence of a text.
QTextCursor trouver(QTextDocument* d, const QString& texte) {
    QTextCursor c = d->find(texte);
    EXPECT_FALSE(c.isNull()) << texte.toStdString();
    return c;
}

TEST(SummaryWindow, TheAnalysisSummaryIsShownOnceFromItsTitle) {
    tvr::testing::TempFolder tmp;
    Editeur e({"R", plan(tmp, rirazuz::resultats::corpusFixture()), "121"});
    e.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.window.get()));
    QApplication::processEvents();  // the command line is handled once shown
    e.focusText();                  // and only once
    EXPECT_TRUE(e.dialogs.appels.empty());
    QTextDocument* d = e.text()->document();
    EXPECT_EQ(d->toPlainText().count(QStringLiteral("RAPPORT D'ANALYSE")), 1);
    EXPECT_TRUE(d->toPlainText().contains(QStringLiteral("CLASSE N°3")));
    EXPECT_EQ(e.text()->textCursor().position(), 0);
    EXPECT_FALSE(d->isModified());

    // The attributes reach the text area.
    const QTextCursor titre = trouver(d, QStringLiteral("RAPPORT D'ANALYSE"));
    EXPECT_EQ(titre.charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(titre.charFormat().fontPointSize(), 22);
    EXPECT_TRUE(titre.charFormat().fontUnderline());
    EXPECT_EQ(titre.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCursor variables = trouver(d, QStringLiteral("Identification"));
    EXPECT_EQ(variables.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(variables.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(trouver(d, QStringLiteral("Nom du corpus")).charFormat().foreground().color(), QColor(0, 0, 0));

    // The first unit of class 1, scrolled into view, for the picture.
    QTextCursor unites = trouver(d, QStringLiteral("u.c.e. CARACTERISTIQUES DE LA CLASSE N°1"));
    e.text()->setTextCursor(unites);
    e.text()->ensureCursorVisible();
    saveScreenshot("redigel_rapport_analyse_unites.png", e.window.get());
    e.text()->moveCursor(QTextCursor::Start);
    saveScreenshot("redigel_rapport_analyse.png", e.window.get());
    QTextCursor croisement = trouver(d, QStringLiteral("Tableau croisant les deux partitions"));
    e.text()->setTextCursor(croisement);
    e.text()->ensureCursorVisible();
    saveScreenshot("redigel_rapport_analyse_croisement.png", e.window.get());
}

TEST(SummaryWindow, AMissingFileIsReportedAndTheRestIsShown) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    std::filesystem::remove(corpus + "&&_0/D2_SR.121");
    Editeur e({"R", plan(tmp, corpus), "121"});
    e.focusText();
    ASSERT_EQ(e.dialogs.appels.size(), 1u);
    EXPECT_EQ(e.dialogs.appels[0].texte, QStringLiteral("Erreur d'ouverture des segments répétés des classes"));
    EXPECT_EQ(e.dialogs.appels[0].titre, QStringLiteral("Problème fichier"));
    EXPECT_EQ(e.dialogs.appels[0].icone, QMessageBox::Critical);
    const QString t = e.text()->toPlainText();
    EXPECT_TRUE(t.contains(QStringLiteral("FORMES REPRESENTATIVES DE LA CLASSE N°1")));
    EXPECT_FALSE(t.contains(QStringLiteral("SEGMENTS REPETES")));

    // A damaged file is named as well: an empty profile file.
    tmp.write("corpus/&&_0/C2_PROFp.121", "");
    Editeur abime({"R", plan(tmp, corpus), "121"});
    abime.focusText();
    ASSERT_GE(abime.dialogs.appels.size(), 1u);
    EXPECT_EQ(abime.dialogs.messages().filter(QString::fromUtf8("« C2_PROFp.121 » est endommagé")).size(), 1);

    // Without its plan the editor stays empty.
    Editeur sansPlan({"R", tmp.path("absent.pl"), "121"});
    sansPlan.focusText();
    ASSERT_EQ(sansPlan.dialogs.appels.size(), 1u);
    EXPECT_EQ(sansPlan.dialogs.appels[0].texte, QStringLiteral("Erreur d'ouverture du plan "));
    EXPECT_EQ(sansPlan.dialogs.appels[0].titre, QStringLiteral("Erreur fichier"));
    EXPECT_TRUE(sansPlan.text()->toPlainText().isEmpty());
}

// A profile file cut in half: the user is told it is damaged, and the
// summary shows none of its classes rather than some of them.
TEST(SummaryWindow, ACutProfileFileIsNamedAndNoneOfItsClassesIsShown) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string profils = tmp.read("corpus/&&_0/C2_PROFp.121");
    tmp.write("corpus/&&_0/C2_PROFp.121", profils.substr(0, profils.size() / 2));
    Editeur e({"R", plan(tmp, corpus), "121"});
    e.focusText();
    ASSERT_EQ(e.dialogs.appels.size(), 1u);
    EXPECT_EQ(e.dialogs.appels[0].texte,
              QString::fromUtf8("Le fichier « C2_PROFp.121 » est endommagé : le résumé ne montre pas ce qu'il "
                                "devait contenir."));
    const QString t = e.text()->toPlainText();
    EXPECT_TRUE(t.contains(QStringLiteral("RAPPORT D'ANALYSE")));
    EXPECT_FALSE(t.contains(QStringLiteral("CLASSE N°1")));
    EXPECT_TRUE(t.contains(QStringLiteral("Tableau croisant les deux partitions")));
}

// "R plan N" on a folder whose last run was interrupted in step D: one
// warning says so; the summary says it too and holds the whole steps only
// (the classes' profiles, not their units, which two runs may have mixed).
TEST(SummaryWindow, AnInterruptedRunShowsOnlyItsWholeSteps) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string unites = tmp.read("corpus/&&_0/D1_UCE.121");
    tmp.write("corpus/&&_0/D1_UCE.121", unites.substr(0, unites.size() / 3));
    std::size_t etage = 0;
    while (tvr::protocol::kStages[etage].program != std::string_view("Tvr_D1")) ++etage;
    ASSERT_TRUE(tvr::run_mark::write(corpus, etage));
    Editeur e({"R", plan(tmp, corpus), "121"});
    e.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.window.get()));
    QApplication::processEvents();  // the command line is handled once shown
    ASSERT_EQ(e.dialogs.appels.size(), 1u) << e.dialogs.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(e.dialogs.appels[0].icone, QMessageBox::Warning);
    EXPECT_EQ(e.dialogs.appels[0].titre, QStringLiteral("Analyse interrompue"));
    EXPECT_TRUE(e.dialogs.appels[0].texte.startsWith(
        QString::fromUtf8("La dernière analyse de ce corpus a été interrompue pendant l'étape D.")));
    const QString t = e.text()->toPlainText();
    EXPECT_TRUE(t.contains(QString::fromUtf8("interrompue pendant l'étape D")));
    EXPECT_TRUE(t.contains(QString::fromUtf8("étapes entières (A, B et C)")));
    EXPECT_TRUE(t.contains(QStringLiteral("CLASSE N°1")));
    EXPECT_FALSE(t.contains(QStringLiteral("u.c.e. CARACTERISTIQUES")));
    EXPECT_FALSE(t.contains(QStringLiteral("endommag")));
    saveScreenshot("redigel_rapport_analyse_interrompue.png", e.window.get());
}

}  // namespace

namespace {

// The fixture's report of its runs, and a copy of its double classification
// cut before its end (an interrupted run) appended.
std::string rapport(const tvr::testing::TempFolder& tmp) {
    std::ifstream in(rirazuz::resultats::corpusFixture() + "&rapconv.tvr", std::ios::binary);
    const std::string r = tvr::testing::readAll(in);
    EXPECT_FALSE(r.empty());
    const std::size_t banniere = r.rfind("* Logiciel TAVELOR (", r.find("Plan de l'analyse :standard.pl"));
    const std::size_t debut = r.rfind("\r\n", r.rfind("\r\n", banniere) - 1) + 2;
    const std::size_t coupure = r.find("C2: Reclassement des uce et uci", banniere);
    return tmp.write("corpus/&rapconv.tvr", r + r.substr(debut, coupure - debut));
}

// Answers the next run choice: the entry whose title ends so, or a cancel
// (nullptr).
void repondreChoix(const char* fin, QString* titres = nullptr, const char* capture = nullptr) {
    QTimer::singleShot(0, [=] {
        auto* d = qobject_cast<TForm31*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        auto* liste = findControl<QListWidget>(d, "ListBox1");
        QStringList t;
        for (int i = 0; i < liste->count(); ++i) t << liste->item(i)->text();
        if (titres) *titres = t.join(QLatin1Char('|'));
        if (capture) saveScreenshot(capture, d);
        if (!fin) {
            findControl<QPushButton>(d, "Button2")->click();
            return;
        }
        for (int i = 0; i < liste->count(); ++i)
            if (t[i].endsWith(QString::fromUtf8(fin))) liste->setCurrentRow(i);
        findControl<QPushButton>(d, "Button1")->click();
    });
}

TEST(ReportSummaryWindow, TheCommandLineShowsTheLastRunOfTheSelector) {
    tvr::testing::TempFolder tmp;
    const std::string chemin = rapport(tmp);
    struct Cas {
        const char* selecteur;
        const char* plan;   // the plan of the run shown, or none: the editor ends
        bool fin;           // the run shown has its end block
    };
    for (const Cas& c : {Cas{"121", "standard.pl", false}, Cas{"111", "simple.pl", true},
                         Cas{"", "standard.pl", false}, Cas{"$doc", "croise.pl", true}, Cas{"2B1", nullptr, false}}) {
        Editeur e({chemin, c.selecteur});
        e.window->show();
        // The window may be closed as soon as it is shown.
        const bool expose = QTest::qWaitForWindowExposed(e.window.get());
        EXPECT_TRUE(expose || !c.plan) << c.selecteur;
        QApplication::processEvents();
        const QString t = e.text()->toPlainText();
        // A run without its end is named: interrupted, or its report cut.
        if (c.plan && !c.fin) {
            ASSERT_EQ(e.dialogs.appels.size(), 1u) << c.selecteur;
            EXPECT_EQ(e.dialogs.appels[0].titre, QStringLiteral("Problème fichier"));
            EXPECT_TRUE(e.dialogs.appels[0].texte.startsWith(QString::fromUtf8("Le fichier « &rapconv.tvr » est endommagé ou son analyse a été interrompue")));
        } else {
            EXPECT_TRUE(e.dialogs.appels.empty()) << c.selecteur;
        }
        if (!c.plan) {
            EXPECT_FALSE(e.window->isVisible()) << c.selecteur;
            continue;
        }
        EXPECT_TRUE(e.window->isVisible()) << c.selecteur;
        EXPECT_TRUE(t.contains(QStringLiteral("RESUME D'ANALYSE"))) << c.selecteur;
        EXPECT_TRUE(t.contains(QStringLiteral("Nom du plan\t\t\t\t\t :  ") + QString::fromUtf8(c.plan)))
            << c.selecteur;
        EXPECT_EQ(t.contains(QStringLiteral("Durée de traitement")), c.fin) << c.selecteur;
        EXPECT_EQ(e.session.mode, redigel::TextMode::Rich);
        EXPECT_FALSE(e.text()->document()->isModified());
        EXPECT_EQ(e.text()->textCursor().position(), 0);
        EXPECT_TRUE(findControl<QAction>(e.window.get(), "ChangerdeSynthese1")->isEnabled());
    }
}

TEST(ReportSummaryWindow, VisualiserUnRapportAsksFirstThenOffersTheRunsNewestFirst) {
    tvr::testing::TempFolder tmp;
    const std::string chemin = rapport(tmp);
    const std::string corpus = tmp.write("corpus/corpus.txt", "**** *a_1\r\ntexte\r\n");
    Editeur e({corpus});
    e.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.window.get()));
    QApplication::processEvents();
    e.text()->insertPlainText(QStringLiteral("modifié "));

    // Asked to save first; the dialog proposes the report of the corpus folder.
    e.dialogs.repondre(QMessageBox::No);
    e.dialogs.choisirFichier(QString::fromStdString(chemin));
    QString titres;
    repondreChoix("tri croisé sur $doc_", &titres, "redigel_choix_analyse.png");
    QAction* visualiser = findControl<QAction>(e.window.get(), "VisualiserunRapportdTavelor1");
    EXPECT_EQ(visualiser->text(), QStringLiteral("Visualiser un &Rapport de Tavelor"));
    visualiser->trigger();
    ASSERT_EQ(e.dialogs.appels.size(), 2u);
    EXPECT_EQ(e.dialogs.appels[0].texte, QStringLiteral("Sauvegarder les modifications?"));
    EXPECT_EQ(e.dialogs.appels[1].genre, ScriptedDialogService::Appel::Ouvrir);
    EXPECT_EQ(e.dialogs.appels[1].texte, QString::fromStdString(tmp.path("corpus") + "/&rapconv.tvr"));
    EXPECT_EQ(e.dialogs.appels[1].filtre, QStringLiteral("Rapport de Tavelor (&rapconv.tvr)"));
    const QStringList liste = titres.split(QLatin1Char('|'));
    ASSERT_EQ(liste.size(), 4);
    // The newest first: the interrupted run appended last.
    EXPECT_TRUE(liste[0].endsWith(QStringLiteral("Analyse Double (Analyse interrompue)"))) << liste[0].toStdString();
    for (const char* genre : {"tri croisé sur $doc_", "Analyse Simple", "Analyse Double"})
        EXPECT_EQ(liste.filter(QString::fromUtf8(genre)).size(), std::string(genre) == "Analyse Double" ? 2 : 1);
    EXPECT_TRUE(e.text()->toPlainText().contains(QStringLiteral("Nom du plan\t\t\t\t\t :  croise.pl")));
    EXPECT_FALSE(e.text()->document()->isModified());

    // Another run of the same report; a cancelled choice keeps the summary.
    repondreChoix(", Analyse Double");
    findControl<QAction>(e.window.get(), "ChangerdeSynthese1")->trigger();
    EXPECT_TRUE(e.text()->toPlainText().contains(QStringLiteral("Nom du plan\t\t\t\t\t :  standard.pl")));
    EXPECT_TRUE(e.text()->toPlainText().contains(QStringLiteral("Durée de traitement")));
    repondreChoix(nullptr);
    findControl<QAction>(e.window.get(), "ChangerdeSynthese1")->trigger();
    EXPECT_TRUE(e.window->isVisible());
    EXPECT_TRUE(e.text()->toPlainText().contains(QStringLiteral("Nom du plan\t\t\t\t\t :  standard.pl")));

    // The summary, from its title, and its crossing.
    e.text()->moveCursor(QTextCursor::Start);
    saveScreenshot("redigel_resume_analyse.png", e.window.get());
    QTextCursor c = e.text()->document()->find(QStringLiteral("TABLEAU CROISANT LES DEUX PARTITIONS"));
    e.text()->setTextCursor(c);
    e.text()->ensureCursorVisible();
    saveScreenshot("redigel_resume_analyse_croisement.png", e.window.get());
    c = e.text()->document()->find(QStringLiteral("PROFIL DES CLASSES POUR LES U.C.E"));
    e.text()->setTextCursor(c);
    e.text()->ensureCursorVisible();
    saveScreenshot("redigel_resume_analyse_uce.png", e.window.get());

    // A report of one run needs no choice; a cancelled choice keeps the editor.
    const std::string un = tmp.write("un&rapconv.tvr", [&] {
        std::ifstream in(chemin, std::ios::binary);
        std::string r = tvr::testing::readAll(in);
        const std::size_t b = r.find("* Logiciel TAVELOR (");
        return r.substr(0, r.find("* Logiciel TAVELOR (", b + 1));
    }());
    e.dialogs.choisirFichier(QString::fromStdString(un));
    findControl<QAction>(e.window.get(), "VisualiserunRapportdTavelor1")->trigger();
    EXPECT_TRUE(e.text()->toPlainText().contains(QStringLiteral("RESUME D'ANALYSE")));
    // (A run choice shown here would wait for an answer: the test would time out.)
    e.dialogs.choisirFichier(QString::fromStdString(chemin));
    repondreChoix(nullptr);
    findControl<QAction>(e.window.get(), "VisualiserunRapportdTavelor1")->trigger();
    EXPECT_TRUE(e.window->isVisible());
}

// F9 then Ctrl+S, the user's path: the summary is a new unnamed document,
// so that saving asks for a name and the corpus stays as it was; closing
// asks nothing.
// "Visualiser un rapport" (F9) on a report whose double classification
// holds a characteristic unit longer than a report line: the variables'
// table shows each chi-square alone in its column, one row per starred row
// of "C2_PROFp.", and the long unit is one unit, shown whole.
TEST(ReportSummaryWindow, TheVariablesChiSquaresStandAloneAndALongUnitIsWhole) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    std::ifstream in(corpus + "&rapconv.tvr", std::ios::binary);
    std::string r = tvr::testing::readAll(in);
    in.close();
    const std::size_t cle = r.find("Cl\xE9 s\xE9lectionn\xE9" "e : A", r.find(":121"));
    ASSERT_NE(cle, std::string::npos);
    // A unit of 11,000 characters as the stage writes it: 5000 a line.
    std::string longue = "   7 123 ";
    for (int k = 0; longue.size() < 11000; ++k) longue += "mot" + std::to_string(k) + " ";
    longue.resize(11000);
    longue += "dernier";
    std::string lignes;
    for (std::size_t a = 0; a < longue.size(); a += 5000) lignes += longue.substr(a, 5000) + "\r\n";
    r.insert(r.find("\r\n", cle) + 2, lignes);
    const std::string chemin = tmp.write("corpus/&rapconv.tvr", r);

    Editeur e({});
    e.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.window.get()));
    QApplication::processEvents();
    e.dialogs.choisirFichier(QString::fromStdString(chemin));
    repondreChoix(", Analyse Double");
    QTest::keyClick(e.text(), Qt::Key_F9);
    const QString t = e.text()->toPlainText();
    ASSERT_TRUE(t.contains(QStringLiteral("PROFIL DES CLASSES POUR LES VARIABLES"))) << "F9 showed no summary";

    // The starred rows of the profile file, and the rows shown.
    int etoilees = 0;
    std::ifstream profils(corpus + "&&_0/C2_PROFp.121", std::ios::binary);
    for (std::string l; std::getline(profils, l);)
        etoilees += l.size() > 43 && l.find('.') == 11 && l[41] == '*' && l[42] != ' ';
    const qsizetype debut = t.indexOf(QStringLiteral("PROFIL DES CLASSES POUR LES VARIABLES"));
    const qsizetype fin = t.indexOf(QStringLiteral("CROISEMENT ENTRE LES CLASSES ET LES CLES"), debut);
    int montrees = 0;
    for (const QString& l : t.mid(debut, fin - debut).split(QLatin1Char('\n'))) {
        if (!l.startsWith(QStringLiteral("\t*"))) continue;
        ++montrees;
        const QString khi2 = l.section(QStringLiteral("\t\t\t"), -1).trimmed();
        EXPECT_FALSE(khi2.contains(QLatin1Char(' '))) << l.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?[0-9]+\\.[0-9]{2}$")).match(khi2).hasMatch())
            << l.toStdString();
    }
    EXPECT_EQ(montrees, etoilees);

    // The long unit: its last word once, and no unit begins inside it.
    EXPECT_EQ(t.count(QStringLiteral("dernier\n")), 1);
    EXPECT_FALSE(t.contains(QStringLiteral("\t  ") + QString::fromLatin1(longue.substr(5000, 4))));
    EXPECT_TRUE(t.contains(QStringLiteral("\t     7\t 123\t")) || t.contains(QStringLiteral("   7\t 123")))
        << "the long unit's number and chi-square";
}

TEST(ReportSummaryWindow, ASummaryIsANewUnnamedDocumentThatNeverLandsOnTheCorpus) {
    tvr::testing::TempFolder tmp;
    const std::string chemin = rapport(tmp);
    const std::string octets = "**** *a_1\r\ntexte du corpus\r\n";
    const std::string corpus = tmp.write("corpus/corpus.txt", octets);
    Editeur e({corpus});
    e.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.window.get()));
    QApplication::processEvents();
    e.dialogs.choisirFichier(QString::fromStdString(chemin));
    repondreChoix(", Analyse Simple");
    // The corpus tool bar's button, as the user clicks it.
    auto* bouton = findControl<QToolButton>(e.window.get(), "SpeedButton9");
    ASSERT_TRUE(bouton->isVisible());
    EXPECT_EQ(bouton->toolTip(), QString::fromUtf8("Visualiser un Rapport Résumé de Tavelor"));
    QTest::mouseClick(bouton, Qt::LeftButton);
    ASSERT_TRUE(e.text()->toPlainText().contains(QStringLiteral("RESUME D'ANALYSE")));
    // The window says what it shows; the document has no name yet.
    EXPECT_EQ(e.window->windowTitle(), QString::fromUtf8("Résumé d'analyse - Redigel"));
    EXPECT_EQ(findControl<QLabel>(e.window.get(), "Panel3")->text(), QString());

    // Ctrl+S asks for a name; cancelled, nothing is written.
    e.dialogs.effacer();
    findControl<QAction>(e.window.get(), "FileSave")->trigger();
    ASSERT_EQ(e.dialogs.appels.size(), 1u);
    EXPECT_EQ(e.dialogs.appels[0].genre, ScriptedDialogService::Appel::Enregistrer);
    EXPECT_EQ(tmp.read("corpus/corpus.txt"), octets);
    // Under a name without extension the summary is rich text.
    e.dialogs.choisirFichier(QString::fromStdString(tmp.path("resume")));
    findControl<QAction>(e.window.get(), "FileSave")->trigger();
    EXPECT_TRUE(rtf::looks_like_rtf(tmp.read("resume.rtf")));
    EXPECT_EQ(tmp.read("corpus/corpus.txt"), octets);
    // Reopened, the saved summary keeps its centring, fonts and sizes.
    auto formats = [&](const QString& texte) {
        const QTextCursor c = trouver(e.text()->document(), texte);
        const QTextCharFormat f = c.charFormat();
        return std::make_tuple(c.blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                               f.fontFamilies().toStringList().value(0), f.fontPointSize(), f.fontWeight(),
                               f.fontUnderline());
    };
    const auto titre = formats(QStringLiteral("RESUME D'ANALYSE"));
    const auto plan = formats(QStringLiteral("Nom du plan"));
    // Reopened from a new document, as a user does after saving it.
    findControl<QAction>(e.window.get(), "FileNew")->trigger();
    e.dialogs.choisirFichier(QString::fromStdString(tmp.path("resume.rtf")));
    findControl<QAction>(e.window.get(), "FileOpen")->trigger();
    EXPECT_EQ(e.window->windowTitle(), QStringLiteral("resume.rtf - Redigel"));
    EXPECT_EQ(formats(QStringLiteral("RESUME D'ANALYSE")), titre);
    EXPECT_EQ(std::get<0>(titre), Qt::AlignHCenter);
    EXPECT_EQ(formats(QStringLiteral("Nom du plan")), plan);
    // On the screen too: the title is drawn in the middle of the window,
    // and the values line up on the half-inch tab stops.
    QApplication::processEvents();
    const QRect debutTitre = e.text()->cursorRect(trouver(e.text()->document(), QStringLiteral("RESUME")));
    EXPECT_GT(debutTitre.left(), e.text()->viewport()->width() / 4);
    auto deuxPoints = [&](const QString& libelle) {
        QTextCursor c = trouver(e.text()->document(), libelle);
        const int colonne = c.block().text().indexOf(QLatin1Char(':'), c.positionInBlock());
        c.setPosition(c.block().position() + colonne);
        return e.text()->cursorRect(c).left();
    };
    EXPECT_EQ(deuxPoints(QStringLiteral("Nom du plan")), deuxPoints(QStringLiteral("Nom du corpus")));
    EXPECT_EQ(deuxPoints(QStringLiteral("Nombre de hapax")), deuxPoints(QStringLiteral("Nom du corpus")));

    // F10 makes another unnamed summary; closing asks nothing.
    repondreChoix(", Analyse Double");
    findControl<QAction>(e.window.get(), "ChangerdeSynthese1")->trigger();
    EXPECT_EQ(e.window->windowTitle(), QString::fromUtf8("Résumé d'analyse - Redigel"));
    e.dialogs.effacer();
    EXPECT_TRUE(e.window->close());
    EXPECT_TRUE(e.dialogs.appels.empty());
    EXPECT_EQ(tmp.read("corpus/corpus.txt"), octets);
}

TEST(SummaryWindow, TheAnalysisSummaryIsUnnamedAndUnmodified) {
    tvr::testing::TempFolder tmp;
    const QString avant = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(tmp.path())));
    Editeur e({"R", plan(tmp, rirazuz::resultats::corpusFixture()), "121"});
    e.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.window.get()));
    QApplication::processEvents();
    e.focusText();
    ASSERT_TRUE(e.text()->toPlainText().contains(QStringLiteral("RAPPORT D'ANALYSE")));
    EXPECT_EQ(e.window->windowTitle(), QString::fromUtf8("Rapport d'analyse - Redigel"));
    EXPECT_EQ(findControl<QLabel>(e.window.get(), "Panel3")->text(), QString());
    EXPECT_EQ(e.session.mode, redigel::TextMode::Rich);
    // The corpus folder of the summary is now the editor's current folder.
    EXPECT_EQ(QDir::currentPath() + QLatin1Char('/'), QString::fromStdString(rirazuz::resultats::corpusFixture()));
    QDir::setCurrent(avant);
    e.dialogs.effacer();
    EXPECT_TRUE(e.window->close());
    EXPECT_TRUE(e.dialogs.appels.empty());
}

// "R plan 121" on a copy whose one file is damaged, for each family of
// files the summary reads: one box, with the caption of every damaged file,
// names it, and the summary shows nothing of it.
TEST(SummaryWindow, EachDamagedFileIsNamedInTheSameBox) {
    struct Cas {
        const char* fichier;  // in the corpus folder
        std::string (*abimer)(std::string);
        const char* absent;  // a text the summary shows only from that file
    };
    auto vider = [](std::string) { return std::string(); };
    auto moitie = [](std::string t) { return t.substr(0, t.size() / 2); };
    auto troisOctets = [](std::string t) { return t.substr(0, t.size() - 3); };
    auto finDeLigne = [](std::string t) { return t.substr(0, t.rfind('\n', t.size() / 2) + 1); };
    // A letter in the first weight of the crossing of the partitions.
    auto lettreDansUnPoids = [](std::string t) {
        const std::size_t p = t.find("poids *");
        t[t.find_first_of("0123456789", p)] = 'x';
        return t;
    };
    // Line 4 of the profiles: 7 classes kept, said 62.
    auto soixanteDeuxClasses = [](std::string t) {
        std::size_t l4 = 0;
        for (int i = 0; i < 3; ++i) l4 = t.find('\n', l4) + 1;
        const std::size_t fin = t.find('\r', l4);
        return t.replace(fin - 2, 2, "62");
    };
    auto derniereLigneDoublee = [](std::string t) {
        const std::size_t d = t.rfind('\n', t.size() - 2) + 1;
        return t + t.substr(d);
    };
    auto enUtf8 = [](std::string t) { return cp1252::to_utf8(t); };
    const Cas cas[] = {
        {"&&_0/Tvr_cle_A", vider, "Analysée"},
        {"&&_0/Tvr_cle_A", moitie, "Analysée"},
        {"&&_0/Tvr_cle_A", troisOctets, "Analysée"},
        {"&&_0/Tvr_cle_A", finDeLigne, "Analysée"},
        {"&&_0/C_Crois.121", lettreDansUnPoids, "Tableau croisant les deux partitions"},
        {"&&_0/C2_CATG.121", vider, "@"},
        {"&&_0/C2_PROFp.121", moitie, "CLASSE N°1"},
        {"A2_Mot", moitie, "@"},
        {"A2_Mot", derniereLigneDoublee, "@"},
        {"&&_0/C2_PROFp.121", soixanteDeuxClasses, "CLASSE N°1"},
        {"&&_0/D1_Prof.121", enUtf8, "@"},
    };
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    for (const Cas& c : cas) {
        const std::string rel = "corpus/" + std::string(c.fichier);
        const std::string avant = tmp.read(rel);
        tmp.write(rel, c.abimer(avant));
        Editeur e({"R", plan(tmp, corpus), "121"});
        e.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(e.window.get()));
        QApplication::processEvents();
        tmp.write(rel, avant);
        ASSERT_EQ(e.dialogs.appels.size(), 1u) << c.fichier << ": " << e.dialogs.messages().join('|').toStdString();
        EXPECT_EQ(e.dialogs.appels[0].titre, QStringLiteral("Problème fichier")) << c.fichier;
        EXPECT_EQ(e.dialogs.appels[0].icone, QMessageBox::Critical);
        EXPECT_EQ(e.dialogs.appels[0].texte,
                  QString::fromUtf8("Le fichier « ") + QString::fromStdString(fs::path(c.fichier).filename().string()) +
                      QString::fromUtf8(" » est endommagé : le résumé ne montre pas ce qu'il devait contenir."));
        const QString t = e.text()->toPlainText();
        EXPECT_TRUE(t.contains(QStringLiteral("RAPPORT D'ANALYSE"))) << c.fichier;
        EXPECT_FALSE(t.contains(QString::fromUtf8(c.absent))) << c.fichier;
        // Emptied, the key list shows no heading without its rows.
        if (std::string(c.fichier) == "&&_0/Tvr_cle_A") {
            EXPECT_FALSE(t.contains(QStringLiteral("LISTE DES CATEGORIES")));
        }
    }
}

// With the profile file damaged, the crossing tables (from their whole
// file) keep their total: the classified units that file names.
TEST(SummaryWindow, TheCrossingKeepsItsTotalWhenTheProfilesAreDamaged) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string crois = tmp.read("corpus/&&_0/C_Crois.121");
    const std::size_t c = crois.find("u.c.e class");
    ASSERT_NE(c, std::string::npos);
    const std::string total = std::to_string(std::stoi(crois.substr(crois.rfind('\n', c) + 1)));
    const std::string profils = tmp.read("corpus/&&_0/C2_PROFp.121");
    tmp.write("corpus/&&_0/C2_PROFp.121", profils.substr(0, profils.size() / 2));
    Editeur e({"R", plan(tmp, corpus), "121"});
    e.focusText();
    ASSERT_EQ(e.dialogs.messages().filter(QString::fromUtf8("« C2_PROFp.121 » est endommagé")).size(), 1);
    const QString t = e.text()->toPlainText();
    // The line of the columns' weights ends with the total, in both tables.
    QStringList poids;
    for (const QString& l : t.split(QLatin1Char('\n')))
        if (l.startsWith(QStringLiteral("Poids\t"))) poids << l;
    ASSERT_EQ(poids.size(), 2) << t.toStdString();
    EXPECT_TRUE(poids[0].trimmed().endsWith(QString::fromStdString(total))) << poids[0].toStdString();
}

// "R plan 121" after a run stopped in step B: the count of u.c.i., shown
// with the whole step A, comes from "B1_mot" when the stage that writes it
// ended, and is said unknown when it did not.
TEST(SummaryWindow, ARunStoppedInStepBShowsItsCountOfUci) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string b1 = tmp.read("corpus/&&_0/B1_mot");
    const std::size_t u = b1.find("u.c.i.");
    ASSERT_NE(u, std::string::npos);
    const std::string ligne = b1.substr(u, b1.find('\n', u) - u);
    const std::string nbUci = std::to_string(std::stoi(ligne.substr(ligne.find(':') + 1)));
    struct Cas {
        const char* etage;
        std::string attendu;
    };
    for (const Cas& c : {Cas{"Tvr_B2", nbUci}, Cas{"Tvr_B3", nbUci}, Cas{"Tvr_B1", "inconnu"}}) {
        std::size_t etage = 0;
        while (tvr::protocol::kStages[etage].program != std::string_view(c.etage)) ++etage;
        ASSERT_TRUE(tvr::run_mark::write(corpus, etage));
        Editeur e({"R", plan(tmp, corpus), "121"});
        e.focusText();
        ASSERT_TRUE(tvr::run_mark::clear(corpus));
        const QString t = e.text()->toPlainText();
        EXPECT_TRUE(t.contains(QStringLiteral("(u.c.i.)\t\t\t") + QString::fromStdString(c.attendu + "\n")))
            << c.etage << "\n" << t.left(900).toStdString();
        // The figures of the step stopped stay out.
        EXPECT_FALSE(t.contains(QStringLiteral("formes réduites  \t\t\t\t") + QString::fromStdString("1")));
        ASSERT_EQ(e.dialogs.appels.size(), 1u) << c.etage;
        EXPECT_EQ(e.dialogs.appels[0].titre, QStringLiteral("Analyse interrompue"));
    }
}

// The report given on the command line, emptied or cut: a box says so
// before the editor ends, or before the summary of what remains.
TEST(ReportSummaryWindow, ADamagedReportIsNamed) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string chemin = corpus + "&rapconv.tvr";
    const std::string r = tmp.read("corpus/&rapconv.tvr");
    struct Cas {
        std::string octets;
        const char* boite;  // the start of the box's text
        bool resume;        // a summary is shown
    };
    const Cas cas[] = {
        {"", "Le fichier « &rapconv.tvr » ne contient aucune analyse.", false},
        {r.substr(0, r.size() / 2), "Le fichier « &rapconv.tvr » est endommagé ou son analyse a été interrompue",
         true},
        {r.substr(0, r.size() - 3), "Le fichier « &rapconv.tvr » est endommagé ou son analyse a été interrompue",
         true},
    };
    for (const Cas& c : cas) {
        tmp.write("corpus/&rapconv.tvr", c.octets);
        Editeur e({chemin, ""});
        e.window->show();
        const bool expose = QTest::qWaitForWindowExposed(e.window.get());
        EXPECT_TRUE(expose || !c.resume);
        QApplication::processEvents();
        ASSERT_EQ(e.dialogs.appels.size(), 1u) << c.boite;
        EXPECT_TRUE(e.dialogs.appels[0].texte.startsWith(QString::fromUtf8(c.boite)))
            << e.dialogs.appels[0].texte.toStdString();
        EXPECT_EQ(e.window->isVisible(), c.resume) << c.boite;
        EXPECT_EQ(e.text()->toPlainText().contains(QStringLiteral("RESUME D'ANALYSE")), c.resume);
        if (c.resume) {
            EXPECT_EQ(e.dialogs.appels[0].titre, QStringLiteral("Problème fichier"));
        }
    }
}

// A report that is there but cannot be read (a folder under its name, or
// without read permission where permissions hold: not for root) is named
// with the reason before the editor ends, as a report without a run; a
// result file of "R plan 121" likewise, in the summary's box.
TEST(ReportSummaryWindow, AReportOrAResultFileThatCannotBeReadIsNamed) {
    namespace fs = std::filesystem;
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string chemin = corpus + "&rapconv.tvr";
    fs::remove(chemin);
    fs::create_directory(chemin);
    {
        Editeur e({chemin, "121"});
        e.window->show();
        QApplication::processEvents();
        ASSERT_EQ(e.dialogs.appels.size(), 1u) << e.dialogs.appels.front().texte.toStdString();
        EXPECT_EQ(e.dialogs.appels[0].texte,
                  QString::fromUtf8("Le fichier « &rapconv.tvr » ne peut pas être lu : c'est un dossier."));
        EXPECT_FALSE(e.window->isVisible());
    }
    if (::geteuid() != 0) {
        fs::remove(chemin);
        tmp.write("corpus/&rapconv.tvr", "x\r\n");
        fs::permissions(chemin, fs::perms::none);
        Editeur e({chemin, "121"});
        e.window->show();
        QApplication::processEvents();
        ASSERT_EQ(e.dialogs.appels.size(), 1u) << e.dialogs.appels.front().texte.toStdString();
        EXPECT_EQ(e.dialogs.appels[0].texte,
                  QString::fromUtf8("Le fichier « &rapconv.tvr » ne peut pas être lu : accès refusé."));
    }
    // The mark of an interrupted run that cannot be read: named with the
    // reason in the box of an interrupted run, and the editor stays.
    for (const tvr::testing::VarianteIllisible& v : tvr::testing::variantesIllisibles()) {
        SCOPED_TRACE(v.raison);
        const std::string marque = corpus + "Tvr_incomplet";
        tmp.write("corpus/Tvr_incomplet", "Tvr_D3\r\n");
        tvr::testing::rendreIllisible(marque, v.sorte);
        Editeur e({"R", plan(tmp, corpus), "121"});
        e.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(e.window.get()));
        QApplication::processEvents();
        ASSERT_EQ(e.dialogs.appels.size(), 1u) << e.dialogs.messages().join('|').toStdString();
        EXPECT_TRUE(e.dialogs.appels[0].texte.contains(QString::fromUtf8("« Tvr_incomplet »")));
        EXPECT_TRUE(e.dialogs.appels[0].texte.contains(QString::fromUtf8(v.raison)));
        EXPECT_TRUE(e.window->isVisible());
        EXPECT_FALSE(e.text()->toPlainText().contains(QStringLiteral("CLASSE N°1")));
        tvr::testing::rendreLisible(marque, v.sorte, "");
        fs::remove(marque);
    }
    // Without the note of the keys step A applied, the corpus folder's list.
    fs::remove(corpus + "&&_0/Tvr_cle_A");
    fs::remove(corpus + "Tvr_cle");
    fs::create_directory(corpus + "Tvr_cle");
    Editeur e({"R", plan(tmp, corpus), "121"});
    e.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.window.get()));
    QApplication::processEvents();
    ASSERT_EQ(e.dialogs.appels.size(), 1u) << e.dialogs.appels.back().texte.toStdString();
    EXPECT_EQ(e.dialogs.appels[0].titre, QStringLiteral("Problème fichier"));
    EXPECT_EQ(e.dialogs.appels[0].texte,
              QString::fromUtf8("Le fichier « Tvr_cle » ne peut pas être lu (c'est un dossier) : le résumé ne "
                                "montre pas ce qu'il devait contenir."));
    EXPECT_TRUE(e.text()->toPlainText().contains(QStringLiteral("RAPPORT D'ANALYSE")));
}

// F9, pressed on the keyboard, starts where the document on screen lies:
// a report opened as a text in another folder than the report given at
// start, or the report whose summary is on screen.
TEST(ReportSummaryWindow, F9StartsWhereTheDocumentOnScreenLies) {
    tvr::testing::TempFolder tmp;
    const std::string chemin = rapport(tmp);
    const std::string autre = tmp.write("autre/&rapconv.tvr", tmp.read("corpus/&rapconv.tvr"));
    Editeur e({chemin, "111"});
    e.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.window.get()));
    QApplication::processEvents();
    ASSERT_TRUE(e.text()->toPlainText().contains(QStringLiteral("RESUME D'ANALYSE")));
    e.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e.window.get()));
    auto f9 = [&] {
        e.dialogs.effacer();
        QTest::mouseClick(e.text()->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
        // Through the window system, as a key the user presses.
        QTest::keySequence(e.window->windowHandle(), QKeySequence(Qt::Key_F9));  // cancelled: no file scripted
        QApplication::processEvents();
        for (const ScriptedDialogService::Appel& a : e.dialogs.appels)
            if (a.genre == ScriptedDialogService::Appel::Ouvrir) return a.texte;
        ADD_FAILURE() << "F9 opened no file dialog";
        return QString();
    };
    // The summary of the report given at start is on screen.
    EXPECT_EQ(f9(), QString::fromStdString(chemin));
    // Another report opened as a text.
    e.dialogs.choisirFichier(QString::fromStdString(autre));
    findControl<QAction>(e.window.get(), "FileOpen")->trigger();
    ASSERT_EQ(e.window->windowTitle().left(12), QStringLiteral("&rapconv.tvr"));
    EXPECT_EQ(f9(), QString::fromStdString(autre));
    saveScreenshot("redigel_f9_autre_dossier.png", e.window.get());
}

// Print (the menu's action) proposes "print.pdf" in the folder of the
// document on screen: a text's, or a summary's report or corpus folder.
TEST(SummaryWindow, PrintingProposesTheDocumentsFolder) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    QString propose;
    auto imprimer = [&](Editeur& e) {
        propose.clear();
        e.window->demanderImpression = [&](QPrinter&, const QString& dossier) {
            propose = dossier;
            return false;
        };
        findControl<QAction>(e.window.get(), "FilePrint")->trigger();
        return propose;
    };
    const QString dossier = QDir(QString::fromStdString(corpus)).absolutePath();
    Editeur analyse({"R", plan(tmp, corpus), "121"});
    analyse.focusText();
    EXPECT_EQ(imprimer(analyse), dossier);
    Editeur rapport({corpus + "&rapconv.tvr", ""});
    rapport.focusText();
    EXPECT_EQ(imprimer(rapport), dossier);
    const std::string texte = tmp.write("textes/un.txt", "un texte\r\n");
    Editeur t({texte});
    t.focusText();
    EXPECT_EQ(imprimer(t), QString::fromStdString(tmp.path("textes")));
}

}  // namespace
