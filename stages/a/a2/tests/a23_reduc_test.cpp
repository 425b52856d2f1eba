// Reduction of unrecognised forms to the stems they share.
#include <gtest/gtest.h>

#include "stages/a/a2/a23_reduc.h"
#include "stages/common/testing/stage_testing.h"
#include "stages/a/a2/a2_record.h"
#include "stages/a/a2/tests/a2_fixtures.h"

namespace {

// Table 1: endings a, e, er, ons of weight 2; table 2 empty.
std::vector<std::string> su_lines() {
    // A line such as "    02" opens the endings of two characters. In "    20.er" the digits are
    // weight 2 and polarity 0, no stem letters stand before the dot, and "er" is the ending. "
    // ..." closes a table, and blank lines may stand between entries.
    return {
        "    01", "    20.a",   "    20.e",  "",       "    02",    "    20.er",
        "    03", "    20.ons", "      ...", "    01", "      ...",
    };
}

// The result also carries the running weight that COMPAR and BSUF leave behind, so cases that
// share one r share that weight too.
a23::ReducTables tables(const std::vector<std::string>& su) {
    a23::ReducTables r;
    a23::LEC_SU(su, r);
    return r;
}

// Slots 1..n hold the forms, slot n + 1 is blank.
std::vector<a23::Slot> group(const std::vector<std::string>& forms) {
    // Counting starts at 1, so n forms need n + 2 slots: four forms take slots 1 to 4, with slot 0
    // unused and slot 5 blank.
    std::vector<a23::Slot> slots(forms.size() + 2);
    for (size_t i = 0; i < forms.size(); ++i) slots[i + 1].work = a2::pad(forms[i], 20);
    slots[forms.size() + 1].work = a2::pad("", 20);
    return slots;
}

TEST(PrefCom, LongestCommonPrefixUpToTheShorterForm) {
    struct C {
        const char* a;
        const char* b;
        int n;
    };
    // The padding must not count as common text: "ab" and "abcd" agree on 2 characters, and "abc"
    // against a blank form on none.
    const C cases[] = {
        {"chanter", "chantons", 5}, {"abc", "xyz", 0}, {"abc", "", 0}, {"ab", "abcd", 2}, {"c", "chanta", 1}};
    for (const C& c : cases) EXPECT_EQ(a23::PREF_COM(a2::pad(c.a, 20), a2::pad(c.b, 20)), c.n) << c.a;
}

TEST(Motcle, FourFormsOfOneStemTakeTheStem) {
    a23::ReducTables r = tables(su_lines());
    auto slots = group({"chanta", "chante", "chanter", "chantons"});
    EXPECT_GT(a23::MOTCLE(r, slots, 4), 0);
    // MOTCLE rewrites the slots in place, and every form of the group ends with the same stem and
    // the same score. The 8 in the score is four times 2, the weight of each of the endings a, e,
    // er and ons.
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(a2::trim_right(slots[j].work), "chant+") << j;
        EXPECT_EQ(slots[j].best, 21) << j;  // (5 - 2) × 4 + (1 × 8) / 2 + 5
    }
}

// The two forms have only "trava" in common, yet the stem is the whole of "travail", because
// COMPAR accepts "travaux" as its alternation. That match sets no weight of its own, so the score
// depends on the comparison made before it, and reordering the comparisons in MOTCLE could change
// the 23.
TEST(Motcle, TravailAndTravauxShareTheStemThroughTheCarriedWeight) {
    a23::ReducTables r = tables(su_lines());
    auto slots = group({"travail", "travaux"});
    a23::MOTCLE(r, slots, 2);
    for (int j = 1; j <= 2; ++j) {
        EXPECT_EQ(a2::trim_right(slots[j].work), "travail+") << j;
        EXPECT_EQ(slots[j].best, 23) << j;  // (7 - 2) × 2 + (3 × 4) / 2 + 7
    }
}

TEST(Compar, AlternationsAndFailedLookupsLeaveTheWeightOfTheComparisonBefore) {
    a23::ReducTables r = tables(su_lines());
    // None of these values is 2, the weight of every ending in the table, so a weight taken from
    // the table by mistake would show.
    for (int before : {0, 1, 3}) {
        int kind = -1;
        r.weight = before;
        EXPECT_TRUE(a23::COMPAR(r, "travail", 7, a2::pad("travaux", 20), 7, kind));
        EXPECT_EQ(r.weight, before);
        r.weight = before;
        EXPECT_FALSE(a23::COMPAR(r, "chant", 5, a2::pad("chantxyz", 20), 8, kind));
        EXPECT_EQ(r.weight, before);
    }
    int kind = -1;
    EXPECT_TRUE(a23::COMPAR(r, "chant", 5, a2::pad("chante", 20), 6, kind));
    EXPECT_EQ(r.weight, 2);  // the weight of the ending "e"
}

