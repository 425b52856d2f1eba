// Layout and items to the exact bytes of the records.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "stages/common/recio.h"

namespace {

struct Case {
    const char* what;
    std::function<std::string()> make;
    std::string bytes;
};

std::vector<int> iota(int from, int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), from);
    return v;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

const Case kCases[] = {
    {"integer right-aligned", [] { return io::format_records("(i4)", 7); }, "   7\r\n"},
    {"negative integer", [] { return io::format_records("(i4)", -12); }, " -12\r\n"},
    {"too wide: asterisks", [] { return io::format_records("(i2)", 123); }, "**\r\n"},
    {"I of every size and sign, with and without minimum digits",
     [] {
         return io::format_records("(i3,i4.0,i6.4,i11,i12,i21,i21)", 0, 0, -42, -2147483648, 4294967296LL,
                                   (-9223372036854775807LL - 1), 9223372036854775807LL);
     },
     "  0     -0042-2147483648  4294967296 -9223372036854775808  9223372036854775807\r\n"},
    {"sign makes it too wide", [] { return io::format_records("(i1)", -5); }, "*\r\n"},
    {"long integer", [] { return io::format_records("(i12)", 123456789012L); }, "123456789012\r\n"},
    {"time of day with I2.2", [] { return io::format_records("(I2.2,':',I2.2,':',I2.2)", 5, 3, 9); },
     "05:03:09\r\n"},
    {"(20I5) writes 20 numbers a record", [] { return io::format_records("(20I5)", iota(1, 25)); },
     "    1    2    3    4    5    6    7    8    9   10   11   12   13   14   15   16   17   18   19   "
     "20\r\n"
     "   21   22   23   24   25\r\n"},
    {"(i5) one number a record", [] { return io::format_records("(i5)", 1, 2, 3); },
     "    1\r\n    2\r\n    3\r\n"},
    {"(A) one text a record", [] { return io::format_records("(A)", "ab", std::string("cd")); },
     "ab\r\ncd\r\n"},
    {"literal after the text: output stops at the next data descriptor",
     [] { return io::format_records("(1X,A,'éliminé')", io::Text(5, "mot")); }, " mot  \xe9limin\xe9\r\n"},
    {"no item left: literals before the first data descriptor only",
     [] { return io::format_records("(1X,'a',I4,'b')"); }, " a\r\n"},
    {"H literal first", [] { return io::format_records("(1H$,a,i6,1x,a)", "x", 42, "y"); }, "$x    42 y\r\n"},
    {"name built with H", [] { return io::format("(6HA2_dic,i1)", 1); }, "A2_dic1"},
    {"key built with H", [] { return io::format("(4H$A24,i1)", 3); }, "$A243"},
    {"H with blanks", [] { return io::format_records("(8H       0)"); }, "       0\r\n"},
    {"slash right after H", [] { return io::format_records("(5h   -1/i8)", 42); }, "   -1\r\n      42\r\n"},
    {"slash at the end writes an empty record",
     [] {
         return io::format_records("(2A,3(A,I2),'; Heure : ',A,/)", "Le ", "13", "/", 12, "/", 25, " ", 9,
                                   "10:00:00");
     },
     "Le 13/12/25  9; Heure : 10:00:00\r\n\r\n"},
    {"repeated literal group",
     [] { return io::format_records("(A,19('-'),2(I2,'/'),I2,' Heure: ',A)", "x", 1, 2, 3, "t"); },
     "x------------------- 1/ 2/ 3 Heure: t\r\n"},
    {"doubled apostrophe", [] { return io::format_records("(' Recherche de l''A.F.C.')"); },
     " Recherche de l'A.F.C.\r\n"},
    {"hexadecimal", [] { return io::format_records("(2Z4,a)", 255, 4096, "x"); }, "  FF1000x\r\n"},
    {"hexadecimal too wide", [] { return io::format_records("(Z1)", 16); }, "*\r\n"},
    {"Aw keeps the first w characters", [] { return io::format_records("(5x,a1)", "xyz"); }, "     x\r\n"},
    {"Aw right-aligns a shorter text", [] { return io::format_records("(a5)", "ab"); }, "   ab\r\n"},
    {"A writes the declared length", [] { return io::format_records("(a,'|')", io::Text(6, "abc")); },
     "abc   |\r\n"},
    {"array of characters",
     [] {
         std::vector<char> c = {'a', 'b', 'c'};
         return io::format_records("(1x,60a1)", c);
     },
     " abc\r\n"},
    {"array of texts",
     [] {
         std::vector<io::Text> t = {io::Text(3, "ab"), io::Text(3, "cd")};
         return io::format_records("(20a4)", t);
     },
     " ab  cd \r\n"},
    {"F rounds", [] { return io::format_records("(f6.2)", 3.14159f); }, "  3.14\r\n"},
    {"F rounds half away from zero", [] { return io::format_records("(f4.2,F5.0)", 0.125, 2.5); },
     "0.13   3.\r\n"},
    {"F drops the leading zero when short of room", [] { return io::format_records("(F5.4)", 0.8765f); },
     ".8765\r\n"},
    {"F negative without room for the zero", [] { return io::format_records("(f5.3,f6.3)", -0.5, -0.5); },
     "-.500-0.500\r\n"},
    {"F w.0 ends with the point", [] { return io::format_records("(F5.0,F5.0)", 12.6f, 0.0f); },
     "  13.   0.\r\n"},
    {"F too wide", [] { return io::format_records("(f4.1)", 99.96); }, "****\r\n"},
    {"F of a negative value that rounds to zero", [] { return io::format_records("(f6.2)", -0.001); },
     "  0.00\r\n"},
    {"E output", [] { return io::format_records("(E7.1)", 1e-6f); }, "0.1E-05\r\n"},
    {"E output, four values", [] { return io::format_records("(1X,4E12.5)", 12.345, 0.0, -1.5, 1e10); },
     "  0.12345E+02 0.00000E+00-0.15000E+01 0.10000E+11\r\n"},
    {"E without room for the zero", [] { return io::format_records("(E7.1)", -1e-6); }, "-.1E-05\r\n"},
    {"reversion to the last top-level group",
     [] {
         std::vector<float> f(63, 1.0f);
         return io::format_records("(i4,(62F5.0))", 7, f);
     },
     "   7" + repeat("   1.", 62) + "\r\n   1.\r\n"},
    {"reversion with the group's count",
     [] { return io::format_records("(1X,A,2(I2,';'))", "k", 1, 2, 3, 4, 5); },
     " k 1; 2;\r\n 3; 4;\r\n 5;\r\n"},
    {"slash before the group: count line, then the values",
     [] { return io::format_records("(I4,/,(20I4))", 2, 7, 8); }, "   2\r\n   7   8\r\n"},
    {"slash without slash-ending literals", [] { return io::format_records("(a,i6/)", "n", 5); },
     "n     5\r\n\r\n"},
    {"nested groups", [] { return io::format_records("(8X,'classes:',8(I3,'->',I2,';'))", 1, 3, 2, 3); },
     "        classes:  1-> 3;  2-> 3;\r\n"},
    {"T moves back and overwrites", [] { return io::format_records("(4X,I4,T1,I2)", 5678, 12); },
     "12  5678\r\n"},
    {"T moves forward over blanks", [] { return io::format_records("(A,T6,A)", "ab", "cd"); }, "ab   cd\r\n"},
    {"no items: an empty record", [] { return io::format_records("(a)"); }, "\r\n"},
    {"X writes blanks", [] { return io::format_records("(1x)"); }, " \r\n"},
    {"BN has no effect on output", [] { return io::format_records("(bn,i8)", 3); }, "       3\r\n"},
    {"case is ignored", [] { return io::format_records("(2X,I3,a)", 1, "A"); }, "    1A\r\n"},
    {"cp1252 text items are written as they are",
     [] { return io::format_records("(a)", std::string("\xe9t\xe9")); }, "\xe9t\xe9\r\n"},
    {"logical items: list only; here an integer from size_t",
     [] { return io::format_records("(i3)", std::size_t{42}); }, " 42\r\n"},
};

