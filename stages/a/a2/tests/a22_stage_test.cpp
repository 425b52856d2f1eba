// The passes of Tvr_A22 over the work dictionary: sort, tool words, usual
// forms, verbs, selection.
#include <gtest/gtest.h>

#include "stages/a/a2/a22_stage.h"
#include "stages/common/testing/stage_testing.h"

namespace {

// Number and frequency each take four hexadecimal columns, padded on the left with blanks, and the
// form starts at column 8: number 13 gives "   D".
std::string dic1(int n, int f, const std::string& form) {
    std::string out;
    a2::put_hex(out, n, 4);
    a2::put_hex(out, f, 4);
    return out + form;
}

// Class a is the only one of use here: its code and its one listed ending are both "s", so
// "grands" on the stem "grand<a" comes out as "grand+s". The other 25 classes are filler that must
// stay, since CHERCH0 stops when it reads fewer than 26.
a22::SuffixClasses classes() {
    std::vector<std::string> l = {"s   s"};
    for (int i = 1; i < 26; ++i) l.push_back("zz  zz");
    a22::SuffixClasses s;
    a22::CHERCH0(l, s);
    return s;
}

// The keys cover the answers the pass tells apart: "r" gives type r and no key, a blank gives a
// blank type, "z" gives type w with key Z, and the others give type o and pass their key on.
a22::LookupTable mo() {
    a22::LookupTable t;
    a22::IN_MO({"E a", "r ce", "  de", "z du", "1 le", "1 l'", "6 \xe0"}, false, t);
    return t;
}

// The first pass over records of "A2_dic1", taken as the stage reads them.
std::vector<a22::WorkRecord> tool_word_pass(const std::vector<std::string>& dic1, int type,
                                            const a22::Selection& sel, const a22::LookupTable* mo,
                                            const a22::SuffixClasses& sfx) {
    a22::Dic1 d;
    for (const std::string& line : dic1)
        if (!d.add(line)) break;
    a22::tool_word_pass(d, type, sel, mo, sfx);
    // Copied into a vector because d is local, and because the callers hand the records on to
    // later passes that change them in place.
    return {d.records.begin(), d.records.end()};
}

// The sort rewrites A2_dic1 in place, so the result is read back from the path that was written.
// Small letters come before capitals and accented letters last; plain byte order would put "P_/"
// and "Zoo" ahead of "zo".
TEST(SortDic1, FormsInTheCollatingOrderOfTheStages) {
    tvr::testing::StageSandbox box;
    box.write_batch_run();
    const std::string dic1_path = box.corpus_folder() + "A2_dic1";
    box.write_lines(dic1_path,
                    tvr::testing::cp_lines({
                        dic1(10, 1, "zoo"), dic1(11, 1, "été"), dic1(12, 1, "Zoo"), dic1(13, 1, "zo"),
                        dic1(1, 0, "P_/ "), dic1(14, 1, "zo"),  // equal forms keep their order
                    }));
    ASSERT_EQ(box.run_in_process(tvr::stage_info("A22"), a22::TRIDIC1), 0) << box.stop_message();
    std::vector<std::string> forms;
    for (const std::string& s : box.read_lines(dic1_path)) {
        EXPECT_EQ(s.size(), 80u);
        // Keeps the number and the form and drops the frequency between them. The number is what
        // tells the two "zo" records apart, 13 (D) before 14 (E).
        forms.push_back(s.substr(0, 4) + std::string(a2::trim_right(s.substr(8))));
    }
    EXPECT_EQ(forms,
              tvr::testing::cp_lines({"   Dzo", "   Ezo", "   Azoo", "   1P_/", "   CZoo", "   Bété"}));
}

TEST(SortDic1, StopsWithoutItsFile) {
    tvr::testing::StageSandbox box;
    box.write_batch_run();
    EXPECT_NE(box.run_in_process(tvr::stage_info("A22"), a22::TRIDIC1), 0);
    EXPECT_TRUE(tvr::testing::run_stopped_with(box, "### A2: fichier introuvable!", "A22#"));
}

struct Case {
    int number;
    int frequency;
    const char* form;
    // 0 skips the table; 1 and 2 both look the form up, but only 2 lets the spelling used for the
    // lookup replace the form.
    int type;  // reduction type
    char type_out;
    char key_out;
    const char* reduced;
};

TEST(ToolWordPass, TypeAndKeyLettersOfEveryKindOfForm) {
    a22::LookupTable table = mo();
    a22::SuffixClasses sfx = classes();
    const Case cases[] = {
        {3, 2, "P_?", 2, 'z', ' ', "P_?"},
        {10, 2, "*age_1", 2, 's', ' ', "*age_1"},
        {11, 2, "1er", 2, 'r', 'K', "1er"},
        {12, 2, "Paris", 2, 'r', 'M', "Paris"},
        {13, 2, "le", 0, 'a', ' ', "le"},  // type 0: no lookup
        {14, 2, "le", 2, 'o', '1', "le"},
        {15, 2, "x", 2, 'r', ' ', "x"},  // one character the table lacks
        {16, 2, "x", 0, 'a', ' ', "x"},
        {17, 2, "ce", 2, 'r', ' ', "ce"},  // answer "r"
        {18, 2, "de", 2, ' ', ' ', "de"},  // blank key of the table
        {19, 2, "du", 2, 'w', 'Z', "du"},
        {20, 2, "l'", 2, 'o', '1', "le"},  // looked up as "le"
        {21, 2, "s'", 2, 'a', ' ', "se"},  // not found: looked up with "e", which stays
        {22, 2, "s'", 1, 'a', ' ', "s'"},  // type 1: raw form
        {23, 2, "mots", 2, 'a', ' ', "mots"},
        {24, 2, "\xe0", 2, 'o', '6', "\xe0"},  // one character the table holds: "à"
        {25, 2, "a", 2, 'o', 'E', "a"},
        {26, 2, "a", 0, 'a', ' ', "a"},  // type 0: no lookup
    };
    for (const Case& c : cases) {
        std::vector<a22::WorkRecord> out =
            tool_word_pass({dic1(c.number, c.frequency, c.form)}, c.type, {}, &table, sfx);
        // An assertion that ends the test, because the lines below read out[0]. The messages then
        // give the number, as forms such as "le" and "a" occur under more than one reduction type.
        ASSERT_EQ(out.size(), 1u) << c.form;
        EXPECT_EQ(out[0].type, c.type_out) << c.number;
        EXPECT_EQ(out[0].key, c.key_out) << c.number;
        EXPECT_EQ(a2::trim_right(out[0].reduced), c.reduced) << c.number;
    }
    // Frequency 0: no record.
    EXPECT_TRUE(tool_word_pass({dic1(9, 0, "P_$ ")}, 2, {}, &table, sfx).empty());
    // A malformed record ends the reading; the pass then stops.
    EXPECT_STAGE_STOP(tool_word_pass({dic1(10, 1, "mot"), "  zz   1mots"}, 2, {}, &table, sfx),
                      "### A2: Erreur de lecture dans A2_dic1", "A22#");
}

TEST(ToolWordPass, SelectionFromTheThresholdOnOfFormsWithABlankKey) {
    a22::LookupTable table = mo();
    a22::SuffixClasses sfx = classes();
    // The threshold is inclusive: "mot" with frequency 5 becomes type r with key X, while "mots"
    // with 4 stays type a.
    a22::Selection sel{true, 5};
    std::vector<a22::WorkRecord> out =
        tool_word_pass({dic1(1, 9, "P_/ "), dic1(10, 5, "mot"), dic1(11, 4, "mots"), dic1(12, 9, "*age"),
                        dic1(13, 9, "le"), dic1(14, 9, "de"), dic1(15, 9, "du"), dic1(16, 9, "Paris")},
                       1, sel, &table, sfx);
    std::string types, keys;
    for (const auto& r : out) {
        types.push_back(r.type);
        keys.push_back(r.key);
    }
    // Position by position: "de" has a blank key in the table and is selected, so it ends as r and
    // X. "le", "du" and "Paris" keep their own keys despite a frequency of 9, and "P_/" and "*age"
    // stay z and s with a blank key.
    EXPECT_EQ(types, "zrasorwr");
    EXPECT_EQ(keys, " X  1XZM");
}

TEST(UsualFormPass, UnrecognisedFormsOnly) {
    a22::LookupTable fo;
    a22::IN_MO({"  grand<a", "r gros", "5 mot"}, true, fo);
    a22::SuffixClasses sfx = classes();
    // With no tool word table, the small-letter forms arrive here as type a, the type this pass
    // looks up, and "Mot" arrives as r.
    std::vector<a22::WorkRecord> records =
        tool_word_pass({dic1(10, 1, "grands"), dic1(11, 1, "gros"), dic1(12, 1, "mots"), dic1(13, 1, "Mot"),
                        dic1(14, 1, "rien")},
                       2, {}, nullptr, sfx);
    a22::usual_form_pass(records, 2, fo, sfx);
    EXPECT_EQ(records[0].type, 'm');
    EXPECT_EQ(records[0].key, 'y');  // blank key of "TVR_FO"
    EXPECT_EQ(a2::trim_right(records[0].reduced), "grand+s");
    EXPECT_EQ(records[1].type, 'r');
    EXPECT_EQ(records[1].key, ' ');
    EXPECT_EQ(records[2].type, 'a');  // "mots" is not the whole form "mot"
    EXPECT_EQ(records[3].type, 'r');
    EXPECT_EQ(records[3].key, 'M');
    EXPECT_EQ(records[4].type, 'a');
}

TEST(VerbPasses, VerbFormsGetTypeVAndTheirReducedForm) {
    a22::IrregularTables vi;
    a22::IN_VI({"  1 V aller"}, {"  1va", "  1vais"}, vi);
    a22::RegularTables vr;
    // The list " ons ez" lacks "e" on purpose: "chant'" is read as "chante", finds no ending and
    // stays type a.
    a22::IN_VR({" ons ez", " x", " ir", " x"}, {"   chant+er"}, vr);
    a22::SuffixClasses sfx = classes();
    // The records are built afresh for each reduction type because the passes alter them. The
    // reduction type changes only the reduced text; type letter and key come out the same for 1
    // and 2.
    for (int type : {1, 2}) {
        std::vector<a22::WorkRecord> records = tool_word_pass(
            {dic1(10, 1, "va"), dic1(11, 1, "chantons"), dic1(12, 1, "chant'"), dic1(13, 1, "Va")}, type, {},
            nullptr, sfx);
        a22::irregular_pass(records, type, vi);
        a22::regular_pass(records, type, vr);
        EXPECT_EQ(records[0].type, 'v');
        EXPECT_EQ(records[0].key, 'V');
        EXPECT_EQ(a2::trim_right(records[0].reduced), type == 1 ? "va" : "aller");
        EXPECT_EQ(records[1].type, 'v');
        EXPECT_EQ(records[1].key, 'y');
        EXPECT_EQ(a2::trim_right(records[1].reduced), type == 1 ? "chantons" : "chant+er");
        EXPECT_EQ(records[2].type, 'a');
        EXPECT_EQ(a2::trim_right(records[2].reduced), type == 1 ? "chant'" : "chante");
        EXPECT_EQ(records[3].type, 'r');  // a capital: not looked up
    }
}

}  // namespace
