// The trees of a "C_Dendro." listing as the viewer reads them, for the tests
// of Tvr_C1 in-process and in a run of the chain.
#pragma once

#include <string>
#include <vector>

namespace c1test {

// After each line that holds the title, five lines are skipped, then the
// rows run to the first empty line.
inline std::vector<std::vector<std::string>> dendrogram_trees(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> trees;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(" Classification Descendante Hi\xE9rarchique") == std::string::npos) continue;
        std::vector<std::string> rows;
        for (std::size_t j = i + 6; j < lines.size() && !lines[j].empty(); ++j) rows.push_back(lines[j]);
        trees.push_back(rows);
    }
    return trees;
}

}  // namespace c1test
