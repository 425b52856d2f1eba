// A fresh folder for one test, removed at its end, and small helpers to
// write files and read them back byte for byte. Shared by the test folders
// of the main program.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>

// Writes `bytes` into `file`, creating its folders.
inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// The bytes of `file`; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tvr_test_XXXXXX").string();
    root_ = mkdtemp(tmpl.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // The folder itself ends without "/"; folder(rel) ends with "/".
  std::string path(const std::string& rel = "") const {
    return rel.empty() ? root_.string() : (root_ / rel).string();
  }
  std::string folder(const std::string& rel) const { return path(rel) + "/"; }
  std::string write(const std::string& rel, const std::string& bytes) const {
    writeFile(root_ / rel, bytes);
    return path(rel);
  }
  std::string read(const std::string& rel) const { return readFile(root_ / rel); }
  bool exists(const std::string& rel) const { return std::filesystem::exists(root_ / rel); }
  void mkdir(const std::string& rel) const { std::filesystem::create_directories(root_ / rel); }

 private:
  std::filesystem::path root_;
};
