// Tvr_C2 as a stage, and its files read the way the viewer and the editor
// read them: by byte offsets and fixed columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "c2_fixtures.h"
#include "stages/common/recio.h"

namespace {

using namespace c2test;

// A file as a reader in text mode sees it: CR LF read as LF.
std::string text_mode(std::string bytes) {
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
    return bytes;
}

struct FormRow {
    std::string form;  // columns 42-59
    std::string khi2;  // columns 26-33
    std::string effectif;
};
using ClassRows = std::vector<std::vector<FormRow>>;

// The summary of the editor: four lines, then for each class the line
// holding "Classe n°", two characters, 240 more, and entries of 69
// characters from column 4 of a form line to column 3 of the next.
ClassRows read_as_summary(const std::string& t, int& classes, std::string& classified) {
    std::size_t p = 0;
    for (int lf = 0; lf < 3; ++lf) p = t.find('\n', p) + 1;
    classes = std::stoi(t.substr(p + 40, 2));
    EXPECT_EQ(t[p + 42], '\n');
    const std::size_t line5 = p + 43;
    classified = t.substr(line5 + 37, 4);
    ClassRows rows;
    p = line5;
    const std::string title = cp("Classe n°");
    while (true) {
        const std::size_t at = t.find(title, p);
        if (at == std::string::npos) break;
        p = t.find('\n', at) + 1;
        if (t[p + 1] != '-') break;
        p += 2 + 240;
        std::vector<FormRow> list;
        while (p + 69 <= t.size()) {
            const std::string e = t.substr(p, 69);
            list.push_back({e.substr(38, 18), e.substr(22, 8), e.substr(4, 4)});
            p += 69;
            if (e[68] == '\n') break;
        }
        rows.push_back(list);
    }
    return rows;
}

// The factor map: line 4's class count, then per section the "=" of the
// title line, the dash line, 214 characters and entries of 69.
ClassRows read_as_factor_map(const std::string& t) {
    std::size_t p = 0;
    for (int lf = 0; lf < 3; ++lf) p = t.find('\n', p) + 1;
    int n = std::stoi(t.substr(p + 40, 2));
    p += 42;
    ClassRows rows;
    while (n > 0 && p < t.size()) {
        p = t.find('\n', p) + 1;
        const std::size_t mark = t.find_first_of("-=", p);
        if (mark == std::string::npos) break;
        p = t.find('\n', mark) + 1;
        p = t.find('\n', p) + 1;
        if (t[mark] == '-') p = t.find('\n', p) + 1;
        p += 214;
        std::vector<FormRow> list;
        while (p + 69 <= t.size()) {
            const std::string e = t.substr(p, 69);
            list.push_back({e.substr(38, 18), e.substr(22, 8), e.substr(4, 4)});
            p += 69;
            if (e[68] == '\n') {
                --n;
                break;
            }
        }
        rows.push_back(list);
    }
    return rows;
}

// The rows by their columns, block by block.
ClassRows read_by_columns(const std::vector<std::string>& lines) {
    ClassRows rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() < 2 || lines[i][1] != '-' || i == 0 || lines[i - 1].compare(0, 7, " Classe") != 0)
            continue;
        std::vector<FormRow> list;
        for (std::size_t j = i + 7; j < lines.size() && lines[j].size() == 68; ++j)
            list.push_back({lines[j].substr(41, 18), lines[j].substr(25, 8), lines[j].substr(7, 4)});
        rows.push_back(list);
    }
    return rows;
}

bool same(const ClassRows& a, const ClassRows& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t c = 0; c < a.size(); ++c) {
        if (a[c].size() != b[c].size()) return false;
        for (std::size_t r = 0; r < a[c].size(); ++r)
            if (a[c][r].form != b[c][r].form || a[c][r].khi2 != b[c][r].khi2 ||
                a[c][r].effectif != b[c][r].effectif)
                return false;
    }
    return true;
}

class Stage : public ::testing::Test {
protected:
    C2Box c2;
};

TEST_F(Stage, WithoutAC1LineOnlyTheSuccessIsWritten) {
    std::vector<std::string> par = c2.box.read_lines("TVR_PAR");
    par.erase(std::remove_if(par.begin(), par.end(),
                             [](const std::string& l) { return l.compare(0, 2, "C1") == 0; }),
              par.end());
    c2.box.write_lines("TVR_PAR", par);
    ASSERT_EQ(c2.run_stage(), 0);
    EXPECT_EQ(c2.box.verif(), "noproblem$\r\n");
    EXPECT_TRUE(c2.box.exists("C2$"));
    EXPECT_FALSE(c2.box.exists(c2.analysis("C2_PROFp.")));
}

