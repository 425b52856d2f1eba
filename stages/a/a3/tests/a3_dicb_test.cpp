// The dictionary of reduced forms: merges, categories, thresholds and the
// listing by frequency.
#include <gtest/gtest.h>

#include <algorithm>

#include "stages/a/a2/a2_record.h"
#include "stages/a/a3/dicb.h"
#include "platform/cp1252.h"
#include "stages/common/recio.h"
#include "stages/common/testing/stage_testing.h"

namespace {

// The lines of "A3_DICB" are 33 columns, the reduced form of 19.
std::vector<std::string> l33(const std::vector<std::string>& lines) {
    // Padding to the full record width lets the expected lines below leave out their trailing
    // blanks.
    std::vector<std::string> out;
    for (const std::string& l : lines) out.push_back(a2::pad(l, 33));
    return out;
}

// A line of the final "A2_DICO".
std::string dl(int n, int f, char type, char key, const std::string& reduced) {
    // The fields follow the columns that DicoLine reads: number 1-5, frequency 6-10, type 11, key
    // field 12-15, reduced form from 17. So dl(12, 4, ' ', 'N', "chat+") begins "   12    4    N
    // chat+".
    std::string out;
    a2::put_int(out, n, 5);
    a2::put_int(out, f, 5);
    out.push_back(type);
    // Three blanks fill columns 12-14, which puts the key letter in column 15, the last of the key
    // field and the one key() returns.
    out += "   ";
    out.push_back(key);
    out.push_back(' ');
    // Only columns 17-35 are read as the reduced form, so the twentieth column and the copy after
    // it play no part in the merges.
    out += a2::pad(reduced, 20);
    out += reduced + " ";
    return out;
}

// Covers the three values: blank, "N" and "r" are analysed, "V" is supplementary, "1" is rejected.
// Here "r" is a category code, not the type letter "r" of a dictionary line.
a3::KeyList keys() {
    return a3::read_key_list(
        {"  1 Formes non reconnues", "N 1 Noms", "V 2 Verbes", "1 0 Articles", "r 1 Tool"});
}

// Going through parse_dico makes these tests depend on the column layout as well as on the passes.
a3::Dicb build(const std::vector<std::string>& lines, a3::Thresholds t = {}) {
    return a3::build_dicb(a3::parse_dico(lines), keys(), t);
}

TEST(KeyList, CodesValuesAndTheEndOfTheList) {
    std::vector<std::string> shown;
    a3::KeyList k =
        a3::read_key_list({"  1 Formes", "N 2 Noms", "N 1 Noms encore", "$", "V 1 Verbes"}, &shown);
    EXPECT_EQ(k.of(' '), 1);
    EXPECT_EQ(k.of('N'), 1);  // a later line for the same code wins
    EXPECT_EQ(k.of('V'), 0);  // after "$": absent
    // The shown line has one blank put in front of the text that was read.
    EXPECT_EQ(a2::trim_right(shown[1]), " N 2 Noms");
    EXPECT_STAGE_STOP(a3::read_key_list({"# 1 Bad"}), "### A3: Erreur lecture / TVR_CLE", "A3#");
    EXPECT_STAGE_STOP(a3::read_key_list({"N 3 Bad"}),
                      "### A3: Valeur de clé autre que 0, 1 ou 2 dans TVR_CLE", "A3#");
    // A line that cannot be read ends the list.
    EXPECT_EQ(a3::read_key_list({"N 1 Noms", "V x Verbes", "A 1 Adj"}).of('A'), 0);
}

TEST(Dicb, AdjacentEntriesOfOneReducedFormMerge) {
    a3::Dicb d = build({
        dl(12, 4, ' ', 'N', "chat+"),
        dl(10, 2, 'a', ' ', "chant+"),
        dl(11, 5, 'a', ' ', "chant+"),
        dl(13, 1, 'a', ' ', "chant+"),
        dl(14, 1, 'a', ' ', "souris"),
        dl(15, 7, 's', ' ', "*suj_1"),
        dl(3, 9, 'z', ' ', "P_?"),
    });
    EXPECT_EQ(d.lines.strings(), l33({
                           "   1   4    N chat+",
                           "   2   8a     chant+",
                           "   3   1a     souris",
                           "   4   7s     *suj_1",
                       }));
    EXPECT_EQ(d.line_of[10], 2);
    EXPECT_EQ(d.line_of[11], 2);
    EXPECT_EQ(d.line_of[13], 2);
    // Type "z" lines are passed over, so the entry gets no line although its frequency is 9.
    EXPECT_EQ(d.line_of[3], 0);
    EXPECT_EQ(d.highest, 15);
    EXPECT_EQ(d.hapax.strings(), (std::vector<std::string>{a2::pad("souris", 19)}));
    EXPECT_EQ(d.na, 3);
    EXPECT_EQ(d.ns, 1);
    EXPECT_EQ(d.analysable, 12);  // 4 and 8; 1 is outside the window
    EXPECT_EQ(d.outside, 1);
    std::vector<std::string> is = a3::index_records(d);
    ASSERT_EQ(is.size(), 1u);
    EXPECT_EQ(is[0].substr(0, 5), "   15");
    // Values take 5 columns and the count comes first, so entry e starts at offset 5 * e: entry 10
    // at 50.
    EXPECT_EQ(is[0].substr(50, 15), "    2    2    1");  // entries 10, 11, 12
}

// Key "1" has the value 0, which removes "le" despite its frequency of 5. The starred word carries
// the same key and stays, because its type "s" decides.
TEST(Dicb, RejectedCategoriesAreDroppedButStarredWordsStay) {
    a3::Dicb d = build({
        dl(10, 5, ' ', '1', "le"),
        dl(11, 5, 'a', ' ', "mot"),
        dl(12, 3, 's', '1', "*x_1"),
    });
    EXPECT_EQ(d.lines.strings(), l33({"   1   5a     mot", "   2   3s   1 *x_1"}));
    EXPECT_EQ(d.line_of[10], 0);
}

TEST(Dicb, CategoryValuesAndTheMaximumFrequency) {
    a3::Thresholds t;
    // 3000 lies between the two "N" forms: 3500 turns supplementary and 20 stays analysed.
    t.fmax = 3000;
    a3::Dicb d = build(
        {
            dl(10, 3500, ' ', 'N', "grand+"),                                // above FMAX: supplementary
            dl(11, 20, ' ', 'N', "maison"), dl(12, 12000, 'a', ' ', "mot"),  // capped at 9999
            dl(13, 6, ' ', 'V', "all+er"),                                   // value 2: supplementary
            dl(14, 2, 'r', ' ', "ce"),  // "r" with a blank key: value of the blank
        },
        t);
    EXPECT_EQ(d.lines.strings(), l33({
                           "   13500r   N grand+",
                           "   2  20    N maison",
                           "   39999r     mot",
                           "   4   6r   V all+er",
                           "   5   2a     ce",
                       }));
    // The cap of 9999 applies to the written line only; the total takes the full 12000.
    EXPECT_EQ(d.supplementary, 3500 + 12000 + 6);
    EXPECT_EQ(d.nr, 3);
}

// A corpus whose only words are supplementary ones with a blank key (single
// letters) begins its sorted dictionary with them: they take the value of
// the blank key as in any other place.
TEST(Dicb, SupplementaryWordWithABlankKeyMayComeFirst) {
    // The value of the key replaces the type that was read: both "r" words have keys of value 1
    // and come out analysed, written "a" with a blank key and a blank type with "N".
    a3::Dicb d = build({dl(10, 12, 'r', ' ', "x"), dl(11, 1, 'r', 'N', "__________"), dl(12, 1, 's', ' ', "*a_1")});
    EXPECT_EQ(d.lines.strings(), l33({"   1  12a     x", "   2   1    N __________", "   3   1s     *a_1"}));
}

TEST(Dicb, StopsOnUnsortedOrBadDictionaries) {
    // The starred word comes first, with no text form before it, and that is enough for this stop
    // even though an "a" line follows.
    EXPECT_STAGE_STOP(build({dl(10, 2, 's', ' ', "*x"), dl(11, 2, 'a', ' ', "mot")}),
                      cp1252::from_source("### A3: CDICB : Aucune forme du texte n'est retenue, seulement des mots "
                                          "étoilés : ajoutez du texte au corpus, ou rendez analysées ou "
                                          "supplémentaires des catégories rejetées de la liste des clés"),
                      "A3#");
    EXPECT_STAGE_STOP(build({dl(10, 2, 'r', 'N', "x"), dl(11, 2, 'v', ' ', "mot")}),
                      "### A3: CDICB: Erreur codage dans DICO !", "A3#");
    EXPECT_STAGE_STOP(build({dl(10, 2, '1', ' ', "mot")}), "### A3: CDICB : Le dico n'est pas trié !", "A3#");
    // The only line has a rejected key, so nothing is left to write.
    EXPECT_STAGE_STOP(build({dl(10, 2, ' ', '1', "le")}), "### A3: CDICB : Aucunes formes retenues!", "A3#");
}

// The frequencies 1 to 4 fall on 3000 forms each. 12000 lines exceed the limit of 9999, and a
// minimum of 2 leaves 9000, so one more pass is enough. The six-digit names keep the forms
// distinct, so none merge.
TEST(Dicb, TooManyAnalysedFormsRaiseTheMinimumFrequency) {
    std::vector<std::string> lines;
    for (int i = 0; i < 12000; ++i)
        lines.push_back(dl(10 + i, 1 + i % 4, 'a', ' ', "f" + std::to_string(100000 + i)));
    a3::Dicb d = build(lines);
    EXPECT_GT(d.used.fmin, 1);
    EXPECT_LE(d.lines.size(), 9999u);
    EXPECT_EQ(d.passes, 2);
    EXPECT_EQ(d.used.fmin, 2);  // 3000 forms of frequency 1 go
    EXPECT_EQ(d.lines.size(), 9000u);
}

// The starred words share the frequency 2, so raising their minimum from 2 to 3 removes them
// together and leaves only "mot".
TEST(Dicb, MoreThanAThousandStarredWordsRaiseTheirMinimum) {
    std::vector<std::string> lines = {dl(10, 5, 'a', ' ', "mot")};
    for (int i = 0; i < 1100; ++i) lines.push_back(dl(11 + i, 2, 's', ' ', "*v_" + std::to_string(1000 + i)));
    a3::Thresholds t;
    t.fmins = 2;
    a3::Dicb d = build(lines, t);
    EXPECT_EQ(d.used.fmins, 3);
    EXPECT_EQ(d.ns, 0);
    EXPECT_EQ(d.lines.size(), 1u);
}

TEST(TriFreq, AnalysedFormsFirstByDecreasingFrequency) {
    std::vector<std::string> dicb = {
        "   1   4    N chat+",  "   2  20a     chant+", "   3   3a     souris", "   4  12r   V all+er",
        "   5  99s     *suj_1", "   6  20    N maison", "   7   2a     rare",
    };
    int s = 0;
    std::vector<std::string> out = a3::tri_freq(dicb, s);
    // The threshold is an output: it ends at 2 though 0 was passed in. A form must exceed it, so
    // "rare" with frequency 2 is left out, as is the starred word.
    EXPECT_EQ(s, 2);
    // "TC", frequency and type, then key letter, blank and reduced form.
    std::vector<std::string> expected;
    for (const char* l :
         {"TC  20a  chant+", "TC  20 N maison", "     4 N chat+", "     3a  souris", "TC  12rV all+er"})
        expected.push_back(a2::pad(l, 29));
    EXPECT_EQ(out, expected);
}

TEST(TriFreq, TheThresholdDoublesUntilFewerThanAThousandFormsRemain) {
    std::vector<std::string> dicb;
    for (int i = 0; i < 1500; ++i) {
        std::string l;
        a2::put_int(l, i + 1, 4);
        // Each frequency gets 150 forms: eight frequencies lie above 4 (1200 forms) and four above
        // 8 (600), the first count under 1000.
        a2::put_int(l, 3 + i % 10, 4);  // frequencies 3 to 12
        dicb.push_back(l + "a     w" + std::to_string(i));
    }
    int s = 0;
    std::vector<std::string> out = a3::tri_freq(dicb, s);
    EXPECT_EQ(s, 8);  // 1500 forms above 2, 1200 above 4, 600 above 8
    EXPECT_EQ(out.size(), 600u);
    // The first two columns are the place of the "TC" mark, so the frequency starts at offset 2.
    EXPECT_EQ(out.front().substr(2, 5), "  12a");
}

}  // namespace

