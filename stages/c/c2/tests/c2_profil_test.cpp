// PROFIL: the profiles, anti-profiles, "C2_rprof.", "C2_DICB." and
// "C2_CATG." of a small table whose chi-squares are worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "c2_fixtures.h"
#include "stages/c/c2/profil.h"
#include "stages/c/c2/sotab.h"
#include "stages/common/recio.h"

namespace {

using namespace c2test;

// Columns 26-33 of a profile line: the chi-square.
double chi_of(const std::string& line) { return std::stod(line.substr(25, 8)); }

class Profil : public ::testing::Test {
protected:
    C2Box c2;

    void SetUp() override {
        c2.set_c1(5, "121");
        c2.set_c2(" 3.0", 2, 3);
        c2.write_inputs(small_table(), "121");
    }
    int run() {
        return c2.box.run_in_process(tvr::stage_info("C2"), [](tvr::StageContext& ctx) { c2::PROFIL(ctx); });
    }
    // The rows of the block of class c: found by the class number of its
    // title line, up to the line of two blanks.
    std::vector<std::string> block_rows(const std::vector<std::string>& file, int c) const {
        const std::string title = io::format("(' Classe n°',I3,' => ')", c);
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < file.size(); ++i) {
            if (file[i].compare(0, title.size(), title) != 0) continue;
            for (std::size_t j = i + 8; j < file.size() && file[j].size() > 2 &&
                                        file[j].compare(0, 7, " Classe") != 0 && !file[j].empty();
                 ++j)
                rows.push_back(file[j]);
            break;
        }
        return rows;
    }
};

TEST_F(Profil, HeaderLinesPutTheirNumbersWhereTheViewersReadThem) {
    ASSERT_EQ(run(), 0) << c2.box.verif();
    const std::vector<std::string> p = c2.lines("C2_PROFp.121");
    ASSERT_GE(p.size(), 5u);
    EXPECT_EQ(p[0], cp(" Profil pour les formes caractéristiques."));
    EXPECT_EQ(p[1], "  ");
    EXPECT_EQ(p[2], " Suffixe de l'analyse   :" + tvr::padded("121", 32));
    // The highest class number, ending in column 42.
    EXPECT_EQ(p[3], " Nombre des classes retenues  :          3");
    // The classified u.c.e., in columns 31-41.
    EXPECT_EQ(p[4], cp(" Statistique effectuée sur les         20 u.c.e. classees"));
}

TEST_F(Profil, ClassBlockAndRowsHoldTheHandComputedChiSquares) {
    ASSERT_EQ(run(), 0) << c2.box.verif();
    const std::vector<std::string> p = c2.lines("C2_PROFp.121");
    ASSERT_GE(p.size(), 13u);
    EXPECT_EQ(p[5], cp(" Classe n°  1 => ") + tvr::padded("Contexte A", 32));
    EXPECT_EQ(p[6], " " + std::string(26, '-'));
    EXPECT_EQ(p[7], " Nombre d'u.c.e.                 :     10. soit : 50.00 % ");
    EXPECT_EQ(p[8], " Nombre de \"uns\" (a+r)           :     15. soit : 68.18 % ");
    EXPECT_EQ(p[9], cp(" Nombre de mots analysés par uce :   1.10"));
    EXPECT_EQ(p[10], "");
    EXPECT_EQ(p[11], " num   effectifs   pourc.    chi2 identification");
    EXPECT_EQ(p[12], "");
    // maison: 8 of its 9 u.c.e. in class 1 (10 of 20): (20*8-10*9)^2*20 /
    // (9*10*10*11) = 9.90. tres, supplementary: (20*4-10*5)^2*20/(5*10*10*15)
    // = 2.40, below C21 but above 2. *src_a: 20.00. jardin (-0.95) and
    // porte (in two u.c.e.) are not listed.
    const std::vector<std::string> rows = block_rows(p, 1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "    1     8.   9.   88.89    9.90   " + tvr::padded("   N maison", 32));
    EXPECT_EQ(rows[1], "    4 *   4.   5.   80.00    2.40 * " + tvr::padded("   A tres", 32));
    EXPECT_EQ(rows[2], "    5 *  10.  10.  100.00   20.00 * " + tvr::padded("     *src_a", 32));
    for (const std::string& r : rows) EXPECT_EQ(r.size(), 68u);
    // The list ends with a line of two blanks and the count line.
    EXPECT_EQ(p[16], "  ");
    EXPECT_EQ(p[17].substr(0, 57), cp("  Nombre de mots sélectionnés   :          3; Chi2 moy. :"));
    EXPECT_NEAR(std::stod(p[17].substr(57)), (9.899 + 2.4 + 20.0) / 3.1, 1e-3);
}

