// Tvr_C3: text plots of a factorial plane (PROJ) in the report. Each point
// is shown by its label on a character grid of 73 columns (u = -36 .. 36)
// and rows v = -29 .. 29, at its correlations with the two factors scaled
// by a reduction coefficient; the points that find no place are listed.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "stages/c/c3/out.h"

namespace c3 {

inline constexpr int kGridHalfWidth = 36;    // u = -36 .. 36
inline constexpr int kGridHalfHeight = 29;   // v = -29 .. 29
inline constexpr int kPointHalfHeight = 25;  // y clamped to -25 .. 25 before placement
inline constexpr int kLineWidth = 95;        // printed line; grid column u is column 37 + u
inline constexpr int kMaxSuperposed = 500;   // superposed list
inline constexpr int kLabelWidth = 12;       // a word's label on the plots
inline constexpr int kMaxShift = 16;         // shifts of a label that does not fit
inline constexpr int kOverflowRetry = 8;     // overflowed points that restart a plot
inline constexpr int kLowestReduction = 20;  // no restart at or below this coefficient

// The points of the analysis as the plots read them: the factors' header,
// then one line per point "(A20,(1X,7F8.3))" (label and correlations), the
// columns first, then the rows chosen for the plots.
struct PointsFile {
    int q = 0;
    std::vector<float> values;       // λ of factors 1 .. q
    std::vector<float> percentages;  // their shares of inertia
    std::vector<std::string> lines;

    // A line as the plots read it back: its label (from its first
    // character that is not blank, 19 characters) and its values.
    struct Point {
        std::string label;
        std::array<float, 6> values{};
    };
    // The lines read back once for all the plots (read_points); until
    // then each plot reads them.
    std::vector<Point> points;
    bool points_read = false;
};

// Reads the lines back into points.points: every line that is not blank,
// up to the first that cannot be read.
void read_points(PointsFile& points);

// The line of a point.
std::string point_line(const std::string& label, std::span<const double> correlations);
inline std::string point_line(const std::string& label, const std::vector<double>& correlations) {
    return point_line(label, std::span<const double>(correlations));
}

// Kinds of plot.
enum PlotType { kSimultaneous = 0, kColumnsAndStarred = 1, kAnalysedWords = 2, kTypeRWords = 3 };

// A point of a plot: its label (cut to the label width for a word), its
// digit (from the label of a word, 0 for a column or a starred word) and
// its correlations with the horizontal and vertical factors.
struct PlotPoint {
    std::string label;
    int digit = 0;
    float horizontal = 0;
    float vertical = 0;
};

// The points of the file that a plot of the given type shows, on factors
// r (horizontal) and s (vertical), 1-based.
std::vector<PlotPoint> plot_points(const PointsFile& points, int type, int r, int s, int width);

// A superposed point: its grid place and label.
struct Superposed {
    int u = 0;
    int v = 0;
    std::string label;
};

// The list of superposed points: kMaxSuperposed entries; past it the
// counter restarts at 1 and later entries overwrite the list from its start.
struct SuperposedList {
    int counter = 0;
    std::array<Superposed, kMaxSuperposed> entries;
    void add(const Superposed& s, const Out& out);
};

// One placement of the points with reduction coefficient k.
struct Placement {
    int k = 0;
    int kv = 0;        // vertical coefficient: k × 30 / 50
    int overflow = 0;  // points clamped at the left or bottom edge
    int points = 0;
    int vmin = 0;
    int vmax = 0;
    int placed_superposed = 0;       // superposed points of the placement
    std::vector<std::string> cells;  // (2 × 29 + 1) rows × 73 columns, 19 characters, blank = free
    SuperposedList superposed;

    std::string& cell(int u, int v);
    const std::string& cell(int u, int v) const;
};
Placement place(const std::vector<PlotPoint>& points, int k, const Out& out);

// The printed rows of the grid, from vmax down to vmin, each "(I2,1X,A)"
// with |v| and the 95-character line. Labels that find no room join the
// superposed list.
std::vector<std::string> draw(Placement& p, const Out& out);

// The border line above and below the grid.
std::string border_line();

// PROJ: one plot of the given type and title into the report, with its
// console lines; attempts with a lower coefficient while 8 or more points
// overflow and the coefficient is above 20.
void PROJ(const PointsFile& points, int type, const std::string& title, int r, int s, int width,
          int reduction, const Out& out);

}  // namespace c3
