// CAH: the ascending hierarchical classification of the classes of a
// cross-sort, over their columns of analysed forms in "C2_DICB.", with the
// chi-square distance between class profiles; its tree goes to the console,
// the report and "C_Dendro.".
#pragma once

#include <string>
#include <vector>

#include "stages/c/c2/plan.h"

namespace c2 {

// The table of forms x classes: column j holds the counts of the rows
// (forms) in class j; the weights are filled by PIPJ.
struct CahTable {
    std::vector<std::vector<double>> cols;  // cols[j][i], j and i from 0
    std::vector<std::string> labels;        // 15 characters per column
    std::vector<double> row_weight;         // P_i
    std::vector<double> col_weight;         // P_j
    double N = 0;                           // sum of the row weights
    double col_total = 0;                   // sum of the column weights

    int columns() const { return static_cast<int>(cols.size()); }
    int rows() const { return cols.empty() ? 0 : static_cast<int>(cols[0].size()); }
    void add_row(const std::vector<double>& values);
};

// PIPJ: drops the columns whose sum is 3 or less and the rows whose sum is 1
// or less, again until a pass drops no row; c11 is shown in the first pass.
void PIPJ(CahTable& table, int c11);

// CAH_DIST: the inertia of every column and the squared chi-square distance
// of every pair of columns.
struct CahDistances {
    std::vector<double> inertia;  // per column
    double total_inertia = 0;
    std::vector<std::vector<double>> d2;  // d2[j][k], symmetric
};
CahDistances CAH_DIST(const CahTable& table);

// The tree: nodes 1 to m are the columns, m + 1 to 2m - 1 the joins in the
// order they were made (entry 0 unused).
struct CahTree {
    int m = 0;
    std::vector<int> elder, benjamin;  // the two nodes joined (elder: the lower number)
    std::vector<double> level;         // the index of a join (the inertia of its union); 0 for a column
    std::vector<double> weight;
    std::vector<double> inertia;
    std::vector<int> size;            // columns below the node
    std::vector<std::string> labels;  // 15 characters; blank for a join
    double relative_error = 0;        // percent
    int nodes() const { return 2 * m - 1; }
};

// CAH_AGREG: the agglomeration of the columns (at least two), with its
// console listing.
CahTree CAH_AGREG(const CahTable& table);

// The label of class j of size `size` when "C1_NOM." gives none:
// "Cl." + j in 2 columns + " (" + the size in 4 columns + "uce)".
std::string built_label(int j, float size);

// Draws the tree with BAOBAB2 onto a stream, the node levels as heights.
void draw_cah_tree(int unit, const CahTree& tree);

// The routine of the stage (a cross-sort only).
void CAH(tvr::StageContext& ctx);

}  // namespace c2
