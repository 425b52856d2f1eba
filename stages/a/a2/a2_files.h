// File access shared by the programs of operation A2: whole files read into
// memory and written back through the record I/O, and the language tables.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "stages/common/recio.h"
#include "stages/common/units.h"

namespace a2 {

// Hands `add` every record of the file, as read with "(a)" (no line end),
// into whatever holds them. The file must exist (a missing one stops the
// stage). With `open_last_line` it is a file written by hand, taken as
// such a file is (io::kWordsByHand: its last line may lack its line end,
// UTF-8 is read, ...); otherwise a last line without its end is a file cut
// short.
template <class Add>
void read_records(int unit, const std::string& path, Add add, bool open_last_line = false) {
    io::open(unit, path, open_last_line ? io::kWordsByHand : io::OpenOptions{.status = io::Status::Old});
    io::detail::Unit& u = io::detail::unit(unit);
    std::string_view rec;
    while (u.next_record(rec) == io::Rd::Ok) add(rec);
    io::close(unit);
}

// Writes records 0 to size() - 1 of `lines` from the start of the file,
// cutting what was beyond.
template <class Lines>
void write_records(int unit, const std::string& path, const Lines& lines) {
    io::open(unit, path, io::Status::Replace);
    io::detail::Unit& u = io::detail::unit(unit);
    for (std::size_t i = 0; i < lines.size(); ++i) u.put_record(lines[i]);
    io::endfile(unit);
    io::close(unit);
}

// Every record of the file, as read with "(a)" (no line end).
std::vector<std::string> read_lines(int unit, const std::string& path, bool open_last_line = false);

// Records handed one per call: false when there are no more.
using LineFeed = std::function<bool(std::string_view&)>;
// The records of the file open on the unit as they are read, each view
// lasting until the next call: a table is loaded without holding its lines.
LineFeed unit_feed(int unit);
// The number of records of the file open on the unit, which is then back
// at its start: a table can take its room at once before it is loaded.
size_t count_records(int unit);
// The records of a vector (which must outlive the feed).
LineFeed vector_feed(const std::vector<std::string>& lines);

// Writes the records from the start of the file, cutting what was beyond.
void write_lines(int unit, const std::string& path, const std::vector<std::string>& lines);

// A language table that a copy in the corpus folder overrides: the corpus
// folder's file when it exists, else "TVR/" + name under the program folder.
// Empty when neither exists.
std::string table_path(const std::string& corpus_folder, const std::string& name);

// A table read from the active set only: "TVR/" + name.
std::string set_path(const std::string& name);

}  // namespace a2
