// Tvr_B1 and Tvr_B2 through their stage frame on the stage A files of a
// generated corpus of about 10 MB of text (1.7 million words in 48000
// segments): the selection starts again several times before its u.c.e.
// are fewer than 10000, each time reading the word stream again.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVELOR_BENCH=ON
//   cmake --build build/bench --target bench_b12 && build/bench/bin/bench_b12
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "stages/b/b1/stage.h"
#include "stages/b/b2/cdd2.h"
#include "stages/common/stage.h"

namespace {

namespace fs = std::filesystem;

// Must stay a multiple of kUci, since write_stage_a divides the two as integers: 48000 / 2000
// gives 24 segments for each u.c.i., and 48000 x 35 words gives 1680000 occurrences.
constexpr int kSegments = 48000;
constexpr int kWordsPerSegment = 35;
constexpr int kForms = 20000;   // text forms, Zipf-like frequencies
constexpr int kReduced = 9000;  // their reduced forms
constexpr int kUci = 2000;
constexpr int kVariables = 100;  // starred words

// Pads on the left to w columns, so rjust(7, 5) is four blanks and "7". A value that is already
// wider comes back whole and would push the following columns to the right; callers cap what could
// overflow.
std::string rjust(long v, int w) {
    std::string s = std::to_string(v);
    return s.size() >= static_cast<std::size_t>(w) ? s : std::string(w - s.size(), ' ') + s;
}

// The installation tree: program folder, corpus folder and its "&&_0".
struct Tree {
    fs::path root, prog, corpus;

    // The folders come first because an ofstream does not create missing directories. The tree is
    // complete when the constructor returns, so building it stays outside the timed loop.
    Tree() {
        // A writable array and not a literal pointer, because mkdtemp replaces the X's in place.
        char name[] = "/tmp/bench-b12-XXXXXX";
        root = mkdtemp(name);
        prog = root / "prog";
        corpus = root / "corpus";
        fs::create_directories(prog);
        fs::create_directories(corpus / "&&_0");
        write_stage_a();
        write_control_files();
    }
    ~Tree() { fs::remove_all(root); }

