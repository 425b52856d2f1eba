// Tvr_C2 end to end: the stages from Tvr_Debut to Tvr_C2 run by the stage
// runner on the French sample corpus, for a double classification "121",
// then (step C alone, on the same tables) a simple classification "111" and
// a cross-sort on the variable "*doc_".
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "stages/common/testing/chain_testing.h"

namespace {

using tvr::testing::chain;
using tvr::testing::ChainTest;
using tvr::testing::kStageA;
using tvr::testing::kStageB;

void only_step_c(PlanAnalyse& p) {
    p.EtapeD = 0;
    p.OperationC3 = 0;
}
void double_classification(PlanAnalyse& p) {
    only_step_c(p);
    p.C12 = "121";
}
void simple_classification(PlanAnalyse& p) {
    only_step_c(p);
    p.EtapeA = p.EtapeB = 0;
    p.C12 = "111";
    p.CodeTraitement = "s";
}
void cross_sort(PlanAnalyse& p) {
    only_step_c(p);
    p.EtapeA = p.EtapeB = 0;
    p.C12 = "$doc_";
    p.CodeTraitement = "v";
    p.C11 = 5;
}

int number(const std::string& line, std::size_t first, std::size_t last) {
    if (line.size() < last) return -1;
    return std::stoi(line.substr(first - 1, last - first + 1));
}

// Step C runs twice more on the tables of the first run: the corpus is
// written once.
class StagesToC2 : public ChainTest<> {
protected:
    StagesToC2() : ChainTest(chain({kStageA, kStageB, {"Tvr_C1", "Tvr_C2"}})) {}

    void SetUp() override {
        ChainTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        write_sample("corpus_fr.txt");
    }

    // The class of every u.c.e. that Tvr_C1 classified.
    std::map<int, int> classes_of(const std::string& id) const {
        const std::vector<std::string> rcdh = analysis_lines("C1_rcdh." + id);
        std::vector<int> values;
        for (std::size_t i = 1; i < rcdh.size(); ++i)
            for (std::size_t c = 0; c + 4 <= rcdh[i].size(); c += 4)
                values.push_back(std::stoi(rcdh[i].substr(c, 4)));
        std::map<int, int> classes;
        for (std::size_t p = 0; p + 1 < values.size(); p += 2)
            if (values[p + 1] > 0) classes[values[p]] = values[p + 1];
        return classes;
    }

    // What every run of Tvr_C2 must leave, checked against Tvr_C1's classes
    // and Tvr_B1's tables.
    void check_profiles(const std::string& id) {
        SCOPED_TRACE(id);
        const std::map<int, int> classes = classes_of(id);
        int highest = 0;
        std::map<int, int> sizes;
        for (const auto& [uce, c] : classes) {
            highest = std::max(highest, c);
            ++sizes[c];
        }
        const std::vector<std::string> p = analysis_lines("C2_PROFp." + id);
        ASSERT_GE(p.size(), 5u);
        EXPECT_EQ(number(p[3], 32, 42), highest);
        EXPECT_EQ(number(p[4], 31, 41), static_cast<int>(classes.size()));
        // Each block carries the size of the class its title names.
        for (std::size_t i = 0; i + 2 < p.size(); ++i) {
            if (p[i].compare(0, 7, " Classe") == 0) {
                EXPECT_EQ(number(p[i + 2], 35, 41), sizes[number(p[i], 11, 13)]) << p[i];
            }
        }

        const std::vector<std::string> rprof = analysis_lines("C2_rprof." + id);
        ASSERT_EQ(rprof.size(), 2u);
        EXPECT_EQ(number(rprof[1], 1, 4), highest);

        // The dictionary: every line of "B1_DICB", the counts of every class,
        // none above the class size; the starred words last.
        const std::vector<std::string> dic = analysis_lines("C2_DICB." + id);
        EXPECT_EQ(dic.size(), analysis_lines("B1_DICB").size());
        for (const std::string& l : dic) {
            ASSERT_EQ(l.size(), 34u + 5u * static_cast<std::size_t>(highest)) << l;
            for (int c = 1; c <= highest; ++c)
                EXPECT_LE(number(l, 35 + 5 * (c - 1), 39 + 5 * (c - 1)), sizes[c]) << l;
        }
        ASSERT_FALSE(dic.empty());
        EXPECT_EQ(dic.back()[8], 's');

        // The table of u.c.e.: one record per u.c.e. of "B1_donn.0".
        const std::vector<std::string> tuce = analysis_lines("C2_TUCE." + id);
        ASSERT_GE(tuce.size(), 3u);
        const std::vector<std::string> donn = analysis_lines("B1_donn.0");
        int records = 0;
        for (std::size_t i = 1; i < donn.size();) {
            const int m = number(donn[i], 9, 12);
            ++records;
            i += static_cast<std::size_t>((3 + m + 19) / 20);
        }
        EXPECT_EQ(number(tuce[0], 13, 24), records);
        EXPECT_TRUE(tree.exists(analysis("C2_TUCI." + id)));
        EXPECT_TRUE(tree.exists(analysis("C2_ANTIP." + id)));
        EXPECT_FALSE(tree.exists(analysis("C2_rcdh." + id)));
    }
};

TEST_F(StagesToC2, ClassificationsAndACrossSortOnAVariable) {
    runner::RunOutcome outcome = run(double_classification);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    check_profiles("121");
    // The dendrogram of a classification stays the one Tvr_C1 drew.
    EXPECT_NE(tree.read(analysis("C_Dendro.121")).find(" Classification Descendante Hi"), std::string::npos);
    EXPECT_FALSE(analysis_lines("C2_CATG.121").empty());

    outcome = run(simple_classification);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    check_profiles("111");

    // Listed as the cross-sort set-up lists it.
    tree.write(analysis("variables.txt"), "$doc_\r\n");
    outcome = run(cross_sort);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    check_profiles("$doc_");
    EXPECT_FALSE(tree.exists(analysis("C1_NOM.$doc_")));
    const std::vector<std::string> dendro = analysis_lines("C_Dendro.$doc_");
    ASSERT_GE(dendro.size(), 6u);
    EXPECT_EQ(dendro[0].substr(0, 50), " $C2: Classification Ascendante de C2_DICB$doc_   ");
    EXPECT_EQ(dendro[4].size(), 67u);
    EXPECT_EQ(dendro[4].substr(1, 5), "*doc_");
}

}  // namespace
