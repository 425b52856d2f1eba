/*
 * Renumbers a classification tree and draws it as text. Each node gets a sort key, TRICASES orders
 * the keys, and the resulting permutation and its inverse translate children, parents, units and
 * items to the new numbers. The drawing works on those arrays and relies on their order: terminal
 * classes take 1 to nt, a divided node comes after both its children, and the root is np. A node's
 * column comes from its key and its row from the leaves beneath it.
 */
#include "stages/b/b3/tree.h"

#include <algorithm>

#include "stages/b/b3/tricases.h"

namespace b3 {

float node_key(float size, float code) {
    if (size > 0) return size + 1.0f;
    // Code 7 is 21 in base 3, so its key is 7 / 9. A terminal key stays below 1 and a divided
    // node's key is above 1, so a single ascending sort separates the two kinds. Code 0 skips the
    // loop and gives 0.
    long c = static_cast<long>(code);
    float power = 1.0f;
    for (long rest = c; rest > 0; rest /= 3) power *= 3.0f;
    return static_cast<float>(c) / power;
}

AscendingTree ascending_notation(const CdhTree& tree) {
    AscendingTree a;
    const int np = tree.np;
    a.np = np;
    std::vector<float> keys(np);
    for (int v = 1; v <= np; ++v) {
        keys[v - 1] = node_key(tree.size[v], tree.code[v]);
        if (tree.size[v] == 0) ++a.nt;
    }
    const std::vector<int> sorted = TRICASES(keys).order;
    a.order.assign(np + 1, 0);
    a.renumber.assign(np + 1, 0);
    a.key.assign(np + 1, 0);
    for (int p = 1; p <= np; ++p) {
        a.order[p] = sorted[p - 1] + 1;
        // The inverse of order: when the sorted nodes are 4, 5, 6, 7, 2, 3, 1, node 2 stands fifth
        // and renumber[2] is 5.
        a.renumber[a.order[p]] = p;
        a.key[p] = keys[sorted[p - 1]];
    }
    a.unit_class.resize(tree.unit_node.size());
    for (std::size_t u = 0; u < tree.unit_node.size(); ++u)
        a.unit_class[u] = tree.unit_node[u] > 0 ? a.renumber[tree.unit_node[u]] : 0;
    a.item_class.resize(tree.item_node.size());
    for (std::size_t j = 0; j < tree.item_node.size(); ++j)
        a.item_class[j] = tree.item_node[j] > 0 ? a.renumber[tree.item_node[j]] : 0;

    a.first.assign(np + 1, 0);
    a.second.assign(np + 1, 0);
    for (int p = 1; p <= np; ++p) {
        const int x = a.order[p];
        if (p <= a.nt) {
            a.first[p] = a.second[p] = p;
        } else {
            a.first[p] = a.renumber[tree.first[x]];
            a.second[p] = a.renumber[tree.second[x]];
        }
    }
    // A terminal class is first its own parent, then its real parent (a
    // higher number) takes the place.
    a.parent.assign(np + 1, 0);
    for (int p = 1; p <= np; ++p) {
        if (a.second[p] != 0) a.parent[a.second[p]] = p;
        if (a.first[p] != 0) a.parent[a.first[p]] = p;
    }
    // In a tree of one node the loop has just made the root its own parent.
    a.parent[np] = 0;
    return a;
}

namespace {

// "(' ',I4,1X,126A1)" of a label and the cells.
std::string row_line(int label, const std::vector<char>& cells) {
    std::string number = std::to_string(label);
    if (number.size() > 4) number = "****";
    std::string line(6, ' ');
    line.replace(5 - number.size(), number.size(), number);
    line.append(cells.begin(), cells.end());
    return line;
}

// Numbers the leaves 1, 2, ... depth first, first child before second; the whole recursion shares
// counter.
void leaf_positions(int x, int nt, const std::vector<int>& first, const std::vector<int>& second,
                    std::vector<float>& position, int& counter) {
    if (x <= nt) {
        position[x] = static_cast<float>(++counter);
        return;
    }
    leaf_positions(first[x], nt, first, second, position, counter);
    leaf_positions(second[x], nt, first, second, position, counter);
}

}  // namespace

std::vector<std::string> BAOBAB(const std::vector<int>& first, const std::vector<int>& second,
                                const std::vector<int>& label, const std::vector<float>& key, int nt, int np,
                                std::vector<int>& row_of) {
    constexpr int width = 60;
    std::vector<std::string> lines;
    std::string ruler(width, '-');
    for (int s = 1; s <= 10; ++s) ruler[6 * s - 1] = '|';
    lines.push_back("");
    lines.push_back(std::string(6, ' ').append(ruler));

    // Columns: 1 for the terminal classes, in proportion to the key for the
    // divided nodes, the root at the right edge.
    std::vector<int> column(np + 1, 1), parent_column(np + 1, width), side(np + 1, 0);
    // Maps the root's key to column 60. With a root key of 101, a node of key 41 gets 41 * 59 /
    // 101 + 1 = 24.95, cut to column 24.
    const float scale = 59.0f / key[np];
    for (int s = nt + 1; s <= np; ++s) {
        int col = static_cast<int>(key[s] * scale + 1.0f);
        column[s] = std::clamp(col, 1, width);
    }
    for (int s = nt + 1; s <= np; ++s) {
        side[first[s]] = 1;
        side[second[s]] = -1;
        parent_column[first[s]] = parent_column[second[s]] = column[s];
    }
    side[np] = 0;
    parent_column[np] = width;

    std::vector<float> position(np + 1, 0);
    int counter = 0;
    leaf_positions(np, nt, first, second, position, counter);
    // Ascending s finds both children already placed. A node over leaves 1 and 2 sits at 1.5, so
    // its row falls between theirs.
    for (int s = nt + 1; s <= np; ++s) position[s] = (position[first[s]] + position[second[s]]) / 2.0f;

    std::vector<int> rows(np);
    for (int p = 0; p < np; ++p) rows[p] = p + 1;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return position[a] < position[b]; });

    std::vector<char> cells(width, ' ');
    std::vector<int> open(width + 1, 0);
    row_of.assign(np + 1, 0);
    int row = 0;
    for (int x : rows) {
        const int b = column[x], c = parent_column[x];
        // Later marks overwrite earlier ones: the root starts and ends in column 60, where the '+'
        // must win over the '|'.
        for (int k = b; k <= c; ++k) cells[k - 1] = '-';
        cells[b - 1] = '|';
        cells[c - 1] = '+';
        row_of[x] = ++row;
        lines.push_back(row_line(label[x], cells));
        const bool divided = x > nt;
        for (int k = divided ? b + 1 : b; k <= c; ++k) cells[k - 1] = ' ';
        // The line from a divided node down to its second child.
        if (divided) cells[b - 1] = '|';
        // The first child's row opens the parent's column and the second child's row closes it, so
        // the bar runs only between them. A count is kept because several nodes can share a
        // column.
        open[c] += side[x];
        if (open[c] > 0) cells[c - 1] = '|';
    }
    return lines;
}

}  // namespace b3
