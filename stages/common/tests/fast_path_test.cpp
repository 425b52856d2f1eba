// Layouts of integer fields only take a faster path on files; it must give
// the same bytes and values as the general engine (used for internal
// records).
#include <gtest/gtest.h>

#include <vector>

#include "stages/common/recio.h"
#include "tests/support/temp_folder.h"

namespace {

// The layouts cover a bare field, skips on either side, a minimum digit count, an upper-case
// letter and repeat counts. Some values overflow a field on purpose: 123456 does not fit i5, and
// -123456789 takes ten characters, more than i8 has.
const char* const kLayouts[] = {"(i5)", "(i8)", "(2x,i4)", "(i3,2x)", "(i2.2)", "(20I5)", "(2x,3i4,1x)"};
const int kValues[] = {0, 7, -7, 42, 999, -999, 12345, 99999, 123456, -123456789, 2147483647};

TEST(FastPath, WritesTheBytesOfTheGeneralEngine) {
    tvr::testing::TempFolder tmp;
    for (const char* layout : kLayouts) {
        for (int v : kValues) {
            io::open(1, tmp.path("f"), io::Status::Replace);
            io::write(1, layout, v);
            // The same value goes out as an int and as a long, so the file must hold the general
            // engine's record twice.
            io::write(1, layout, static_cast<long>(v));
            io::close(1);
            std::string one = io::format_records(layout, v);
            EXPECT_EQ(tmp.read("f"), one + one) << layout << " " << v;
        }
        std::vector<int> all(std::begin(kValues), std::end(kValues));
        io::open(1, tmp.path("f"), io::Status::Replace);
        io::write(1, layout, all);
        // A vector, an int and a long in one call make thirteen values: under (i5) the layout
        // starts again for each one and gives thirteen records, under (20I5) they share one.
        io::write(1, layout, all, 5, 6L);
        io::close(1);
        EXPECT_EQ(tmp.read("f"), io::format_records(layout, all) + io::format_records(layout, all, 5, 6L))
            << layout;
    }
}

TEST(FastPath, ReadsTheValuesOfTheGeneralEngine) {
    tvr::testing::TempFolder tmp;
    const char* records[] = {"",      "    7",       "   -7 12", "  + 12345678", "1 2 3 4 5 6 7 8 9",
                             "  x  ", "99999999999", "-",        "12-3",
                             // Blanks, then digits to the field's end, and their near misses.
                             "12345678", "00000042", "  -0", "        ", "9 ", " 12 ", "12:4", "1/34", "\xE9\xE9 12",
                             "-12345678", "+0012345"};
    for (const char* layout : kLayouts) {
        std::string file;
        for (const char* r : records) file += std::string(r) + "\r\n";
        tmp.write("f", file);
        io::open(1, tmp.path("f"), io::Status::Old);
        for (const char* r : records) {
            int fast = -1, general = -1;
            // Each turn takes one record from the file, whatever the result. A failed read that
            // stayed on its record would shift every later comparison.
            io::Rd rf = io::try_read(1, layout, fast);
            io::Rd rg = io::try_read_internal(r, layout, general);
            EXPECT_EQ(rf, rg) << layout << " on \"" << r << "\"";
            if (rf == io::Rd::Ok) {
                EXPECT_EQ(fast, general) << layout << " on \"" << r << "\"";
            }
        }
        int v = 0;
        EXPECT_EQ(io::try_read(1, layout, v), io::Rd::End);
        EXPECT_THROW(io::read(1, layout, v), StageStop);
        io::rewind(1);
        // Three values take three records under (i5) but only the first, empty one under (20I5),
        // so both ways of filling a list are tried.
        std::vector<int> three(3, -1);
        EXPECT_EQ(io::try_read(1, layout, three), io::Rd::Ok);
        io::close(1);
    }
}

}  // namespace
