// SDICBC: the retained couples, the runs of every chain cut at 8 words,
// the class of their u.c.e.
#include <gtest/gtest.h>

#include "d2_fixtures.h"
#include "stages/common/recio.h"
#include "stages/d/d2/common.h"
#include "stages/d/d2/sccr.h"

namespace {

using d2test::D2Test;
using d2test::Phrase;

// A run takes one column for its number of words, four for the u.c.e., three for the class and
// three for each word, the class and the words in hexadecimal. So class 62 prints as 3E, and word
// 2000 as 7D0, which fills its columns and touches the word before it. Eight words give 1 + 4 + 3
// + 24 = 32 columns, the width of a line that TRI32 sorts.
TEST(RunLine, HexadecimalWordsAfterTheUceAndItsClass) {
    EXPECT_EQ(d2::run_line({5, 9, 5}, 12, 3), "3  12  3  5  9  5");
    EXPECT_EQ(d2::run_line({1, 2000}, 9999, 62), "29999 3E  17D0");
    EXPECT_EQ(d2::run_line({1, 2, 3, 4, 5, 6, 7, 8}, 1, 0).size(), 32u);
}

TEST(RetainedCouples, LookedUpThroughTheListOfTheirFirstWord) {
    d2::RetainedCouples r;
    for (int code : {d2::couple_code(5, 9), d2::couple_code(5, 2000), d2::couple_code(9, 5)}) r.add(code);
    d2::Couple w;
    // 2000 is the highest word number that D21 accepts, so the code must still split back into 5
    // and 2000 at that limit.
    EXPECT_TRUE(d2::CHERCHE_CPLE(r, d2::couple_code(5, 2000), w));
    EXPECT_EQ(w.a, 5);
    EXPECT_EQ(w.b, 2000);
    EXPECT_TRUE(d2::CHERCHE_CPLE(r, d2::couple_code(9, 5), w));
    // Word 5 has a list of couples, but 5-5 is not in it: a known first word is not enough.
    EXPECT_FALSE(d2::CHERCHE_CPLE(r, d2::couple_code(5, 5), w));
    EXPECT_FALSE(d2::CHERCHE_CPLE(r, 1999, w));  // no first word
    EXPECT_EQ(r.size(), 3);
}

class Sdicbc : public D2Test {
protected:
    std::string console() const { return box.read_file("output_from_tavelor"); }
};

// With D21 = 4, the nine couples of words 1 to 10 (4 times each), 11-12 (6 times) and 13-2000 (5
// times) are retained. The couples 12-13, 20-11 and 12-21 occur once and break their chains.
TEST_F(Sdicbc, RunsAreTheMaximalStretchesOfRetainedCouplesCutAtEightWords) {
    write_dicb(2000);
    std::vector<Phrase> p;
    for (int u = 1; u <= 4; ++u) p.push_back({u, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
    for (int u = 5; u <= 8; ++u) {
        p.push_back({u, {11, 12}});
        p.push_back({u, {13, 2000}});
    }
    p.push_back({9, {11, 12, 13, 2000}});  // 12-13 occurs once: two runs
    p.push_back({10, {20, 11, 12, 21}});   // one retained couple: a run of two words
    write_couples(p);
    set_d21(4);
    write_tuce({{9, {2, 2}}, {10, {1, 3}}});  // u.c.e. 10: classes differ, no class
    ASSERT_EQ(run("D21"), 0) << box.verif();

    std::vector<std::string> expected;
    // The cut drops the rest of the chain: words 9 and 10 give no second run, although 9-10 is a
    // retained couple.
    for (int u = 1; u <= 4; ++u)
        expected.push_back(io::format("(a,i4,a)", "8", u, "  0  1  2  3  4  5  6  7  8"));
    for (int u = 5; u <= 8; ++u) {
        expected.push_back(io::format("(a,i4,a)", "2", u, "  0  B  C"));
        expected.push_back(io::format("(a,i4,a)", "2", u, "  0  D7D0"));
    }
    expected.insert(expected.end(), {"2   9  2  B  C", "2   9  2  D7D0", "2  10  0  B  C"});
    EXPECT_EQ(lines("D2_sccrm.121"), expected);

    // "D2_sccr." holds the same runs, sorted by their words.
    std::vector<std::string> sccr = lines("D2_sccr.121");
    ASSERT_EQ(sccr.size(), expected.size());
    // The order is decreasing, so D 7D0 (words 13 and 2000) comes before B C and 1 2 3. Identical
    // runs keep the order of their u.c.e., hence 5 in front and 4 at the back. Lines are filled to
    // 32 columns here, but not in "D2_sccrm.".
    EXPECT_EQ(sccr.front(), tvr::padded("2   5  0  D7D0", 32));
    EXPECT_EQ(sccr.back(), tvr::padded("8   4  0  1  2  3  4  5  6  7  8", 32));
    EXPECT_NE(console().find(" SCCR > 8 mots -> troncature. N° uce:          1"), std::string::npos);

    const std::vector<std::string> dicbc = lines("D2_DICBC");
    // Nine couples from words 1 to 10, then 11-12 and 13-2000.
    ASSERT_EQ(dicbc.size(), 11u);
    EXPECT_NE(std::find(dicbc.begin(), dicbc.end(), "   2   5 mot13=mot2000"), dicbc.end());
    const std::string trace = box.read_file("TVR_t_essai.pl");
    EXPECT_NE(trace.find("$D23    15 Nombre de segments SCCRM       :"), std::string::npos);
    EXPECT_NE(trace.find("$D25     8 Longueur maximum d'un SR      :"), std::string::npos);
}

// The minimum number of occurrences of a retained couple: the plan's D21,
// or from the mean frequency of a word when D21 is 0.
TEST_F(Sdicbc, MinimumFromThePlanOrFromTheMeanFrequency) {
    struct Case {
        int d21;
        int a22;  // -1: no "$A22" line
        int fmin;
    };
    // A D21 other than 0 wins over "$A22" (6 against 9). With D21 = 0, mean frequencies of 7, 5
    // and 3 give 6, 4 and 3, and a trace without "$A22" gives 0, which keeps every couple.
    const Case cases[] = {{0, 7, 6}, {0, 3, 3}, {0, 5, 4}, {0, -1, 0}, {6, 9, 6}};
    write_dicb(20);
    std::vector<Phrase> p;
    for (int u = 1; u <= 5; ++u) p.push_back({u, {1, 2}});
    for (const Case& c : cases) {
        set_d21(c.d21);
        write_couples(p, c.a22);
        ASSERT_EQ(run("D21"), 0) << box.verif();
        EXPECT_NE(console().find(std::string(" D21: Fréquence minimum d'un couple retenu :") +
                                 io::format("(i11)", c.fmin)),
                  std::string::npos)
            << c.d21 << " " << c.a22;
        // The couple 1-2 occurs 5 times.
        EXPECT_EQ(lines("D2_DICBC").size(), c.fmin <= 5 ? 1u : 0u) << c.d21 << " " << c.a22;
    }
}

TEST_F(Sdicbc, MoreThan2000WordsStop) {
    write_dicb(2001);
    // These couples are ordinary ones, so the stop comes from the size of "B1_DICB" alone.
    write_couples({{1, {1, 2}}, {2, {1, 2}}, {3, {1, 2}}, {4, {1, 2}}});
    EXPECT_EQ(run("D21"), 1);
    EXPECT_EQ(stop_message(), "### D21 : Plus de 2000 mots");
    EXPECT_TRUE(marker("D21#"));
}

TEST_F(Sdicbc, BlankIdentifierWritesNothing) {
    // A blank identifier is a normal end, with status 0 and "D21$", though this test writes
    // neither "B1_DICB" nor "B1_cple".
    set_c12("");
    EXPECT_EQ(run("D21"), 0) << box.verif();
    EXPECT_TRUE(marker("D21$"));
    EXPECT_FALSE(box.exists("file_19"));
    EXPECT_FALSE(box.exists(analysis("D2_cpl0")));
    EXPECT_FALSE(box.exists(analysis("D2_DICBC")));
}

}  // namespace