TEST(Motcle, FormsWithoutASharedStemKeepTheirText) {
    a23::ReducTables r = tables(su_lines());
    auto one = group({"chanter"});
    EXPECT_EQ(a23::MOTCLE(r, one, 1), 0);
    EXPECT_EQ(a2::trim_right(one[1].work), "chanter");
    // The two forms share only "ab", and the rests "aque" and "side" are in no table, so neither
    // text gets a "+".
    auto two = group({"abaque", "abside"});
    a23::MOTCLE(r, two, 2);
    EXPECT_EQ(a2::trim_right(two[1].work), "abaque");
    EXPECT_EQ(a2::trim_right(two[2].work), "abside");
}

TEST(Compar, EndingsStemsAndAlternations) {
    a23::ReducTables r = tables(su_lines());
    struct C {
        const char* stem;
        const char* form;
        bool match;
        int kind;
    };
    // In an alternation the form need not begin with the stem: "neuf" does not begin with "neuv",
    // and "craint" leaves "craign" after "crai". A test on the prefix alone would refuse these.
    const C cases[] = {
        {"chant", "chante", true, 0},
        {"chant", "chantes", false, 0},  // "es" is in neither table, "e" not in table 2
        {"chant", "chants", true, 0},    // "s" alone: kind 0, weight 3
        {"chant", "chant", true, 0},     // the form is the stem
        {"ch", "ch", false, 0},          // a two-character form never matches its stem
        {"chant", "chantxyz", false, 0},
        {"travail", "travaux", true, 0},
        {"heureus", "heureux", true, 0},
        {"craign", "craint", false, 3},  // "int" then an ending the tables lack
        {"craign", "crains", true, 3},
        {"craign", "crain", true, 3},
        {"neuv", "neuf", true, 2},
        {"journal", "journaux", true, 0},
        {"ciel", "cieux", true, 2},
        {"chevalxxxxxxxxxxx", "chevalxxxxxxxxxxxxxx", false, 0},  // 20 characters: no valid length
    };
    for (const C& c : cases) {
        std::string form = a2::pad(c.form, 20);
        int kind = -1;
        bool m = a23::COMPAR(r, c.stem, static_cast<int>(std::string_view(c.stem).size()), form,
                             a23::form_length(form), kind);
        EXPECT_EQ(m, c.match) << c.stem << " " << c.form;
        // A refused comparison listed with kind 0 leaves kind unchecked. A refusal with another
        // kind, as for "craint", is checked, because the alternation was recognised before the
        // ending failed.
        if (m || c.kind != 0) {
            EXPECT_EQ(kind, c.kind) << c.stem << " " << c.form;
        }
    }
}

TEST(Bsuf, LettersAndPolarity) {
    a23::ReducTables r = tables({
        "    02",
        "    50i.on",  // "on" accepted after a stem ending in "i"
        "    61t.ie",  // "ie" accepted unless the stem ends in "t"
        "      ...",
        "      ...",
    });
    struct C {
        const char* stem;
        const char* ending;
        bool accepted;
        int weight;
    };
    // The order of the rows matters: the last one expects 6 only because the row before it left
    // that weight in r.
    const C cases[] = {
        {"vi", "on", true, 5},   {"va", "on", false, 5},  // the ending matched: its weight is kept
        {"par", "ie", true, 6},  {"part", "ie", false, 6},
        {"t", "ie", true, 6},     // a stem no longer than the letters: polarity 1 accepts
        {"par", "xx", false, 6},  // no ending matched: the weight stays
    };
    for (const C& c : cases) {
        int L = static_cast<int>(std::string_view(c.stem).size());
        // The 2 is the length of the ending and selects the section "02" of the table.
        EXPECT_EQ(a23::BSUF(r, c.stem, L, c.ending, 2, r.table1), c.accepted) << c.stem << c.ending;
        EXPECT_EQ(r.weight, c.weight) << c.stem << c.ending;
    }
}

TEST(Bsuf, EntriesOfOneEndingAreTriedInTheTableOrder) {
    a23::ReducTables r = tables({
        "    02",
        "    50i.on",  // after a stem ending in "i"
        "    30.er",
        "    61t.on",  // refused after "t", else remembered
        "      ...",
        "      ...",
    });
    struct C {
        const char* stem;
        bool accepted;
        int weight;
    };
    // For "vi" the first entry accepts with weight 5 and the later one is not used. For "va" the
    // letter "i" fails, "t" does not refuse, and the remembered entry accepts with 6 once the
    // section is exhausted.
    const C cases[] = {
        {"vi", true, 5},   // the first entry decides
        {"vt", false, 6},  // the second one refuses, with its weight
        {"va", true, 6},   // no letters match: the second one remembered
    };
    for (const C& c : cases) {
        // Cleared for each case, so that the 5 or 6 can only come from the entry that decided.
        r.weight = 0;
        EXPECT_EQ(a23::BSUF(r, c.stem, 2, "on", 2, r.table1), c.accepted) << c.stem;
        EXPECT_EQ(r.weight, c.weight) << c.stem;
    }
}

