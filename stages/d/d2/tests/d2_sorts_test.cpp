// TRI32 and TRI64: the orders they give, their limits and "file_19".
#include <gtest/gtest.h>

#include "d2_fixtures.h"
#include "stages/common/recio.h"
#include "stages/d/d2/common.h"
#include "stages/d/d2/sorts.h"

namespace {

using d2test::D2Test;

// The sorts compare fixed columns, so the short lines of the tests are first filled with blanks to
// the width of the file.
std::vector<std::string> padded_all(const std::vector<std::string>& lines, int width) {
    std::vector<std::string> out;
    for (const std::string& l : lines) out.push_back(tvr::padded(l, width));
    return out;
}

TEST(Tri32Order, DecreasingOnTheKeyColumnsOfEachFile) {
    struct Case {
        const char* key;
        std::vector<std::string> in, out;
    };
    // Numbers are right-aligned in their columns, so the order of the text is also that of the
    // hexadecimal values: "  10" (16) comes before "   F" (15). For the words, a longer run
    // precedes the run it begins with, since a digit sorts above a blank: 5 9 5 before 5 9. The
    // runs of u.c.e. 1 and 3 stay in file order under "D2_sccr" although their classes differ;
    // under "D2_sccr2" the class decides first, and class 1 comes before class 0.
    const Case cases[] = {
        // "D2_cpl0": hexadecimal counts, then codes, both decreasing.
        {"D2_cpl0",
         {"   4  2719", "  10   FA0", "   F  4655", "   4  4655", "   A  2719"},
         {"  10   FA0", "   F  4655", "   A  2719", "   4  4655", "   4  2719"}},
        // "D2_sccr": by the words only; identical runs adjacent, in file order.
        {"D2_sccr",
         {"2   1  1  5  9", "3   2  2  5  9  5", "2   3  0  5  9", "2   4  1 7D0  1"},
         {"2   4  1 7D0  1", "3   2  2  5  9  5", "2   1  1  5  9", "2   3  0  5  9"}},
        // "D2_sccr2": by class, then by words.
        {"D2_sccr2",
         {"2   1  1  5  9", "3   2  2  5  9  5", "2   3  0  5  9", "2   4  1 7D0  1", "2   5  2  5  9"},
         {"3   2  2  5  9  5", "2   5  2  5  9", "2   4  1 7D0  1", "2   1  1  5  9", "2   3  0  5  9"}},
    };
    for (const Case& c : cases) {
        const auto target = d2::tri32_target(c.key, "121");
        ASSERT_TRUE(target) << c.key;
        EXPECT_EQ(d2::sort_decreasing(padded_all(c.in, 32), target->first, target->last),
                  padded_all(c.out, 32))
            << c.key;
    }
    // An unknown key gives no target, which Tvr_D23 turns into its stop on an unknown sort key.
    EXPECT_FALSE(d2::tri32_target("D2_sccr3", "121"));
    EXPECT_EQ(d2::tri32_target("D2_sccr", "121")->file, "D2_sccr.121");
}

// Tvr_D23 takes its sort key from "file_19", which the program before it leaves in a full chain.
// Here sort() writes it by hand, so the stage runs alone. Both "D2_sccr" and "D2_sccr2" sort the
// same file, "D2_sccr." + identifier, on different columns.
class Tri32 : public D2Test {
protected:
    int sort(const std::string& key, const std::vector<std::string>& file_lines) {
        box.write_lines("file_19", {key});
        box.write_lines(analysis("D2_sccr.121"), file_lines);
        return run("D23");
    }
};

TEST_F(Tri32, EveryLineIsWrittenBackWith32Characters) {
    ASSERT_EQ(sort("D2_sccr2", {"2   1  1  5  9", "2   2  3  5  9"}), 0) << box.verif();
    EXPECT_EQ(lines("D2_sccr.121"), padded_all({"2   2  3  5  9", "2   1  1  5  9"}, 32));
    EXPECT_TRUE(marker("D23$"));
}

TEST_F(Tri32, AnEmptyFileStaysEmpty) {
    ASSERT_EQ(sort("D2_sccr2", {}), 0) << box.verif();
    EXPECT_TRUE(lines("D2_sccr.121").empty());
}

TEST_F(Tri32, AFileOfAnyLengthIsSortedWhole) {
    std::vector<std::string> many(60000, "2   1  1  5  9");
    // The only line of class 3 is the last one read, so it reaches the front only if the whole
    // file was taken in. The count of 60001 shows that identical lines are kept, unlike in TRI64.
    many.push_back("2   2  3  5  9");
    ASSERT_EQ(sort("D2_sccr2", many), 0) << box.verif();
    const std::vector<std::string> out = lines("D2_sccr.121");
    ASSERT_EQ(out.size(), 60001u);
    EXPECT_EQ(out.front(), padded_all({"2   2  3  5  9"}, 32).front());
}

// What "file_19" may hold that names no sort: each stops with "SP#".
TEST_F(Tri32, File19MissingEmptyOrUnknownStops) {
    struct Case {
        const char* content;  // nullptr: no file
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "### D2: Le fichier file_19 est introuvable..."},
        {"", "### D2: Le fichier file_19 est vide !"},
        {"   \r\n", "### D2: Le fichier file_19 est vide !"},
        {"D2_sccr3\r\n", "### D2: Clé de tri inconnue dans file_19 : D2_sccr3"},
    };
    for (const Case& c : cases) {
        // The marker of the case before would satisfy the check below, so it goes first.
        box.remove("SP#");
        box.remove("file_19");
        if (c.content) box.write_file("file_19", c.content);
        // The file to sort is present in each case, so only "file_19" can cause the stop.
        box.write_lines(analysis("D2_sccr.121"), {"2   1  1  5  9"});
        EXPECT_EQ(run("D23"), 1);
        EXPECT_EQ(stop_message(), d2test::cp(c.message));
        EXPECT_TRUE(marker("SP#"));
        EXPECT_FALSE(marker("D23$"));
    }
}

