// Tvr_C3 through its stage frame on a generated table of 3000 rows (2700
// analysed words, 200 words of type "r", 100 starred words) by 15 classes:
// reading, weight control, diagonalisation, the listing of 3000 rows and
// the separate plots of the report.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVELOR_BENCH=ON
//   cmake --build build/bench --target bench_c3 && build/bench/bin/bench_c3
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "stages/c/c3/stage.h"
#include "stages/common/stage.h"

namespace {

namespace fs = std::filesystem;

// The number of letters in codes below must be at least this, because a row's class letter is read
// as codes[lean] with lean from 0 to 14.
constexpr int kClasses = 15;
constexpr int kAnalysed = 2700;
constexpr int kTypeR = 200;
constexpr int kStarred = 100;

std::string rjust(long v, int w) {
    std::string s = std::to_string(v);
    return s.size() >= static_cast<std::size_t>(w) ? s : std::string(w - s.size(), ' ') + s;
}

// Unlike rjust, this cuts a text that is too long, so the result has exactly w characters and the
// columns after it keep their place.
std::string ljust(const std::string& s, std::size_t w) {
    return s.size() >= w ? s.substr(0, w) : s + std::string(w - s.size(), ' ');
}

struct Tree {
    fs::path root, prog, corpus;

    // Folders first, then files, because opening an ofstream in a missing folder fails. Both
    // writers use absolute paths, so the current folder does not matter here.
    Tree() {
        char name[] = "/tmp/bench-c3-XXXXXX";
        root = mkdtemp(name);
        prog = root / "prog";
        corpus = root / "corpus";
        fs::create_directories(prog);
        fs::create_directories(corpus / "&&_0");
        write_tables();
        write_control_files();
    }
    ~Tree() { fs::remove_all(root); }

    void write_tables() const {
        const std::string codes = "ABCDEFGHIJKLMNO";
        std::string rprof = ljust(codes, 62) + "\r\n" + rjust(kClasses, 4);
        // Five columns a class, four for the number and one for the point: 300 for the first
        // class, rising by 20 to 580 for the fifteenth.
        for (int k = 0; k < kClasses; ++k) rprof += rjust(300 + 20 * k, 4) + ".";
        std::ofstream(corpus / "&&_0" / "C2_rprof.121", std::ios::binary) << rprof << "\r\n";

        std::mt19937 gen(11);
        std::uniform_int_distribution<int> small(0, 6), big(5, 60), level(0, 9), key(0, 9);
        std::string dicb;
        // Adds one row of 34 fixed columns and fifteen counts of 5 columns. The class lean draws
        // from 5 to 60 and the others from 0 to 6, which ties each row to one class and gives the
        // analysis something to separate. The draws come from the shared generator, so changing
        // the order of the calls changes the table.
        auto line = [&](int number, char type, char klass, char lvl, char cat, const std::string& word,
                        int lean) {
            std::vector<int> counts(kClasses);
            int total = 0;
            // The inner assignment stores the count and its value is then added, so the total
            // written before the counts is their exact sum, at most 60 + 14 x 6 = 144.
            for (int k = 0; k < kClasses; ++k) total += counts[k] = k == lean ? big(gen) : small(gen);
            dicb += rjust(number, 4) + rjust(std::min(total, 9999), 4) + type + klass + lvl + ' ' + cat +
                    ' ' + ljust(word, 20);
            for (int c : counts) dicb += rjust(c, 5);
            dicb += "\r\n";
        };
        // Numbers run on through the three groups of rows, from 10 to 3009, and so fit their 4
        // columns.
        int number = 10;
        for (int i = 0; i < kAnalysed; ++i) {
            const int lean = i % kClasses;
            // Nine forms in ten carry a class letter and a level with a blank type; the tenth (i =
            // 9, 19, ...) has type "a" and both left blank. That makes 2430 marked rows and 270
            // unmarked, the latter still leaning towards a class.
            const bool marked = i % 10 != 9;
            line(number++, marked ? ' ' : 'a', marked ? codes[lean] : ' ',
                 marked ? static_cast<char>('0' + level(gen)) : ' ', ' ', "forme" + std::to_string(i), lean);
        }
        for (int i = 0; i < kTypeR; ++i)
            line(number++, 'r', ' ', ' ', static_cast<char>('0' + key(gen)), "outil" + std::to_string(i),
                 i % kClasses);
        // Starred rows have neither class, level nor key, but their counts lean towards a class
        // like the others.
        for (int i = 0; i < kStarred; ++i)
            line(number++, 's', ' ', ' ', ' ', "*var_" + std::to_string(i), i % kClasses);
        std::ofstream(corpus / "&&_0" / "C2_DICB.121", std::ios::binary) << dicb;
    }

    void write_control_files() const {
        const std::string folder = corpus.string() + "/";
        // The plan name padded to 30 columns, as both lines of "TVR_t_bench.pl" hold it. The same
        // "121" is the extension of the two tables and stands on the C1 line, so a change must be
        // made in all these places.
        const std::string suffix = ljust("121", 30);
        std::ofstream(prog / "TVR_NP", std::ios::binary) << "$bench.pl\r\n";
        std::ofstream(prog / "TVR_PAR", std::ios::binary) << folder << "&&_0/\r\n"
                                                          << "corpus.txt\r\n"
                                                          << "C1   0   121\r\n"
                                                          << "C3   0   0   0   1   1   2\r\n";
        std::ofstream(prog / "TVR_t_bench.pl", std::ios::binary)
            << "$C22 " << suffix << " " << rjust(kClasses, 5) << "\r\n"
            << "$C24 " << suffix << " " << rjust(6000, 5) << "\r\n";
    }
};

void BM_C3(benchmark::State& state) {
    const Tree tree;
    const fs::path here = fs::current_path();
    // The control files are in the program folder, and "TVR_verif" is read there by its relative
    // name when the stage fails.
    fs::current_path(tree.prog);
    for (auto _ : state) {
        if (tvr::run_stage(tvr::stage_info("C3"), c3::work) != 0) {
            std::ifstream verif("TVR_verif");
            std::string l;
            while (std::getline(verif, l)) std::fprintf(stderr, "%s\n", l.c_str());
            state.SkipWithError("Tvr_C3 failed");
        }
        // Each iteration starts without the report of the one before. Removing a file that does
        // not exist is no error for fs::remove.
        fs::remove(tree.corpus / "RAPPORT");
    }
    // Back to the first folder before the tree is deleted. The listing can still be measured from
    // here because the tree's paths are absolute.
    fs::current_path(here);
    state.counters["listing_bytes"] = static_cast<double>(fs::file_size(tree.corpus / "&&_0" / "C3_AFC.121"));
}
// No iteration count is fixed, so the library may run the stage several times on the same tree,
// which is built once for each call of BM_C3.
BENCHMARK(BM_C3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
