/*
 * Moves whole records between files and memory. The line readers and writers open and close their
 * unit themselves, whereas the feed and the count work on a unit already open. Counting rewinds,
 * so a caller can count, reserve room, then load through a feed.
 */
#include "stages/a/a2/a2_files.h"

#include "stages/common/recio.h"
#include "stages/common/units.h"

namespace a2 {

// Whole records straight from and to the unit's buffer: what reads and
// writes with "(a)" do, without the layout engine for each line.

std::vector<std::string> read_lines(int unit, const std::string& path, bool open_last_line) {
    std::vector<std::string> lines;
    read_records(unit, path, [&lines](std::string_view rec) { lines.emplace_back(rec); }, open_last_line);
    return lines;
}

LineFeed unit_feed(int unit) {
    // The feed holds only a pointer and continues from the unit's current position.
    io::detail::Unit* u = &io::detail::unit(unit);
    return [u](std::string_view& line) { return u->next_record(line) == io::Rd::Ok; };
}

size_t count_records(int unit) {
    io::detail::Unit& u = io::detail::unit(unit);
    size_t n = 0;
    std::string_view rec;
    while (u.next_record(rec) == io::Rd::Ok) ++n;
    io::rewind(unit);
    return n;
}

LineFeed vector_feed(const std::vector<std::string>& lines) {
    // The position lives in the closure, so a copied feed advances on its own; views point into
    // the vector's strings.
    return [&lines, i = size_t{0}](std::string_view& line) mutable {
        if (i == lines.size()) return false;
        line = lines[i++];
        return true;
    };
}

void write_lines(int unit, const std::string& path, const std::vector<std::string>& lines) {
    write_records(unit, path, lines);
}

std::string set_path(const std::string& name) { return "TVR/" + name; }

std::string table_path(const std::string& corpus_folder, const std::string& name) {
    if (io::exists(corpus_folder + name)) return corpus_folder + name;
    if (io::exists(set_path(name))) return set_path(name);
    return {};
}

}  // namespace a2
