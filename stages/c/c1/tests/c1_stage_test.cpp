// Tvr_C1 in-process on hand-made classifications: the result files as their
// readers take them (the viewer's dendrogram windows, the editor's summary),
// the regrouping request and the stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "c1_fixtures.h"
#include "stages/c/c1/tests/c1_dendrogram.h"
#include "stages/c/c1/regroup.h"
#include "stages/common/routines.h"

namespace {

using c1test::dendrogram_trees;
using c1test::prepare;
using c1test::run_c1;
using c1test::trace_line;
using tvr::testing::StageSandbox;

// The integers of a line in fields of five columns from column 12.
std::vector<int> fields(const std::string& line, int n) {
    std::vector<int> v;
    for (int j = 0; j < n; ++j) v.push_back(std::stoi(line.substr(11 + 5 * j, 5)));
    return v;
}

// The two tables of "C_Crois." as the editor's summary reads them, n classes.
struct Crossing {
    std::vector<int> column_weights, row_weights;
    std::vector<std::vector<int>> counts, chi2;
};
Crossing read_crossing(const std::vector<std::string>& lines, int n) {
    Crossing c;
    bool counts = false, chi2 = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!counts && lines[i].find(" Tableau croisant les deux partitions :") != std::string::npos) {
            counts = true;
            c.column_weights = fields(lines[i + 6], n);
            for (int r = 0; r < n; ++r) c.counts.push_back(fields(lines[i + 8 + r], n));
        }
        if (!chi2 && lines[i].find(" Tableau des chi2 (sign\xE9s) :") != std::string::npos) {
            chi2 = true;
            for (int r = 0; r < n; ++r) {
                c.row_weights.push_back(std::stoi(lines[i + 9 + r].substr(4, 5)));
                c.chi2.push_back(fields(lines[i + 9 + r], n));
            }
        }
    }
    return c;
}

// The pairs of "C1_rcdh.": the class of every u.c.e. listed.
std::vector<int> final_classes(const std::vector<std::string>& lines) {
    std::vector<int> classes(1, 0);
    for (std::size_t l = 1; l < lines.size(); ++l)
        for (std::size_t p = 0; p + 8 <= lines[l].size(); p += 8)
            classes.push_back(std::stoi(lines[l].substr(p + 4, 4)));
    return classes;
}

std::vector<int> by_groups(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> v(1, 0);
    for (auto [count, c] : runs) v.insert(v.end(), count, c);
    return v;
}

class StageC1 : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return box.analysis_folder() + name; }
    std::vector<std::string> lines(const std::string& name) const { return box.read_lines(file(name)); }
    StageSandbox box;
};

