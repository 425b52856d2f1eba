// Tvr_D3 through its stage frame on class files of the size a 10 MB corpus
// gives: 9999 u.c.e. in 15 classes (three of them with more than 1500 u.c.e.
// of their own, so that their threshold rises), 3000 dictionary lines, 35
// dictionary lines per u.c.e.; classes 1 to 5 own twice as many words as
// the others, so that their word thresholds rise too. Every class is
// classified.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVELOR_BENCH=ON
//   cmake --build build/bench --target bench_d3 && build/bench/bin/bench_d3
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "stages/common/stage.h"
#include "stages/d/d3/stage.h"

namespace {

namespace fs = std::filesystem;

constexpr int kUce = 9999;
constexpr int kClasses = 15;
constexpr int kLines = 3000;     // dictionary lines
constexpr int kAnalysed = 2000;  // lines 1-2000 "a", then "r", the last 600 "s"
constexpr int kStarredFrom = 2401;
constexpr int kLinesPerUce = 35;
const std::string kCodes = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string rjust(long v, int w) {
    std::string s = std::to_string(v);
    return s.size() >= static_cast<std::size_t>(w) ? s : std::string(w - s.size(), ' ') + s;
}

// Lines of "(20I4)" for one record.
std::string records20(const std::vector<int>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += rjust(values[i], 4);
        if ((i + 1) % 20 == 0 || i + 1 == values.size()) out += "\r\n";
    }
    return out;
}

// The class (from 0) that owns line l: classes 0-4 own two residues of 20.
int owner(int l) { return l % 20 < kClasses ? l % 20 : l % 20 - kClasses; }

struct Tree {
    fs::path root, prog, corpus;

    Tree() {
        char name[] = "/tmp/bench-d3-XXXXXX";
        root = mkdtemp(name);
        prog = root / "prog";
        corpus = root / "corpus";
        fs::create_directories(prog);
        fs::create_directories(corpus / "&&_0");
        write_class_files();
        std::ofstream(prog / "TVR_NP", std::ios::binary) << "$bench.pl\r\n";
        std::ofstream(prog / "TVR_PAR", std::ios::binary) << corpus.string() << "/&&_0/\r\n"
                                                          << "corpus.txt\r\n"
                                                          << "C1   0   121\r\n"
                                                          << "D3   5   a   2\r\n";
        std::ofstream(prog / "TVR_t_bench.pl", std::ios::binary) << "$D2---------------- 1/ 1/26\r\n";
    }
    // TAVELOR_KEEP_BENCH keeps the files for a look.
    ~Tree() {
        if (std::getenv("TAVELOR_KEEP_BENCH"))
            std::fprintf(stderr, "kept: %s\n", root.c_str());
        else
            fs::remove_all(root);
    }

