// A fresh folder for one test, removed with its content at the end (kept, and
// named on the error output, when the environment variable
// TAVELOR_KEEP_SANDBOX or TAVELOR_KEEP_TREE is set), with helpers to
// write and read its files byte for byte. Header-only, so that the tests of
// every folder use it, from the platform up.
//
//     tvr::testing::TempFolder tmp;
//     tmp.write("c/A3_DICB", "   1   2s   *suj_1\r\n");
//     EXPECT_EQ(tmp.read_lines("c/A3_Tri"), (std::vector<std::string>{...}));
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <stdlib.h>

namespace tvr::testing {

// Every byte left in the stream, read a block at a time: a test that reads
// whole folders (the programs of a tree are tens of MB under the
// sanitizers) would spend minutes reading them a character at a time.
inline std::string readAll(std::istream& in) {
    std::string bytes;
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<std::size_t>(in.gcount()));
    return bytes;
}

class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "tvr-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        root_ = pattern;
    }
    ~TempFolder() {
        for (const char* keep : {"TAVELOR_KEEP_SANDBOX", "TAVELOR_KEEP_TREE"})
            if (const char* value = std::getenv(keep); value && *value) {
                std::fprintf(stderr, "temporary folder kept: %s\n", root_.c_str());
                return;
            }
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The folder itself (no trailing "/") or a path in it; folder(rel) ends
    // with "/", as the system writes folder names.
    std::string path(std::string_view rel = {}) const {
        return rel.empty() ? root_.string() : (root_ / std::string(rel)).string();
    }
    std::string folder(std::string_view rel = {}) const { return path(rel) + "/"; }

    // Writes the bytes (creating the folders on the way); returns the path.
    std::string write(std::string_view rel, std::string_view bytes) const {
        const std::filesystem::path p = root_ / std::string(rel);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + p.string());
        return p.string();
    }
    // Each line ended with CR LF, as the system writes its files.
    std::string write_lines(std::string_view rel, const std::vector<std::string>& lines) const {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        return write(rel, bytes);
    }
    std::string read(std::string_view rel) const {
        std::ifstream in(root_ / std::string(rel), std::ios::binary);
        return tvr::testing::readAll(in);
    }
    // The lines without their line ends (CR LF or LF).
    std::vector<std::string> read_lines(std::string_view rel) const {
        std::vector<std::string> lines;
        std::istringstream in(read(rel));
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    bool exists(std::string_view rel) const { return std::filesystem::exists(root_ / std::string(rel)); }
    void mkdir(std::string_view rel) const { std::filesystem::create_directories(root_ / std::string(rel)); }
    // Entries directly in the folder.
    int count() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(root_)) ++n;
        return n;
    }

private:
    std::filesystem::path root_;
};

// Whole files by path, for tests that lay out an installation tree by hand.
inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// The bytes of `file`; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return tvr::testing::readAll(in);
}

}  // namespace tvr::testing