TEST_F(StageC1, DoubleClassification) {
    prepare(box, "C1   0   121");
    c1test::write_two_classifications(box);
    ASSERT_EQ(run_c1(box), 0) << box.verif();
    EXPECT_EQ(box.verif(), "noproblem$\r\n");
    EXPECT_TRUE(box.exists("C1$"));

    // u.c.e. 19 and 20 are classed 1 by tree 1 and 2 by tree 2; u.c.e. 60
    // stays at the root of tree 2.
    const std::vector<std::string> rcdh = lines("C1_rcdh.121");
    ASSERT_FALSE(rcdh.empty());
    EXPECT_EQ(rcdh[0], "  60");
    EXPECT_EQ(final_classes(rcdh), by_groups({{18, 1}, {2, 0}, {20, 2}, {19, 3}, {1, 0}}));
    EXPECT_EQ(lines("C1_nuce.121").front().substr(0, 12), "  60   1   2");
    EXPECT_EQ(lines("C1_pcla.121"),
              (std::vector<std::string>{"    3 classes", "$C1y  57 u.c.e classees sur   60 soit   95.00 %"}));
    EXPECT_EQ(trace_line(box, "$C1x"), "$C1x121" + std::string(27, ' ') + "     3");
    EXPECT_EQ(trace_line(box, "$C1y"), "$C1y  57 u.c.e classees sur   60 soit   95.00 %");
    EXPECT_EQ(trace_line(box, "$C13"), "$C13 Classe n\xB0   1  18 uce");
    EXPECT_EQ(trace_line(box, "$C11"), "$C11 : CDH1 X CDH2");
    EXPECT_EQ(trace_line(box, "$C12"), "$C12 Nombre de classes :   3");

    // The listing of the couples reads back as a regrouping request reads it.
    const std::vector<std::string> cpcdh = lines("C1_cpcdh.121");
    EXPECT_EQ(c1::tree2_node(cpcdh, 1), 1);
    EXPECT_EQ(c1::tree2_node(cpcdh, 2), 3);
    EXPECT_EQ(c1::tree2_node(cpcdh, 3), 4);
    EXPECT_NE(std::find(cpcdh.begin(), cpcdh.end(), "Tableau de recodification des classes :"), cpcdh.end());

    // "C_Crois.": the crossing of the two partitions and its chi-squares.
    const Crossing c = read_crossing(lines("C_Crois.121"), 3);
    EXPECT_EQ(c.column_weights, (std::vector<int>{18, 22, 19}));
    EXPECT_EQ(c.row_weights, (std::vector<int>{20, 20, 19}));
    EXPECT_EQ(c.counts, (std::vector<std::vector<int>>{{18, 2, 0}, {0, 20, 0}, {0, 0, 19}}));
    ASSERT_EQ(c.chi2.size(), 3u);
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s) {
            const float expected =
                tvr::S_KHI2(static_cast<float>(c.counts[r][s]), static_cast<float>(c.row_weights[r]),
                            static_cast<float>(c.column_weights[s]), 59.0f);
            EXPECT_EQ(c.chi2[r][s], static_cast<int>(expected)) << r << s;
        }

    // "C_Dendro.": tree 1, then tree 2, five rows each.
    const std::vector<std::string> dendro = lines("C_Dendro.121");
    ASSERT_GE(dendro.size(), 6u);
    EXPECT_EQ(
        std::vector<std::string>(dendro.begin(), dendro.begin() + 6),
        (std::vector<std::string>{"", "", "", " Classification Descendante Hi\xE9rarchique ",
                                  " Dendrogramme des classes stables (\xE0 partir de B3_rcdh1) :", ""}));
    const auto trees = dendrogram_trees(dendro);
    ASSERT_EQ(trees.size(), 2u);
    const auto node = [](char n) { return std::string(14, ' ') + n + ' '; };
    const std::vector<std::string> labels1 = {" Cl. 1 (  18uce)", node('4'), " Cl. 2 (  20uce)", node('5'),
                                              " Cl. 3 (  19uce)"};
    const std::vector<std::string> labels2 = {" Cl. 1 (  18uce)", node('5'), " Cl. 2 (  20uce)", node('6'),
                                              " Cl. 3 (  19uce)"};
    for (int t = 0; t < 2; ++t) {
        ASSERT_EQ(trees[t].size(), 5u);
        for (int r = 0; r < 5; ++r) {
            const std::string& row = trees[t][r];
            EXPECT_EQ(row.size(), 67u);
            EXPECT_EQ(row.substr(0, 16), (t == 0 ? labels1 : labels2)[r]);
            EXPECT_EQ(std::count(row.begin(), row.end(), '+'), 1) << row;
            if (r % 2 == 0) {
                EXPECT_EQ(row[17], '|') << row;  // a class starts in the first drawing column
            }
        }
    }
    // Columns proportional to the weights: node 4 of tree 1 joins classes 1
    // and 2 (38 u.c.e. of 57) at column 33; the root's row is a lone "+" at
    // the right edge.
    EXPECT_EQ(trees[0][0].find('+'), 17u + 32u);
    EXPECT_EQ(trees[0][3].find('+'), 66u);
    EXPECT_EQ(trees[0][3].find_first_not_of(" |", 16), 66u);

    // The report holds the same drawings.
    std::vector<std::string> report;
    for (const std::string& l : box.read_lines(box.corpus_folder() + "RAPPORT")) report.push_back(l);
    std::vector<std::vector<std::string>> report_trees;
    for (std::size_t i = 0; i < report.size(); ++i)
        if (report[i] == " Classification Descendante Hi\xE9rarchique... ") {
            std::vector<std::string> rows;
            for (std::size_t j = i + 6; j < report.size() && !report[j].empty(); ++j)
                rows.push_back(report[j]);
            report_trees.push_back(rows);
        }
    EXPECT_EQ(report_trees, trees);
}

TEST_F(StageC1, SimpleClassificationWithoutTheFirstTable) {
    // Tables 2 and 3 only: no "B2_donn.1" nor "B2_nuce.1" is needed.
    prepare(box, "C1   0   222");
    c1test::write_two_classifications(box, '2', '3');
    ASSERT_EQ(run_c1(box), 0) << box.verif();
    EXPECT_EQ(final_classes(lines("C1_rcdh.222")), by_groups({{20, 1}, {20, 2}, {20, 3}}));
    EXPECT_EQ(dendrogram_trees(lines("C_Dendro.222")).size(), 1u);
    EXPECT_EQ(lines("C1_pcla.222").back(), "$C1y  60 u.c.e classees sur   60 soit  100.00 %");
    const Crossing c = read_crossing(lines("C_Crois.222"), 3);
    EXPECT_EQ(c.counts, (std::vector<std::vector<int>>{{20, 0, 0}, {0, 20, 0}, {0, 0, 20}}));
}