class Output : public testing::TestWithParam<Case> {};

TEST_P(Output, Bytes) { EXPECT_EQ(GetParam().make(), GetParam().bytes) << GetParam().what; }

INSTANTIATE_TEST_SUITE_P(Layouts, Output, testing::ValuesIn(kCases));

TEST(Output, InternalRecordIntoText) {
    io::Text name(10);
    io::write_internal(name, "(6HA2_dic,i1)", 4);
    EXPECT_EQ(name.str(), "A2_dic4   ");
}

TEST(Output, InternalRecordIsOneRecord) { EXPECT_THROW(io::format("(i4/i4)", 1, 2), std::logic_error); }

struct Malformed {
    const char* layout;
};

class BadLayout : public testing::TestWithParam<const char*> {};

TEST_P(BadLayout, IsAProgrammingError) {
    const char* layout = GetParam();
    try {
        (void)io::format_records(layout, 1);
        FAIL() << layout;
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find(layout), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BadLayout,
                         testing::Values("i4", "(i4", "(i)", "(i4,)", "(,i4)", "(i4 i4)", "(q4)", "(3(i4)",
                                         "(i4))", "(5Habc)", "(f5)", "('abc)", "(e7.0)", "(1H$)", "(a)"));

TEST(BadItems, DescriptorThatCannotTakeTheItem) {
    EXPECT_THROW(io::format_records("(i4)", "abc"), std::logic_error);
    EXPECT_THROW(io::format_records("(f4.1)", 3), std::logic_error);
    EXPECT_THROW(io::format_records("(a)", 3), std::logic_error);
}

}  // namespace
