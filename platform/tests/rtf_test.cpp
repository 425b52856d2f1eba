// The RTF layer: what it writes reads back the same, what other writers
// produce is read as far as it goes, and a word processor reads ours.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/process.h"
#include "platform/rtf.h"
#include "tests/support/temp_folder.h"

namespace {

using rtf::Alignment;
using rtf::CharFormat;
using rtf::Colour;
using rtf::Document;
using rtf::Paragraph;

// A 4 x 3 red picture.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x03\x08\x02"
    "\x00\x00\x00\x3b\x96\x39\x91\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x47\x0c\x38\x39"
    "\x00\xf5\x31\x0b\xf5\x35\x7b\xfb\x82\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    73);

// Sizes are in points while RTF counts half points: 11 is written as \fs22, and 10.5 is still a
// whole 21. Leaving the colour out is not the same as giving black, since an empty optional never
// equals a set one.
CharFormat fmt(const char* font, double size, bool b = false, bool i = false, bool u = false,
               std::optional<Colour> colour = std::nullopt) {
    CharFormat f;
    f.font = font;
    f.size = size;
    f.bold = b;
    f.italic = i;
    f.underline = u;
    f.colour = colour;
    return f;
}

// The indents are in twips, in the order of \fi, \li and \ri. The first-line indent counts from
// the left one, so -20 with 40 starts the first line at 20.
Paragraph para(Alignment a, int first, int left, int right, std::vector<rtf::Run> runs) {
    Paragraph p;
    p.format = {a, first, left, right};
    p.runs = std::move(runs);
    return p;
}

// The sample shared by the round trip, the seven-bit check and the LibreOffice test. Neighbouring
// text runs differ in format on purpose of the comparison: RTF marks a change of format, not the
// edge of a run, so two alike neighbours could come back as one.
Document formattedDocument() {
    Document d;
    d.paragraphs.push_back(para(
        Alignment::Centre, 0, 0, 0,
        {rtf::Run{
            "RAPPORT D'ANALYSE", fmt("Times New Roman", 16, true, false, false, Colour{0, 0, 128}), {}}}));
    // The fourth run mixes the hard characters: backslash and braces need escapes, € and œ are in
    // code page 1252, ★ and 中 are not, 😀 needs a surrogate pair, and U+0081 has no character in
    // that code page. The newline opening the last run is a line break inside the paragraph, not a
    // new paragraph.
    d.paragraphs.push_back(
        para(Alignment::Left, 360, 720, 0,
             {rtf::Run{"**** *sexe_f *âge_30\tétoilée ", fmt("Courier New", 9), {}},
              rtf::Run{"gras italique", fmt("Courier New", 9, true, true), {}},
              rtf::Run{" souligné rouge", fmt("Arial", 10.5, false, false, true, Colour{255, 0, 0}), {}},
              rtf::Run{" \\ { } € œ « ouvrant\u00a0» ★ 中 😀 \u0081", fmt("Arial", 10.5), {}},
              rtf::Run{"\nligne suivante du même paragraphe", fmt("Arial", 10.5, false, true), {}}}));
    // A hanging indent: the first line starts at 540 - 180 = 360. The accented font name makes the
    // font table carry characters beyond ASCII too.
    d.paragraphs.push_back(
        para(Alignment::Right, -180, 540, 360, {rtf::Run{"à droite", fmt("DéjàVu Sans", 12), {}}}));
    // The goal size is in twips, 150 for each pixel both ways, so 600 by 450 keeps the 4 by 3
    // shape.
    rtf::Picture pic;
    pic.data = kPng;
    pic.width = 4;
    pic.height = 3;
    pic.goal_width = 600;
    pic.goal_height = 450;
    d.paragraphs.push_back(
        para(Alignment::Justify, 0, 0, 0,
             {rtf::Run{"Image : ", fmt("Arial", 12), {}}, rtf::Run{{}, fmt("Arial", 12), pic},
              rtf::Run{" fin", fmt("Arial", 12), {}}}));
    d.paragraphs.push_back(para(Alignment::Left, 0, 0, 0, {}));  // an empty last paragraph
    return d;
}

TEST(Rtf, AFormattedDocumentReadsBackTheSame) {
    const Document d = formattedDocument();
    const std::string bytes = rtf::write(d);
    const std::optional<Document> back = rtf::read(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->paragraphs.size(), d.paragraphs.size());
    // Comparing piece by piece lets a failure name its paragraph and run. The size checks are
    // ASSERTs because the indexing below relies on them; the whole comparison at the end covers
    // whatever else a Document compares.
    for (std::size_t k = 0; k < d.paragraphs.size(); ++k) {
        EXPECT_EQ(back->paragraphs[k].format, d.paragraphs[k].format) << "paragraph " << k;
        ASSERT_EQ(back->paragraphs[k].runs.size(), d.paragraphs[k].runs.size()) << "paragraph " << k;
        for (std::size_t r = 0; r < d.paragraphs[k].runs.size(); ++r) {
            EXPECT_EQ(back->paragraphs[k].runs[r], d.paragraphs[k].runs[r])
                << "paragraph " << k << " run " << r;
        }
    }
    EXPECT_EQ(*back, d);
}

TEST(Rtf, WritesSevenBitTextWithCrLfLines) {
    const std::string bytes = rtf::write(formattedDocument());
    // The loop variable must be unsigned: where char is signed, a byte such as 0xE9 would be
    // negative and pass the test.
    for (unsigned char c : bytes) ASSERT_LT(c, 0x80);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (bytes[k] == '\n') {
            ASSERT_TRUE(k > 0 && bytes[k - 1] == '\r');
        }
    }
}

