// The 200-bucket sort of scores and keys.
#pragma once

#include <span>
#include <vector>

namespace b3 {

struct BucketOrder {
    std::vector<int> order;    // indexes 0..m-1 by ascending key
    bool approximate = false;  // a bucket of more than 500 keys kept its input order
};

// TRICASES: keys go to 200 buckets over their range, then each bucket of
// 2 to 500 keys is put in the order of a selection sort (first smallest
// swapped in, so equal keys may change places exactly as the listing
// expects). Stops on an empty key list (negative range).
BucketOrder TRICASES(std::span<const float> keys);

}  // namespace b3
