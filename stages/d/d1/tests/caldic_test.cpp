// CALDIC: the forms associated with each class, from "D1_voc." and
// "C2_DICB.", into "D1_Prof." and the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "d1_fixtures.h"
#include "stages/common/recio.h"
#include "stages/d/d1/report.h"

namespace {

using d1test::cp;
using Lines = std::vector<std::string>;

// A line of "D1_voc.": class, key digit, reduced form, form.
std::string voc(int cls, int key, int r, const std::string& form) {
    // The class takes two columns, the key one and the reduced form four; the form follows a blank
    // in a field of 32, so a line has 39 characters. voc(1, 5, 1, "chat") starts " 15   1 chat".
    return io::format("(i2,i1,i4,a)", cls, key, r, tvr::padded(" " + form, 32));
}

const Lines kHead = {cp(" D1: Sélection des mots et des uce par classe "), "  ",
                     " D1 : Distribution des formes d'origine par racine", "  "};

Lines class_block(char letter) {
    return {"  ", " ------------------------------ ", cp(" Formes associées au contexte ") + letter,
            " ------------------------------ ", "  "};
}

class Caldic : public ::testing::Test {
protected:
    d1test::D1Box d;

    // The minimum key is 2, so "mot" with key 1 stays out of the result. The order of the lines
    // matters too: "jardin" has key 5 but stands after the "r" line that ends the reading, so its
    // occurrences are dropped.
    void SetUp() override {
        d.set_d1(5, 2, 2);
        d.write_dicb({{1, ' ', "A5 n", "chat", {}},
                      {9, ' ', "A3 v", "abandonner", {}},
                      {3, ' ', "A2 v", "dormir", {}},
                      {10, ' ', "A1 n", "mot", {}},
                      {20, 'r', "A1 d", "ne", {}},  // a key below the minimum: the reading goes on
                      {2, ' ', "B4 n", "chien", {}},
                      {22, 'r', "A3 d", "pas", {}},  // the first "r" line that counts ends it
                      {23, ' ', "B5 n", "jardin", {}},
                      {5, 'r', "    ", "le", {}}});
    }
    void write_voc(const Lines& lines) { d.box.write_lines(d.analysis("D1_voc.121"), lines); }
    int run() { return d.box.run_in_process(tvr::stage_info("D1"), d1::CALDIC); }
};

TEST_F(Caldic, FormsOfEachReducedFormWithTheirCounts) {
    // The lines come unsorted with the classes mixed, so the grouping, the counts and the order in
    // the result are CALDIC's own work.
    write_voc({voc(1, 5, 1, "chat"), voc(1, 2, 3, "dort"), voc(1, 5, 1, "chats"), voc(1, 3, 9, "abandon"),
               voc(2, 4, 2, "chien"), voc(1, 5, 1, "chat"), voc(1, 1, 10, "mot"), voc(1, 3, 9, "abandon"),
               voc(2, 5, 23, "jardin"), voc(1, 3, 9, "abandon"), voc(2, 4, 2, "chat")});
    ASSERT_EQ(run(), 0) << d.box.verif();
    Lines expected = kHead;
    const Lines a = class_block('A'), b = class_block('B');
    expected.insert(expected.end(), a.begin(), a.end());
    // Within a class the higher keys come first.
    expected.insert(expected.end(),
                    {"A5 chat : chat(2), chats(1);", "A3 abandonner : abandon(3);", "A2 dormir : dort(1);"});
    expected.insert(expected.end(), b.begin(), b.end());
    // The same form under another class has its own entry there.
    expected.push_back("B4 chien : chat(1), chien(1);");
    EXPECT_EQ(d.lines("D1_Prof.121"), expected);
    EXPECT_FALSE(d.box.exists(d.analysis("D1_voc.121")));

    // The report holds the same lines after its section title.
    const Lines report = d.report_lines();
    const auto title =
        std::find(report.begin(), report.end(), cp(" D1: Sélection des mots et des uce par classe"));
    ASSERT_NE(title, report.end());
    EXPECT_EQ(report.front(), "\f");
    // The title in the report lacks the trailing blank of kHead's first line, and the two lines
    // after it are not compared; from there on the report matches "D1_Prof." from its second line.
    EXPECT_EQ(Lines(title + 3, report.end()), Lines(expected.begin() + 1, expected.end()));
}

TEST_F(Caldic, LongEntriesWrapAtColumn210) {
    Lines v;
    for (int i = 1; i <= 30; ++i) v.push_back(voc(1, 5, 1, io::format("(a,i2.2)", "forme", i)));
    write_voc(v);
    ASSERT_EQ(run(), 0) << d.box.verif();
    const Lines lines = d.lines("D1_Prof.121");
    ASSERT_EQ(lines.size(), kHead.size() + 5 + 2);
    std::string first = "A5 chat :", second;
    // An item such as " forme01(1)," takes 12 characters after the 9 of "A5 chat :". Sixteen items
    // reach 201 and the seventeenth 213, the first length past 210, so the break falls after it
    // and 13 items are left for the second line.
    for (int i = 1; i <= 17; ++i) first += io::format("(a,i2.2,a)", " forme", i, "(1),");
    first.back() = ';';
    for (int i = 18; i <= 30; ++i) second += io::format("(a,i2.2,a)", " forme", i, "(1),");
    second.back() = ';';
    // The entry that reaches column 210 closes its line, with a blank after ";".
    EXPECT_EQ(lines[9], first + " ");
    EXPECT_EQ(lines[10], second);
}

TEST_F(Caldic, ASingleDistinctLineGivesTheHeadOnly) {
    // Two equal lines count as one distinct line: no class block is written, the run still ends
    // with 0, and "D1_voc." is kept, unlike after a full run.
    write_voc({voc(1, 5, 1, "chat"), voc(1, 5, 1, "chat")});
    ASSERT_EQ(run(), 0) << d.box.verif();
    EXPECT_EQ(d.lines("D1_Prof.121"), kHead);
    EXPECT_TRUE(d.box.exists(d.analysis("D1_voc.121")));
}

TEST_F(Caldic, LinesBeyondTheTableAreDropped) {
    Lines v;
    for (int i = 0; i < 10001; ++i) v.push_back(voc(1, 5, 1, io::format("(a,i5.5)", "f", i)));
    write_voc(v);
    ASSERT_EQ(run(), 0) << d.box.verif();
    const std::string console = d.box.read_file("output_from_tavelor");
    EXPECT_NE(console.find("f10000"), std::string::npos);
    EXPECT_NE(console.find("éliminé"), std::string::npos);
    const Lines lines = d.lines("D1_Prof.121");
    std::string all;
    for (const std::string& l : lines) all += l;
    // The lines are joined because the list wraps many times. The last form counted is f09998:
    // f09999 is absent from the result as well as f10000, which the console names.
    EXPECT_NE(all.find(" f09998(1)"), std::string::npos);
    EXPECT_EQ(all.find(" f09999(1)"), std::string::npos);
    EXPECT_EQ(all.find(" f10000(1)"), std::string::npos);
}

TEST_F(Caldic, Stops) {
    // Class 63 is one more than the 62 count columns in the layout of "C2_DICB.".
    write_voc({voc(63, 5, 1, "chat"), voc(1, 5, 1, "chats")});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(d.box.verif(),
              "### ARRET DU PROGRAMME ###\r\n" + cp("### D1: Erreur dans le numéro de classe...") + "\r\n");

    // No line of the dictionary has a key of 6 or more, so nothing is selected.
    d.set_d1(5, 2, 6);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(d.box.verif(),
              "### ARRET DU PROGRAMME ###\r\n" + cp("### D1: Aucun mot trouvé / DICB") + "\r\n");
    EXPECT_TRUE(d.box.exists("D1#"));

    // A missing input of an earlier step is named.
    d.box.remove(d.analysis("D1_voc.121"));
    // The minimum key is still 6, so the missing file has to be noticed before the empty
    // selection. Its marker is "SP#" instead of "D1#".
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(d.box.verif(), "### ARRET DU PROGRAMME ###\r\n### D1: Le fichier D1_voc.121 est introuvable\r\n");
    EXPECT_TRUE(d.box.exists("SP#"));
}

}  // namespace