TEST(Rtf, TheBytesOfASmallDocument) {
    Document d;
    d.paragraphs.push_back(
        para(Alignment::Centre, -20, 40, 0, {rtf::Run{"Été {1}", fmt("Arial", 11, true), {}}}));
    d.paragraphs.push_back(para(Alignment::Left, 0, 0, 0,
                                {rtf::Run{"ok", fmt("Arial", 11, true), {}},
                                 rtf::Run{"★", fmt("Arial", 11, false, false, false, Colour{1, 2, 3}), {}}}));
    EXPECT_EQ(rtf::write(d),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n"
              "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
              "{\\colortbl;\\red1\\green2\\blue3;}\r\n"
              "\\viewkind4\r\n"
              "\\pard\\qc\\fi-20\\li40 \\plain\\f0\\fs22\\b \\'c9t\\'e9 \\{1\\}\\par\r\n"
              "\\pard\\ql ok\\plain\\f0\\fs22\\cf1 \\u9733?\\par\r\n"
              "}\r\n");
}

TEST(Rtf, EmptyDocuments) {
    EXPECT_EQ(rtf::read(rtf::write(Document{}))->paragraphs.size(), 0u);
    Document one;
    one.paragraphs.emplace_back();
    // One empty paragraph must not collapse into the empty document above. A failed read would
    // fail here too, as an empty optional is unequal to any document.
    EXPECT_EQ(rtf::read(rtf::write(one)), one);
}

TEST(Rtf, WhatIsNotRtf) {
    struct Case {
        const char* bytes;
        bool rtf;
    };
    // A byte order mark and blanks may come before the opening brace, but other text may not, even
    // when RTF follows it. looks_like_rtf and read must agree on each case.
    const Case cases[] = {
        {"{\\rtf1 x}", true}, {"\xEF\xBB\xBF  \r\n{\\rtf1 x}", true},
        {"", false},          {"**** *a_1\r\ntexte {\\rtf1}", false},
        {"{\\rt", false},     {"{rtf1}", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rtf::looks_like_rtf(c.bytes), c.rtf) << c.bytes;
        EXPECT_EQ(rtf::read(c.bytes).has_value(), c.rtf) << c.bytes;
    }
}

