// The progress window, the about box and the picture notice.
#include "rirazuz/windows/about_box.h"
#include "rirazuz/windows/export_notice.h"
#include "rirazuz/windows/progress_window.h"
#include "widgets/testing/window_testing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(ProgressWindow, BarBackToZeroAndCancelRequest) {
    TForm6 f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Recherche en cours"));
    f.commencer(QStringLiteral("Chargement en cours"), 200);
    f.avancer(120);
    EXPECT_EQ(f.barre()->value(), 120);
    EXPECT_EQ(f.barre()->maximum(), 200);
    saveScreenshot("rirazuz_progress.png", &f);
    // Escape acts as "&Annuler".
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&f, &escape);
    EXPECT_TRUE(f.annulationDemandee());
    EXPECT_TRUE(f.isVisible());
    f.close();
    EXPECT_EQ(f.barre()->value(), 0);
    // A new use starts without the former request.
    f.commencer(QStringLiteral("Recherche en cours"));
    EXPECT_FALSE(f.annulationDemandee());
    EXPECT_EQ(f.barre()->maximum(), 100);
    f.close();
}

TEST(SmallWindows, AboutBoxAndNotice) {
    TForm2 a;
    a.show();
    EXPECT_EQ(a.windowTitle(), QString::fromUtf8("Module de rirazuzation des fichiers résultats"));
    EXPECT_TRUE(
        findControl<QLabel>(&a, "Label1")->text().startsWith(QStringLiteral("Ce module de rirazuzation")));
    saveScreenshot("rirazuz_about.png", &a);
    a.Button1Click();
    EXPECT_FALSE(a.isVisible());
    Tform_export e;
    e.show();
    EXPECT_EQ(findControl<QLabel>(&e, "Label1")->text(),
              QString::fromUtf8("L'image est stockée dans le presse-papier."));
    saveScreenshot("rirazuz_export.png", &e);
    e.Button1Click();
    EXPECT_FALSE(e.isVisible());
}

}  // namespace
