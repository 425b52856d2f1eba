// The dictionary sets of the project load with the readers of the stages:
// their tables stay within the limits and their lines are well formed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "stages/a/a2/a22_stage.h"
#include "stages/a/a2/a23_stage.h"
#include "stages/common/testing/stage_testing.h"
#include "stages/a/a3/dicb.h"

namespace {

// Runs the loaders of the stages over the "fr" and "en" table sets found under TAVELOR_SOURCE_DIR,
// and fails where one of them throws. What they load is thrown away, so only the readers' own
// checks count here. With no variable or no set, the test is skipped rather than failed.
TEST(DictionarySets, LoadWithTheReadersOfTheStages) {
    const char* source = std::getenv("TAVELOR_SOURCE_DIR");
    if (source == nullptr) GTEST_SKIP() << "TAVELOR_SOURCE_DIR is not set";
    int sets = 0;
    for (const char* language : {"fr", "en"}) {
        const std::string dir = std::string(source) + "/dictionaries/" + language + "/";
        // "Tvr_mo" alone decides whether a set is present; once it exists, the other tables are
        // loaded without a check of their own.
        if (!std::filesystem::exists(dir + "Tvr_mo")) continue;
        ++sets;
        SCOPED_TRACE(language);
        auto loads = [&](const std::function<void()>& f) { EXPECT_NO_THROW(f()); };
        loads([&] { a22::load_lookup(dir + "Tvr_mo", false); });
        loads([&] { a22::load_lookup(dir + "Tvr_fo", true); });
        loads([&] { a22::load_suffixes(dir + "Tvr_sfx"); });
        loads([&] { a22::load_irregular(dir + "Tvr_vi", dir + "Tvr_fvi"); });
        loads([&] { a22::load_regular(dir + "Tvr_svr", dir + "Tvr_vr"); });
        loads([&] { a23::load_suffix_list(dir + "Tvr_su"); });
        loads([&] { a3::load_key_list(dir + "Tvr_cle"); });
    }
    if (sets == 0) GTEST_SKIP() << "no dictionary set in the sources";
}

}  // namespace