TEST_F(Tri32, MissingFileStops) {
    box.write_lines("file_19", {"D2_sccr2"});
    EXPECT_EQ(run("D23"), 1);
    EXPECT_EQ(stop_message(), "### Fichier introuvable : " + analysis("D2_sccr.121"));
    // The key is valid here, yet a missing file to sort also ends with "SP#" and not with a marker
    // of D23.
    EXPECT_TRUE(marker("SP#"));
}

// TRI64 as Tvr_D22 and Tvr_D24 run it, on segment files written here.
class Tri64 : public D2Test {
protected:
    void SetUp() override {
        D2Test::SetUp();
        // One line already in the report shows that TRI64 adds after what is there instead of
        // starting the file again.
        box.write_lines(box.corpus_folder() + "RAPPORT", {"debut"});
    }
    // Runs TRI64 with the report left open as SSR and SSR2 leave it.
    void tri64(const std::string& key, const std::vector<std::string>& file_lines, const std::string& file) {
        box.write_lines("file_19", {key});
        box.write_lines(analysis(file), file_lines);
        // TRI64 is called directly, not through run(), so the report must be opened before it.
        // S_RAP needs the folder line and length that NOM_DOS returns, which fixes the order of
        // the calls.
        box.in_prog([&] {
            tvr::ParLine p = tvr::NOM_DOS("D2");
            tvr::S_RAP("", p.folder_line, p.corpus_len, "$", 0);
            d2::TRI64();
        });
    }
    std::vector<std::string> report() const { return box.read_lines(box.corpus_folder() + "RAPPORT"); }
};

// A line of "D2_SR": the number of words on two columns, the count on four, then the text, as in "
// 2  12 mot12 autre".
std::string sr(int words, int n, const std::string& text) {
    return tvr::padded(io::format("(i2,i4,1x,a)", words, n, text), 64);
}
// A line of "D2_SR." + identifier: the class takes two columns and leaves three for the count, as
// in " 2 3  4 le chat".
std::string src(int words, int c, int n, const std::string& text) {
    return tvr::padded(io::format("(i2,i2,i3,1x,a)", words, c, n, text), 64);
}

