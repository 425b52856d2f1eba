// Fragments, segments of "A0_segm0" and calibrated segments of "A0_STC".

#include "stages/a/a1/tests/a1_fixture.h"

#include "stages/common/recio.h"
#include "stages/common/stage.h"

#include <gtest/gtest.h>

namespace a1 {
namespace {

using testing::cp;
using testing::rtrim;
using testing::written_records;
using Lines = std::vector<std::string>;

TEST(Fragments, CutAfterEverySeparator) {
    A1Tables t = testing::tiny_tables();
    COUPE_FRAG(t, cp("Le chat dort. Il rêve, longtemps/"));
    ASSERT_EQ(t.fragments.size(), 3u);
    EXPECT_EQ(t.fragments[0].text, "Le chat dort.");
    EXPECT_EQ(t.fragments[0].code, 7);
    EXPECT_EQ(t.fragments[1].text, cp("Il rêve,"));
    EXPECT_EQ(t.fragments[1].code, 6);
    EXPECT_EQ(t.fragments[2].text, "longtemps/");
    EXPECT_EQ(t.fragments[2].code, 6);
}

TEST(Fragments, LoneCharactersCountButAreKeptOnlyWhenSmallLetters) {
    A1Tables t = testing::tiny_tables();
    COUPE_FRAG(t, cp("a, B, 1, y, fin."));
    Lines texts;
    for (const Fragment& f : t.fragments) texts.push_back(f.text);
    EXPECT_EQ(texts, (Lines{"a,", "B,", "1,", "y,", "fin."}));  // two characters each: all written
    A1Tables u = testing::tiny_tables();
    COUPE_FRAG(u, cp(", , a"));
    EXPECT_EQ(u.fragment_count, 0);
    ECRIT_FRAG(u, "B", 6);
    ECRIT_FRAG(u, "a", 6);
    ECRIT_FRAG(u, "", 6);
    EXPECT_EQ(u.fragment_count, 3);
    ASSERT_EQ(u.fragments.size(), 1u);
    EXPECT_EQ(u.fragments[0].text, "a");
}

TEST(Fragments, WidthCutsBeforeAWordAndInsideAWordTooLong) {
    A1Tables t = testing::tiny_tables();
    std::string words;
    while (words.size() < 300) words += "abcdefghi ";
    COUPE_FRAG(t, words + ".");
    ASSERT_GE(t.fragments.size(), 2u);
    EXPECT_EQ(t.fragments[0].code, 5);
    EXPECT_LE(t.fragments[0].text.size(), 240u);
    EXPECT_EQ(t.fragments[0].text.back(), ' ');  // cut before a word, never inside
    std::string joined;
    for (const Fragment& f : t.fragments) joined += f.text;
    EXPECT_EQ(joined, words.substr(0, words.size() - 1) + ".");

    // A word longer than a fragment (an address) is cut where the fragment
    // is full, with nothing lost.
    A1Tables u = testing::tiny_tables();
    const std::string url(500, 'w');
    COUPE_FRAG(u, "lien " + url + " fin.");
    std::string all;
    for (const Fragment& f : u.fragments) {
        EXPECT_LE(f.text.size(), 241u);
        all += f.text;
    }
    EXPECT_EQ(all, "lien " + url + " fin.");
}

TEST(Fragments, WordsOfEveryLengthFillTheWidth) {
    // Words of 1 to 17 letters in turn (their letters are counted several
    // at a time): every fragment cut at the width ends before a word, and
    // nothing is lost.
    A1Tables t = testing::tiny_tables();
    std::string words;
    for (int round = 0; words.size() < 1200; ++round)
        words += std::string(static_cast<std::size_t>(round % 17 + 1), static_cast<char>('a' + round % 26)) + " ";
    COUPE_FRAG(t, words + ".");
    ASSERT_GE(t.fragments.size(), 5u);
    std::string joined;
    for (std::size_t i = 0; i < t.fragments.size(); ++i) {
        const Fragment& f = t.fragments[i];
        EXPECT_LE(f.text.size(), 241u) << i;  // with the blank that ends it
        if (i + 1 < t.fragments.size()) {
            EXPECT_EQ(f.code, 5) << i;
            EXPECT_EQ(f.text.back(), ' ') << i;
            // The next word did not fit.
            const std::size_t next = t.fragments[i + 1].text.find(' ');
            EXPECT_GT(f.text.size() + next, 240u) << i;
        }
        joined += f.text;
    }
    EXPECT_EQ(joined, words.substr(0, words.size() - 1) + ".");
}

TEST(Fragments, AWordAtTheWidthLimit) {
    // A word of n letters and a full stop: the fragment is full at 240
    // characters, and a word that does not fit it alone is cut there.
    struct Case {
        int letters;
        Lines texts;  // as lengths and ends
        std::vector<int> codes;
    };
    const std::string a240(240, 'a');
    const Case cases[] = {
        {239, {std::string(239, 'a') + "."}, {7}},
        {240, {a240 + "."}, {7}},  // the stop past the width still closes the fragment
        {241, {a240, "a."}, {5, 7}},
        {480, {a240, a240 + "."}, {5, 7}},
        {481, {a240, a240, "a."}, {5, 5, 7}},
    };
    for (const Case& c : cases) {
        A1Tables t = testing::tiny_tables();
        COUPE_FRAG(t, std::string(static_cast<std::size_t>(c.letters), 'a') + ".");
        Lines texts;
        std::vector<int> codes;
        for (const Fragment& f : t.fragments) {
            texts.push_back(f.text);
            codes.push_back(f.code);
        }
        EXPECT_EQ(texts, c.texts) << c.letters;
        EXPECT_EQ(codes, c.codes) << c.letters;
    }
}

TEST(Fragments, ApostrophesMayMakeTheCodedTextLongerThanTheBlock) {
    A1Tables t = testing::tiny_tables();
    std::string block;
    while (block.size() < 9990) block += "l'";
    COUPE_FRAG(t, block + ".");
    std::size_t total = 0;
    for (const Fragment& f : t.fragments) total += f.text.size();
    EXPECT_GT(total, 10002u);
}

// def_uce over a fragment file given as records.
Lines segments_of(std::vector<Fragment> fragments) {
    Lines out;
    for (const std::string& line : written_records(units::kSegments, [&] {
             A1Tables t;
             t.fragments = std::move(fragments);
             def_uce(t);
         }))
        out.push_back(rtrim(line));
    return out;
}

TEST(Segments, JoinFragmentsAndCutAtTheStrongest) {
    EXPECT_EQ(
        segments_of({{10, "**** *-0012 *a"}, {7, "Le chat dort."}, {6, cp("Il rêve,")}, {6, "longtemps/"}}),
        (Lines{"**** *0012  *a", "      Le chat dort.", cp("      Il rêve, longtemps/")}));

    // A starred record keeps its length: seven trailing blanks.
    const Lines raw = written_records(units::kSegments, [] {
        A1Tables t;
        t.fragments = {{10, "**** *-0012 *a"}};
        def_uce(t);
    });
    EXPECT_EQ(raw, (Lines{"**** *0012  *a       "}));

    // Fragments of 100 characters: the segment is cut after the best
    // separator before reaching 240 characters.
    const std::string f100(99, 'x');
    const Lines cut = segments_of({{6, f100 + ","}, {6, f100 + ";"}, {6, f100 + ","}});
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], "      " + f100 + ", " + f100 + ";");
    EXPECT_EQ(cut[1], "      " + f100 + ",");
}

