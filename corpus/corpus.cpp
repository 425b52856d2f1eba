#include "corpus.h"

#include <algorithm>

void TCorpusUce::trierParKhi2() {
    toutesUce.clear();
    toutesUce.reserve(unites_.size());
    // Reading order reversed, then a stable sort by decreasing score: among
    // equal scores the unit read later stays first.
    for (auto it = unites_.rbegin(); it != unites_.rend(); ++it) toutesUce.push_back(&*it);
    std::stable_sort(toutesUce.begin(), toutesUce.end(),
                     [](const TUce* a, const TUce* b) { return a->khi2 > b->khi2; });
}
