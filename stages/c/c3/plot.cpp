/*
 * Draws the points of a factor plane as a character grid in the report. The point lines are parsed
 * into labels and values, plot_points selects those of the wanted type, place gives each one a
 * grid cell, and draw turns the cells into text rows with axes. PROJ runs this chain and repeats
 * place with a smaller coefficient while too many points are clipped. A Placement carries the
 * state between the steps: both place and draw add to its superposed list, which PROJ prints last.
 */
#include "stages/c/c3/plot.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string_view>

#include "stages/common/stage.h"

namespace c3 {

namespace {

constexpr int kRows = 2 * kGridHalfHeight + 1;
constexpr int kColumns = 2 * kGridHalfWidth + 1;
constexpr int kAxisColumn = kGridHalfWidth + 1;  // 37: column of u = 0
constexpr int kLastColumn = kColumns;            // 73
constexpr std::string_view kPointValues = "(A20,1X,6F8.3)";

int label_length(const std::string& label) {
    const std::size_t blank = label.find(' ');
    return static_cast<int>(blank == std::string::npos ? label.size() : blank);
}

// Columns count from 1 and both ends are included; an empty range counts as blank. The caller must
// keep the range inside the line.
bool blank_columns(const std::string& line, int from, int to) {
    for (int c = from; c <= to; ++c)
        if (line[static_cast<std::size_t>(c - 1)] != ' ') return false;
    return true;
}

void put(std::string& line, int from, const std::string& label, int length) {
    line.replace(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(length), label, 0,
                 static_cast<std::size_t>(length));
}

}  // namespace

std::string point_line(const std::string& label, std::span<const double> correlations) {
    std::vector<float> values(correlations.begin(), correlations.end());
    return io::format("(A20,(1X,7F8.3))", tvr::padded(label, 19), std::span<const float>(values));
}

namespace {

std::vector<PointsFile::Point> read_back(const PointsFile& points) {
    std::vector<PointsFile::Point> read;
    for (const std::string& raw : points.lines) {
        if (raw.find_first_not_of(' ') == std::string::npos) continue;
        // The values as point_line writes them: one blank, then fields of
        // eight columns side by side.
        PointsFile::Point point;
        std::string label20;
        // A line that does not parse ends the reading: the points before it are kept and those
        // after it are ignored.
        if (io::try_read_internal(raw, kPointValues, label20, point.values) != io::Rd::Ok) break;
        // Starting at the first nonblank matters for the grid, where a cell whose first character
        // is blank counts as empty.
        point.label = tvr::padded(raw.substr(raw.find_first_not_of(' ')), 19);
        read.push_back(std::move(point));
    }
    return read;
}

}  // namespace

void read_points(PointsFile& points) {
    points.points = read_back(points);
    points.points_read = true;
}

std::vector<PlotPoint> plot_points(const PointsFile& points, int type, int r, int s, int width) {
    std::vector<PlotPoint> out;
    std::vector<PointsFile::Point> read;
    // points is const and cannot keep the result, so without an earlier read_points the lines are
    // parsed anew on each call.
    if (!points.points_read) read = read_back(points);
    for (const PointsFile::Point& point : points.points_read ? points.points : read) {
        const std::string& label = point.label;
        const std::array<float, 6>& values = point.values;
        PlotPoint p;
        // A word has its underscore in third place, after a type digit: "X9_maison" gives digit 9
        // and the label "maison", cut to width characters. Other labels are kept whole.
        const bool word = label.find('_') == 2 && label[0] != '*';
        if (word) {
            p.digit = label[1] >= '0' && label[1] <= '9' ? label[1] - '0' : 0;
            p.label = tvr::padded(label.substr(3, static_cast<std::size_t>(width)), 19);
        } else {
            p.label = label;
        }
        if (type == kColumnsAndStarred && word) continue;
        if (type == kAnalysedWords && p.digit != 9) continue;
        if (type == kTypeRWords && (p.digit < 1 || p.digit > 7)) continue;
        p.horizontal = values[static_cast<std::size_t>(r - 1)];
        p.vertical = values[static_cast<std::size_t>(s - 1)];
        out.push_back(p);
    }
    return out;
}

void SuperposedList::add(const Superposed& s, const Out& out) {
    ++counter;
    if (counter > kMaxSuperposed) {
        out.con_free("*** Plus de 500 points superposés ! ");
        out.con_free("*** Les points superposés sont supprimés ");
        // A full list starts over: new entries overwrite the old from the first place, and counter
        // then covers only those since the restart, which are the ones PROJ prints.
        counter = 1;
    }
    entries[static_cast<std::size_t>(counter - 1)] = s;
}

std::string& Placement::cell(int u, int v) {
    // Stored row by row along v, with both coordinates shifted to start at 0. Nothing checks the
    // bounds, so callers must stay within the half sizes.
    return cells[static_cast<std::size_t>((v + kGridHalfHeight) * kColumns + (u + kGridHalfWidth))];
}
const std::string& Placement::cell(int u, int v) const {
    return cells[static_cast<std::size_t>((v + kGridHalfHeight) * kColumns + (u + kGridHalfWidth))];
}

Placement place(const std::vector<PlotPoint>& points, int k, const Out& out) {
    Placement p;
    p.k = k;
    // Integer arithmetic: k = 35 gives 21 rows per unit of correlation, against 35 columns.
    p.kv = k * 30 / 50;
    p.cells.assign(static_cast<std::size_t>(kRows * kColumns), std::string(19, ' '));
    auto free_cell = [&](int u, int v) { return p.cell(u, v).front() == ' '; };
    for (const PlotPoint& point : points) {
        ++p.points;
        // The cast drops the fraction toward 0: 0.5 × 35 = 17.5 goes to column 17 and -17.5 to
        // column -17.
        int x = static_cast<int>(point.horizontal * static_cast<float>(k));
        int y = static_cast<int>(point.vertical * static_cast<float>(p.kv));
        if (x < -kGridHalfWidth) {
            x = -kGridHalfWidth;
            // overflow counts clippings, not points: a point past both the left and the bottom
            // limit adds 2.
            ++p.overflow;
        }
        if (y < -kPointHalfHeight) {
            y = -kPointHalfHeight;
            ++p.overflow;
        }
        x = std::min(x, kGridHalfWidth);
        y = std::min(y, kPointHalfHeight);
        p.vmax = std::max(p.vmax, y);
        p.vmin = std::min(p.vmin, y);

        const std::string label = tvr::padded(point.label, 19);
        auto take = [&](int u, int v) {
            if (!free_cell(u, v)) return false;
            p.cell(u, v) = label;
            return true;
        };
        bool placed = take(x, y);
        if (!placed) {
            // The drawn range grows before the try, even if the try fails. When the side cells at
            // y - 1 and y + 1 are reached, both rows are therefore within vmin..vmax, the only
            // rows that draw visits.
            p.vmin = std::min(p.vmin, y - 1);
            placed = take(x, y - 1);
        }
        if (!placed) {
            p.vmax = std::max(p.vmax, y + 1);
            placed = take(x, y + 1);
        }
        if (!placed && x > -kGridHalfWidth)
            placed = take(x - 1, y) || take(x - 1, y - 1) || take(x - 1, y + 1);
        if (!placed && x < kGridHalfWidth)
            placed = take(x + 1, y) || take(x + 1, y - 1) || take(x + 1, y + 1);
        if (!placed) p.superposed.add(Superposed{x, y, label}, out);
    }
    return p;
}

std::vector<std::string> draw(Placement& p, const Out& out) {
    std::vector<std::string> rows;
    for (int v = p.vmax; v >= p.vmin; --v) {
        std::string line(kLineWidth, ' ');
        // Each occupied cell of the row gets its dot before any label is written, so that a label
        // finds the places of the points still to come taken.
        for (int u = -kGridHalfWidth; u <= kGridHalfWidth; ++u)
            if (p.cell(u, v).front() != ' ') line[static_cast<std::size_t>(kAxisColumn + u - 1)] = '.';
        for (int u = -kGridHalfWidth; u <= kGridHalfWidth; ++u) {
            const std::string& label = p.cell(u, v);
            if (label.front() == ' ') continue;
            const int c = kAxisColumn + u;
            const int length = label_length(label);
            if (length <= 1) {
                line[static_cast<std::size_t>(c - 1)] = label.front();
                continue;
            }
            // The test starts at c + 1 because c holds the label's own dot. This try is not held
            // to kLastColumn, so kLineWidth must leave room beyond it: 19 characters from column
            // 73 reach column 91.
            if (blank_columns(line, c + 1, c + length - 1)) {
                put(line, c, label, length);
                continue;
            }
            // The label's own dot must go, or it would block each shifted position that covers it;
            // it comes back if no place is found.
            line[static_cast<std::size_t>(c - 1)] = ' ';
            bool written = false;
            for (int t = 1; t <= kMaxShift && !written; ++t) {
                // Left is tried before right at each distance: three letters at column 40 try
                // 39-41, then 41-43, then 38-40.
                if (t < c && blank_columns(line, c - t, c + length - 1 - t)) {
                    put(line, c - t, label, length);
                    written = true;
                } else if (c + length - 1 + t <= kLastColumn &&
                           blank_columns(line, c + t, c + length - 1 + t)) {
                    put(line, c + t, label, length);
                    written = true;
                }
            }
            if (!written) {
                line[static_cast<std::size_t>(c - 1)] = '.';
                p.superposed.add(Superposed{u, v, label}, out);
            }
        }
        auto set_if_blank = [&line](int c, char ch) {
            char& at = line[static_cast<std::size_t>(c - 1)];
            if (at == ' ') at = ch;
        };
        // The axes come after the labels and fill only blanks. On the row v = 0 the crossings must
        // be set first, otherwise the dashes or the bars below would take their place.
        if (v == 0) {
            for (int c : {kAxisColumn, 1, kLastColumn}) set_if_blank(c, '+');
            for (int c = 2; c <= kLastColumn; ++c) set_if_blank(c, '-');
        }
        for (int c : {1, kAxisColumn, kLastColumn}) set_if_blank(c, '|');
        rows.push_back(io::format("(I2,1X,A)", std::abs(v), line));
    }
    return rows;
}

std::string border_line() {
    // The three blanks match the "I2,1X" in front of each row. The 73 characters after them put
    // the middle "+" on the axis, column 37.
    return io::format("('   +-----|---------|---------|---------',A)",
                      "+---------|---------|---------|-----+");
}

void PROJ(const PointsFile& points, int type, const std::string& title, int r, int s, int width,
          int reduction, const Out& out) {
    const std::vector<PlotPoint> shown = plot_points(points, type, r, s, width);
    int k = reduction;
    Placement p;
    for (;;) {
        // The headings are inside the loop, so a retry writes them again with its own coefficient
        // on the console.
        out.con_free(" ");
        out.con_free("* Projection ", title, " sur le plan ", r, s);
        out.con_free("  ");
        out.rap_free(" ");
        out.rap("(1X,3A,2I3,' (corrélations)')", "Projection ", title, " sur le plan ", r, s);
        out.con_free("Coefficient de réduction :", k, "%");
        out.rap_free(" ");
        const auto axis = "(A,I2,'e facteur : V.P. =',F5.4,A,F7.2,' % de l''inertie)')";
        const auto value = [&](int f) {
            return f >= 1 && f <= points.q ? points.values[static_cast<std::size_t>(f - 1)] : 0.0f;
        };
        const auto share = [&](int f) {
            return f >= 1 && f <= points.q ? points.percentages[static_cast<std::size_t>(f - 1)] : 0.0f;
        };
        out.rap(axis, " Axe horizontal :", r, value(r), " ( ", share(r));
        out.rap(axis, " Axe vertical   :", s, value(s), " ( ", share(s));
        out.con_free(" nb=", points.q, r, s);
        // The last attempt's grid goes back before the next one takes its own.
        p = Placement{};
        p = place(shown, k, out);
        // A smaller coefficient draws the points toward the centre. The retries stop once few
        // enough are clipped or k is down to kLowestReduction, and the last placement is then
        // drawn as it is.
        if (p.overflow >= kOverflowRetry && k > kLowestReduction) {
            k -= 5;
            continue;
        }
        break;
    }

    out.con_free("Nombre de points représentés :", p.points);
    // Saved before draw, which adds the labels it cannot write to the same list; the counter
    // printed afterwards covers both kinds.
    p.placed_superposed = p.superposed.counter;
    out.rap_free(" ");
    out.con_free(" ");
    const std::string border = border_line();
    out.rap("(a)", border);
    for (const std::string& row : draw(p, out)) out.rap("(a)", row);
    out.rap("(a)", border);
    out.con_free(" ");
    const auto covered = "(1X,A,I4,A,I4,A)";
    out.con(covered, "Nombre de points recouverts ", p.superposed.counter, " dont", p.placed_superposed,
            " superposés");
    out.rap_free(" ");
    out.rap(covered, "Nombre de points recouverts ", p.superposed.counter, " dont", p.placed_superposed,
            " superposés");
    out.rap_free(" ");
    out.rap_free("   x    y nom ");
    out.rap_free(" ");
    out.con_free(" ");
    for (int e = 0; e < p.superposed.counter; ++e) {
        const Superposed& sp = p.superposed.entries[static_cast<std::size_t>(e)];
        out.rap("(2I5,1X,A)", sp.u, sp.v, tvr::padded(sp.label, 20));
    }
}

}  // namespace c3
