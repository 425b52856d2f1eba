// The code page against glibc's own WINDOWS-1252 converter.
#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <string>

#include "platform/cp1252.h"
#include "tests/support/temp_folder.h"

namespace {

// glibc's UTF-8 for one byte, or "" when it has no character for it.
std::string iconv_utf8(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    char in[1] = {static_cast<char>(byte)};
    char out[8];
    char* ip = in;
    char* op = out;
    std::size_t il = 1, ol = sizeof out;
    std::size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return {};
    return std::string(out, op);
}

TEST(Cp1252, AllBytesAgreeWithIconv) {
    int unassigned = 0;
    for (int b = 0; b < 256; ++b) {
        auto byte = static_cast<unsigned char>(b);
        std::string ours = cp1252::to_utf8(std::string(1, static_cast<char>(byte)));
        std::string theirs = iconv_utf8(byte);
        if (theirs.empty()) {
            // The five holes of the code page keep their C1 control.
            ++unassigned;
            EXPECT_EQ(cp1252::to_unicode(byte), static_cast<char32_t>(b)) << b;
        } else {
            EXPECT_EQ(ours, theirs) << "byte " << b;
        }
        EXPECT_EQ(cp1252::from_unicode(cp1252::to_unicode(byte)), b);
    }
    EXPECT_EQ(unassigned, 5);
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::size_t lacking = 99;
    EXPECT_EQ(cp1252::from_utf8(cp1252::to_utf8(all), &lacking), all);
    EXPECT_EQ(lacking, 0u);
}

// Text pasted from other programs: a letter and its combining marks are
// one letter, a ligature its letters, the modifier apostrophe and the prime
// an apostrophe, a zero-width character nothing; none of them is counted
// among the characters the code page lacks, by the conversion and by the
// census alike.
TEST(Cp1252, PastedCharactersStandForTheirCharacters) {
    struct Cas {
        const char* utf8;
        const char* cp;
        std::size_t lacking;
    };
    const Cas cas[] = {
        {"me\u0301decin tre\u0300s ho\u0302pital colle\u0300ge", "m\xe9" "decin tr\xe8s h\xf4pital coll\xe8ge", 0},
        {"C\u0327a, A\u0300 l'e\u0301cole, S\u030C, n\u0303", "\xc7" "a, \xc0 l'\xe9" "cole, \x8a, \xf1", 0},
        // A mark the letter cannot take, or with no letter before it, is dropped.
        {"q\u0301 \u0301x e\u0301\u0301", "q x \xe9", 0},
        {"\ufb01lle di\ufb03cult\u00e9s \ufb02eur su\ufb00it", "fille difficult\xe9s fleur suffit", 0},
        {"l\u02bc\u00e9cole l\u2032universit\u00e9", "l'\xe9" "cole l'universit\xe9", 0},
        {"m\u00e9\u200bde\u200ccin tr\u2060\u00e8s\ufeff \u200dici", "m\xe9" "decin tr\xe8s ici", 0},
        {"\u2605 \U0001F600", "   ", 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.utf8);
        std::size_t lacking = 99;
        EXPECT_EQ(cp1252::from_utf8(c.utf8, &lacking), c.cp);
        EXPECT_EQ(lacking, c.lacking);
        EXPECT_EQ(cp1252::census_utf8(c.utf8).lacking, c.lacking);
    }
}

TEST(Cp1252, LackingCharactersBecomeBlanksAndAreCounted) {
    std::size_t lacking = 0;
    EXPECT_EQ(cp1252::from_utf8("€ ★ é œ 中", &lacking), "\x80   \xe9 \x9c  ");
    EXPECT_EQ(lacking, 2u);
    EXPECT_EQ(cp1252::from_unicode(U'★'), -1);
}

TEST(Cp1252, OutsideText) {
    auto latin = cp1252::decode_outside_text("caf\xe9");  // not UTF-8: bytes as they are
    EXPECT_FALSE(latin.was_utf8);
    EXPECT_EQ(latin.text, "caf\xe9");
    auto ascii = cp1252::decode_outside_text("cafe");
    EXPECT_FALSE(ascii.was_utf8);
    auto utf8 = cp1252::decode_outside_text("café ✓");
    EXPECT_TRUE(utf8.was_utf8);
    EXPECT_EQ(utf8.text, "caf\xe9  ");
    EXPECT_EQ(utf8.lacking, 1u);
    auto bom = cp1252::decode_outside_text("\xEF\xBB\xBF& caf\xC3\xA9");
    EXPECT_TRUE(bom.was_utf8);
    EXPECT_TRUE(bom.had_bom);
    EXPECT_EQ(bom.text, "& caf\xe9");
    EXPECT_EQ(bom.lacking, 0u);
    auto bom_ascii = cp1252::decode_outside_text(
        "\xEF\xBB\xBF"
        "abc");
    EXPECT_EQ(bom_ascii.text, "abc");
    EXPECT_FALSE(cp1252::is_valid_utf8("\xc3"));          // cut sequence
    EXPECT_FALSE(cp1252::is_valid_utf8("\xc0\xaf"));      // overlong
    EXPECT_FALSE(cp1252::is_valid_utf8("\xed\xa0\x80"));  // surrogate
}

// A UTF-8 text with a few bytes that are no part of a UTF-8 character is
// still UTF-8: each such byte is read on its own as Windows-1252, counted,
// and the line of the first is kept. A Windows-1252 text stays one, even
// with a pair of its bytes that happens to be valid UTF-8.
TEST(Cp1252, OutsideTextMostlyUtf8IsReadAsUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        bool utf8;
        std::string text;
        std::size_t invalid;
        std::size_t first_invalid_line;
    };
    const Case cases[] = {
        {"a stray byte at the end", "été\nthé\n\xE9", true, "\xE9t\xE9\nth\xE9\n\xE9", 1, 3},
        {"a byte cut inside a character", "été\nl\xC3 thé\ncafé\n", true, "\xE9t\xE9\nl\xC3 th\xE9\ncaf\xE9\n", 1, 2},
        {"a byte-order mark and a stray byte", "\xEF\xBB\xBF**** *a\nd\x92un\n", true, "**** *a\nd\x92un\n", 1, 2},
        {"as many stray bytes as characters", "caf\xE9 thé\n", false, "caf\xE9 th\xC3\xA9\n", 0, 0},
        {"Windows-1252 with a pair that reads as UTF-8", "CAF\xC9\xBB \xE9t\xE9\n", false, "CAF\xC9\xBB \xE9t\xE9\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cp1252::DecodedText d = cp1252::decode_outside_text(c.bytes);
        EXPECT_EQ(d.was_utf8, c.utf8);
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.invalid, c.invalid);
        EXPECT_EQ(d.first_invalid_line, c.first_invalid_line);
    }
}

