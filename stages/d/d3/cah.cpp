/*
 * Prunes a co-occurrence table, measures how far its columns lie from each other and merges them
 * two by two into a binary tree, which is then listed and drawn. PIPJ has to run first, because
 * CAH takes the weights it returns and divides by them. CAH then passes the table through
 * distributions and agglomerate and hands the tree to relative_error and DENDRO. Nothing is kept
 * between calls: column position c links label, weight and inertia, and becomes node c + 1 of the
 * tree.
 */
#include "stages/d/d3/cah.h"

#include <cmath>
#include <limits>

#include "stages/d/d3/dendro.h"
#include "stages/common/stage.h"

namespace d3 {

namespace {

// Sums of the columns (over the lines) and of the lines (over the columns).
double column_sum(const CahTable& t, int c) {
    double s = 0;
    for (double v : t.t[c]) s += v;
    return s;
}

double line_sum(const CahTable& t, int e) {
    double s = 0;
    for (const auto& col : t.t) s += col[e];
    return s;
}

}  // namespace

// The weights are rebuilt from nothing on each pass, since dropping a line lowers the column sums
// already taken. A column totalling 4 with 1 of it in a dropped line comes down to 3 and goes on
// the next pass. A repeat follows only the loss of a line, so the loop ends.
Weights PIPJ(CahTable& table, int& flag, const Out& out) {
    Weights wt;
    for (;;) {
        out.con_free("appel PIPJ : ", table.columns(), table.lines(), flag);
        wt = Weights{};

        for (int c = 0; c < table.columns();) {
            const double w = column_sum(table, c);
            if (w > 3) {
                wt.w.push_back(w);
                wt.column_total += w;
                ++c;
                continue;
            }
            // c stays put after an erase, as the next column has moved into its place; the label
            // must go with its column to keep the two aligned.
            table.t.erase(table.t.begin() + c);
            table.labels.erase(table.labels.begin() + c);
            if (table.columns() == 0) return wt;
        }

        bool dropped = false;
        for (int e = 0; e < table.lines();) {
            const double v = line_sum(table, e);
            if (v > 1) {
                wt.v.push_back(v);
                wt.W += v;
                ++e;
                continue;
            }
            dropped = true;
            for (auto& col : table.t) col.erase(col.begin() + e);
        }

        if (table.lines() == 0) return wt;
        out.con_free("  ");
        out.con_free("Après le contrôle des poids...");
        out.con_free("  ");
        out.con_free("Nombre de lignes analysées   :", table.lines());
        out.con_free("Nombre de colonnes           :", table.columns());
        out.con_free("  ");
        out.con_free("Somme Pi=", static_cast<float>(wt.W),
                     " Somme Pj=", static_cast<float>(wt.column_total));
        flag = 1;
        // Without a dropped line the column sums still match the table, and W and column_total add
        // up the same cells.
        if (!dropped) return wt;
    }
}

// The divisions need positive weights, which PIPJ guarantees for the columns and lines it keeps.
Distributions distributions(const CahTable& table, const Weights& wt) {
    const int n = table.columns();
    const int lines = table.lines();
    Distributions d;
    d.x.assign(n, 0.0);
    d.d.assign(n, std::vector<double>(n, 0.0));
    // The profile value of each column on line e, divided once per line
    // rather than once per pair of columns (the same quotients).
    std::vector<double> profile(static_cast<std::size_t>(n));
    for (int e = 0; e < lines; ++e) {
        for (int c = 0; c < n; ++c) profile[c] = table.t[c][e] / wt.w[c];
        for (int c = 0; c < n; ++c) {
            // o is the value expected if line and column were independent. With w = 10, v = 4 and
            // W = 40 it is 1, so a cell of 3 adds (3 - 1)² / 1 = 4 to x, or 0.1 after the division
            // by W.
            const double o = wt.w[c] * wt.v[e] / wt.W;
            const double diff = table.t[c][e] - o;
            d.x[c] += diff * diff / o;
            const double pc = profile[c];
            for (int c2 = 0; c2 < c; ++c2) {
                const double g = pc - profile[c2];
                // Dividing by v[e] and not by its share v[e] / W leaves out a factor W. The Ward
                // cost in agglomerate uses raw weights instead of shares, which makes up for it
                // and puts the costs on the same scale as x.
                d.d[c][c2] += g * g / wt.v[e];
            }
        }
    }
    for (int c = 0; c < n; ++c) {
        d.x[c] /= wt.W;
        for (int c2 = 0; c2 < c; ++c2) d.d[c2][c] = d.d[c][c2];
    }
    return d;
}

// Positions 0 to k - 1 hold the clusters still to be merged, `at` gives their nodes, and D[p][q]
// is the within-inertia of the union of clusters p and q. dist is taken by value because D is
// overwritten as the work goes on.
CahTree agglomerate(Distributions dist, const Weights& wt) {
    const int n = static_cast<int>(dist.x.size());
    CahTree tree;
    tree.n = n;
    tree.nodes.assign(n > 0 ? 2 * n : 1, CahNode{});
    auto& D = dist.d;  // by position, 0-based

    // Ward cost of merging two words.
    for (int c = 0; c < n; ++c)
        for (int c2 = 0; c2 < c; ++c2) {
            // Single words have no within-inertia, so this cost is also that of their union:
            // weights 10 and 30 at a distance of 0.2 give 10 x 30 x 0.2 / 40 = 1.5.
            D[c][c2] = wt.w[c] * wt.w[c2] * D[c][c2] / (wt.w[c] + wt.w[c2]);
            D[c2][c] = D[c][c2];
        }

    std::vector<int> at(n);  // the node at each position
    for (int c = 0; c < n; ++c) {
        at[c] = c + 1;
        CahNode& word = tree.nodes[c + 1];
        word.weight = wt.w[c];
        word.x = dist.x[c];
    }

    for (int d = n + 1; d <= 2 * n - 1; ++d) {
        // With n = 5, the first merge (d = 6) finds 5 clusters and the last (d = 9) finds 2.
        const int k = 2 * n - d + 1;  // clusters
        // The pair of positions p > q with the smallest criterion; a pair
        // whose inertias sum to 0 counts as infinitely far.
        int bp = 1, bq = 0;
        double best = std::numeric_limits<double>::infinity();
        bool first = true;
        for (int p = 1; p < k; ++p)
            for (int q = 0; q < p; ++q) {
                const double den = tree.nodes[at[p]].x + tree.nodes[at[q]].x;
                const double crit = den > 0 ? D[p][q] / den : std::numeric_limits<double>::infinity();
                // `first` accepts the opening pair even at infinity, so that bp and bq name a real
                // pair when no criterion is finite.
                if (first || crit < best) {
                    best = crit;
                    bp = p;
                    bq = q;
                    first = false;
                }
            }

        const int a = std::min(at[bp], at[bq]);
        const int b = std::max(at[bp], at[bq]);
        const int pa = at[bp] == a ? bp : bq;
        const int pb = at[bp] == a ? bq : bp;
        // These references stay valid because the nodes were all allocated before the loop.
        const CahNode& na = tree.nodes[a];
        const CahNode& nb = tree.nodes[b];
        const double v = D[bp][bq];

        CahNode& nd = tree.nodes[d];
        nd.aine = a;
        nd.benjamin = b;
        nd.vari = v;
        nd.indice = std::isfinite(best) ? best : 0.0;
        nd.poids = na.poids + nb.poids;
        nd.weight = na.weight + nb.weight;
        nd.x = na.x + nb.x;

        // Within-inertia of the union of the new cluster with each other one.
        for (int p = 0; p < k; ++p) {
            if (p == pa || p == pb) continue;
            const CahNode& nu = tree.nodes[at[p]];
            const double wk = nu.weight;
            // D holds inertias of unions, so each cluster's own inertia, counted twice in the
            // three pair terms, is taken off once. Three words of weight 1 with pair values of 0.5
            // give (1 + 1 + 1) / 3 = 1.
            const double value =
                ((na.weight + nb.weight) * v + (wk + na.weight) * D[p][pa] + (wk + nb.weight) * D[p][pb] -
                 na.weight * na.vari - nb.weight * nb.vari - wk * nu.vari) /
                (na.weight + nb.weight + wk);
            D[p][pa] = value;
            D[pa][p] = value;
        }
        // This comes before the move below: if pa is the last position, the new cluster itself is
        // what moves into pb. The move must in turn wait until the loop above has read column pb.
        at[pa] = d;

        // The last cluster fills the benjamin's place.
        const int last = k - 1;
        if (pb != last) {
            at[pb] = at[last];
            for (int p = 0; p < last; ++p) {
                if (p == pb) continue;
                D[pb][p] = D[last][p];
                D[p][pb] = D[last][p];
            }
        }

        double sum = 0;
        for (int p = 0; p < k - 1; ++p) sum += tree.nodes[at[p]].vari;
        nd.s = wt.W * sum;
    }
    return tree;
}

// Both figures measure the inertia of all the words around their common profile, one built up
// through the merges and the other summed directly, so the result shows the accumulated rounding.
double relative_error(const CahTree& tree) {
    if (tree.n < 1) return 0;
    const CahNode& root = tree.nodes[tree.root()];
    if (root.x == 0) return 0;
    return 100.0 - 100.0 * root.vari / root.x;
}

// At least two columns are needed: one column passes through agglomerate without a merge, but
// DENDRO stops the stage on such a tree.
void CAH(const CahTable& table, const Weights& wt, const Out& out) {
    const int n = table.columns();
    out.con_free("++ ", table.lines(), n, 2 * n - 1, n * (n - 1) / 2, n + 1);

    const Distributions dist = distributions(table, wt);
    out.lst("(/,'  DISTRIBUTIONS DES COLONNES',/,/,'      NOMS',11X,' POIDS INERTIE',/)");
    for (int c = 0; c < n; ++c)
        out.lst("(1X,I3,1X,A,1X,F6.0,1X,F7.4)", c + 1, table.labels[c], static_cast<float>(wt.w[c]),
                static_cast<float>(dist.x[c]));

    const CahTree tree = agglomerate(dist, wt);
    out.lst("(/,1X,'NOEUD',' VARI.',' AINE','BENJ.','POIDS','    INDICE',/)");
    for (int d = n + 1; d <= tree.root(); ++d) {
        const CahNode& nd = tree.nodes[d];
        out.lst("(3X,I3,F6.3,3I5,F10.5,F12.5)", d, static_cast<float>(nd.vari), nd.aine, nd.benjamin,
                nd.poids, static_cast<float>(nd.indice), static_cast<float>(nd.s));
    }
    out.lst_free(" ");
    out.lst_free("ERREUR RELATIVE :", static_cast<float>(relative_error(tree)), " %");
    out.lst_free(" ");

    out.con_free("DENDRO : ", n, tree.root());
    DENDRO(out.report, tvr::units::kReport, tree, table.labels, out);
    out.rap_free(" ");
    DENDRO(out.listing, out.listing, tree, table.labels, out);
}

}  // namespace d3