// A classification: profiles, tables, the dictionary sorted by class; no
// ascending classification, so "C_Dendro." stays Tvr_C1's.
TEST_F(Stage, Classification) {
    c2.set_c1(0, "121");
    c2.set_c2("   0", 1, 3);
    c2.write_inputs(blocks(4, 30, 8), "121");
    c2.box.write_file(c2.analysis("B2_nuce.1"), io::format_records("(20I4)", 120));
    c2.write_trace({C2Box::c1x_line("121", 4), C2Box::c1y_line(120, 120)});
    c2.box.write_lines(c2.analysis("C_Dendro.121"), {"de Tvr_C1"});
    ASSERT_EQ(c2.run_stage(), 0) << c2.box.verif();
    EXPECT_TRUE(c2.box.exists("C2$"));
    for (const char* name :
         {"C2_PROFp.121", "C2_ANTIP.121", "C2_rprof.121", "C2_CATG.121", "C2_TUCE.121", "C2_TUCI.121"})
        EXPECT_TRUE(c2.box.exists(c2.analysis(name))) << name;
    EXPECT_FALSE(c2.box.exists(c2.analysis("C2_rcdh.121")));
    EXPECT_EQ(c2.lines("C_Dendro.121"), std::vector<std::string>{"de Tvr_C1"});
    // C11 from "B2_nuce.1": 120 / 20 + 1, raised to 10; C21 from "$C1y": 2.
    const std::string report = c2.box.read_file(c2.box.corpus_folder() + "RAPPORT");
    EXPECT_NE(report.find(io::format("(a,F12.2)", cp(" Chi2 minimum pour la sélection d'un mot     :"), 2.f)),
              std::string::npos);
    // Sorted: the forms of class A first, their level digits descending.
    const std::vector<std::string> d = c2.lines("C2_DICB.121");
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d[0][9], 'A');
    char previous = '9' + 1;
    for (const std::string& l : d) {
        if (l[9] != 'A') break;
        EXPECT_LE(l[10], previous);
        previous = l[10];
    }
    EXPECT_EQ(d.back()[8], 's');
    for (const std::string& l : d) EXPECT_EQ(l.size(), 34u + 4 * 5);
}

// A cross-sort on a variable: the classes are also classified, and the
// names of Tvr_C1 label the tree.
TEST_F(Stage, CrossSort) {
    c2.set_c1(0, "$var_");
    c2.set_c2("   0", 2, 3);
    c2.write_inputs(blocks(3, 30, 8), "$var_");
    c2.write_nom("$var_", {"*var_1", "*var_2", "*var_3"});
    c2.write_trace({C2Box::c1x_line("$var_", 3), C2Box::c1y_line(90, 90)});
    ASSERT_EQ(c2.run_stage(), 0) << c2.box.verif();
    EXPECT_FALSE(c2.box.exists(c2.analysis("C1_NOM.$var_")));
    const std::vector<std::string> d = c2.lines("C_Dendro.$var_");
    ASSERT_EQ(d.size(), 10u);
    std::vector<std::string> leaves;
    for (std::size_t i = 4; i < 9; ++i)
        if (d[i][1] == '*') leaves.push_back(d[i].substr(1, 6));
    std::sort(leaves.begin(), leaves.end());
    EXPECT_EQ(leaves, (std::vector<std::string>{"*var_1", "*var_2", "*var_3"}));
    // A cross-sort has no keys table.
    EXPECT_EQ(c2.box.read_file(c2.analysis("C2_CATG.$var_")), "");
}

TEST_F(Stage, ProfilesReadTheSameByOffsetsAndByColumns) {
    c2.set_c1(12, "121");
    c2.set_c2(" 3.0", 1, 3);
    Inputs in = blocks(4, 30, 8);
    // Class 2 falls below the minimum of 12 u.c.e.: no block.
    int kept = 0;
    for (Uce& u : in.uces)
        if (u.cls == 2 && ++kept > 10) u.cls = 0;
    c2.write_inputs(in, "121");
    c2.write_trace({C2Box::c1x_line("121", 4)});
    ASSERT_EQ(c2.run_stage(), 0) << c2.box.verif();
    const std::string t = text_mode(c2.box.read_file(c2.analysis("C2_PROFp.121")));
    int classes = 0;
    std::string classified;
    const ClassRows summary = read_as_summary(t, classes, classified);
    EXPECT_EQ(classes, 4);  // the highest class number
    EXPECT_EQ(classified, " 100");
    const ClassRows by_columns = read_by_columns(c2.lines("C2_PROFp.121"));
    ASSERT_EQ(by_columns.size(), 3u);
    for (const auto& list : by_columns) EXPECT_GE(list.size(), 8u);
    EXPECT_TRUE(same(summary, by_columns));
    EXPECT_TRUE(same(read_as_factor_map(t), by_columns));
    // The blocks are those of classes 1, 3 and 4, by their title lines.
    std::vector<std::string> numbers;
    for (const std::string& l : c2.lines("C2_PROFp.121"))
        if (l.compare(0, 7, " Classe") == 0) numbers.push_back(l.substr(10, 3));
    EXPECT_EQ(numbers, (std::vector<std::string>{"  1", "  3", "  4"}));
    // The viewer's treatment list: characters 11-12 and 21-24 of "C2_TUCE."
    // line 1.
    const std::string tuce = c2.lines("C2_TUCE.121")[0];
    EXPECT_EQ(tuce.substr(10, 2), " 4");
    EXPECT_EQ(tuce.substr(20, 4), " 120");
}

}  // namespace
