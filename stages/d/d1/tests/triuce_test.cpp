// TRIUCE: the u.c.e. of each class file ranked by decreasing chi2 into the
// report, continuation lines joined.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "d1_fixtures.h"
#include "stages/common/recio.h"
#include "stages/common/uce_records.h"
#include "stages/d/d1/report.h"

namespace {

using d1test::cp;
using Lines = std::vector<std::string>;

struct Unit {
    int uce;
    int score;
    std::string text;
};

class Triuce : public ::testing::Test {
protected:
    d1test::D1Box d;

    // A class file as MUCE writes it: its five head lines, then a u.c.i.
    // header before every third u.c.e.
    void write_class_file(int cls, const std::vector<Unit>& units) {
        const int unit = 90;
        io::open(unit, d.analysis(d1::class_file_name(cls, "121")), io::Status::Replace);
        io::write(unit, "(a)", " Date de l'analyse :12/ 3/26");
        io::write(unit, "(a,a)", " Nom du dossier :", d.box.analysis_folder());
        io::write_list(unit, "Suffixe de l'analyse : ", tvr::padded("121", 30));
        io::write_list(unit, "Clé sélectionnée : ", std::string(1, d1::kClassLetters[cls - 1]));
        io::write_list(unit, " ");
        int n = 0;
        for (const Unit& u : units) {
            if (n++ % 3 == 0) io::write(unit, "(a)", io::format("(i4,a)", n, " *37  *sexe_f"));
            tvr::write_uce_record(unit, tvr::UceLayout::Class, u.uce, 0, u.score, u.text);
        }
        io::close(unit);
    }
    int run() { return d.box.run_in_process(tvr::stage_info("D1"), d1::TRIUCE); }
    Lines section() {
        const Lines report = d.report_lines();
        const auto title = std::find(report.begin(), report.end(), " D1: Tri des uce par classe");
        EXPECT_NE(title, report.end());
        return title == report.end() ? Lines{} : Lines(title + 3, report.end());
    }
};

TEST_F(Triuce, HighestChi2FirstTiesInFileOrder) {
    std::string long_text;
    while (long_text.size() < 6000) long_text += " mot";
    // A record of exactly one line's width: a blank continuation line
    // closes it, so that the report's reader does not take the next record
    // as its continuation.
    const std::string full_text = " " + std::string(4990, 'x');
    write_class_file(
        1, {{1, 12, " un"}, {2, 9, " deux"}, {3, 30, " trois"}, {4, 12, long_text}, {5, 1234, " cinq"}});
    write_class_file(2, {{7, 4, " sept"}, {8, 2, full_text}});
    ASSERT_EQ(run(), 0) << d.box.verif();
    const std::string long_record = "   4  12 " + long_text;
    const std::string full_record = "   8   2 " + full_text;
    ASSERT_EQ(full_record.size(), 5000u);
    EXPECT_EQ(section(), (Lines{"  ", cp(" Clé sélectionnée : A"), "   5 999  cinq", "   3  30  trois",
                                "   1  12  un", long_record.substr(0, 5000), long_record.substr(5000),
                                "   2   9  deux", "  ", cp(" Clé sélectionnée : B"), "   7   4  sept", full_record,
                                " "}));
}

TEST_F(Triuce, AtMostTwentyLinesAClassWhateverItsSize) {
    // The two last head lines are sorted with the u.c.e.: the letter line
    // comes first, the blank line last (and is never written).
    for (int count : {25, 999, 1000, 5000}) {
        SCOPED_TRACE(count);
        d.box.remove(d.box.corpus_folder() + "RAPPORT");
        std::vector<Unit> units;
        for (int i = 1; i <= count; ++i) units.push_back({i, i % 50, " texte"});
        write_class_file(3, units);
        ASSERT_EQ(run(), 0) << d.box.verif();
        EXPECT_EQ(section().size(), 1u + 20u);
    }
}

TEST_F(Triuce, FiveThousandLinesGiveTheTwentyBestInOrder) {
    // Scores spread over the whole file, the best ones near its end, ties
    // across the file: the 20 best by decreasing score, ties in file order.
    std::vector<Unit> units;
    for (int i = 1; i <= 5000; ++i) units.push_back({i, (i * 37) % 997, " u" + std::to_string(i)});
    write_class_file(2, units);
    ASSERT_EQ(run(), 0) << d.box.verif();

    std::vector<Unit> expected = units;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Unit& a, const Unit& b) { return a.score > b.score; });
    // The letter line takes the first of the 20 places.
    Lines wanted{"  ", cp(" Clé sélectionnée : B")};
    for (int i = 0; i < 19; ++i)
        wanted.push_back(io::format("(i4,i4,a)", expected[i].uce, expected[i].score, " " + expected[i].text));
    EXPECT_EQ(section(), wanted);
}

TEST_F(Triuce, AClassFileShorterThanItsHeadStops) {
    d.box.write_lines(d.analysis("D1_UCE=a.121"), {" Date de l'analyse :12/ 3/26", " Nom du dossier :"});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(d.box.verif(), "### ARRET DU PROGRAMME ###\r\n### D1: Erreur dans le fichier UCE\r\n");
}

}  // namespace
