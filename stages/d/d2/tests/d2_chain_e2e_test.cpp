// The repeated segments end to end, run by the stage runner in a temporary
// installation tree with the French dictionary set, on the French sample
// corpus. When the build has Tvr_C1, Tvr_C2 and Tvr_D1, the whole chain
// runs; otherwise stages A and B run first, the classes of the u.c.e.
// ("C2_TUCE.") and the starred lines of the u.c.i. ("D1_let.") are written
// here from "B1_tuce", and a second run makes only the operation "D2".
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "stages/common/class_results.h"
#include "stages/common/recio.h"
#include "stages/common/testing/chain_testing.h"

namespace {

using tvr::testing::chain;
using tvr::testing::ChainTest;
using tvr::testing::kStageA;
using tvr::testing::kStageB;
using tvr::testing::Programs;
using tvr::testing::WhenMissing;

// Stages that the repeated segments read from (the correspondence analysis
// of Tvr_C3 is left out of the plan).
const Programs kStagesCD1 = {"Tvr_C1", "Tvr_C2", "Tvr_D1"};
const Programs kStagesD2 = {"Tvr_D21", "Tvr_D22", "Tvr_D23", "Tvr_D24"};

class D2ChainE2E : public ChainTest<> {
protected:
    D2ChainE2E() : ChainTest(chain({kStageA, kStageB, kStagesD2}), WhenMissing::Skip) {}

    // Stages C and D1 join the chain when the build has them all.
    void SetUp() override {
        ChainTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        whole_chain = true;
        for (const std::string& program : kStagesCD1)
            whole_chain = whole_chain && e2e::InstallTree::realProgramExists(program);
        if (whole_chain)
            for (const std::string& program : kStagesCD1) tree.installReal(program);
        write_sample("corpus_fr.txt");
    }

    // What stages C and D1 would leave for the repeated segments: the class
    // of every u.c.e. (three classes in turn over the u.c.i., every fourth
    // u.c.i. without class) and one starred line per u.c.i.
    void write_classes_and_starred_lines() {
        std::vector<std::string> tuce = analysis_lines("B1_tuce");
        ASSERT_FALSE(tuce.empty());
        tvr::TuceHead head;
        head.keys = 3;
        head.units = static_cast<int>(tuce.size());
        head.key_codes = "ABC";
        head.key_totals.assign(4, 1);
        io::open(40, tree.path(analysis("C2_TUCE.121")), io::Status::Replace);
        tvr::write_tuce_head(40, head);
        std::string let;
        int last_ordinal = 0;
        for (const std::string& l : tuce) {
            int uce = 0, ordinal = 0, number = 0;
            io::read_internal(l, "(2i5,i8)", uce, ordinal, number);
            tvr::TuceRecord r;
            r.uce = uce;
            r.uci_number = number;
            r.uci_ordinal = ordinal;
            r.origin_class = r.new_class = ordinal % 4 == 0 ? 0 : ordinal % 4;
            r.value = 3;
            r.counts.assign(4, 1);
            tvr::write_tuce_record(40, r);
            if (ordinal != last_ordinal) {
                const std::string n = std::to_string(number);
                let += io::format("(i4,2h *,a)", uce, n + "  *doc_" + n) + "\r\n";
                last_ordinal = ordinal;
            }
        }
        io::close(40);
        tree.write(analysis("D1_let.121"), let);
    }

    bool whole_chain = false;
};

int count_of(const std::string& line, int first, int width) {
    return std::stoi(line.substr(first - 1, width));
}

TEST_F(D2ChainE2E, RepeatedSegmentsOfTheSampleCorpus) {
    if (whole_chain) {
        const runner::RunOutcome outcome = run([](PlanAnalyse& p) {
            p.D21 = 3;
            p.OperationC3 = p.OperationD3 = 0;
        });
        ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
        for (const std::string& program : kStagesD2)
            EXPECT_NE(std::find(outcome.started.begin(), outcome.started.end(), program),
                      outcome.started.end());
    } else {
        runner::RunOutcome outcome = run([](PlanAnalyse& p) { p.EtapeC = p.EtapeD = 0; });
        ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
        write_classes_and_starred_lines();
        outcome = run([](PlanAnalyse& p) {
            p.EtapeA = p.EtapeB = p.EtapeC = 0;
            p.OperationD1 = p.OperationD3 = p.OperationD4 = p.OperationD5 = 0;
            p.D21 = 3;
        });
        ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
        const Programs expected{"Tvr_Debut", "Tvr_D21", "Tvr_D22", "Tvr_D23", "Tvr_D24", "Tvr_Fin"};
        EXPECT_EQ(outcome.started, expected);
    }

    // The whole text: 64-character lines by decreasing count, each count at
    // least 1, words of "B1_DICB".
    const std::vector<std::string> sr = analysis_lines("D2_SR");
    ASSERT_FALSE(sr.empty());
    std::set<std::string> dictionary;
    for (const std::string& l : analysis_lines("B1_DICB")) {
        std::string w = l.size() > 14 ? l.substr(14, 20) : "";
        dictionary.insert(std::string(io::trim_right(w)));
    }
    int previous = 1 << 30;
    for (const std::string& l : sr) {
        ASSERT_EQ(l.size(), 64u) << l;
        const int n = count_of(l, 3, 4);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, previous) << l;
        previous = n;
        const int words = count_of(l, 1, 2);
        EXPECT_GE(words, 2);
        EXPECT_LE(words, 8);
        // A text cut at column 64 may end in part of a word.
        std::vector<std::string> text_words;
        std::istringstream text(l.substr(7));
        for (std::string w; text >> w;) text_words.push_back(w);
        if (l.back() != ' ') text_words.pop_back();
        for (const std::string& w : text_words) EXPECT_TRUE(dictionary.count(w)) << w << " in " << l;
    }

    // By class: the four opening lines, then the classes in increasing
    // order, the counts decreasing within each and at least D21.
    const std::vector<std::string> by_class = analysis_lines("D2_SR.121");
    ASSERT_GE(by_class.size(), 4u);
    EXPECT_EQ(by_class[0], " * Calcul des segments r\xE9p\xE9t\xE9s par classe *");
    EXPECT_EQ(by_class[2],
              " **** SR des uce non class\xE9"
              "es ****");
    int current = 0, last_count = 1 << 30, segments = 0;
    for (std::size_t i = 4; i < by_class.size(); ++i) {
        const std::string& l = by_class[i];
        if (l.size() < 2 || l[1] == ' ' || l[1] == '*') {
            if (l.find("classe n\xB0") != std::string::npos) {
                const int c = std::stoi(l.substr(15, 3));
                EXPECT_GT(c, current);
                current = c;
                last_count = 1 << 30;
            }
            continue;
        }
        ++segments;
        EXPECT_EQ(count_of(l, 3, 2), current) << l;
        const int n = count_of(l, 5, 3);
        EXPECT_GE(n, 3) << l;
        EXPECT_LE(n, last_count) << l;
        last_count = n;
    }
    EXPECT_GT(segments, 0);

    for (const char* gone : {"D2_cple", "D2_cpl0", "D2_sccr.121", "D2_sccrm.121"})
        EXPECT_FALSE(tree.exists(analysis(gone))) << gone;
    EXPECT_FALSE(tree.exists("base/Tvr/Prog/file_19"));
    EXPECT_TRUE(tree.exists(analysis("D2_SCM.121")));
}

}  // namespace
