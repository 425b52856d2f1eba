// Tvr_B1 writes its integer records without the layout engine: the bytes
// must be those the engine writes for "(Iw)" and "(20Iw)".
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "stages/b/b1/records.h"
#include "stages/common/recio.h"
#include "tests/support/temp_folder.h"

namespace {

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
        b1::write_ints(1, width, std::vector<int>{});
        io::close(1);
        std::string expected;
        for (int v : kValues) expected += io::format_records(one, v);
        expected += io::format_records(line, std::vector<int>(std::begin(kValues), std::end(kValues)));
        expected += "\r\n";
        EXPECT_EQ(tmp.read("f"), expected) << "width " << width;
    }
}

TEST(B1Records, FieldsReadAsTheLayoutEngineReadsThem) {
    tvr::testing::TempFolder tmp;
    const char* records[] = {"   12", "00042", "   -7", " 1 2 ", "     ", "+0012", "12345678", "  x  ",
                             "9",     "-",     "1234567", " 99999999", "12:45", "\xE9" "12 ", "7      ", ""};
    std::string file;
    for (const char* r : records) file += std::string(r) + "\r\n";
    tmp.write("f", file);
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
            if (ok) {
                EXPECT_EQ(fast, general) << layout << " on \"" << r << "\"";
            }
        }
        EXPECT_FALSE(in.next());
        io::close(1);
    }
}

}  // namespace
