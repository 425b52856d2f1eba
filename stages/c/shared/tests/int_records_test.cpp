// The integer records read and written straight in a unit's buffer: the
// same values, outcomes, stops and bytes as the layout engine, whatever the
// record holds.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "stages/c/shared/int_records.h"
#include "stages/common/class_results.h"
#include "stages/common/recio.h"
#include "tests/support/temp_folder.h"

namespace {

namespace ir = tvr::int_records;

// Reading tests open one file on both units, so that each keeps its own position, then step
// through it in parallel and compare outcome and values record by record. Writing tests give each
// unit its own file and compare the finished files byte for byte. The direct side goes through
// int_records, with its fallback to the layout where the test covers it, and the engine side gives
// the expected result.
constexpr int kDirect = 41;  // read through int_records
constexpr int kEngine = 42;  // the same file read through the layout

// Records of every kind the engine tells apart: usual ones, blanks inside a
// field, signs, a tab, letters, short and empty records, a value beyond 32
// bits.
const std::vector<std::string> kRecords = {
    "   1   2  95   6  19  48  76  77 121 131 134 161 203 224 292 300 302 327 335 389",
    "  -1  +2 1 2   -   1- 0",
    "12",
    "",
    "   3\t  4",
    "   5   x",
    "  12 9999999999",
    "   4   5   6   7   8   9  10  11  12  13  14  15  16  17  18  19  20  21  22  23  24  25",
    "   7",
};

// Every record gets its own line end, the last included, so an empty string becomes an empty
// record: "12" then "" gives "12\r\n\r\n".
std::string file_of(const std::vector<std::string>& records) {
    std::string file;
    for (const std::string& r : records) file += r + "\r\n";
    return file;
}

TEST(IntRecords, PlainFieldsOfFourColumnsReadAsReadFieldReadsThem) {
    // Every field of 4 characters drawn from blanks, digits, signs and
    // others: a field taken at once has read_field's value, and every field
    // of blanks then digits is taken.
    const std::string chars = " 059-+x\t";
    int taken = 0;
    for (char a : chars)
        for (char b : chars)
            for (char c : chars)
                for (char d : chars) {
                    const std::string f{a, b, c, d};
                    const std::size_t first = f.find_first_not_of(' ');
                    // All blanks count as plain and read 0. Otherwise only digits may follow the
                    // first non-blank: " 0 5" is refused for the blank in column 3, though
                    // read_field can read it.
                    const bool plain = first == std::string::npos ||
                                       f.find_first_not_of("0123456789", first) == std::string::npos;
                    // The two start values differ, so a reader that returned true without storing
                    // a value would fail the comparison.
                    int fast = -1, slow = -2;
                    const bool took = ir::read_plain_field4(f.data(), fast);
                    EXPECT_EQ(took, plain) << '"' << f << '"';
                    if (!took) continue;
                    ++taken;
                    ASSERT_TRUE(ir::read_field(f, 0, 4, slow)) << '"' << f << '"';
                    EXPECT_EQ(fast, slow) << '"' << f << '"';
                }
    // With three digits to draw from, 0 to 4 digits after the leading blanks give 3^0 + 3^1 + 3^2
    // + 3^3 + 3^4 = 121 fields.
    EXPECT_EQ(taken, 1 + 3 + 9 + 27 + 81);
}

TEST(IntRecords, FourColumnFieldsReadAsTheLayoutReadsThem) {
    tvr::testing::TempFolder tmp;
    const ir::IntLayout layout{"(20I4)", 4};
    tmp.write("f", file_of(kRecords));
    io::open(kDirect, tmp.path("f"), io::Status::Old);
    io::open(kEngine, tmp.path("f"), io::Status::Old);
    for (std::size_t r = 0; r <= kRecords.size(); ++r) {
        // Fresh zeros keep one record's values out of the next. The arrays are compared after a
        // Bad too: on "   5   x" the direct path has already stored 5 when it gives the record
        // back, and the layout's read must still leave what the engine alone leaves.
        std::array<int, 20> direct{}, engine{};
        const io::Rd rd = ir::try_read_i4(kDirect, layout, direct);
        const io::Rd re = io::try_read(kEngine, layout.text, std::span(engine));
        // This stops the test, because after differing outcomes the units may stand at different
        // records and later comparisons would mean nothing.
        ASSERT_EQ(rd, re) << "record " << r;
        EXPECT_EQ(direct, engine) << "record " << r;
    }
    io::close(kDirect);
    io::close(kEngine);
}

TEST(IntRecords, TwentyFieldsReadAsTheLayoutReadsThem) {
    tvr::testing::TempFolder tmp;
    // Width 5 cuts the same records elsewhere: the fourth field of the first one becomes "6  19",
    // which reads 619 because blanks are ignored.
    for (const ir::IntLayout layout : {ir::IntLayout{"(20I4)", 4}, ir::IntLayout{"(20I5)", 5}}) {
        tmp.write("f", file_of(kRecords));
        io::open(kDirect, tmp.path("f"), io::Status::Old);
        io::open(kEngine, tmp.path("f"), io::Status::Old);
        for (std::size_t r = 0; r <= kRecords.size(); ++r) {
            std::array<int, 20> direct{}, engine{};
            const io::Rd rd = ir::try_read(kDirect, layout, direct);
            const io::Rd re = io::try_read(kEngine, layout.text, std::span(engine));
            ASSERT_EQ(rd, re) << layout.text << " record " << r;
            EXPECT_EQ(direct, engine) << layout.text << " record " << r;
        }
        io::close(kDirect);
        io::close(kEngine);
    }
}

// take() leaves a record it cannot read whole for the caller's own read.
TEST(IntRecords, AMalformedRecordIsGivenBack) {
    tvr::testing::TempFolder tmp;
    tmp.write("f", file_of({"   1   2", "   3   x", "   5   6"}));
    io::open(kDirect, tmp.path("f"), io::Status::Old);
    std::array<int, 2> v{};
    EXPECT_EQ(ir::take(kDirect, {"(2I4)", 4}, v), io::Rd::Ok);
    EXPECT_EQ(v, (std::array<int, 2>{1, 2}));
    // The first field, 3, is already in v when the second fails, so v holds nothing to rely on
    // after Bad.
    EXPECT_EQ(ir::take(kDirect, {"(2I4)", 4}, v), io::Rd::Bad);
    std::string again;
    // Reading the whole line shows that the unit was moved back to the start of the refused
    // record; without that step this would return "   5   6".
    io::read(kDirect, "(a)", again);
    EXPECT_EQ(again, "   3   x");
    // Both ways of reading share the unit's position, so take() goes on after the record the
    // layout has just read.
    EXPECT_EQ(ir::take(kDirect, {"(2I4)", 4}, v), io::Rd::Ok);
    EXPECT_EQ(v, (std::array<int, 2>{5, 6}));
    EXPECT_EQ(ir::take(kDirect, {"(2I4)", 4}, v), io::Rd::End);
    io::close(kDirect);
}

TEST(IntRecords, OneFieldReadAsTheLayoutReadsIt) {
    tvr::testing::TempFolder tmp;
    // "1234567890" is longer than the field: only its first 7 columns count, giving 1234567. "
    // 12 3" reads 123, and the empty record 0.
    const std::vector<std::string> records = {"4002000", "     -1", "   12 3",    "",
                                              "+7",      " -  5",   "1234567890", "  abc"};
    tmp.write("f", file_of(records));
    io::open(kDirect, tmp.path("f"), io::Status::Old);
    io::open(kEngine, tmp.path("f"), io::Status::Old);
    for (std::size_t r = 0; r <= records.size(); ++r) {
        int direct = -5, engine = -5;
        io::Rd rd = ir::take_one(kDirect, {"(i7)", 7}, direct);
        // Only Bad is retried, since the record has then been given back; End stands as it is.
        if (rd == io::Rd::Bad) rd = io::try_read(kDirect, "(i7)", direct);
        const io::Rd re = io::try_read(kEngine, "(i7)", engine);
        ASSERT_EQ(rd, re) << "record " << r;
        EXPECT_EQ(direct, engine) << "record " << r;
    }
    io::close(kDirect);
    io::close(kEngine);
}

TEST(IntRecords, OneFieldWrittenAsTheLayoutWritesIt) {
    tvr::testing::TempFolder tmp;
    // -123456 and 9999999 fill the 7 columns exactly, while -1234567 and 10000000 need 8. The
    // lowest int is written as a difference because 2147483648 is no int literal.
    const int values[] = {0, 7, -1, -123456, -1234567, 9999999, 10000000, 2147483647, -2147483647 - 1};
    io::open(kDirect, tmp.path("direct"), io::Status::Replace);
    io::open(kEngine, tmp.path("engine"), io::Status::Replace);
    for (int v : values) {
        // A refused put_one has written nothing, so the fallback adds the one record and no
        // duplicate.
        if (!ir::put_one(kDirect, {"(i7)", 7}, v)) io::write(kDirect, "(i7)", v);
        io::write(kEngine, "(i7)", v);
    }
    io::close(kDirect);
    io::close(kEngine);
    EXPECT_EQ(tmp.read("direct"), tmp.read("engine"));
    EXPECT_NE(tmp.read("direct").find("*******"), std::string::npos);  // 10000000 does not fit
}

TEST(IntRecords, AFieldTooWideIsLeftToTheEngine) {
    char field[4] = {'x', 'x', 'x', 'x'};
    EXPECT_TRUE(ir::put_field(field, 4, -999));
    EXPECT_EQ(std::string(field, 4), "-999");
    // The columns still hold "-999", so this also checks that the padding overwrites what was
    // there.
    EXPECT_TRUE(ir::put_field(field, 4, 5));
    EXPECT_EQ(std::string(field, 4), "   5");
    // The four digits fit but leave no column for the sign; in the next call it is the fifth digit
    // that has no room.
    EXPECT_FALSE(ir::put_field(field, 4, -1000));
    EXPECT_FALSE(ir::put_field(field, 4, 10000));
}

// "C2_TUCE." records written: the bytes of the shared writer, also for 61
// or 62 keys (continuation lines) and for numbers too wide for their
// columns (asterisks).
TEST(IntRecords, TuceRecordsWrittenAsTheSharedWriterWritesThem) {
    tvr::testing::TempFolder tmp;
    // A record holds keys + 2 values after its head: 60 keys make 62, the longest single line, and
    // 61 make 63, which goes to the shared writer.
    for (int keys : {0, 7, 60, 61, 62}) {
        io::open(kDirect, tmp.path("direct"), io::Status::Replace);
        io::open(kEngine, tmp.path("engine"), io::Status::Replace);
        for (int big : {0, 1}) {
            tvr::TuceRecord r;
            // 123456 is too wide for 5 columns, so the whole record is handed over before any of
            // it reaches the unit's buffer.
            r.uce = big ? 123456 : 12;
            r.uci_number = 40007;
            r.uci_ordinal = 3;
            r.origin_class = 4;
            r.new_class = big ? -1 : 4;
            r.value = big ? 100000 : 27;
            for (int k = 0; k <= keys; ++k) r.counts.push_back(k % 3 == 0 ? 0 : k * 7);
            ir::write_tuce_record(kDirect, r);
            tvr::write_tuce_record(kEngine, r);
        }
        io::close(kDirect);
        io::close(kEngine);
        EXPECT_EQ(tmp.read("direct"), tmp.read("engine")) << keys << " keys";
    }
}

// "C2_TUCE." records: one line when the counts fit, continuation lines for
// 61 or 62 keys; a malformed one is Bad as the shared reader gives it.
TEST(IntRecords, TuceRecordsReadAsTheSharedReaderReadsThem) {
    tvr::testing::TempFolder tmp;
    for (int keys : {0, 7, 60, 61, 62}) {
        tvr::TuceHead head;
        head.keys = keys;
        head.units = 3;
        head.key_codes = std::string(static_cast<std::size_t>(keys), 'A');
        head.key_totals.assign(static_cast<std::size_t>(keys) + 1, 3);
        io::open(kDirect, tmp.path("t"), io::Status::Replace);
        tvr::write_tuce_head(kDirect, head);
        for (int u = 1; u <= 2; ++u) {
            tvr::TuceRecord r;
            r.uce = u;
            r.uci_number = 1000 + u;
            r.uci_ordinal = u;
            r.origin_class = u;
            // Crossed with origin_class (1 and 2, then 2 and 1), so that swapping the two fields
            // would show.
            r.new_class = 3 - u;
            r.value = 17 * u;
            for (int k = 0; k <= keys; ++k) r.counts.push_back((k * u) % 13);
            tvr::write_tuce_record(kDirect, r);
        }
        // The five head fields read well (3, 1003, 3, 1, 1) and the value in column 26 is the
        // malformed one, so the failure comes late in the record.
        io::write(kDirect, "(a)", "    3 1003   3   1   1   x");
        io::close(kDirect);

        io::open(kDirect, tmp.path("t"), io::Status::Old);
        io::open(kEngine, tmp.path("t"), io::Status::Old);
        tvr::TuceHead hd, he;
        // The head must be read first: it moves the unit to the first record and gives the key
        // count that sets how many values each record holds.
        ASSERT_EQ(tvr::read_tuce_head(kDirect, hd), io::Rd::Ok);
        ASSERT_EQ(tvr::read_tuce_head(kEngine, he), io::Rd::Ok);
        for (int n = 0; n < 3; ++n) {
            tvr::TuceRecord d, e;
            const io::Rd rd = ir::read_tuce_record(kDirect, hd, d);
            const io::Rd re = tvr::read_tuce_record(kEngine, he, e);
            ASSERT_EQ(rd, re) << keys << " keys, record " << n;
            // Agreement is not enough here: the two good records must be Ok and the third Bad, on
            // either path.
            EXPECT_EQ(rd, n < 2 ? io::Rd::Ok : io::Rd::Bad);
            EXPECT_EQ(d.uce, e.uce);
            EXPECT_EQ(d.uci_number, e.uci_number);
            EXPECT_EQ(d.uci_ordinal, e.uci_ordinal);
            EXPECT_EQ(d.origin_class, e.origin_class);
            EXPECT_EQ(d.new_class, e.new_class);
            EXPECT_EQ(d.value, e.value);
            EXPECT_EQ(d.counts, e.counts);
        }
        io::close(kDirect);
        io::close(kEngine);
    }
}

}  // namespace