// RTF as other writers make it: the visible text that must come out.
TEST(Rtf, ReadsTheTextOfOtherWriters) {
    struct Case {
        const char* what;
        const char* bytes;
        const char* text;
    };
    const Case cases[] = {
        {"code page bytes", "{\\rtf1\\ansi caf\\'e9 \\'80}", "café €"},
        {"unicode with one fallback", "{\\rtf1 a\\u9733?b}", "a★b"},
        {"unicode with no fallback", "{\\rtf1\\uc0 a\\u9733 b}", "a★b"},
        {"unicode with two fallbacks", "{\\rtf1\\uc2 a\\u9733\\'3f\\'3fb}", "a★b"},
        {"negative unicode", "{\\rtf1 \\u-3937?}", "\xEF\x82\x9F"},
        {"surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", "😀"},
        {"quotes and dashes", "{\\rtf1 \\ldblquote x\\rdblquote \\emdash\\endash\\lquote\\rquote\\bullet}",
         "“x”—–‘’•"},
        {"escapes", "{\\rtf1 \\\\ \\{ \\} a\\~b c\\-d}", "\\ { } a\u00a0b cd"},
        {"ignorable destination", "{\\rtf1 a{\\*\\generator Writer;}b}", "ab"},
        {"info and style sheet", "{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}x}", "x"},
        {"field result kept, code skipped", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt lien}}}",
         "lien"},
        {"paragraphs and lines", "{\\rtf1 a\\par b\\line c\\tab d\\par}", "a\nb\nc\td"},
        {"line end after a backslash", "{\\rtf1 a\\\nb}", "a\nb"},
        {"line ends are not text", "{\\rtf1 a\r\nb}", "ab"},
        {"raw bytes of the code page", "{\\rtf1 \xe9t\xe9}", "été"},
        {"cut short", "{\\rtf1 {\\b gras", "gras"},
        {"stray closing brace", "{\\rtf1 a}}b", "a"},
        {"binary data is skipped", "{\\rtf1 {\\*\\x \\bin3 }}}}x}", "x"},
        {"a font table entry with no braces", "{\\rtf1{\\fonttbl\\f0\\fswiss Arial;}x}", "x"},
        {"a picture of a kind not read", "{\\rtf1 a{\\pict\\wmetafile8 0102}b}", "ab"},
    };
    for (const Case& c : cases) {
        const auto d = rtf::read(c.bytes);
        ASSERT_TRUE(d) << c.what;
        // Paragraphs are joined by a newline with none after the last: a closing \par ends its
        // paragraph and does not open an empty one.
        EXPECT_EQ(rtf::plain_text(*d), c.text) << c.what;
    }
}

TEST(Rtf, ReadsFormatsOfOtherWriters) {
    // \deff1 makes Arial the font of text that names none. The groups nested in its table entry
    // must not leak into its name.
    const char* bytes =
        "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss{\\*\\panose 0}Arial{\\*\\falt "
        "Helv};}}"
        "{\\colortbl;\\red255\\green0\\blue0;}"
        "\\pard\\qr\\li567\\ri283\\fi-283 normal {\\b\\fs28 gros {\\i\\cf1 rouge}}\\b0\\ul "
        "soul\\ulnone\\plain\\f0 t\\par}";
    const auto d = rtf::read(bytes);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->paragraphs.size(), 1u);
    const Paragraph& p = d->paragraphs[0];
    EXPECT_EQ(p.format, (rtf::ParagraphFormat{Alignment::Right, -283, 567, 283}));
    ASSERT_EQ(p.runs.size(), 5u);
    EXPECT_EQ(p.runs[0].text, "normal ");
    // The size is 12 because no \fs has been met: RTF starts from 24 half points.
    EXPECT_EQ(p.runs[0].format, fmt("Arial", 12));
    EXPECT_EQ(p.runs[1].format, fmt("Arial", 14, true));
    // The inner group inherits bold and 14 points from the group around it, then adds italic and
    // colour 1.
    EXPECT_EQ(p.runs[2].format, fmt("Arial", 14, true, true, false, Colour{255, 0, 0}));
    EXPECT_EQ(p.runs[3].text, "soul");
    // Closing the group has brought back 12 points and no colour; \b0 changes nothing more.
    EXPECT_EQ(p.runs[3].format, fmt("Arial", 12, false, false, true));
    // \plain returns to the default font, Arial, and the \f0 after it then picks Times.
    EXPECT_EQ(p.runs[4].format, fmt("Times", 12));
}

