// CPCDH: the crossing of two descending classifications. Every u.c.e. is
// mapped to a node of each tree; each pair of nodes (a node standing for
// its whole subtree) gets its count of u.c.e. and its signed chi-square;
// the nodes of the two trees that choose each other are the couples.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "stages/c/c1/c1.h"
#include "stages/c/c1/inputs.h"

namespace c1 {

// Minimum number of u.c.e. of a couple when the plan gives 0: the larger
// of 10 and nuce / 20 + 1 (double classification) or nuce / 8 + 1 (simple).
int computed_ncmax(int nuce, bool double_classification);

struct Crossing {
    int n1 = 0, n2 = 0;  // nodes of each tree without its root
    int total = 0;       // u.c.e. retained: a node other than the root in both trees
    // Counts with subtree sums: cell[r][s] for r 0..n1 + 1, s 0..n2 + 1
    // (the roots n1 + 1 and n2 + 1 receive sums and are never shown).
    std::vector<std::vector<int>> cell;
    std::vector<int> w1, w2;                  // u.c.e. of each node's subtree
    std::vector<std::vector<int>> chi2;       // [r][s], truncated toward zero
    std::vector<int> best_col, best_row;      // 0 = none
    std::vector<std::array<int, 2>> couples;  // (r, s) by increasing r
};

// node1 and node2: the node of each u.c.e. 1..nuce (entry 0 unused) in each
// tree, 0 when not retained; parent1 and parent2 the node tables (nodes 1
// to n1 + 1 and 1 to n2 + 1).
Crossing cross_partitions(const std::vector<int>& node1, const std::vector<int>& node2,
                          const std::vector<int>& parent1, int n1, const std::vector<int>& parent2, int n2,
                          int ncmax);

// The node of every u.c.e. in a tree: the node of its u.c., 0 for the root
// (nodes above n).
std::vector<int> nodes_of_uce(const NuceTable& nuce, const Cdh& tree, int n);

// Writes the blocks of ten columns of a table of tree-1 rows by tree-2
// columns: a blank line, the title, the block heads, the rows (a value
// table holds [r][s]).
void write_node_table(int unit, char s1, char s2, const Crossing& c,
                      const std::vector<std::vector<int>>& values, bool chi2);

// The inputs of a classification: "B2_nuce." and "B3_rcdh." of s1 and of
// s2. Stops with the stage's messages when one is missing.
void check_classification_inputs(const std::string& folder, char s1, char s2, int folder_len);

// A setting tried on the classifications that the stage read, for the
// advice when they give no partition: the identifier and C11 a run from
// step C would take (empty or 0: the plan's).
struct Trial {
    std::string c12;
    int c11 = 0;
};
struct Trials {
    std::vector<Trial> tried;    // in the order tried
    std::optional<Trial> helps;  // the first of them that gives a partition
};
// What the stop for want of a partition adds to its message, in brackets:
// the setting tried that gives one, or that none of those tried does ("" when
// none was tried).
std::string trials_text(const Trials& trials);

// CPCDH: reads the plan line and the two classifications, applies the
// regrouping request, writes "C1_xcdh." and the head of "C1_cpcdh.", and
// records 1 to 8 of "C1_rcdh."; leaves "C1_cpcdh.", "C1_rcdh.", "C_Dendro."
// and "C_Crois." open for the next steps. Returns what the settings that a
// small corpus may need give on these classifications: the simple
// classification of the first table (for a double one), classes of 5 u.c.e.
Trials CPCDH();

}  // namespace c1
