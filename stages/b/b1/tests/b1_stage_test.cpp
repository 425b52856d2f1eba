// Tvr_B1 as a stage, from stage A's files written by the test: the files of
// the selection, the closing rules of a u.c.e., the u.c.i. left empty by the
// context filter, the restart at the 10000th selected u.c.e. and the stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "stages/b/b1/stage.h"
#include "stages/b/tests/b12_fixtures.h"
#include "stages/common/recio.h"

namespace {

using b12test::B1Fields;
using b12test::cp;
using b12test::crlf;
using b12test::rjust;
using b12test::StageA;
using tvr::testing::StageSandbox;
using Lines = std::vector<std::string>;

class B1Stage : public ::testing::Test {
protected:
    StageSandbox box;

    void SetUp() override { box.write_batch_run({StageSandbox::operation_trace_line("A3")}); }

    void plan(const B1Fields& f) { box.set_par_line(b12test::b1_line(f)); }
    int run() { return box.run_in_process(tvr::stage_info("B1"), b1::work); }
    Lines out(const std::string& name) const { return box.read_lines(box.analysis_folder() + name); }
    // The console of the stage (UTF-8).
    std::string console() const { return box.read_file("output_from_tavelor"); }
    Lines trace(const std::string& key) const {
        Lines found;
        for (const std::string& l : box.read_lines("TVR_t_essai.pl"))
            if (l.compare(0, key.size(), key) == 0) found.push_back(l);
        return found;
    }
    // The line number of a form in "B1_DICB".
    int line_of(const std::string& form) const {
        for (const std::string& l : out("B1_DICB"))
            if (io::trim_right(l.substr(14)) == form) return std::stoi(l.substr(0, 4));
        return 0;
    }
};

// A u.c.i. of n segments that each close a u.c.e. ("$"), so that a test's
// own u.c.e. are followed by enough others for the stage to end well.
void pad(StageA& a, int n = 10) {
    a.uci({"*suj_z"});
    for (int i = 0; i < n; ++i) a.stc({"lapin", "court", "$"});
}

std::vector<std::string> words(int n, const std::string& w) { return std::vector<std::string>(n, w); }
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// --------------------------------------------------------- closing rules

struct ClosingCase {
    const char* name;
    int b15, b16;
    std::vector<std::vector<std::string>> segments;  // of one u.c.i.
    // "B1_tuce" columns 19-38 of its u.c.e.: first and last s.t.c., fa, occ, code.
    Lines tuce;
};

std::string tuce(int first, int last, int fa, int occ, int code) {
    return rjust(first, 5) + rjust(last, 5) + rjust(fa, 4) + rjust(occ, 4) + rjust(code, 2);
}

const ClosingCase kClosing[] = {
    {"comma_keeps_open_and_point_closes",
     7,
     20,
     {words(25, "chat") + Lines{","}, Lines{"chien", "dort", "."}},
     {tuce(1, 2, 27, 27, 7)}},
    {"length_not_reached_keeps_open",
     7,
     20,
     {words(10, "chat") + Lines{"."}, words(10, "chat") + Lines{"."}, Lines{"chien", "."}},
     {tuce(1, 2, 20, 20, 7), tuce(3, 3, 1, 1, 7)}},
    {"dollar_closes_at_once",
     7,
     20,
     {Lines{"chat", "dort", "souris", "$"}, Lines{"chien", "."}},
     {tuce(1, 1, 3, 3, 9), tuce(2, 2, 1, 1, 7)}},
    {"segment_ending_on_a_word_closes",
     7,
     20,
     {Lines{"chat", "dort"}, Lines{"chien", "."}},
     {tuce(1, 1, 2, 2, 0), tuce(2, 2, 1, 1, 7)}},
    {"end_of_uci_closes_however_short", 7, 20, {Lines{"chat", ","}}, {tuce(1, 1, 1, 1, 2)}},
    {"separator_below_B15_keeps_open",
     3,
     2,
     {Lines{"chat", "dort", ","}, Lines{"chien", ":"}},
     {tuce(1, 2, 3, 3, 3)}},
};

class B1Closing : public B1Stage, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(B1Closing, ClosesTheUceByItsRules) {
    const ClosingCase& c = GetParam();
    StageA a;
    a.uci({"*suj_1"});
    for (const auto& s : c.segments) a.stc(s);
    pad(a);
    a.write(box);
    B1Fields f;
    f.b15 = c.b15;
    f.b16 = c.b16;
    plan(f);
    ASSERT_EQ(run(), 0) << box.stop_message();
    const Lines t = out("B1_tuce");
    ASSERT_GE(t.size(), c.tuce.size());
    for (std::size_t i = 0; i < c.tuce.size(); ++i) {
        EXPECT_EQ(t[i].substr(0, 18), rjust(static_cast<long>(i + 1), 5) + rjust(1, 5) + rjust(1, 8));
        EXPECT_EQ(t[i].substr(18), c.tuce[i]) << i;
    }
    // The padding u.c.i. starts with the next u.c.e.
    EXPECT_EQ(t[c.tuce.size()].substr(5, 5), rjust(2, 5));
}

INSTANTIATE_TEST_SUITE_P(Cases, B1Closing, ::testing::ValuesIn(kClosing),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ the files

// Two u.c.i. of the test and the padding one; forms "va" and "allons" of
// one reduced form, a supplementary word and a form without reduced form.
StageA small_corpus() {
    StageA a;
    const int aller = a.reduced("aller");
    a.form("va", aller);                        // form 10
    a.form("allons", aller);                    // 11
    a.form("donc", a.reduced("donc", 'r'));     // 12
    a.form("le", 0);                            // 13
    a.uci({"*suj_1", "*sexe_f"});               // 14, 15
    a.stc({"chat", "va", "le", "chien", "."});  // 16, 17
    a.stc({"chien", "donc", "allons", "$"});
    a.uci({"*suj_2", "*sexe_m"});  // 18, 19
    a.stc({"chat", "chat", "."});
    pad(a);  // 20, 21, 22
    return a;
}

std::string ints(const std::vector<int>& v, int w) {
    std::string s;
    for (int x : v) s += rjust(x, w);
    return s;
}

TEST_F(B1Stage, WritesTheDictionaryAndTheTablesOfTheSelectedUce) {
    small_corpus().write(box);
    B1Fields f;
    f.b16 = 2;
    plan(f);
    ASSERT_EQ(run(), 0) << box.stop_message();
    EXPECT_EQ(box.verif(), "noproblem$\r\n");

    // Lines: analysed words by form, then "r", then "s"; frequencies counted
    // in the selected u.c.e., starred lines included.
    const std::vector<std::pair<std::string, std::string>> dicb = {
        {"   2a    ", "aller"},  {"   3a    ", "chat"},   {"   2a    ", "chien"},   {"  10a    ", "court"},
        {"  10a    ", "lapin"},  {"   1r    ", "donc"},   {"   2s    ", "*sexe_f"}, {"   1s    ", "*sexe_m"},
        {"   2s    ", "*suj_1"}, {"   1s    ", "*suj_2"}, {"  10s    ", "*suj_z"}};
    Lines expected;
    for (std::size_t j = 0; j < dicb.size(); ++j)
        expected.push_back(rjust(static_cast<long>(j + 1), 4) + dicb[j].first + " " +
                           tvr::padded(dicb[j].second, 20));
    EXPECT_EQ(out("B1_DICB"), expected);

    EXPECT_EQ(out("B1_is"), (Lines{ints({22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 6, 0, 9, 7, 2, 3, 10, 8}, 5),
                                   ints({11, 5, 4}, 5)}));
    Lines donn = {ints({5, 6, 11}, 5), ints({1, 1, 7, 14, 15, 16, 10, 13, 17, 7}, 5),
                  ints({1, 2, 6, 14, 15, 17, 12, 11, 9}, 5), ints({2, 3, 5, 18, 19, 16, 16, 7}, 5)};
    Lines tuce = {"    1    1       1    1    1   3   4 7", "    2    1       1    2    2   2   3 9",
                  "    3    2       2    3    3   2   2 7"};
    Lines stc = {ints({1, 1, 2, 7, 14, 15, 16, 10, 13, 17, 7}, 5),
                 ints({2, 1, 2, 6, 14, 15, 17, 12, 11, 9}, 5), ints({3, 2, 2, 5, 18, 19, 16, 16, 7}, 5)};
    Lines cple = {"     -1", "   4001", "   2003", "     -2", "   6006", "  12001", "     -3", "   4002"};
    Lines donn0 = {ints({5, 6, 11}, 4), ints({1, 1, 5, 1, 2, 3, 7, 9}, 4), ints({1, 2, 5, 1, 3, 6, 7, 9}, 4),
                   ints({2, 3, 3, 2, 8, 10}, 4)};
    for (int n = 4; n <= 13; ++n) {
        donn.push_back(ints({3, n, 4, 20, 21, 22, 9}, 5));
        tuce.push_back(ints({n, 3}, 5) + rjust(3, 8) + ints({n, n}, 5) + ints({2, 2}, 4) + rjust(9, 2));
        stc.push_back(ints({n, 3, 1, 4, 20, 21, 22, 9}, 5));
        cple.push_back(rjust(-n, 7));
        cple.push_back(rjust(5 * 2000 + 4, 7));
        donn0.push_back(ints({3, n, 3, 4, 5, 11}, 4));
    }
    cple.push_back(" -99999");
    EXPECT_EQ(out("B1_donn"), donn);
    EXPECT_EQ(out("B1_tuce"), tuce);
    EXPECT_EQ(out("B1_donn.stc"), stc);
    EXPECT_EQ(out("B1_cple"), cple);
    EXPECT_EQ(out("B1_donn.0"), donn0);
    EXPECT_EQ(out("B1_tuci"), (Lines{"    1    2       1       2", "    2    3       2       1",
                                     "    3   13       3      10"}));
    EXPECT_EQ(out("B1_dim"), (Lines{ints({22, 5, 6, 11, 13, 13, 3}, 6)}));

    const Lines mot = out("B1_mot");
    ASSERT_EQ(mot.size(), 9u);
    EXPECT_EQ(mot[0], cp(" Nombre de mots analysés                     :          5"));
    EXPECT_EQ(mot[1], cp(" Nombre de mots supplémentaires de type \"r\"  :          1"));
    EXPECT_EQ(mot[3], cp(" Nombre de mots supplémentaires de type \"s\"  :          5"));
    EXPECT_EQ(mot[5], "  ");
    EXPECT_EQ(mot[6], " Nombre d'u.c.i.                             :          3");
    EXPECT_EQ(mot[8], cp(" Nombre d'u.c.e. sélectionnées               :         13"));

    const Lines b1x = trace("$B1");
    const Lines values(b1x.begin() + 1, b1x.end());  // after the operation record
    EXPECT_EQ(values,
              (Lines{"$B11 Nbre de mots analyses     :    5", "$B12 Nbre de mots sup type \"r\" :    1",
                     "$B13 Nbre de mots sup type \"s\" :    5", "$B14 Nbre de lignes dans DICB  :   11",
                     "$B15 Nbre de mots du filtre    :    0", "$B16 Nbre de s.t.c.    :   13",
                     "$B16 Nbre d'u.c.i.     :    3", "$B17 Nbre fa / u.c.e.  :    2",
                     "$B18 Nbre d'u.c.e.     :   13", "$B19 Nbre d'u.c.e. sel.:   13",
                     "$B1A Nbre de cples     :     15"}));
    const std::string report = box.read_file(box.corpus_folder() + "RAPPORT");
    EXPECT_NE(report.find(cp("B1: Sélection des uce et calcul des données")), std::string::npos);
    EXPECT_NE(report.find(" B16: Nombre d'occurrences par U.C.E.        :          2"), std::string::npos);
    EXPECT_NE(report.find(cp(" 100.00% des u.c.e. sont sélectionnées")), std::string::npos);
    EXPECT_FALSE(box.exists(box.analysis_folder() + "B1_dicb1"));
    // The dictionary of the corpus folder is left sorted.
    EXPECT_EQ(box.read_lines(box.corpus_folder() + "A3_DICB")[0].substr(14, 5), "aller");
}

TEST_F(B1Stage, UciWhoseUceTheFilterRejectsGivesItsOrdinalToTheNext) {
    // Count rule: a u.c.e. is kept when its items hold one starred word
    // whose key zone begins with "K".
    StageA a;
    a.form("*g_k", a.reduced("*g_k", 's', "K   "));
    a.uci({"*g_k"});
    a.stc({"chat", "$"});
    a.uci({"*g_x"});
    a.stc({"chien", "$"});
    a.uci({"*g_k"});
    for (int i = 0; i < 10; ++i) a.stc({"lapin", "$"});
    a.write(box);
    B1Fields f;
    f.b11 = 'K';
    f.b16 = 2;
    f.b19 = 1;
    plan(f);
    ASSERT_EQ(run(), 0) << box.stop_message();
    EXPECT_NE(console().find(" *** L'u.c.i.          2 est éliminée car vide"), std::string::npos);
    EXPECT_EQ(out("B1_tuci"), (Lines{"    1    1       1       1", "    2   11       3      10"}));
    // The rejected u.c.i.'s segment carries the ordinal that the next one takes.
    EXPECT_EQ(out("B1_donn.stc")[1].substr(0, 10), ints({2, 2}, 5));
    EXPECT_EQ(out("B1_dim")[0].substr(24), ints({12, 11, 2}, 6));
    EXPECT_EQ(trace("$B15")[0], "$B15 Nbre de mots du filtre    :    1");
    const Lines mot = out("B1_mot");
    EXPECT_EQ(mot[7], " Nombre d'u.c.e.                             :         12");
}

TEST_F(B1Stage, LengthOfThePlanAboveItsLimitIsCapped) {
    small_corpus().write(box);
    B1Fields f;
    f.b16 = 2500;
    f.b17 = 25;
    f.b13 = 0;
    plan(f);
    ASSERT_EQ(run(), 0) << box.stop_message();
    const std::string report = box.read_file(box.corpus_folder() + "RAPPORT");
    EXPECT_NE(report.find(" B16: Nombre d'occurrences par U.C.E.        :       1500"), std::string::npos);
    EXPECT_NE(report.find(" B17: Elimination des U.C.E. de longueur     <          0"), std::string::npos);
    EXPECT_NE(report.find(cp(" B13: Fréquence maximum d'un  \"mot\" retenu   :       9999")),
              std::string::npos);
}

// The automatic length is step A's occurrences ("A2_Mot") per text segment
// ("A2_num"), whatever the plan's trace says or lacks: a copy of the plan
// under another name, or the trace of another analysis, gives the same.
TEST_F(B1Stage, AutomaticLengthComesFromTheResultsOfStepA) {
    StageA a = small_corpus();
    ASSERT_GT(a.segments(), 0);
    const std::string mot = crlf({" Nombre de formes distinctes                 :          12",
                                  " Nombre d'occurrences                        :" + rjust(60 * a.segments(), 12)});
    const std::string trace = box.read_file("TVR_t_essai.pl");
    for (const char* a20 : {"", "$A20    6000       7 Nbre d'occ./ Nbre segm.\r\n"}) {
        SCOPED_TRACE(a20);
        a.write(box, "essai.pl", false);
        box.write_file(box.corpus_folder() + "A2_Mot", mot);
        box.write_file("TVR_t_essai.pl", trace + a20);
        plan(B1Fields{});  // B16 = 0
        fsx::remove(box.path("output_from_tavelor"));
        fsx::remove(box.corpus_folder() + "RAPPORT");
        ASSERT_EQ(run(), 0) << box.stop_message();
        const std::string report = box.read_file(box.corpus_folder() + "RAPPORT");
        EXPECT_NE(report.find(" B16: Nombre d'occurrences par U.C.E.        :         60"), std::string::npos);
        EXPECT_NE(console().find(" B16 est recalculée : nouvelle valeur =         60"), std::string::npos);
    }
    // Without "A2_Mot" nothing tells: the lengths of the defaults.
    fsx::remove(box.corpus_folder() + "A2_Mot");
    fsx::remove(box.path("output_from_tavelor"));
    ASSERT_EQ(run(), 0) << box.stop_message();
    EXPECT_NE(console().find(" B16 est recalculée : nouvelle valeur =         30"), std::string::npos);
}

TEST_F(B1Stage, RatiosOfNoUceAreZero) {
    // The key letter marks no word: every u.c.e. fails the percentage rule.
    small_corpus().write(box);
    B1Fields f;
    f.b11 = 'Q';
    f.b16 = 2;
    f.b19 = 50;
    plan(f);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(box.stop_message(), "### B1: Moins de 5 u.c.e. !");
    const std::string c = console();
    EXPECT_EQ(c.find("nan"), std::string::npos) << c;
    EXPECT_NE(c.find(" Moyenne de fra / u.c.e.         :       0.000000"), std::string::npos) << c;
    EXPECT_NE(c.find(" Nombre d'u.c.e. sélectionnées  :          0 soit       0.000000 %"),
              std::string::npos);
}

// ------------------------------------------------------------ the restart

// n segments of 20 word occurrences ending with ".": with B16 = 20 each
// closes a u.c.e.; with B16 = 40 two do. Their words are one analysed word
// and a form without reduced form, so that no pairs are written.
StageA long_corpus(int n) {
    StageA a;
    const int chat = a.form("chat", a.reduced("chat"));
    const int le = a.form("le", 0);
    a.uci({"*suj_1"});
    std::vector<int> seg(19, le);
    seg.insert(seg.begin(), chat);
    seg.push_back(7);
    for (int i = 0; i < n; ++i) a.stc_numbers(seg);
    return a;
}

TEST_F(B1Stage, TenThousandthSelectedUceStartsAgainWithUceTwiceAsLong) {
    long_corpus(10001).write(box);
    B1Fields f;
    f.b15 = 7;
    f.b16 = 20;
    plan(f);
    ASSERT_EQ(run(), 0) << box.stop_message();
    const std::string report = box.read_file(box.corpus_folder() + "RAPPORT");
    const std::size_t first = report.find(" B16: Nombre d'occurrences par U.C.E.        :         20");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(report.find(" B16: Nombre d'occurrences par U.C.E.        :         40", first),
              std::string::npos);
    EXPECT_EQ(out("B1_dim")[0].substr(24), ints({10001, 5001, 1}, 6));
    EXPECT_EQ(out("B1_tuce")[0].substr(18, 10), ints({1, 2}, 5));
    EXPECT_EQ(out("B1_mot").size(), 9u);
    EXPECT_EQ(trace("$B11").size(), 2u);  // one per attempt
    EXPECT_EQ(trace("$B16").size(), 2u);  // the end of the stage, once
}

// A record of A2_num that only the second attempt reaches still stops the
// stage, naming the file.
TEST_F(B1Stage, ARecordThatOnlyTheSecondAttemptReachesIsStillRead) {
    long_corpus(10001).write(box);
    const std::string num = box.corpus_folder() + "A2_num";
    box.write_file(num, box.read_file(num) + "  x  \r\n");
    B1Fields f;
    f.b15 = 7;
    f.b16 = 20;
    plan(f);
    EXPECT_NE(run(), 0);
    EXPECT_NE(box.stop_message().find("### Enregistrement illisible dans "), std::string::npos) << box.stop_message();
    EXPECT_NE(box.stop_message().find("A2_num"), std::string::npos) << box.stop_message();
    const std::string report = box.read_file(box.corpus_folder() + "RAPPORT");
    EXPECT_NE(report.find(" B16: Nombre d'occurrences par U.C.E.        :         40"), std::string::npos);
}

// A pass likely to meet the 10000th u.c.e. (as "$A20" tells) counts before
// it writes; its files and messages are those of the passes written at once
// (a stage A trace without "$A20" makes no guess). 8000 u.c.e. go through
// the count; 10001 leave it and start again with B16 = 40.
TEST(B1Counting, LeavesTheFilesOfThePassesWrittenAtOnce) {
    const Lines files = {"B1_DICB", "B1_tuce", "B1_tuci", "B1_is",  "B1_donn",
                         "B1_donn.stc", "B1_dim", "B1_cple", "B1_mot", "B1_donn.0"};
    for (int n : {8000, 10001}) {
        std::vector<std::string> seen[2];
        for (bool a20 : {false, true}) {
            StageSandbox box;
            box.write_batch_run({StageSandbox::operation_trace_line("A3")});
            long_corpus(n).write(box, "essai.pl", a20);
            B1Fields f;
            f.b15 = 7;
            f.b16 = 20;
            box.set_par_line(b12test::b1_line(f));
            ASSERT_EQ(box.run_in_process(tvr::stage_info("B1"), b1::work), 0) << box.stop_message();
            for (const std::string& name : files) seen[a20].push_back(box.read_file(box.analysis_folder() + name));
            seen[a20].push_back(box.read_file(box.corpus_folder() + "RAPPORT"));
            const std::string console = box.read_file("output_from_tavelor");
            seen[a20].push_back(console.substr(0, console.find("Temps d'execution")));  // not the time taken
            // The messages name the sandbox's own folder.
            for (std::string& text : seen[a20])
                for (std::size_t at; (at = text.find(box.corpus_folder())) != std::string::npos;)
                    text.replace(at, box.corpus_folder().size(), "<corpus>/");
        }
        ASSERT_EQ(seen[0].size(), seen[1].size());
        for (std::size_t k = 0; k < seen[0].size(); ++k)
            EXPECT_EQ(seen[0][k], seen[1][k]) << n << " u.c.e., file " << k;
        EXPECT_NE(seen[0][6].find(ints({n > 10000 ? 5001 : n}, 6)), std::string::npos) << seen[0][6];
    }
}

// The stop of a corpus that still gives 10000 u.c.e. of `length` words, the
// first 10000 having closed as `closed` says.
std::string tooManyUce(int length, const std::string& closed) {
    return "### B1: Corpus trop gros ! Plus de 9999 u.c.e. même de " + std::to_string(length) +
           " mots : une u.c.e. se ferme, quelle que soit sa longueur, à la fin de son texte (ligne étoilée) et à "
           "500 mots analysés ; des 10000 premières, " + closed + " ; réunissez des textes ou découpez le corpus";
}

// 10,050 texts: each restart doubles the length of the units, capped at
// 1500 words, until twice the length tried passes 2000 words; the stop
// names the length tried last.
TEST(B1Lengthening, DoublesUntilTwiceTheLengthPasses2000) {
    struct Case {
        int start;
        std::vector<int> tried;
    };
    const Case cases[] = {
        {20, {20, 40, 80, 160, 320, 640, 1280}},
        {750, {750, 1500}},
        {1000, {1000, 1500}},
        {1001, {1001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        StageSandbox box;
        box.write_batch_run({StageSandbox::operation_trace_line("A3")});
        StageA a;
        for (int i = 0; i < 10050; ++i) {
            a.uci({"*suj_1"});
            a.stc({"chat", "chien", "dort", "."});
        }
        a.write(box);
        B1Fields f;
        f.b16 = c.start;
        box.set_par_line(b12test::b1_line(f));
        EXPECT_EQ(box.run_in_process(tvr::stage_info("B1"), b1::work), 1);
        const std::string label = " B16: Nombre d'occurrences par U.C.E.        :";
        const std::string report = box.read_file(box.corpus_folder() + "RAPPORT");
        std::vector<int> tried;
        for (std::size_t at = report.find(label); at != std::string::npos; at = report.find(label, at + 1))
            tried.push_back(std::stoi(report.substr(at + label.size(), 11)));
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(box.stop_message(), cp(tooManyUce(c.tried.back(), "10000 se sont fermées à la fin de leur texte")));
    }
}

// --------------------------------------------------------------- the stops

struct StopCase {
    const char* name;
    std::function<void(StageSandbox&, B1Fields&)> prepare;
    const char* message;
    const char* marker;
};

// 10,000 texts of one u.c.e. each, the units starting at `length` words.
std::function<void(StageSandbox&, B1Fields&)> ten_thousand_texts(int length) {
    return [length](StageSandbox& box, B1Fields& f) {
        StageA a;
        for (int i = 0; i < 10000; ++i) {
            a.uci({"*suj_1"});
            a.stc({"chat", "chien", "dort", "."});
        }
        a.write(box);
        f.b16 = length;
    };
}

const StopCase kStops[] = {
    {"no_dictionary", [](StageSandbox&, B1Fields&) {}, "### TRIDICB: A3_DICB est introuvable !", "SP#"},
    {"no_key_list",
     [](StageSandbox& box, B1Fields&) {
         small_corpus().write(box);
         box.remove(box.corpus_folder() + "A3_is");
     },
     "### B1: A3_is est introuvable!", "B1#"},
    {"stream_not_opened_by_a_uci",
     [](StageSandbox& box, B1Fields&) {
         small_corpus().write(box);
         box.write_file(box.corpus_folder() + "A2_num", "   16\r\n");
     },
     "### B1: Erreur dans A2_num !", "B1#"},
    {"starred_line_closed_by_a_segment_number",
     [](StageSandbox& box, B1Fields&) {
         small_corpus().write(box);
         box.write_file(box.corpus_folder() + "A2_num",
                        b12test::crlf({"   -1", "       1", "   14", "99999", "       4"}));
     },
     "### B1 : kseg _ 0", "B1#"},
    {"segment_numbered_zero",
     [](StageSandbox& box, B1Fields&) {
         small_corpus().write(box);
         box.write_file(
             box.corpus_folder() + "A2_num",
             b12test::crlf({"   -1", "       1", "99999", "       0", "   16", "99999", "       0"}));
     },
     "### B1 : kseg = 0", "B1#"},
    {"form_number_beyond_the_key_list",
     [](StageSandbox& box, B1Fields&) {
         small_corpus().write(box);
         box.write_file(box.corpus_folder() + "A2_num",
                        b12test::crlf({"   -1", "       1", "99999", "       0", "   23"}));
     },
     "### Fichiers de deux analyses différentes : {corpus}A2_num (la forme n° 23) et {corpus}A3_is (22 formes) ; "
     "relancez l'analyse depuis l'étape A",
     "B1#"},
    {"uce_of_more_than_2000_items",
     [](StageSandbox& box, B1Fields&) {
         StageA a = small_corpus();
         a.uci({"*suj_1"});
         a.stc(words(2001, "chat"));
         a.write(box);
     },
     "### B1: Longueur de l'U.C.E. > 2000 mots !", "B1#"},
    {"no_analysed_word",
     [](StageSandbox& box, B1Fields& f) {
         small_corpus().write(box);
         f.b12 = 50;
     },
     "### B1: Pas de mot analysé !", "B1#"},
    {"fewer_than_five_uce",
     [](StageSandbox& box, B1Fields& f) {
         StageA a;
         a.uci({"*suj_1"});
         for (int i = 0; i < 4; ++i) a.stc({"chat", "$"});
         a.write(box);
         f.b16 = 2;
     },
     "### B1: Moins de 5 u.c.e. !", "B1#"},
    {"nine_uce_for_the_table",
     [](StageSandbox& box, B1Fields& f) {
         StageA a;
         a.uci({"*suj_1"});
         for (int i = 0; i < 9; ++i) a.stc({"chat", "$"});
         a.write(box);
         f.b16 = 2;
     },
     "### B1: CDD0: - de 10 u.c.e.!", "B1#"},
    {"key_letter_without_threshold",
     [](StageSandbox& box, B1Fields& f) {
         small_corpus().write(box);
         f.b11 = 'A';
     },
     "### B1: Valeurs de B11 et B19 incompatibles!", "B1#"},
    // Each text gives at least one u.c.e., however long they may be.
    {"ten_thousand_texts",
     ten_thousand_texts(1000),
     "### B1: Corpus trop gros ! Plus de 9999 u.c.e. même de 1500 mots : une u.c.e. se ferme, quelle que soit "
     "sa longueur, à la fin de son texte (ligne étoilée) et à 500 mots analysés ; des 10000 premières, 10000 se "
     "sont fermées à la fin de leur texte ; réunissez des textes ou découpez le corpus",
     "B1#"},
    // Doubled from 640, the units reach 1280 words; twice that passes 2000
    // and the stop names the 1280 words tried last.
    {"ten_thousand_texts_from_640_words",
     ten_thousand_texts(640),
     "### B1: Corpus trop gros ! Plus de 9999 u.c.e. même de 1280 mots : une u.c.e. se ferme, quelle que soit "
     "sa longueur, à la fin de son texte (ligne étoilée) et à 500 mots analysés ; des 10000 premières, 10000 se "
     "sont fermées à la fin de leur texte ; réunissez des textes ou découpez le corpus",
     "B1#"},
    {"restart_at_1500_words",
     [](StageSandbox& box, B1Fields& f) {
         StageA a;
         a.uci({"*suj_1"});
         const int chat = a.token("chat");
         for (int i = 0; i < 10000; ++i) a.stc_numbers({chat, 9});
         a.write(box);
         f.b16 = 1500;
     },
     "### B1: Corpus trop gros ! Plus de 9999 u.c.e. même de 1500 mots : une u.c.e. se ferme, quelle que soit "
     "sa longueur, à la fin de son texte (ligne étoilée) et à 500 mots analysés ; des 10000 premières, 10000 se "
     "sont fermées sur un « $ » ; réunissez des textes ou découpez le corpus",
     "B1#"},
    // Fewer than 10000 texts, but a long one: its units close at 500
    // analysed words whatever the length asked, and the stop says so.
    {"short_texts_and_a_long_one",
     [](StageSandbox& box, B1Fields& f) {
         StageA a;
         for (int i = 0; i < 9800; ++i) {
             a.uci({"*suj_1"});
             a.stc({"chat", "chien", "dort", "."});
         }
         a.uci({"*suj_2"});
         // 50 words of 2100 occurrences each: none passes the maximum
         // frequency of a selected word (9999).
         std::vector<int> phrase;
         for (int w = 0; w < 50; ++w) phrase.push_back(a.token("mot" + std::to_string(w)));
         phrase.push_back(a.token("."));
         for (int i = 0; i < 2100; ++i) a.stc_numbers(phrase);
         a.write(box);
         f.b16 = 640;
     },
     "### B1: Corpus trop gros ! Plus de 9999 u.c.e. même de 1280 mots : une u.c.e. se ferme, quelle que soit "
     "sa longueur, à la fin de son texte (ligne étoilée) et à 500 mots analysés ; des 10000 premières, 9800 se "
     "sont fermées à la fin de leur texte, 200 à 500 mots analysés ; réunissez des textes ou découpez le corpus",
     "B1#"},
};

class B1Stops : public B1Stage, public ::testing::WithParamInterface<StopCase> {};

TEST_P(B1Stops, EndTheStageWithTheirMessage) {
    const StopCase& c = GetParam();
    B1Fields f;
    c.prepare(box, f);
    plan(f);
    EXPECT_EQ(run(), 1);
    // "{corpus}" stands for the corpus folder of the sandbox.
    std::string message = c.message;
    for (std::size_t at; (at = message.find("{corpus}")) != std::string::npos;)
        message.replace(at, 8, box.corpus_folder());
    EXPECT_EQ(box.stop_message(), cp(message));
    EXPECT_TRUE(box.exists(c.marker));
    EXPECT_FALSE(box.exists("B1$"));
}

INSTANTIATE_TEST_SUITE_P(Cases, B1Stops, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(B1Stage, NineUceLeaveTheirTableWhole) {
    StageA a;
    a.uci({"*suj_1"});
    for (int i = 0; i < 9; ++i) a.stc({"chat", "$"});
    a.write(box);
    B1Fields f;
    f.b16 = 2;
    plan(f);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(out("B1_donn.0").size(), 10u);
}

}  // namespace