// The counts of each crossed table that "C_Crois." and the report give: the
// words per u.c. of "B2_donn." and the u.c. of "B2_nuce.", whatever the
// plan's trace says of some other run of step B.
TEST_F(StageC1, TableCountsComeFromTheTables) {
    struct Case {
        const char* name;
        bool donn;               // "B2_donn.1" and "B2_donn.2" there
        const char* trace;       // lines of an earlier trace
        std::vector<int> words;  // DONN.1, DONN.2
    };
    const Case cases[] = {
        {"no trace of step B (a copied analysis)", true, "", {12, 14}},
        {"the trace of another run's tables", true,
         "$B21 DONN.1    3  999 Nombre mots/u.c.; Nombre u.c.\r\n$B22 DONN.2    5  888 Nombre mots/u.c.; Nombre u.c.\r\n",
         {12, 14}},
        {"no B2_donn.: its length is not known", false, "", {0, 0}},
    };
    for (const Case& c : cases) {
        StageSandbox b;
        prepare(b, "C1   0   121");
        c1test::write_two_classifications(b);
        if (c.donn) {
            b.write_file(b.analysis_folder() + "B2_donn.1", "  40 300  60  12\r\n   1   2\r\n");
            b.write_file(b.analysis_folder() + "B2_donn.2", "  40 300  60  14\r\n   1   2\r\n");
        }
        if (*c.trace) b.write_file("TVR_t_essai.pl", c.trace);
        ASSERT_EQ(run_c1(b), 0) << c.name << b.verif();
        std::vector<int> words, ucs;
        for (const std::string& l : b.read_lines(b.analysis_folder() + "C_Crois.121")) {
            const std::size_t colon = l.find(':');
            if (l.find("Nombre de mots par uc") != std::string::npos) words.push_back(std::stoi(l.substr(colon + 1)));
            if (l.find("Nombre d'uc") != std::string::npos) ucs.push_back(std::stoi(l.substr(colon + 1)));
        }
        EXPECT_EQ(words, c.words) << c.name;
        // Table 1 takes two u.c.e. a u.c., table 2 one.
        EXPECT_EQ(ucs, (std::vector<int>{30, 60})) << c.name;
    }
}

TEST_F(StageC1, RegroupingRequest) {
    // Nodes 1 and 2 of tree 1 merged into node 4: groups A and B form one
    // class. The request serves one run.
    prepare(box, "C1   0   111");
    c1test::write_two_classifications(box);
    box.write_lines(file("C1_choix.111"), {"         111 4"});
    ASSERT_EQ(run_c1(box), 0) << box.verif();
    EXPECT_FALSE(box.exists(file("C1_choix.111")));
    EXPECT_EQ(final_classes(lines("C1_rcdh.111")), by_groups({{40, 2}, {20, 1}}));

    // A request with nothing after column 13 is read and deleted.
    box.write_lines(file("C1_choix.111"), {"         111"});
    ASSERT_EQ(run_c1(box), 0) << box.verif();
    EXPECT_FALSE(box.exists(file("C1_choix.111")));
    EXPECT_EQ(final_classes(lines("C1_rcdh.111")), by_groups({{20, 1}, {20, 2}, {20, 3}}));
}

TEST_F(StageC1, ImpossibleRegrouping) {
    prepare(box, "C1   0   121");
    c1test::write_two_classifications(box);
    ASSERT_EQ(run_c1(box), 0) << box.verif();
    const std::string listing = box.read_file(file("C1_cpcdh.121"));
    const std::string expected =
        "### ARRET DU PROGRAMME ###\r\n" + c1::impossible_regrouping_message() + "\r\n";
    // Node 4 has no couple in the listing of the previous run; "131" names
    // a listing that does not exist.
    for (const char* request : {"         121 4", "         131 2"}) {
        box.write_lines(file("C1_choix.121"), {request});
        EXPECT_EQ(run_c1(box), 1);
        EXPECT_EQ(box.verif(), expected) << request;
        EXPECT_TRUE(box.exists("C1#"));
        box.remove("C1#");
        EXPECT_TRUE(box.exists(file("C1_choix.121")));
        // The listing read is still the one of the previous run; no listing
        // of the other name is made.
        EXPECT_EQ(box.read_file(file("C1_cpcdh.121")), listing);
        EXPECT_FALSE(box.exists(file("C1_cpcdh.131")));
    }
    EXPECT_NE(expected.find("    Double ne soient pas identiques... \r\n"), std::string::npos);
}

