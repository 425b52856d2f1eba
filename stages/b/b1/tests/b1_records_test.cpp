// Tvr_B1 writes its integer records without the layout engine: the bytes
// must be those the engine writes for "(Iw)" and "(20Iw)".
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <span>
#include <string>
#include <vector>

#include "stages/b/b1/records.h"
#include "stages/common/recio.h"
#include "tests/support/temp_folder.h"

namespace {

// Eighteen values, so the table form stays on one part-filled line. In seven columns 9999999 and
// -999999 just fit, while 10000000 and -1000000 become asterisks.
const int kValues[] = {0,      7,        -7,       42,      99,         100,     -100,    999999, 1000000, -999999,
                       -1000000, 9999999, 10000000, -123456, 2147483647, INT_MIN, 6002999, 12345};

TEST(B1Records, IntegersAsTheLayoutEngineWritesThem) {
    tvr::testing::TempFolder tmp;
    for (int width : {4, 5, 7}) {
        const std::string one = "(i" + std::to_string(width) + ")";
        const std::string line = "(20i" + std::to_string(width) + ")";
        io::open(1, tmp.path("f"), io::Status::Replace);
        for (int v : kValues) b1::write_int(1, width, v);
        b1::write_ints(1, width, std::vector<int>(std::begin(kValues), std::end(kValues)));
        // No values still make one empty line, hence the bare line end added to the expected text.
        b1::write_ints(1, width, std::vector<int>{});
        io::close(1);
        std::string expected;
        for (int v : kValues) expected += io::format_records(one, v);
        expected += io::format_records(line, std::vector<int>(std::begin(kValues), std::end(kValues)));
        expected += "\r\n";
        EXPECT_EQ(tmp.read("f"), expected) << "width " << width;
    }
}

// Values about every boundary of the ways a value is laid: below 10000,
// four low digits and one to four high ones, wider than the field.
std::vector<int> boundary_values() {
    std::vector<int> v;
    // Ten powers of ten with their neighbours, in both signs: 60 values of at most 1000000001 in
    // size, so the cast to int loses nothing.
    for (long p = 1; p <= 1000000000L; p *= 10)
        for (long d : {-1L, 0L, 1L})
            for (long s : {1L, -1L}) v.push_back(static_cast<int>(s * (p + d)));
    // 10203 and 1000007 have zeros inside that the low four digits must keep: 10203 is 1 and 0203.
    // These ten bring the list to 70 values, three full lines and a half one.
    for (int x : {2001, 6002999, 99999999, 100000000, 123456789, 1000007, 10203, 90000, INT_MAX, INT_MIN}) v.push_back(x);
    return v;
}

TEST(B1Records, BoundaryValuesAndRecordsInPartsAsTheLayoutEngineWritesThem) {
    tvr::testing::TempFolder tmp;
    const std::vector<int> values = boundary_values();
    for (int width : {4, 5, 7, 8, 9}) {
        const std::string one = "(i" + std::to_string(width) + ")";
        const std::string line = "(20i" + std::to_string(width) + ")";
        const std::span<const int> all(values);
        io::open(1, tmp.path("f"), io::Status::Replace);
        for (int v : values) b1::write_int(1, width, v);
        // A head, an empty part, and parts that end inside and at the end of a line.
        b1::write_ints(1, width, {all.first(3), all.subspan(3, 0), all.subspan(3, 17), all.subspan(20)});
        b1::write_ints(1, width, {std::span<const int>()});
        io::close(1);
        std::string expected;
        for (int v : values) expected += io::format_records(one, v);
        // The cuts between parts must not show: 3, 0, 17 and 50 values give the same lines as the
        // 70 in one piece.
        expected += io::format_records(line, values);
        expected += "\r\n";
        EXPECT_EQ(tmp.read("f"), expected) << "width " << width;
    }
}

TEST(B1Records, FieldsOfSeveralWidthsAsTheLayoutEngineWritesThem) {
    tvr::testing::TempFolder tmp;
    const std::vector<int> values = boundary_values();
    const std::array<int, 8> widths{5, 5, 8, 5, 5, 4, 4, 2};
    const char* const layout = "(2i5,i8,2i5,2i4,i2)";
    io::open(1, tmp.path("f"), io::Status::Replace);
    std::string expected;
    // Each value in each field, the others small.
    for (std::size_t k = 0; k < widths.size(); ++k)
        for (int v : values) {
            // These all fit their fields, so asterisks come from the value put in field k. The
            // last field has two columns, where 99 and -9 fit but 100 and -10 do not.
            std::array<int, 8> record{1, 22, 333, 4444, 5, 66, 7, 8};
            record[k] = v;
            b1::write_fields(1, layout, widths, record);
            expected += io::format_records(layout, record);
        }
    io::close(1);
    EXPECT_EQ(tmp.read("f"), expected);
}

TEST(B1Records, PairsOfAPhraseAsOneValueARecordInSevenColumns) {
    tvr::testing::TempFolder tmp;
    // With base 2000, 3000 and 2999 give 6002999, which fills the seven columns, while 9999 and
    // 5000 give 20003000 and so asterisks.
    const std::vector<int> words = {1, 2, 3000, 2999, 1, 9999, 5000, 4, 10, 0, 7};
    for (int head : {-1, -12345, -999999, -1000000}) {
        io::open(1, tmp.path("f"), io::Status::Replace);
        b1::write_pair_records(1, head, words, 2000);
        b1::write_pair_records(1, head, std::span(words).first(1), 2000);  // one word: no pair
        io::close(1);
        std::string expected = io::format_records("(i7)", head);
        for (std::size_t p = 0; p + 1 < words.size(); ++p)
            expected += io::format_records("(i7)", words[p] * 2000 + words[p + 1]);
        expected += io::format_records("(i7)", head);
        EXPECT_EQ(tmp.read("f"), expected) << "head " << head;
    }
}

TEST(B1Records, FieldsReadAsTheLayoutEngineReadsThem) {
    tvr::testing::TempFolder tmp;
    // Many of these must be refused by the short way for five columns: "1 234" is 1234 with its
    // blank ignored, not 10234; the quote in "5\"123" has bit 4 clear, like a blank; the colon in
    // "12:45" has the high four bits of a digit. The split literals keep a hex escape from taking
    // in the digits after it.
    const char* records[] = {"   12", "00042", "   -7", " 1 2 ", "     ", "+0012", "12345678", "  x  ",
                             "9",     "-",     "1234567", " 99999999", "12:45", "\xE9" "12 ", "7      ", "",
                             " 9999", "    0", " 0 12", "  12 ", " 1234", "10000", " 12/4", " 1:34", "  ~12",
                             " \"12", "  (1", " )12", " 1!2", "99999", "0 123", "1 234", "-1234", "1234 ", "5\"123", "  \x10" "1", " \x15" "12", "  A1", " \xB5" "12", "\t  12"};
    std::string file;
    for (const char* r : records) file += std::string(r) + "\r\n";
    tmp.write("f", file);
    // Only width 5 can take the inline way of field(); the other widths go straight to
    // other_field. Width 4 reads just 1234 of "12345678".
    for (int width : {4, 5, 7, 8, 9}) {
        const std::string layout = "(i" + std::to_string(width) + ")";
        io::open(1, tmp.path("f"), io::Status::Old);
        b1::RecordReader in(1);
        for (const char* r : records) {
            ASSERT_TRUE(in.next());
            int fast = -1, general = -1;
            const bool ok = in.field(1, static_cast<std::size_t>(width), fast);
            const io::Rd rg = io::try_read_internal(r, layout, general);
            EXPECT_EQ(ok, rg == io::Rd::Ok) << layout << " on \"" << r << "\"";
            // A refused field gives no value to rely on, so the two results are compared only
            // after a success.
            if (ok) {
                EXPECT_EQ(fast, general) << layout << " on \"" << r << "\"";
            }
        }
        // The empty record has been read as a record by now, so the end of the file comes only
        // after the last one.
        EXPECT_FALSE(in.next());
        io::close(1);
    }
}

}  // namespace
