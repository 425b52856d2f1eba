// Tvr_D1 as a program on the small corpus of the fixtures, for a double
// classification ("121") and a cross-sort ("$topic_").
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "d1_fixtures.h"
#include "stages/common/uce_records.h"

namespace {

using d1test::cp;
using Lines = std::vector<std::string>;

class D1Program : public ::testing::TestWithParam<const char*> {};

// Runs the built program once and checks how its routines fit together, through the corpus file,
// "D1_Prof.", the report sections and the console. Both suffixes must give the same contents.
TEST_P(D1Program, WritesEveryFileAndReportSection) {
    const std::string suffix = GetParam();
    d1test::D1Box d(suffix);
    d.write_small_corpus();
    // Markers present before the run: the program has to remove them and leave its own "D1$".
    for (const char* marker : {"lancement$", "C2$", "C3$"}) d.box.write_file(marker, "");
    const auto run = d.box.run_program("Tvr_D1", {}, {{"TAVELOR_FIXED_TIME", "2026-03-12 14:03:07"}});
    // A program that is not built gives the status -1, which skips the test instead of failing it.
    if (run.status == -1) GTEST_SKIP() << "Tvr_D1 is not built";
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(d.box.verif(), "noproblem$\r\n");
    EXPECT_TRUE(d.box.exists("D1$"));
    for (const char* marker : {"lancement$", "C2$", "C3$"}) EXPECT_FALSE(d.box.exists(marker)) << marker;

    // The corpus file, read back through the shared reader.
    std::ifstream in(d.analysis("D1_UCE." + suffix), std::ios::binary);
    tvr::UceRecordReader reader(in, tvr::UceLayout::Corpus);
    Lines records;
    for (tvr::UceRecord r; reader.next(r);) records.push_back(r.line);
    // U.c.e. 2 gets class 0 and score 0 because its two classes differ (1 and 2), so it has no
    // marks. U.c.e. 4 is left out, as it is absent from "C2_TUCE.". U.c.e. 5 keeps class 2 without
    // a mark, since "chat" belongs to class A.
    EXPECT_EQ(records, (Lines{"   1 *37  *sexe_f *age_3 *K_1", "   1   1  12  le #chat #dort.",
                              "   2   0   0  le chien mange os.", "   2 *38  *sexe_f *K_2",
                              "   3   2   9  #chien #mange chats.", "   5   2   1  chat."}));
    EXPECT_EQ(d.lines("D1_let." + suffix).size(), 2u);
    EXPECT_TRUE(d.box.exists(d.analysis("D1_UCE_A." + suffix)));
    EXPECT_TRUE(d.box.exists(d.analysis("D1_UCE_B." + suffix)));
    EXPECT_FALSE(d.box.exists(d.analysis("D1_UCE_C." + suffix)));
    EXPECT_FALSE(d.box.exists(d.analysis("D1_voc." + suffix)));
    // The four marked occurrences give one item each. The "chats" of u.c.e. 3 is not counted: its
    // reduced form belongs to class A and the unit to class B.
    EXPECT_EQ(
        d.lines("D1_Prof." + suffix),
        (Lines{cp(" D1: Sélection des mots et des uce par classe "), "  ",
               " D1 : Distribution des formes d'origine par racine", "  ", "  ",
               " ------------------------------ ", cp(" Formes associées au contexte A"),
               " ------------------------------ ", "  ", "A5 chat : chat(1);", "A2 dormir : dort(1);", "  ",
               " ------------------------------ ", cp(" Formes associées au contexte B"),
               " ------------------------------ ", "  ", "B4 chien : chien(1);", "B3 manger : mange(1);"}));

    // The three sections in the order of the routines; the ranked units of
    // each class after the letter of its class.
    const Lines report = d.report_lines();
    // Only lines that start with " D1:" are taken as titles; " D1 : Distribution" has a blank
    // before its colon and is passed over.
    Lines titles;
    for (const std::string& l : report)
        if (l.compare(0, 4, " D1:") == 0) titles.push_back(l);
    EXPECT_EQ(titles,
              (Lines{cp(" D1: Sélection de quelques mots par classe"),
                     cp(" D1: Sélection des mots et des uce par classe"), " D1: Tri des uce par classe"}));
    const auto ranked = std::find(report.begin(), report.end(), " D1: Tri des uce par classe");
    ASSERT_NE(ranked, report.end());
    // The title and the line after it are skipped. U.c.e. 5 is not ranked, because its chi2 of 1
    // is below the threshold of 5 and it has no marked form.
    EXPECT_EQ(Lines(ranked + 2, report.end()),
              (Lines{"  ", "  ", cp(" Clé sélectionnée : A"), "   1  12  le #chat #dort.", "  ",
                     cp(" Clé sélectionnée : B"), "   3   9  #chien #mange chats."}));

    // The console lines that close each routine, in order.
    const std::string console = d.box.read_file("output_from_tavelor");
    // Each search starts where the last text was found, which checks the order as well as the
    // presence. A missing text leaves the position alone, so the later ones are still looked for.
    std::size_t at = 0;
    for (const char* end : {"---> Fin de VOCSP", "---> Fin de MUCE", "---> Fin de CALDIC",
                            "---> Fin de TRIUCE", "+++ Fin de l'opération D1 +++"}) {
        const std::size_t found = console.find(end, at);
        EXPECT_NE(found, std::string::npos) << end;
        if (found != std::string::npos) at = found;
    }
}

INSTANTIATE_TEST_SUITE_P(Treatments, D1Program, ::testing::Values("121", "$topic_"));

// The class files that an earlier run of the same treatment left (it gave
// more classes, or a class that now has no letter) are gone after the run,
// and the report ranks only this run's classes; another treatment's stay.
TEST(D1ProgramEarlierRun, ClassFilesBeyondThisRunsClassesAreRemoved) {
    d1test::D1Box d("121");
    d.write_small_corpus();
    for (const char* marker : {"lancement$", "C2$", "C3$"}) d.box.write_file(marker, "");
    // The file has the five head lines of a class file, then one unit with a score of 40. That is
    // above the 12 and 9 of this run, so a file left in place would show in the ranking.
    const auto earlier = [&](const std::string& name, char letter) {
        d.box.write_lines(d.analysis(name), {" Date de l'analyse :11/ 3/26", " Nom du dossier :x",
                                             " Suffixe de l'analyse : 121", cp(" Clé sélectionnée : ") + letter, "  ",
                                             "   9 *40  *sexe_m", "   7  40  une ancienne unité"});
    };
    // Class C exists in this run but receives no unit, G lies beyond its three classes, and "a"
    // has the "=" form of the name. The fourth file differs by its suffix and has to survive.
    earlier("D1_UCE_C.121", 'C');
    earlier("D1_UCE_G.121", 'G');
    earlier("D1_UCE=a.121", 'a');
    earlier("D1_UCE_G.111", 'G');
    const auto run = d.box.run_program("Tvr_D1", {}, {{"TAVELOR_FIXED_TIME", "2026-03-12 14:03:07"}});
    if (run.status == -1) GTEST_SKIP() << "Tvr_D1 is not built";
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* gone : {"D1_UCE_C.121", "D1_UCE_G.121", "D1_UCE=a.121"})
        EXPECT_FALSE(d.box.exists(d.analysis(gone))) << gone;
    EXPECT_TRUE(d.box.exists(d.analysis("D1_UCE_G.111")));
    EXPECT_TRUE(d.box.exists(d.analysis("D1_UCE_A.121")));
    const Lines report = d.report_lines();
    const auto ranked = std::find(report.begin(), report.end(), " D1: Tri des uce par classe");
    ASSERT_NE(ranked, report.end());
    EXPECT_EQ(Lines(ranked + 2, report.end()),
              (Lines{"  ", "  ", cp(" Clé sélectionnée : A"), "   1  12  le #chat #dort.", "  ",
                     cp(" Clé sélectionnée : B"), "   3   9  #chien #mange chats."}));
}

TEST(D1ProgramStops, MissingClassDictionaryIsNamed) {
    d1test::D1Box d;
    d.write_small_corpus();
    d.box.remove(d.analysis("C2_DICB.121"));
    const auto run = d.box.run_program("Tvr_D1");
    if (run.status == -1) GTEST_SKIP() << "Tvr_D1 is not built";
    // A missing input leaves the marker "SP#", and "D1$" must be absent because the operation did
    // not finish.
    EXPECT_EQ(d.box.verif(), "### ARRET DU PROGRAMME ###\r\n### D1: Le fichier C2_DICB.121 est introuvable\r\n");
    EXPECT_TRUE(d.box.exists("SP#"));
    EXPECT_FALSE(d.box.exists("D1$"));
}

}  // namespace
