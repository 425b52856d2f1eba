// The result folders of the fixture's analyses, for the viewer's tests: the
// corpus folder of the real runs, and a copy of it for a test that writes
// (opening a treatment creates "Archive" and may write a default
// dendrogram).
#pragma once

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace rirazuz::resultats {

// The corpus folder of the fixture, ending with "/"; the test fails when the
// fixture has not run.
inline std::string corpusFixture() {
    const char* bin = std::getenv("TAVELOR_BIN_DIR");
    const std::filesystem::path dossier =
        std::filesystem::path(bin ? bin : ".") / ".." / "analysis-results" / "Analyses Tavelor" / "corpus";
    const std::string d = std::filesystem::weakly_canonical(dossier).string() + "/";
    EXPECT_TRUE(std::filesystem::is_regular_file(d + "&&_0/C2_PROFp.121"))
        << "fixture results missing: " << d;
    return d;
}

// The corpus folder `corpus` ("/" last) as one analysed before the stages
// sealed their results: without the seal table, and with records of handed
// values that do not say a table stood (which tells a table lost from a
// folder that never had one).
inline void sansSceaux(const std::string& corpus) {
    std::filesystem::remove(corpus + "Tvr_sceaux");
    // Its records of handed values, as a version that did not seal wrote
    // them: without the line that says a table stood.
    const auto sansMarque = [](const std::string& chemin) {
        std::ifstream in(chemin, std::ios::binary);
        if (!in) return;
        std::string ligne, reste;
        while (std::getline(in, ligne))
            if (ligne != "$SCEAUX\r" && ligne != "$SCEAUX") reste += ligne + "\n";
        in.close();
        std::ofstream(chemin, std::ios::binary | std::ios::trunc) << reste;
    };
    sansMarque(corpus + "A2_val");
    for (char k = '0'; k <= '9'; ++k) sansMarque(corpus + "&&_" + k + "/B1_val");
}

// A copy of the fixture's corpus folder (its results "&&_0" included, the
// index "&&_base" left out) at `rel` in the temporary folder; ends with "/".
inline std::string copierCorpus(const tvr::testing::TempFolder& tmp, const std::string& rel = "corpus") {
    namespace fs = std::filesystem;
    const fs::path source = corpusFixture();
    const fs::path cible = tmp.root() / rel;
    fs::create_directories(cible);
    for (const auto& e : fs::recursive_directory_iterator(source)) {
        const fs::path rel = fs::relative(e.path(), source);
        if (*rel.begin() == "&&_base") continue;
        if (e.is_directory()) {
            fs::create_directories(cible / rel);
        } else {
            fs::copy_file(e.path(), cible / rel);
            // The dates of the results are part of what the viewer shows.
            fs::last_write_time(cible / rel, fs::last_write_time(e.path()));
        }
    }
    return cible.string() + "/";
}

}  // namespace rirazuz::resultats
