/*
 * Assigns each item of a divided node to one child or to both by comparing its signed chi-square
 * with a single threshold for the node. The factor scores play no part in that choice; they feed
 * the contributions, the squared cosines and the two lists of extreme items.
 */
#include "stages/b/b3/items.h"

#include <algorithm>
#include <cmath>

#include "stages/common/routines.h"
#include "stages/b/b3/tricases.h"

namespace b3 {

// Folding g onto the smaller group makes 25 or 75 units out of 100 both give g = 0.25, twice the
// even-split threshold. ki must lie strictly between 0 and units, or g is not positive.
float item_threshold(int ki, int units) {
    float g = static_cast<float>(ki) / units;
    if (g > 0.5f) g = 1.0f - g;
    return zobj / g;
}

int item_side(float khi2, float seuil) {
    const float v = -khi2;
    if (v <= -seuil) return -1;
    if (v >= seuil) return 1;
    return 0;
}

ItemsResult DICOBJ(const NodeTable& node, const Partition& part, const FactorResult& factor,
                   const std::vector<int>& item_word) {
    ItemsResult res;
    const int items = node.item_count();
    const int units = node.unit_count();
    const float n = static_cast<float>(node.n);
    res.seuil = item_threshold(part.ki, units);

    const float lambda_pct = 100.0f * factor.n_lambda / n;
    std::vector<float> ctr(items), cos2(items);
    for (int j = 0; j < items; ++j) {
        const float x = factor.item_score[j];
        const float c = static_cast<float>(node.item_w[j]);
        // x times its absolute value squares the score but keeps its sign, so ctr still tells the
        // two sides of the axis apart.
        ctr[j] = 100.0f * x * std::fabs(x) * c / n;
        const float b = factor.item_contrib[j];
        // An item with exactly the mean profile carries no chi-square.
        cos2[j] = b != 0.0f ? lambda_pct * x * std::fabs(x) * c / b : 0.0f;
    }

    res.sign.assign(items, 0);
    double xin[3] = {0, 0, 0};
    for (int j = 0; j < items; ++j) {
        const float khi2 = tvr::S_KHI2(static_cast<float>(part.q[j]), static_cast<float>(part.w1),
                                       static_cast<float>(node.item_w[j]), n);
        res.sign[j] = item_side(khi2, res.seuil);
        if (res.sign[j] < 0)
            ++res.n1;
        else if (res.sign[j] == 0 && khi2 > 0)
            ++res.nc_neg;
        else if (res.sign[j] == 0)
            ++res.nc_pos;
        xin[res.sign[j] + 1] += std::fabs(ctr[j]);
    }
    res.xin1 = static_cast<float>(xin[0]);
    res.xin2 = static_cast<float>(xin[1]);
    res.xin3 = static_cast<float>(xin[2]);
    res.n2 = items - res.n1 - res.nc_neg - res.nc_pos;

    const BucketOrder sorted = TRICASES(ctr);
    const std::vector<int>& order = sorted.order;
    res.approximate_sort = sorted.approximate;
    // Taking at most half the items from each end keeps the lists disjoint: 7 items give t = 3 and
    // leave out the middle one.
    const int t = std::min(items / 2, 20);
    for (int p = 0; p < t; ++p) {
        const int j = order[p];
        res.first_list.push_back({item_word[node.items[j]], cos2[j], ctr[j]});
    }
    for (int p = items - t; p < items; ++p) {
        const int j = order[p];
        res.second_list.push_back({item_word[node.items[j]], cos2[j], ctr[j]});
    }
    res.common_pct = 100.0f * (res.nc_neg + res.nc_pos) / items;
    return res;
}

}  // namespace b3