// The faults that make a file no text: NUL bytes anywhere, UTF-16 only where
// characters of text stand beside the NUL bytes.
TEST(Cp1252, TextFaults) {
    std::string utf16;
    for (char c : std::string("**** *a\r\nLe chat dort.\r\n")) utf16 += std::string(1, c) + '\0';
    std::string nul_lines;
    for (int i = 0; i < 5000; ++i) nul_lines += std::string("\0\n", 2);
    const std::string text_past_64k = std::string(70000, 'a') + "\n";
    struct Case {
        const char* name;
        std::string bytes;
        cp1252::TextFault fault;
    };
    const Case cases[] = {
        {"UTF-16 without a byte-order mark", utf16, cp1252::TextFault::Utf16},
        {"UTF-16 with its mark", "\xFF\xFE" + utf16, cp1252::TextFault::Utf16},
        {"NUL and line feed pairs, then text", nul_lines + "**** *a\nLe chat dort.\n", cp1252::TextFault::Binary},
        {"a NUL byte past 64 KB", text_past_64k + std::string("x\0y\n", 4), cp1252::TextFault::Binary},
        {"line ends of a CR alone", "**** *a\rLe chat.\r", cp1252::TextFault::CrOnlyLineEnds},
        {"text", text_past_64k, cp1252::TextFault::None},
    };
    for (const Case& c : cases) EXPECT_EQ(cp1252::text_fault(c.bytes), c.fault) << c.name;
}

TEST(Cp1252, ReadOutsideTextFindsTheFileIgnoringCase) {
    tvr::testing::TempFolder tmp;
    tmp.write("Corpus.TXT", "**** *a\n\xc3\xa9t\xc3\xa9\n");
    auto d = cp1252::read_outside_text(tmp.path("corpus.txt"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text, "**** *a\n\xe9t\xe9\n");
    EXPECT_FALSE(cp1252::read_outside_text(tmp.path("none.txt")));
}

}  // namespace