TEST_F(StageC1, Stops) {
    struct Case {
        const char* c1_line;
        const char* removed;  // an input left out
        const char* request;  // the first line of "C1_choix." + identifier
        const char* listing;  // a line of an older "C1_cpcdh.121"
        const char* message;
    };
    const Case cases[] = {
        {"C1   0   121", "B2_nuce.2", "", "", "### C1: Le fichier B2_nuce.2 est introuvable"},
        {"C1   0   121", "B3_rcdh.1", "", "", "### C1: Le premier fichier RCDH manque (B3_rcdh.1)"},
        {"C1   0   121", "B3_rcdh.2", "", "", "### C1: Le second fichier RCDH manque (B3_rcdh.2)"},
        // Regrouping the root leaves no u.c.e. to cross.
        // Regrouping the root leaves no u.c.e. to cross: classes of 5 u.c.e.,
        // tried for the advice, give none either.
        {"C1   0   111", "", "         111 5", "",
         "### C1: Pas de partition possible ! (réglages essayés, aucun n'en donne : C11 = 5)"},
        // A double classification needs the tree-2 node of a request: an
        // identifier of two equal characters looks none up.
        {"C1   0   121", "", "         111 4", "", "### C1: Erreur dans \"C1_choix\""},
        // The listing of an earlier run gives it: node 31 is out of the tree;
        // node 5 merges the subtree of tree 2 that matches, and nothing is
        // left to couple node 4 of tree 1 with.
        {"C1   0   121", "", "         121 4", "      4 <->  31      *    40     40     40     59 *",
         "### C1: Erreur dans \"C1_choix\""},
        {"C1   0   121", "", "         121 4", "      4 <->   5      *    40     18     18     12 *",
         "### C1: Pas de partition possible ! (réglages essayés, aucun n'en donne : C11 = 5)"},
    };
    for (const Case& c : cases) {
        StageSandbox b;
        prepare(b, c.c1_line);
        c1test::write_two_classifications(b);
        const std::string folder = b.analysis_folder();
        const std::string suffix = std::string(c.c1_line).substr(9);
        if (*c.removed) b.remove(folder + c.removed);
        if (*c.request) b.write_lines(folder + "C1_choix." + suffix, {c.request});
        if (*c.listing)
            b.write_lines(folder + "C1_cpcdh.121", {" Correspondance entre classes :", c.listing});
        EXPECT_EQ(run_c1(b), 1) << c.message;
        EXPECT_TRUE(tvr::testing::run_stopped_with(b, cp1252::from_source(c.message).c_str(), "C1#")) << c.request;
        // A request that was read is deleted, whatever follows.
        EXPECT_FALSE(b.exists(folder + "C1_choix." + suffix));
    }
}

TEST_F(StageC1, OneClassIsNoAdvisedPartition) {
    // Simple classification of leaves 1 (50 u.c.e.), 2 and 3 (5 each), node
    // 4 = (1, 2): the couples (1, 1) and (4, 4) end in one class. Classes of
    // 5 u.c.e., tried on the same classification, give a partition: the
    // stop says so, for the advice.
    prepare(box, "C1   0   111");
    std::vector<int> uc(61);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 1; i <= 60; ++i) {
        uc[i] = i;
        pairs.push_back({i, i <= 50 ? 1 : i <= 55 ? 2 : 3});
    }
    c1test::write_nuce(box, '1', uc);
    c1test::write_rcdh(box, '1', pairs, {0, 4, 4, 5, 5, 0});
    EXPECT_EQ(run_c1(box), 1);
    EXPECT_EQ(box.verif(),
              "### ARRET DU PROGRAMME ###\r\n### C1: Pas de partition conseill\xE9"
              "e avec les r\xE9glages du plan ! (r\xE9glage essay\xE9 qui en donne une : C11 = 5)\r\n");
    EXPECT_FALSE(box.exists(file("C1_rcdh.111")));
    // Followed, the advice gives the partition.
    prepare(box, "C1   5   111");
    c1test::write_nuce(box, '1', uc);
    c1test::write_rcdh(box, '1', pairs, {0, 4, 4, 5, 5, 0});
    EXPECT_EQ(run_c1(box), 0) << box.verif();
}

TEST_F(StageC1, PlanWithoutC1Line) {
    std::vector<std::string> plan = box.standard_plan_lines();
    plan.erase(std::remove_if(plan.begin(), plan.end(),
                              [](const std::string& l) { return l.compare(0, 2, "C1") == 0; }),
               plan.end());
    box.write_plan("essai.pl", plan);
    box.write_par(StageSandbox::par_lines(plan));
    box.write_np("essai.pl");
    ASSERT_EQ(run_c1(box), 0);
    EXPECT_EQ(box.verif(), "noproblem$\r\n");
    EXPECT_TRUE(box.exists("C1$"));
}

}  // namespace