TEST_F(Profil, AClassBelowTheMinimumHasNoBlockAndTheOthersKeepTheirNumbers) {
    ASSERT_EQ(run(), 0) << c2.box.verif();
    const std::vector<std::string> p = c2.lines("C2_PROFp.121");
    int blocks = 0;
    for (const std::string& l : p)
        if (l.compare(0, 7, " Classe") == 0) ++blocks;
    EXPECT_EQ(blocks, 2);
    EXPECT_TRUE(block_rows(p, 2).empty());
    // Class 3: only *src_b (8 of its 10 u.c.e. in class 3 of 8): 13.33.
    const std::vector<std::string> rows = block_rows(p, 3);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].substr(0, 33), "    6 *   8.  10.   80.00   13.33");

    const std::vector<std::string> rprof = c2.lines("C2_rprof.121");
    ASSERT_EQ(rprof.size(), 2u);
    EXPECT_EQ(rprof[0], tvr::padded("A C", 62));
    EXPECT_EQ(rprof[1], "   3  10.   2.   8.");
}

TEST_F(Profil, AntiProfilesListTheSignificantAbsences) {
    ASSERT_EQ(run(), 0) << c2.box.verif();
    const std::vector<std::string> a = c2.lines("C2_ANTIP.121");
    ASSERT_GE(a.size(), 10u);
    EXPECT_EQ(a[0], "");
    EXPECT_EQ(a[1], " " + std::string(26, '-'));
    EXPECT_EQ(a[2], cp(" Classe n°  1 => ") + tvr::padded("Contexte A", 32));
    // Class 1: *src_b, -20.00. Class 3: maison -5.69, tres -4.44, *src_a
    // -13.33.
    EXPECT_EQ(a[10].substr(0, 33), "    6 *   0.  10.    0.00  -20.00");
    std::vector<double> class3;
    bool in3 = false;
    for (const std::string& l : a) {
        if (l.compare(0, 17, cp(" Classe n°  3 => ")) == 0) in3 = true;
        if (in3 && l.size() == 68 && l[0] == ' ' && std::isdigit(static_cast<unsigned char>(l[4])))
            class3.push_back(chi_of(l));
    }
    ASSERT_EQ(class3.size(), 3u);
    EXPECT_NEAR(class3[0], -5.69, 1e-9);
    EXPECT_NEAR(class3[1], -4.44, 1e-9);
    EXPECT_NEAR(class3[2], -13.33, 1e-9);
}

TEST_F(Profil, DictionaryMarksEachFormWithItsBestClassAndLevel) {
    ASSERT_EQ(run(), 0) << c2.box.verif();
    const std::vector<std::string> d = c2.lines("C2_DICB.121");
    ASSERT_EQ(d.size(), 6u);
    // maison: class A at 9.90 (4 thresholds); jardin: class C at 2.54, level
    // 0; porte: no chi-square above 0.5, unmarked; tres keeps its "r";
    // *src_a: 20 gives 6; *src_b: 13.33 gives 5. Class 2 is not retained.
    EXPECT_EQ(d[0], "   1  11 A4 N maison                  8    0    1");
    EXPECT_EQ(d[1], "   2   6 C0 N jardin                  2    0    4");
    EXPECT_EQ(d[2], "   3   2a   V porte                   1    0    1");
    EXPECT_EQ(d[3], "   4   5rA0 A tres                    4    1    0");
    EXPECT_EQ(d[4], "   5  10sA6   *src_a                 10    0    0");
    EXPECT_EQ(d[5], "   6  12sC5   *src_b                  0    2    8");
    const std::vector<std::string> rcdh = c2.lines("C2_rcdh.121");
    ASSERT_EQ(rcdh.size(), 3u);
    EXPECT_EQ(rcdh[0], "  22");
    EXPECT_EQ(rcdh[1], "   1   1   1   1   1   1   1   1   1   1   2   2   3   3   3   3   3   3   3   3");
    EXPECT_EQ(rcdh[2], "   0   0");
    // The trace values: 3 marked forms (starred words do not count), 3
    // classes, the number in columns 37-41.
    const std::vector<std::string> trace = c2.box.read_lines("TVR_t_essai.pl");
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[trace.size() - 2], "$C21 " + tvr::padded("121", 30) + "     3");
    EXPECT_EQ(trace.back(), "$C22 " + tvr::padded("121", 30) + "     3");
}