// The length of a line of "A0_segm0" is found by looking at every seventh
// character: it must be the position of the first run of seven blanks.
TEST(Calibrated, LineLengthIsThePositionOfTheFirstSevenBlanks) {
    const std::vector<std::string> cases = {
        "",
        "      ",
        "       ",
        "      x",
        "abc",
        "abc      ",
        "abc       ",
        "abc       def",
        "a      b       c",
        "      texte      coupé       ici",
        std::string(300, 'x') + "       fin",  // past the record width
        std::string(250, 'x') + "    ",
    };
    for (const std::string& line : cases) {
        const std::string_view record = std::string_view(line).substr(0, std::min<std::size_t>(line.size(), kRecordWidth));
        EXPECT_EQ(segment_line_length(line), tvr::blank_run_position(record, 7) - 1) << '"' << line << '"';
    }
    // Every mix of blanks and letters of up to 16 characters.
    for (int bits = 0; bits < (1 << 16); ++bits) {
        for (int n : {9, 16}) {
            std::string line;
            for (int i = 0; i < n; ++i) line.push_back((bits >> i) & 1 ? 'x' : ' ');
            ASSERT_EQ(segment_line_length(line), tvr::blank_run_position(line, 7) - 1) << '"' << line << '"';
        }
    }
}

TEST(Calibrated, JoinSegmentsIntoCalibratedSegments) {
    auto calibrate = [](const Lines& segm0) {
        return written_records(units::kStcOut, [&] {
            A1Tables t;
            Calibrator c(t, units::kStcOut);
            for (const std::string& line : segm0) c.line(cp(line));
            c.finish();
        });
    };
    EXPECT_EQ(calibrate({"      Le chat dort.", "      Il rêve, longtemps/"}),
              (Lines{cp("    1 Le chat dort. Il rêve, longtemps/ ")}));

    // End-of-line marks: one segment each, the mark taken off the text.
    EXPECT_EQ(calibrate({"      un$", "      deux$", cp("      trois£")}),
              (Lines{"    1 un$", "    2 deux$", cp("    3 trois£")}));

    // Starred lines in a row give no empty segment.
    EXPECT_EQ(calibrate({"**** *0001  *a", "**** *0002  *b", "      texte."}),
              (Lines{"**** *0001  *a", "**** *0002  *b", "    1 texte. "}));

    // Lines of 50 characters ending with ",": cut before reaching 255.
    const std::string l50 = "      " + std::string(48, 'a') + ",";  // L - 5 = 50
    const Lines fifty = calibrate(Lines(8, l50));
    ASSERT_EQ(fifty.size(), 2u);
    EXPECT_EQ(fifty[0].size(), 5u + 5 * 50 + 1);
    EXPECT_EQ(fifty[1].size(), 5u + 3 * 50 + 1);

    // Lines ending ".", "," and "?", the "?" line bringing the segment
    // past 120 characters: the segment is cut after the "." line (strength
    // 7 beats 4) and the "," line starts the next one.
    const Lines strong =
        calibrate({l50, l50, "      fin.", "      suite,", "      question?", "      reste."});
    ASSERT_EQ(strong.size(), 2u);
    EXPECT_EQ(rtrim(strong[0]).substr(rtrim(strong[0]).size() - 4), "fin.");
    EXPECT_EQ(rtrim(strong[1]), "    2 suite, question? reste.");

    // A starred line too is cut for: 200 characters pending and a starred
    // line of 80 columns.
    const std::string l100 = "      " + std::string(98, 'c');
    const std::string star80 = "**** *0002  *" + std::string(67, 's');
    const Lines before_star = calibrate({l100 + ".", l100 + ",", star80});
    ASSERT_EQ(before_star.size(), 3u);
    EXPECT_EQ(before_star[0].substr(0, 6), "    1 ");
    EXPECT_EQ(before_star[1].substr(0, 6), "    2 ");
    EXPECT_EQ(before_star[2], star80);
}

}  // namespace
}  // namespace a1
