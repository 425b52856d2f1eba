// The lines of the segment files and the starred lines of "D2_SCM.".
#include <gtest/gtest.h>

#include "d2_fixtures.h"
#include "stages/common/recio.h"
#include "stages/d/d2/segments.h"

namespace {

using d2test::D2Test;
using d2test::Phrase;

std::vector<std::string> word_table() {
    std::vector<std::string> w(1, std::string(20, ' '));
    for (const char* t : {"le", "chat", "abcdefghijklmnopqrst", "noir"}) w.push_back(tvr::padded(t, 20));
    return w;
}

TEST(SegmentLines, WordsSeparatedByOneBlankAndCountsClampedToTheirColumns) {
    struct Case {
        const char* field;
        int n;
        const char* sr;   // "D2_SR" line
        const char* sr2;  // "D2_SR." line, class 7
    };
    const Case cases[] = {
        {"  1  2", 5, " 2   5 le chat  ", " 2 7  5 le chat  "},
        {"  1  2  4", 12, " 3  12 le chat noir  ", " 3 7 12 le chat noir  "},
        {"  3  4", 2, " 2   2 abcdefghijklmnopqrst noir  ", " 2 7  2 abcdefghijklmnopqrst noir  "},
        // Word numbers 0 and 2001 are left out of the text, still counted in m.
        {"  1  07D1  2", 3, " 4   3 le chat  ", " 4 7  3 le chat  "},
        {"", 4, " 0   4  ", " 0 7  4  "},
        // Counts too wide for their columns: the largest that fits.
        {"  1  2", 12345, " 29999 le chat  ", " 2 7999 le chat  "},
        {"  1  2", 1000, " 21000 le chat  ", " 2 7999 le chat  "},
        // A word beyond the table is a blank text: the next word takes its
        // place. Hexadecimal digits in either case, blanks anywhere.
        {"  1  a  2", 5, " 3   5 le chat  ", " 3 7  5 le chat  "},
        {"  1  A 2 ", 5, " 3   5 le chat  ", " 3 7  5 le chat  "},
    };
    const std::vector<std::string> words = word_table();
    for (const Case& c : cases) {
        EXPECT_EQ(d2::ECRIT_SR(c.field, c.n, words), c.sr) << c.field;
        EXPECT_EQ(d2::ECRIT_SR2(c.field, 7, c.n, words), c.sr2) << c.field;
    }
    EXPECT_EQ(d2::ECRIT_SCM("  1  2", 3, 512, words), " 512 3 le chat  ");
    // A u.c.e. number too wide for its columns prints as the layout prints it.
    EXPECT_EQ(d2::ECRIT_SCM("  1  2", 3, 10000, words), "**** 3 le chat  ");
    // Word texts of any length are taken as 20 columns.
    const std::vector<std::string> short_words{"", "le", "chat"};
    EXPECT_EQ(d2::ECRIT_SR("  1  2", 5, short_words), " 2   5 le chat  ");
}

// A word field that is not hexadecimal stops as the layout stops on it.
TEST(SegmentLines, AWordFieldThatIsNoNumberStops) {
    const std::vector<std::string> words = word_table();
    EXPECT_THROW(d2::ECRIT_SR("  1  x", 5, words), StageStop);
}

// Each run comes under the starred line of the u.c.i. that holds its u.c.e.,
// also after a u.c.i. without any run.
TEST(ScmHeaders, EachRunUnderItsOwnUci) {
    const std::vector<d2::LetLine> lets{{1, " *1 *a"}, {5, " *2 *b"}, {9, " *3 *c"}, {14, " *4 *d"}};
    std::size_t next = 0;
    auto headers = [&](int uce) {
        std::vector<std::string> h = d2::headers_before(lets, next, uce);
        for (std::string& s : h) s = std::string(io::trim_right(s));
        return h;
    };
    EXPECT_EQ(headers(2), std::vector<std::string>{"**** *1 *a"});
    EXPECT_TRUE(headers(3).empty());
    EXPECT_EQ(headers(10), (std::vector<std::string>{"**** *2 *b", "**** *3 *c"}));
    EXPECT_TRUE(headers(13).empty());
    EXPECT_EQ(headers(14), std::vector<std::string>{"**** *4 *d"});
    EXPECT_TRUE(headers(30).empty());
}

// The minimum of a class: a segment twice in class 2 and five times in
// class 4 gives one line with D21 = 3 and two with D21 = 0.
TEST_F(D2Test, MinimumNumberOfOccurrencesWithinAClass) {
    write_dicb(30);
    std::vector<Phrase> p;
    std::map<int, std::pair<int, int>> classes;
    for (int u = 1; u <= 7; ++u) {
        p.push_back({u, {1, 2, 3}});
        const int c = u <= 2 ? 2 : 4;
        classes[u] = {c, c};
    }
    write_tuce(classes);
    write_let({{1, "1 *a"}});
    for (int d21 : {3, 0}) {
        set_d21(d21);
        write_couples(p);
        for (const char* stage : {"D21", "D22", "D23", "D24"})
            ASSERT_EQ(run(stage), 0) << stage << box.verif();
        std::vector<std::string> segs;
        for (const std::string& l : lines("D2_SR.121"))
            if (l.size() > 1 && l[1] != ' ' && l[1] != '*') segs.push_back(l);
        const std::vector<std::string> expected =
            d21 == 3 ? std::vector<std::string>{tvr::padded(" 3 4  5 mot1 mot2 mot3", 64)}
                     : std::vector<std::string>{tvr::padded(" 3 2  2 mot1 mot2 mot3", 64),
                                                tvr::padded(" 3 4  5 mot1 mot2 mot3", 64)};
        EXPECT_EQ(segs, expected) << d21;
    }
}

// The two segment files that Tvr_D24 reads hold one line per segment that
// Tvr_D21 counted in the trace: emptied, or short of a line (a disk that was
// full, a file of another run), they are named with the trace.
TEST_F(D2Test, SegmentFilesShortOfTheTracedCountStopD24) {
    write_dicb(30);
    std::vector<Phrase> p;
    std::map<int, std::pair<int, int>> classes;
    for (int u = 1; u <= 7; ++u) {
        p.push_back({u, {1, 2, 3}});
        classes[u] = {u <= 2 ? 2 : 4, u <= 2 ? 2 : 4};
    }
    write_tuce(classes);
    write_let({{1, "1 *a"}});
    set_d21(0);
    write_couples(p);
    for (const char* stage : {"D21", "D22", "D23"}) ASSERT_EQ(run(stage), 0) << stage << box.verif();
    const std::vector<std::string> sccr = lines("D2_sccr.121"), sccrm = lines("D2_sccrm.121");
    ASSERT_EQ(sccr.size(), sccrm.size());
    ASSERT_GT(sccr.size(), 1u);
    const std::string runs = std::to_string(sccr.size());
    struct Case {
        const char* what;
        const char* file;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"D2_sccrm emptied", "D2_sccrm.121", {}},
        {"D2_sccr short of its last line", "D2_sccr.121", {sccr.begin(), sccr.end() - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.write_lines(analysis("D2_sccr.121"), sccr);
        box.write_lines(analysis("D2_sccrm.121"), sccrm);
        box.write_lines(analysis(c.file), c.lines);
        box.remove("D24#");
        EXPECT_EQ(run("D24"), 1);
        const std::string expected = "### Fichiers de deux analyses différentes : " + analysis(c.file) + " (" +
                                     std::to_string(c.lines.size()) + " segments) et " + box.path("TVR_t_essai.pl") +
                                     " (Tvr_D21 y a compté " + runs + " segments)";
        EXPECT_EQ(stop_message(), d2test::cp(expected.c_str()));
        EXPECT_TRUE(box.exists("D24#"));
    }
}

}  // namespace
