// Test support for runs of a chain of stage programs by the stage runner, as
// a real analysis runs them: a temporary installation tree (e2e::InstallTree)
// holding the real programs of the build and its dictionary set, the corpus
// "corpus.txt", and the standard plan as the test changes it.
//
//   class StagesToC3 : public tvr::testing::ChainTest<> {
//   protected:
//       StagesToC3() : ChainTest(tvr::testing::chain({kStageA, kStageB, {"Tvr_C1", "Tvr_C2", "Tvr_C3"}})) {}
//   };
//   TEST_F(StagesToC3, Listing) {
//       const runner::RunOutcome outcome = run_sample("corpus_fr.txt", [](PlanAnalyse& p) { p.EtapeD = 0; });
//       ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
//       EXPECT_EQ(outcome.started, programs());
//       const std::vector<std::string> listing = analysis_lines("C3_AFC.121");
//   }
//
// Header only: the tests that run a chain link tvr_e2e, which brings
// "install_tree.h" and the runner.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/install_tree.h"
#include "main/runner/run_engine.h"
#include "main/runner/run_preparation.h"

namespace tvr::testing {

using Programs = std::vector<std::string>;

// The programs of stage A and of stage B, in the order the runner starts them.
inline const Programs kStageA = {"Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_A3"};
inline const Programs kStageB = {"Tvr_B1", "Tvr_B2", "Tvr_B3"};

// The programs of a run in the order the runner starts them: Tvr_Debut, the
// groups one after the other, Tvr_Fin.
inline Programs chain(std::initializer_list<Programs> groups) {
    Programs programs{"Tvr_Debut"};
    for (const Programs& group : groups) programs.insert(programs.end(), group.begin(), group.end());
    programs.push_back("Tvr_Fin");
    return programs;
}

// What a chain test does when the build lacks one of its programs or the
// dictionary set: it fails, or it is skipped.
enum class WhenMissing { Fail, Skip };

// A fixture that installs the real programs of the chain and checks that the
// tree has the build's dictionary set. Base is ::testing::Test, or
// ::testing::TestWithParam<T> for a table of runs.
template <class Base = ::testing::Test>
class ChainTest : public Base {
protected:
    explicit ChainTest(Programs programs, WhenMissing missing = WhenMissing::Fail)
        : programs_(std::move(programs)), missing_(missing) {}

    void SetUp() override {
        if (missing_ == WhenMissing::Skip) {
            for (const std::string& program : programs_)
                if (!e2e::InstallTree::realProgramExists(program)) GTEST_SKIP() << program << " is not built";
            if (!has_dictionary_set()) GTEST_SKIP() << "the build has no dictionary set";
        }
        ASSERT_EQ(tree.installAllReal(programs_), "") << "is not built";
        ASSERT_TRUE(has_dictionary_set()) << "the build has no dictionary set";
    }

    // The programs installed, in the order the runner starts them.
    const Programs& programs() const { return programs_; }

    // The corpus "corpus.txt" of the corpus folder.
    void write_corpus(const std::string& text) { tree.writeCorpus(kCorpusFile, text); }
    // A sample corpus of the sources' fixtures ("corpus_fr.txt",
    // "small_fr.txt") as "corpus.txt"; a fatal failure when it is missing.
    void write_sample(const std::string& name) {
        const std::string text = e2e::InstallTree::sampleCorpus(name);
        ASSERT_FALSE(text.empty()) << "no sample corpus " << name;
        write_corpus(text);
    }

    // Runs the standard plan for "corpus.txt", changed by `change`, to its
    // end through the runner.
    runner::RunOutcome run(void (*change)(PlanAnalyse&) = nullptr) {
        return tree.runPlan(kCorpusFile, change);
    }
    // The same on a corpus written first.
    runner::RunOutcome run(const std::string& corpus, void (*change)(PlanAnalyse&) = nullptr) {
        write_corpus(corpus);
        return run(change);
    }
    // The same on a sample corpus; a failed run when it is missing.
    runner::RunOutcome run_sample(const std::string& name, void (*change)(PlanAnalyse&) = nullptr) {
        write_sample(name);
        if (::testing::Test::HasFatalFailure()) {
            runner::RunOutcome none;
            none.failureText = "no sample corpus " + name;
            return none;
        }
        return run(change);
    }

    // A result file of the analysis folder "&&_0", relative to the root of
    // the tree, and its lines.
    std::string analysis(const std::string& name) const { return tree.analysisFile(name); }
    std::vector<std::string> analysis_lines(const std::string& name) const {
        return tree.lines(tree.analysisFile(name));
    }
    // The lines of a file of the corpus folder ("A3_DICB").
    std::vector<std::string> corpus_lines(const std::string& name) const {
        return tree.lines(tree.corpusFile(name));
    }
    // The lines of any file of the tree, relative to its root.
    std::vector<std::string> lines(const std::string& relative) const { return tree.lines(relative); }

    e2e::InstallTree tree;

private:
    static constexpr const char* kCorpusFile = "corpus.txt";

    bool has_dictionary_set() const { return tree.exists("base/Tvr/Prog/Tvr/Tvr_mo"); }

    Programs programs_;
    WhenMissing missing_;
};

}  // namespace tvr::testing
