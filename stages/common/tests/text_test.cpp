// Text values of fixed declared length.
#include <gtest/gtest.h>

#include "stages/common/text.h"

namespace {

TEST(Text, PaddedAndCut) {
    io::Text t(5);
    t = "ab";
    EXPECT_EQ(t.str(), "ab   ");
    t = std::string("abcdefg");
    EXPECT_EQ(t.str(), "abcde");
    EXPECT_EQ(t.size(), 5u);
}

// A named Text goes through the copy assignment and a temporary through the move assignment; both
// must keep the six characters.
TEST(Text, AssigningATextKeepsTheDeclaredLength) {
    io::Text line(6, "abc"), shorter(2, "xy"), longer(9, "123456789");
    line = shorter;
    EXPECT_EQ(line.str(), "xy    ");
    line = longer;
    EXPECT_EQ(line.str(), "123456");
    // The lengths 3 and 6 differ, so the move assignment copies and pads; swapping the buffers
    // would leave line with three characters.
    line = io::Text(3, "q");
    EXPECT_EQ(line.str(), "q     ");
    io::Text fresh;
    fresh = shorter;  // made without a length: takes the other's
    EXPECT_EQ(fresh.size(), 2u);
}

TEST(Text, ComparedAfterPadding) {
    io::Text a(2, "A");
    EXPECT_TRUE(a == "A");
    EXPECT_TRUE(a == "A ");
    EXPECT_TRUE(a == std::string("A   "));
    // The shorter side is padded, so the second characters compared are a blank and B.
    EXPECT_FALSE(a == "AB");
    EXPECT_TRUE(a == io::Text(6, "A"));
    EXPECT_TRUE(io::Text(3, "ab") < io::Text(3, "ac"));
}

TEST(Text, LiteralsAreSourceTextInTheCodePage) {
    io::Text t(8);
    t = "éliminé";
    // The word takes seven bytes in the code page, though nine in UTF-8, so one of the eight is
    // padding.
    EXPECT_EQ(t.str(), "\xe9limin\xe9 ");
    EXPECT_TRUE(t == "éliminé");
    EXPECT_TRUE(t == std::string("\xe9limin\xe9"));
    t = std::string_view("\xe9t\xe9");  // bytes stay as they are
    EXPECT_EQ(t.str().substr(0, 3), "\xe9t\xe9");
}

struct RunCase {
    const char* value;
    int run;
    std::size_t len;
};

class LenBeforeBlanks : public testing::TestWithParam<RunCase> {};

TEST_P(LenBeforeBlanks, Position) {
    io::Text t(60, std::string_view(GetParam().value));
    EXPECT_EQ(t.len_before_blanks(GetParam().run), GetParam().len) << GetParam().value;
}

// With run 2 the single blank in "mon plan  x" is passed over and the pair after it stops the
// count at 8; with run 1 the first blank already ends "mon plan" at 3. An empty value leaves 60
// blanks, hence 0.
INSTANTIATE_TEST_SUITE_P(Runs, LenBeforeBlanks,
                         testing::Values(RunCase{"plan", 1, 4}, RunCase{"mon plan", 1, 3},
                                         RunCase{"mon plan  x", 2, 8},
                                         RunCase{"/home/u/Mes corpus/&&_a/   x", 3, 24}, RunCase{"", 1, 0},
                                         RunCase{"   ", 3, 0}));

TEST(Text, FullTextHasItsWholeLength) {
    io::Text t(3, "abc");
    EXPECT_EQ(t.len_before_blanks(1), 3u);
    EXPECT_EQ(io::len_before_blanks("ab c", 2), 4u);  // a single blank is part of the value
    EXPECT_EQ(io::len_before_blanks("ab ", 2), 2u);   // blanks that end the value end it
}

TEST(Text, ColumnsAreOneBased) {
    io::Text t(10, "$plan");
    EXPECT_EQ(t.col(1), '$');
    EXPECT_EQ(t.cols(2, 60), "plan     ");
    // Only columns 9 and 10 are left, so z is cut off.
    t.put(9, "xyz");
    EXPECT_EQ(t.str(), "$plan   xy");
    EXPECT_EQ(t.value(1), "$plan");
}

}  // namespace
