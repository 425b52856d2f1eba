#include "stages/a/a2/a2_files.h"

#include "stages/common/recio.h"

namespace a2 {

std::vector<std::string> read_lines(int unit, const std::string& path) {
    std::vector<std::string> lines;
    io::open(unit, path, io::Status::Old);
    std::string line;
    while (io::read_more(unit, "(a)", line)) lines.push_back(line);
    io::close(unit);
    return lines;
}

void write_lines(int unit, const std::string& path, const std::vector<std::string>& lines) {
    io::open(unit, path, io::Status::Replace);
    for (const std::string& line : lines) io::write(unit, "(a)", line);
    io::endfile(unit);
    io::close(unit);
}

std::string set_path(const std::string& name) { return "TVR/" + name; }

std::string table_path(const std::string& corpus_folder, const std::string& name) {
    if (io::exists(corpus_folder + name)) return corpus_folder + name;
    if (io::exists(set_path(name))) return set_path(name);
    return {};
}

}  // namespace a2
