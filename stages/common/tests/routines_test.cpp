// The shared sort and numeric routines, on the cases that fix their rules.
#include "stages/common/routines.h"
#include "stages/common/stop.h"
#include "stages/common/testing/stage_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using tvr::S_TRI;

struct SortCase {
    const char* name;
    std::vector<std::string> keys;
    int first, last;
    bool ascending;
    std::vector<int> order;  // 0-based indexes
};

TEST(S_TRI, OrdersKeysOnTheCollatingAlphabet) {
    const SortCase cases[] = {
        // Equal keys (a key is padded with blanks) keep their index order.
        {"padded keys", {"b", "A", "a ", "a"}, 1, 2, true, {2, 3, 0, 1}},
        {"accented letter last", {"\xE9t\xE9", "zoo"}, 1, 3, true, {1, 0}},
        {"descending keeps others last", {"1", "9", "\xE9"}, 1, 1, false, {1, 0, 2}},
        {"blank, digits, letters", {"ab", "a", "a1", "aB"}, 1, 2, true, {1, 2, 0, 3}},
        {"signs after letters in their order", {"(", "*", "Z", "a", "&"}, 1, 1, true, {3, 2, 1, 4, 0}},
        {"apostrophe and underscore weigh 84", {"'", "_", ")"}, 1, 1, true, {2, 0, 1}},
        {"descending letters", {"a", "b", "_", "B"}, 1, 1, false, {3, 1, 0, 2}},
        {"only the positions asked", {"xb", "ya", "xa"}, 2, 2, true, {1, 2, 0}},
        {"first > last keeps the index order", {"b", "a"}, 2, 1, true, {0, 1}},
        {"positions beyond a key are blanks", {"abc", "ab", "a"}, 1, 3, true, {2, 1, 0}},
        {"no key", {}, 1, 10, true, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(S_TRI(std::span<const std::string>(c.keys), c.first, c.last, c.ascending), c.order)
            << c.name;
    }
}

TEST(S_TRI, SeesAKeyThroughItsFirstHundredCharacters) {
    std::vector<std::string> keys{std::string(100, 'a') + "b", std::string(100, 'a') + "a"};
    EXPECT_EQ(S_TRI(std::span<const std::string>(keys), 1, 101, true), (std::vector<int>{0, 1}));
    keys[0][99] = 'b';
    EXPECT_EQ(S_TRI(std::span<const std::string>(keys), 1, 101, true), (std::vector<int>{1, 0}));
}

TEST(S_TRI, WeightsFollowTheAlphabet) {
    EXPECT_EQ(tvr::collating_weight(' ', true), 1);
    EXPECT_EQ(tvr::collating_weight('0', true), 2);
    EXPECT_EQ(tvr::collating_weight('a', true), 12);
    EXPECT_EQ(tvr::collating_weight('A', true), 38);
    EXPECT_EQ(tvr::collating_weight('*', true), 64);
    EXPECT_EQ(tvr::collating_weight(')', true), 83);
    EXPECT_EQ(tvr::collating_weight(' ', false), 83);
    EXPECT_EQ(tvr::collating_weight(')', false), 1);
    EXPECT_EQ(tvr::collating_weight('\xE9', false), 84);
    EXPECT_EQ(tvr::collating_weight('\0', true), 84);
}

struct RetractCase {
    const char* name;
    int bound;
    std::vector<int> list;
    std::vector<int> result;
};

TEST(RETRACT, KeepsHighValuesThenTheDistinctLowOnesAscending) {
    const RetractCase cases[] = {
        {"mixed list", 3000, {5, 3200, 5, 2, 3100}, {3200, 3100, 2, 5}},
        {"repeats above 3000 kept", 3000, {3001, 1, 3001}, {3001, 3001, 1}},
        {"values above the bound are not collected", 4, {7, 3, 4, 1}, {1, 3, 4}},
        {"empty", 3000, {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> list = c.list;
        list.resize(list.size() + 2, -7);  // room that must stay untouched
        std::vector<int> marks(3000, 0);
        int count = static_cast<int>(c.list.size());
        tvr::RETRACT(c.bound, list, marks, count);
        EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + count), c.result) << c.name;
        EXPECT_EQ(list[c.list.size()], -7) << c.name;
        if (c.bound >= 3000) {
            EXPECT_EQ(std::count(marks.begin(), marks.end(), 0), 3000) << c.name;
        }
    }
    std::vector<int> v{9, 9, 4};
    tvr::RETRACT(3000, v);
    EXPECT_EQ(v, (std::vector<int>{4, 9}));
}

TEST(RETRACT, ShortAndLongListsComeOutAlike) {
    // A few distinct values are ordered by themselves, many by the marks:
    // both give the values above 3000 as they come, then the others once,
    // ascending.
    for (int distinct : {1, 63, 64, 65, 500, 1000}) {
        std::vector<int> list, high, low;
        for (int v = distinct; v >= 1; --v) {
            list.insert(list.end(), {v, 3000 + v, v});
            high.push_back(3000 + v);
            low.insert(low.begin(), v);
        }
        std::vector<int> expected = high;
        expected.insert(expected.end(), low.begin(), low.end());
        std::vector<int> marks(3000, 0);
        int count = static_cast<int>(list.size());
        tvr::RETRACT(3000, list, marks, count);
        EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + count), expected) << distinct;
        EXPECT_EQ(std::count(marks.begin(), marks.end(), 0), 3000) << distinct;
    }
}

