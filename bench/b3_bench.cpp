// The descending classification (Tvr_B3) on a generated table at its limits:
// 9998 context units, 1500 forms, 300000 ones. The steps of the largest
// division (the root) and the whole series of divisions of 15 classes.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVELOR_BENCH=ON
//   cmake --build build/bench --target bench_b3 && build/bench/bin/bench_b3
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "stages/b/b3/cut.h"
#include "stages/b/b3/division.h"
#include "stages/b/b3/exchange.h"
#include "stages/b/b3/factor.h"
#include "stages/b/b3/items.h"
#include "stages/b/b3/reading.h"

namespace {

using namespace b3;

constexpr int kUnits = 9998;
constexpr int kForms = 1500;
constexpr int kOnes = 300000;
constexpr int kTopics = 8;

// A table with planted structure, so that the root division has one clear
// first factor (eight symmetric topics alone give seven nearly equal top
// eigenvalues, an ill-defined factor that the reciprocal averaging cannot
// settle): two sides of four topics each, the sides of unequal sizes (60 %
// and 40 % of the units); a unit draws 45 % of its forms from its topic's
// forms, 30 % from the forms of its side and 25 % from all (the noise),
// each pool with Zipf-like weights; 30 or 31 forms a unit make 300000 ones.
struct Input {
    std::vector<DicRecord> dic;
    DonnFile donn;
};

const Input& input() {
    static const Input in = [] {
        Input in;
        std::mt19937 gen(2024);
        std::vector<double> all(kForms);
        std::vector<std::vector<double>> topic(kTopics, std::vector<double>(kForms, 0.0));
        std::vector<std::vector<double>> side(2, std::vector<double>(kForms, 0.0));
        for (int j = 0; j < kForms; ++j) {
            all[j] = 1.0 / (j + 20);
            topic[j % kTopics][j] = 1.0 / (j / kTopics + 5);
            side[(j % kTopics) / (kTopics / 2)][j] = 1.0 / (j / 2 + 10);
        }
        std::discrete_distribution<int> common(all.begin(), all.end());
        std::vector<std::discrete_distribution<int>> own, sides;
        for (auto& w : topic) own.emplace_back(w.begin(), w.end());
        for (auto& w : side) sides.emplace_back(w.begin(), w.end());
        std::vector<int> freq(kForms + 1, 0);
        in.donn.header_jma = kForms;
        const int longer = kOnes - 30 * kUnits;  // units of 31 forms
        for (int u = 0; u < kUnits; ++u) {
            const int size = u < longer ? 31 : 30;
            std::vector<char> used(kForms + 1, 0);
            std::vector<int> words;
            // Units 0 to 59 % of the table on side 0 (topics 0-3), the rest on side 1.
            const int unit_side = u < kUnits * 6 / 10 ? 0 : 1;
            const int unit_topic = unit_side * (kTopics / 2) + u % (kTopics / 2);
            while (static_cast<int>(words.size()) < size) {
                const double draw = std::uniform_real_distribution<double>(0, 1)(gen);
                const int w = 1 + (draw < 0.45   ? own[unit_topic](gen)
                                   : draw < 0.75 ? sides[unit_side](gen)
                                                 : common(gen));
                if (used[w] || freq[w] >= 2900) continue;
                used[w] = 1;
                ++freq[w];
                words.push_back(w);
            }
            in.donn.add(u + 1, words);
        }
        for (int w = 1; w <= kForms; ++w) {
            DicRecord d;
            d.word = w;
            d.freq = std::max(freq[w], 4);
            d.type = 'a';
            d.text = "forme";
            in.dic.push_back(d);
        }
        return in;
    }();
    return in;
}

const B3Tables& tables() {
    static const B3Tables t = [] {
        B3Tables t;
        float c22 = 4;
        LECDO(input().dic, input().donn, "   1", 124, c22, t, ReadingOut{Out::off(), tvr::kNoUnit, tvr::kNoUnit, {}});
        return t;
    }();
    return t;
}

// The root of the division: every unit, the selected items.
struct RootParts {
    std::vector<int> units, slots, slot_item;
};

RootParts root_parts(const B3Tables& t) {
    RootParts p{std::vector<int>(t.ones.imax), {}, std::vector<int>(t.ones.jmax + 1)};
    for (int i = 0; i < t.ones.imax; ++i) p.units[i] = i;
    for (int s = 1; s <= t.ones.jmax; ++s) {
        p.slot_item[s] = s;
        if (t.selected[s - 1]) p.slots.push_back(s);
    }
    return p;
}

NodeTable root_node(const B3Tables& t, const RootParts& p) {
    NodeTable n = PIPJ(t.ones, p.units, p.slots, p.slot_item, Out::off());
    build_node_lists(t.ones, n);
    return n;
}

const NodeTable& root() {
    static const NodeTable node = root_node(tables(), root_parts(tables()));
    return node;
}

const FactorResult& root_factor() {
    static const FactorResult f = ANCO(root());
    return f;
}

const CutResult& root_cut() {
    static const CutResult c = DICSU1(root(), root_factor().unit_score);
    return c;
}

void BM_Reading(benchmark::State& state) {
    for (auto _ : state) {
        B3Tables t;
        float c22 = 4;
        LECDO(input().dic, input().donn, "   1", 124, c22, t, ReadingOut{Out::off(), tvr::kNoUnit, tvr::kNoUnit, {}});
        benchmark::DoNotOptimize(t.ones.col_ptr.data());
    }
    state.counters["ones"] = tables().ones.ones();
    state.counters["units"] = tables().ones.imax;
    state.counters["items"] = tables().ones.jmax;
}
BENCHMARK(BM_Reading)->Unit(benchmark::kMillisecond);

void BM_RootWeightControl(benchmark::State& state) {
    const RootParts parts = root_parts(tables());
    for (auto _ : state) {
        NodeTable n = root_node(tables(), parts);
        benchmark::DoNotOptimize(n.u_adj.data());
    }
}
BENCHMARK(BM_RootWeightControl)->Unit(benchmark::kMillisecond);

void BM_RootFirstFactor(benchmark::State& state) {
    for (auto _ : state) {
        FactorResult f = ANCO(root());
        benchmark::DoNotOptimize(f.lambda);
    }
    state.counters["iterations"] = root_factor().iterations;
    state.counters["ones"] = root().n;
}
BENCHMARK(BM_RootFirstFactor)->Unit(benchmark::kMillisecond);

void BM_RootCut(benchmark::State& state) {
    for (auto _ : state) {
        CutResult c = DICSU1(root(), root_factor().unit_score);
        benchmark::DoNotOptimize(c.ki);
    }
    // 1 when a bucket of more than 500 scores kept its input order.
    state.counters["approximate"] = root_cut().approximate_sort;
}
BENCHMARK(BM_RootCut)->Unit(benchmark::kMillisecond);

void BM_RootExchange(benchmark::State& state) {
    int passes = 0, first_pass = 0, set_aside = 0;
    for (auto _ : state) {
        Partition p = root_cut().part;
        ExchangeResult e = DICSUJ(root(), p, root_factor().unit_contrib, root_factor().chi2);
        passes = static_cast<int>(e.passes.size());
        first_pass = e.passes.empty() ? 0 : e.passes[0].badly_placed;
        set_aside = std::max(e.eliminated, 0);
        benchmark::DoNotOptimize(p.r);
    }
    state.counters["passes"] = passes;
    state.counters["badly_placed"] = first_pass;
    state.counters["set_aside"] = set_aside;
}
BENCHMARK(BM_RootExchange)->Unit(benchmark::kMillisecond);

void BM_RootItems(benchmark::State& state) {
    Partition p = root_cut().part;
    DICSUJ(root(), p, root_factor().unit_contrib, root_factor().chi2);
    for (auto _ : state) {
        ItemsResult r = DICOBJ(root(), p, root_factor(), tables().item_word);
        benchmark::DoNotOptimize(r.sign.data());
    }
}
BENCHMARK(BM_RootItems)->Unit(benchmark::kMillisecond);

// The whole series: 15 classes asked, 14 divisions at most.
void BM_SeriesOfDivisions(benchmark::State& state) {
    int divisions = 0;
    for (auto _ : state) {
        CdhTree tree = ALGBAS(tables(), nodes_allowed(16), Out::off());
        divisions = 0;
        for (int v = 1; v <= tree.np; ++v) divisions += tree.size[v] > 0;
        benchmark::DoNotOptimize(tree.unit_node.data());
    }
    state.counters["divisions"] = divisions;
    // Seconds per division.
    state.counters["per_division"] = benchmark::Counter(
        divisions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SeriesOfDivisions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
