// The identifier rule and the records of "C2_TUCE.", continuation lines included.
#include "stages/common/class_results.h"
#include "stages/common/recio.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Checks which identifiers count as classifications, then writes class tables through unit 41 and
// reads them back. The head is read before the records, because the record reader is given it.
// Line counts pin the point where a record runs on to a second line, and the last test gives the
// reader a head it must refuse.
TEST(ClassResults, IdentifierNamesAClassificationByItsFirstDigit) {
    const struct {
        const char* id;
        bool classification;
    } cases[] = {{"121", true},      {"111", true},    {"9x", true}, {"0ab", false},
                 {"*topic_", false}, {"$sexe", false}, {"", false},  {" 121", false}};
    for (const auto& c : cases) EXPECT_EQ(tvr::is_classification_id(c.id), c.classification) << c.id;
}

// Builds the same record for writing and for comparing. The counts are keys + 1 values running 1,
// 2, 3 and so on, so a value lost or shifted at a line break shows up.
tvr::TuceRecord record_with(int keys, int uce) {
    tvr::TuceRecord r{uce, 1000 + uce, uce / 2, 1, keys, 37, {}};
    r.counts.resize(keys + 1);
    std::iota(r.counts.begin(), r.counts.end(), 1);
    return r;
}

TEST(ClassResults, TuceRecordsReadBackWhatWasWritten) {
    // 60 and 61 lie on the two sides of the line break, and 0 leaves a record with a single count.
    for (int keys : {0, 3, 60, 61, 62}) {
        tvr::testing::TempFolder tmp;
        const std::string path = tmp.path("C2_TUCE.121");
        tvr::TuceHead head{keys, 2, 99, std::string(keys, 'a'), std::vector<int>(keys + 1, 7)};
        io::open(41, path, io::Status::New);
        tvr::write_tuce_head(41, head);
        tvr::write_tuce_record(41, record_with(keys, 5));
        tvr::write_tuce_record(41, record_with(keys, 6));
        io::close(41);

        const std::string bytes = tmp.read("C2_TUCE.121");
        // Two records of 1 + K + 1 values after the five numbers: one line
        // each up to K = 60, two from K = 61.
        const int record_lines = keys + 2 > tvr::kTuceValuesPerLine ? 2 : 1;
        // The head takes three lines. With 60 keys the two records add one line each, 5 in all;
        // with 61 they add two each, 7 in all.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 3 + 2 * record_lines) << keys;

        io::open(41, path, io::Status::Old);
        tvr::TuceHead back;
        ASSERT_EQ(tvr::read_tuce_head(41, back), io::Rd::Ok) << keys;
        EXPECT_EQ(back.keys, keys);
        EXPECT_EQ(back.key_codes, head.key_codes);
        EXPECT_EQ(back.key_totals, head.key_totals);
        for (int uce : {5, 6}) {
            tvr::TuceRecord r;
            ASSERT_EQ(tvr::read_tuce_record(41, back, r), io::Rd::Ok) << keys;
            const tvr::TuceRecord want = record_with(keys, uce);
            EXPECT_EQ(r.uce, want.uce);
            EXPECT_EQ(r.uci_number, want.uci_number);
            EXPECT_EQ(r.new_class, want.new_class);
            EXPECT_EQ(r.value, want.value);
            EXPECT_EQ(r.counts, want.counts) << keys;
        }
        // A third read must meet the end of the file, which also shows that no continuation line
        // was left unread.
        tvr::TuceRecord r;
        EXPECT_EQ(tvr::read_tuce_record(41, back, r), io::Rd::End);
        io::close(41);
    }
}

// The head announces 63 keys, one more than the largest table written above. The reader reports
// this as a returned status.
TEST(ClassResults, HeadWithKeysOutOfRangeIsBad) {
    tvr::testing::TempFolder tmp;
    tmp.write("t", "          63           1           1\r\nab\r\n       1\r\n");
    io::open(41, tmp.path("t"), io::Status::Old);
    tvr::TuceHead head;
    EXPECT_EQ(tvr::read_tuce_head(41, head), io::Rd::Bad);
    io::close(41);
}

}  // namespace
