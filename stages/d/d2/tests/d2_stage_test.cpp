// The four programs in a row on a small corpus whose fixed expressions recur
// in two classes: the segments of the whole text, by class, by u.c.e., the
// report, the work files, the hand-over through "file_19".
#include <gtest/gtest.h>

#include <algorithm>

#include "d2_fixtures.h"
#include "stages/common/datetime.h"
#include "stages/common/recio.h"

namespace {

using d2test::D2Test;
using d2test::Phrase;
using d2test::Uci;

// Words 1-6: le chat noir, pomme de terre; the others fill the phrases,
// each filler word used once so that no couple around an expression recurs.
// u.c.e. 1-20 (class 1): ... le chat noir ...
// u.c.e. 21-40 (class 2): ... pomme de terre ..., and 21-25 also le chat noir
// u.c.e. 41-45 (no class): pomme de terre
// u.c.e. 46-50 (no class): fillers only, no segment
// u.c.e. 51-52 (no class): le chat noir
// Five u.c.e. a u.c.i., the last u.c.i. holding 51-52.
class D2Chain : public D2Test {
protected:
    void SetUp() override {
        D2Test::SetUp();
        std::vector<std::string> words{"le", "chat", "noir", "pomme", "de", "terre"};
        for (int i = 7; i <= 400; ++i) words.push_back("mot" + std::to_string(i));
        write_dicb(words);

        int filler = 7;
        auto around = [&](int uce, std::vector<int> expr) {
            std::vector<int> w{filler++};
            w.insert(w.end(), expr.begin(), expr.end());
            w.push_back(filler++);
            return Phrase{uce, w};
        };
        const std::vector<int> chat{1, 2, 3}, pomme{4, 5, 6};
        std::vector<Phrase> p;
        std::map<int, std::pair<int, int>> classes;
        for (int u = 1; u <= 20; ++u) {
            p.push_back(around(u, chat));
            classes[u] = {1, 1};
        }
        for (int u = 21; u <= 40; ++u) {
            p.push_back(around(u, pomme));
            if (u <= 25) p.push_back(around(u, chat));
            classes[u] = {2, 2};
        }
        for (int u = 41; u <= 45; ++u) p.push_back(around(u, pomme));
        for (int u = 46; u <= 50; ++u) p.push_back({u, {filler++, filler++, filler++}});
        for (int u = 51; u <= 52; ++u) p.push_back(around(u, chat));
        write_couples(p);
        write_tuce(classes);
        std::vector<Uci> ucis;
        for (int k = 1; k <= 11; ++k)
            ucis.push_back({5 * (k - 1) + 1, std::to_string(k) + "  *src_" + std::to_string(k)});
        write_let(ucis);
        set_d21(4);
        box.write_lines(box.corpus_folder() + "RAPPORT", {"debut"});
    }

