// Every stage of steps A and B, run in-process on the sample corpus, meets a
// failing open, read or write of a file at each of its steps in turn: it
// must end with its failure marker (or "SP#") and a "### " message in the
// status file, never a crash, a hang or a success that leaves a stale
// status; and the plan file is never left in part, as a kill at that step
// would leave it.
#include <gtest/gtest.h>

#include "main/runner/run_end.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "stages/a/a1/tables.h"
#include "stages/a/a2/a21_dictionary.h"
#include "stages/a/a2/a22_stage.h"
#include "stages/a/a2/a23_stage.h"
#include "stages/a/a3/dicb.h"
#include "stages/b/b1/stage.h"
#include "stages/b/b2/cdd2.h"
#include "stages/b/b3/stage.h"
#include "stages/common/debut_fin.h"
#include "stages/common/recio.h"
#include "stages/common/testing/stage_testing.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using tvr::testing::StageSandbox;

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return tvr::testing::readAll(in);
}

// The files of the sandbox that a stage may change: everything but the
// dictionary set, which the stages only read.
class Snapshot {
public:
    explicit Snapshot(const StageSandbox& box) : box_(box) {
        for (const auto& e : fs::recursive_directory_iterator(box.root()))
            if (e.is_regular_file() && !in_set(e.path())) files_[e.path()] = read_bytes(e.path());
    }
    void restore() const {
        std::vector<fs::path> extra;
        for (const auto& e : fs::recursive_directory_iterator(box_.root()))
            if (e.is_regular_file() && !in_set(e.path()) && !files_.count(e.path()))
                extra.push_back(e.path());
        for (const fs::path& p : extra) fs::remove(p);
        for (const auto& [p, bytes] : files_) {
            std::error_code ec;
            if (fs::file_size(p, ec) == bytes.size() && !ec && read_bytes(p) == bytes) continue;
            fs::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
        }
    }

private:
    bool in_set(const fs::path& p) const {
        const std::string set = box_.prog() + "/Tvr/";
        return p.string().compare(0, set.size(), set) == 0;
    }
    const StageSandbox& box_;
    std::map<fs::path, std::string> files_;
};

struct Stage {
    const char* code;
    int (*program)();     // a frame of its own (Tvr_Debut, Tvr_Fin)
    tvr::StageWork work;  // else the work run by the shared frame
};

int run(const StageSandbox& box, const Stage& s) {
    return s.program ? box.run_in_process(s.program) : box.run_in_process(tvr::stage_info(s.code), s.work);
}

const Stage kChain[] = {
    {"Debut", tvr::run_debut, nullptr}, {"A1", nullptr, a1::work},   {"A21", nullptr, a21::CALC_DICO},
    {"A22", nullptr, a22::work},        {"A23", nullptr, a23::work}, {"A3", nullptr, a3::work},
    {"B1", nullptr, b1::work},          {"B2", nullptr, b2::work},   {"B3", nullptr, b3::work},
    {"Fin", tvr::run_fin, nullptr},
};

class FaultInjection : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        const char* prog_dir = std::getenv("TAVELOR_PROG_DIR");
        const fs::path set = fs::path(prog_dir ? prog_dir : "") / "Tvr";
        if (!fs::exists(set / "Tvr_mo")) GTEST_SKIP() << "the build has no dictionary set";
        fs::copy(set, box.prog() + "/Tvr", fs::copy_options::recursive);
        const char* source = std::getenv("TAVELOR_SOURCE_DIR");
        const std::string corpus =
            read_bytes(fs::path(source ? source : ".") / "tests/fixtures/sample-fr/small_fr.txt");
        ASSERT_FALSE(corpus.empty());
        box.write_file(box.corpus_folder() + "corpus.txt", corpus);
        box.write_standard_plan("essai.pl", "corpus.txt");
        box.write_np("essai.pl");
        box.write_file(tvr::names::kVerif, "noproblem$\r\n");
    }
    void TearDown() override { io::testing::fail_operation(0); }

    StageSandbox box;
};

// Enough steps of a stage to reach each of its opens, reads and writes:
// every step up to this many, then evenly spread ones.
constexpr long kEveryStep = 150;
constexpr long kSpreadSteps = 100;

TEST_P(FaultInjection, StageEndsWithItsMarkerAndAMessage) {
    // The stages before it, run well, leave its inputs.
    for (int i = 0; i < GetParam(); ++i) {
        ASSERT_EQ(run(box, kChain[i]), 0) << kChain[i].code << ": " << box.verif();
    }
    const Stage& s = kChain[GetParam()];
    const tvr::StageInfo& info = tvr::stage_info(s.code);
    const Snapshot before(box);
    const std::string plan_before = box.read_file("essai.pl");
    // The stage's own count of operations, from a run without failure.
    io::testing::fail_operation(0);
    ASSERT_EQ(run(box, s), 0) << s.code << ": " << box.verif();
    const long total = io::testing::operations();
    const std::string plan_after = box.read_file("essai.pl");
    ASSERT_GT(total, 0) << s.code;
    int stops = 0;
    const long stride = total <= kEveryStep ? 1 : std::max(1L, (total - kEveryStep) / kSpreadSteps);
    for (long n = 1; n <= total; n += n < kEveryStep ? 1 : stride) {
        before.restore();
        io::testing::fail_operation(n);
        const int status = run(box, s);
        const bool met = io::testing::operations() >= n;
        io::testing::fail_operation(0);
        const std::string verif = box.verif();
        // A stage stopped anywhere (as by a kill: its stop writes no plan)
        // leaves the plan as it found it or as it writes it, never in part.
        const std::string plan = box.read_file("essai.pl");
        EXPECT_TRUE(plan == plan_before || plan == plan_after)
            << s.code << " step " << n << ": the plan holds " << plan.size() << " bytes";
        if (status == 0) {
            // A failure the stage may bear (an optional file): it still ended
            // well and said so.
            EXPECT_EQ(verif.compare(0, 10, "noproblem$"), 0) << s.code << " step " << n;
            continue;
        }
        ++stops;
        EXPECT_TRUE(met) << s.code << " step " << n << ": failed without an injected failure";
        EXPECT_EQ(verif.compare(0, tvr::names::kStopHeading.size(), tvr::names::kStopHeading), 0)
            << s.code << " step " << n << ": " << verif;
        EXPECT_EQ(box.stop_message().compare(0, 4, "### "), 0) << s.code << " step " << n << ": " << verif;
        // As the runner judges it: a failed stage, so never a good run.
        EXPECT_EQ(runner::VerifierEtape(box.prog()).kind, runner::StageStatus::Bad)
            << s.code << " step " << n;
        if (s.program == tvr::run_fin) continue;  // Tvr_Fin is awaited by no one
        EXPECT_TRUE(box.exists(info.failure) || box.exists(tvr::names::kSharedFailed))
            << s.code << " step " << n << ": no failure marker; " << verif;
        EXPECT_FALSE(box.exists(info.success)) << s.code << " step " << n;
    }
    EXPECT_GT(stops, 0) << s.code;
    std::cout << s.code << ": " << total << " operations, " << stops << " stops\n";
}

INSTANTIATE_TEST_SUITE_P(StagesAB, FaultInjection, ::testing::Range(0, static_cast<int>(std::size(kChain))),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return std::string(kChain[p.param].code);
                         });

}  // namespace
