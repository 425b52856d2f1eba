// Couples of words: their codes, their sort, the repeated ones, and the
// copy of "B1_cple" with and without sampling.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "d2_fixtures.h"
#include "stages/common/datetime.h"
#include "stages/common/recio.h"
#include "stages/d/d2/common.h"
#include "stages/d/d2/couples.h"

namespace {

using d2test::D2Test;
using d2test::Phrase;

TEST(CoupleCode, CodesAndDecodesEveryWordPair) {
    struct Case {
        int a, b, code;
    };
    const Case cases[] = {
        {5, 9, 10009},  // the phrase 5, 9, 5 gives the couples 5-9 and 9-5
        {9, 5, 18005}, {1, 1, 2001},          {1, 1999, 3999},    {1, 2000, 4000},  // not (2, 0)
        {2, 1, 4001},  {1999, 2000, 4000000}, {2000, 1, 4000001}, {2000, 2000, 4002000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d2::couple_code(c.a, c.b), c.code);
        const d2::Couple w = d2::decode_couple(c.code);
        EXPECT_EQ(w.a, c.a) << c.code;
        EXPECT_EQ(w.b, c.b) << c.code;
        EXPECT_TRUE(d2::couple_is_valid(w));
    }
    for (int code : {-5, 0, 1, 2000, 4002001, 9999999})
        EXPECT_FALSE(d2::couple_is_valid(d2::decode_couple(code))) << code;
}

TEST(CoupleSort, TwoBucketPassesGiveAscendingCodes) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> word(1, 2000);
    std::vector<int> codes;
    for (int i = 0; i < 5000; ++i) codes.push_back(d2::couple_code(word(gen), word(gen)));
    // The corners of the buckets: second word 2000, first word 2000.
    for (int c : {4000, 4002000, 4000001, 2001, 4000}) codes.push_back(c);
    std::vector<int> expected = codes;
    std::sort(expected.begin(), expected.end());
    d2::sort_couples(codes);
    EXPECT_EQ(codes, expected);
}

TEST(CoupleSort, RunsLongerThanTheThresholdAreRepeated) {
    const std::vector<int> sorted{2001, 2001, 2001, 2001, 4000, 4000, 4000, 4000, 4000, 6000, 6000, 6000};
    const std::vector<d2::CoupleCount> runs = d2::repeated_couples(sorted, 3);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].count, 4);
    EXPECT_EQ(runs[0].code, 2001);
    EXPECT_EQ(runs[1].count, 5);
    EXPECT_EQ(runs[1].code, 4000);
    EXPECT_TRUE(d2::repeated_couples(sorted, 5).empty());
}

// Beyond 10 million couples listed the share kept would round to 0 % and
// the calibration would divide by an empty count: it keeps 1 % at least,
// with a keeping factor that is not 0.
TEST(Sampling, AHugeListKeepsAtLeastOnePercent) {
    const d2::Sampling s = d2::calibrate_sampling(20000000);
    EXPECT_EQ(s.percent, 1);
    EXPECT_GT(s.factor, 0.0f);
    EXPECT_LT(s.factor, 0.1f);
    EXPECT_EQ(s.seed, 20000000);  // the count listed: the copy draws from the start again
}

// "D2_cpl0" after Tvr_D21: the couples seen 4 times or more, by decreasing
// count, then by decreasing code, as 32-character lines; "file_19" hands
// on the key of the next sort.
TEST_F(D2Test, RepeatedCouplesComeByDecreasingCountThenCode) {
    write_dicb(2000);
    std::vector<Phrase> phrases;
    int uce = 0;
    auto repeat = [&](std::vector<int> words, int times) {
        for (int i = 0; i < times; ++i) phrases.push_back({++uce, words});
    };
    repeat({5, 9, 5}, 4);     // 5-9 (10009) and 9-5 (18005) four times each
    repeat({1, 2000}, 6);     // a second word numbered 2000 (4000)
    repeat({2000, 2000}, 4);  // 4002000
    repeat({7, 8}, 3);        // three times: not repeated
    write_couples(phrases);
    ASSERT_EQ(run("D21"), 0) << box.verif();

    const std::vector<std::string> expected{tvr::padded("   6   FA0", 32), tvr::padded("   43D10D0", 32),
                                            tvr::padded("   4  4655", 32), tvr::padded("   4  2719", 32)};
    EXPECT_EQ(lines("D2_cpl0"), expected);
    EXPECT_EQ(box.read_lines("file_19"), std::vector<std::string>{"D2_sccr"});
    const std::string trace = box.read_file("TVR_t_essai.pl");
    EXPECT_NE(trace.find(d2test::cp("$D21     4 Nbre de cples répétés :\r\n")), std::string::npos);
    EXPECT_NE(trace.find("$D22     3 Seuil retenu          :\r\n"), std::string::npos);
}

