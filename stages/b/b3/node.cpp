/*
 * Builds both adjacency lists of a node in two passes: the rows of the table of ones are
 * translated to local item indexes, then transposed by counting, which leaves the units of each
 * item ascending.
 */
#include "stages/b/b3/node.h"

namespace b3 {

void build_node_lists(const OnesTable& table, NodeTable& node) {
    const int nu = node.unit_count(), ni = node.item_count();
    std::vector<int> local(table.jmax, -1);
    for (int j = 0; j < ni; ++j) local[node.items[j]] = j;

    node.u_ptr.assign(nu + 1, 0);
    node.u_adj.clear();
    node.u_adj.reserve(node.n);
    std::vector<int> count(ni + 1, 0);
    for (int u = 0; u < nu; ++u) {
        for (int item : table.row(node.units[u])) {
            const int j = local[item];
            if (j < 0) continue;
            node.u_adj.push_back(static_cast<std::uint16_t>(j));
            ++count[j + 1];
        }
        node.u_ptr[u + 1] = static_cast<int>(node.u_adj.size());
    }
    for (int j = 0; j < ni; ++j) count[j + 1] += count[j];
    // The starts are copied before the fill below, which advances count[j] to the end of item j's
    // slice.
    node.i_ptr = count;
    node.i_adj.assign(node.u_adj.size(), 0);
    for (int u = 0; u < nu; ++u)
        for (int j : node.unit_items(u)) node.i_adj[count[j]++] = static_cast<std::uint16_t>(u);
}

}  // namespace b3
