// Tvr_C2 at its limits: 3000 dictionary lines (1400 analysed forms, 600
// supplementary, 1000 starred words), 15 classes, 9999 u.c.e. of about 40
// forms. PROFIL alone ("C2_PROFp.", "C2_ANTIP.", "C2_DICB." and the keys),
// and the whole stage (PROFIL, TCL, TRI).
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVELOR_BENCH=ON
//   cmake --build build/bench --target bench_c2 && build/bench/bin/bench_c2
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "stages/c/c2/profil.h"
#include "stages/c/c2/stage.h"
#include "stages/common/recio.h"

namespace {

namespace fs = std::filesystem;

// Word numbers follow this order: 1 to 1400 analysed, 1401 to 2000 supplementary, 2001 to 3000
// starred. The loops in write_inputs rely on these consecutive ranges.
constexpr int kAnalysed = 1400, kSupplementary = 600, kStarred = 1000;
constexpr int kForms = kAnalysed + kSupplementary + kStarred;
constexpr int kClasses = 15, kUces = 9999;

// A program folder and an analysis folder with every input of the stage.
struct Tree {
    std::string root, prog, folder;

    // The program folder becomes the current one before write_inputs, which opens the "TVR_" files
    // by relative names, and it stays current for both benchmarks.
    Tree() {
        std::string pattern = (fs::temp_directory_path() / "tvr-bench-c2-XXXXXX").string();
        // mkdtemp fills in the X's inside the string itself, which is why root is copied from
        // pattern only afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        prog = root + "/prog";
        folder = root + "/corpus/&&_0/";
        fs::create_directories(prog);
        fs::create_directories(folder);
        fs::current_path(prog);
        write_inputs();
    }
    // Leaves the folder before deleting it and closes the units first. Setting TAVELOR_KEEP_BENCH,
    // to whatever value, keeps the tree for inspection.
    ~Tree() {
        io::close_all();
        fs::current_path(fs::temp_directory_path());
        if (!std::getenv("TAVELOR_KEEP_BENCH")) fs::remove_all(root);
    }

