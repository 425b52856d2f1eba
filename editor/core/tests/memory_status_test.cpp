// The memory figures of the about box.
#include <gtest/gtest.h>

#include "editor/core/memory_status.h"

namespace redigel {
namespace {

// The load is the share of the total that is not available: (16000000 - 4000000) / 16000000 = 75
// %. Without MemAvailable, MemFree takes its place, hence 90; without MemTotal there is no result.
TEST(MemoryStatus, FromTheSystemsReport) {
    const auto s = parseMeminfo(
        "MemTotal:       16000000 kB\nMemFree:         1000000 kB\nMemAvailable:    4000000 kB\n");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->totalBytes, 16000000ull * 1024);
    EXPECT_EQ(s->loadPercent, 75);
    EXPECT_EQ(parseMeminfo("MemTotal: 100 kB\nMemFree: 10 kB\n")->loadPercent, 90);
    EXPECT_FALSE(parseMeminfo("MemFree: 10 kB\n"));
    // Reads the running system's own report, so this line depends on the machine.
    EXPECT_TRUE(readMemoryStatus());
}

TEST(MemoryStatus, Texts) {
    EXPECT_EQ(formatKilobytes(16307512ull * 1024), "16 307 512 KB");
    EXPECT_EQ(formatKilobytes(999ull * 1024), "999 KB");
    // The 1023 bytes short of a full kilobyte are dropped, not rounded up.
    EXPECT_EQ(formatKilobytes(1000ull * 1024 + 1023), "1 000 KB");
    EXPECT_EQ(formatLoad(42), "42 %");
}

}  // namespace
}  // namespace redigel
