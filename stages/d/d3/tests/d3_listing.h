// The listing "D3_CAH" + type read back: as the viewer's CAH window reads it
// (its count of analysed classes and which blocks hold a classification),
// and block by block against the layout that reading relies on.
#pragma once

#include <string>
#include <vector>

namespace d3test {

std::vector<std::string> tokens(const std::string& line);
bool blank(const std::string& line);

// The count of analysed classes after the first token holding "analysées",
// then the class blocks, a block being computed when the third line after
// its header holds "DISTRIBUTIONS DES COLONNES".
struct ViewerView {
    int analysed = -1;
    std::vector<bool> computed;  // blocks 1..analysed
};
ViewerView viewer_first_pass(const std::vector<std::string>& lines);

// One computed block, its lines checked (gtest expectations) on the way.
struct Block {
    std::vector<std::string> labels;              // column table
    std::vector<std::vector<std::string>> nodes;  // node table: its seven fields
    std::vector<std::string> drawn;               // dendrogram lines
};
Block read_block(const std::vector<std::string>& lines, std::size_t header);

// The line of the block header " C.A.H. du contexte lexical " + code.
std::size_t header_of(const std::vector<std::string>& lines, char code);

}  // namespace d3test
