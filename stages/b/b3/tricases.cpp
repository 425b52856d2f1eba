/*
 * Sorts keys in two passes and returns their indexes. A counting pass spreads the keys over
 * buckets that ascend with the key, so ordering each bucket by itself orders the whole list.
 * Within a bucket std::sort serves as a shortcut whenever it must agree with the selection sort,
 * which otherwise decides.
 */
#include "stages/b/b3/tricases.h"

#include <algorithm>
#include <utility>

#include "stages/common/stage.h"

namespace b3 {

BucketOrder TRICASES(std::span<const float> keys) {
    constexpr int buckets = 200;
    constexpr int max_sorted = 500;
    BucketOrder out;
    const int m = static_cast<int>(keys.size());
    float lo = 1e10f, hi = -1e10f;
    for (float x : keys) {
        if (x < lo) lo = x;
        if (x > hi) hi = x;
    }
    float range = hi - lo;
    // With no keys, lo and hi keep their starting values and the range is negative; the negated
    // test also catches a NaN range.
    if (!(range >= 0.0f)) tvr::stop("### B3: CDH4 : erreur 2");
    // Equal keys would divide by zero below; a range of 1 puts them all in bucket 1.
    if (range == 0.0f) range = 1.0f;

    // Bucket of each key, then a counting placement that keeps input order.
    std::vector<int> bucket(m);
    std::vector<int> start(buckets + 2, 0);
    for (int i = 0; i < m; ++i) {
        // The smallest key gives 1.5, hence bucket 1, and the largest 200.5, hence bucket 200.
        int b = static_cast<int>((keys[i] - lo) * 199.0f / range + 1.5f);
        if (b < 1) b = 1;
        if (b > buckets) b = buckets;
        bucket[i] = b;
        // Counting one place further on makes start[b] the first place of bucket b, and start[b +
        // 1] its end, once the sums are run.
        ++start[b + 1];
    }
    for (int b = 1; b <= buckets; ++b) start[b + 1] += start[b];
    out.order.resize(m);
    // Placement advances these copies, since start is still needed for the bucket bounds.
    std::vector<int> fill(start.begin(), start.end());
    for (int i = 0; i < m; ++i) out.order[fill[bucket[i]]++] = i;

    std::vector<float> k;
    std::vector<std::pair<float, int>> sorted;
    for (int b = 1; b <= buckets; ++b) {
        const int first = start[b], count = start[b + 1] - start[b];
        if (count < 2) continue;
        if (count > max_sorted) {
            out.approximate = true;
            continue;
        }
        // Keys all different give one order whatever the sort: a quick sort
        // of the bucket then. Equal keys (or a NaN) are left to the
        // selection sort below, whose swaps settle where equal keys go.
        sorted.resize(count);
        for (int p = 0; p < count; ++p) sorted[p] = {keys[out.order[first + p]], out.order[first + p]};
        bool plain = true;
        // Only a NaN differs from itself, and it would break the ordering std::sort requires.
        for (const auto& e : sorted) plain = plain && e.first == e.first;
        if (plain) {
            std::sort(sorted.begin(), sorted.end(),
                      [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first < b.first; });
            for (int p = 0; p + 1 < count && plain; ++p) plain = sorted[p].first < sorted[p + 1].first;
        }
        if (plain) {
            for (int p = 0; p < count; ++p) out.order[first + p] = sorted[p].second;
            continue;
        }
        k.resize(count);
        for (int p = 0; p < count; ++p) k[p] = keys[out.order[first + p]];
        // The strict comparison picks the first smallest key: 2, 2, 1.99 at indexes 0, 1, 2 comes
        // out as 2, 1, 0.
        for (int p = 0; p < count - 1; ++p) {
            int smallest = p;
            for (int q = p + 1; q < count; ++q)
                if (k[q] < k[smallest]) smallest = q;
            if (smallest != p) {
                std::swap(k[p], k[smallest]);
                std::swap(out.order[first + p], out.order[first + smallest]);
            }
        }
    }
    return out;
}

}  // namespace b3
