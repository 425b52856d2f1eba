/*
 * Passes whole dictionary files between the a2 record routines and a LineBlock, one unit and path
 * per call.
 */
#include "stages/a/a2/a23_lines.h"

#include "stages/a/a2/a2_files.h"

namespace a23 {

void read_block(int unit, const std::string& path, LineBlock& into) {
    into.clear();
    // push_back copies the bytes, so rec need only stay valid during the callback.
    a2::read_records(unit, path, [&into](std::string_view rec) { into.push_back(rec); });
}

LineBlock read_block(int unit, const std::string& path) {
    LineBlock lines;
    read_block(unit, path, lines);
    return lines;
}

void write_block(int unit, const std::string& path, const LineBlock& lines) {
    a2::write_records(unit, path, lines);
}

}  // namespace a23
