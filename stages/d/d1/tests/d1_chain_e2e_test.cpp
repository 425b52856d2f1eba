// Stages A to D1 end to end: the stage runner runs Tvr_Debut, stage A, stage
// B, Tvr_C1, Tvr_C2, Tvr_D1 and Tvr_Fin on the French sample corpus, for a
// double classification and for a cross-sort on the starred variable "doc".
// The files of Tvr_D1 are read back through the shared reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "stages/common/testing/chain_testing.h"
#include "stages/common/uce_records.h"

namespace {

using tvr::testing::chain;
using tvr::testing::ChainTest;
using tvr::testing::kStageA;
using tvr::testing::kStageB;

struct Treatment {
    friend void PrintTo(const Treatment& t, std::ostream* os) { *os << t.name; }
    const char* name;
    const char* c12;     // as the plan holds it
    const char* suffix;  // as the result files end
};

class D1Chain : public ChainTest<::testing::TestWithParam<Treatment>> {
protected:
    D1Chain() : ChainTest(chain({kStageA, kStageB, {"Tvr_C1", "Tvr_C2", "Tvr_D1"}})) {}

    runner::RunOutcome run_treatment(const std::string& c12) {
        static std::string identifier;
        identifier = c12;
        // A cross-sort is listed as the cross-sort set-up lists it.
        if (c12[0] == '*') tree.write(analysis("variables.txt"), "$" + c12.substr(1) + "\r\n");
        return run_sample("corpus_fr.txt", [](PlanAnalyse& p) {
            p.C12 = identifier;
            p.CodeTraitement = identifier[0] == '*' ? "v" : "d";
            p.OperationC3 = 0;
            p.OperationD2 = p.OperationD3 = p.OperationD4 = p.OperationD5 = 0;
        });
    }
};

TEST_P(D1Chain, CharacteristicUnitsOfTheClasses) {
    const Treatment t = GetParam();
    const std::string suffix = t.suffix;
    const runner::RunOutcome outcome = run_treatment(t.c12);
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, programs());

    // "D1_UCE.": each u.c.i. header before its u.c.e., the u.c.e. numbers
    // rising, every class and score readable, marks only in classified u.c.e.
    std::istringstream in(tree.read(analysis("D1_UCE." + suffix)));
    tvr::UceRecordReader reader(in, tvr::UceLayout::Corpus);
    int headers = 0, units = 0, last = 0, classified = 0;
    bool header_first = true;
    for (tvr::UceRecord r; reader.next(r);) {
        if (r.is_header()) {
            tvr::UciHeader h;
            EXPECT_TRUE(tvr::parse_uci_header(r.line, h)) << r.line;
            ++headers;
            continue;
        }
        if (headers == 0) header_first = false;
        tvr::UceLine u;
        ASSERT_TRUE(tvr::parse_uce_line(r.line, tvr::UceLayout::Corpus, u)) << r.line;
        EXPECT_GT(u.uce, last);
        last = u.uce;
        ++units;
        EXPECT_GE(u.cls, 0);
        EXPECT_LE(u.score, tvr::kMaxUceScore);
        if (u.cls > 0) ++classified;
        if (u.cls == 0) {
            EXPECT_EQ(u.score, 0) << r.line;
        }
        EXPECT_EQ(u.text.find("# "), std::string_view::npos) << r.line;
    }
    EXPECT_TRUE(header_first);
    EXPECT_GT(units, 10);
    EXPECT_GT(classified, 0);
    EXPECT_EQ(static_cast<int>(analysis_lines("D1_let." + suffix).size()), headers);

    // Every class file has its five head lines and as many u.c.e. as its
    // "$D11" trace line says.
    std::map<char, int> traced;
    for (const std::string& l : lines("base/Tvr/Prog/TVR_t_essai.pl"))
        if (l.compare(0, 4, "$D11") == 0) traced[l[4]] = std::stoi(l.substr(36));
    EXPECT_FALSE(traced.empty());
    for (const auto& [letter, count] : traced) {
        const std::string name =
            std::string(letter >= 'A' && letter <= 'Z' ? "D1_UCE_" : "D1_UCE=") + letter + "." + suffix;
        ASSERT_TRUE(tree.exists(analysis(name))) << name;
        std::istringstream file(tree.read(analysis(name)));
        tvr::UceRecordReader class_reader(file, tvr::UceLayout::Class);
        int n = 0, seen = 0;
        for (tvr::UceRecord r; class_reader.next(r);)
            if (++seen > 5 && !r.is_header()) ++n;
        EXPECT_EQ(n, count) << name;
    }
    EXPECT_FALSE(tree.exists(analysis("D1_voc." + suffix)));
    const std::string prof = tree.read(analysis("D1_Prof." + suffix));
    EXPECT_NE(prof.find(" Formes associ\xE9"
                        "es au contexte "),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Treatments, D1Chain,
                         ::testing::Values(Treatment{"double", "121", "121"},
                                           Treatment{"crossSort", "*doc_", "$doc_"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run that gives fewer classes than the last one in the same folder: the
// class files and the ranked units of the report are this run's only.
class D1Rerun : public ChainTest<> {
protected:
    D1Rerun() : ChainTest(chain({kStageA, kStageB, {"Tvr_C1", "Tvr_C2", "Tvr_D1"}})) {}

    static inline int terminal_classes = 10;
    runner::RunOutcome run_with(int b31) {
        terminal_classes = b31;
        return run([](PlanAnalyse& p) {
            p.B31 = terminal_classes;
            p.OperationC3 = 0;
            p.OperationD2 = p.OperationD3 = p.OperationD4 = p.OperationD5 = 0;
        });
    }
    // The class letters of the run, from the head of "C2_TUCE.".
    std::string class_letters() const {
        const std::vector<std::string> tuce = analysis_lines("C2_TUCE.121");
        if (tuce.size() < 2) return {};
        std::string letters = tuce[1];
        letters.erase(std::remove(letters.begin(), letters.end(), ' '), letters.end());
        return letters;
    }
    // The letters of the classes ranked in the last run's report.
    std::string ranked_letters() const {
        const std::string report = tree.read(tree.corpusFile("&rapconv.tvr"));
        const std::size_t section = report.rfind(" D1: Tri des uce par classe");
        if (section == std::string::npos) return "(none)";
        const std::string key = cp1252::from_source(" Clé sélectionnée : ");
        std::string letters;
        for (std::size_t at = report.find(key, section); at != std::string::npos; at = report.find(key, at + 1))
            letters += report[at + key.size()];
        return letters;
    }
};

TEST_F(D1Rerun, FewerClassesLeaveNoClassOfTheEarlierRun) {
    write_sample("corpus_fr.txt");
    ASSERT_TRUE(run_with(10).analyseOk);
    const std::string before = class_letters();
    ASSERT_TRUE(run_with(4).analyseOk);
    const std::string after = class_letters();
    ASSERT_LT(after.size(), before.size()) << before << " then " << after;
    for (char letter : before) {
        const std::string name = std::string("D1_UCE_") + letter + ".121";
        if (after.find(letter) == std::string::npos) {
            EXPECT_FALSE(tree.exists(analysis(name))) << name;
        }
    }
    const std::string ranked = ranked_letters();
    for (char letter : ranked) EXPECT_NE(after.find(letter), std::string::npos) << ranked << " of " << after;
    EXPECT_FALSE(ranked.empty());
}

}  // namespace
