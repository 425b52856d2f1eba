// Tvr_C1 at the end of stages A and B: Tvr_Debut, Tvr_A1 to Tvr_A3, Tvr_B1
// to Tvr_B3, Tvr_C1 and Tvr_Fin run by the stage runner in a temporary
// installation tree with the build's French dictionary set, on the small
// sample corpus: a double classification, a simple one and a cross-sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "stages/c/c1/tests/c1_dendrogram.h"
#include "stages/common/testing/chain_testing.h"

namespace {

using tvr::testing::chain;
using tvr::testing::ChainTest;
using tvr::testing::kStageA;
using tvr::testing::kStageB;

// "$C1y" + stable u.c.e. + " u.c.e classees sur " + u.c.e., as "(a,I4,a,I4)" writes them.
std::string io_line(const char* key, int part, int whole) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%4d u.c.e classees sur %4d", key, part, whole);
    return text;
}
std::string io_count(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%4d", n);
    return text;
}

// Step C runs Tvr_C1 only; step D does not run.
void only_c1(PlanAnalyse& p) {
    p.EtapeD = 0;
    p.OperationC2 = p.OperationC3 = 0;
}

class StagesABC1 : public ChainTest<> {
protected:
    StagesABC1() : ChainTest(chain({kStageA, kStageB, {"Tvr_C1"}})) {}
};

// The numbers of a text of fixed fields.
std::vector<int> numbers(const std::string& text, int width) {
    std::vector<int> v;
    for (std::size_t p = 0; p + width <= text.size(); p += width)
        v.push_back(std::stoi(text.substr(p, width)));
    return v;
}

// A file written "(20I4)" from its first line, or "(I4,/,(20I4))".
std::vector<int> all_numbers(const std::vector<std::string>& lines, int width) {
    std::vector<int> v;
    for (const std::string& l : lines)
        for (int n : numbers(l, width)) v.push_back(n);
    return v;
}

// "B3_rcdh.": the node of each u.c.
std::vector<int> node_of_uc(const std::vector<std::string>& rcdh) {
    std::vector<int> nodes(10000, 0);
    const int pairs = std::stoi(rcdh.at(0).substr(0, 4));
    std::vector<int> v;
    for (std::size_t l = 1; static_cast<int>(v.size()) < 2 * pairs; ++l)
        for (int n : numbers(rcdh.at(l), 4)) v.push_back(n);
    for (int p = 0; p < pairs; ++p) nodes[v[2 * p]] = v[2 * p + 1];
    return nodes;
}

// A row "RCDH" + s of the recodification table of "C1_cpcdh.".
std::vector<int> recoding(const std::vector<std::string>& cpcdh, char s) {
    const auto title = std::find(cpcdh.begin(), cpcdh.end(), "Tableau de recodification des classes :");
    for (auto l = title; l != cpcdh.end(); ++l)
        if (l->compare(0, 5, std::string("RCDH") + s) == 0) {
            std::vector<int> icl = {0};
            for (int n : numbers(l->substr(5), 3)) icl.push_back(n);
            icl.resize(41, 0);
            return icl;
        }
    return {};
}

// The trees of "C_Dendro." as the viewer reads them. Each row is a blank, a
// label, a blank and 50 drawing columns holding one "+"; the root's row ends
// with its "+" at the right edge.
std::vector<std::vector<std::string>> checked_trees(const std::vector<std::string>& lines) {
    const std::vector<std::vector<std::string>> trees = c1test::dendrogram_trees(lines);
    for (const std::vector<std::string>& rows : trees) {
        int roots = 0;
        for (const std::string& row : rows) {
            EXPECT_EQ(row.size(), 67u) << row;
            EXPECT_EQ(std::count(row.begin(), row.end(), '+'), 1) << row;
            if (row.back() == '+' && (row[65] == ' ' || row[65] == '|') &&
                row.find_first_not_of(" |", 17) == 66)
                ++roots;
        }
        EXPECT_EQ(rows.size() % 2, 1u);
        EXPECT_EQ(roots, 1);
    }
    return trees;
}

