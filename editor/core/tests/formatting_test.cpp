// The size box and the ruler.
#include <gtest/gtest.h>

#include "editor/core/formatting.h"

namespace redigel {
namespace {

// The leading number is read and what follows it is ignored, as in "12pt". Sizes run from 1 to
// 1638; outside that, the kind is OutOfRange and size holds the nearest bound, even for digits too
// many for an int. Zero or no number at all gives Nothing.
TEST(Formatting, SizeBox) {
    struct Case {
        const char* text;
        FontSizeChoice::Kind kind;
        int size;
    };
    const Case cases[] = {
        {"9", FontSizeChoice::Apply, 9},
        {"1", FontSizeChoice::Apply, 1},
        {"1638", FontSizeChoice::Apply, 1638},
        {"1639", FontSizeChoice::OutOfRange, 1638},
        {"2000", FontSizeChoice::OutOfRange, 1638},
        {"-3", FontSizeChoice::OutOfRange, 1},
        {"12pt", FontSizeChoice::Apply, 12},
        {"0", FontSizeChoice::Nothing, 0},
        {"", FontSizeChoice::Nothing, 0},
        {"abc", FontSizeChoice::Nothing, 0},
        {"-", FontSizeChoice::Nothing, 0},
        {"99999999999999", FontSizeChoice::OutOfRange, 1638},
    };
    for (const Case& c : cases) {
        const FontSizeChoice r = FontSizeChange(c.text);
        EXPECT_EQ(r.kind, c.kind) << c.text;
        EXPECT_EQ(r.size, c.size) << c.text;
    }
}

// The second indent is counted from the first: (30 + 15) x 1.3333334 gives 60, plus 2 is 62. The
// right mark moves left from width - 26: for 600 and an indent of 36, 574 - 48 = 526.
TEST(Formatting, RulerMarksFollowTheIndents) {
    struct Case {
        ParagraphIndents indents;
        int width;
        RulerMarks marks;
    };
    const Case cases[] = {
        {{0, 0, 0}, 600, {2, 2, 574}},
        // 30 x 1.3333334 = 40.000001, truncated to 40, plus 2.
        {{30, 0, 0}, 600, {42, 42, 574}},
        {{30, 15, 36}, 600, {42, 62, 526}},
        {{0, 0, 36}, 800, {2, 2, 726}},
    };
    for (const Case& c : cases) EXPECT_EQ(rulerMarks(c.indents, c.width), c.marks);
}

TEST(Formatting, DroppedMarksSetTheIndents) {
    // (46 + 5 - 6) / 1.3333334 = 33.749999, truncated to 33, minus the first indent.
    EXPECT_EQ(leftIndentFromDrop(46, 5, 0), 33);
    // The same drop with a first indent of 30 leaves 33 - 30 = 3, since the left indent is
    // relative to the first.
    EXPECT_EQ(leftIndentFromDrop(46, 5, 30), 3);
    EXPECT_EQ(firstIndentFromDrop(37, 5), 27);
    EXPECT_EQ(firstIndentFromDrop(-20, 5), -15);  // truncated toward zero
    // A mark dropped where the ruler shows a right indent gives it back.
    const int width = 600;
    // The right mark here is at 526. Passing that position back with the same width must return
    // the indent of 36, so the two conversions have to change together.
    const RulerMarks m = rulerMarks({0, 0, 36}, width);
    EXPECT_EQ(rightIndentFromDrop(width, 5, m.rightInd), 36);
}

}  // namespace
}  // namespace redigel
