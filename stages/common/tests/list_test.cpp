// Free layout (list-directed output) in its two styles.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "stages/common/recio.h"
#include "tests/support/temp_folder.h"

namespace {

// The records of one list-directed write, without their line ends.
template <class... T>
std::vector<std::string> lines(io::ListStyle style, const T&... items) {
    tvr::testing::TempFolder tmp;
    io::set_list_style(style);
    io::open(40, tmp.path("list"));
    io::write_list(40, items...);
    io::close(40);
    io::set_list_style(io::ListStyle::Columns12);
    std::string all = tmp.read("list");
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < all.size()) {
        std::size_t e = all.find("\r\n", at);
        out.push_back(all.substr(at, e - at));
        at = e + 2;
    }
    return out;
}

TEST(ListColumns12, IntegerEndsInColumn42AfterTheText) {
    auto l = lines(io::ListStyle::Columns12, " Nombre de classes retenues :", 7);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].size(), 42u);
    EXPECT_EQ(l[0], "  Nombre de classes retenues :           7");
}

TEST(ListColumns12, TextsAsTheyStandAndNumbersIn12) {
    auto l = lines(io::ListStyle::Columns12, "a", "b", -3, 4, "c");
    EXPECT_EQ(l[0], " ab          -3           4c");
}

TEST(ListColumns12, RealsAndLogicals) {
    auto l = lines(io::ListStyle::Columns12, 12.5f, 1.0 / 3, true, 1.5e9f, 0.0f);
    EXPECT_EQ(l[0], std::string(" ") + "       12.50000" + "       0.333333333333333" + " T" +
                        "   1.500000E+09" + "       0.000000");
}

TEST(ListColumns12, IntegersOfEveryWidthAndSign) {
    // Wider than the column: the digits alone, with no blank before them.
    auto l = lines(io::ListStyle::Columns12, 0, -1, INT_MIN, 123456789012LL, LLONG_MIN, LLONG_MAX);
    EXPECT_EQ(l[0], std::string(" ") + "           0" + "          -1" + " -2147483648" + "123456789012" +
                        "-9223372036854775808" + "9223372036854775807");
    auto w = lines(io::ListStyle::Wrap80, -1234567890, 12345678901LL);
    EXPECT_EQ(w[0], " -1234567890 12345678901");
}

TEST(ListWrap80, NumberRightAlignedIn32To42) {
    auto l = lines(io::ListStyle::Wrap80, "Nombre des classes retenues  :", 7);
    EXPECT_EQ(l[0], " Nombre des classes retenues  :          7");
    EXPECT_EQ(l[0].size(), 42u);
}

TEST(ListWrap80, ANumberAfterANumberGetsOneMoreBlank) {
    auto l = lines(io::ListStyle::Wrap80, 1, 2, "x", 3);
    EXPECT_EQ(l[0], "           1           2x          3");
}

TEST(ListWrap80, ANumberThatDoesNotFitStartsANewLine) {
    std::vector<int> v(8, 5);
    auto l = lines(io::ListStyle::Wrap80, v);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].size(), 1u + 11 + 5 * 12);     // six numbers: 73 columns
    EXPECT_EQ(l[1], "           5           5");  // no extra blank at a line start
}

TEST(ListWrap80, ALongTextFillsTheLineAndGoesOn) {
    std::string text(100, 'x');
    text[78] = 'A';  // column 80
    text[79] = 'B';
    auto l = lines(io::ListStyle::Wrap80, text, 9);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].size(), 80u);
    EXPECT_EQ(l[0].back(), 'A');
    EXPECT_EQ(l[1], " B" + std::string(20, 'x') + "          9");
}

TEST(ListWrap80, ATextAsLongAsTheRoomLeftEndsTheLine) {
    auto l = lines(io::ListStyle::Wrap80, std::string(79, 'y'), "z");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1], " z");
}

TEST(ListInput, AReadGoesOnOverLines) {
    tvr::testing::TempFolder tmp;
    tmp.write("f", " 1 2\r\n3,\r\n 4.5 mot\r\n 9\r\n");
    io::open(41, tmp.path("f"));
    int a, b, c;
    float f;
    io::Text t(6);
    io::read_list(41, a, b, c, f, t);
    EXPECT_EQ(a + b + c, 6);
    EXPECT_FLOAT_EQ(f, 4.5f);
    EXPECT_EQ(t, "mot");
    io::read_list(41, a);
    EXPECT_EQ(a, 9);
    EXPECT_EQ(io::try_read_list(41, a), io::Rd::End);
    io::close(41);
}

}  // namespace