TEST_F(D2Test, CopyKeepsEveryCoupleWithoutSampling) {
    write_dicb(50);
    std::vector<Phrase> phrases;
    for (int u = 1; u <= 3; ++u) phrases.push_back({u, {1, 2, 3}});
    write_couples(phrases);
    ASSERT_EQ(run("D21"), 0) << box.verif();
    // Every record, the closing line too.
    EXPECT_EQ(lines("D2_cple"), box.read_lines(analysis("B1_cple")));
}

// A record of "B1_cple" that is no number stops the copy, naming the file,
// whether it stands in a chain that is kept or in the last one.
TEST_F(D2Test, AMalformedCoupleRecordStopsTheCopy) {
    write_dicb(50);
    write_couples({{1, {1, 2, 3}}});
    for (const char* bad : {"  20x03", "   - -1"}) {
        box.write_file(analysis("B1_cple"),
                       tvr::testing::crlf({"     -1", "   2003", bad, "   2004", "     -2", "   4001"}));
        EXPECT_NE(run("D21"), 0) << bad;
        EXPECT_NE(stop_message().find("B1_cple"), std::string::npos) << stop_message();
    }
}

// More couples listed than the table holds: whole chains are drawn with a
// seed that the count of couples fixes, so two runs at different times give
// the same copy, and the draws go on to the end of the file.
TEST_F(D2Test, SamplingIsRepeatableAndSpreadOverTheWholeFile) {
    write_dicb(100);
    std::vector<Phrase> phrases;
    std::mt19937 gen(3);
    std::uniform_int_distribution<int> word(1, 100);
    for (int u = 1; u <= 30000; ++u) {
        Phrase p{u, {}};
        for (int k = 0; k < 5; ++k) p.words.push_back(word(gen));
        phrases.push_back(p);
    }
    write_couples(phrases);  // 120 000 couples

    io::set_fixed_now(io::DateTime{{12, 3, 2026}, {14, 3, 7}});
    ASSERT_EQ(run("D21"), 0) << box.verif();
    const std::string first = box.read_file(analysis("D2_cple"));
    const std::string first_cpl0 = box.read_file(analysis("D2_cpl0"));
    io::set_fixed_now(io::DateTime{{13, 3, 2026}, {9, 51, 30}});
    ASSERT_EQ(run("D21"), 0) << box.verif();
    EXPECT_EQ(box.read_file(analysis("D2_cple")), first);
    EXPECT_EQ(box.read_file(analysis("D2_cpl0")), first_cpl0);
    io::set_fixed_now(std::nullopt);

    // Whole chains of four couples each, fewer than listed, at most 100 000.
    const std::vector<std::string> copy = lines("D2_cple");
    int couples = 0, chains = 0, in_chain = 0;
    for (const std::string& l : copy) {
        const int v = std::stoi(l);
        if (v > 0) {
            ++couples;
            ++in_chain;
            continue;
        }
        if (chains > 0) {
            EXPECT_EQ(in_chain, 4);
        }
        ++chains;
        in_chain = 0;
    }
    // Chains drawn up to the last u.c.e.; the trace holds the share kept.
    EXPECT_GT(couples, 50000);
    EXPECT_LT(couples, 110000);
    EXPECT_LT(chains, 30001);
    const int rate = (couples * 100 + 60000) / 120000;
    EXPECT_NE(box.read_file("TVR_t_essai.pl").find(io::format("(a,i6,a)", "$D28", rate, " ")), std::string::npos)
        << rate;
    int last_uce = 0;
    for (const std::string& l : copy)
        if (const int v = std::stoi(l); v < 0 && v != -99999) last_uce = -v;
    EXPECT_GT(last_uce, 29900);
    const std::string console = box.read_file("output_from_tavelor");
    EXPECT_NE(console.find("Sélection au hasard de"), std::string::npos);
}

}  // namespace