TEST(Lect, PrintsEveryBadLineThenStops) {
    // Section "01" takes exactly one character after the dot. The three lines have no dot, two
    // characters after it, and none.
    EXPECT_STAGE_STOP(tables({"    01", "    20a", "    20.ab", "    20.", "      ..."}),
                      "### A2: REDUC : erreur 2", "A23#");
    std::vector<std::string> many = {"    01"};
    many.insert(many.end(), 201, "    20.a");
    EXPECT_STAGE_STOP(tables(many), "### A2: REDUC : plus de 200 suffixes dans une table de TVR_SU", "A23#");
    // The section line and 200 endings remain, which is the most a table takes. No closing line
    // follows them, and the reading accepts that.
    many.pop_back();
    EXPECT_NO_THROW(tables(many););
    EXPECT_STAGE_STOP(tables({"    02", "    01"}), "### A2: REDUC : sections de TVR_SU non croissantes",
                      "A23#");
    // Ten letters before the dot are found when the section is searched.
    a23::ReducTables r = tables({"    01", "    20abcdefghij.a", "      ..."});
    EXPECT_STAGE_STOP(a23::BSUF(r, "xxxx", 4, "a", 1, r.table1), "### A2: REDUC : erreur 1", "A23#");
}

// With no section "02", the endings of length 1 must still end where those of length 3 begin, and
// a search for length 2 must find nothing instead of reading a neighbouring section.
TEST(Lect, ALengthWithoutSectionLeavesTheSectionBeforeItWhole) {
    a23::ReducTables r = tables({"    01", "    20.a", "    03", "    20.ons", "      ...", "      ..."});
    EXPECT_TRUE(a23::BSUF(r, "chant", 5, "a", 1, r.table1));
    EXPECT_TRUE(a23::BSUF(r, "chant", 5, "ons", 3, r.table1));
    EXPECT_FALSE(a23::BSUF(r, "chant", 5, "er", 2, r.table1));
}

// The arguments are number, frequency, type, key, reduced form and original form.
const auto dico = a2test::dico_line;

// The reduction of records held in memory.
std::vector<std::string> reduce(const std::vector<std::string>& dic3, a23::ReducTables& r) {
    const a23::LineBlock lines = a23::LineBlock::from(dic3);
    a23::BlockSource source(lines);
    a23::LineBlock out;
    a23::reduce_dictionary(source, r, out);
    return out.strings();
}

TEST(ReduceDictionary, GroupsByTheFirstTwoCharactersAndWritesOtherRecordsAtOnce) {
    a23::ReducTables r = tables(su_lines());
    std::vector<std::string> dic3 = {
        dico(1, 3, 'z', ' ', "P_/", "P_/"),
        dico(12, 2, 'a', ' ', "chanta", "chanta"),
        dico(10, 1, 'a', ' ', "chante", "chante"),
        dico(20, 4, 'v', 'V', "chant+er", "chanter"),  // passes through inside the group
        dico(11, 1, 'a', ' ', "chantons", "chantons"),
        dico(13, 5, 'a', ' ', "zoo", "zoo"),
    };
    std::vector<std::string> out = reduce(dic3, r);
    // The "ch" forms are held until "zoo" arrives with other first letters, while the type v
    // record is written as soon as it is read; so 20 comes out ahead of 12. Within the group the
    // input order stays, and only the reduced form changes.
    std::vector<std::string> expected = {
        dico(1, 3, 'z', ' ', "P_/", "P_/"),          dico(20, 4, 'v', 'V', "chant+er", "chanter"),
        dico(12, 2, 'a', ' ', "chant+", "chanta"),   dico(10, 1, 'a', ' ', "chant+", "chante"),
        dico(11, 1, 'a', ' ', "chant+", "chantons"), dico(13, 5, 'a', ' ', "zoo", "zoo"),
    };
    EXPECT_EQ(out, expected);
}

TEST(ReduceDictionary, CutsAGroupAfter999Forms) {
    a23::ReducTables r = tables(su_lines());
    std::vector<std::string> dic3;
    // Every form begins with "ab", so only the size limit can end the group. Record i carries
    // number 10 + i, so out[998] must be 1008 and out[999] 1009 if nothing is lost or moved at the
    // cut.
    for (int i = 0; i < 1001; ++i) {
        std::string form = "ab" + std::to_string(100000 + i);
        dic3.push_back(dico(10 + i, 1, 'a', ' ', form, form));
    }
    std::vector<std::string> out = reduce(dic3, r);
    ASSERT_EQ(out.size(), 1001u);
    EXPECT_EQ(out[998].substr(0, 5), " 1008");
    EXPECT_EQ(out[999].substr(0, 5), " 1009");  // the 1000th form opens the next group
}

TEST(ReduceDictionary, StopsWithoutAnyReducedForm) {
    a23::ReducTables r = tables(su_lines());
    // One line ends right after its type letter and the other is blank. Neither yields a form, so
    // the stop comes although the input has lines.
    EXPECT_STAGE_STOP(reduce({"    1    2a", ""}, r),
                      "### A2: A2_dic3 ne contient aucune forme !", "A23#");
}

}  // namespace