    std::vector<std::string> trimmed(const std::string& name) const {
        std::vector<std::string> out;
        for (const std::string& l : lines(name)) out.emplace_back(io::trim_right(l));
        return out;
    }
};

const std::vector<std::string> kWholeText{" 3  27 le chat noir", " 3  25 pomme de terre"};

const std::vector<std::string> kByClass{
    " * Calcul des segments r\xE9p\xE9t\xE9s par classe *",
    "",
    " **** SR des uce non class\xE9"
    "es ****",
    "",
    " 3 0  5 pomme de terre",  // le chat noir, twice without class, is under the minimum 4
    "",
    " **** classe n\xB0  1 ****",
    "",
    " 3 1 20 le chat noir",
    "",
    " **** classe n\xB0  2 ****",
    "",
    " 3 2 20 pomme de terre",
    " 3 2  5 le chat noir"};

void check_results(const std::vector<std::string>& sr, const std::vector<std::string>& by_class) {
    EXPECT_EQ(sr, kWholeText);
    EXPECT_EQ(by_class, kByClass);
}

TEST_F(D2Chain, FixedExpressionsOfTwoClassesAreCountedOverTheTextAndByClass) {
    ASSERT_EQ(run("D21"), 0) << box.verif();
    EXPECT_EQ(box.read_lines("file_19"), std::vector<std::string>{"D2_sccr"});
    ASSERT_EQ(run("D22"), 0) << box.verif();
    EXPECT_EQ(box.read_lines("file_19"), std::vector<std::string>{"D2_sccr2"});
    EXPECT_FALSE(marker("D21$"));
    ASSERT_EQ(run("D23"), 0) << box.verif();
    EXPECT_FALSE(marker("D22$"));
    ASSERT_EQ(run("D24"), 0) << box.verif();
    EXPECT_FALSE(marker("D23$"));
    EXPECT_TRUE(marker("D24$"));

    check_results(trimmed("D2_SR"), trimmed("D2_SR.121"));
    for (const std::string& l : lines("D2_SR")) EXPECT_EQ(l.size(), 64u);

    // The work files are gone; the results stay.
    for (const char* gone : {"D2_cple", "D2_cpl0", "D2_sccr.121", "D2_sccrm.121"})
        EXPECT_FALSE(box.exists(analysis(gone))) << gone;
    EXPECT_FALSE(box.exists("file_19"));
    for (const char* kept : {"D2_DICBC", "D2_SR", "D2_SR.121", "D2_SCM.121"})
        EXPECT_TRUE(box.exists(analysis(kept))) << kept;

    // Runs under the starred line of their own u.c.i.: u.c.i. 10 has none,
    // so its line is followed at once by that of u.c.i. 11.
    const std::vector<std::string> scm = trimmed("D2_SCM.121");
    ASSERT_GE(scm.size(), 6u);
    EXPECT_EQ(scm[0], "**** *1  *src_1");
    EXPECT_EQ(scm[1], "   1 1 le chat noir");
    const std::vector<std::string> tail(scm.end() - 4, scm.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"**** *10  *src_10", "**** *11  *src_11", "  51 0 le chat noir",
                                              "  52 0 le chat noir"}));
    const auto u25 = std::find(scm.begin(), scm.end(), "**** *5  *src_5");
    ASSERT_NE(u25, scm.end());
    EXPECT_EQ(*(u25 + 1), "  21 2 pomme de terre");
    EXPECT_EQ(*(u25 + 2), "  21 2 le chat noir");

    // The report: the whole-text section, then the classes (not class 0).
    const std::vector<std::string> report = box.read_lines(box.corpus_folder() + "RAPPORT");
    const auto title =
        std::find(report.begin(), report.end(), " D2: Calcul des \"segments r\xE9p\xE9t\xE9s\"");
    ASSERT_NE(title, report.end());
    EXPECT_EQ(*(title + 3), " Seuls les 20 SR les plus fr\xE9quents sont retenus ici :");
    EXPECT_EQ(io::trim_right(*(title + 5)), kWholeText[0]);
    EXPECT_EQ(io::trim_right(*(title + 6)), kWholeText[1]);
    const auto by_class =
        std::find(report.begin(), report.end(), " D2: Calcul des \"segments r\xE9p\xE9t\xE9s\" par classe");
    ASSERT_NE(by_class, report.end());
    std::vector<std::string> blocks;
    for (auto it = by_class + 3; it != report.end(); ++it) blocks.emplace_back(io::trim_right(*it));
    EXPECT_EQ(blocks, (std::vector<std::string>{"", " *** classe n\xB0  1 (20 SR maximum) ***", "",
                                                " 3 1 20 le chat noir", "",
                                                " *** classe n\xB0  2 (20 SR maximum) ***", "",
                                                " 3 2 20 pomme de terre", " 3 2  5 le chat noir"}));

    const std::string trace = box.read_file("TVR_t_essai.pl");
    EXPECT_NE(trace.find(d2test::cp("$D26     2  Nombre de Segments Répétés :")), std::string::npos);
    EXPECT_NE(trace.find(d2test::cp("$D27     4  Nombre de Segments classés :")), std::string::npos);
}