TEST(RETRACT, LongListsKeepValuesAtEveryPlaceOfTheMarks) {
    // More distinct values than a short list holds, at the first and last
    // places of the marks, on both sides of every boundary of eight, and
    // bounds that end anywhere.
    std::vector<int> values{1, 2, 7, 8, 9, 15, 16, 17, 3200};
    for (int v = 2980; v <= 3000; ++v) values.push_back(v);
    for (int v = 100; v < 1700; v += 37) values.push_back(v);
    for (int bound : {3000, 2999, 2993, 1000, 9}) {
        std::vector<int> list;
        for (int v : values) list.insert(list.end(), {v, v});
        std::vector<int> expected{3200, 3200};
        std::vector<int> low;
        for (int v : values)
            if (v <= bound) low.push_back(v);
        std::sort(low.begin(), low.end());
        expected.insert(expected.end(), low.begin(), low.end());
        std::vector<int> marks(3000, 0);
        int count = static_cast<int>(list.size());
        tvr::RETRACT(bound, list, marks, count);
        EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + count), expected) << bound;
        if (bound == 3000) {
            EXPECT_EQ(std::count(marks.begin(), marks.end(), 0), 3000);
        }
    }
}

TEST(RETRACT, StopsOnTooManyValuesAndOnZero) {
    std::vector<int> marks(3000, 0);
    std::vector<int> big(3001, 1);
    int count = 3001;
    EXPECT_STAGE_STOP(tvr::RETRACT(3000, big, marks, count), "### RETRACT : nk > 3000", "SP#");
    std::vector<int> zero{4, 0};
    count = 2;
    EXPECT_STAGE_STOP(tvr::RETRACT(3000, zero, marks, count), "### RETRACT : ll = 0", "SP#");
    count = -3;
    tvr::RETRACT(3000, zero, marks, count);
    EXPECT_EQ(count, 0);
}

TEST(S_KHI2, SignedChiSquareOfATwoByTwoTable) {
    struct Case {
        float a, b, c, n, expected;
    };
    const Case cases[] = {
        {10, 20, 30, 100, 400.0f * 400.0f * 100.0f / 3360000.0f},
        {1, 20, 30, 100, -500.0f * 500.0f * 100.0f / 3360000.0f},
        {5, 0, 30, 100, 500.0f * 500.0f * 100.0f},  // a margin 0: den = 1
        {6, 20, 30, 100, 0.0f},                     // the cell at its expected count
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(tvr::S_KHI2(c.a, c.b, c.c, c.n), c.expected);
    float r = 0;
    tvr::S_KHI2(10, 20, 30, 100, r);
    EXPECT_NEAR(r, 4.7619f, 1e-4f);
    EXPECT_FLOAT_EQ(tvr::S_RATIO(6, 1, 2), 2.0f);
    EXPECT_FLOAT_EQ(tvr::S_REEL(2.5f), 2.5f);
}

TEST(trmM, DropsTheMarkerAndUpperCases) {
    struct Case {
        std::string word;
        int len;
        std::string result;
        int result_len;
    };
    const Case cases[] = {
        {"*voir", 5, "VOIR ", 4},
        {"*\xE9t\xE9"
         "a",
         5,
         "\xE9T\xE9"
         "A ",
         4},  // accented letters unchanged
        {"*a1-b    ", 5, "A1-B     ", 4},
        {"$x", 2, "X ", 1},
        {"*a", 3, "A  ", 2},  // a shorter word is padded to len first
    };
    for (const auto& c : cases) {
        std::string w = c.word;
        int len = c.len;
        tvr::trmM(w, len);
        EXPECT_EQ(w, c.result) << c.word;
        EXPECT_EQ(len, c.result_len) << c.word;
    }
    for (int bad : {1, 0, 33}) {
        std::string w(40, 'a');
        int len = bad;
        EXPECT_STAGE_STOP(tvr::trmM(w, len), "### Erreur dans trmM", "SP#") << bad;
    }
}

TEST(SmallRoutines, LengthsBlanksAndFills) {
    EXPECT_EQ(tvr::S_LONG("abc  ", 5), 3);
    EXPECT_EQ(tvr::S_LONG("a b  ", 5), 3);
    EXPECT_EQ(tvr::S_LONG("     ", 5), 0);
    EXPECT_EQ(tvr::S_LONG("abcdef", 2), 2);

    std::vector<std::string> texts{"ab", "cde", "f"};
    tvr::S_BLANC(std::span(texts), 2);
    EXPECT_EQ(texts, (std::vector<std::string>{"  ", "   ", "f"}));

    std::vector<int> v{1, 2, 3};
    tvr::S_RAZ1(std::span(v), 2);
    EXPECT_EQ(v, (std::vector<int>{0, 0, 3}));
    std::vector<float> f{1, 2, 3};
    tvr::S_INIT3(std::span(f), 3, 0.5f);
    EXPECT_EQ(f, (std::vector<float>{0.5f, 0.5f, 0.5f}));

    std::string s = "  ab c ";
    tvr::S_CADRE_G(s);
    EXPECT_EQ(s, "ab c   ");
}

TEST(RandomDraw, MinimalStandardGenerator) {
    std::int32_t seed = 1;
    EXPECT_FLOAT_EQ(tvr::random_draw(seed), 48271.0f / 2147483648.0f);
    EXPECT_EQ(seed, 48271);
    tvr::random_draw(seed);
    EXPECT_EQ(seed, 182605794);
    // A seed of 0 or less is first raised by 2^31 - 1.
    std::int32_t negative = -2147483646;  // raised to 1
    tvr::random_draw(negative);
    EXPECT_EQ(negative, 48271);
    // Every draw lies in (0, 1].
    std::int32_t s = 1280;
    for (int i = 0; i < 10000; ++i) {
        const float x = tvr::random_draw(s);
        ASSERT_GT(x, 0.0f);
        ASSERT_LE(x, 1.0f);
        ASSERT_GT(s, 0);
    }
}

}  // namespace
