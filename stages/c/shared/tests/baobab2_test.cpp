// The text dendrogram: exact lines of small trees, the checks that stop it,
// and the same drawing from the same table every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "stages/c/shared/baobab2.h"
#include "stages/common/recio.h"
#include "stages/common/testing/stage_testing.h"

namespace {

using stage_c::BAOBAB2;
using stage_c::DendroTable;

constexpr int kUnit = 31;

struct Node {
    int aine, benjamin;
};

// Leaves 1..k with the given weights, then internal nodes in order, each
// weighing the sum of its children; labels "L1", ... and "N5", ...
DendroTable tree(const std::vector<float>& leaves, const std::vector<Node>& internal) {
    DendroTable t;
    t.k = static_cast<int>(leaves.size());
    t.n = t.k + static_cast<int>(internal.size());
    for (int x = 1; x <= t.k; ++x) {
        t.poids[x] = leaves[x - 1];
        t.labels[x] = "L" + std::to_string(x);
    }
    for (int x = t.k + 1; x <= t.n; ++x) {
        const Node& node = internal[x - t.k - 1];
        t.aine[x] = node.aine;
        t.benjamin[x] = node.benjamin;
        t.poids[x] = t.poids[node.aine] + t.poids[node.benjamin];
        t.labels[x] = "N" + std::to_string(x);
    }
    return t;
}

class Baobab2 : public ::testing::Test {
protected:
    // Code in the program folder, with the free layout of stage C.
    void in_prog(const std::function<void()>& code) {
        box.in_prog([&] {
            io::set_list_style(io::ListStyle::Wrap80);
            code();
        });
    }

    // The lines BAOBAB2 writes into a file.
    std::vector<std::string> draw(DendroTable& t) {
        box.remove("dendro");
        in_prog([&] {
            io::open(kUnit, "dendro", io::Status::Replace);
            BAOBAB2(kUnit, t);
            io::close(kUnit);
        });
        return box.read_lines("dendro");
    }

    // The stop message of a drawing (its marker must be "SP#").
    std::string stop_of(DendroTable t) {
        std::string message = "no stop";
        in_prog([&] {
            io::open(kUnit, "dendro", io::Status::Replace);
            try {
                BAOBAB2(kUnit, t);
            } catch (const StageStop& s) {
                EXPECT_EQ(s.marker(), "SP#");
                message = s.message();
            }
        });
        return message;
    }

    tvr::testing::StageSandbox box;
};

const std::string kScale = std::string(17, ' ') + "----|----|----|----|----|----|----|----|----|----|";

std::string row(const std::string& label, const std::string& drawing) {
    std::string l = label;
    l.resize(15, ' ');
    std::string d = drawing;
    d.resize(50, ' ');
    return " " + l + " " + d;
}

// Drawing columns (1-based) filled from a picture: pairs (column, char),
// dashes from `from` to `to`.
std::string cells(std::initializer_list<std::pair<int, char>> marks, int from = 0, int to = -1) {
    std::string c(50, ' ');
    for (int i = from; i <= to; ++i) c[i - 1] = '-';
    for (auto [col, ch] : marks) c[col - 1] = ch;
    return c;
}

TEST_F(Baobab2, TwoLeavesOfEqualWeight) {
    DendroTable t = tree({10, 10}, {{1, 2}});
    const std::vector<std::string> lines = draw(t);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], kScale);
    EXPECT_EQ(lines[2], "  ");
    EXPECT_EQ(lines[3], row("L1", cells({{1, '|'}, {50, '+'}}, 2, 49)));
    EXPECT_EQ(lines[4], row("N3", cells({{50, '+'}})));
    EXPECT_EQ(lines[5], row("L2", cells({{1, '|'}, {50, '+'}}, 2, 49)));
    EXPECT_EQ(lines[3][17], '|');  // a leaf line starts in character 18
    EXPECT_EQ(t.lines[1], 1);
    EXPECT_EQ(t.lines[3], 2);
    EXPECT_EQ(t.lines[2], 3);
}