// Tvr_A3 through the stage frame in a sandbox.

namespace {

// Runs the whole stage on files in a sandbox. A new fixture is built for each test, so a test may
// rewrite the plan, the corpus or the key list without touching the others.
class A3Run : public ::testing::Test {
protected:
    void SetUp() override {
        box.write_np("essai.pl");
        box.write_standard_plan();
        plan_a3(1, 1, 0);
        box.write_lines("TVR/TVR_CLE", tvr::testing::cp_lines({"  1 Formes non reconnues", "N 1 Noms",
                                                               "V 2 Verbes", "1 0 Articles", "$"}));
        // The entries are in the order of the sorted dictionary, so their numbers are not: 16
        // comes before 15. "le" has the rejected key "1" and entry 3 the skipped type "z".
        corpus({dl(12, 4, ' ', 'N', "chat+"), dl(10, 2, 'a', ' ', "chant+"), dl(11, 5, 'a', ' ', "chant+"),
                dl(13, 1, 'a', ' ', "souris"), dl(14, 9, 'r', '1', "le"), dl(16, 3, ' ', 'V', "all+er"),
                dl(15, 7, 's', ' ', "*suj_1"), dl(3, 9, 'z', ' ', "P_?")});
        // The third column group holds the frequency that a class stands for: class 3 gives 12.
        // Classes without a line here have no frequency to offer.
        box.write_lines("TVR_t_essai.pl",
                        {"$A241      3    10      40 Fréq.", "$A243     12    20     200 Fréq."});
    }
    void plan_a3(int fmin, int fmins, int fmax) {
        std::vector<std::string> lines = box.standard_plan_lines();
        // Only the "A3" line of the standard plan changes. The format writes the letters A3 and
        // then three integers of 4 columns, as in "A3   1   1   0".
        for (std::string& l : lines)
            if (l.compare(0, 2, "A3") == 0) l = io::format("(2HA3,3i4)", fmin, fmins, fmax);
        box.write_par(tvr::testing::StageSandbox::par_lines(lines));
    }
    void corpus(const std::vector<std::string>& dico) {
        box.write_lines(box.corpus_folder() + "A2_DICO", dico);
    }
    std::vector<std::string> lines(const std::string& name) const {
        std::vector<std::string> out;
        // The files are in code page 1252; converting them lets accented text be compared with the
        // literals of this source.
        for (const std::string& l : box.read_lines(box.corpus_folder() + name))
            out.push_back(cp1252::to_utf8(l));
        return out;
    }
    int run() { return box.run_in_process(tvr::stage_info("A3"), a3::work); }
    std::string stop_line() const {
        std::vector<std::string> v = box.read_lines("TVR_verif");
        // A stop leaves two lines in "TVR_verif", the second being the message. Any other count
        // gives "(no stop)", which also serves when a run that should succeed fails.
        return v.size() == 2 ? cp1252::to_utf8(v[1]) : "(no stop)";
    }

