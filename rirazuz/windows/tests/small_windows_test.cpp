// The progress window, the about box and the picture notice.
#include "rirazuz/windows/shell/about_box.h"
#include "rirazuz/windows/output/export_notice.h"
#include "rirazuz/windows/shell/progress_window.h"
#include "widgets/testing/window_testing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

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
    // The caller's close hides the window and puts the bar back to 0.
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.annulationDemandee());
    EXPECT_EQ(f.barre()->value(), 0);
    // A new use starts without the former request.
    f.commencer(QStringLiteral("Recherche en cours"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.barre()->maximum(), 100);
    f.close();
    EXPECT_FALSE(f.isVisible());
}

// "&Annuler", Escape and the close box: the window goes away; the button
// and the key record the request (a close box's event is spontaneous only
// when a window manager sends it).
TEST(ProgressWindow, TheUserCancelsAndTheWindowCloses) {
    struct Case {
        const char* geste;
        void (*faire)(TForm6&);
        bool annule;
    };
    const Case cases[] = {
        {"Annuler", [](TForm6& f) { QTest::mouseClick(findControl<QPushButton>(&f, "Button1"), Qt::LeftButton); }, true},
        {"Escape", [](TForm6& f) { QTest::keyClick(&f, Qt::Key_Escape); }, true},
        {"close box", [](TForm6& f) { f.windowHandle()->close(); }, false},
    };
    for (const Case& c : cases) {
        TForm6 f;
        f.commencer(QStringLiteral("Chargement en cours"), 200);
        f.avancer(50);
        ASSERT_TRUE(f.isVisible()) << c.geste;
        c.faire(f);
        QApplication::processEvents();
        EXPECT_EQ(f.annulationDemandee(), c.annule) << c.geste;
        EXPECT_FALSE(f.isVisible()) << c.geste;
        EXPECT_EQ(f.barre()->value(), 0) << c.geste;
        f.commencer(QStringLiteral("Recherche en cours"));
        EXPECT_FALSE(f.annulationDemandee()) << c.geste;
        EXPECT_TRUE(f.isVisible()) << c.geste;
    }
}

// What a step's caller sees of the window: whether its bar (at 0) and its
// "Annuler" were painted after the window system had put the window on
// screen for that showing. A painting made while the window system still
// reports the former showing is lost on screen.
class DessinSurEcran : public QObject {
public:
    explicit DessinSurEcran(TForm6& f) : f_(f) {
        f_.installEventFilter(this);
        f_.barre()->installEventFilter(this);
        findControl<QPushButton>(&f_, "Button1")->installEventFilter(this);
    }
    bool barre = false, bouton = false;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (objet == &f_ && e->type() == QEvent::Show) {
            exposee_ = false;
            barre = bouton = false;
            if (QWindow* w = f_.windowHandle(); w && w != suivie_) {
                suivie_ = w;
                w->installEventFilter(this);
            }
        } else if (objet == suivie_ && e->type() == QEvent::Expose) {
            exposee_ = suivie_->isExposed();
        } else if (e->type() == QEvent::Paint && exposee_ && f_.barre()->value() == 0) {
            (objet == f_.barre() ? barre : bouton) = true;
        }
        return false;
    }

private:
    TForm6& f_;
    QWindow* suivie_ = nullptr;
    bool exposee_ = false;
};

// Two steps one after the other: the window hidden by the first and shown
// at once by the second is drawn whole on screen before the second's work.
TEST(ProgressWindow, ShownAgainAtOnceIsDrawnOnScreen) {
    TForm6 f;
    DessinSurEcran dessin(f);
    for (int etape = 1; etape <= 3; ++etape) {
        f.commencer(QStringLiteral(" Etape %1").arg(etape), 10);
        EXPECT_TRUE(dessin.barre) << etape;
        EXPECT_TRUE(dessin.bouton) << etape;
        f.avancer(10);
        f.close();
    }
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
