/*
 * Draws a merge tree as lines of text, one per word, with the merges placed across the line by
 * their criterion. DENDRO writes the scale and gets the drawing from dendro_lines, which checks
 * the tree before node_columns or the walk index into it. The walk keeps the branches still to be
 * drawn on a stack and counts them per column, so that each line knows which vertical bars run
 * through it.
 */
#include "stages/d/d3/dendro.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "stages/d/d3/stop.h"

namespace d3 {

namespace {

constexpr int kRootColumn = 50;

// The first test also refuses a single word, as n = 1 gives 1 node, which is not more than n. The
// size test must precede the loop that indexes the nodes.
void check_tree(const CahTree& tree) {
    const int n = tree.n;
    const int nodes = 2 * n - 1;
    if (n <= 0 || nodes <= n) stop("### D3:BAOB2 : carrdi");
    if (nodes < 2 || nodes > kMaxNodes) stop("### D3:Dendro : erreur ca");
    if (static_cast<int>(tree.nodes.size()) <= nodes) stop("### D3:Dendro : erreur ca");
    // Children come before their parent: the walk below then always ends.
    for (int k = n + 1; k <= nodes; ++k) {
        const CahNode& node = tree.nodes[k];
        if (node.aine < 1 || node.aine >= k) stop("### D3 : erreur dans is1");
        if (node.benjamin < 1 || node.benjamin >= k) stop("### D3 : erreur dans is2");
    }
}

}  // namespace

std::vector<int> node_columns(const CahTree& tree) {
    const int n = tree.n;
    const int root = tree.root();
    std::vector<int> column(static_cast<std::size_t>(std::max(root, 0)) + 1, 0);
    if (n < 1) return column;
    const double top = tree.nodes[root].indice;
    for (int k = n + 1; k <= root; ++k) {
        int c = kRootColumn;
        if (top > 0 && k != root) {
            // With a root index of 0.8, a node at 0.4 gets 0.5 x 49 + 1 = 25.5, hence column 25. A
            // merge may have a larger index than the root: 0.9 gives 56.1, brought back to 55.
            const double at = tree.nodes[k].indice / top * (kRootColumn - 1) + 1;
            c = std::isfinite(at) ? static_cast<int>(std::clamp(at, 1.0, double(kDendroWidth))) : kRootColumn;
        }
        column[k] = std::clamp(c, 1, kDendroWidth);
    }
    return column;
}

std::vector<DendroLine> dendro_lines(const CahTree& tree) {
    check_tree(tree);
    const int n = tree.n;
    const int root = tree.root();
    const std::vector<int> column = node_columns(tree);

    // A count is needed and not a flag, because several nodes can share a column.
    std::vector<int> open(kDendroWidth + 1, 0);  // open branches per column (1-based)
    std::vector<std::pair<int, int>> stack;      // (node, column of its parent)
    stack.reserve(kMaxNodes);
    stack.emplace_back(tree.nodes[root].aine, column[root]);
    stack.emplace_back(tree.nodes[root].benjamin, column[root]);
    open[column[root]] = 2;

    std::vector<DendroLine> lines;
    lines.reserve(n);
    while (!stack.empty()) {
        std::string line(kDendroWidth, ' ');
        auto [x, p] = stack.back();
        stack.pop_back();
        std::fill_n(line.begin(), p, '-');
        line[p - 1] = '+';
        // The branch is closed before the bars are drawn, so its column goes on below only if
        // another branch waits there.
        --open[p];
        while (x > n) {
            const int q = column[x];
            line[q - 1] = '+';
            // Only the second child is counted as waiting; the first is followed at once on this
            // same line until a word is reached.
            ++open[q];
            stack.emplace_back(tree.nodes[x].benjamin, q);
            x = tree.nodes[x].aine;
        }
        for (int c = 1; c <= kDendroWidth; ++c)
            if (open[c] > 0 && line[c - 1] == ' ') line[c - 1] = '|';
        lines.push_back(DendroLine{x, std::move(line)});
    }
    return lines;
}

void DENDRO(int unit, int nfi, const CahTree& tree, const std::vector<std::string>& labels, const Out& out) {
    auto write = [unit](const auto&... items) {
        if (unit != kNoUnit) io::write_list(unit, items...);
    };
    // The 17 characters up to the first bar match a 15-character label plus " |", so the marks
    // fall on columns 5, 10 and so on up to 50, the root's.
    std::string scale = "                |";
    for (int t = 0; t < 10; ++t) scale += "----|";
    write(scale);
    write(" ");

    const int n = tree.n;
    out.con_free("APPEL DENDRO", n, 2 * n - 1);
    const std::vector<DendroLine> lines = dendro_lines(tree);
    out.con_free(" ");
    out.con_free("*** appel DENDRO  nfi=", nfi);
    out.con_free(" ");
    out.con_free("DEBUT ALGO DENDRO");
    for (const DendroLine& l : lines) write(labels.at(l.word - 1), " |", l.columns);
}

}  // namespace d3
