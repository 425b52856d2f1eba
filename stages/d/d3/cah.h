// Tvr_D3: the ascending hierarchical classification of the words selected
// for one class: the weight control of their co-occurrence table, the
// chi-square distances between the words' profiles and the agglomeration
// into a tree, with the listing's column and node tables.
#pragma once

#include <string>
#include <vector>

#include "stages/d/d3/out.h"

namespace d3 {

// The co-occurrence table seen as columns c (the words, with their
// 15-character labels), each holding a value for every line e.
struct CahTable {
    std::vector<std::string> labels;     // one per column
    std::vector<std::vector<double>> t;  // t[c][e]

    int columns() const { return static_cast<int>(t.size()); }
    int lines() const { return t.empty() ? 0 : static_cast<int>(t[0].size()); }
};

// Column weights w, line weights v, their totals W ("Somme Pi") and the
// column total ("Somme Pj").
struct Weights {
    std::vector<double> w;
    std::vector<double> v;
    double W = 0;
    double column_total = 0;
};

// PIPJ: drops the columns whose total is 3 or less and then the lines whose
// total is 1 or less, again from the columns while a line was dropped.
// flag becomes 1 once a pass keeps lines. The table keeps its order.
Weights PIPJ(CahTable& table, int& flag, const Out& out);

// Column inertias X (shares of the table's chi-square, divided by W) and
// the pair values d[c][c'] (symmetric): the squared chi-square distance of
// the two columns' profiles.
struct Distributions {
    std::vector<double> x;
    std::vector<std::vector<double>> d;
};
Distributions distributions(const CahTable& table, const Weights& weights);

// A node of the tree. Nodes 1..N are the words, N+1..2N-1 the merges.
struct CahNode {
    int aine = 0;       // first child (the smaller node number)
    int benjamin = 0;   // second child
    int poids = 1;      // words under the node
    double weight = 0;  // sum of its words' column weights
    double x = 0;       // sum of its words' inertias
    double vari = 0;    // within-inertia
    double indice = 0;  // merge criterion
    double s = 0;       // W x the within-inertias of the clusters after this merge
};

struct CahTree {
    int n = 0;                   // words
    std::vector<CahNode> nodes;  // index 1..2n-1 (index 0 unused)

    int root() const { return 2 * n - 1; }
};

// Turns every pair value into the Ward cost of merging the two words, then
// merges, 2N-1 times over, the pair of clusters whose within-inertia over
// the sum of their inertias is the smallest (the first pair met on ties).
// A pair whose inertias sum to 0 is merged only when no other pair is left
// to choose; its criterion is recorded as 0.
CahTree agglomerate(Distributions dist, const Weights& weights);

// 100 - 100 x VARI / X of the root; 0 when X is 0.
double relative_error(const CahTree& tree);

// The classification of one class once its table passed the weight
// control: the column table and the node table into the listing, the
// relative error, then the text dendrogram into the report and the listing.
void CAH(const CahTable& table, const Weights& weights, const Out& out);

}  // namespace d3