    void write_inputs() {
        std::mt19937 gen(2025);
        std::uniform_real_distribution<double> draw(0, 1);
        const auto par = [](const std::string& s) { return tvr::padded(s, tvr::kLineLength); };
        io::open(1, "TVR_NP", io::Status::Replace);
        io::write(1, "(a)", "$bench.pl");
        io::close(1);
        io::open(1, "TVR_PAR", io::Status::Replace);
        io::write(1, "(a)", tvr::padded(root + "/corpus/&&_0/", tvr::kFolderLineLength));
        io::write(1, "(a)", "corpus.txt");
        io::write(1, "(a)", par("C1  20   121"));
        io::write(1, "(a)", par("C2   0   2   3"));
        io::close(1);
        io::open(1, "TVR_t_bench.pl", io::Status::Replace);
        io::write(1, "(a,a,a,i4)", "$C1x", tvr::padded("121", 30), "  ", kClasses);
        // These figures must match the classes drawn below: 999 of the 9999 units are multiples of
        // 10 and stay unclassified, which leaves 9000, or 90 %.
        io::write(1, "('$C1y',I4,A,I4,A,F7.2,A)", 9000, " u.c.e classees sur ", kUces, " soit ", 90.f, " %");
        io::close(1);

        std::vector<int> cls(kUces + 1);
        std::vector<std::vector<int>> forms(kUces + 1);
        std::vector<int> freq(kForms + 1, 0);
        for (int u = 1; u <= kUces; ++u) {
            // Every tenth unit is recorded with class 0, but its forms are still drawn from the
            // class c of the next line. Unit 10 is written as unclassified and has the vocabulary
            // of class 11.
            cls[static_cast<std::size_t>(u)] = u % 10 == 0 ? 0 : (u % kClasses) + 1;
            const int c = (u % kClasses) + 1;
            std::vector<int>& f = forms[static_cast<std::size_t>(u)];
            for (int w = 1; w <= kAnalysed; ++w) {
                // Deals the analysed forms out to the classes in turn, about 93 to each. A unit
                // then expects about 23 forms of its own class, 13 of the others, 2.4
                // supplementary and 1 starred, which makes the 40 or so intended.
                const bool mine = (w - 1) % kClasses == c - 1;
                if (draw(gen) < (mine ? 0.25 : 0.01)) f.push_back(w);
            }
            for (int w = kAnalysed + 1; w <= kAnalysed + kSupplementary; ++w)
                if (draw(gen) < 0.004) f.push_back(w);
            // Exactly one starred word a unit, in rotation: unit 999 gets word 3000 and unit 1000
            // gets word 2001. Being added last, it keeps the list in rising order.
            f.push_back(kAnalysed + kSupplementary + 1 + (u % kStarred));
            for (int w : f) ++freq[static_cast<std::size_t>(w)];
        }
        const std::string keys = "NVAJ";
        io::open(1, folder + "B1_DICB", io::Status::Replace);
        for (int w = 1; w <= kForms; ++w) {
            const char type = w <= kAnalysed ? 'a' : w <= kAnalysed + kSupplementary ? 'r' : 's';
            // Written only after the units are drawn, since the frequencies come from them. The
            // key letter goes by w modulo 4, so word 1 has "V" and word 4 has "N"; starred words
            // have four blanks there.
            io::write(1, "(2I4,A1,A4,1X,A)", w, std::min(freq[static_cast<std::size_t>(w)], 9999), type,
                      type == 's' ? std::string("    ")
                                  : std::string("   ") + keys[static_cast<std::size_t>(w) % 4],
                      (type == 's' ? "*var_" : "forme") + std::to_string(w));
        }
        io::close(1);
        io::open(1, folder + "B1_donn.0", io::Status::Replace);
        io::open(2, folder + "B1_tuce", io::Status::Replace);
        // Cumulative bounds and not sizes: 1400, 2000, 3000. B1_dim repeats them below and has to
        // agree.
        io::write(1, "(20I4)", kAnalysed, kAnalysed + kSupplementary, kForms);
        std::vector<int> pairs;
        for (int u = 1; u <= kUces; ++u) {
            const std::vector<int>& f = forms[static_cast<std::size_t>(u)];
            // Units go by fives into a larger group: units 1 to 5 have number 1, unit 6 has 2, and
            // unit 9999 has 2000, the last value of B1_dim. The record starts with this number,
            // the unit and its count of forms; the format starts a new line after 20 values.
            std::vector<int> rec{(u - 1) / 5 + 1, u, static_cast<int>(f.size())};
            rec.insert(rec.end(), f.begin(), f.end());
            io::write(1, "(20I4)", rec);
            io::write(2, "(2i5,i8,2i5,2i4,i2)", u, (u - 1) / 5 + 1, (u - 1) / 5 + 1, u, u, 10, 10, 7);
            pairs.push_back(u);
            pairs.push_back(cls[static_cast<std::size_t>(u)]);
        }
        io::close(1);
        io::close(2);
        io::open(1, folder + "B1_dim", io::Status::Replace);
        io::write(1, "(7i6)", 20000, kAnalysed, kAnalysed + kSupplementary, kForms, 20000, kUces, 2000);
        io::close(1);
        io::open(1, folder + "C1_rcdh.121", io::Status::Replace);
        // The count stands alone on the first line, then the unit and class pairs follow, ten
        // pairs to a line.
        io::write(1, "(I4,/,(20I4))", kUces, pairs);
        io::close(1);
    }
};

// Built at the first call and shared by both benchmarks, so the inputs are generated once; the
// destructor runs at program exit.
Tree& tree() {
    static Tree t;
    return t;
}

// Runs the work with a context made directly, without the stage frame. Units are closed at the end
// so that nothing left open passes to the next iteration.
void run(const tvr::StageWork& work) {
    io::set_list_style(io::ListStyle::Wrap80);
    io::redirect_console("output_from_tavelor");
    tvr::StageContext ctx(tvr::stage_info("C2"), "bench.pl", true, 0);
    work(ctx);
    io::close_all();
}

void BM_Profil(benchmark::State& state) {
    // Called before the loop to keep the generation of the inputs out of the measured time.
    tree();
    for (auto _ : state) run([](tvr::StageContext& ctx) { c2::PROFIL(ctx); });
}
BENCHMARK(BM_Profil)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Stage(benchmark::State& state) {
    tree();
    for (auto _ : state) run(c2::work);
}
BENCHMARK(BM_Stage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