TEST_F(Profil, KeysTableListsCountsThenChiSquaresWhereItsReadersLook) {
    ASSERT_EQ(run(), 0) << c2.box.verif();
    const std::vector<std::string> k = c2.lines("C2_CATG.121");
    ASSERT_GE(k.size(), 26u);
    EXPECT_EQ(k[0], cp("  Tableau croisant classes et clés :"));
    // The sixth line after the title is the first row of counts.
    EXPECT_EQ(k[2], "        * Classes *     1     2     3");
    EXPECT_EQ(k[4], cp("  Clés  * Poids   *    15     1     6"));
    EXPECT_EQ(k[6], "      A *       5 *     4     1     0");
    EXPECT_EQ(k[7], "      N *      15 *    10     0     5");
    EXPECT_EQ(k[8], "      V *       2 *     1     0     1");
    EXPECT_EQ(k[9], "  ");
    // The ninth line after that end line is the first row of chi-squares:
    // (1, A) 0.42, (2, A) 3.56, (3, A) -2.43, (2, N) -2.24.
    EXPECT_EQ(k[11], cp("  Tableau des chi2 (signés) :"));
    EXPECT_EQ(k[18], "      A *       5 *     0     3    -2");
    EXPECT_EQ(k[19], "      N *      15 *     0    -2     0");
    EXPECT_EQ(k[20], "      V *       2 *     0     0     0");
    EXPECT_EQ(k[21], "  ");
    EXPECT_EQ(k[22].substr(0, 29), " Chi2 du tableau            :");
    EXPECT_EQ(k[24], cp(" Nombre de \"1\" distribués :    22 soit100 %"));
}

TEST_F(Profil, OptionOneWithTwoClassesWritesTheResumeAndNoDictionary) {
    Inputs in = small_table();
    for (Uce& u : in.uces)
        if (u.cls == 3) u.cls = 2;
    c2.write_inputs(in, "121");
    c2.set_c2(" 3.0", 2, 1);
    // A dictionary of an earlier run of this identifier must not survive.
    c2.box.write_lines(c2.analysis("C2_DICB.121"), {"   1  11 A4 N ancien"});
    c2.box.write_lines(c2.analysis("C2_TUCE.121"), {"ancien"});
    ASSERT_EQ(run(), 0) << c2.box.verif();
    EXPECT_FALSE(c2.box.exists(c2.analysis("C2_DICB.121")));
    EXPECT_FALSE(c2.box.exists(c2.analysis("C2_TUCE.121")));
    const std::vector<std::string> resume = c2.box.read_lines("TVR_resume");
    ASSERT_EQ(resume.size(), 4u);
    EXPECT_EQ(resume[0], "   9   9" + tvr::padded(" maison", 28));
    EXPECT_EQ(resume[1], "   2   5" + tvr::padded(" tres", 28));
    EXPECT_EQ(resume[2], "  20  10" + tvr::padded(" *src_a", 28));
    EXPECT_EQ(resume[3], "$");
}

TEST_F(Profil, ComputedThresholdsComeFromTheClassifiedUces) {
    struct Case {
        std::vector<std::string> trace;
        float c21;
    };
    const Case cases[] = {
        {{}, 2.f},                              // no "$C1y": 0 / 300, raised to 2
        {{C2Box::c1y_line(1500, 2000)}, 5.f},   // 1500 / 300
        {{C2Box::c1y_line(9000, 9999)}, 20.f},  // 30, brought down to 20
    };
    for (const Case& c : cases) {
        C2Box box;
        box.set_c1(5, "121");
        box.set_c2("   0", 2, 3);
        box.write_inputs(small_table(), "121");
        box.write_trace(c.trace);
        ASSERT_EQ(
            box.box.run_in_process(tvr::stage_info("C2"), [](tvr::StageContext& ctx) { c2::PROFIL(ctx); }),
            0);
        const std::string report = box.box.read_file(box.box.corpus_folder() + "RAPPORT");
        EXPECT_NE(
            report.find(io::format("(a,F12.2)", cp(" Chi2 minimum pour la sélection d'un mot     :"), c.c21)),
            std::string::npos)
            << c.c21;
    }
}

