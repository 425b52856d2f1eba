// Layout and record to the values read.
#include <gtest/gtest.h>

#include <vector>

#include "stages/common/recio.h"

namespace {

struct IntCase {
    const char* layout;
    const char* record;
    std::vector<int> values;  // what the read gives
};

const IntCase kIntCases[] = {
    {"(2x,4i2)", "ET 1 1", {1, 1, 0, 0}},  // missing columns read as blanks
    {"(i4)", "  7 ", {7}},
    {"(i4)", "    ", {0}},
    {"(i4)", "", {0}},
    {"(i4)", " -12", {-12}},
    {"(i4)", " + 3", {3}},
    {"(i4)", "1 2 ", {12}},  // blanks inside a number are ignored
    {"(bn,i8)", "      42", {42}},
    {"(3i4)", "   1   2   3   4", {1, 2, 3}},  // a longer record is cut
    {"(2Z4)", "  FF1000", {255, 4096}},
    {"(z3)", " a0", {160}},
    {"(4X,I4,T1,(20I4))", "   1   2   3", {2, 1, 2, 3}},
    {"(i5,12x,2i4)", "   12abcdefghijkl   3   4", {12, 3, 4}},
    {"('abc',i2)", "xyz12", {12}},  // a literal is skipped on input
};

class IntInput : public testing::TestWithParam<IntCase> {};

TEST_P(IntInput, Values) {
    const IntCase& c = GetParam();
    std::vector<int> got(c.values.size(), -99);
    ASSERT_EQ(io::try_read_internal(c.record, c.layout, std::span(got)), io::Rd::Ok) << c.layout;
    EXPECT_EQ(got, c.values) << c.layout << " on \"" << c.record << "\"";
}

INSTANTIATE_TEST_SUITE_P(Layouts, IntInput, testing::ValuesIn(kIntCases));

struct BadCase {
    const char* layout;
    const char* record;
};

class BadRecord : public testing::TestWithParam<BadCase> {};

TEST_P(BadRecord, IsBad) {
    int a = 0, b = 0;
    EXPECT_EQ(io::try_read_internal(GetParam().record, GetParam().layout, a, b), io::Rd::Bad);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BadRecord,
                         testing::Values(BadCase{"(2i4)", "12a4"}, BadCase{"(2i4)", "   1 1-2"},
                                         BadCase{"(2i4)", "1.00   2"}, BadCase{"(2z2)", " G 1"},
                                         BadCase{"(2i12)", " 99999999999"}));

TEST(TextInput, ALongLineIsCutAndAnEmptyOneIsBlank) {
    io::Text t(60);
    std::string line75(75, 'x');
    line75[59] = 'y';
    io::read_internal(line75, "(a)", t);
    EXPECT_EQ(t.str(), std::string(59, 'x') + "y");
    io::read_internal("", "(a)", t);
    EXPECT_EQ(t.str(), std::string(60, ' '));
}

TEST(TextInput, AwTakesTheRightmostColumnsOrPads) {
    io::Text two(2), six(6);
    io::read_internal("abcd", "(a4)", two);
    EXPECT_EQ(two.str(), "cd");
    io::read_internal("abcd", "(a4)", six);
    EXPECT_EQ(six.str(), "abcd  ");
}

TEST(TextInput, CharactersAndStrings) {
    std::vector<char> c(5, '?');
    std::string rest, four;
    io::read_internal("ab", "(5a1)", c);
    EXPECT_EQ(std::string(c.begin(), c.end()), "ab   ");
    io::read_internal("12345678", "(2x,a4,a)", four, rest);
    EXPECT_EQ(four, "3456");
    EXPECT_EQ(rest, "78");
}

TEST(TextInput, ArraysOfTexts) {
    std::vector<io::Text> t(3, io::Text(4));
    io::read_internal("  ab  cdef", "(10x,8a4)", t);  // beyond the record: blanks
    EXPECT_EQ(t[0].str(), "    ");
    io::read_internal("  ab  cdefgh", "(8a4)", t);
    EXPECT_EQ(t[0].str(), "  ab");
    EXPECT_EQ(t[1].str(), "  cd");
    EXPECT_EQ(t[2].str(), "efgh");
}

TEST(RealInput, FWithAndWithoutPoint) {
    float f = 0;
    int a = 0, b = 0;
    std::string s;
    io::read_internal("  12.5   3   4   mot", "(2x,f4.1,2i4,3x,a)", f, a, b, s);
    EXPECT_FLOAT_EQ(f, 12.5f);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(s, "mot");
    io::read_internal("  15", "(f4.1)", f);  // an implied decimal
    EXPECT_FLOAT_EQ(f, 1.5f);
    double d = 0;
    io::read_internal(" 1.5E+02", "(f8.2)", d);
    EXPECT_DOUBLE_EQ(d, 150.0);
    io::read_internal("     ", "(f5.0)", d);
    EXPECT_DOUBLE_EQ(d, 0.0);
    std::vector<float> row(4);
    io::read_internal("   7   1.  2.5 -3.    ", "(i4,(62F5.0))", a, row);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(row, (std::vector<float>{1.0f, 2.5f, -3.0f, 0.0f}));
    EXPECT_EQ(io::try_read_internal("  1.2.3", "(f7.1)", f), io::Rd::Bad);
}

TEST(InternalInput, ASecondRecordIsTheEnd) {
    int a = 0, b = 0;
    EXPECT_EQ(io::try_read_internal("   1", "(i4/i4)", a, b), io::Rd::End);
    EXPECT_THROW(io::read_internal("   x", "(i4)", a), StageStop);
}

TEST(ListInput, NumbersSeparatedByBlanksAndCommas) {
    std::vector<int> v(20, -1);
    std::string line = "  3, 4 5,,6";
    EXPECT_EQ(io::try_read_list_internal(line, std::span(v).first(4)), io::Rd::Ok);
    EXPECT_EQ(v[3], 6);
    // Missing numbers: the readers append zeros to the line for this.
    EXPECT_EQ(io::try_read_list_internal(line, v), io::Rd::End);
    float f = 0;
    int k = 0;
    EXPECT_EQ(io::try_read_list_internal("2.5 x", f, k), io::Rd::Bad);
}

}  // namespace
