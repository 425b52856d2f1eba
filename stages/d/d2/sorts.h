// The sorts of the repeated-segment files, shared by the four programs:
// TRI32 sorts the short work files on the columns that "file_19" names;
// TRI64 sorts the segment files by decreasing number of occurrences (class
// by class in the class mode), adds the class headers and puts the most
// frequent segments into the report.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace d2 {

// What a key of "file_19" asks TRI32 to sort.
struct Tri32Target {
    std::string file;  // name in the analysis folder
    int first = 0;     // columns, 1-based
    int last = 0;
};
// nullopt for a key that is none of "D2_cpl0", "D2_sccr", "D2_sccr2".
std::optional<Tri32Target> tri32_target(std::string_view key, std::string_view c12);

// The lines in decreasing order of their columns first..last on the
// collating order of the stages; equal keys keep their order.
std::vector<std::string> sort_decreasing(const std::vector<std::string>& lines, int first, int last);

// TRI32: the file named by "file_19" sorted in place, every line written
// as its first 32 characters.
void TRI32();

// TRI64: "D2_SR" (after SSR), or "D2_SR." + identifier when "file_19"
// holds "D2_sccr2" (after SSR2), sorted in place; completes and closes the
// report section that the caller left open.
void TRI64();

}  // namespace d2
