// Tool words and usual forms: the lookup of a form in a table of whole forms
// and stems with suffix classes.
#include <gtest/gtest.h>

#include "stages/a/a2/a22_lookup.h"
#include "stages/common/testing/stage_testing.h"
#include "stages/a/a2/a2_record.h"

namespace {

// 26 classes; "a" to "d" are used, the others hold an ending no form has.
std::vector<std::string> sfx_lines() {
    std::vector<std::string> l = {
        "... suffix classes of the test",
        "ons ons e",          // a: no empty ending
        "     e s es! note",  // b: empty ending admitted, list cut at "!"
        "al  al aux",         // c
        "le  e es",           // d
    };
    for (int i = 4; i < 26; ++i) l.push_back("zz  zz");
    return l;
}

std::vector<std::string> mo_lines() {
    return {
        "1 le",    "1 la",    "  de",    "z du",     "r ce", "3 chev<c", "4 grand<b",
        "4 grand",  // never reached: the stem entry comes first
        "5 anti<", "6 aim<a", "7 bel<d", "8 pomm<a",
    };
}

struct Tables {
    a22::LookupTable table;
    a22::SuffixClasses sfx;
    Tables() {
        a22::CHERCH0(sfx_lines(), sfx);
        a22::IN_MO(mo_lines(), false, table);
    }
};

struct Case {
    const char* form;
    char key_in;
    const char* form_out;
    char key_out;
};

TEST(CherchMot, FindsWholeFormsStemsAndEndings) {
    Tables t;
    const Case cases[] = {
        {"x", ' ', "x", 'r'},      // one character the table does not hold: "r"
        {"l'", ' ', "le", '1'},    // the elided form is looked up with "e"
        {"qu'", 'q', "que", 'q'},  // no gate of its letter: key untouched, "e" kept
        {"lu", 'q', "lu", ' '},    // its letter has gates, not its pair: key blank
        {"la", ' ', "la", '1'},
        {"de", ' ', "de", 'y'},  // blank key of the table is "y"
        {"du", ' ', "du", 'z'},
        {"chevaux", ' ', "chev+al", '3'},  // ending of class c, code of class c
        {"grand", ' ', "grand+", '4'},     // the bare stem: list begins with two blanks
        {"grands", ' ', "grand+", '4'},
        {"grandes", ' ', "grand+", '4'},
        {"antidote", ' ', "anti<", '5'},  // class 0: a prefix entry
        {"aimons", ' ', "aim+ons", '6'},
        {"aim", ' ', "aim", ' '},        // bare stem, list without the empty ending
        {"aimes", ' ', "aim+ons", '6'},  // "es" is "e" and a final "s"
        {"aims", ' ', "aims", ' '},      // "s" alone needs the empty ending
        {"belle", ' ', "bel+le", '7'},   // doubled "l", then "e"
        {"belles", ' ', "bel+le", '7'},
        {"bele", ' ', "bel+le", '7'},
        {"pommons", ' ', "pomm+ons", '8'},
        {"pommmons", ' ', "pomm+ons", '8'},  // doubled "m"
        {"pommm", ' ', "pommm", ' '},        // doubled letter with nothing after it
    };
    for (const Case& c : cases) {
        std::string form = a2::pad(c.form, 32);
        char key = c.key_in;
        a22::CHERCH_MOT(form, key, t.table, t.sfx);
        EXPECT_EQ(a2::trim_right(form), c.form_out) << c.form;
        EXPECT_EQ(key, c.key_out) << c.form;
    }
}

TEST(CherchMot, FindsAFormOfOneCharacterOnlyAsAWholeEntry) {
    a22::SuffixClasses sfx;
    a22::CHERCH0(sfx_lines(), sfx);
    a22::LookupTable table;
    // "x<b" would take "x" by its empty ending if the form had two characters.
    a22::IN_MO({"E a", "9 al", "4 y", "8 x<b", "6 \xe0"}, false, table);
    const Case cases[] = {
        {"a", ' ', "a", 'E'},   {"y", ' ', "y", '4'}, {"\xe0", ' ', "\xe0", '6'},  // "à"
        {"x", ' ', "x", 'r'},  // a stem entry never takes one character
        {"e", 'q', "e", 'r'},  // no gate of its letter: "r" as before
        {"'", ' ', "'", 'r'},  // not read as an elided "e"
        {"al", ' ', "al", '9'},
    };
    for (const Case& c : cases) {
        std::string form = a2::pad(c.form, 32);
        char key = c.key_in;
        a22::CHERCH_MOT(form, key, table, sfx);
        EXPECT_EQ(a2::trim_right(form), c.form_out) << c.form;
        EXPECT_EQ(key, c.key_out) << c.form;
    }
}

TEST(InMo, BuildsGatesOfTwoLettersAndFirstLetters) {
    Tables t;
    const a22::Gates& g = t.table.gates;
    // le, la, de, du, ce, ch, gr, an, ai, be, po + closing slot
    EXPECT_EQ(g.kw_count(), 12);
    EXPECT_EQ(g.kww_label, "ldcgabp");
    EXPECT_EQ(g.kw_start.back(), 12);
    EXPECT_EQ(t.table.length_codes[5], -3);  // chev<c
    EXPECT_EQ(t.table.length_codes[8], 0);   // anti<
    EXPECT_EQ(t.table.length_codes[0], 2);
}

TEST(InMo, StopsOnTheLimitsOfItsTables) {
    a22::LookupTable table;
    EXPECT_STAGE_STOP(a22::IN_MO({"1 ab<{"}, false, table), "### A2: Erreur dans le code du suffixe!",
                      "A22#");

    std::vector<std::string> many(12001, "1 aa");
    EXPECT_STAGE_STOP(a22::IN_MO(many, true, table), "### A2: Plus de 12000 formes initiales !", "A22#");
    many.resize(12000);
    EXPECT_NO_THROW(a22::IN_MO(many, true, table););

    // Pairs of letters: 20 first letters × 25 second letters.
    auto pairs = [](int n) {
        std::vector<std::string> l;
        for (int i = 0; i < n; ++i) l.push_back(std::string("1 ") + char('a' + i / 25) + char('a' + i % 25));
        return l;
    };
    EXPECT_NO_THROW(a22::IN_MO(pairs(499), false, table););
    EXPECT_STAGE_STOP(a22::IN_MO(pairs(500), false, table), "### A2: Plus de 500 portes kw", "A22#");
    EXPECT_STAGE_STOP(a22::IN_MO(pairs(501), false, table), "### A2: + de 500 portes kw", "A22#");

    auto letters = [](int n) {
        std::vector<std::string> l;
        for (int i = 0; i < n; ++i) l.push_back(std::string("1 ") + char(0xC0 + i) + "a");
        return l;
    };
    EXPECT_NO_THROW(a22::IN_MO(letters(49), false, table););
    EXPECT_STAGE_STOP(a22::IN_MO(letters(50), false, table), "### A2: Plus de 50 portes kww", "A22#");
    EXPECT_STAGE_STOP(a22::IN_MO(letters(51), false, table), "### A2: + de 50 portes kww", "A22#");
}

TEST(Cherch0, ReadsTwentySixClassesAfterTheComments) {
    a22::SuffixClasses sfx;
    a22::CHERCH0(sfx_lines(), sfx);
    EXPECT_EQ(sfx.codes[1], "   ");
    EXPECT_EQ(a2::trim_right(sfx.endings[1]), "  e s es");  // cut before "!"
    EXPECT_EQ(sfx.endings[1].size(), 100u);
    std::vector<std::string> short_file = sfx_lines();
    short_file.pop_back();
    EXPECT_STAGE_STOP(a22::CHERCH0(short_file, sfx), "### A2: Erreur dans la lecture de TVR_SFX !", "A22#");
    // "!" in column 4: the whole of columns 4 to 103 is the list.
    std::vector<std::string> bang = sfx_lines();
    bang[1] = "ons! ons";
    a22::CHERCH0(bang, sfx);
    EXPECT_EQ(a2::trim_right(sfx.endings[0]), "! ons");
}

// The search of the list and the prepared list both answer "does blank +
// word + blank occur in the list".
TEST(EndingSet, AnswersAsTheSearchOfTheList) {
    const char* lists[] = {
        "e es ons  ",         // first word without a blank before it, two blanks
        " e es ons",          // last word without a blank after it
        " ai ais ai  ez e ",  // a word twice, two blanks
        "",
        " ",
    };
    const char* words[] = {"e", "es", "ons", "ai", "ais", "ez", "", "x", "o", "ai ais", "s o", "on"};
    for (const char* list : lists) {
        a22::EndingSet set(list);
        for (const char* word : words) {
            bool found = std::string(list).find(" " + std::string(word) + " ") != std::string::npos;
            EXPECT_EQ(a22::in_list(list, word), found) << "[" << list << "] [" << word << "]";
            EXPECT_EQ(set.contains(word), found) << "[" << list << "] [" << word << "]";
        }
    }
}

}  // namespace
