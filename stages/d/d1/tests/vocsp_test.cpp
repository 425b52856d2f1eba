// VOCSP: the specific vocabulary, tool words and starred words of each
// class, from "C2_DICB.", into the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "d1_fixtures.h"
#include "stages/common/recio.h"
#include "stages/d/d1/report.h"

namespace {

using d1test::cp;
using d1test::DicbLine;
using Lines = std::vector<std::string>;

class Vocsp : public ::testing::Test {
protected:
    d1test::D1Box d;

    // The report lines after the section title and its closing dashes.
    Lines section() {
        // EXPECT is used because ASSERT needs a function returning void. The test therefore goes
        // on after a failure, and the check on title below keeps it from stepping past the end of
        // the report.
        EXPECT_EQ(d.box.run_in_process(tvr::stage_info("D1"), d1::VOCSP), 0) << d.box.verif();
        const Lines report = d.report_lines();
        const auto title =
            std::find(report.begin(), report.end(), cp(" D1: Sélection de quelques mots par classe"));
        EXPECT_NE(title, report.end());
        return title == report.end() ? Lines{} : Lines(title + 3, report.end());
    }
};

TEST_F(Vocsp, BlocksOfEachClassUnderTheTitleOfTheirKindOfWord) {
    d.write_small_corpus();
    struct Case {
        int min_key;
        Lines expected;
    };
    // With a minimum of 3, dormir and *sexe_f drop out. Class 1 keeps its vocabulary block for
    // chat, but its starred block loses its only entry and vanishes, title included.
    const Case cases[] = {
        {0,
         {cp(" Valeur de clé minimum pour la sélection :   0"), "  ",
          cp(" Vocabulaire spécifique de la classe  1 :"), " chat(2), dormir(1);", "  ",
          cp(" Vocabulaire spécifique de la classe  2 :"), " chien(2), manger(1);", "  ",
          cp(" Mots étoilés spécifiques de la classe  1 :"), " *sexe_f(2);"}},
        {3,
         {cp(" Valeur de clé minimum pour la sélection :   3"), "  ",
          cp(" Vocabulaire spécifique de la classe  1 :"), " chat(2);", "  ",
          cp(" Vocabulaire spécifique de la classe  2 :"), " chien(2), manger(1);"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min_key);
        // The search in section() stops at the first title, so the report of the previous case
        // must not remain.
        d.box.remove(d.box.corpus_folder() + "RAPPORT");
        d.set_d1(5, 2, 2, c.min_key);
        EXPECT_EQ(section(), c.expected);
    }
}

// A title is chosen by the line type that triggers the writing, not by the words collected. With
// no r line, chat waits for the s line and comes out as a tool word; with neither, it waits for
// the end of the file.
TEST_F(Vocsp, WithoutToolWordsTheVocabularyTakesTheNextTitle) {
    struct Case {
        const char* what;
        std::vector<DicbLine> lines;
        const char* title;
    };
    // "A5 n" gives class A and key 5. The starred word has a blank class letter, so it triggers
    // the writing but gets no block of its own.
    const Case cases[] = {
        {"no r line",
         {{1, ' ', "A5 n", "chat", {4}}, {6, 's', "   ", "*x_1", {1}}},
         " Mots outils spécifiques de la classe  1 :"},
        {"neither r nor s", {{1, ' ', "A5 n", "chat", {4}}}, " Mots étoilés spécifiques de la classe  1 :"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.box.remove(d.box.corpus_folder() + "RAPPORT");
        d.write_dicb(c.lines);
        EXPECT_EQ(section(), (Lines{cp(" Valeur de clé minimum pour la sélection :   0"), "  ", cp(c.title),
                                    " chat(4);"}));
    }
}

TEST_F(Vocsp, AFullClassLineDropsTheLaterWords) {
    std::vector<DicbLine> lines;
    for (int i = 1; i <= 120; ++i) lines.push_back({i, ' ', "A5 n", io::format("(a,i3.3)", "m", i), {1}});
    d.write_dicb(lines);
    // Four lines: the minimum key, a blank, the title, then the entries.
    const Lines s = section();
    ASSERT_EQ(s.size(), 4u);
    std::string expected;
    // Entries of eight characters and a blank start at columns 2, 11, ...
    // up to 965; the 109th would start at 974, beyond column 970.
    for (int i = 1; i <= 108; ++i) expected += io::format("(a,i3.3,a)", " m", i, "(1),");
    expected.back() = ';';
    EXPECT_EQ(s[3], expected);
    // The result is the column, counted from 1, of the second blank in the first pair. In the next
    // line columns 15 and 16 are that pair, hence 16; without a pair the result is 0.
    EXPECT_EQ(d1::sorlig2(std::string(10, ' ')), 2);
    EXPECT_EQ(d1::sorlig2(" ab(1), cd(2),   "), 16);
    EXPECT_EQ(d1::sorlig2(" a b c"), 0);
}

}  // namespace
