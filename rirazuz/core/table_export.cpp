/*
 * Turns table rows into tab-separated text and checks a typed row count.
 */
#include "table_export.h"

#include "text_lines.h"

#include <limits>

namespace rirazuz {

std::string ExportTableau(const std::vector<std::vector<std::string>>& rangs, std::size_t n) {
    std::string s;
    for (std::size_t r = 0; r < n && r < rangs.size(); ++r) {
        for (const std::string& cellule : rangs[r]) {
            s += cellule;
            s += '\t';
        }
        s += "\r\n";
    }
    return s;
}

std::optional<int> nombreDeFormes(std::string_view texte) {
    texte = trimBlanks(texte);
    // Signs are refused before parsing, so "+5" and "-0" both give nullopt.
    if (texte.empty() || texte.front() == '-' || texte.front() == '+') return std::nullopt;
    const std::optional<long long> n = parseInteger(texte);
    // The range is tested while still long long: 2147483648 is refused instead of being narrowed
    // to a wrong int.
    if (!n || *n < 0 || *n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*n);
}

}  // namespace rirazuz