// Classes 1 to n of the crossing table of "C_Crois.": rows and columns add up
// to the weights.
void check_crossing(const std::vector<std::string>& crois, int n) {
    const auto title = std::find_if(crois.begin(), crois.end(), [](const std::string& l) {
        return l.find(" Tableau croisant les deux partitions :") != std::string::npos;
    });
    ASSERT_NE(title, crois.end());
    const std::vector<int> columns = numbers(title[6].substr(11), 5);
    ASSERT_EQ(static_cast<int>(columns.size()), n);
    std::vector<int> sums(n, 0);
    for (int r = 0; r < n; ++r) {
        const std::string& row = title[8 + r];
        const std::vector<int> cells = numbers(row.substr(11), 5);
        EXPECT_EQ(std::accumulate(cells.begin(), cells.end(), 0), std::stoi(row.substr(4, 5))) << row;
        for (int s = 0; s < n; ++s) sums[s] += cells[s];
    }
    EXPECT_EQ(sums, columns);
}

TEST_F(StagesABC1, DoubleClassification) {
    const runner::RunOutcome outcome = run_sample("corpus_fr.txt", [](PlanAnalyse& p) {
        only_c1(p);
        p.C12 = "121";
    });
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, programs());

    // Every stable u.c.e. carries the same class through both recoded trees.
    const std::vector<int> uc1 = all_numbers(analysis_lines("B2_nuce.1"), 4),
                           uc2 = all_numbers(analysis_lines("B2_nuce.2"), 4);
    const std::vector<int> node1 = node_of_uc(analysis_lines("B3_rcdh.1")),
                           node2 = node_of_uc(analysis_lines("B3_rcdh.2"));
    const std::vector<std::string> cpcdh = analysis_lines("C1_cpcdh.121");
    const std::vector<int> icl1 = recoding(cpcdh, '1'), icl2 = recoding(cpcdh, '2');
    ASSERT_FALSE(icl1.empty());
    ASSERT_FALSE(icl2.empty());
    const std::vector<int> final = all_numbers(analysis_lines("C1_rcdh.121"), 4);
    const int n = final.at(0);
    ASSERT_EQ(n, uc1.at(0));
    ASSERT_EQ(final.size(), static_cast<std::size_t>(1 + 2 * n));
    int stable = 0, classes = 0;
    for (int i = 1; i <= n; ++i) {
        ASSERT_EQ(final[2 * i - 1], i);
        const int c = final[2 * i];
        const int n1 = node1[uc1[i]], n2 = node2[uc2[i]];
        const int c1 = n1 <= 40 ? icl1[n1] : 0, c2 = n2 <= 40 ? icl2[n2] : 0;
        if (c != 0) {
            ++stable;
            EXPECT_EQ(c1, c) << i;
            EXPECT_EQ(c2, c) << i;
        } else {
            EXPECT_TRUE(c1 == 0 || c2 == 0 || c1 != c2) << i;
        }
        classes = std::max(classes, c);
    }
    EXPECT_GE(classes, 2);
    const std::string c1y = tree.read("base/Tvr/Prog/TVR_t_essai.pl");
    EXPECT_NE(c1y.find(io_line("$C1y", stable, n)), std::string::npos);

    const std::vector<std::vector<std::string>> trees = checked_trees(analysis_lines("C_Dendro.121"));
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_EQ(trees[0].size(), static_cast<std::size_t>(2 * classes - 1));
    if (classes <= 10) check_crossing(analysis_lines("C_Crois.121"), classes);
}

