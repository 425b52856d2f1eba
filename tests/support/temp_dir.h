// A fresh folder for one test, removed afterwards, with helpers to write
// and read its files byte for byte.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Ties a folder's lifetime to the object's: the helpers resolve names against `dir` until the
// destructor deletes the tree.
struct TempDir {
  std::filesystem::path dir;

  TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "tvr_test_XXXXXX").string();
    // mkdtemp fills in the six X's in place, so it needs the writable buffer of `templ`.
    dir = ::mkdtemp(templ.data());
  }
  ~TempDir() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    // A missing file reads as an empty string, just like an empty one; `has` tells them apart.
    std::ifstream in(path(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  bool has(const std::string& name) const { return std::filesystem::exists(dir / name); }
  int count() const {
    int n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
  }
};
