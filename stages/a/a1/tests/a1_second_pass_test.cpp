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

TEST(CodeStc, CaseRuleLowersCapitalsNextToSmallLetters) {
    // The case rule sees the capitals of the coding table: a table that
    // keeps them shows the rule.
    A1Tables t = testing::tiny_tables(1);
    for (char c = 'A'; c <= 'Z'; ++c) {
        t.cod.set(c, c, 2);
        t.cod_split.set(c, c, 2);
        t.cod_words.set(c, c, 2);
    }
    EXPECT_EQ(CODE_STC(t, "Mot MOT McDonald L'HOMME", 1), "mot MOT mcdonald l' HOMME/ ");
    t.A11 = 0;
    EXPECT_EQ(CODE_STC(t, "Mot MOT", 1), "Mot MOT/ ");
}

TEST(CodeStc, LocutionPrefixesAndFirstMatchOfTheBucket) {
    A1Tables t = testing::tiny_tables(1);
    t.loc = parse_loc(testing::records("a pri<\na priori\n"));
    EXPECT_EQ(CODE_STC(t, "a priori", 1), "a-priori/ ");  // the prefix entry comes first
    EXPECT_EQ(CODE_STC(t, "a prix", 1), "a-prix/ ");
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
