// The sorts of the repeated segments view on the lines of a large "D2_SR"
// (24,000, 60,000 and 120,000 segments): a click on "Effectif" (the count
// sort, decreasing then increasing) and on "Segments répétés maximaux" (the
// text sort). Counts are drawn as a real file has them: most segments
// repeated 2 or 3 times, few many times, so that ties abound.
#include <benchmark/benchmark.h>

#include "rirazuz/core/repeated_segments.h"

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<rirazuz::LigneSegment> lignes(int n) {
    std::mt19937 alea(11);
    std::geometric_distribution<int> repetitions(0.45);
    std::uniform_int_distribution<int> mot(0, 3999);
    std::uniform_int_distribution<int> longueur(2, 6);
    std::vector<rirazuz::LigneSegment> r;
    r.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::string segment = " ";
        for (int k = longueur(alea); k > 0; --k) segment += "mot" + std::to_string(mot(alea)) + " ";
        const std::string effectif = std::to_string(2 + repetitions(alea));
        r.push_back({effectif, segment, effectif});
    }
    return r;
}

void BM_TriParEffectif(benchmark::State& state) {
    std::vector<rirazuz::LigneSegment> l = lignes(static_cast<int>(state.range(0)));
    bool decroissant = true;
    for (auto _ : state) {
        rirazuz::trierParEffectif(l, decroissant);
        decroissant = !decroissant;
        benchmark::DoNotOptimize(l.data());
    }
}
BENCHMARK(BM_TriParEffectif)->Arg(24000)->Arg(60000)->Arg(120000)->Unit(benchmark::kMillisecond);

void BM_TriParSegment(benchmark::State& state) {
    std::vector<rirazuz::LigneSegment> l = lignes(static_cast<int>(state.range(0)));
    bool decroissant = true;
    for (auto _ : state) {
        rirazuz::trierParSegment(l, decroissant);
        decroissant = !decroissant;
        benchmark::DoNotOptimize(l.data());
    }
}
BENCHMARK(BM_TriParSegment)->Arg(24000)->Arg(60000)->Arg(120000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
