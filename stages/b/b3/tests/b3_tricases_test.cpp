// The bucket sort of scores and keys.
#include <gtest/gtest.h>

#include "stages/common/testing/stage_testing.h"

#include <algorithm>
#include <random>
#include <utility>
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

// One bucket of keys sorted as the selection sort does it: the first
// smallest of the rest swapped into each place in turn.
std::vector<int> selection_order(const std::vector<float>& keys) {
    std::vector<int> order(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) order[i] = static_cast<int>(i);
    std::vector<float> k = keys;
    for (std::size_t p = 0; p + 1 < k.size(); ++p) {
        std::size_t smallest = p;
        for (std::size_t q = p + 1; q < k.size(); ++q)
            if (k[q] < k[smallest]) smallest = q;
        std::swap(k[p], k[smallest]);
        std::swap(order[p], order[smallest]);
    }
    return order;
}

TEST(Tricases, BucketsGiveTheSelectionSortsOrder) {
    // Keys all in the first bucket (from 1 to 1.002; the range runs to 2,
    // a bucket is 1/199 of it): all different, then pairs of equal keys,
    // then two values only; 2 to 500 keys, in shuffled order.
    std::mt19937 gen(7);
    for (int count : {2, 3, 17, 160, 500}) {
        for (int distinct : {count, count / 2 + 1, 2}) {
            std::vector<float> keys(count);
            for (int i = 0; i < count; ++i) keys[i] = 1.0f + static_cast<float>(i % distinct) * (0.002f / count);
            std::shuffle(keys.begin(), keys.end(), gen);
            keys.push_back(2.0f);  // the range's far end, alone in the last bucket
            const b3::BucketOrder got = TRICASES(keys);
            std::vector<int> expected = selection_order(std::vector<float>(keys.begin(), keys.end() - 1));
            expected.push_back(count);
            EXPECT_EQ(got.order, expected) << count << " keys, " << distinct << " values";
        }
    }
}

TEST(Tricases, EmptyListStops) {
    EXPECT_STAGE_STOP(TRICASES(std::vector<float>{}), "### B3: CDH4 : erreur 2", "B3#");
}

}  // namespace
