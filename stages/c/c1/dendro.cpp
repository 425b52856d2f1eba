/*
 * Rebuilds one descending tree with the stable classes as its leaves and draws it. rebuild_tree
 * climbs the parent table from each class, then merges these paths in increasing tree-node order,
 * filling children, weights and labels. DENDRO_CS prints the titles, has the tree rebuilt and
 * draws it three times, or not at all when the rebuilding fails. Leaf weights must be set
 * beforehand, since each merge adds weights already in the table.
 */
#include "stages/c/c1/dendro.h"

#include <array>

namespace c1 {

// The fields have fixed widths: class 3 with 45 u.c.e. gives "Cl. 3 (  45uce)".
std::string class_label(int c, int uce) { return io::format("(3hCl.,i2,2h (,i4,4huce))", c, uce); }

bool rebuild_tree(stage_c::DendroTable& table, int k, const std::vector<int>& icl,
                  const std::vector<int>& parent, int np, const Out& out) {
    const auto parent_of = [&](int node) { return node >= 1 && node <= np ? parent[node] : 0; };
    // The path of each class: row 1 the class while it is active (0 once
    // merged as a second child), then the tree nodes above it up to the root.
    std::vector<std::array<int, kMaxPath + 1>> path(k + 1);
    std::vector<int> above(2 * k + 1, 0);  // the tree node directly above each rebuilt node
    int longest = 1;
    for (int c = 1; c <= k; ++c) {
        path[c].fill(0);
        path[c][1] = c;
        int own = 0;
        // The last match wins, so own is the highest-numbered node of the class. A class without a
        // node gets an empty path, which the node count at the end rejects.
        for (int j = 1; j <= kRecodedNodes && j < static_cast<int>(icl.size()); ++j)
            if (icl[j] == c) own = j;
        int rows = 2;
        path[c][2] = parent_of(own);
        above[c] = path[c][2];
        for (int next = parent_of(path[c][2]); path[c][rows] >= 1 && next >= 1 && next <= np;
             next = parent_of(next)) {
            // Tested before the write, so a row cannot run past its array; a parent table that
            // loops ends here too.
            if (++rows > kMaxPath) stop("### C1: Erreur: kn >29");
            path[c][rows] = next;
        }
        longest = std::max(longest, rows);
    }

    int n = k;
    // With parents 4, 4, 5, 5 for nodes 1 to 4 and classes 1 to 3 on nodes 1 to 3, node 4 joins
    // classes 1 and 2, then node 5 joins 4 and class 3. Since n grows by at most one per f, it
    // never passes f, and a rebuilt number is not mistaken for a later tree node.
    for (int f = k + 1; f <= np; ++f) {
        int c1 = 0, a1 = 0, c2 = 0, a2 = 0, hits = 0;
        for (int c = 1; c <= k; ++c) {
            if (path[c][1] == 0) continue;
            for (int a = 2; a <= longest; ++a)
                if (path[c][a] == f) {
                    if (++hits == 1) {
                        c1 = c;
                        a1 = a;
                    } else if (hits == 2) {
                        c2 = c;
                        a2 = a;
                    } else {
                        out.con("(a)", "La reconstruction de l'arbre est impossible !");
                        return false;
                    }
                }
        }
        // A single branch passes here: the entry below moves up and the node is left out.
        if (hits == 1) {
            path[c1][a1] = path[c1][a1 - 1];
        } else if (hits == 2) {
            ++n;
            table.aine[n] = path[c1][a1 - 1];
            table.benjamin[n] = path[c2][a2 - 1];
            path[c1][a1] = n;
            path[c2][a2] = n;
            // Both classes share their ancestors from here on, so the second path is retired lest
            // it count as another branch.
            path[c2][1] = 0;
            const int node = above[table.aine[n]];
            table.labels[n] = io::format("(12x,i2,1x)", node);
            above[n] = parent_of(node);
            table.poids[n] = table.poids[table.benjamin[n]] + table.poids[table.aine[n]];
            out.con("(1x,a,3x,i3,f6.0,i6,2i9)", table.labels[n], n, table.poids[n], table.aine[n],
                    table.benjamin[n]);
        }
    }
    table.k = k;
    table.n = n;
    // A binary tree with k leaves has 2k - 1 nodes, 5 for 3 classes; fewer means that some never
    // met.
    if (k < 2 || n != 2 * k - 1) {
        out.con("(a)", "La reconstruction de l'arbre est impossible !");
        return false;
    }
    return true;
}

void DENDRO_CS(char s, stage_c::DendroTable& table, int k, const std::vector<int>& icl,
               const std::vector<int>& parent, int np) {
    const std::string tree(1, s);
    io::write(io::Console, "(///a,/,a,a,a,/)", " Classification Descendante Hiérarchique ",
              " Dendrogramme des classes stables (à partir de B3_rcdh", tree, ") :");
    io::write(tvr::units::kReport, "(//a,/,a,a,a,/)", " Classification Descendante Hiérarchique... ",
              " Dendrogramme des classes stables (à partir de B3_rcdh", tree, ") :");
    io::write(units::kDendro, "(///a,/,a,a,a,/)", " Classification Descendante Hiérarchique ",
              " Dendrogramme des classes stables (à partir de B3_rcdh", tree, ") :");
    io::write(io::Console, "(/1x,5hNOEUD,6h POIDS,6h  AINE,9H BENJAMIN)");
    if (!rebuild_tree(table, k, icl, parent, np, Out{})) return;

    // The three drawings come from the same weights: the report and
    // "C_Dendro." hold the same proportional tree.
    io::write_list(io::Console, "Avant baobab ", table.k, table.n);
    stage_c::BAOBAB2(io::Console, table);
    io::write_list(io::Console, "Avant baobab ", table.k, table.n);
    stage_c::BAOBAB2(tvr::units::kReport, table);
    stage_c::BAOBAB2(units::kDendro, table);
}

}  // namespace c1
