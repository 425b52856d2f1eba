// CAH: the ascending classification of the classes of a cross-sort, its
// weight control and its dendrogram file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "c2_fixtures.h"
#include "stages/c/c2/cah.h"
#include "stages/common/recio.h"

namespace {

using namespace c2test;

c2::CahTable table_of(const std::vector<std::vector<double>>& rows) {
    c2::CahTable t;
    for (const auto& r : rows) t.add_row(r);
    for (int j = 1; j <= t.columns(); ++j) t.labels.push_back(c2::built_label(j, 10));
    return t;
}

// The inertia of a group of columns about its centre, with the chi-square
// metric of the rows: the sum over its columns of P_j times the squared
// distance of the column's profile to the group's.
double group_inertia(const c2::CahTable& t, const std::set<int>& group) {
    const std::size_t rows = static_cast<std::size_t>(t.rows());
    double weight = 0;
    std::vector<double> centre(rows, 0.0);
    for (int j : group) {
        weight += t.col_weight[static_cast<std::size_t>(j)];
        for (std::size_t i = 0; i < rows; ++i) centre[i] += t.cols[static_cast<std::size_t>(j)][i];
    }
    double inertia = 0;
    for (int j : group) {
        const double pj = t.col_weight[static_cast<std::size_t>(j)];
        for (std::size_t i = 0; i < rows; ++i) {
            const double d = t.cols[static_cast<std::size_t>(j)][i] / pj - centre[i] / weight;
            inertia += pj * d * d / t.row_weight[i];
        }
    }
    return inertia;
}

std::set<int> leaves(const c2::CahTree& tree, int node) {
    if (node <= tree.m) return {node - 1};
    std::set<int> s = leaves(tree, tree.elder[static_cast<std::size_t>(node)]);
    const std::set<int> b = leaves(tree, tree.benjamin[static_cast<std::size_t>(node)]);
    s.insert(b.begin(), b.end());
    return s;
}

// Three columns (4, 0), (3, 1), (0, 4): the first two join at
// 16 * (0.25^2 / 7 + 0.25^2 / 5) / 8 = 3/70, the third at 26/35, the whole
// inertia of the table.
TEST(CahAgreg, WardOnThreeColumnsByHand) {
    c2::CahTable t = table_of({{4, 3, 0}, {0, 1, 4}});
    c2::PIPJ(t, 0);
    ASSERT_EQ(t.columns(), 3);
    const c2::CahTree tree = c2::CAH_AGREG(t);
    EXPECT_EQ(tree.elder[4], 1);
    EXPECT_EQ(tree.benjamin[4], 2);
    EXPECT_NEAR(tree.level[4], 3.0 / 70, 1e-12);
    EXPECT_EQ(tree.elder[5], 3);
    EXPECT_EQ(tree.benjamin[5], 4);
    EXPECT_NEAR(tree.level[5], 26.0 / 35, 1e-12);
    EXPECT_EQ(tree.size[5], 3);
    EXPECT_NEAR(tree.weight[5], 12, 1e-12);
    EXPECT_NEAR(tree.relative_error, 0, 1e-9);
}

// Four columns: the updated values are the inertias of the unions, and each
// step joins the pair of active groups whose union has the least inertia.
TEST(CahAgreg, WardUpdatesOnFourColumnsAreTheInertiasOfTheUnions) {
    c2::CahTable t = table_of({{6, 5, 1, 0}, {1, 2, 6, 1}, {0, 1, 2, 7}, {3, 2, 1, 4}});
    c2::PIPJ(t, 0);
    ASSERT_EQ(t.columns(), 4);
    const c2::CahTree tree = c2::CAH_AGREG(t);
    std::vector<std::set<int>> active = {{0}, {1}, {2}, {3}};
    for (int node = 5; node <= 7; ++node) {
        const std::set<int> g = leaves(tree, node);
        EXPECT_NEAR(tree.level[static_cast<std::size_t>(node)], group_inertia(t, g), 1e-9) << node;
        EXPECT_LT(tree.elder[static_cast<std::size_t>(node)], tree.benjamin[static_cast<std::size_t>(node)]);
        double best = 1e300;
        for (std::size_t a = 0; a < active.size(); ++a)
            for (std::size_t b = a + 1; b < active.size(); ++b) {
                std::set<int> u = active[a];
                u.insert(active[b].begin(), active[b].end());
                best = std::min(best, group_inertia(t, u));
            }
        EXPECT_NEAR(tree.level[static_cast<std::size_t>(node)], best, 1e-9) << node;
        std::vector<std::set<int>> next;
        for (const std::set<int>& s : active)
            if (!std::includes(g.begin(), g.end(), s.begin(), s.end())) next.push_back(s);
        next.push_back(g);
        active = next;
    }
    EXPECT_NEAR(tree.relative_error, 0, 1e-9);
}

TEST(CahAgreg, EqualDistancesJoinThePairMetFirst) {
    c2::CahTable t = table_of({{4, 0, 0}, {0, 4, 0}, {0, 0, 4}});
    c2::PIPJ(t, 0);
    const c2::CahTree tree = c2::CAH_AGREG(t);
    EXPECT_EQ(tree.elder[4], 1);
    EXPECT_EQ(tree.benjamin[4], 2);
}

// Column A (3 in all) goes; row 1 is then left with 1 and goes; column B
// then sums to 3 and goes too.
TEST(Pipj, DroppingAColumnCanDropRowsAndThenColumns) {
    c2::CahTable t = table_of({{3, 1, 0, 0}, {0, 3, 2, 0}, {0, 0, 5, 5}, {0, 0, 2, 2}});
    c2::PIPJ(t, 10);
    ASSERT_EQ(t.columns(), 2);
    EXPECT_EQ(t.labels[0], c2::built_label(3, 10));
    EXPECT_EQ(t.labels[1], c2::built_label(4, 10));
    EXPECT_EQ(t.rows(), 3);
    EXPECT_EQ(t.col_weight, (std::vector<double>{9, 7}));
    EXPECT_EQ(t.row_weight, (std::vector<double>{2, 10, 4}));
    EXPECT_EQ(t.N, 16);
}

TEST(BuiltLabel, ClassNumberAndSize) {
    EXPECT_EQ(c2::built_label(1, 40), "Cl. 1 (  40uce)");
    EXPECT_EQ(c2::built_label(12, 1234), "Cl.12 (1234uce)");
}

// The routine on a cross-sort's files: "C2_DICB.", "C2_rprof." and the
// class names of "C1_NOM.".
class Cah : public ::testing::Test {
protected:
    C2Box c2;
    const std::string id = "$topic_";

