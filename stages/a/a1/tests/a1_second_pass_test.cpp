// Second pass: coded segments, case rule, locutions.

#include "stages/a/a1/tests/a1_fixture.h"

#include <gtest/gtest.h>

namespace a1 {
namespace {

using testing::cp;

TEST(CodeStc, CodesCaseAndLocutions) {
    struct Case {
        int A11;
        const char* text;
        const char* coded;
    };
    const Case cases[] = {
        {1, "Il a agi a priori, sans savoir.", "il a agi a-priori, sans savoir. "},
        {0, "Il a agi a priori, sans savoir.", "il a agi a-priori, sans savoir. "},  // the table lowers
        {1, "parce qu'il", "parce-que il/ "},
        {1, "dit a priori", "dit a-priori/ "},  // at the very end
        {1, "a prioris", "a prioris/ "},        // the match must end a word
        {1, "peut-être", "peut être/ "},
        {1, "L'homme dort.Il rêve", "l' homme dort. il rêve/ "},
        {1, "x", "x/ "},
        {1, ".", ""},  // coded to nothing
        {1, "5", "5/ "},
        {1, "a", "a/ "},
        {2, "Œuvre", "œuvre/ "},
    };
    for (const Case& c : cases) {
        A1Tables t = testing::tiny_tables(c.A11);
        EXPECT_EQ(CODE_STC(t, cp(c.text), 1), cp(c.coded)) << c.text << " A11=" << c.A11;
    }
}

// The case rule sees the capitals of the coding table: a table that keeps
// them shows the rule.
A1Tables tablesKeepingCapitals() {
    A1Tables t = testing::tiny_tables(1);
    for (char c = 'A'; c <= 'Z'; ++c) {
        t.cod.set(c, c, 2);
        t.cod_split.set(c, c, 2);
        t.cod_words.set(c, c, 2);
    }
    return t;
}

TEST(CodeStc, CaseRuleLowersCapitalsNextToSmallLetters) {
    A1Tables t = tablesKeepingCapitals();
    EXPECT_EQ(CODE_STC(t, "Mot MOT McDonald L'HOMME", 1), "mot MOT mcdonald l' HOMME/ ");
    t.A11 = 0;
    EXPECT_EQ(CODE_STC(t, "Mot MOT", 1), "Mot MOT/ ");
}

// The rule of A11 = 1, word by word: a capital is lowered when a small
// letter stands before it or after it, and only then.
TEST(CodeStc, CaseRuleLowersACapitalAfterASmallLetterToo) {
    A1Tables t = tablesKeepingCapitals();
    struct Case {
        const char* word;
        const char* rule;   // A11 = 1
    };
    const Case cases[] = {
        {"Mot", "mot"},            // a small letter after it
        {"MOT", "MOT"},            // none beside it
        {"McDonald", "mcdonald"},  // after it, for both
        {"pH", "ph"},              // before it only
        {"kW", "kw"},
        {"mRNA", "mrNA"},          // only the capital after the small letter
        {"ADN", "ADN"},
        {"eXtra", "extra"},
        {"A", "A"},                // a capital alone
    };
    for (const Case& c : cases) {
        t.A11 = 1;
        EXPECT_EQ(CODE_STC(t, c.word, 1), std::string(c.rule) + "/ ") << c.word;
        t.A11 = 0;
        EXPECT_EQ(CODE_STC(t, c.word, 1), std::string(c.word) + "/ ") << c.word;
    }
}

TEST(CodeStc, LocutionPrefixesAndFirstMatchOfTheBucket) {
    A1Tables t = testing::tiny_tables(1);
    t.loc = parse_loc(testing::records("a pri<\na priori\n"));
    EXPECT_EQ(CODE_STC(t, "a priori", 1), "a-priori/ ");  // the prefix entry comes first
    EXPECT_EQ(CODE_STC(t, "a prix", 1), "a-prix/ ");
}

TEST(CodeStc, WordsOfEveryLengthAndTheirCapitals) {
    // The letters of a word are copied several at a time: words of every
    // length up to past two such steps, with capitals that the rule lowers
    // or keeps, before each kind of separator.
    A1Tables t = testing::tiny_tables(1);
    for (char c = 'A'; c <= 'Z'; ++c) {
        t.cod.set(c, c, 2);
        t.cod_split.set(c, c, 2);
        t.cod_words.set(c, c, 2);
    }
    for (int n = 1; n <= 20; ++n) {
        const std::string w(static_cast<std::size_t>(n), 'b');
        const std::string upper(static_cast<std::size_t>(n), 'B');
        const std::string capital = "B" + w;  // "Mot" -> "mot"
        // "MOT" stays, but for a capital next to the apostrophe (a small
        // letter as the words are cut) or inside small letters.
        const std::string text =
            w + ", " + capital + " " + upper + " " + upper + "'" + w + ". " + w + "B" + w + " " + w;
        const std::string coded = w + ", b" + w + " " + upper + " " + upper.substr(0, upper.size() - 1) + "b' " +
                                  w + ". " + w + "b" + w + " " + w + "/ ";
        EXPECT_EQ(CODE_STC(t, text, 1), coded) << text;
    }
}

TEST(CodeStc, LocutionsOfFirstWordsOfOtherLengthsAreNoMatch) {
    // The entries of a bucket (same first letters) with first words of
    // several lengths, in an order that mixes them.
    A1Tables t = testing::tiny_tables(1);
    t.loc = parse_loc(testing::records("au bout\naux bons\nau bord\na bon\nau bo<\n"));
    struct Case {
        const char* text;
        const char* coded;
    };
    const Case cases[] = {
        {"au bord", "au-bord/ "},
        {"aux bons", "aux-bons/ "},
        {"a bon", "a-bon/ "},
        {"aux bord", "aux bord/ "},  // "au bord" with a first word too long
        {"a bord", "a bord/ "},
        {"ab bon", "ab bon/ "},
        {"au bout et aux bons, a bon", "au-bout et aux-bons, a-bon/ "},
        {"au bonheur", "au-bonheur/ "},  // the prefix, after the whole words of the bucket
        {"aux bonheur", "aux bonheur/ "},
    };
    for (const Case& c : cases) EXPECT_EQ(CODE_STC(t, c.text, 1), c.coded) << c.text;
}

TEST(CodeStc, ALocutionTooLongForTheRecordEndsTheSearchOfItsBucket) {
    // Near the end of a record, a locution of the bucket that would reach
    // past it ends the search, before the entries that come after it, even
    // one whose first word is not the text's.
    const std::string filler = [] {
        std::string f;
        for (int i = 0; i < 119; ++i) f += "c ";
        return f;  // 238 characters: "a bb" starts at 239
    }();
    const std::string long_one = "aa " + std::string(26, 'b');  // 29 characters
    struct Case {
        std::string locutions, text, coded;
    };
    const Case cases[] = {
        {long_one + "\na bb\n", "a bb", "a-bb/ "},
        {long_one + "\na bb\n", filler + "a bb", filler + "a bb/ "},
        {"a bb\n" + long_one + "\n", filler + "a bb", filler + "a-bb/ "},
    };
    for (const Case& c : cases) {
        A1Tables t = testing::tiny_tables(1);
        t.loc = parse_loc(testing::records(c.locutions));
        EXPECT_EQ(CODE_STC(t, c.text, 1), c.coded) << c.locutions << c.text.size();
    }
}

TEST(CodeStc, ATextLongerThanARecordIsCutAfterAWholeWord) {
    A1Tables t = testing::tiny_tables(1);
    // Every comma gets a blank after it: 200 characters become 300.
    std::string text;
    while (text.size() < 200) text += "ab,";
    const std::string coded = CODE_STC(t, text, 7);
    EXPECT_LE(coded.size(), static_cast<std::size_t>(kRecordWidth));
    EXPECT_EQ(coded.back(), ' ');
    EXPECT_EQ(coded.substr(coded.size() - 4), "ab, ");
    EXPECT_EQ(t.cut_segments, 1);
}

TEST(CodeStc, ManyWords) {
    A1Tables t = testing::tiny_tables(1);
    std::string text;
    for (int i = 0; i < 130; ++i) text += "a ";
    const std::string coded = CODE_STC(t, text, 1);
    EXPECT_EQ(coded.size(), 256u);
}

}  // namespace
}  // namespace a1