    void write_class_files() const {
        std::mt19937 gen(11);
        // Class sizes: 2000, 1900, 1800, then the rest shared by 12 classes.
        std::vector<int> size{2000, 1900, 1800};
        const int rest = kUce - 2000 - 1900 - 1800;
        for (int k = 3; k < kClasses; ++k) size.push_back(rest / 12 + (k - 3 < rest % 12 ? 1 : 0));
        std::vector<int> class_of;
        for (int k = 0; k < kClasses; ++k) class_of.insert(class_of.end(), size[k], k + 1);
        std::shuffle(class_of.begin(), class_of.end(), gen);

        // Each class draws 60 % of its lines from its own words, the rest
        // from all "a" and "r" lines.
        std::vector<std::vector<double>> own(kClasses, std::vector<double>(kStarredFrom - 1, 0.0));
        std::vector<double> all(kStarredFrom - 1);
        for (int l = 1; l < kStarredFrom; ++l) {
            all[l - 1] = 1.0 / (l + 30);
            own[owner(l)][l - 1] = 1.0 / (l / kClasses + 3);
        }
        std::discrete_distribution<int> common(all.begin(), all.end());
        std::vector<std::discrete_distribution<int>> mine;
        for (auto& w : own) mine.emplace_back(w.begin(), w.end());
        std::uniform_real_distribution<double> unit(0, 1);
        std::uniform_int_distribution<int> starred(kStarredFrom, kLines), value(0, 60);

        std::vector<std::vector<int>> count(kLines + 1, std::vector<int>(kClasses, 0));
        std::string donn = records20({kAnalysed, kStarredFrom - 1, kLines});
        std::string tuce = rjust(kClasses, 12) + rjust(kUce, 12) + rjust(0, 12) + "\r\n" +
                           kCodes.substr(0, kClasses) + "\r\n";
        for (int g = 0; g <= kClasses; ++g) tuce += rjust(0, 8);
        tuce += "\r\n";
        for (int u = 1; u <= kUce; ++u) {
            const int c = class_of[u - 1];
            std::vector<char> used(kLines + 1, 0);
            std::vector<int> lines;
            while (static_cast<int>(lines.size()) < kLinesPerUce) {
                const int l = 1 + (unit(gen) < 0.6 ? mine[c - 1](gen) : common(gen));
                if (used[l]) continue;
                used[l] = 1;
                lines.push_back(l);
            }
            for (int s : {starred(gen), starred(gen)})
                if (!used[s]) used[s] = 1, lines.push_back(s);
            std::sort(lines.begin(), lines.end());
            for (int l : lines) ++count[l][c - 1];
            std::vector<int> record{1 + u / 5, u, static_cast<int>(lines.size())};
            record.insert(record.end(), lines.begin(), lines.end());
            donn += records20(record);
            const int new_class = unit(gen) < 0.85 ? c : 1 + (c % kClasses);
            tuce += rjust(u, 5) + rjust(1 + u / 5, 8) + rjust(1 + u / 5, 4) + rjust(c, 4) +
                    rjust(new_class, 4) + rjust(value(gen), 5);
            for (int g = 0; g <= kClasses; ++g) tuce += rjust(g == c ? 3 : 0, 5);
            tuce += "\r\n";
        }

        // The dictionary: each "a" or "r" word marked for its own class, its
        // key level growing with its share of that class's u.c.e.
        std::string dicb;
        for (int l = 1; l <= kLines; ++l) {
            const char type = l <= kAnalysed ? ' ' : l < kStarredFrom ? 'r' : 's';
            const int c = owner(l);
            int total = 0;
            for (int k = 0; k < kClasses; ++k) total += count[l][k];
            const double share = total ? double(count[l][c]) / total : 0;
            const int level = std::min(9, static_cast<int>(share * 12));
            const bool marked = type != 's' && level > 0;
            dicb += rjust(l, 4) + rjust(std::min(total, 9999), 4) + type + (marked ? kCodes[c] : ' ') +
                    (marked ? static_cast<char>('0' + level) : ' ') + " x ";
            const std::string form = "forme" + std::to_string(l);
            dicb += form + std::string(20 - form.size(), ' ');
            for (int k = 0; k < kClasses; ++k) dicb += rjust(count[l][k], 5);
            dicb += "\r\n";
        }

        std::string rprof = kCodes.substr(0, kClasses) + "\r\n" + rjust(kClasses, 4);
        for (int k = 0; k < kClasses; ++k) rprof += rjust(size[k], 4) + ".";
        rprof += "\r\n";

        const fs::path a = corpus / "&&_0";
        std::ofstream(a / "C2_DICB.121", std::ios::binary) << dicb;
        std::ofstream(a / "C2_rprof.121", std::ios::binary) << rprof;
        std::ofstream(a / "C2_TUCE.121", std::ios::binary) << tuce;
        std::ofstream(a / "B1_donn.0", std::ios::binary) << donn;
    }
};

void BM_D3_EveryClass(benchmark::State& state) {
    const Tree tree;
    int classified = 0;
    for (auto _ : state) {
        const fs::path here = fs::current_path();
        fs::current_path(tree.prog);
        const int status = tvr::run_stage(tvr::stage_info("D3"), d3::work);
        fs::current_path(here);
        if (status != 0) {
            std::ifstream verif(tree.prog / "TVR_verif");
            for (std::string line; std::getline(verif, line);) std::fprintf(stderr, "%s\n", line.c_str());
            state.SkipWithError("Tvr_D3 failed");
            break;
        }
    }
    std::ifstream listing(tree.corpus / "&&_0" / "D3_CAHa.121");
    for (std::string line; std::getline(listing, line);)
        if (line.find("DISTRIBUTIONS DES COLONNES") != std::string::npos) ++classified;
    state.counters["classified"] = classified;
    // Word selections tried (a line each in the report) and classes whose
    // u.c.e. threshold rose, in the report of the last run.
    int attempts = 0, raised = 0;
    std::ifstream report(tree.corpus / "RAPPORT");
    for (std::string line; std::getline(report, line);) {
        if (line.find("quence minimum d'un mot") != std::string::npos) ++attempts;
        if (line.find("Seuil du chi2 pour les uce") != std::string::npos && std::stoi(line.substr(37)) > 0)
            ++raised;
    }
    state.counters["word_selections"] = attempts / static_cast<double>(state.iterations());
    state.counters["uce_thresholds_raised"] = raised / static_cast<double>(state.iterations());
}
BENCHMARK(BM_D3_EveryClass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
