// The about box: its texts and the system's memory figures.
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "editor/windows/about_box.h"
#include "widgets/testing/window_testing.h"

namespace {

// The memory figures vary with the machine, so only their endings are checked, " KB" and " %". The
// title and Label13 must match to the character, double blanks included. The texts are read once
// the window is really on screen.
TEST(AboutBox, ShowsTheMemoryOfTheSystem) {
    TForm2 box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("A propos de Redigel"));
    EXPECT_TRUE(findControl<QLabel>(&box, "PhysMem")->text().endsWith(QStringLiteral(" KB")));
    EXPECT_TRUE(findControl<QLabel>(&box, "FreeRes")->text().endsWith(QStringLiteral(" %")));
    EXPECT_EQ(findControl<QLabel>(&box, "Label13")->text(),
              QStringLiteral("cliquant  sur  le  bouton  \" Retour \"."));
    saveScreenshot("redigel_about_box.png", &box);
}

}  // namespace
