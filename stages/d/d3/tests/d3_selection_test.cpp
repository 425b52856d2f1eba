// The choice of each class's words and u.c.e. and their co-occurrence
// table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stages/d/d3/selection.h"

namespace {

using d3::DicRow;
using d3::WordRule;

// Builds a dictionary row whose only non-zero class count is that of class 1, code 'A'. The
// default frequency of 50 is high enough not to matter in the tests on one class. The word may
// have at most 19 characters, since the padding length is an unsigned difference.
DicRow row(int line, char type, char best, int level, int count_in_a, int freq = 50, char key = 'x',
           std::string word = "mot") {
    DicRow r;
    r.line = line;
    r.freq = freq;
    r.type = type;
    r.best = best;
    r.level = level;
    r.key = key;
    r.word = word + std::string(19 - word.size(), ' ');
    r.counts.assign(62, 0);
    r.counts[0] = count_in_a;
    return r;
}

// The result is indexed by class, with entry 0 for all classes together, so five classes give six
// levels. A class left out is marked -1.
TEST(D3Classes, MinimumKeyLevels) {
    d3::D3Inputs in;
    in.classes = 5;
    in.class_uce = {10, 11, 2345, 999, 4000};
    const std::vector<int> levels = d3::class_levels(in, 1);
    // Class 0 takes D33; ten u.c.e. are too few; 2345 / 1000 + 1 = 3.
    EXPECT_EQ(levels, (std::vector<int>{1, -1, 1, 3, 1, 5}));
    // The parameter acts as a floor: 2345 u.c.e. would give 3 and are raised to 4, while 4000 give
    // 4000 / 1000 + 1 = 5 and keep it.
    EXPECT_EQ(d3::class_levels(in, 4), (std::vector<int>{4, -1, 4, 4, 4, 5}));
}

// A rule holds the class, the type of words, the minimum frequency and the minimum key level, both
// minimums inclusive: a count of 8 passes f = 8 and 7 does not. For class 0 the corpus frequency
// replaces the class count and the word's best class plays no part. Category M shuts out an "r"
// word but not an "a" word.
TEST(D3Words, RowsTaken) {
    struct Case {
        const char* name;
        DicRow row;
        WordRule rule;
        bool taken;
    };
    const Case cases[] = {
        {"marked word of the class", row(5, 'a', 'A', 3, 8), {1, 'a', 8, 3}, true},
        {"another class's word", row(5, 'a', 'B', 3, 8), {1, 'a', 8, 3}, false},
        {"too rare in the class", row(5, 'a', 'A', 3, 7), {1, 'a', 8, 3}, false},
        {"key level too low", row(5, 'a', 'A', 2, 8), {1, 'a', 8, 3}, false},
        {"line 1500", row(1500, 'a', 'A', 3, 8), {1, 'a', 8, 3}, true},
        {"line 1501", row(1501, 'a', 'A', 3, 8), {1, 'a', 8, 3}, false},
        {"supplementary word under a", row(5, 'r', 'A', 3, 8), {1, 'a', 8, 3}, false},
        {"supplementary word under r", row(5, 'r', 'A', 3, 8), {1, 'r', 8, 3}, true},
        {"supplementary word under +", row(5, 'r', 'A', 3, 8), {1, '+', 8, 3}, true},
        {"analysed word under +", row(5, 'a', 'A', 3, 8), {1, '+', 8, 3}, true},
        {"analysed word under r", row(5, 'a', 'A', 3, 8), {1, 'r', 8, 3}, false},
        {"supplementary word of category M", row(5, 'r', 'A', 3, 8, 50, 'M'), {1, '+', 8, 3}, false},
        {"analysed word of category M", row(5, 'a', 'A', 3, 8, 50, 'M'), {1, 'a', 8, 3}, true},
        {"starred word", row(5, 's', 'A', 3, 8), {1, '+', 8, 3}, false},
        {"all classes: corpus frequency", row(5, 'a', ' ', 0, 0, 10), {0, 'a', 10, 0}, true},
        {"all classes: too rare", row(5, 'a', 'B', 4, 0, 9), {0, 'a', 10, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(d3::word_taken(c.row, c.rule), c.taken) << c.name;
}

// A label has 15 characters: class code, level digit, a blank and 12 columns of the word.
// "constitutionnel" is therefore cut to "constitution" and "chat" gets eight blanks.
TEST(D3Words, Labels) {
    EXPECT_EQ(d3::word_label(row(5, 'a', 'A', 3, 8, 50, 'x', "constitutionnel"), 1), "A3 constitution");
    EXPECT_EQ(d3::word_label(row(5, 'a', 'A', 7, 8, 50, 'x', "chat"), 1), "A7 chat        ");
    // In the pass over all classes, the word's own best class.
    EXPECT_EQ(d3::word_label(row(5, 'a', 'c', 2, 8, 50, 'x', "chat"), 0), "c2 chat        ");
}

// 101 eligible words with f = 7 and L = 3: f goes to 8, then L to 4.
TEST(D3Words, ThresholdsRiseFrequencyFirstThenLevel) {
    std::vector<DicRow> dic;
    for (int l = 1; l <= 101; ++l) dic.push_back(row(l, 'a', 'A', l <= 60 ? 3 : 4, 8));
    const d3::WordChoice w = d3::select_words(dic, {1, 'a', 7, 3}, d3::Out::off());
    EXPECT_EQ(w.f, 8);
    EXPECT_EQ(w.level, 4);
    ASSERT_EQ(w.rows.size(), 41u);
    EXPECT_EQ(w.rows.front(), 60);  // dictionary order
    EXPECT_EQ(w.labels.front(), "A4 mot         ");
}

TEST(D3Words, ThresholdsRiseByFiveAtLevelNine) {
    std::vector<DicRow> dic;
    for (int l = 1; l <= 120; ++l) dic.push_back(row(l, 'a', 'A', 9, l <= 100 ? 20 : 30));
    // f = 8, L = 9: 120 words; f = 13 and 18: still 120; f = 23: the 20 of count 30.
    const d3::WordChoice w = d3::select_words(dic, {1, 'a', 8, 9}, d3::Out::off());
    EXPECT_EQ(w.f, 23);
    // The level is already at its top, so only f moves, by five instead of one.
    EXPECT_EQ(w.level, 9);
    EXPECT_EQ(w.rows.size(), 20u);
}

// A hundred words is the most a choice may hold, and reaching it is not exceeding it: f stays at
// the 5 it was given.
TEST(D3Words, ExactlyOneHundredWordsAreKept) {
    std::vector<DicRow> dic;
    for (int l = 1; l <= 100; ++l) dic.push_back(row(l, 'a', 'A', 3, 8));
    const d3::WordChoice w = d3::select_words(dic, {1, 'a', 5, 3}, d3::Out::off());
    EXPECT_EQ(w.f, 5);
    EXPECT_EQ(w.rows.size(), 100u);
}

TEST(D3Words, AllClassesRaiseTheFrequencyByTwo) {
    // Frequencies 10 (60 words), 11 (50) and 13 (40): 150 words at f = 10,
    // then f = 12 keeps the 40 of frequency 13.
    std::vector<DicRow> dic;
    for (int l = 1; l <= 150; ++l) dic.push_back(row(l, 'a', 'A', 0, 0, l <= 60 ? 10 : l <= 110 ? 11 : 13));
    const d3::WordChoice w = d3::select_words(dic, {0, 'a', 10, 0}, d3::Out::off());
    EXPECT_EQ(w.f, 12);
    // In the pass over all classes the level is left alone and only the frequency rises.
    EXPECT_EQ(w.level, 0);
    EXPECT_EQ(w.rows.size(), 40u);
}

// A row holds the u.c.e., its class of origin, its new class and its value. Numbers 2 and 3
// changed class and belong to neither side's table; number 6 fails the starting threshold of 0
// with its value of -1. Class 0 ignores both classes but still applies the threshold, so only
// number 6 is missing there.
TEST(D3Uce, ClassOfOriginAndNewClassBoth) {
    const std::vector<d3::TuceRow> tuce = {{1, 1, 1, 0}, {2, 1, 2, 9}, {3, 2, 1, 9},
                                           {4, 1, 1, 3}, {5, 0, 1, 5}, {6, 1, 1, -1}};
    EXPECT_EQ(d3::select_uce(tuce, 1).uces, (std::vector<int>{1, 4}));
    EXPECT_EQ(d3::select_uce(tuce, 1).threshold, 0);
    EXPECT_EQ(d3::select_uce(tuce, 0).uces, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(D3Uce, ThresholdRisesUntilAtMost1500) {
    struct Case {
        const char* name;
        int high, high_value, low, low_value;
        int threshold, taken;
    };
    // The threshold is inclusive. With 1000 u.c.e. of value 5 and 600 of value 2, thresholds 1 and
    // 2 still keep all 1600, and 3 leaves 1000. When 1501 share the value 4 no threshold can split
    // them, so it reaches 5 and the choice is empty.
    const Case cases[] = {
        {"1500 u.c.e.", 1000, 5, 500, 2, 0, 1500},
        {"1600 u.c.e.", 1000, 5, 600, 2, 3, 1000},
        {"1501 of one value", 0, 0, 1501, 4, 5, 0},
        {"1500 above a 1501st", 1500, 7, 1, 6, 7, 1500},
    };
    for (const Case& c : cases) {
        std::vector<d3::TuceRow> tuce;
        int u = 0;
        for (int i = 0; i < c.low; ++i) tuce.push_back({++u, 2, 2, c.low_value});
        for (int i = 0; i < c.high; ++i) tuce.push_back({++u, 2, 2, c.high_value});
        // Its high value would pass the thresholds of these cases, so counting it by mistake would
        // turn the 1500 of the first case into 1501 and raise the threshold.
        tuce.push_back({++u, 1, 1, 50});  // another class
        const d3::UceChoice choice = d3::select_uce(tuce, 2);
        EXPECT_EQ(choice.threshold, c.threshold) << c.name;
        EXPECT_EQ(static_cast<int>(choice.uces.size()), c.taken) << c.name;
    }
}

TEST(D3Table, CooccurrencesAndTheirDiagonal) {
    // Words of lines 2, 5, 7 and 1600 (beyond the selectable lines).
    std::vector<DicRow> dic = {row(2, 'a', 'A', 3, 9), row(5, 'a', 'A', 3, 9), row(7, 'a', 'A', 3, 9)};
    d3::WordChoice words;
    // Positions in dic, parallel to labels; the table's rows and columns follow this order.
    words.rows = {0, 1, 2};
    words.labels = {"A3 a", "A3 b", "A3 c"};
    d3::DonnTable donn;
    donn.add(1, std::vector<int>{2, 5});        // w1 and w2: T(1,1), T(1,2), T(2,1)
    donn.add(2, std::vector<int>{2, 4, 5, 7});  // w1, w2, w3
    donn.add(3, std::vector<int>{5});           // one word: nothing but its incidence
    donn.add(4, std::vector<int>{2, 5, 7});     // not selected
    donn.add(5, std::vector<int>{7, 1600});     // one selected word
    const d3::Cooccurrences co = d3::cooccurrences(donn, {1, 2, 3, 5}, dic, words);
    const auto& t = co.table.t;
    // The diagonal counts the u.c.e. in which a word is followed by another selected word. The
    // second word comes last in u.c.e. 1 and stands alone in u.c.e. 3, so only u.c.e. 2 gives it a
    // 1; the third is never followed and has 0.
    EXPECT_EQ(t[0], (std::vector<double>{2, 2, 1}));
    EXPECT_EQ(t[1], (std::vector<double>{2, 1, 1}));
    EXPECT_EQ(t[2], (std::vector<double>{1, 1, 0}));
    EXPECT_EQ(co.incidences, 2 + 3 + 1 + 1);
    EXPECT_EQ(co.table.labels, words.labels);
}

}  // namespace
