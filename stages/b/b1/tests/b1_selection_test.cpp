// The selection's routines over tables in memory: the pass over the
// dictionary and its thresholds, the automatic u.c.e. length, the context
// filter's threshold and selection test, the screen line of a u.c.e.'s pairs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "stages/common/testing/stage_testing.h"
#include "stages/b/b1/bselec.h"
#include "stages/b/b1/bsort.h"
#include "stages/b/b1/filter.h"
#include "stages/common/datetime.h"
#include "stages/common/recio.h"
#include "stages/common/stop.h"
#include "stages/b/tests/b12_fixtures.h"
#include "tests/support/temp_folder.h"

namespace {

using b1::DicLine;

DicLine line(int number, int freq, char type, std::string key = "    ", std::string form = "") {
    if (form.empty()) form = "w" + std::to_string(number);
    return DicLine{number, freq, type, key, form};
}

b1::B1Line plan(int b12, int b13, int b14) {
    b1::B1Line b;
    b.b12 = b12;
    b.b13 = b13;
    b.b14 = b14;
    return b;
}

TEST(B1Dictionary, NumbersAnalysedThenSupplementaryThenStarredLines) {
    // In the sorted order: analysed words (a blank type counts as one), "r", "s".
    const std::vector<DicLine> dic = {line(7, 5, 'a'), line(3, 2, ' '), line(9, 1, 'a'),
                                      line(4, 6, 'r'), line(2, 3, 's'), line(8, 0, 's')};
    b1::B1Tables t;
    b1::B1Line b = plan(2, 9999, 1);
    b1::select_dictionary(t, dic, b);
    EXPECT_EQ(t.na, 2);  // 9 is below B12
    EXPECT_EQ(t.nr, 1);
    EXPECT_EQ(t.ns, 1);  // 8 has no occurrence
    EXPECT_EQ(t.nl, 4);
    EXPECT_EQ(t.line_of_word[7], 1);
    EXPECT_EQ(t.line_of_word[3], 2);
    EXPECT_EQ(t.line_of_word[4], 3);
    EXPECT_EQ(t.line_of_word[2], 4);
    EXPECT_EQ(t.line_of_word[9], 0);
    ASSERT_EQ(t.selected.size(), 4u);
    EXPECT_EQ(t.selected[3].number, 4);
    EXPECT_EQ(t.selected[3].form, "w2");
    EXPECT_FLOAT_EQ(t.filter.analysed_occ, 7.0f);
}

struct ThresholdCase {
    const char* name;
    std::function<std::vector<DicLine>()> dictionary;
    int b12, b13, b14;
    int final_b12, final_b14, na, nr, ns;
};

std::vector<DicLine> starred_1200() {
    // Frequencies 5 to 16; the 200 words of frequencies 5 and 6 must go.
    std::vector<DicLine> d{line(1, 50, 'a')};
    for (int i = 0; i < 1200; ++i) d.push_back(line(2 + i, 5 + i / 100, 's'));
    return d;
}
std::vector<DicLine> analysed_1500() {
    std::vector<DicLine> d;
    for (int i = 0; i < 1500; ++i) d.push_back(line(1 + i, 4 + i / 300, 'a'));  // 300 per frequency
    return d;
}
std::vector<DicLine> words_2100() {
    std::vector<DicLine> d;
    for (int i = 0; i < 1000; ++i) d.push_back(line(1 + i, 10, 'a'));
    for (int i = 0; i < 1100; ++i) d.push_back(line(1001 + i, 3 + i / 550, 'r'));
    return d;
}

const ThresholdCase kThresholds[] = {
    {"starred_words_raise_B14", starred_1200, 1, 9999, 5, 1, 7, 1, 0, 1000},
    {"analysed_words_raise_B12", analysed_1500, 4, 9999, 1, 5, 1, 1200, 0, 0},
    {"a_and_r_words_raise_B12", words_2100, 1, 9999, 1, 4, 1, 1000, 550, 0},
    {"frequency_above_B13_is_left_out",
     [] {
         return std::vector<DicLine>{line(1, 800, 'a', "    ", "grand"), line(2, 5, 'a')};
     },
     1, 500, 1, 1, 1, 1, 0, 0},
};

class B1Thresholds : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(B1Thresholds, AreRaisedUntilTheCountsFit) {
    const ThresholdCase& c = GetParam();
    b1::B1Tables t;
    b1::B1Line b = plan(c.b12, c.b13, c.b14);
    b1::select_dictionary(t, c.dictionary(), b);
    EXPECT_EQ(b.b12, c.final_b12);
    EXPECT_EQ(b.b14, c.final_b14);
    EXPECT_EQ(t.na, c.na);
    EXPECT_EQ(t.nr, c.nr);
    EXPECT_EQ(t.ns, c.ns);
    // The tables are those of the last pass alone: its lines numbered in
    // order, every other word without a line.
    ASSERT_EQ(t.selected.size(), static_cast<std::size_t>(t.nl));
    std::vector<int> expected_line(b1::max_word_number + 1, 0);
    for (std::size_t j = 0; j < t.selected.size(); ++j) {
        EXPECT_EQ(t.selected[j].number, static_cast<int>(j) + 1);
        if (t.selected[j].form.rfind('w', 0) == 0)
            expected_line[static_cast<std::size_t>(std::stoi(t.selected[j].form.substr(1)))] = static_cast<int>(j) + 1;
    }
    for (const DicLine& d : c.dictionary()) {
        if (d.form.rfind('w', 0) != 0) continue;
        EXPECT_EQ(t.line_of_word[static_cast<std::size_t>(d.number)], expected_line[static_cast<std::size_t>(d.number)])
            << "word " << d.number;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, B1Thresholds, ::testing::ValuesIn(kThresholds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(B1Dictionary, WordNumberAboveTenThousandStops) {
    b1::B1Tables t;
    b1::B1Line b = plan(1, 9999, 1);
    EXPECT_STAGE_STOP(b1::select_dictionary(t, {line(10001, 3, 'a')}, b),
                      "### B1: DICB : numéro mot > 10 000 !", "B1#");
}

TEST(B1AutomaticLength, ComesFromTheMeanOccurrencesPerSegment) {
    struct Case {
        std::optional<b1::StepACounts> counts;
        int b16;
    };
    const Case cases[] = {
        {b1::StepACounts{6000, 100}, 60},
        {std::nullopt, 30},                  // 300000 / 10000
        {b1::StepACounts{100, 10}, 20},      // raised from 10
        {b1::StepACounts{50000, 0}, 50000},  // segments brought to 1
    };
    for (const Case& c : cases) EXPECT_EQ(b1::automatic_b16(c.counts), c.b16);
}

// ------------------------------------------------------------ the filter

struct FilterCase {
    const char* name;
    char b11;
    int b18, b19;
    std::vector<DicLine> dictionary;
    int ist;
    const char* stop;
};

// Analysed words whose key zone holds "A" in column 2 make 12.5 % of the
// analysed occurrences.
std::vector<DicLine> share_12_5() {
    return {line(1, 10, 'a', " A  "), line(2, 30, 'a', " B  "), line(3, 40, 'a'), line(4, 5, 's', " B  ")};
}

const FilterCase kFilters[] = {
    {"no_filter", '0', 1, 0, share_12_5(), 0, nullptr},
    {"key_letter_without_threshold", 'A', 2, 0, share_12_5(), 0,
     "### B1: Valeurs de B11 et B19 incompatibles!"},
    {"threshold_above_99_is_none", '0', 1, 150, share_12_5(), 0, nullptr},
    {"negative_threshold_is_none", '0', 1, -3, share_12_5(), 0, nullptr},
    {"share_times_small_threshold", 'A', 2, 5, share_12_5(), 62, nullptr},
    {"threshold_of_ten_or_more_as_given", 'A', 2, 40, share_12_5(), 40, nullptr},
    {"share_times_threshold_above_100", 'A', 2, 9, share_12_5(), 0,
     "### B1: la valeur de B19 est trop grande!"},
    {"starred_key_gives_the_count_rule",
     'S',
     1,
     1,
     {line(1, 10, 'a'), line(2, 5, 's', "S   "), line(3, 5, 's', "T   ")},
     -1,
     nullptr},
    {"key_on_analysed_and_starred_words",
     'A',
     1,
     1,
     {line(1, 10, 'a', "A   "), line(2, 5, 's', "A   ")},
     0,
     "### B1: Erreur dans la clé du filtre !"},
    {"position_outside_the_key_zone", 'A', 7, 30, share_12_5(), 30, nullptr},
};

class B1Filter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(B1Filter, GivesTheThresholdOfTheSelectionTest) {
    const FilterCase& c = GetParam();
    b1::B1Tables t;
    b1::B1Line b = plan(1, 9999, 1);
    b.b11 = c.b11;
    b.b18 = c.b18;
    b.b19 = c.b19;
    auto select = [&] {
        b1::filter_modes(t.filter, b);
        b1::check_filter(t.filter);
        b1::select_dictionary(t, c.dictionary, b);
        b1::filter_threshold(t.filter, io::Console);
    };
    if (c.stop) {
        EXPECT_STAGE_STOP(select(), b12test::cp(c.stop), "B1#");
        return;
    }
    EXPECT_NO_THROW(select());
    EXPECT_EQ(t.filter.ist, c.ist);
}

INSTANTIATE_TEST_SUITE_P(Cases, B1Filter, ::testing::ValuesIn(kFilters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(B1Filter, SelectionTestFollowsTheRuleOfTheThreshold) {
    struct Case {
        int ist, sum, fa;
        bool selected;
    };
    const Case cases[] = {
        {0, 0, 0, true},    // no filter
        {62, 5, 8, true},   // 62 %
        {62, 4, 8, false},  // 50 %
        {62, 0, 0, false},  // no analysed word: not selected
        {-1, 1, 0, true},   // one marked item
        {-2, 1, 9, false},
    };
    for (const Case& c : cases) {
        b1::Filter f;
        f.ist = c.ist;
        EXPECT_EQ(b1::filter_selects(f, c.sum, c.fa), c.selected) << c.ist << " " << c.sum << " " << c.fa;
    }
}

class B1Random : public ::testing::Test {
protected:
    void TearDown() override { io::set_fixed_now(std::nullopt); }
};

TEST_F(B1Random, SeedComesFromTheTimeOfDayAndDrawsRepeat) {
    io::set_fixed_now(io::DateTime{{1, 1, 2026}, {10, 25, 30}});
    b1::B1Line b;
    b.b11 = '0';
    b.b19 = 50;
    b1::Filter f;
    b1::filter_modes(f, b);
    ASSERT_TRUE(f.random);
    b1::calibrate(f);
    EXPECT_EQ(f.seed, 1280);
    EXPECT_GT(f.b19, 40);
    EXPECT_LT(f.b19, 60);
    b1::filter_threshold(f, io::Console);
    std::vector<bool> first, second;
    b1::Filter g = f;
    for (int i = 0; i < 200; ++i) first.push_back(b1::filter_selects(f, 0, 3));
    for (int i = 0; i < 200; ++i) second.push_back(b1::filter_selects(g, 0, 3));
    EXPECT_EQ(first, second);
    const auto kept = std::count(first.begin(), first.end(), true);
    EXPECT_GT(kept, 60);
    EXPECT_LT(kept, 140);
}

TEST_F(B1Random, LevelBeyondTheDrawsGivesTheThresholdBack) {
    io::set_fixed_now(io::DateTime{{1, 1, 2026}, {8, 0, 0}});
    b1::B1Line b;
    b.b19 = 90;  // no level up to 100 gathers 9000 draws
    b1::Filter f;
    b1::filter_modes(f, b);
    b1::calibrate(f);
    EXPECT_EQ(f.b19, 90);  // 9000 x 101 / 10000
}

}  // namespace

// ------------------------------------------------- the screen line of pairs

// What the screen (standard output) receives while `write` runs.
std::string screen_of(const std::function<void()>& write) {
    tvr::testing::TempFolder tmp;
    // What earlier writes left buffered on the console goes out before the
    // screen is taken: a screen line sends the console's buffer first.
    io::flush(io::Console);
    io::flush(io::Terminal);
    std::fflush(stdout);
    const int saved = ::dup(1);
    const int fd = ::open(tmp.path("screen").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    ::close(fd);
    write();
    io::flush(io::Terminal);
    ::dup2(saved, 1);
    ::close(saved);
    return tmp.read("screen");
}

class B1PairsLine : public ::testing::TestWithParam<io::ListStyle> {
protected:
    void SetUp() override {
        style_ = io::list_style();
        io::set_list_style(GetParam());
    }
    void TearDown() override { io::set_list_style(style_); }
    io::ListStyle style_ = io::ListStyle::Columns12;
};

// The line of each selected u.c.e. with pairs is the list write of its
// negated number, byte for byte, in either style of the list write.
TEST_P(B1PairsLine, IsTheListWriteOfTheNegatedUceNumber) {
    for (int before : {0, 8, 9998, 123455}) {
        b1::B1Tables t;
        t.write_files = false;
        t.na = 2;
        t.is[10] = 1;
        t.is[11] = 2;
        t.counters.selected = before;
        b1::Uce u;
        u.items = {10, 11, 7};
        const std::string got = screen_of([&] { b1::BSORT(t, u, b1::Mode::UciEnd, 7, 20); });
        const std::string want =
            screen_of([&] { io::write_list(io::Terminal, "proc. BSORT -nuce=", -(before + 1)); });
        EXPECT_NE(want.find(" proc. BSORT -nuce="), std::string::npos);
        EXPECT_EQ(got, want) << "u.c.e. " << before + 1;
        EXPECT_EQ(t.counters.pairs, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, B1PairsLine, ::testing::Values(io::ListStyle::Columns12, io::ListStyle::Wrap80));