TEST_F(StagesABC1, SimpleClassification) {
    const runner::RunOutcome outcome = run_sample("small_fr.txt", [](PlanAnalyse& p) {
        only_c1(p);
        p.C12 = "111";
    });
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    const std::vector<int> final = all_numbers(analysis_lines("C1_rcdh.111"), 4);
    int classes = 0;
    for (std::size_t i = 2; i < final.size(); i += 2) classes = std::max(classes, final[i]);
    EXPECT_GE(classes, 2);
    const std::vector<std::vector<std::string>> trees = checked_trees(analysis_lines("C_Dendro.111"));
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(trees[0].size(), static_cast<std::size_t>(2 * classes - 1));
    // Crossed with itself, the classification has an empty crossing table
    // outside its diagonal.
    check_crossing(analysis_lines("C_Crois.111"), classes);
}

TEST_F(StagesABC1, CrossSortOnTheDocumentVariable) {
    // Listed as the cross-sort set-up lists it.
    tree.write(analysis("variables.txt"), "$doc_\r\n");
    const runner::RunOutcome outcome = run_sample("small_fr.txt", [](PlanAnalyse& p) {
        only_c1(p);
        p.C12 = "*doc_";
        p.C11 = 6;
        p.CodeTraitement = "v";
    });
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;

    // The expected classes from the dictionary and the table of u.c.e.: the
    // modalities of "*doc_" of a frequency of at least 6 are the classes, in
    // dictionary order; a u.c.e. goes to the first of them it holds; a class
    // of fewer than 6 u.c.e. is left out and its u.c.e. stay at 0.
    std::map<int, std::string> modality;
    int left_out = 0;
    for (const std::string& l : analysis_lines("B1_DICB"))
        if (l.size() > 19 && l.compare(14, 5, "*doc_") == 0) {
            if (std::stoi(l.substr(4, 4)) >= 6)
                modality[std::stoi(l.substr(0, 4))] = l.substr(14);
            else
                ++left_out;
        }
    EXPECT_GE(left_out, 1) << "every modality reaches the minimum";
    std::vector<std::pair<int, int>> uce_line;
    const std::vector<std::string> donn_lines = analysis_lines("B1_donn.0");
    for (std::size_t l = 1; l < donn_lines.size();) {
        std::vector<int> group = numbers(donn_lines[l], 4);
        const std::size_t forms = static_cast<std::size_t>(group.at(2));
        for (++l; group.size() < forms + 3; ++l)
            for (int v : numbers(donn_lines.at(l), 4)) group.push_back(v);
        int first = 0;
        for (std::size_t f = 3; f < group.size() && first == 0; ++f)
            if (modality.count(group[f])) first = group[f];
        if (first != 0) uce_line.push_back({group[1], first});
    }
    std::map<int, int> size;
    for (auto [uce, line] : uce_line) ++size[line];
    std::map<int, int> number;
    std::string names;
    for (auto [line, word] : modality)
        if (size[line] >= 6) {
            number[line] = static_cast<int>(number.size()) + 1;
            names += word.substr(0, 15);
            names.resize(15 * number.size(), ' ');
        }
    ASSERT_GE(number.size(), 2u);

    const std::vector<int> final = all_numbers(analysis_lines("C1_rcdh.$doc_"), 4);
    ASSERT_EQ(final.at(0), static_cast<int>(uce_line.size()));
    for (std::size_t i = 0; i < uce_line.size(); ++i) {
        EXPECT_EQ(final.at(1 + 2 * i), uce_line[i].first);
        const auto kept = number.find(uce_line[i].second);
        EXPECT_EQ(final.at(2 + 2 * i), kept == number.end() ? 0 : kept->second) << uce_line[i].first;
    }
    const std::vector<std::string> nom = analysis_lines("C1_NOM.$doc_");
    ASSERT_EQ(nom.size(), 2u);
    EXPECT_EQ(std::stoi(nom[0]), static_cast<int>(number.size()));
    EXPECT_EQ(nom[1], names);
    EXPECT_EQ(tree.read("base/Tvr/Prog/TVR=nvar"),
              "*doc_" + std::string(27, ' ') + io_count(static_cast<int>(number.size())) + "\r\n");
}

}  // namespace