    tvr::testing::StageSandbox box;
};

TEST_F(A3Run, WritesTheDictionaryOfReducedFormsItsIndexAndListings) {
    ASSERT_EQ(run(), 0) << stop_line();
    EXPECT_TRUE(box.exists("A3$"));
    EXPECT_EQ(lines("A3_DICB"), l33({"   1   4    N chat+", "   2   7a     chant+", "   3   1a     souris",
                                     "   4   3r   V all+er", "   5   7s     *suj_1"}));
    EXPECT_EQ(lines("A3_is"), (std::vector<std::string>{"   16    0    0    0    0    0    0    0    0    0"
                                                        "    2    2    1    3    0    5    4"}));
    EXPECT_EQ(lines("A3_hapax"), (std::vector<std::string>{a2::pad("souris", 19)}));
    std::vector<std::string> tri = lines("A3_DICB.tri");
    // Two header lines and three forms: "souris" with frequency 1 is not above the threshold of 2,
    // and the starred word is not listed.
    ASSERT_EQ(tri.size(), 5u);
    EXPECT_EQ(tri[0], "  Fréq. Clé Forme réduite ");
    EXPECT_EQ(tri[2], a2::pad("     7a  chant+", 29));
    EXPECT_EQ(tri[4], a2::pad("     3rV all+er", 29));
    std::vector<std::string> trace = box.read_lines("TVR_t_essai.pl");
    EXPECT_NE(std::find(trace.begin(), trace.end(), "$A30 Freqm FreqS :   1   1"), trace.end());
    EXPECT_NE(std::find(trace.begin(), trace.end(), "$A35 Nombre de lignes de DICB    :    5"), trace.end());
}

TEST_F(A3Run, TheMaximumFrequencyFromAFrequencyClass) {
    // The third number of the plan is a class, not a frequency. With a maximum of 12, "chien" at
    // exactly 12 stays analysed while "chat+" at 14 becomes supplementary.
    plan_a3(1, 1, 3);  // the class 3 of "$A24": 12
    corpus({dl(12, 14, ' ', 'N', "chat+"), dl(11, 12, ' ', 'N', "chien"), dl(15, 7, 's', ' ', "*suj_1")});
    ASSERT_EQ(run(), 0) << stop_line();
    EXPECT_EQ(lines("A3_DICB"), l33({"   1  14r   N chat+", "   2  12    N chien", "   3   7s     *suj_1"}));
    // Without its line in the trace file the maximum stays 3000.
    plan_a3(1, 1, 5);
    ASSERT_EQ(run(), 0) << stop_line();
    EXPECT_EQ(lines("A3_DICB")[0], a2::pad("   1  14    N chat+", 33));
}

TEST_F(A3Run, ThePassesReadTheDictionaryFileAgain) {
    // More than 1000 starred words of frequency 2: a second pass with a
    // minimum of 3 for them, over the file read from its start again.
    plan_a3(1, 2, 0);
    std::vector<std::string> dico = {dl(10, 5, 'a', ' ', "mot")};
    for (int i = 0; i < 1100; ++i) dico.push_back(dl(11 + i, 2, 's', ' ', "*v_" + std::to_string(1000 + i)));
    // Placed after the starred words, this line is kept only if the second pass reads through to
    // the end. Its number 1111 follows the last starred entry, 1110.
    dico.push_back(dl(1111, 4, ' ', 'N', "nom"));
    corpus(dico);
    ASSERT_EQ(run(), 0) << stop_line();
    EXPECT_EQ(lines("A3_DICB"), l33({"   1   5a     mot", "   2   4    N nom"}));
    std::vector<std::string> trace = box.read_lines("TVR_t_essai.pl");
    EXPECT_NE(std::find(trace.begin(), trace.end(), "$A30 Freqm FreqS :   1   3"), trace.end());
}

TEST_F(A3Run, AMalformedNumberStopsBeforeAnyPass) {
    std::vector<std::string> dico = {dl(10, 5, 'a', ' ', "mot"), dl(11, 4, ' ', 'N', "nom")};
    // Index 3 lies inside the entry number, so "   11" becomes "   x1". The line before it is
    // good, which would let a pass begin if numbers were checked only as they are reached.
    dico[1][3] = 'x';
    corpus(dico);
    EXPECT_NE(run(), 0);
    // Named with the step that writes the dictionary of forms.
    EXPECT_EQ(stop_line(),
              "### A3: Erreur de lecture dans A2_DICO : " + cp1252::to_utf8(box.corpus_folder()) +
                  "A2_DICO ; relancez l'analyse depuis l'étape A");
    // Neither the report heading nor the output file may appear, since the numbers are checked
    // when the source is made.
    EXPECT_EQ(box.read_file("output_from_tavelor").find("Nombre maximum de formes"), std::string::npos);
    EXPECT_FALSE(box.exists(box.corpus_folder() + "A3_DICB"));
}

TEST_F(A3Run, StopsWithoutItsInputs) {
    box.remove("TVR/TVR_CLE");
    EXPECT_NE(run(), 0);
    EXPECT_EQ(stop_line(), "### A3: TVR_CLE est introuvable!");
    EXPECT_TRUE(box.exists("A3#"));
    // A copy of the key list in the corpus folder is used first.
    box.write_lines(box.corpus_folder() + "TVR_CLE", {"  1 Formes", "N 1 Noms", "$"});
    EXPECT_EQ(run(), 0) << stop_line();
    // The key list is still in place, so the stop can only name the dictionary of forms.
    box.remove(box.corpus_folder() + "A2_DICO");
    EXPECT_NE(run(), 0);
    EXPECT_EQ(stop_line(), "### A3: A2_DICO est introuvable!");
}

}  // namespace
