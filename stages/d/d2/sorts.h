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

// The lines of a file to sort, each cut or padded with blanks to `width`
// columns as "(a)" reads them into a text of that length, end to end in one
// block rather than a string each.
struct FixedLines {
    std::size_t width = 0;
    std::string text;
    std::size_t count() const { return width == 0 ? 0 : text.size() / width; }
    std::string_view line(std::size_t i) const { return {text.data() + i * width, width}; }
    char* data(std::size_t i) { return text.data() + i * width; }
};
// The lines of the file open on `unit`, up to its end.
FixedLines read_fixed_lines(int unit, std::size_t width);
// The order of sort_decreasing() over the lines: their indexes.
std::vector<int> decreasing_order(const FixedLines& lines, int first, int last);

// TRI32: the file named by "file_19" sorted in place, every line written
// as its first 32 characters.
void TRI32();

// TRI64: "D2_SR" (after SSR), or "D2_SR." + identifier when "file_19"
// holds "D2_sccr2" (after SSR2), sorted in place; completes and closes the
// report section that the caller left open.
void TRI64();

}  // namespace d2