    void write_stage_a() const {
        // The fixed seed makes successive runs work on the same corpus, which keeps their times
        // comparable.
        std::mt19937 gen(7);
        // Forms 1-9 are the separators; text forms 10.., starred words after.
        std::vector<double> weight(kForms);
        // The weight falls as 1/rank: form 10 has weight 1, form 11 has 1/2, form 12 has 1/3. The
        // distribution normalises the weights itself.
        for (int f = 0; f < kForms; ++f) weight[static_cast<std::size_t>(f)] = 1.0 / (f + 1);
        std::discrete_distribution<int> zipf(weight.begin(), weight.end());
        std::uniform_int_distribution<int> var(0, kVariables - 1), sep(0, 9);
        const int first_starred = 10 + kForms;
        std::vector<int> freq(kReduced + kVariables + 1, 0);
        // Maps a form number to its dictionary line. Text forms wrap round the reduced forms, so
        // 10, 9010 and 18010 all give word 1, while the starred forms 20010 to 20109 give words
        // 9001 to 9100. The counts, A3_DICB and A3_is all depend on this one rule and must agree.
        auto word_of = [&](int form) {
            return form >= first_starred ? kReduced + 1 + (form - first_starred) : (form - 10) % kReduced + 1;
        };

        std::string num;
        // Room for the whole stream at once: 1680000 words of 7 bytes are about 12 MB, and the
        // markers add little more, so the string does not grow by copying.
        num.reserve(24u << 20);
        long occurrences = 0;
        int segment = 0;
        for (int u = 1; u <= kUci; ++u) {
            num += "   -1\r\n" + rjust(u, 8) + "\r\n";
            // The two draws are independent, so both can give the same starred word, which is then
            // written and counted twice.
            for (int v : {var(gen), var(gen)}) {
                num += rjust(first_starred + v, 5) + "\r\n";
                ++freq[static_cast<std::size_t>(word_of(first_starred + v))];
            }
            num += "99999\r\n       0\r\n";
            for (int s = 0; s < kSegments / kUci; ++s) {
                for (int w = 0; w < kWordsPerSegment; ++w) {
                    const int form = 10 + zipf(gen);
                    num += rjust(form, 5) + "\r\n";
                    ++freq[static_cast<std::size_t>(word_of(form))];
                    // Counts text words only; starred words and separators are left out of the
                    // total written on the "$A20" line.
                    ++occurrences;
                }
                const int d = sep(gen);
                // One separator ends the segment: 7 for d from 0 to 5 (60 %), 2 for 6 to 8 (30 %),
                // 4 for 9 (10 %). The segment number that follows runs on across the u.c.i. and
                // does not restart at 1.
                num += rjust(d < 6 ? 7 : d < 9 ? 2 : 4, 5) + "\r\n";
                num += "99999\r\n" + rjust(++segment, 8) + "\r\n";
            }
        }
        std::ofstream(corpus / "A2_num", std::ios::binary) << num;

        std::string dicb;
        for (int w = 1; w <= kReduced + kVariables; ++w) {
            const bool starred = w > kReduced;
            const char type = starred ? 's' : w % 7 == 0 ? 'r' : 'a';
            const std::string form =
                starred ? "*v_" + std::to_string(w - kReduced) : "mot" + std::to_string(w);
            // The cap keeps the frequency in its 4 columns. It is really reached: the first form
            // alone takes nearly a tenth of the 1680000 draws.
            dicb += rjust(w, 4) + rjust(std::min(freq[static_cast<std::size_t>(w)], 9999), 4) + type +
                    "     " + form + std::string(20 - form.size(), ' ') + "\r\n";
        }
        std::ofstream(corpus / "A3_DICB", std::ios::binary) << dicb;

        // Entry 0 holds the highest form number, 20109, and entries 1 to 9 are zeros for the
        // separators. The entry for form f therefore sits at index f, as the loop below relies on
        // when it starts at 10.
        std::vector<int> is{9 + kForms + kVariables, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        for (int f = 10; f < 10 + kForms + kVariables; ++f) is.push_back(word_of(f));
        std::string is_text;
        for (std::size_t i = 0; i < is.size(); ++i)
            is_text += rjust(is[i], 5) + ((i + 1) % 20 == 0 || i + 1 == is.size() ? "\r\n" : "");
        std::ofstream(corpus / "A3_is", std::ios::binary) << is_text;

        std::ofstream(prog / "TVR_t_bench.pl", std::ios::binary)
            << "$A20" << rjust(occurrences, 8) << rjust(segment, 8) << " Nbre d'occ./ Nbre segm.\r\n";
    }

    void write_control_files() const {
        const std::string folder = corpus.string() + "/";
        std::ofstream(prog / "TVR_NP", std::ios::binary) << "$bench.pl\r\n";
        std::ofstream(prog / "TVR_PAR", std::ios::binary) << folder << "&&_0/\r\n"
                                                          << "corpus.txt\r\n"
                                                          << "B1   0   4   0   1   1   0   0   1   0\r\n"
                                                          << "B2   2   2   0   0   0   0   0   0   0\r\n";
    }
};

// Runs a stage's work through its frame in the program folder.
int run_stage(const Tree& tree, const char* code, const tvr::StageWork& work) {
    // The folder is changed because the control files and "TVR_verif" are in the program folder.
    // The report is read before the change back, as its name is relative.
    const fs::path here = fs::current_path();
    fs::current_path(tree.prog);
    const int status = tvr::run_stage(tvr::stage_info(code), work);
    if (status != 0) {
        std::ifstream verif("TVR_verif");
        std::string line;
        while (std::getline(verif, line)) std::fprintf(stderr, "%s\n", line.c_str());
    }
    fs::current_path(here);
    return status;
}

void BM_B1_then_B2(benchmark::State& state) {
    // Declared before the loop, so the generation is not timed, and destroyed after the label has
    // been read from B1_dim.
    const Tree tree;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (run_stage(tree, "B1", b1::work) != 0) state.SkipWithError("Tvr_B1 failed");
        const auto t1 = std::chrono::steady_clock::now();
        // Runs in the same iteration as B1, on the tree that B1 has just worked in; the two
        // counters separate their shares of the measured time.
        if (run_stage(tree, "B2", b2::work) != 0) state.SkipWithError("Tvr_B2 failed");
        const auto t2 = std::chrono::steady_clock::now();
        state.counters["B1_s"] = std::chrono::duration<double>(t1 - t0).count();
        state.counters["B2_s"] = std::chrono::duration<double>(t2 - t1).count();
    }
    std::ifstream dim(tree.corpus / "&&_0" / "B1_dim");
    std::string line;
    std::getline(dim, line);
    state.SetLabel("B1_dim:" + line);
}
// One iteration is fixed, so the counters, which are overwritten at each pass, describe the very
// run that is timed.
BENCHMARK(BM_B1_then_B2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
