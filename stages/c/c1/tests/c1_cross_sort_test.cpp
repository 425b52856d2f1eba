// The classes of a cross-sort: a prefix (a starred variable) and a whole
// word, on a hand-made dictionary and table of u.c.e.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "c1_fixtures.h"
#include "stages/c/c1/cross_sort.h"
#include "stages/common/recio.h"

namespace {

using c1test::prepare;
using c1test::run_c1;
using c1test::trace_line;
using tvr::testing::StageSandbox;

struct Group {
    int first, last;
    std::vector<int> forms;
};

// "B1_DICB" of 9 lines and "B1_donn.0" of 78 u.c.e.: 1-5 hold *topic_a,
// 6-45 *topic_b (44 and 45 *topic_c as well), 46-75 *topic_c, 76-78 none;
// "chat" is in 6-45; *uni_seul, the one modality of its variable, is in
// every u.c.e. Tvr_B1 selected 80 u.c.e.
void write_tables(const StageSandbox& box) {
    struct Word {
        int freq;
        const char* mark;
        const char* word;
    };
    const Word words[] = {{12, "a", "maison"},   {40, "a", "chat"},     {30, "a", "chien"},
                          {50, "r", "le"},       {25, "s", "*topic_a"}, {45, "s", "*topic_b"},
                          {35, "s", "*topic_c"}, {30, "s", "*zz"},      {78, "s", "*uni_seul"}};
    std::string dicb;
    for (int i = 0; i < 9; ++i)
        dicb += io::format_records("(2I4,A1,A4,1X,A)", i + 1, words[i].freq, words[i].mark, "    ",
                                   words[i].word);
    box.write_file(box.analysis_folder() + "B1_DICB", dicb);
    const Group groups[] = {
        {1, 5, {1, 5}}, {6, 43, {2, 6}}, {44, 45, {2, 6, 7}}, {46, 75, {3, 7}}, {76, 78, {1, 4}}};
    std::string donn = io::format_records("(20I4)", 3, 4, 9);
    for (const Group& g : groups)
        for (int u = g.first; u <= g.last; ++u) {
            std::vector<int> record = {u, u, static_cast<int>(g.forms.size()) + 1};
            record.insert(record.end(), g.forms.begin(), g.forms.end());
            record.push_back(9);
            donn += io::format_records("(20I4)", record);
        }
    box.write_file(box.analysis_folder() + "B1_donn.0", donn);
    // Tvr_B1 selected 80 u.c.e.: "B1_dim" says so, whatever the trace holds.
    box.write_file(box.analysis_folder() + "B1_dim", io::format_records("(7i6)", 100, 3, 4, 8, 120, 80, 20));
}

// The classes of "C1_rcdh." by u.c.e. number, and the count of line 1.
std::vector<int> classes(const std::vector<std::string>& lines, int& count) {
    std::vector<int> by_uce(81, -1);
    count = std::stoi(lines.at(0));
    for (std::size_t l = 1; l < lines.size(); ++l)
        for (std::size_t p = 0; p + 8 <= lines[l].size(); p += 8)
            by_uce.at(std::stoi(lines[l].substr(p, 4))) = std::stoi(lines[l].substr(p + 4, 4));
    return by_uce;
}

TEST(CrossSortNames, IdentifierAndPrefix) {
    EXPECT_EQ(c1::cross_sort_identifier("$topic_"), "*topic_" + std::string(25, ' '));
    EXPECT_EQ(c1::prefix_length("*topic_"), 7);
    EXPECT_EQ(c1::prefix_length("chat"), 32);
    EXPECT_EQ(c1::prefix_length("a_b"), 32);  // "_" inside a word
    const std::string codes = {c1::class_code(1), c1::class_code(26), c1::class_code(27), c1::class_code(53),
                               c1::class_code(62)};
    EXPECT_EQ(codes, "AZa09");
}

TEST(CrossSort, PrefixModeWithAnEliminatedClass) {
    StageSandbox box;
    prepare(box, "C1   0   $topic_");
    write_tables(box);
    ASSERT_EQ(run_c1(box), 0) << box.verif();
    const std::string folder = box.analysis_folder();

    // *topic_a (5 u.c.e.) is below the minimum of 20: its u.c.e. stay listed
    // without class; *topic_b and *topic_c become A and B. A u.c.e. holding
    // two modalities goes to the one first in "B1_DICB"; one holding none is
    // not listed.
    int count = 0;
    const std::vector<int> by_uce = classes(box.read_lines(folder + "C1_rcdh.$topic_"), count);
    EXPECT_EQ(count, 75);
    for (int u = 1; u <= 80; ++u) {
        const int expected = u <= 5 ? 0 : u <= 45 ? 1 : u <= 75 ? 2 : -1;
        EXPECT_EQ(by_uce[u], expected) << u;
    }
    EXPECT_EQ(box.read_lines(folder + "C1_NOM.$topic_"),
              (std::vector<std::string>{"   2", "*topic_b       *topic_c       "}));
    EXPECT_EQ(box.read_lines("TVR=nvar"),
              (std::vector<std::string>{"*topic_" + std::string(25, ' ') + "   2"}));
    EXPECT_EQ(trace_line(box, "$C1A"), "$C1A*topic_b" + std::string(24, ' ') + "  40 uce");
    EXPECT_EQ(trace_line(box, "$C1B"), "$C1B*topic_c" + std::string(24, ' ') + "  30 uce");
    EXPECT_EQ(trace_line(box, "$C1C"), "");
    EXPECT_EQ(trace_line(box, "$C1x"), "$C1x$topic_" + std::string(23, ' ') + "     2");
    EXPECT_EQ(trace_line(box, "$C1y"), "$C1y  70 u.c.e classees sur   80 soit   87.50 %");
    // Nothing of a classification.
    EXPECT_FALSE(box.exists(folder + "C_Dendro.$topic_"));
    EXPECT_FALSE(box.exists(folder + "C_Crois.$topic_"));
}

TEST(CrossSort, WholeWordMakesTwoClasses) {
    StageSandbox box;
    prepare(box, "C1   0   chat");
    write_tables(box);
    ASSERT_EQ(run_c1(box), 0) << box.verif();
    int count = 0;
    const std::vector<int> by_uce = classes(box.read_lines(box.analysis_folder() + "C1_rcdh.chat"), count);
    EXPECT_EQ(count, 78);
    for (int u = 1; u <= 78; ++u) EXPECT_EQ(by_uce[u], u >= 6 && u <= 45 ? 1 : 2) << u;
    EXPECT_EQ(box.read_lines(box.analysis_folder() + "C1_NOM.chat"),
              (std::vector<std::string>{"   2", "chat           non chat       "}));
    EXPECT_EQ(trace_line(box, "$C1B"), "$C1Bnon chat" + std::string(24, ' ') + "  38 uce");
}

TEST(CrossSort, Stops) {
    struct Case {
        const char* c1_line;
        bool tables;
        const char* message;
    };
    const Case cases[] = {
        {"C1   0   ", true, "### C1: Identificateur de classe absent"},
        {"C1   0   $nothing_", true, "### C1: Pas de classes retenues !"},
        {"C1  45   $topic_", true, "### C1: Fr\xE9quence trop faible !"},
        {"C1   0   $topic_", false, "### C1: B1_dim est introuvable!"},
        // A variable of one modality says so, frequent or rare.
        {"C1   0   $uni_", true,
         "### C1: La variable *uni_ n'a qu'une modalit\xE9 (*uni_seul) : elle ne peut pas d\xE9" "finir de classes !"},
        {"C1  90   $uni_", true,
         "### C1: La variable *uni_ n'a qu'une modalit\xE9 (*uni_seul) : elle ne peut pas d\xE9" "finir de classes !"},
    };
    for (const Case& c : cases) {
        StageSandbox box;
        prepare(box, c.c1_line);
        if (c.tables) write_tables(box);
        EXPECT_EQ(run_c1(box), 1) << c.c1_line;
        EXPECT_TRUE(tvr::testing::run_stopped_with(box, c.message, "C1#")) << c.c1_line << "\n" << box.verif();
    }
    // The report tells the same cause, not a frequency.
    StageSandbox box;
    prepare(box, "C1   0   $uni_");
    write_tables(box);
    EXPECT_EQ(run_c1(box), 1);
    const std::string report = box.read_file(box.corpus_folder() + "RAPPORT");
    EXPECT_NE(report.find("Ex\xE9" "cution interrompue car la variable n'a qu'une modalit\xE9 : *uni_seul"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("faible"), std::string::npos) << report;
}

TEST(CrossSort, TheTotalOfUnitsComesFromTheStageBResults) {
    // A run of steps C and D alone: the trace holds no "$B19" (or a former
    // run's), "B1_dim" holds the count of this analysis.
    for (const char* trace : {"", "$B19 Nbre d'u.c.e. sel.:  400"}) {
        StageSandbox box;
        prepare(box, "C1   0   $topic_");
        write_tables(box);
        if (*trace) box.write_lines("TVR_t_essai.pl", {trace});
        ASSERT_EQ(run_c1(box), 0) << box.verif();
        EXPECT_EQ(trace_line(box, "$C1y"), "$C1y  70 u.c.e classees sur   80 soit   87.50 %") << trace;
        const std::string report = box.read_file(box.corpus_folder() + "RAPPORT");
        EXPECT_NE(report.find(" 1 Classe A *topic_b" + std::string(24, ' ') + "  40 uce soit  50.00%"),
                  std::string::npos)
            << report;
    }
    // A damaged count stops the stage instead of giving false shares.
    StageSandbox box;
    prepare(box, "C1   0   $topic_");
    write_tables(box);
    box.write_file(box.analysis_folder() + "B1_dim", "   100     3\r\n");
    EXPECT_EQ(run_c1(box), 1);
    EXPECT_TRUE(tvr::testing::run_stopped_with(box, "### C1: Erreur dans B1_dim", "C1#")) << box.verif();
}

}  // namespace
