// A temporary folder for one test, removed afterwards, and small helpers to
// write and read its files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

class TempTree : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        racine = fs::temp_directory_path() /
                 (std::string("tavelor_") + info->test_suite_name() + "_" + info->name() + "_" +
                  std::to_string(::getpid()));
        fs::remove_all(racine);
        fs::create_directories(racine);
    }
    void TearDown() override { fs::remove_all(racine); }

    // Path of a file under the temporary folder, as the programs write paths.
    std::string p(const std::string& relatif) const { return (racine / relatif).string(); }

    static void ecrire(const fs::path& f, const std::string& texte) {
        fs::create_directories(f.parent_path());
        std::ofstream out(f, std::ios::binary);
        out << texte;
    }
    static std::string lire(const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path racine;
};