TEST_F(Profil, StopsOnFaultyInputs) {
    struct Case {
        const char* message;
        void (*inputs)(C2Box&);
        const char* file = nullptr;  // of step B, named after the message
    };
    const Case cases[] = {
        {"###C2: B1_donn.0 est introuvable!", [](C2Box&) {}},
        {"###C2: PROFIL: Erreur dans nbre classes",
         [](C2Box& box) {
             Inputs in = small_table();
             in.uces[0].cls = 63;
             box.write_inputs(in, "121");
         }},
        {"###C2: Erreur dans B1_DICB",
         [](C2Box& box) {
             box.write_inputs(small_table(), "121");
             std::vector<std::string> dic = box.box.read_lines(box.analysis("B1_DICB"));
             dic[2].replace(0, 4, "   7");
             box.box.write_lines(box.analysis("B1_DICB"), dic);
         },
         "B1_DICB"},
    };
    for (const Case& c : cases) {
        C2Box box;
        box.set_c1(5, "121");
        box.set_c2(" 3.0", 2, 3);
        c.inputs(box);
        ASSERT_EQ(
            box.box.run_in_process(tvr::stage_info("C2"), [](tvr::StageContext& ctx) { c2::PROFIL(ctx); }), 1)
            << c.message;
        const std::string message = c.file ? std::string(c.message) + " : " + box.analysis(c.file) +
                                                 " ; relancez l'analyse depuis l'étape B"
                                           : std::string(c.message);
        EXPECT_TRUE(stopped_with(box, message.c_str()));
    }
}

// Invariants on a larger table: class sizes sum to the classified u.c.e., a
// form's count in a class never exceeds the class size, and the sign of the
// chi-square follows observed minus expected.
TEST(ProfilTables, InvariantsHoldOnABlockTable) {
    const Inputs in = blocks(6, 40, 12);
    c2::ProfilTables tab;
    tab.set_forms(static_cast<int>(in.dic.size()));
    tab.n_a = 6 * 12 + 5;
    tab.n_rs = tab.n_a + 2;
    tab.nclasses = 6;
    for (const Uce& u : in.uces) tab.add_uce(u.cls, u.forms);
    float sum = 0;
    for (int c = 1; c <= tab.nclasses; ++c) sum += tab.n[static_cast<std::size_t>(c)];
    EXPECT_EQ(sum, tab.N);
    EXPECT_EQ(tab.N, 240.f);
    for (int w = 1; w <= tab.nforms; ++w)
        for (int c = 1; c <= tab.nclasses; ++c) {
            const float nc = tab.n[static_cast<std::size_t>(c)];
            EXPECT_LE(tab.count(w, c), nc);
            const double observed_minus_expected =
                tab.count(w, c) - tab.t[static_cast<std::size_t>(w)] * nc / tab.N;
            const float chi = tab.chi2(w, c);
            if (std::fabs(observed_minus_expected) > 1e-6) {
                EXPECT_EQ(chi > 0, observed_minus_expected > 0) << w << " " << c;
            } else {
                EXPECT_NEAR(chi, 0.f, 1e-3f);
            }
        }
}

TEST(LevelDigit, CountsTheThresholdsReached) {
    struct Case {
        float chi2;
        int level;
    };
    const Case cases[] = {{0.51f, 0}, {2.70f, 0},  {2.71f, 1}, {3.83f, 1}, {3.84f, 2},
                          {10.8f, 5}, {49.99f, 8}, {50.f, 9},  {400.f, 9}};
    for (const Case& c : cases) EXPECT_EQ(c2::level_digit(c.chi2), c.level) << c.chi2;
}

