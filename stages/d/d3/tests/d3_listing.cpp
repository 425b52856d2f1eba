/*
 * Reads a D3 listing in two ways. viewer_first_pass only looks for the count and the block titles,
 * while read_block walks one block line by line, checking the layout and collecting labels, nodes
 * and drawing. header_of finds the index that read_block starts from.
 */
#include "d3_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace d3test {

std::vector<std::string> tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

bool blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

// Leaves analysed at -1 and computed empty when the count is not found. The literal is split
// because the "e" after \xE9 would otherwise be read as another hexadecimal digit.
ViewerView viewer_first_pass(const std::vector<std::string>& lines) {
    ViewerView v;
    std::size_t l = 0;
    for (; l < lines.size() && v.analysed < 0; ++l) {
        const std::vector<std::string> t = tokens(lines[l]);
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i].find("analys\xE9"
                          "es") != std::string::npos) {
                EXPECT_LT(i + 2, t.size());
                EXPECT_EQ(t[i + 1], ":");
                v.analysed = std::stoi(t[i + 2]);
                break;
            }
    }
    // Blocks are taken in listing order, whether or not their class was analysed: with
    // three_classes() the count is 2 and the blocks seen are those of A and B.
    for (int b = 0; b < v.analysed; ++b) {
        while (l < lines.size() && lines[l].find(" contexte lexical ") == std::string::npos) ++l;
        // This covers both a missing title and one too close to the end; the remaining blocks then
        // count as not computed too.
        if (l + 3 >= lines.size()) {
            v.computed.push_back(false);
            l = lines.size();
            continue;
        }
        v.computed.push_back(lines[l + 3].find("DISTRIBUTIONS DES COLONNES") != std::string::npos);
        // Resumes on the line just tested, not after it, since that may already be the next title,
        // as when a block has only its title and two blank lines.
        l += 3;
    }
    return v;
}

// header is the index of the title line. Lines are read with at(), so a listing that ends too
// early throws instead of reading past its end.
Block read_block(const std::vector<std::string>& lines, std::size_t header) {
    Block b;
    std::size_t l = header;
    EXPECT_TRUE(blank(lines.at(l + 1)));
    EXPECT_EQ(lines.at(l + 2), "");
    EXPECT_EQ(lines.at(l + 3), "  DISTRIBUTIONS DES COLONNES");
    EXPECT_EQ(lines.at(l + 4), "");
    EXPECT_EQ(lines.at(l + 5), "      NOMS            POIDS INERTIE");
    EXPECT_EQ(lines.at(l + 6), "");
    for (l += 7; !lines.at(l).empty(); ++l) {
        const std::string& c = lines[l];
        // (1X,I3,1X,A,1X,F6.0,1X,F7.4)
        EXPECT_EQ(c.size(), 35u) << c;
        EXPECT_EQ(std::stoi(c.substr(0, 4)), static_cast<int>(b.labels.size()) + 1) << c;
        b.labels.push_back(c.substr(5, 15));
        EXPECT_EQ(c[26], '.') << c;
        EXPECT_EQ(c[30], '.') << c;
    }
    EXPECT_EQ(lines.at(++l), " NOEUD VARI. AINEBENJ.POIDS    INDICE");
    EXPECT_EQ(lines.at(++l), "");
    // (3X,I3,F6.3,3I5,F10.5,F12.5), read by its columns: the index and the
    // last value touch once that value reaches 100000.
    for (++l; !blank(lines.at(l)); ++l) {
        const std::string& n = lines[l];
        EXPECT_EQ(n.size(), 49u) << n;
        EXPECT_TRUE(blank(n.substr(0, 3))) << n;
        std::vector<std::string> fields;
        for (auto [from, width] : {std::pair{3, 3}, {6, 6}, {12, 5}, {17, 5}, {22, 5}, {27, 10}, {37, 12}}) {
            const std::vector<std::string> t = tokens(n.substr(from, width));
            EXPECT_EQ(t.size(), 1u) << n;
            // An empty field still takes its place, so callers can rely on positions: 2 and 3 are
            // the children, 4 the weight, 5 the index.
            fields.push_back(t.empty() ? "" : t[0]);
        }
        b.nodes.push_back(fields);
    }
    const std::string error = lines.at(++l);
    EXPECT_EQ(error.substr(0, 18), " ERREUR RELATIVE :");
    EXPECT_EQ(error.substr(error.size() - 2), " %");
    EXPECT_TRUE(blank(lines.at(++l)));
    // The bar stands at index 17, as in the drawn lines, so drawing column c is at index 17 + c
    // and the last mark, column 50, at 67.
    std::string scale = " " + std::string(16, ' ') + "|";
    for (int t = 0; t < 10; ++t) scale += "----|";
    EXPECT_EQ(lines.at(++l), scale);
    EXPECT_TRUE(blank(lines.at(++l)));
    for (std::size_t k = 0; k < b.labels.size(); ++k) b.drawn.push_back(lines.at(++l));
    return b;
}

// The whole line must match. Without a match the expectation fails but the result is lines.size(),
// so callers must still bound their accesses.
std::size_t header_of(const std::vector<std::string>& lines, char code) {
    const std::string header = std::string(" C.A.H. du contexte lexical ") + code;
    const auto it = std::find(lines.begin(), lines.end(), header);
    EXPECT_NE(it, lines.end()) << header;
    return static_cast<std::size_t>(it - lines.begin());
}

}  // namespace d3test
