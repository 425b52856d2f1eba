// The joins of a text dendrogram's rows, as the drawing shows them: every
// row whose "+" stands in one column and that the vertical line drawn in
// that column links hangs from one join. Two nodes at one height (a tie, or
// heights too close for a column each) make one such line, so a join may
// gather any number of rows; the rows of the nodes merged into it (a lone
// "+" there, the root's included) hang from nothing and draw no branch.
#pragma once

#include <string_view>
#include <vector>

namespace rirazuz {

struct JonctionsArbre {
    std::vector<int> groupe;  // per row: the join it hangs from (from 0), -1 for none
    int nombre = 0;           // joins
    int racine = -1;          // the join without a row going on from it: the root's
};

// `rangs` the rows in file order (their whole lines), `feuilles` which are
// leaves (a leaf hangs from its "+" even when it is a lone "+").
// `separations[r]`, when given, is the line without "+" that the writer
// puts before row r where two joins of one column would otherwise touch
// (empty for none): a vertical line it does not carry ends there.
JonctionsArbre grouperJonctions(const std::vector<std::string_view>& rangs, const std::vector<bool>& feuilles,
                                const std::vector<std::string_view>& separations = {});

// The heights of a tree's joins on a drawing that gives a column of the
// dendrogram too few pixels to tell neighbouring columns apart. Built from
// the height (y, growing downwards) of each join line as its column gives
// it and the height of the leaves: the leaves and the highest join stay
// where they are, the joins between them are moved so that two of them
// stand at least `ecart` pixels apart (taken from the widest gaps; when the
// room is short, the same gap for each), and any other height is placed in
// proportion between the two joins around it.
class EtagesJonctions {
public:
    EtagesJonctions(std::vector<int> jonctions, int feuilles, int ecart);
    int y(int hauteur) const;

private:
    std::vector<int> avant_, apres_;  // from the leaves up
};

// A line inside a tree's block that holds no "+": the writer's separation
// between two joins of one column, not a row.
bool ligneSeparation(std::string_view ligne);

// A join row drawn as a lone "+": a node merged into the join of its own
// column (a tie), or the root; it has no branch of its own.
bool plusSeul(std::string_view rang);

}  // namespace rirazuz