TEST(BestClass, TakesTheHighestRetainedClassAndTheLowerOnTies) {
    c2::ProfilTables tab;
    tab.set_forms(2);
    tab.n_a = tab.n_rs = 2;
    tab.nclasses = 3;
    tab.retained = {false, true, true, false};
    // Form 1 equally over classes 1 and 2, absent from 3; form 2 only in
    // class 3, which is not retained.
    for (int c = 1; c <= 3; ++c)
        for (int u = 0; u < 10; ++u) {
            std::vector<int> forms;
            if (c < 3 && u < 6) forms.push_back(1);
            if (c == 3) forms.push_back(2);
            tab.add_uce(c, forms);
        }
    const c2::Marking m1 = c2::best_class(tab, 1);
    EXPECT_EQ(m1.cls, 1);
    EXPECT_EQ(c2::best_class(tab, 2).cls, 0);
}

// Eleven classes: two blocks, each with its table of counts and then its
// table of chi-squares; class 11 alone in the second block.
TEST(Sotab, BlocksOfTenClassesEachWithBothTables) {
    C2Box c2;
    c2::KeyTable keys;
    keys.classes = 11;
    for (int c = 1; c <= 11; ++c) {
        keys.at(c, 1) = c;
        keys.at(c, 2) = 12 - c;
        keys.class_total[static_cast<std::size_t>(c)] = 12;
        keys.key_total[1] += c;
        keys.key_total[2] += 12 - c;
        keys.grand_total += 12;
    }
    c2.box.in_prog([&] {
        io::open(30, "catg", io::Status::Replace);
        io::open(31, "rep", io::Status::Replace);
        const c2::SotabResult r = c2::sotab(31, 30, keys, 200.f, c2::kClassCodes);
        EXPECT_TRUE(r.listed);
        io::close(30);
        io::close(31);
    });
    const std::vector<std::string> k = c2.box.read_lines("catg");
    std::vector<std::string> titles;
    for (const std::string& l : k)
        if (l.find("Tableau") != std::string::npos) titles.push_back(l);
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[0], cp("  Tableau croisant classes et clés :"));
    EXPECT_EQ(titles[1], cp("  Tableau des chi2 (signés) :"));
    EXPECT_EQ(titles[2], cp("  Tableau croisant classes et clés :"));
    EXPECT_EQ(k[2], "        * Classes *     1     2     3     4     5     6     7     8     9    10");
    EXPECT_EQ(k[7], "      B *      66 *    11    10     9     8     7     6     5     4     3     2");
    EXPECT_EQ(k[8], "  ");
    EXPECT_EQ(k[17].substr(0, 19), "      A *      66 *");  // ninth line after the end line
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < k.size(); ++i)
        if (k[i] == titles[0]) at.push_back(i);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(k[at[1] + 2], "        * Classes *    11");
    // The report gets one more blank line before each table of counts.
    const std::vector<std::string> rep = c2.box.read_lines("rep");
    EXPECT_EQ(rep.size(), k.size() + 2);
}

}  // namespace

TEST(ProfilReport, TheDistributionOfTheUcesWritesLargeCountsWhole) {
    // Class 1: 2000 u.c.e. of 55 analysed forms each, 110000 "1"; class 2:
    // 20 u.c.e. of 5 forms and one "r".
    Inputs in;
    for (int w = 1; w <= 55; ++w) in.dic.push_back({'a', "   N", "mot" + std::to_string(w)});
    in.dic.push_back({'r', "   R", "outil"});
    int n = 0;
    for (int u = 0; u < 2000; ++u) {
        Uce x{++n, 1, n, {}};
        for (int w = 1; w <= 55; ++w) x.forms.push_back(w);
        in.uces.push_back(std::move(x));
    }
    for (int u = 0; u < 20; ++u) {
        ++n;
        in.uces.push_back({n, 2, n, {1, 2, 3, 4, 5, 56}});
    }
    C2Box c2;
    c2.set_c1(5, "121");
    c2.set_c2(" 3.0", 2, 3);
    c2.write_inputs(in, "121");
    ASSERT_EQ(c2.box.run_in_process(tvr::stage_info("C2"), [](tvr::StageContext& ctx) { c2::PROFIL(ctx); }), 0)
        << c2.box.verif();
    const std::string report = c2.box.read_file(c2.box.corpus_folder() + "RAPPORT");
    EXPECT_NE(report.find(cp(" 1eme classe :  2000. u.c.e. 110000. \"1\" analysés ;    0. \"1\" suppl..")),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(cp(" 2eme classe :    20. u.c.e.  100. \"1\" analysés ;   20. \"1\" suppl..")),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("******"), std::string::npos) << report;
}
