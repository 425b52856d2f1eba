// Small helpers of the tests of operation A2: a temporary folder with files
// written by the test, and the message of a stop.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace a2test {

// A temporary folder, removed with its content at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as the stages name it: ending with "/".
    std::string folder() const { return path_.string() + "/"; }
    // Writes the lines (source text in UTF-8, stored in the code page, each
    // ended by CR LF) into the file; returns its path.
    std::string write(const std::string& name, const std::vector<std::string>& lines) const;
    // The records of a file, in UTF-8, without their line ends.
    std::vector<std::string> read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// Lines given in UTF-8, as the stages hold them (code page bytes).
std::vector<std::string> cp(const std::vector<std::string>& utf8);

// The message (in UTF-8) of the stop that f raises; "(no stop)" when it
// returns normally.
std::string stop_message(const std::function<void()>& f);

}  // namespace a2test
