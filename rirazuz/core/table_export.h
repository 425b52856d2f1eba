// The export of the first rows of a view's table as a text file: each cell
// followed by a tab, each row ended by CR LF, no header. The same bytes
// whatever the file's name (".txt" or ".xls").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rirazuz {

// The bytes of the export: the first `n` rows (fewer when the table has
// fewer), each cell unchanged followed by a tab, CR LF after each row.
std::string ExportTableau(const std::vector<std::vector<std::string>>& rangs, std::size_t n);

// The number typed in a print or export dialog: a whole number of 0 or
// more, blanks around it allowed; nullopt otherwise.
std::optional<int> nombreDeFormes(std::string_view texte);

}  // namespace rirazuz