TEST_F(Tri64, WholeTextByDecreasingCountTwentyInTheReport) {
    std::vector<std::string> in;
    for (int i = 1; i <= 25; ++i) in.push_back(sr(2, i, "mot" + std::to_string(i) + " autre  "));
    in.push_back(sr(2, 12, "mot12 autre  "));  // the same line again: written once
    tri64("D2_sccr", in, "D2_SR");

    const std::vector<std::string> out = lines("D2_SR");
    ASSERT_EQ(out.size(), 25u);
    EXPECT_EQ(out.front(), sr(2, 25, "mot25 autre  "));
    EXPECT_EQ(out.back(), sr(2, 1, "mot1 autre  "));
    for (const std::string& l : out) EXPECT_EQ(l.size(), 64u);
    // The key for the next sort is handed over here: Tvr_D23 will read it and sort the runs by
    // class.
    EXPECT_EQ(box.read_lines("file_19"), std::vector<std::string>{"D2_sccr2"});

    const std::vector<std::string> rep = report();
    // The line "debut", two heading lines and 20 segments. The file itself keeps all 25, so the
    // report ends at the segment counted 6 times.
    ASSERT_EQ(rep.size(), 1u + 2 + 20);
    EXPECT_EQ(rep[1], " Seuls les 20 SR les plus fr\xE9quents sont retenus ici :");
    EXPECT_EQ(rep[2], "   ");
    EXPECT_EQ(rep[3], out[0]);
    EXPECT_EQ(rep.back(), out[19]);
}

TEST_F(Tri64, ClassModeGivesClassZeroFirstThenEachClassWithItsHeader) {
    // The classes are mixed and their counts out of order, and no segment has class 2, so no
    // header may appear for it.
    const std::vector<std::string> in{src(2, 3, 4, "le chat  "), src(3, 0, 9, "il y a  "),
                                      src(2, 1, 2, "mot1 mot2  "), src(2, 3, 7, "la souris  "),
                                      src(2, 1, 5, "mot3 mot4  ")};
    tri64("D2_sccr2", in, "D2_SR.121");

    // The literal with "class\xE9" is split before "es" because e is a hexadecimal digit and would
    // be read as part of the escape. Classes go up while counts go down within each: 5 before 2 in
    // class 1, 7 before 4 in class 3.
    const std::vector<std::string> expected{" * Calcul des segments r\xE9p\xE9t\xE9s par classe *",
                                            "  ",
                                            " **** SR des uce non class\xE9"
                                            "es ****",
                                            "  ",
                                            src(3, 0, 9, "il y a  "),
                                            "  ",
                                            " **** classe n\xB0  1 ****",
                                            "  ",
                                            src(2, 1, 5, "mot3 mot4  "),
                                            src(2, 1, 2, "mot1 mot2  "),
                                            "  ",
                                            " **** classe n\xB0  3 ****",
                                            "  ",
                                            src(2, 3, 7, "la souris  "),
                                            src(2, 3, 4, "le chat  ")};
    EXPECT_EQ(lines("D2_SR.121"), expected);
    // No sort follows the one by class, so the key is removed instead of replaced.
    EXPECT_FALSE(box.exists("file_19"));

    const std::vector<std::string> rep = report();
    // The report leaves out the general title and the whole block of class 0, and its class
    // headers state the limit of 20 segments.
    const std::vector<std::string> expected_report{"debut",
                                                   "  ",
                                                   " *** classe n\xB0  1 (20 SR maximum) *** ",
                                                   "  ",
                                                   src(2, 1, 5, "mot3 mot4  "),
                                                   src(2, 1, 2, "mot1 mot2  "),
                                                   "  ",
                                                   " *** classe n\xB0  3 (20 SR maximum) *** ",
                                                   "  ",
                                                   src(2, 3, 7, "la souris  "),
                                                   src(2, 3, 4, "le chat  ")};
    EXPECT_EQ(rep, expected_report);
}

TEST_F(Tri64, AFileOfAnyLengthIsSortedWhole) {
    // The 30000 identical lines come out as one, and the last line read, with the higher count,
    // comes first.
    std::vector<std::string> in(30000, sr(2, 4, "le chat  "));
    in.push_back(sr(2, 9, "la souris  "));
    tri64("D2_sccr", in, "D2_SR");
    EXPECT_EQ(lines("D2_SR"), (std::vector<std::string>{sr(2, 9, "la souris  "), sr(2, 4, "le chat  ")}));
}

}  // namespace