// More couples listed than the table holds: a sample, drawn from a seed
// that the corpus fixes, so two runs at different times give the same
// files, and both sections of the report give its rate.
TEST_F(D2Chain, ASampleGivesTheSameFilesTwiceAndTheReportSaysSo) {
    std::vector<Phrase> p;
    for (int u = 1; u <= 400; ++u) p.push_back({u, {1 + u % 7, 2 + u % 5, 3 + u % 3, 1 + u % 4}});
    write_couples_listed(p, 200000);  // 50 % of the couples
    const char* const files[] = {"D2_DICBC", "D2_SR", "D2_SR.121", "D2_SCM.121"};
    std::vector<std::string> first;
    for (int second : {7, 41}) {
        io::set_fixed_now(io::DateTime{{12, 3, 2026}, {14, 3, second}});
        for (const char* code : {"D21", "D22", "D23", "D24"}) ASSERT_EQ(run(code), 0) << code << box.verif();
        io::set_fixed_now(std::nullopt);
        std::vector<std::string> now;
        for (const char* f : files) now.push_back(box.read_file(analysis(f)));
        if (first.empty())
            first = now;
        else
            EXPECT_EQ(now, first);
    }
    EXPECT_FALSE(first[1].empty());

    const std::vector<std::string> report = box.read_lines(box.corpus_folder() + "RAPPORT");
    // The share of the couples kept, near the half asked.
    const auto title =
        std::find(report.begin(), report.end(), " D2: Calcul des \"segments r\xE9p\xE9t\xE9s\"");
    ASSERT_NE(title, report.end());
    const std::string rate = *(title + 3);
    const std::string head = d2test::cp(" Segments comptés sur un échantillon de ");
    ASSERT_EQ(rate.substr(0, head.size()), head);
    ASSERT_GT(rate.size(), head.size() + 14);
    EXPECT_EQ(rate.substr(rate.size() - 14), " % des couples");
    const int percent = std::stoi(rate.substr(head.size()));
    EXPECT_GE(percent, 35);
    EXPECT_LE(percent, 65);
    EXPECT_EQ(std::count(report.begin(), report.end(), rate), 4);  // two sections, two runs
}

// The four built programs, as the runner starts them.
TEST_F(D2Chain, TheFourProgramsRunInARow) {
    for (const char* program : {"Tvr_D21", "Tvr_D22", "Tvr_D23", "Tvr_D24"}) {
        const tvr::testing::ProgramRun r = box.run_program(program);
        ASSERT_EQ(r.status, 0) << program << r.output << box.verif();
        EXPECT_EQ(box.verif(), "noproblem$\r\n");
    }
    EXPECT_TRUE(marker("D24$"));
    check_results(trimmed("D2_SR"), trimmed("D2_SR.121"));
}

TEST_F(D2Chain, BlankIdentifierEndsEachProgramWithoutWriting) {
    set_c12("");
    for (const char* stage : {"D21", "D22", "D23", "D24"}) EXPECT_EQ(run(stage), 0) << stage << box.verif();
    EXPECT_TRUE(marker("D24$"));
    for (const char* none : {"D2_cple", "D2_cpl0", "D2_SR", "D2_SR.", "D2_SCM."})
        EXPECT_FALSE(box.exists(analysis(none))) << none;
    EXPECT_EQ(box.read_lines(box.corpus_folder() + "RAPPORT"), std::vector<std::string>{"debut"});
}

TEST_F(D2Chain, EmptyD1LetStopsTvrD24) {
    for (const char* stage : {"D21", "D22", "D23"}) ASSERT_EQ(run(stage), 0) << stage << box.verif();
    box.write_file(analysis("D1_let.121"), "");
    EXPECT_EQ(run("D24"), 1);
    EXPECT_EQ(stop_message(), "### D24: D1_let.suf est vide ");
    EXPECT_TRUE(marker("D24#"));
}

TEST_F(D2Chain, MissingInputsStopWithTheirMessages) {
    struct Case {
        const char* stage;
        const char* missing;
        const char* message;
        const char* marker;
    };
    const Case cases[] = {
        {"D21", "B1_cple", "### D21: B1_cple n'existe pas", "D21#"},
        {"D22", "D2_sccr.121", "### D22: Le fichier D2_sccr est introuvable", "D22#"},
        {"D24", "D2_sccr.121", "### D24: D2_sccr est introuvable ", "D24#"},
        {"D24", "D1_let.121", "### D24: D1_let.suf est introuvable ", "D24#"},
    };
    for (const Case& c : cases) {
        box.remove(c.marker);
        box.write_lines("file_19", {std::string(c.stage) == "D24" ? "D2_sccr2" : "D2_sccr"});
        box.write_lines(analysis("D2_sccr.121"), {"3   1  1  1  2  3"});
        box.write_lines(analysis("D2_sccrm.121"), {"3   1  1  1  2  3"});
        box.remove(analysis(c.missing));
        EXPECT_EQ(run(c.stage), 1) << c.stage;
        EXPECT_EQ(stop_message(), c.message);
        EXPECT_TRUE(marker(c.marker)) << c.marker;
        SetUp();
    }
}

}  // namespace