TEST_F(Baobab2, SinglePrecisionFactorPutsTheRootOneColumnLeft) {
    // 49 / 30 in single precision times 30, plus 1, falls just below 50.
    DendroTable t = tree({10, 20}, {{1, 2}});
    const std::vector<std::string> lines = draw(t);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], row("L1", cells({{1, '|'}, {49, '+'}}, 2, 48)));
    EXPECT_EQ(lines[4], row("N3", cells({{49, '|'}, {50, '+'}})));
    EXPECT_EQ(lines[5], row("L2", cells({{1, '|'}, {49, '+'}}, 2, 48)));
}

TEST_F(Baobab2, FourLeavesWithVerticalLinks) {
    // Node 5 = (1, 2) weighs 30 (column 15), node 6 = (3, 4) 70 (column 35),
    // the root 7 = (5, 6) 100 (column 50).
    DendroTable t = tree({10, 20, 30, 40}, {{1, 2}, {3, 4}, {5, 6}});
    const std::vector<std::string> lines = draw(t);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[3], row("L1", cells({{1, '|'}, {15, '+'}}, 2, 14)));
    EXPECT_EQ(lines[4], row("N5", cells({{15, '|'}, {50, '+'}}, 16, 49)));
    EXPECT_EQ(lines[5], row("L2", cells({{1, '|'}, {15, '+'}, {50, '|'}}, 2, 14)));
    EXPECT_EQ(lines[6], row("N7", cells({{50, '+'}})));
    EXPECT_EQ(lines[7], row("L3", cells({{1, '|'}, {35, '+'}, {50, '|'}}, 2, 34)));
    EXPECT_EQ(lines[8], row("N6", cells({{35, '|'}, {50, '+'}}, 36, 49)));
    EXPECT_EQ(lines[9], row("L4", cells({{1, '|'}, {35, '+'}}, 2, 34)));
    EXPECT_EQ((std::vector<int>(t.lines.begin() + 1, t.lines.begin() + 8)),
              (std::vector<int>{1, 3, 5, 7, 2, 6, 4}));
    for (std::size_t i = 3; i < lines.size(); ++i)
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '+'), 1) << i;
}

TEST_F(Baobab2, TheSameTableDrawsTheSameTreeAgain) {
    DendroTable t = tree({10, 20, 30, 40}, {{1, 2}, {3, 4}, {5, 6}});
    const std::vector<float> weights = t.poids;
    const std::vector<std::string> first = draw(t);
    EXPECT_EQ(t.poids, weights);
    EXPECT_EQ(draw(t), first);
}

TEST_F(Baobab2, ColumnsStayInsideTheLine) {
    // A root of weight 0 puts the internal nodes at the right edge; a node
    // heavier than the root, or of negative weight, is held inside the line.
    DendroTable zero = tree({0, 0}, {{1, 2}});
    const std::vector<std::string> lines = draw(zero);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], row("N3", cells({{50, '+'}})));

    DendroTable odd = tree({10, 20, 30}, {{1, 2}, {4, 3}});
    odd.poids[4] = 500;
    odd.poids[5] = 60;
    std::vector<std::string> l = draw(odd);
    ASSERT_EQ(l.size(), 8u);
    for (std::size_t i = 3; i < l.size(); ++i) EXPECT_EQ(l[i].size(), 67u);
    odd.poids[4] = -5;
    l = draw(odd);
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[3], row("L1", cells({{1, '+'}})));  // its parent sits in column 1
}

