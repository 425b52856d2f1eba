// The stages' table memory: tables below and above the size mapped on its
// own come zeroed, hold what is written, and grow as vectors do.
#include "stages/common/table_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace {

TEST(TableMemory, TablesComeZeroedAndKeepWhatIsWritten) {
    tvr::keep_freed_memory();
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{1000}, std::size_t{1} << 19,
                          (std::size_t{3} << 20) + 5}) {
        tvr::TableVector<int> t(n);
        ASSERT_EQ(t.size(), n);
        EXPECT_TRUE(std::all_of(t.begin(), t.end(), [](int v) { return v == 0; })) << n;
        for (std::size_t i = 0; i < n; i += 4099) t[i] = static_cast<int>(i % 1000) + 1;
        if (n > 0) t.back() = 7;
        t.push_back(9);  // grows into a new table, keeping the values
        for (std::size_t i = 0; i + 1 < n; i += 4099) EXPECT_EQ(t[i], static_cast<int>(i % 1000) + 1) << n;
        if (n > 0) {
            EXPECT_EQ(t[n - 1], 7) << n;
        }
        EXPECT_EQ(t.back(), 9) << n;
    }
}

TEST(TableMemory, ElementsWithAConstructorAreConstructed) {
    struct Entry {
        int a = 5;
    };
    tvr::TableVector<Entry> t(3000000 / sizeof(Entry));
    EXPECT_TRUE(std::all_of(t.begin(), t.end(), [](const Entry& e) { return e.a == 5; }));
}

}  // namespace
