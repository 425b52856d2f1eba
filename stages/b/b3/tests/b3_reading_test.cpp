// Data reading and selection: the items, the table of ones and its limits.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "stages/common/testing/stage_testing.h"
#include "stages/b/b3/reading.h"
#include "stages/common/stop.h"

namespace {

using namespace b3;

DicRecord dic_line(int word, int freq, char type = 'a', const char* key = "    ") {
    DicRecord d;
    d.word = word;
    d.freq = freq;
    d.type = type;
    for (int p = 0; p < 4; ++p) d.key[p] = key[p];
    d.text = "mot" + std::to_string(word);
    d.text.resize(20, ' ');
    return d;
}

// A dictionary of n analysed words of frequency freq, then one
// supplementary and one starred word.
std::vector<DicRecord> dictionary(int n, int freq, const char* key = "    ") {
    std::vector<DicRecord> dic;
    for (int w = 1; w <= n; ++w) dic.push_back(dic_line(w, freq, 'a', key));
    dic.push_back(dic_line(n + 1, freq, 'r', key));
    dic.push_back(dic_line(n + 2, freq, 's', key));
    return dic;
}

DonnFile donn_of(int jma, const std::vector<std::vector<int>>& units) {
    DonnFile d;
    d.header_jma = jma;
    for (std::size_t i = 0; i < units.size(); ++i) d.add(static_cast<int>(i) + 1, units[i]);
    return d;
}

const ReadingOut quiet{Out::off(), kNoUnit, kNoUnit, {}};

TEST(Reading, Hasard) {
    struct Case {
        int m;
        float value;
    };
    const Case cases[] = {
        {0, 2.0f / 213486},
        {1, 64.0f / 213486},
        {106742, 1.0f},  // every residue at its largest
        {1762822, 2.0f * 2 * 6 * 10 * 8 * 11 / 213486},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(HASARD(c.m), c.value) << c.m;
}

TEST(Reading, KeyFilter) {
    struct Case {
        const char* field;
        bool on;
        int position;
        char c;
    };
    const Case cases[] = {
        {"   1", false, 4, '1'}, {"   a", true, 4, 'a'}, {"  b ", true, 3, 'b'},
        {"2   ", false, 1, '2'}, {"$   ", true, 1, '$'},
    };
    for (const Case& c : cases) {
        const KeyFilter k = key_filter(c.field);
        EXPECT_EQ(k.on, c.on) << c.field;
        EXPECT_EQ(k.position, c.position) << c.field;
        EXPECT_EQ(k.c, c.c) << c.field;
    }
    const KeyFilter blank = key_filter("$   ");
    EXPECT_TRUE(blank.matches({' ', 'x', 'y', 'z'}));
    EXPECT_FALSE(blank.matches({'$', 'x', 'y', 'z'}));
    EXPECT_TRUE(key_filter("  b ").matches({' ', ' ', 'b', ' '}));
}

TEST(Reading, ItemsAndUnits) {
    // Words 1-12 analysed; word 20 is beyond the window (frequency 3).
    std::vector<DicRecord> dic = dictionary(12, 10);
    dic.insert(dic.begin() + 5, dic_line(0, 99));  // a line without number is skipped
    dic[3].freq = 3;                               // word 4 below the minimum frequency
    std::vector<std::vector<int>> units;
    for (int u = 0; u < 12; ++u) units.push_back({u % 12 + 1, (u + 1) % 12 + 1, (u + 2) % 12 + 1, 13, 1600});
    units.push_back({5});        // one item: dropped
    units.push_back({4, 7});     // word 4 is no item: one item left, dropped
    units.push_back({2, 2, 9});  // duplicates count once
    B3Tables t;
    float c22 = 5;
    const ReadingSummary s = LECDO(dic, donn_of(12, units), "   1", 124, c22, t, quiet);
    EXPECT_EQ(t.item_word, (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(t.item_of_word[4], 0);
    EXPECT_EQ(t.item_of_word[5], 4);
    EXPECT_EQ(s.imax, 13);
    EXPECT_EQ(t.unit_no.back(), 15);
    EXPECT_EQ(t.ones.row(12).size(), 2u);
    EXPECT_EQ(s.readings, 1);
    EXPECT_EQ(s.thinned, 0);
    // Items in more than C22 = 5 units are analysed.
    for (std::size_t j = 0; j < t.item_word.size(); ++j)
        EXPECT_EQ(t.selected[j], t.item_weight[j] > 5 ? 1 : 0) << j;
    // The units of each item are counted over the units' lists.
    EXPECT_EQ(s.ones, t.ones.ones());
    EXPECT_EQ(t.ones.col_ptr.back(), t.ones.ones());
    for (int j = 0; j < t.ones.jmax; ++j) {
        int units_of_j = 0;
        for (int u = 0; u < t.ones.imax; ++u) units_of_j += t.ones.cell(u, j) ? 1 : 0;
        EXPECT_EQ(t.ones.col_ptr[j + 1] - t.ones.col_ptr[j], units_of_j) << j;
    }
}

TEST(Reading, RandomThinningIsDeterministic) {
    const std::vector<DicRecord> dic = dictionary(100, 20);
    std::vector<std::vector<int>> units;
    for (int u = 0; u < 50; ++u) units.push_back({u % 100 + 1, (u * 7) % 100 + 1, (u * 13) % 100 + 1});
    B3Tables t1, t2;
    float a = -3, b = -3;
    const ReadingSummary s1 = LECDO(dic, donn_of(100, units), "   1", 124, a, t1, quiet);
    const ReadingSummary s2 = LECDO(dic, donn_of(100, units), "   1", 124, b, t2, quiet);
    // The share drawn out reaches tstran = 0.3 (the 'r' line counts among
    // the forms kept).
    EXPECT_GE(static_cast<float>(s1.thinned) / s1.eligible, 0.3f);
    EXPECT_LT(t1.item_word.size(), 100u);
    EXPECT_EQ(a, 4.0f);
    EXPECT_EQ(t1.item_word, t2.item_word);
    EXPECT_EQ(s1.thinned, s2.thinned);
}

TEST(Reading, Stops) {
    std::vector<std::vector<int>> units;
    for (int u = 0; u < 8; ++u) units.push_back({u + 1, u + 2, u + 3});
    struct Case {
        const char* name;
        std::vector<DicRecord> dic;
        DonnFile donn;
        const char* field;
        float c22;
        const char* message;
    };
    // The files as step B leaves them: the stops on them name them, with
    // step B to run again (both are written there).
    const std::string folder = "/nonexistent/corpus/&&_0/";
    const std::string again = " ; relancez l'analyse depuis l'\xE9tape B";
    const auto read_from = [&](DonnFile d) {
        d.path = folder + "B2_donn.1";
        return d;
    };
    DonnFile too_many = read_from(donn_of(12, units));
    too_many.end = DonnFile::End::TooMany;
    DonnFile bad = read_from(donn_of(12, units));
    bad.end = DonnFile::End::Bad;
    const std::string beyond =
        "### B3: CDH1 : erreur 5 : " + folder + "B1_DICB et " + folder + "B2_donn.1" + again;
    const std::string unreadable = "### B3: CDH1 : erreur 8 : " + folder + "B2_donn.1" + again;
    const Case cases[] = {
        // With the key filter the supplementary line does not end the pass.
        {"word beyond jma", dictionary(12, 10, "   a"), read_from(donn_of(12, units)), "   a", 4,
         beyond.c_str()},
        {"too many records", dictionary(12, 10), too_many, "   1", 4, "### B3: CDH : Plus de 9999 u.c. !"},
        {"bad record", dictionary(12, 10), bad, "   1", 4, unreadable.c_str()},
        {"four units", dictionary(12, 10), donn_of(12, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}), "   1", 4,
         "### B3: Moins de quatre u.c. !"},
        // Before the bound the share to draw out (0.3 then 1.8) could never
        // be reached on forms that are not there: the reading looped.
        {"nothing to draw out", dictionary(12, 2), donn_of(12, units), "   1", -3,
         "### B3: LECDO : r\xE9"
         "duction du tableau impossible !"},
    };
    for (const Case& c : cases) {
        B3Tables t;
        float c22 = c.c22;
        const ReadingOut named{Out::off(), kNoUnit, kNoUnit, folder + "B1_DICB"};
        EXPECT_STAGE_STOP(LECDO(c.dic, c.donn, c.field, 124, c22, t, named), std::string_view(c.message),
                          "B3#")
            << c.name;
    }
}

TEST(Reading, ShareToDrawOutStaysBelowOne) {
    // C22 = -20 asks for a share of 1.8: the reading ends anyway, with at
    // least 90 % of the eligible forms drawn out.
    const std::vector<DicRecord> dic = dictionary(200, 20);
    std::vector<std::vector<int>> units;
    for (int u = 0; u < 400; ++u)
        units.push_back({u % 200 + 1, (u * 7) % 200 + 1, (u * 11) % 200 + 1, (u * 3) % 200 + 1});
    B3Tables t;
    float c22 = -20;
    // Few items are left: the table may be too small, but the reading ended.
    try {
        LECDO(dic, donn_of(200, units), "   1", 124, c22, t, quiet);
    } catch (const StageStop& s) {
        EXPECT_EQ(s.message(), "### B3: Moins de quatre u.c. !");
    }
    EXPECT_LE(t.item_word.size(), 25u);
}

// 9000 units of 34 words among 1400: 306000 ones. Ten common words, each
// in 2700 units, hold 27000 of them.
struct BigTable {
    std::vector<DicRecord> dic;
    DonnFile donn;
};
BigTable big_table(int common_freq_in_dic) {
    BigTable b;
    std::mt19937 gen(5);
    std::vector<int> freq(1401, 0);
    std::vector<std::vector<int>> units(9000);
    for (int u = 0; u < 9000; ++u) {
        for (int c = 1; c <= 10; ++c)
            if ((u * 7 + c) % 10 < 3) units[u].push_back(c);
        std::vector<char> used(1401, 0);
        while (units[u].size() < 34) {
            const int w = 11 + static_cast<int>(gen() % 1390);
            if (!used[w]) {
                used[w] = 1;
                units[u].push_back(w);
            }
        }
        for (int w : units[u]) ++freq[w];
    }
    for (int w = 1; w <= 1400; ++w) b.dic.push_back(dic_line(w, w <= 10 ? common_freq_in_dic : freq[w]));
    b.donn = donn_of(1400, units);
    return b;
}

TEST(Reading, ReductionBelowTheOnesLimit) {
    const BigTable b = big_table(2700);
    B3Tables t;
    float c22 = 4;
    const ReadingSummary s = LECDO(b.dic, b.donn, "   1", 124, c22, t, quiet);
    EXPECT_EQ(s.readings, 2);
    EXPECT_LE(s.ones, max_ones);
    // Each reduction also draws out a further fifth of the forms.
    EXPECT_GE(static_cast<float>(s.thinned) / s.eligible, 0.2f);
    EXPECT_EQ(t.item_of_word[1], 0);  // the common words left the window (wmax 2400)
    EXPECT_EQ(c22, 8.0f);
}

TEST(Reading, ReductionThatCannotReachTheLimitStops) {
    // The dictionary gives the common words a frequency far below their
    // presence: no window draws out enough weight.
    BigTable b = big_table(5);
    for (DicRecord& d : b.dic) d.freq = 5;
    B3Tables t;
    float c22 = 4;
    EXPECT_STAGE_STOP(LECDO(b.dic, b.donn, "   1", 124, c22, t, quiet),
                      std::string_view("### B3: LECDO : r\xE9"
                                       "duction du tableau impossible !"),
                      "B3#");
}

}  // namespace