TEST_F(Baobab2, JoinsOfOneColumnOnNeighbouringRowsAreKeptApart) {
    // Two groups of tied leaves at height 0, (1, 2, 3) and (4, 5, 6, 7),
    // joined at the root: the last row of the first group and the first of
    // the second would both stand in column 1 with no row between them.
    DendroTable t;
    t.k = 7;
    t.n = 13;
    const Node internal[] = {{1, 2}, {8, 3}, {4, 5}, {10, 6}, {11, 7}, {9, 12}};
    for (int x = 1; x <= t.k; ++x) t.labels[x] = "L" + std::to_string(x);
    for (int x = 8; x <= 13; ++x) {
        t.aine[x] = internal[x - 8].aine;
        t.benjamin[x] = internal[x - 8].benjamin;
        t.labels[x] = "N" + std::to_string(x);
    }
    t.poids[13] = 10;
    const std::vector<std::string> lines = draw(t);
    ASSERT_EQ(lines.size(), 17u);
    const std::vector<std::string> expected = {
        row("L1", cells({{1, '+'}})),
        row("N8", cells({{1, '+'}})),
        row("L2", cells({{1, '+'}})),
        row("N9", cells({{1, '|'}, {50, '+'}}, 2, 49)),
        row("L3", cells({{1, '+'}, {50, '|'}})),
        row("", cells({{50, '|'}})),  // no "+": column 1 blank between the groups
        row("L4", cells({{1, '+'}, {50, '|'}})),
        row("N13", cells({{1, '|'}, {50, '+'}})),
        row("N10", cells({{1, '+'}, {50, '|'}})),
        row("L5", cells({{1, '+'}, {50, '|'}})),
        row("N11", cells({{1, '+'}, {50, '|'}})),
        row("L6", cells({{1, '+'}, {50, '|'}})),
        row("N12", cells({{1, '|'}, {50, '+'}}, 2, 49)),
        row("L7", cells({{1, '+'}})),
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), expected);
    // The node lines keep their numbers: the line between is no node's.
    EXPECT_EQ(t.lines[3], 5);
    EXPECT_EQ(t.lines[4], 6);
    EXPECT_EQ(t.lines[7], 13);

    // Separated by another row (the root's, with the first group drawn
    // as (1, (2, 3))), the groups get no added line.
    DendroTable apart = t;
    apart.aine[8] = 2;
    apart.benjamin[8] = 3;
    apart.aine[9] = 1;
    apart.benjamin[9] = 8;
    std::vector<std::string> l = draw(apart);
    ASSERT_EQ(l.size(), 16u);
    for (std::size_t i = 3; i < l.size(); ++i)
        EXPECT_EQ(std::count(l[i].begin(), l[i].end(), '+'), 1) << i;
}

TEST_F(Baobab2, ConsoleNoticesNameTheOutput) {
    DendroTable t = tree({10, 10}, {{1, 2}});
    in_prog([&] {
        io::redirect_console("console");
        io::open(kUnit, "dendro", io::Status::Replace);
        BAOBAB2(kUnit, t);
        io::close(kUnit);
        io::close(io::Console);
    });
    const std::vector<std::string> console = box.read_lines("console");
    ASSERT_GE(console.size(), 4u);
    EXPECT_EQ(console[1], " *** Appel BAOBAB2  nfi=         31");
    EXPECT_EQ(console.back(), " Début de la grande boucle 500");
}

TEST_F(Baobab2, MalformedTablesStop) {
    struct Case {
        const char* what;
        std::function<void(DendroTable&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"no leaf", [](DendroTable& t) { t.k = 0; }, "### BAOB2 : erreur 1"},
        {"no internal node", [](DendroTable& t) { t.k = t.n; }, "### BAOB2 : erreur 1"},
        {"201 nodes", [](DendroTable& t) { t.n = 201; }, "### BAOB2 : erreur 2"},
        {"first child 0", [](DendroTable& t) { t.aine[4] = 0; }, "### BAOB : erreur dans is1"},
        {"second child past the root", [](DendroTable& t) { t.benjamin[5] = 6; },
         "### BAOB : erreur dans is2"},
        {"a node its own child", [](DendroTable& t) { t.aine[5] = 5; }, "### BAOB : erreur dans i"},
        {"a leaf out of the root's subtree",
         [](DendroTable& t) {
             t.aine[5] = 1;
             t.benjamin[5] = 2;
         },
         "### BAOB : erreur dans ii"},
        {"a node no one's child",
         [](DendroTable& t) {
             t.k = 2;
             t.n = 4;
             t.aine[3] = t.aine[4] = 1;
             t.benjamin[3] = t.benjamin[4] = 2;
         },
         "### BAOB : erreur dans ks2"},
    };
    for (const Case& c : cases) {
        DendroTable t = tree({10, 20, 30}, {{1, 2}, {4, 3}});
        c.change(t);
        EXPECT_EQ(stop_of(t), c.message) << c.what;
    }
}

}  // namespace
