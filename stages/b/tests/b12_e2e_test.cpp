// Tvr_B1, Tvr_B2 and Tvr_B3 run as programs one after the other, as the
// launcher starts them, from stage A's files of a corpus of three themes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stages/b/tests/b12_fixtures.h"

namespace {

using b12test::StageA;
using tvr::testing::StageSandbox;

// 150 u.c.i. of four segments each, about one of three themes, with words
// common to all; a small generator of our own keeps the corpus fixed.
StageA themes() {
    StageA a;
    std::uint32_t state = 12345;
    auto next = [&state](int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(n));
    };
    const std::vector<std::vector<std::string>> theme = {
        {"chat", "souris", "fromage", "grenier", "moustache", "griffe", "ronronne", "chasse", "nuit",
         "gouttiere"},
        {"bateau", "voile", "vent", "mer", "port", "vague", "marin", "cap", "large", "phare"},
        {"train", "gare", "quai", "rail", "wagon", "billet", "voyage", "horaire", "retard", "ligne"}};
    const std::vector<std::string> common = {"le", "la", "un", "une", "est", "avec", "sur", "dans"};
    for (int u = 0; u < 150; ++u) {
        const int t = u % 3;
        a.uci({"*suj_" + std::to_string(u + 1), "*theme_" + std::to_string(t + 1)});
        for (int s = 0; s < 4; ++s) {
            std::vector<std::string> words;
            for (int w = 0; w < 12; ++w)
                words.push_back(next(3) == 0 ? common[static_cast<std::size_t>(next(8))]
                                             : theme[static_cast<std::size_t>(next(10) < 9 ? t : next(3))]
                                                    [static_cast<std::size_t>(next(10))]);
            words.push_back(next(4) == 0 ? "," : ".");
            a.stc(words);
        }
    }
    return a;
}

TEST(B12Run, SelectionUnitsAndClassificationFollowOneAnother) {
    StageSandbox box;
    box.write_batch_run({StageSandbox::operation_trace_line("A3")});
    box.write_file("A3$", "");
    themes().write(box);

    for (const char* program : {"Tvr_B1", "Tvr_B2", "Tvr_B3"}) {
        const tvr::testing::ProgramRun run = box.run_program(program);
        ASSERT_EQ(run.status, 0) << program << "\n" << box.verif() << run.output;
        ASSERT_EQ(box.verif(), "noproblem$\r\n") << program;
    }
    EXPECT_TRUE(box.exists("B3$"));
    EXPECT_FALSE(box.exists("A3$"));
    const std::string f = box.analysis_folder();
    for (const char* name :
         {"B1_DICB", "B1_is", "B1_dim", "B1_mot", "B1_tuci", "B1_donn", "B1_donn.stc", "B1_tuce", "B1_cple",
          "B1_donn.0", "B2_donn.1", "B2_nuce.1", "B2_donn.2", "B2_nuce.2", "B3_rcdh.1", "B3_rcdh.2"})
        EXPECT_TRUE(box.exists(f + name)) << name;
    // Every selected u.c.e. belongs to a context unit of the first table, the
    // u.c.e. of no u.c. aside.
    const std::vector<std::string> dim = box.read_lines(f + "B1_dim");
    ASSERT_EQ(dim.size(), 1u);
    const int selected = std::stoi(dim[0].substr(30, 6));
    EXPECT_EQ(std::stoi(box.read_lines(f + "B2_nuce.1")[0].substr(0, 4)), selected);
    // The classification found classes.
    EXPECT_FALSE(box.read_lines(f + "B3_rcdh.1").empty());
}

}  // namespace
