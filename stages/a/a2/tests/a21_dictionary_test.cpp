// Dictionary of forms: words of the coded segments, separators, starred
// records, the initial dictionary and the frequency classes.
#include <gtest/gtest.h>

#include "stages/a/a2/a21_dictionary.h"
#include "stages/common/testing/stage_testing.h"
#include "stages/a/a2/a2_record.h"
#include "stages/a/a2/tests/a2_fixtures.h"

namespace {

std::vector<int> read(a21::A21Tables& t, const std::string& field, const std::string& text_utf8,
                      bool* starred = nullptr, long* uci = nullptr) {
    a21::RecordNumbers n;
    a21::read_record(t, field, tvr::testing::cp_lines({text_utf8})[0], n);
    if (starred) *starred = n.starred;
    if (uci) *uci = n.uci;
    return n.numbers;
}

std::string form_of(const a21::A21Tables& t, int e) { return std::string(a2::trim_right(t.form(e))); }

TEST(ReadRecord, SeparatorsComeOffTheEndsOfWords) {
    a21::A21Tables t;
    a21::init_separators(t);
    // "£" ends a corpus line: a full stop before it is taken off as well,
    // but only the number of "£" goes to "A2_num".
    EXPECT_EQ(read(t, "    1", "les chats dorment.£"), (std::vector<int>{10, 11, 12, 8}));
    EXPECT_EQ(form_of(t, 12), "dorment");
    EXPECT_EQ(t.frequencies[7], 1);
    EXPECT_EQ(t.frequencies[8], 1);
    // "!" is no end-of-line mark: only it comes off "?!".
    EXPECT_EQ(read(t, "    2", "?! les"), (std::vector<int>{13, 5, 10}));
    EXPECT_EQ(form_of(t, 13), "?");
    // A word made of separators only gives no number.
    EXPECT_EQ(read(t, "    3", ", ?£ les"), (std::vector<int>{10}));
    EXPECT_EQ(t.frequencies[2], 1);
    EXPECT_EQ(t.frequencies[4], 1);
    EXPECT_EQ(t.frequencies[8], 2);
    EXPECT_EQ(t.frequencies[10], 3);
    EXPECT_EQ(t.occurrences, 6);
    EXPECT_EQ(t.distinct, 4);
}

TEST(ReadRecord, LongWordsAreCutAt29CharactersAndAMark) {
    a21::A21Tables t;
    a21::init_separators(t);
    std::string w30(30, 'a'), w31 = std::string(30, 'b') + "c", w31dot = std::string(30, 'd') + ".";
    EXPECT_EQ(read(t, "    1", w30 + " " + w31 + " " + w31dot), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(form_of(t, 10), w30);
    EXPECT_EQ(form_of(t, 11), std::string(29, 'b') + "<");
    EXPECT_EQ(t.lengths[11], 30);
    EXPECT_EQ(form_of(t, 12), std::string(29, 'd') + "<");  // the cut comes before the separator test
    EXPECT_EQ(t.frequencies[7], 0);
}

TEST(ReadRecord, StarredRecordsGiveTheUnitNumberAndStarredWords) {
    a21::A21Tables t;
    a21::init_separators(t);
    bool starred = false;
    long uci = 0;
    EXPECT_EQ(read(t, "**** ", "0007  *sexe_1 *age_2", &starred, &uci), (std::vector<int>{10, 11}));
    EXPECT_TRUE(starred);
    EXPECT_EQ(uci, 7);
    EXPECT_EQ(form_of(t, 10), "*sexe_1");
    EXPECT_EQ(t.occurrences, 0);
    EXPECT_EQ(t.distinct, 0);
    // A word met first in a starred record is not a distinct form later.
    read(t, "**** ", "0008  *sexe_1 mot");
    EXPECT_EQ(read(t, "    1", "mot chat"), (std::vector<int>{12, 13}));
    EXPECT_EQ(t.frequencies[10], 2);
    EXPECT_EQ(t.frequencies[12], 2);
    EXPECT_EQ(t.occurrences, 2);
    EXPECT_EQ(t.distinct, 1);
    // A text record holding " *" is a starred record.
    EXPECT_STAGE_STOP(read(t, "    2", "mot *mot"), "### A21 : Erreur dans une ligne étoilée !", "A21#");
}

TEST(ReadRecord, AWordJoinedToTheUnitNumberStaysOutOfTheForms) {
    // "**** a *b" and "12 a *b" in the corpus: the segmentation joins the
    // word without "*" to the unit's number.
    struct Case {
        const char* text;
        long uci;
    };
    const Case cases[] = {
        {"0007_a  *b", 7},  {"12_a  *b", 12}, {"12_3  *b", 12}, {"0002_abcdefghijkl  *b", 2},
        {"12_a_c  *b", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        a21::A21Tables t;
        a21::init_separators(t);
        bool starred = false;
        long uci = 0;
        EXPECT_EQ(read(t, "**** ", c.text, &starred, &uci), (std::vector<int>{10}));
        EXPECT_TRUE(starred);
        EXPECT_EQ(uci, c.uci);
        EXPECT_EQ(form_of(t, 10), "*b");
        EXPECT_EQ(t.entries, 10);
    }
}

TEST(ReadRecord, StopsOnBadStarredRecordsAndWordsThatFillTheField) {
    a21::A21Tables t;
    a21::init_separators(t);
    EXPECT_STAGE_STOP(read(t, "**** ", "00x7  *a"), "### A21 : Erreur dans une ligne étoilée !", "A21#");
    EXPECT_STAGE_STOP(read(t, "**** ", "0000  *a"), "### A21: Erreur dans le numéro d'uci !", "A21#");
    // Only what stands before a joined word is the number.
    EXPECT_STAGE_STOP(read(t, "**** ", "x7_a  *b"), "### A21 : Erreur dans une ligne étoilée !", "A21#");
    EXPECT_STAGE_STOP(read(t, "**** ", "_a  *b"), "### A21: Erreur dans le numéro d'uci !", "A21#");
    EXPECT_STAGE_STOP(read(t, "**** ", "0_a  *b"), "### A21: Erreur dans le numéro d'uci !", "A21#");
    EXPECT_STAGE_STOP(read(t, "    1", std::string(250, ' ') + "mot456"),
                      "### A2: Erreur dans la définition du mot", "A21#");
    EXPECT_NO_THROW(read(t, "    1", std::string(249, ' ') + "mot45"););
}

TEST(ReadRecord, AFullTableDropsNewFormsButCountsTheirOccurrences) {
    a21::A21Tables t;
    a21::init_separators(t);
    read(t, "    1", "les");
    t.entries = a21::kMaxEntries;
    EXPECT_EQ(read(t, "    2", "chats les."), (std::vector<int>{10, 7}));
    EXPECT_EQ(t.occurrences, 3);
    EXPECT_EQ(t.entries, a21::kMaxEntries);
}

TEST(ReadRecord, ManyFormsUpToAFullTable) {
    // Enough forms for the index to grow several times, then for the table
    // to fill: every form keeps its entry, and the forms beyond the last
    // entry are dropped.
    a21::A21Tables t;
    a21::init_separators(t);
    auto word = [](int i) { return "f" + std::to_string(i); };
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 49992; i += 4)
            read(t, "    1", word(i) + " " + word(i + 1) + " " + word(i + 2) + " " + word(i + 3));
    EXPECT_EQ(t.entries, a21::kMaxEntries);
    for (int i : {0, 1, 4095, 4096, 30000, 49989}) {
        std::string form = a2::pad(word(i), a21::kFormWidth);
        const int len = static_cast<int>(word(i).size());
        EXPECT_EQ(a21::find_form(t, form, len), 10 + i) << word(i);
        EXPECT_EQ(t.frequencies[10 + i], 2) << word(i);
        EXPECT_EQ(a21::find_form(t, form, len + 1), 0);
    }
    EXPECT_EQ(a21::find_form(t, a2::pad(word(49990), a21::kFormWidth), 6), 0);
    EXPECT_EQ(t.distinct, a21::kMaxEntries - 9);
    EXPECT_EQ(t.occurrences, 2 * 49992);
}

TEST(CloseEntries, HexadecimalRecordsCappedFrequenciesAndTheHistogram) {
    a21::A21Tables t;
    a21::init_separators(t);
    read(t, "**** ", "0001  *a_1");
    read(t, "    1", "le chat le.");
    t.frequencies[12] = 70000;  // "chat"
    t.frequencies[10] = 90000;  // "*a_1": no histogram, but the maximum
    a21::Closing c = a21::close_entries(t, false, 10);
    ASSERT_EQ(c.records.size(), 12u);
    EXPECT_EQ(c.records[0], "   1   0P_/ ");
    EXPECT_EQ(c.records[6], "   7   1P_. ");
    EXPECT_EQ(c.records[9], "   AFDE8*a_1");
    EXPECT_EQ(c.records[10], "   B   2le");
    EXPECT_EQ(c.records[11], "   CFDE8chat");
    EXPECT_EQ(c.maximum, 90000);
    EXPECT_EQ(c.histogram[2], 1);
    EXPECT_EQ(c.histogram[1], 0);
    EXPECT_EQ(t.frequencies[12], 65000);
}

TEST(Dicin, ItsFormsComeFirstAndItsRecordsAreCopied) {
    a21::A21Tables t;
    a21::init_separators(t);
    // "A2_DICO" layout: the form from column 37.
    auto rec = [](int n, int f, char type, char key, const std::string& form) {
        return std::string(a2::trim_right(a2test::dico_line(n, f, type, key, form, form)));
    };
    std::vector<std::string> dicin = {
        rec(1, 5, 'r', '4', "le"),    rec(2, 3, ' ', '5', "chat"),
        rec(3, 3, ' ', '5', "le"),  // repeated: skipped
        rec(4, 1, 's', ' ', "*x"),  // ends the list
        rec(5, 1, ' ', '5', "chien"),
    };
    std::vector<std::string> copied = a21::L_DICIN(t, dicin);
    EXPECT_EQ(copied, (std::vector<std::string>{"   10" + dicin[0].substr(5), "   11" + dicin[1].substr(5)}));
    EXPECT_EQ(t.entries, 11);
    EXPECT_STAGE_STOP(a21::L_DICIN(t, {"    1    1    5 x"}), "### A2:L_DICIN:Erreur / définition du mot",
                      "A21#");

    std::fill(t.frequencies.begin(), t.frequencies.end(), 0);
    read(t, "**** ", "0001  *a_1");
    read(t, "    1", "le chien.");
    a21::Closing c = a21::close_entries(t, true, 12);
    ASSERT_EQ(c.records.size(), 11u);
    EXPECT_EQ(c.records[6], "    7    1z     " + a2::pad("P_.", 20) + "P_. ");
    EXPECT_EQ(c.records[9], "   12    1s     " + a2::pad("*a_1", 20) + "*a_1");
    EXPECT_EQ(c.records[10], "   13    1w   U " + a2::pad("chien", 20) + "chien");
    EXPECT_EQ(c.histogram[1], 2);  // "le" and "chien"; "chat" of frequency 0 is not counted
}

TEST(FrequencyClasses, OneStepPerFrequencyAndTheStopBelowElevenOccurrences) {
    a21::Closing c;
    c.histogram.assign(a21::kHistogram + 1, 0);
    c.histogram[1] = 60;  // 60 hapax
    c.histogram[2] = 5;
    c.histogram[10] = 3;
    c.maximum = 10;
    long cumulated = 0;
    // 100 occurrences, step 10: the hapax mass passes the threshold at once,
    // and the threshold moves one step per frequency, so classes open on
    // the consecutive frequencies 2 to 6 before 10.
    auto classes = a21::frequency_classes(c, 100, 68, cumulated);
    std::vector<long> frequencies;
    for (const auto& k : classes) frequencies.push_back(k.frequency);
    EXPECT_EQ(frequencies, (std::vector<long>{1, 2, 3, 4, 5, 6, 10}));
    EXPECT_EQ(classes[0].occurrences, 60);
    EXPECT_FLOAT_EQ(classes[0].percent_occurrences, 60.0f);
    EXPECT_EQ(classes[2].forms, 65);
    EXPECT_NEAR(classes[2].percent_forms, 95.59f, 0.01f);
    EXPECT_EQ(classes[6].number, 7);
    EXPECT_EQ(cumulated, 100);
    EXPECT_EQ(a21::mean_frequency(100, 68), 1);
    EXPECT_EQ(a21::mean_frequency(100, 0), 0);
}

TEST(TypeRed, ReductionTypeFromZeroToThree) {
    EXPECT_EQ(a21::TYPE_RED("     3   0"), 3);
    EXPECT_EQ(a21::TYPE_RED("     0"), 0);
    EXPECT_STAGE_STOP(a21::TYPE_RED("     4   0"), "### A2: Erreur dans la valeur du paramètre A21 !",
                      "A21#");
    EXPECT_STAGE_STOP(a21::TYPE_RED("    -1"), "### A2: Erreur dans la valeur du paramètre A21 !", "A21#");
}

}  // namespace
