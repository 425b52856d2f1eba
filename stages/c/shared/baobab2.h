// The text dendrogram of stage C: a binary tree given as a dendrogram node
// table drawn one line per node, the leaves at the left edge, each internal
// node at a column proportional to its weight, the root at the right edge.
// Tvr_C1 draws the stable classes with it, Tvr_C2 its ascending
// classification of the classes.
#pragma once

#include <string>
#include <vector>

namespace stage_c {

inline constexpr int kDendroMaxNodes = 200;  // N at most
inline constexpr int kDendroWidth = 50;      // W, the columns of the drawing
inline constexpr int kDendroLabelLength = 15;

// Dendrogram node table. Nodes are numbered from 1 (entry 0 is unused):
// 1 to k are the leaves, k + 1 to n the internal nodes in the order they
// were formed, n the root. Every child has a lower number than its parent,
// and the weight of an internal node is the sum of its children's.
struct DendroTable {
    int k = 0;
    int n = 0;
    std::vector<int> aine;            // first child of each internal node
    std::vector<int> benjamin;        // second child of each internal node
    std::vector<float> poids;         // weight of every node
    std::vector<std::string> labels;  // label of every node (15 characters, code page bytes)
    std::vector<int> lines;           // set by BAOBAB2: the line of each node, 1 to n

    // Room for nodes 1 to `nodes`, every entry cleared.
    explicit DendroTable(int nodes = kDendroMaxNodes);
};

// Draws the tree on `unit` (the console, the report or an open text file):
// an empty line, 17 blanks and the 50-column scale, a line of two blanks,
// then one line per node: a blank, its label, a blank and 50 drawing
// characters. Where the rows of two joins in one column follow each other
// (nodes at one height, or too close for a column each), a line of the
// same layout without "+" (blank label, only the links passing by) stands
// between them, so that their vertical lines do not touch. The console gets
// two notices naming the unit.
//
// The weights are read, never changed, so one table draws the same
// proportional tree every time (on the console, into the report and into a
// dendrogram file alike). A root of weight 0 or less puts every internal node
// at the right edge; every column is held inside the line.
//
// Stops ("SP#"): k <= 0 or n <= k "### BAOB2 : erreur 1"; n > 200 "### BAOB2 :
// erreur 2"; a child outside the table "### BAOB : erreur dans is1" / "is2";
// a walk deeper than 200 nodes "### BAOB : erreur dans i"; a root whose
// subtree holds fewer than k leaves "### BAOB : erreur dans ii"; a node that
// is no one's child and not the root "### BAOB : erreur dans ks2".
void BAOBAB2(int unit, DendroTable& table);

}  // namespace stage_c
