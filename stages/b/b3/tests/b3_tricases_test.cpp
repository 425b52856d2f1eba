// The bucket sort of scores and keys.
#include <gtest/gtest.h>

#include "stages/common/testing/stage_testing.h"

#include <vector>

#include "stages/b/b3/tricases.h"
#include "stages/common/stop.h"

namespace {

using b3::TRICASES;

struct Case {
    const char* name;
    std::vector<float> keys;
    std::vector<int> order;
};

TEST(Tricases, OrdersKeys) {
    const Case cases[] = {
        {"ascending already", {1, 2, 3}, {0, 1, 2}},
        {"descending", {3, 2, 1}, {2, 1, 0}},
        {"all equal keep input order", {5, 5, 5, 5}, {0, 1, 2, 3}},
        {"negative and positive", {0.5f, -1.0f, 0.0f, 2.0f}, {1, 2, 0, 3}},
        // In one bucket the selection sort swaps the first smallest key into
        // place: the first 2 goes where the 1 was, behind the second 2.
        {"selection sort moves equal keys", {2.0f, 2.0f, 1.99f, 100.0f}, {2, 1, 0, 3}},
        {"one key", {7}, {0}},
        // Keys in different buckets keep bucket order, equal keys theirs.
        {"buckets then input order", {10, 0, 10, 0}, {1, 3, 0, 2}},
    };
    for (const Case& c : cases) {
        const b3::BucketOrder got = TRICASES(c.keys);
        EXPECT_EQ(got.order, c.order) << c.name;
        EXPECT_FALSE(got.approximate) << c.name;
    }
}

TEST(Tricases, LargeBucketKeepsInputOrder) {
    // 600 almost equal keys fall in one bucket next to one distant key.
    std::vector<float> keys(601);
    for (int i = 0; i < 600; ++i) keys[i] = 1.0f + (599 - i) * 1e-6f;
    keys[600] = 100.0f;
    const b3::BucketOrder got = TRICASES(keys);
    EXPECT_TRUE(got.approximate);
    for (int i = 0; i < 601; ++i) EXPECT_EQ(got.order[i], i);
}

TEST(Tricases, EmptyListStops) {
    EXPECT_STAGE_STOP(TRICASES(std::vector<float>{}), "### B3: CDH4 : erreur 2", "B3#");
}

}  // namespace
