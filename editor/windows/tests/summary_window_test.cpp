// The summary of an analysis in the editor's window: Redigel started with
// "R", a plan and an identifier on the results of the viewer's fixture.
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <filesystem>

#include "dialog_service.h"
#include "main_window.h"
#include "session.h"
#include "summary_sink.h"
#include "temp_folder.h"
#include "viewer_results.h"
#include "window_testing.h"

namespace {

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

    // Without its plan the editor stays empty.
    Editeur sansPlan({"R", tmp.path("absent.pl"), "121"});
    sansPlan.focusText();
    ASSERT_EQ(sansPlan.dialogs.appels.size(), 1u);
    EXPECT_EQ(sansPlan.dialogs.appels[0].texte, QStringLiteral("Erreur d'ouverture du plan "));
    EXPECT_EQ(sansPlan.dialogs.appels[0].titre, QStringLiteral("Erreur fichier"));
    EXPECT_TRUE(sansPlan.text()->toPlainText().isEmpty());
}

}  // namespace