TEST(Rtf, TakesThePngOfAWordProcessorsPictureAndNotItsFallback) {
    // Blanks between the hex digits are not data, and the digits of the nested \blipuid group must
    // stay out of the picture.
    const std::string bytes =
        "{\\rtf1 a{\\*\\shppict{\\pict{\\*\\blipuid "
        "00}\\pngblip\\picw4\\pich3\\picwgoal60\\pichgoal45\\picscalex200 "
        "0102 0a}}{\\nonshppict{\\pict\\wmetafile8 ffff}}b}";
    const auto d = rtf::read(bytes);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->paragraphs.size(), 1u);
    const auto& runs = d->paragraphs[0].runs;
    // Text, picture, text: the fallback in \nonshppict adds no fourth run.
    ASSERT_EQ(runs.size(), 3u);
    ASSERT_TRUE(runs[1].picture);
    EXPECT_EQ(runs[1].picture->data, std::string("\x01\x02\x0a"));
    // The horizontal scale of 200 percent is folded into the goal width, 60 * 2 = 120; the height
    // has no scale and stays 45.
    EXPECT_EQ(runs[1].picture->goal_width, 120);
    EXPECT_EQ(runs[1].picture->goal_height, 45);
    EXPECT_EQ(rtf::plain_text(*d), "ab");
}

// LibreOffice, when installed, reads a document of ours: its text, the
// characters beyond the code page, the bold run, the size, the colour, the
// alignment and the picture.
TEST(Rtf, LibreOfficeReadsOurDocument) {
    const char* soffice = "/usr/bin/soffice";
    // The launcher alone comes with LibreOffice's common files; the program
    // itself is what reads documents.
    if (!std::filesystem::exists(soffice) ||
        !std::filesystem::exists("/usr/lib/libreoffice/program/soffice.bin")) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    tvr::testing::TempFolder dir;
    dir.write("archive.rtf", rtf::write(formattedDocument()));
    proc::Process p;
    // The profile lies in the temporary folder, so the conversion neither touches the user's
    // settings nor hands its work to a LibreOffice already open on them. Flat XML output is one
    // uncompressed file that can be searched as text.
    ASSERT_TRUE(p.start(soffice,
                        {"-env:UserInstallation=file://" + dir.path("profile"), "--headless", "--norestore",
                         "--convert-to", "fodt", "--outdir", dir.path(), dir.path("archive.rtf")},
                        dir.path()))
        << p.error();
    const auto status = p.wait_for(std::chrono::seconds(180));
    // This tells only that the program ended in time; the exit code is not looked at, and the
    // converted file is what shows success.
    ASSERT_TRUE(status) << "LibreOffice did not end";
    const std::string xml = dir.read("archive.fodt");
    ASSERT_FALSE(xml.empty()) << "no conversion written";
    // Each text lies within a single run, since a change of format would put tags in the middle of
    // it. The apostrophe is searched in its XML form.
    for (const char* text : {"RAPPORT D&apos;ANALYSE", "gras italique", "★ 中 😀",
                             "ligne suivante du même paragraphe", "à droite"}) {
        EXPECT_NE(xml.find(text), std::string::npos) << text;
    }
    EXPECT_NE(xml.find("fo:font-weight=\"bold\""), std::string::npos);
    // The size of 16 points and the centring come from the title, the red from the underlined run.
    EXPECT_NE(xml.find("fo:font-size=\"16pt\""), std::string::npos);
    EXPECT_NE(xml.find("fo:color=\"#ff0000\""), std::string::npos);
    EXPECT_NE(xml.find("fo:text-align=\"center\""), std::string::npos);
    EXPECT_NE(xml.find("<draw:image"), std::string::npos);
}

}  // namespace
