// Tvr_D3: the text dendrogram of a class's words. One line per word, its
// label followed by dashes up to the column of the node where it joins the
// tree, "+" at the junctions and "|" on the branches still open.
#pragma once

#include <string>
#include <vector>

#include "stages/d/d3/cah.h"
#include "stages/d/d3/out.h"
#include "stages/d/d3/tables.h"

namespace d3 {

// Column (1 to 55) of each node N+1..2N-1 (index 0..N unused): the root in
// column 50, the others in proportion of their index to the root's. A root
// index of 0 or below puts every node in column 50; a column outside the
// line is brought back into it.
std::vector<int> node_columns(const CahTree& tree);

// One drawn line: the word and its 55 columns.
struct DendroLine {
    int word = 0;
    std::string columns;
};

// The lines in drawing order: depth first from the root, the root's second
// child's side first, within a node the first child's branch first. Stops
// the stage when the tree is not one that the classification makes.
std::vector<DendroLine> dendro_lines(const CahTree& tree);

// DENDRO: the scale line, a blank line, then the lines of dendro_lines()
// with their words' labels, on `unit` (nothing when it is kNoUnit); nfi
// names the output on the console (94 the report, 11 the listing).
void DENDRO(int unit, int nfi, const CahTree& tree, const std::vector<std::string>& labels, const Out& out);

}  // namespace d3
