/*
 * Moves test text between UTF-8 and the code page of the stages: files are encoded on writing and
 * decoded on reading, and a stop's message comes back in UTF-8, so tests can compare plain
 * literals.
 */
#include "stages/a/a2/tests/a2_fixture.h"

#include <fstream>
#include <random>

#include "platform/cp1252.h"
#include "stages/common/stop.h"

namespace a2test {

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("tvr_a2_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // With the error code a failed removal is ignored; a throw from a destructor would end the
    // test program.
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::vector<std::string>& lines) const {
    std::filesystem::path p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    // Binary mode keeps the written CR LF from becoming CR CR LF on Windows.
    std::ofstream out(p, std::ios::binary);
    for (const std::string& line : lines) out << cp1252::from_source(line) << "\r\n";
    return p.string();
}

std::vector<std::string> TempDir::read(const std::string& name) const {
    std::vector<std::string> lines;
    // A missing file gives no lines, just like an empty one.
    std::ifstream in(path_ / name, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(cp1252::to_utf8(line));
    }
    return lines;
}

bool TempDir::exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

std::vector<std::string> cp(const std::vector<std::string>& utf8) {
    std::vector<std::string> out;
    for (const std::string& s : utf8) out.push_back(cp1252::from_source(s));
    return out;
}

std::string stop_message(const std::function<void()>& f) {
    try {
        f();
    } catch (const StageStop& s) {
        return cp1252::to_utf8(s.message());
    }
    return "(no stop)";
}

}  // namespace a2test