    void SetUp() override { c2.set_c1(0, id); }

    void write_classes(const std::vector<std::vector<int>>& rows, const std::vector<int>& sizes) {
        std::vector<std::string> lines;
        int w = 0;
        for (const auto& r : rows) {
            ++w;
            lines.push_back(
                io::format("(2I4,A,A,1X,A20,(62I5))", w, 10, ' ', "A3 N", "mot" + std::to_string(w), r));
        }
        lines.push_back(io::format("(2I4,A,A,1X,A20,(62I5))", w + 1, 10, 'r', "=   ", "outil",
                                   std::vector<int>(sizes.size(), 9)));
        c2.box.write_lines(c2.analysis("C2_DICB." + id), lines);
        std::string codes(62, ' ');
        std::vector<float> n;
        for (std::size_t c = 0; c < sizes.size(); ++c) {
            codes[c] = static_cast<char>('A' + c);
            n.push_back(static_cast<float>(sizes[c]));
        }
        c2.box.write_file(c2.analysis("C2_rprof." + id),
                          io::format_records("(a)", codes) +
                              io::format_records("(i4,(62F5.0))", static_cast<int>(sizes.size()), n));
    }
    int run() {
        return c2.box.run_in_process(tvr::stage_info("C2"), [](tvr::StageContext& ctx) { c2::CAH(ctx); });
    }
    std::string report() const { return c2.box.read_file(c2.box.corpus_folder() + "RAPPORT"); }
};

TEST_F(Cah, DendrogramFileOfTheClasses) {
    write_classes({{9, 1, 0}, {8, 2, 1}, {1, 9, 2}, {0, 8, 9}, {1, 1, 9}}, {40, 30, 25});
    c2.write_nom(id, {"*topic_a", "*topic_b", "*topic_c"});
    ASSERT_EQ(run(), 0) << c2.box.verif();
    EXPECT_FALSE(c2.box.exists(c2.analysis("C1_NOM." + id)));
    const std::vector<std::string> d = c2.lines("C_Dendro." + id);
    ASSERT_EQ(d.size(), 10u);
    EXPECT_EQ(d[0], " $C2: Classification Ascendante de C2_DICB" + tvr::padded(id, 30));
    EXPECT_EQ(d[1], "");
    EXPECT_EQ(d[2], std::string(17, ' ') + "----|----|----|----|----|----|----|----|----|----|");
    EXPECT_EQ(d[3], "  ");
    // The tree rows begin on the fifth line: one per node, each with one "+".
    int leaves_seen = 0;
    for (std::size_t i = 4; i < 9; ++i) {
        ASSERT_EQ(d[i].size(), 67u) << d[i];
        EXPECT_EQ(std::count(d[i].begin(), d[i].end(), '+'), 1) << d[i];
        if (d[i].compare(1, 7, "*topic_") == 0) ++leaves_seen;
    }
    EXPECT_EQ(leaves_seen, 3);
    EXPECT_EQ(d[9], "  ");
    // The root, the highest join, stands at the right edge.
    bool root = false;
    for (std::size_t i = 4; i < 9; ++i)
        root = root || d[i].substr(17) == std::string(49, ' ') + "+" ||
               d[i].substr(17) == std::string(48, ' ') + "|+";
    EXPECT_TRUE(root);
    EXPECT_NE(report().find(cp("C2: Classification Ascendante Hiérarchique de C2_DICB$topic_")),
              std::string::npos);
}

TEST_F(Cah, WithoutNamesForEveryClassTheLabelsAreBuilt) {
    write_classes({{9, 1, 0}, {8, 2, 1}, {1, 9, 2}, {0, 8, 9}, {1, 1, 9}}, {40, 30, 25});
    c2.write_nom(id, {"*topic_a", "*topic_b"});
    ASSERT_EQ(run(), 0) << c2.box.verif();
    EXPECT_FALSE(c2.box.exists(c2.analysis("C1_NOM." + id)));
    const std::string d = c2.box.read_file(c2.analysis("C_Dendro." + id));
    EXPECT_NE(d.find(" Cl. 1 (  40uce) |"), std::string::npos);
    EXPECT_NE(d.find(" Cl. 3 (  25uce) |"), std::string::npos);
}

TEST_F(Cah, TwoClassesLeaveTheDendrogramAlone) {
    write_classes({{9, 1}, {1, 9}}, {40, 30});
    c2.box.write_lines(c2.analysis("C_Dendro." + id), {"ancien"});
    ASSERT_EQ(run(), 0) << c2.box.verif();
    EXPECT_EQ(c2.lines("C_Dendro." + id), std::vector<std::string>{"ancien"});
    EXPECT_EQ(report().find("C2: Classification"), std::string::npos);
}

// A column of 3 or less is dropped: two columns are left, no tree, and no
// dendrogram file is left behind, neither a bare title nor an older tree.
TEST_F(Cah, FewerThanThreeColumnsLeaveNoDendrogram) {
    write_classes({{9, 1, 0}, {8, 2, 1}, {1, 9, 2}, {0, 8, 0}}, {40, 30, 25});
    c2.box.write_lines(c2.analysis("C_Dendro." + id), {"ancien"});
    ASSERT_EQ(run(), 0) << c2.box.verif();
    EXPECT_FALSE(c2.box.exists(c2.analysis("C_Dendro." + id)));
    EXPECT_NE(report().find(cp("C2: Classification Ascendante Hiérarchique de C2_DICB$topic_")),
              std::string::npos);
}

// Every row holds a single form occurrence: the weight control leaves the
// columns but no row, and there is no tree to make.
TEST_F(Cah, AWeightControlThatLeavesNoRowMakesNoTree) {
    std::vector<std::vector<int>> rows;
    for (int r = 0; r < 12; ++r) rows.push_back({r % 3 == 0, r % 3 == 1, r % 3 == 2});
    write_classes(rows, {40, 30, 25});
    c2.box.write_lines(c2.analysis("C_Dendro." + id), {"ancien"});
    ASSERT_EQ(run(), 0) << c2.box.verif();
    EXPECT_FALSE(c2.box.exists(c2.analysis("C_Dendro." + id)));
}

TEST_F(Cah, StopsOnABadTable) {
    write_classes({}, {40, 30, 25});
    ASSERT_EQ(run(), 1);
    EXPECT_TRUE(stopped_with(c2, "###C2: CAH: Fin de fichier anormale..."));
    write_classes({{9}}, {40});
    ASSERT_EQ(run(), 1);
    EXPECT_TRUE(stopped_with(c2, "###C2: Nbre de colonnes de DICB incorrect"));
}

TEST_F(Cah, AFormOfFrequencyTwoOrLessIsNoRow) {
    write_classes({{9, 1, 0}, {8, 2, 1}, {1, 9, 2}, {0, 8, 9}, {1, 1, 9}}, {40, 30, 25});
    std::vector<std::string> lines = c2.lines("C2_DICB." + id);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) lines[i].replace(4, 4, "   2");
    c2.box.write_lines(c2.analysis("C2_DICB." + id), lines);
    ASSERT_EQ(run(), 1);
    EXPECT_TRUE(stopped_with(c2, "###C2: CAH: Fin de fichier anormale..."));
}

}  // namespace
