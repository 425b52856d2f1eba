// Text plots: the points a plot shows, the grid placement with its
// clamping and overflow rules, the drawing of labels and axes, the
// superposed list, and the new attempts of a plot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stages/c/c3/plot.h"
#include "stages/common/recio.h"
#include "stages/common/testing/stage_testing.h"

namespace {

using c3::Out;
using c3::PlotPoint;

PlotPoint point(const std::string& label, float h, float v) {
    PlotPoint p;
    p.label = label;
    p.horizontal = h;
    p.vertical = v;
    return p;
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(C3Plot, PointsOfEachKindOfPlot) {
    c3::PointsFile f;
    f.q = 2;
    f.lines = {c3::point_line("#01", {0.5, -0.25}),
               c3::point_line("*sexe_f", {0.1, 0.2}),
               c3::point_line("A9_correspondanc", {0.3, 0.4}),
               c3::point_line("Z5_outil", {0.0, 0.1}),
               c3::point_line("Z7_autre", {0.0, 0.1}),
               c3::point_line("*a_b", {0.2, 0.2}),
               "  "};
    EXPECT_EQ(f.lines[0], " #01                    0.500  -0.250");
    auto labels = [&](int type) {
        std::vector<std::string> out;
        for (const PlotPoint& p : c3::plot_points(f, type, 1, 2, c3::kLabelWidth))
            out.push_back(p.label.substr(0, p.label.find(' ')));
        return out;
    };
    EXPECT_EQ(labels(c3::kSimultaneous),
              (std::vector<std::string>{"#01", "*sexe_f", "correspondan", "outil", "autre", "*a_b"}));
    EXPECT_EQ(labels(c3::kColumnsAndStarred), (std::vector<std::string>{"#01", "*sexe_f", "*a_b"}));
    EXPECT_EQ(labels(c3::kAnalysedWords), (std::vector<std::string>{"correspondan"}));
    EXPECT_EQ(labels(c3::kTypeRWords), (std::vector<std::string>{"outil", "autre"}));
    const std::vector<PlotPoint> all = c3::plot_points(f, c3::kSimultaneous, 2, 1, 12);
    EXPECT_FLOAT_EQ(all[0].horizontal, -0.25f);
    EXPECT_FLOAT_EQ(all[0].vertical, 0.5f);
}

// Every value of a point is read back as written, on every factor and
// whatever its sign: the fields stand side by side, eight columns each.
TEST(C3Plot, PointsKeepTheirValuesOnEveryFactor) {
    const std::vector<double> six = {0.5, -0.25, -0.125, 0.875, -1.0, 0.062};
    c3::PointsFile f;
    f.q = 6;
    f.lines = {c3::point_line("#01", six), c3::point_line("A9_mot", six), c3::point_line("*a_b", {-0.5, 0.75, -0.001})};
    EXPECT_EQ(f.lines[0].substr(20), "    0.500  -0.250  -0.125   0.875  -1.000   0.062");
    for (int r = 1; r <= 6; ++r) {
        for (int s = 1; s <= 6; ++s) {
            if (r == s) continue;
            SCOPED_TRACE(testing::Message() << r << " " << s);
            const std::vector<PlotPoint> points = c3::plot_points(f, c3::kSimultaneous, r, s, c3::kLabelWidth);
            ASSERT_EQ(points.size(), 3u);
            for (int i = 0; i < 2; ++i) {
                EXPECT_FLOAT_EQ(points[i].horizontal, static_cast<float>(six[r - 1]));
                EXPECT_FLOAT_EQ(points[i].vertical, static_cast<float>(six[s - 1]));
            }
            // A point of three factors reads 0 on the others.
            const std::vector<float> three = {-0.5f, 0.75f, -0.001f, 0, 0, 0};
            EXPECT_FLOAT_EQ(points[2].horizontal, three[r - 1]);
            EXPECT_FLOAT_EQ(points[2].vertical, three[s - 1]);
        }
    }
}

TEST(C3Plot, ClampingAndOverflowAtTheLeftAndBottomOnly) {
    struct Case {
        float h, v;
        int k;
        int x, y, overflow;
    };
    const std::vector<Case> cases = {
        {0, -1.0f, 35, 0, -21, 0},     // vertical coefficient 21: no correlation overflows
        {0, -0.95f, 45, 0, -25, 0},    // 27 × -0.95 = -25.65 cut to -25
        {0, -0.97f, 45, 0, -25, 1},    // -26.19 cut to -26, clamped and counted
        {-0.9f, 0, 45, -36, 0, 1},     // -40.5 cut to -40
        {-0.81f, 0, 45, -36, 0, 0},    // -36.45 cut to -36: no overflow
        {0.9f, 0.97f, 45, 36, 25, 0},  // right and top: clamped, never counted
    };
    for (const Case& c : cases) {
        const c3::Placement p = c3::place({point("x", c.h, c.v)}, c.k, Out::off());
        EXPECT_EQ(p.overflow, c.overflow) << c.h << " " << c.v;
        EXPECT_EQ(p.cell(c.x, c.y).substr(0, 1), "x") << c.h << " " << c.v;
        EXPECT_EQ(p.vmin, std::min(c.y, 0));
        EXPECT_EQ(p.vmax, std::max(c.y, 0));
    }
}

TEST(C3Plot, PlacementAroundAnOccupiedCell) {
    // Nine points at one place fill the cell and its eight neighbours in a
    // fixed order; the tenth is superposed.
    std::vector<PlotPoint> points;
    for (char c = 'a'; c <= 'j'; ++c) points.push_back(point(std::string(1, c), 0.3f, 0.5f));
    const c3::Placement p = c3::place(points, 35, Out::off());
    const int x = 10, y = 10;  // 0.3 × 35, 0.5 × 21
    const std::vector<std::pair<int, int>> order = {{x, y},     {x, y - 1},     {x, y + 1},
                                                    {x - 1, y}, {x - 1, y - 1}, {x - 1, y + 1},
                                                    {x + 1, y}, {x + 1, y - 1}, {x + 1, y + 1}};
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(p.cell(order[i].first, order[i].second).front(), static_cast<char>('a' + i)) << i;
    EXPECT_EQ(p.vmin, 0);
    EXPECT_EQ(p.vmax, y + 1);
    ASSERT_EQ(p.superposed.counter, 1);
    EXPECT_EQ(p.superposed.entries[0].u, x);
    EXPECT_EQ(p.superposed.entries[0].v, y);
    EXPECT_EQ(p.superposed.entries[0].label.front(), 'j');
}

TEST(C3Plot, DrawingOfLabelsAndAxes) {
    // "alpha" at u = 10 and "beta" at u = 12 on row 10; a one-character
    // label at u = 11 between them; "far" alone on row -3.
    std::vector<PlotPoint> points = {point("alpha", 10.5f / 35, 0.5f), point("beta", 12.5f / 35, 0.5f),
                                     point("c", 11.5f / 35, 0.5f), point("far", -0.6f, -0.15f)};
    c3::Placement p = c3::place(points, 35, Out::off());
    const std::vector<std::string> rows = c3::draw(p, Out::off());
    ASSERT_EQ(rows.size(), 14u);  // rows 10 down to -3
    auto grid = [&](int v) { return rows[static_cast<std::size_t>(10 - v)].substr(3); };
    // The dots of "c" (column 48) and "beta" (49) leave "alpha" (47) no
    // room: column 47 is blanked and the first shift that fits, three to
    // the right, takes it; "c" keeps its own column; "beta" then finds room
    // five columns to the left.
    std::string expected(95, ' ');
    expected.replace(43, 4, "beta");
    expected[47] = 'c';
    expected.replace(49, 5, "alpha");
    expected[0] = expected[36] = expected[72] = '|';
    EXPECT_EQ(grid(10), expected);
    EXPECT_EQ(rows[0].substr(0, 3), "10 ");
    // Row 0: "+" at columns 1, 37 and 73, dashes between.
    std::string axis(95, ' ');
    for (int c = 1; c < 72; ++c) axis[static_cast<std::size_t>(c)] = '-';
    axis[0] = axis[36] = axis[72] = '+';
    EXPECT_EQ(grid(0), axis);
    EXPECT_EQ(rows[13].substr(0, 3), " 3 ");
    EXPECT_EQ(grid(-3).substr(15, 3), "far");  // u = -21: column 16
    EXPECT_EQ(p.superposed.counter, 0);
    EXPECT_EQ(c3::border_line(),
              "   +-----|---------|---------|---------+---------|---------|---------|-----+");
}

TEST(C3Plot, LabelWithNoRoomIsSuperposed) {
    // Labels at every column of row 5 but the axis: the long label finds
    // no shift within 16 columns.
    c3::Placement p = c3::place({}, 35, Out::off());
    for (int u = -36; u <= 36; ++u) p.cell(u, 5) = tvr::padded(u == 0 ? "longlabel" : "z", 19);
    p.vmax = 5;
    ASSERT_EQ(p.superposed.counter, 0);
    const std::vector<std::string> rows = c3::draw(p, Out::off());
    EXPECT_EQ(p.superposed.counter, 1);
    EXPECT_EQ(p.superposed.entries[0].label.substr(0, 9), "longlabel");
    EXPECT_EQ(rows.front()[3 + 36], '.');
}

TEST(C3Plot, The501stSuperposedPointRestartsTheList) {
    tvr::testing::StageSandbox box;
    std::vector<PlotPoint> points;
    for (int i = 0; i < 9 + 501; ++i)
        points.push_back(point(std::string(1, static_cast<char>('A' + i % 26)), 0, 0));
    c3::Placement p;
    box.in_prog([&] {
        io::open(41, "console.txt", io::Status::Replace);
        p = c3::place(points, 35, Out{41, c3::kNoUnit, c3::kNoUnit});
        io::close(41);
    });
    EXPECT_EQ(p.superposed.counter, 1);
    EXPECT_EQ(p.superposed.entries[0].label.front(), static_cast<char>('A' + 509 % 26));
    EXPECT_EQ(p.superposed.entries[1].label.front(), static_cast<char>('A' + 10 % 26));
    EXPECT_EQ(count(box.read_file("console.txt"), "*** Plus de 500 points superpos"), 1);
}

TEST(C3Plot, OverflowAtTheLeftRestartsWithALowerCoefficient) {
    struct Case {
        float h;
        int points;
        int attempts;
    };
    const std::vector<Case> cases = {
        {-1.0f, 8, 3},  // 45 and 40 overflow, 35 does not
        {-1.0f, 7, 1},  // fewer than 8 overflowed points
        {1.0f, 8, 1},   // beyond the right edge: no restart
    };
    for (const Case& c : cases) {
        tvr::testing::StageSandbox box;
        c3::PointsFile f;
        f.q = 2;
        f.values = {0.3f, 0.2f};
        f.percentages = {40.0f, 26.5f};
        for (int i = 0; i < c.points; ++i)
            f.lines.push_back(c3::point_line("#0" + std::to_string(i), {c.h, 0.1 * i}));
        box.in_prog([&] {
            io::open(40, "report.txt", io::Status::Replace);
            io::open(41, "console.txt", io::Status::Replace);
            c3::PROJ(f, c3::kSimultaneous, "simultanee", 1, 2, 12, 45, Out{41, c3::kNoUnit, 40});
            io::close(40);
            io::close(41);
        });
        const std::string report = box.read_file("report.txt");
        const std::string console = box.read_file("console.txt");
        EXPECT_EQ(count(report, " Projection simultanee sur le plan   1  2 (corr\xE9lations)"), c.attempts)
            << c.h;
        EXPECT_EQ(count(console,
                        "Coefficient de r\xE9"
                        "duction :"),
                  c.attempts)
            << c.h;
        EXPECT_EQ(count(report, " Axe horizontal : 1e facteur : V.P. =.3000 (   40.00 % de l'inertie)"),
                  c.attempts);
        EXPECT_EQ(count(report, " Axe vertical   : 2e facteur : V.P. =.2000 (   26.50 % de l'inertie)"),
                  c.attempts);
        EXPECT_EQ(count(report, "   +-----|"), 2) << c.h;
        EXPECT_EQ(count(report, " Nombre de points recouverts    0 dont   0 superpos"), 1) << c.h;
    }
}

}  // namespace
