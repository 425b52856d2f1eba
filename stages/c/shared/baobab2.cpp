#include "stages/c/shared/baobab2.h"

#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "stages/common/recio.h"
#include "stages/common/stage.h"

namespace stage_c {

namespace {

constexpr int W = kDendroWidth;

[[noreturn]] void stop(tvr::TextArg message) { tvr::S_ARRET(message, tvr::names::kSharedFailed); }

// Column of an internal node: the integer part of weight × factor + 1, the
// product and the sum taken without rounding, held inside 1..W.
int column_of(float weight, float factor) {
    const double c = static_cast<double>(weight) * static_cast<double>(factor) + 1.0;
    if (!(c >= 1.0)) return 1;
    if (c >= W) return W;
    return static_cast<int>(c);
}

std::string label_of(const DendroTable& t, int x) {
    std::string l = x < static_cast<int>(t.labels.size()) ? t.labels[x] : std::string();
    l.resize(kDendroLabelLength, ' ');
    return l;
}

}  // namespace

DendroTable::DendroTable(int nodes)
    : aine(nodes + 1, 0),
      benjamin(nodes + 1, 0),
      poids(nodes + 1, 0.0f),
      labels(nodes + 1, std::string(kDendroLabelLength, ' ')),
      lines(nodes + 1, 0) {}

void BAOBAB2(int unit, DendroTable& t) {
    const int k = t.k;
    const int n = t.n;
    if (k <= 0 || n <= k) stop("### BAOB2 : erreur 1");
    const auto room = [&](std::size_t size) { return static_cast<int>(size) > n; };
    if (n > kDendroMaxNodes || !room(t.aine.size()) || !room(t.benjamin.size()) || !room(t.poids.size()))
        stop("### BAOB2 : erreur 2");
    if (!room(t.lines.size())) t.lines.resize(n + 1, 0);

    io::write_list(io::Console, " ");
    io::write_list(io::Console, "*** Appel BAOBAB2  nfi=", unit);
    io::write_list(io::Console, " ");

    std::array<char, W> buffer;
    buffer.fill('-');
    for (int i = 1; i <= 10; ++i) buffer[i * W / 10 - 1] = '|';
    io::write(unit, "(/,17X,126A1)", buffer);
    io::write_list(unit, " ");

    // Columns: L the node's own, K its parent's, M its side (+1 first child,
    // -1 second child, 0 the root).
    std::vector<int> L(n + 1, 1), K(n + 1, 0), M(n + 1, 0);
    const float root = t.poids[n];
    const bool proportional = std::isfinite(root) && root > 0.0f;
    const float factor = proportional ? static_cast<float>(W - 1) / root : 0.0f;
    for (int x = k + 1; x <= n; ++x) {
        L[x] = proportional ? column_of(t.poids[x], factor) : W;
        const int a = t.aine[x];
        const int b = t.benjamin[x];
        if (a < 1 || a > n) stop("### BAOB : erreur dans is1");
        if (b < 1 || b > n) stop("### BAOB : erreur dans is2");
        M[a] = 1;
        K[a] = L[x];
        M[b] = -1;
        K[b] = L[x];
    }
    K[n] = W;
    M[n] = 0;

    // Vertical positions: the leaves numbered in a depth-first walk, the
    // first child's subtree before the second's; each internal node halfway
    // between its two children.
    std::vector<float> position(t.poids.begin(), t.poids.begin() + n + 1);
    struct Entry {
        int node;
        bool second_walked;
    };
    std::vector<Entry> stack;
    int x = n;
    for (int met = 0;;) {
        while (x > k) {
            if (static_cast<int>(stack.size()) == kDendroMaxNodes) stop("### BAOB : erreur dans i");
            stack.push_back({x, false});
            x = t.aine[x];
        }
        position[x] = static_cast<float>(++met);
        if (met == k) break;
        while (!stack.empty() && stack.back().second_walked) stack.pop_back();
        if (stack.empty()) stop("### BAOB : erreur dans ii");
        stack.back().second_walked = true;
        x = t.benjamin[stack.back().node];
    }
    for (int s = k + 1; s <= n; ++s) position[s] = (position[t.benjamin[s]] + position[t.aine[s]]) * 0.5f;

    // Rows by ascending position; equal positions keep the lower number first.
    std::vector<int> order(n + 1);
    for (int i = 1; i <= n; ++i) order[i] = i;
    for (int last = n; last > 1;) {
        int exchanged = 0;
        for (int i = 2; i <= last; ++i)
            if (position[i - 1] > position[i]) {
                std::swap(position[i - 1], position[i]);
                std::swap(order[i - 1], order[i]);
                exchanged = i;
            }
        last = exchanged;
    }

    buffer.fill(' ');
    std::array<int, W + 2> links{};
    int previous_plus = 0;  // the column of the last row's "+"
    io::write_list(io::Console, "Début de la grande boucle 500");
    for (int j = 1; j <= n; ++j) {
        const int node = order[j];
        int a = L[node];
        const int b = K[node];
        if (a < 1 || a > W) stop("### BAOB : erreur dans js2");
        if (b < 1 || b > W) stop("### BAOB : erreur dans ks2");
        // Two joins in one column, the second starting on the row right
        // after the first one's last: their vertical lines would touch and
        // read as one join. A line without "+" (the links passing by, that
        // column blank) keeps them apart. The root's "+" starts no line.
        if (previous_plus == b && links[b] == 0 && M[node] != 0)
            io::write(unit, "(1X,A15,1X,126A1)", std::string(15, ' '), buffer);
        previous_plus = b;
        for (int c = a; c <= b; ++c) buffer[c - 1] = '-';
        buffer[a - 1] = '|';
        buffer[b - 1] = '+';
        t.lines[node] = j;
        io::write(unit, "(1X,A15,1X,126A1)", label_of(t, node), buffer);
        if (node > k) ++a;  // an internal node keeps its own "|"
        for (int c = a; c <= b; ++c) buffer[c - 1] = ' ';
        links[b] += M[node];
        if (links[b] > 0) buffer[b - 1] = '|';
    }
}

}  // namespace stage_c