namespace a1 {
namespace {

using testing::A1Sandbox;
using Lines = std::vector<std::string>;

TEST(SecondPass, RecordsOfAHandWrittenA0Stc) {
    A1Sandbox sb;
    sb.box.write_lines(sb.box.corpus_folder() + "A0_STC",
                       {"**** *0001  *a", "    1 Texte.", "    2 &commentaire", "    3 un * ici", "    4 .",
                        "    5 fin$", "**** *0002  *b", "    6 dernier.", ""});
    sb.box.in_prog([] {
        tvr::StageContext ctx = tvr::testing::stage_context("A1");
        A1Tables t;
        LIT_STC(ctx, t);
        EXPECT_EQ(t.coded_segments, 3);
    });
    // Skipped segments leave gaps: every number is the one of "A0_STC".
    EXPECT_EQ(sb.corpus_lines("A1_STC"), (Lines{"**** *0001  *a", "    1 texte. ", "**** *un * ici",
                                                "    5 fin$ ", "**** *0002  *b", "    6 dernier. "}));
    const std::string report = sb.corpus_file("RAPPORT");
    for (const char* line : {" A1: Lecture du corpus", " A12 : Traitement des fins de ligne du corpus :",
                             " N° marque de la fin de ligne :", " Nombre de lignes étoilées :           3"})
        EXPECT_NE(report.find(cp(line)), std::string::npos) << line << "\n" << report;
}

TEST(SecondPass, LuceLeavesAnExistingA0StcAlone) {
    A1Sandbox sb;
    sb.box.write_lines(sb.box.corpus_folder() + "A0_STC", {"**** *0001  *a", "    1 ancien."});
    sb.box.write_lines(sb.box.corpus_folder() + "A0_segm0", {"**** *0001  *a", "      nouveau."});
    sb.box.in_prog([] {
        tvr::StageContext ctx = tvr::testing::stage_context("A1");
        A1Tables t;
        LUCE(ctx, t);
    });
    EXPECT_EQ(sb.corpus_lines("A0_STC"), (Lines{"**** *0001  *a", "    1 ancien."}));
    EXPECT_TRUE(sb.box.exists(sb.box.corpus_folder() + "A0_segm0"));
}

}  // namespace
}  // namespace a1
