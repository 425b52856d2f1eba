// The regrouping request: a file "C1_choix." + identifier, prepared outside
// the system, that merges every class below chosen nodes of the first tree
// into one class before the crossing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stages/c/c1/c1.h"

namespace c1 {

// The first line of a request.
struct RegroupRequest {
    std::string listing_id;   // columns 10-12: the analysis whose listing maps the nodes
    std::vector<int> nodes1;  // requested nodes of tree 1 (at most 19)
    std::vector<int> nodes2;  // their tree-2 nodes, 0 when not looked up
    // The listing is looked up only when the first two characters of its
    // identifier differ (the identifier of a double classification).
    bool needs_lookup() const { return listing_id.size() >= 2 && listing_id[0] != listing_id[1]; }
};

// Reads the 80 columns of a request line: the identifier of columns 10-12
// and up to 19 node numbers in free layout from column 14, ending at the
// first 0. A number that does not read stops: "### C1: Erreur dans "C1_choix"".
RegroupRequest parse_request(std::string_view line);

// The tree-2 node of `node` in the lines of a listing "C1_cpcdh.": the
// first correspondence line ("<->") whose columns 1-7 and 12-15 read as two
// whole numbers, the first equal to node. None when the listing ends first.
std::optional<int> tree2_node(const std::vector<std::string>& listing, int node);

// REDPAR: every node below `node` hangs directly under it and every u.c.
// of those nodes moves to it. parent holds nodes 1..m. Stops on a node
// outside 1..30 ("### C1: Erreur dans "C1_choix"") and on a tree without
// node or of more than 30 nodes ("### C1: Erreur dans REDPAR").
void REDPAR(std::vector<int>& parent, int m, std::vector<int>& node_of_uc, int node, const Out& out);

// The message of an impossible regrouping: five lines.
std::string impossible_regrouping_message();

// Reads the request of the analysis when there is one, in the analysis
// folder, before any result file of the stage is opened: the listing it
// names may be the one of this very analysis, left by an earlier run. Looks
// up the tree-2 nodes and deletes the request (also when it asks for
// nothing). A node without a line in the listing, or a listing that does
// not exist, is an impossible regrouping: the stage stops and the request
// stays.
RegroupRequest read_regrouping(const std::string& folder, std::string_view suffix, const Out& out);

}  // namespace c1
