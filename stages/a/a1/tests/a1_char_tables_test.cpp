// Character, coding and locution tables, and the coding step.

#include "stages/common/testing/stage_testing.h"
#include "stages/a/a1/tests/a1_fixture.h"

#include "stages/common/stop.h"

#include <gtest/gtest.h>

namespace a1 {
namespace {

using testing::cp;
using testing::records;

std::string code(const CharTable& table, Pass pass, std::string_view utf8) {
    int last = 0;
    return CODE_TEXTE(cp(utf8), table, pass, last);
}

TEST(CodeTexte, CodesBothPassesAsTheTablesSay) {
    const A1Tables t = testing::tiny_tables(1);
    struct Case {
        Pass pass;
        const char* text;
        const char* coded;
    };
    const Case cases[] = {
        {Pass::First, "L'homme", "L' homme"},
        {Pass::First, "USA.", "USA."},
        {Pass::First, "J. Dupont", "J_ Dupont"},
        {Pass::Second, "J. Dupont", "j.dupont/"},  // the second pass always replaces
        {Pass::First, "Le chat dort. Il rêve, longtemps/", "Le chat dort.Il rêve,longtemps/"},
        {Pass::First, "mot ,", "mot,"},
        {Pass::First, ". ;", ""},        // leading separators are skipped
        {Pass::First, "a . ;b", "a;b"},  // the semicolon replaces the full stop through the dropped blank
        {Pass::First, "peut-être", "peut-être"},
        {Pass::Second, "peut-être", "peut être/"},
        {Pass::First, "un  deux", "un deux"},
        {Pass::First, "x#y", "x y"},  // a character absent from the table becomes a blank
        {Pass::First, "#'a", " a"},   // an apostrophe with nothing before it leaves its blank
        {Pass::Second, "fin.", "fin."},
        {Pass::Second, "fin", "fin/"},
        {Pass::Second, "fin ", "fin /"},
    };
    for (const Case& c : cases) {
        const CharTable& table = c.pass == Pass::First ? t.cdb : t.cod;
        EXPECT_EQ(code(table, c.pass, c.text), cp(c.coded)) << c.text;
    }
}

TEST(CodeTexte, LoweringReplacesCapitalsFirst) {
    const A1Tables t = testing::tiny_tables(2);
    // The capital is a small letter once replaced: no initial, the full stop stays.
    EXPECT_EQ(code(t.cdb, Pass::First, "J. Dupont"), "j.dupont");
    EXPECT_EQ(code(t.cod, Pass::Second, "ŒUVRE Élan"), cp("œuvre élan/"));
}

TEST(CodeTexte, EachTableCodesAsItsContentsSayWhenTablesAlternate) {
    // The coding of the case rule differs from the plain one by the code of
    // the apostrophe alone; three tables used in turn, more than once each.
    const A1Tables t = testing::tiny_tables(1);
    struct Case {
        const CharTable* table;
        Pass pass;
        const char* coded;
    };
    const Case cases[] = {
        {&t.cdb, Pass::First, "L' homme dort.Il rêve"},
        {&t.cod_split, Pass::Second, "l' homme dort.il rêve/"},
        {&t.cod_words, Pass::Second, "l'homme dort.il rêve/"},
    };
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 3; ++i) {
            const Case& c = cases[(i + round) % 3];
            EXPECT_EQ(code(*c.table, c.pass, "L'homme dort. Il rêve"), cp(c.coded)) << round << " " << i;
        }
}

TEST(CodeTexte, InitialsAfterWordsOfEveryLength) {
    // A full stop is an initial's after a single capital only, whatever the
    // letters before the capital's word.
    const A1Tables t = testing::tiny_tables(1);
    struct Case {
        const char* text;
        const char* coded;
    };
    // A small letter or a digit before the capital leaves it single; so
    // does the blank after an apostrophe.
    const Case cases[] = {
        {"J. Dupont", "J_ Dupont"}, {"JP. Dupont", "JP.Dupont"}, {"aJ. x", "aJ_ x"}, {"a J. x", "a J_ x"},
        {"ab J.K. x", "ab J_K_ x"}, {"x'J. y", "x' J_ y"},       {"1J. x", "1J_ x"},
    };
    for (const Case& c : cases) EXPECT_EQ(code(t.cdb, Pass::First, c.text), cp(c.coded)) << c.text;
}

TEST(CodeTexte, WordsOfEveryLengthEndAsTheirLastLetterSays) {
    // Words are coded several letters at a time: words of every length up
    // to past two such steps, at the end of the text or before each kind of
    // separator, and words whose last letter is replaced.
    const A1Tables t = testing::tiny_tables(1);
    for (int n = 1; n <= 20; ++n) {
        const std::string w(static_cast<std::size_t>(n), 'a');
        const std::string caps(static_cast<std::size_t>(n), 'A');
        struct Case {
            Pass pass;
            std::string text, coded;
        };
        const Case cases[] = {
            {Pass::First, w, w},
            {Pass::First, w + " " + w + ".", w + " " + w + "."},
            {Pass::First, w + "'" + w + ",", w + "' " + w + ","},
            {Pass::First, w + " ." + w, w + "." + w},  // the full stop replaces the blank
            {Pass::First, "Z. " + w + "Z. x", "Z_ " + w + "Z_ x"},  // an initial after the word: no end
            {Pass::First, w + "#" + w, w + " " + w},
            {Pass::Second, w, w + "/"},
            {Pass::Second, caps + "-" + w, w + " " + w + "/"},  // replaced letters, to the last
            {Pass::Second, w + "'" + caps, w + "' " + w + "/"},
            {Pass::Second, w + ". " + w + " ;", w + "." + w + ";"},
        };
        for (const Case& c : cases) {
            const CharTable& table = c.pass == Pass::First ? t.cdb : t.cod;
            EXPECT_EQ(code(table, c.pass, c.text), c.coded) << c.text;
        }
    }
}

TEST(CharTables, HyphenIsAWordCharacterUnlessTheFileSaysOtherwise) {
    const CharTable plain = parse_cdb(records("aa1\n"), false);
    EXPECT_EQ(plain.code_of('-'), 3);
    EXPECT_EQ(plain.repl('-'), '-');
    EXPECT_EQ(plain.count, 2);
    const CharTable told = parse_cdb(records("- 5\n"), false);
    EXPECT_EQ(told.code_of('-'), 5);
    // The second pass always separates words at a hyphen.
    const CharTable cod = parse_cod(records("---3\n"), 0);
    EXPECT_EQ(cod.code_of('-'), 5);
    EXPECT_EQ(cod.repl('-'), ' ');
}

TEST(CharTables, ReplacementColumnAndLowering) {
    const std::string file = cp("Aa2\nÉe2\nŒo2\n×x2\n");
    // First pass: the replacement column only when lowering.
    EXPECT_EQ(parse_cdb(records(file), false).repl('A'), 'A');
    EXPECT_EQ(parse_cdb(records(file), true).repl('A'), 'a');
    // Second pass: the replacement column always; with complete lowering a
    // capital becomes its small letter by the case pairs of the code page.
    const CharTable kept = parse_cod(records(file), 0);
    EXPECT_EQ(kept.repl(cp("É")[0]), 'e');
    const CharTable lowered = parse_cod(records(file), 2);
    EXPECT_EQ(lowered.repl('A'), 'a');
    EXPECT_EQ(lowered.repl(cp("É")[0]), cp("é")[0]);
    EXPECT_EQ(lowered.repl(cp("Œ")[0]), cp("œ")[0]);
    EXPECT_EQ(lowered.repl(cp("×")[0]), 'x');  // no small letter: the file's replacement
}

TEST(CharTables, ReadingEndsAtAMalformedRecordAndSkipsCodeZero) {
    const CharTable t = parse_cod(records("aa1\nbb0\ncc\ndd1\nee?\nff1\n"), 0);
    EXPECT_EQ(t.count, 2);  // a, d
    EXPECT_EQ(t.code_of('a'), 1);
    EXPECT_EQ(t.code_of('b'), 0);
    EXPECT_EQ(t.code_of('d'), 1);
    EXPECT_EQ(t.code_of('f'), 0);
}

TEST(CaseMap, FollowsTheCodePagePairs) {
    struct Case {
        const char* capital;
        const char* small;
    };
    const Case cases[] = {{"A", "a"}, {"Z", "z"}, {"É", "é"}, {"Þ", "þ"},
                          {"Œ", "œ"}, {"Š", "š"}, {"Ž", "ž"}, {"Ÿ", "ÿ"}};
    for (const Case& c : cases) EXPECT_EQ(lower_cp1252(cp(c.capital)[0]), cp(c.small)[0]) << c.capital;
    for (const char* none : {"a", "×", "ß", "1", "é"}) EXPECT_EQ(lower_cp1252(cp(none)[0]), 0) << none;
}

TEST(Locutions, KeysLengthsAndJoinedForms) {
    const LocutionTable loc = parse_loc(records("a priori\n\naujourd hui\na priori<\n"));
    ASSERT_EQ(loc.entries.size(), 3u);
    EXPECT_EQ(loc.entries[0].length, 8);
    EXPECT_EQ(loc.entries[0].joined.substr(0, 8), "a-priori");
    EXPECT_EQ(loc.heads[42], 1);
    EXPECT_EQ(loc.entries[0].link, 3);  // same bucket, in file order
    EXPECT_EQ(loc.heads[26 * 1 + 8], 2);
    EXPECT_TRUE(loc.present);
}

TEST(Locutions, MalformedLinesStopTheStage) {
    const char* bad[] = {
        "nul",                             // one word
        "a  priori",                       // two blanks inside
        " a priori",                       // a leading blank
        "Avant tout",                      // first letter not a small ASCII letter
        "a Priori",                        // second word
        "abcdefghijklmnopqrstuvwxyz abc",  // 30 characters
    };
    for (const char* line : bad)
        EXPECT_STAGE_STOP(parse_loc(records(line)), "### A1: Erreur dans le fichier TVR_LOC", "A1#") << line;
    EXPECT_NO_THROW(parse_loc(records("abcdefghijklmnopqrstuvwxy ab")));  // 29 characters
}

TEST(Locutions, MoreThanAThousandStop) {
    std::string file;
    for (int i = 0; i < 1001; ++i) file += "a b\n";
    try {
        parse_loc(records(file));
        FAIL();
    } catch (const StageStop& stop) {
        EXPECT_EQ(stop.message(), "### A1: Plus de 1000 locutions -> STOP");
    }
    file.resize(file.size() - 4);
    EXPECT_EQ(parse_loc(records(file)).entries.size(), 1000u);
}

}  // namespace
}  // namespace a1
