// Tvr_B2: the unit lengths, the building of the context units of one table,
// and the stage on "B1_*" files written by the test or by Tvr_B1.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "stages/b/b1/stage.h"
#include "stages/b/b2/cdd2.h"
#include "stages/b/tests/b12_fixtures.h"
#include "stages/common/recio.h"

namespace {

using b12test::cp;
using b12test::rjust;
using tvr::testing::StageSandbox;
using Lines = std::vector<std::string>;

// Joins the values into one fixed-column record, w columns to a value, so a test can state a file
// line as numbers: ints({1, 1, 2}, 4) gives "   1   1   2".
std::string ints(const std::vector<int>& v, int w) {
    std::string s;
    for (int x : v) s += rjust(x, w);
    return s;
}

TEST(B2Lengths, AutomaticLengthsFollowTheMeanOfTheUce) {
    struct Case {
        b2::Lengths fields;
        int mean;
        b2::Lengths lengths;
    };
    // A field of 2 asks for an automatic length, base + step x position: at mean 25, position 1
    // gives 20 + 3 = 23 and position 3 gives 20 + 9 = 29, even when field 2 is 0. Other fields are
    // taken as they stand, except that 5000 is cut to 3000 and -1 becomes 0, which asks for no
    // table.
    const Case cases[] = {
        {{2, 2}, 25, {23, 26}},   // step 3, base 20
        {{2}, 150, {130}},        // step 10, base 120
        {{2}, 0, {10}},           // missing: mean 10, step 2, base 8
        {{26, 2}, 25, {26, 28}},  // 26 again would equal the previous length
        {{5000}, 25, {3000}},    {{-1, 0, 7}, 25, {0, 0, 7}}, {{2, 0, 2}, 25, {23, 0, 29}},
    };
    for (const Case& c : cases) EXPECT_EQ(b2::unit_lengths(c.fields, c.mean), c.lengths) << c.mean;
}

// ---------------------------------------------------- one table in memory

struct Uce {
    // The ordinal is that of the u.c.i. that holds the u.c.e.; the number counts the u.c.e. from 1
    // through the whole input and does not restart at a new u.c.i.
    int ordinal, number;
    // In the tests of the whole stage this list may also hold supplementary or starred lines, such
    // as 21 and 22, which the stage has to leave out.
    std::vector<int> lines;  // its analysed lines
};

b2::UceTable table_of(const std::vector<Uce>& uce) {
    b2::UceTable t;
    // The leading 0 gives `first` one entry more than there are u.c.e., so the range
    // first[i]..first[i+1] exists for the last one too. U.c.e. of 2, 0 and 1 lines give {0, 2, 2,
    // 3}: one without lines repeats the offset.
    t.first.push_back(0);
    for (const Uce& u : uce) {
        t.ordinal.push_back(u.ordinal);
        t.number.push_back(u.number);
        t.items.push_back(static_cast<int>(u.lines.size()));
        for (int l : u.lines) t.lines.push_back(static_cast<std::uint16_t>(l));
        t.first.push_back(static_cast<int>(t.lines.size()));
        // Overwritten on each turn, so the number of the last u.c.e. remains; without u.c.e. it
        // keeps its initial 0.
        t.last_number = u.number;
    }
    return t;
}

struct UnitCase {
    const char* name;
    int length;
    std::vector<Uce> uce;
    // A record holds the ordinal of the u.c.i., the number of the u.c., how many distinct lines it
    // has, then these lines in rising order. The lines {1, 2} and {1} of u.c.i. 1 thus become 1 1
    // 2 1 2, although they make three occurrences.
    Lines records;               // of "B2_donn."
    // 0 marks a u.c.e. that belongs to no u.c.: its u.c. was eliminated, or it has no analysed
    // line and ends a u.c.i. or the input.
    std::vector<int> uc_of_uce;  // from u.c.e. 1
    int uc;
    // The numbers on such a line are the u.c.i., its last u.c.e., the number the u.c. would have
    // had, its distinct lines and its occurrences. With {4, 4} as u.c.e. 3 this reads 1 3 2 1 2.
    std::vector<std::string> eliminated;  // console lines
};

// These cases fix how a u.c. closes: when its occurrences reach the length, when the u.c.i.
// changes, or at the end of the input. One with a single distinct line is eliminated, however
// often the line occurs, and its number goes to the next u.c.: in "length_one" u.c.e. 2 and 3 both
// fail as u.c. 2, and u.c.e. 4 and 5 then form it. The empty u.c.e. 4 joins because another u.c.e.
// of its u.c.i. follows.
const UnitCase kUnits[] = {
    {"no_unit_spans_two_uci",
     20,
     {{1, 1, {1, 2}}, {1, 2, {1}}, {2, 3, {3, 4}}},
     {ints({1, 1, 2, 1, 2}, 4), ints({2, 2, 2, 3, 4}, 4)},
     {1, 1, 2},
     2,
     {}},
    {"one_occurrence_left_at_the_end_of_a_uci",
     4,
     {{1, 1, {1, 2, 3, 4}}, {1, 2, {5}}, {2, 3, {4, 3, 2, 1}}},
     {ints({1, 1, 4, 1, 2, 3, 4}, 4), ints({2, 2, 4, 1, 2, 3, 4}, 4)},
     {1, 0, 2},
     2,
     {" -> U.C.    1    2    2    1    1 éliminée!"}},
    {"uce_without_analysed_word_at_the_end_of_a_uci_or_of_the_input",
     2,
     {{1, 1, {1, 2}}, {1, 2, {}}, {1, 3, {}}, {2, 4, {3, 4}}, {2, 5, {}}},
     {ints({1, 1, 2, 1, 2}, 4), ints({2, 2, 2, 3, 4}, 4)},
     {1, 0, 0, 2, 0},
     2,
     {}},
    {"length_one",
     1,
     {{1, 1, {1, 2}}, {1, 2, {3}}, {1, 3, {4, 4}}, {1, 4, {}}, {1, 5, {6, 5}}},
     {ints({1, 1, 2, 1, 2}, 4), ints({1, 2, 2, 5, 6}, 4)},
     {1, 0, 0, 2, 2},
     2,
     {" => U.C.    1    2    2    1    1 éliminée!", " => U.C.    1    3    2    1    2 éliminée!"}},
    {"single_line_at_the_end_of_the_input",
     9,
     {{1, 1, {1, 2}}, {2, 2, {7, 7, 7}}},
     {ints({1, 1, 2, 1, 2}, 4)},
     {1, 0},
     1,
     {" => U.C.    2    2    2    1    3 éliminée!"}},
};

class B2Units : public ::testing::TestWithParam<UnitCase> {
protected:
    StageSandbox box;
};

TEST_P(B2Units, AreRunsOfUceOfOneUci) {
    const UnitCase& c = GetParam();
    b2::TableCounts counts;
    box.in_prog([&] {
        // build_table writes to this unit without opening it, so the caller opens it first and
        // closes it, and the console, before the files are read back.
        io::open(b2::units::kTable, "B2_donn.1", io::Status::Replace);
        io::redirect_console("console");
        counts = b2::build_table(table_of(c.uce), c.length);
        io::close(io::Console);
        io::close(b2::units::kTable);
    });
    EXPECT_EQ(box.read_lines("B2_donn.1"), c.records);
    EXPECT_EQ(counts.uc, c.uc);
    // uc_of_uce is indexed by u.c.e. number, so entry 0 is skipped, and it has room for kMaxUce
    // u.c.e.; the slice keeps as many entries as the case has u.c.e.
    const std::vector<int> uc(counts.uc_of_uce.begin() + 1,
                              counts.uc_of_uce.begin() + 1 + c.uc_of_uce.size());
    EXPECT_EQ(uc, c.uc_of_uce);
    Lines eliminated;
    for (const std::string& l : box.read_lines("console"))
        if (l.find("U.C.") != std::string::npos) eliminated.push_back(l);
    EXPECT_EQ(eliminated, Lines(c.eliminated.begin(), c.eliminated.end()));
}

INSTANTIATE_TEST_SUITE_P(Cases, B2Units, ::testing::ValuesIn(kUnits),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------------------------- the stage

class B2Stage : public ::testing::Test {
public:
    StageSandbox box;

    void SetUp() override {
        // The "$B17" line gives the mean of 25 from which an automatic length is worked out, so a
        // field of 2 in first place becomes 23 in the tests below.
        box.write_batch_run({StageSandbox::operation_trace_line("B1"), "$B17 Nbre fa / u.c.e.  :   25"});
    }

    // Builds the "B2" line of the plan: nine fields of four columns, filled up with 0. The
    // position of a field is the number of its table, so {2, 0, 5} asks for tables 1 and 3.
    void lengths(const std::vector<int>& l) {
        std::string line = "B2";
        for (int i = 0; i < 9; ++i)
            line += rjust(i < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(i)] : 0, 4);
        box.set_par_line(line);
    }

    // "B1_DICB" of `na` analysed words, one "r" and one "s" word; "B1_is"
    // gives line j to form 9 + j; "B1_donn" holds the u.c.e. whose items
    // are the forms of the given lines.
    void write_b1(int na, const std::vector<Uce>& uce) {
        const std::string f = box.analysis_folder();
        Lines dicb, is{};
        // The two extra lines are na + 1, supplementary, and na + 2, starred. With na = 20 the
        // counts are 20 analysed, 21 without the starred one and 22 lines, the same three numbers
        // as in the head of "B1_donn".
        const int nl = na + 2;
        for (int j = 1; j <= nl; ++j)
            dicb.push_back(rjust(j, 4) + rjust(5, 4) +
                           (j <= na       ? 'a'
                            : j == na + 1 ? 'r'
                                          : 's') +
                           "     w" + std::to_string(j));
        box.write_lines(f + "B1_DICB", dicb);
        // The first value is the number of forms, then come nine zeros for forms 1 to 9, which
        // have no line. With na = 20 that makes 31 forms and 32 values, written as records of 20
        // and 12.
        std::vector<int> v{9 + nl, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        for (int j = 1; j <= nl; ++j) v.push_back(j);
        for (std::size_t i = 0; i < v.size(); i += 20)
            is.push_back(ints(std::vector<int>(v.begin() + static_cast<long>(i),
                                               v.begin() + static_cast<long>(std::min(v.size(), i + 20))),
                              5));
        box.write_lines(f + "B1_is", is);
        std::string donn = ints({na, na + 1, nl}, 5) + "\r\n";
        for (const Uce& u : uce) {
            // Each u.c.e. starts a new record with its u.c.i., its number and its count of items,
            // and goes on over further records of twenty values. One of 1600 items has 1603 values
            // and takes 81 records.
            std::vector<int> r{u.ordinal, u.number, static_cast<int>(u.lines.size())};
            // Turns a line back into its form, the inverse of what "B1_is" holds; the two offsets
            // of 9 must stay equal.
            for (int l : u.lines) r.push_back(9 + l);
            for (std::size_t i = 0; i < r.size(); i += 20)
                donn += ints(std::vector<int>(r.begin() + static_cast<long>(i),
                                              r.begin() + static_cast<long>(std::min(r.size(), i + 20))),
                             5) +
                        "\r\n";
        }
        box.write_file(f + "B1_donn", donn);
        // The totals of the files above, as Tvr_B1 writes them.
        const int uci = uce.empty() ? 0 : uce.back().ordinal;
        // These totals must agree with the three other files, or the stage stops. The last ordinal
        // serves as the number of u.c.i., which holds while the ordinals run from 1 without a gap.
        box.write_lines(f + "B1_dim", {ints({9 + nl, na, na + 1, nl, 0, static_cast<int>(uce.size()), uci}, 6)});
    }

    int run() { return box.run_in_process(tvr::stage_info("B2"), b2::work); }
    Lines out(const std::string& name) const { return box.read_lines(box.analysis_folder() + name); }
    std::string report() const { return box.read_file(box.corpus_folder() + "RAPPORT"); }
    // Picks the trace lines that begin with the key: "$B21" finds the line of DONN.1 and "$B23"
    // that of DONN.3. Comparing the whole result also shows that the line was written once.
    Lines trace(const std::string& key) const {
        Lines found;
        for (const std::string& l : box.read_lines("TVR_t_essai.pl"))
            if (l.compare(0, key.size(), key) == 0) found.push_back(l);
        return found;
    }
};

// n u.c.e. of three distinct analysed lines each, in one u.c.i. or each in
// its own.
std::vector<Uce> uce_of_three(int n, bool one_uci = true) {
    std::vector<Uce> u;
    // The three lines fall in 1..5, 6..10 and on 11, so they are distinct and lie within the 20
    // analysed ones: e = 7 gives 3, 8, 11. At length 3 a u.c.e. is thus a u.c. by itself and is
    // not eliminated.
    for (int e = 1; e <= n; ++e) u.push_back({one_uci ? 1 : e, e, {1 + e % 5, 6 + e % 5, 11}});
    return u;
}

// A plan that did not run Tvr_B1 has no "$B17" in its trace: the mean is
// the one Tvr_B1 left for this analysis, and the report says so.
TEST_F(B2Stage, AnotherPlanTakesTheMeanThatTvrB1LeftForTheAnalysis) {
    std::vector<Uce> uce;
    for (int e = 1; e <= 60; ++e) uce.push_back({(e - 1) / 5 + 1, e, {e % 20 + 1, (e + 7) % 20 + 1, 21, 22}});
    write_b1(20, uce);
    box.write_lines(box.analysis_folder() + "B1_val", {"$B17 Nbre fa / u.c.e.  :   25"});
    box.write_np("autre.pl");
    lengths({2});
    ASSERT_EQ(run(), 0) << box.stop_message();
    // 23 proves that the mean of 25 was found; a missing mean would have given 10.
    EXPECT_EQ(out("B2_donn.1")[0], ints({20, 21, 22, 23}, 4));
    EXPECT_NE(report().find("Valeur reprise de B1_val : $B17 Nbre fa / u.c.e.  :   25"), std::string::npos);
}

TEST_F(B2Stage, WritesEachTableAskedFor) {
    // Twelve u.c.i. of five u.c.e. of two analysed occurrences; the
    // supplementary and starred lines 21 and 22 never enter a table.
    std::vector<Uce> uce;
    for (int e = 1; e <= 60; ++e) uce.push_back({(e - 1) / 5 + 1, e, {e % 20 + 1, (e + 7) % 20 + 1, 21, 22}});
    write_b1(20, uce);
    lengths({2, 0, 5});  // 23 (from "$B17" 25) and 5
    ASSERT_EQ(run(), 0) << box.stop_message();
    EXPECT_EQ(box.verif(), "noproblem$\r\n");
    EXPECT_FALSE(box.exists(box.analysis_folder() + "B2_donn.2"));

    const Lines t1 = out("B2_donn.1");
    EXPECT_EQ(t1[0], ints({20, 21, 22, 23}, 4));
    // A u.c.i. has 5 x 2 = 10 analysed occurrences, short of 23, so the change of u.c.i. closes
    // each u.c.; the thirteenth line is the head record.
    EXPECT_EQ(t1.size(), 13u);  // one u.c. per u.c.i.
    EXPECT_EQ(t1[1].substr(0, 8), ints({1, 1}, 4));
    const Lines t3 = out("B2_donn.3");
    EXPECT_EQ(t3[0], ints({20, 21, 22, 5}, 4));
    // Starts after the three leading fields of four columns, so the numbers compared with 20 are
    // the lines of the u.c.
    for (std::size_t i = 1; i < t3.size(); ++i)
        for (std::size_t p = 12; p < t3[i].size(); p += 4)
            EXPECT_LE(std::stoi(t3[i].substr(p, 4)), 20) << t3[i];
    // Three u.c.e. (6 occurrences) make a u.c., the last two of a u.c.i. another.
    std::vector<int> nuce{60};
    // Two u.c. per u.c.i.: u.c.e. 9 is the fourth of the second u.c.i., hence 2 x 1 + 2 = 4. The
    // leading 60 is the number of u.c.e.
    for (int e = 1; e <= 60; ++e) nuce.push_back(2 * ((e - 1) / 5) + ((e - 1) % 5 < 3 ? 1 : 2));
    Lines n3;
    for (std::size_t i = 0; i < nuce.size(); i += 20)
        n3.push_back(ints(std::vector<int>(nuce.begin() + static_cast<long>(i),
                                           nuce.begin() + static_cast<long>(std::min(nuce.size(), i + 20))),
                          4));
    EXPECT_EQ(out("B2_nuce.3"), n3);
    EXPECT_EQ(trace("$B21"), (Lines{"$B21 DONN.1   23   12 Nombre mots/u.c.; Nombre u.c."}));
    EXPECT_EQ(trace("$B23"), (Lines{"$B23 DONN.3    5   24 Nombre mots/u.c.; Nombre u.c."}));
    EXPECT_NE(report().find(cp(" Nombre de mots par unité de contexte        :          5")),
              std::string::npos);
    EXPECT_NE(report().find(cp(" Nombre d'unités de contexte                 :         24")),
              std::string::npos);
}

TEST_F(B2Stage, TableOfTenThousandUnitsIsComputedAgainWithLongerUnits) {
    write_b1(20, uce_of_three(10000));
    lengths({3});
    ASSERT_EQ(run(), 0) << box.stop_message();
    // At length 3 the 10000 u.c.e. would make 10000 u.c., one over the limit. 4.3 is cut to 4,
    // which takes two u.c.e. of three occurrences, hence 5000 u.c.
    EXPECT_EQ(out("B2_donn.1")[0], ints({20, 21, 22, 4}, 4));  // 3 x 1.1 + 1
    EXPECT_EQ(out("B2_nuce.1")[0].substr(4, 8), ints({1, 1}, 4));
    EXPECT_EQ(trace("$B21"), (Lines{"$B21 DONN.1    4 5000 Nombre mots/u.c.; Nombre u.c."}));
    const std::string r = report();
    const std::size_t correction = r.find("Correction automatique de B2 car plus de 9999 uc :");
    ASSERT_NE(correction, std::string::npos);
    EXPECT_NE(r.find(" B2:     4    0    0    0    0    0    0    0    0", correction), std::string::npos);
    // The correction lines stand in front of the table's own section.
    EXPECT_LT(r.find("B2: Calcul de DONN.1"), correction);
    // Searching from the correction onwards keeps the earlier heading from satisfying this check.
    EXPECT_NE(r.find("B2: Calcul de DONN.1", correction), std::string::npos);
    bool kept = false;  // the plan keeps its line
    for (const std::string& l : box.read_lines("TVR_PAR")) kept |= l.compare(0, 10, "B2   3   0") == 0;
    EXPECT_TRUE(kept);
}

// The upper bound itself is accepted: 9999 u.c. keep length 3, while one more u.c.e. in the test
// above leads to a correction.
TEST_F(B2Stage, TableOf9999UnitsIsKept) {
    write_b1(20, uce_of_three(9999));
    lengths({3});
    ASSERT_EQ(run(), 0) << box.stop_message();
    EXPECT_EQ(trace("$B21"), (Lines{"$B21 DONN.1    3 9999 Nombre mots/u.c.; Nombre u.c."}));
    EXPECT_EQ(report().find("Correction automatique"), std::string::npos);
}

struct StopCase {
    const char* name;
    // Receives the fixture because the table of cases is built outside any test; through it a case
    // reaches write_b1 and lengths, which B2Stage therefore keeps public.
    std::function<void(B2Stage&)> prepare;
    const char* message;
};

class B2Stops : public B2Stage, public ::testing::WithParamInterface<StopCase> {};

const StopCase kStops[] = {
    {"no_dictionary", [](B2Stage& t) { t.lengths({3}); }, "### B2: B1_DICB est introuvable!"},
    {"no_uce",
     [](B2Stage& t) {
         t.write_b1(20, {});
         t.lengths({3});
     },
     "### B2: Aucune uce à analyser!!"},
    {"no_unit",
     [](B2Stage& t) {
         // Both u.c.e. have one line and lie in different u.c.i., so they cannot join; both u.c.
         // are eliminated and none is left.
         t.write_b1(20, {{1, 1, {1}}, {2, 2, {1}}});
         t.lengths({3});
     },
     "### B2: Aucune uc à analyser!!"},
    {"nine_units",
     [](B2Stage& t) {
         // Nine u.c.e. at length 3 make nine u.c., one below kMinUc.
         t.write_b1(20, uce_of_three(9));
         t.lengths({3});
     },
     "### B2 : moins de 10 u.c. !"},
    {"unit_of_more_than_3000_occurrences",
     [](B2Stage& t) {
         std::vector<Uce> u;
         // The first 1600 occurrences do not reach the length of 3000, so the second u.c.e. joins
         // and brings the u.c. to 3200. The limit counts occurrences, as there are just two
         // distinct lines here.
         for (int e = 1; e <= 2; ++e) u.push_back({1, e, std::vector<int>(1600, e)});
         t.write_b1(20, u);
         t.lengths({3000});
     },
     "### B2: U.C. de plus de 3000 mots!"},
    {"length_one_cannot_be_lengthened",
     [](B2Stage& t) {
         t.write_b1(20, uce_of_three(10000));
         t.lengths({1});
     },
     "### B2 : Plus de 9999 U.C. dans l'analyse : longueur d'u.c. 1 ou 2 dans le plan (B2) ; donnez-en une "
     "plus grande"},
    {"units_as_long_as_their_uci",
     [](B2Stage& t) {
         // With a u.c.i. for each u.c.e., no length can join two of them, so the table would keep
         // its 10000 u.c.
         t.write_b1(20, uce_of_three(10000, false));
         t.lengths({3});
     },
     "### B2 : Plus de 9999 U.C. dans l'analyse : le corpus a plus de 9999 u.c.i. ; regroupez-en ou découpez "
     "le corpus"},
};

TEST_P(B2Stops, EndTheStageWithTheirMessage) {
    GetParam().prepare(*this);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(box.stop_message(), cp(GetParam().message));
    EXPECT_TRUE(box.exists("B2#"));
    // A table refused for its size leaves no file behind.
    if (std::string(GetParam().message).find("9999 U.C.") != std::string::npos) {
        for (const char* gone : {"B2_donn.1", "B2_nuce.1"}) {
            EXPECT_FALSE(box.exists(box.analysis_folder() + gone)) << gone;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, B2Stops, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

// Files of Tvr_B1 that it could not have written together (a record twice,
// blank lines, a file of another analysis beside the others): the stage
// stops before any table and names them, with the step to run again.
TEST_F(B2Stage, InputsThatTvrB1CouldNotHaveWrittenStopTheStageNamingThem) {
    const std::string f = box.analysis_folder();
    const std::string again = " ; relancez l'analyse depuis l'étape B";
    const std::string dimSays = " et " + f + "B1_dim (";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string message;
    };
    const Case cases[] = {
        {"a record twice",
         [&] {
             std::vector<Uce> u = uce_of_three(12);
             // Puts a copy of u.c.e. 5 behind it, so the numbers read 5, 5, 6 and the sixth record
             // shows 5 where 6 is due.
             u.insert(u.begin() + 5, u[4]);
             write_b1(20, u);
         },
         "### Fichier endommagé : " + f + "B1_donn (u.c.e. n° 5 à la place de la n° 6 : un enregistrement en double)" +
             again},
        {"three blank lines at its end",
         [&] {
             write_b1(20, uce_of_three(12));
             box.write_file(f + "B1_donn", box.read_file(f + "B1_donn") + "\r\n\r\n\r\n");
         },
         "### Fichier endommagé : " + f + "B1_donn (u.c.e. n° 0 à la place de la n° 13 : des lignes vides)" + again},
        {"u.c.i. out of order",
         [&] {
             std::vector<Uce> u = uce_of_three(12, false);
             // The last u.c.i. keeps ordinal 12, so the totals of "B1_dim" still agree and the
             // order alone is at fault.
             u[6].ordinal = 9;
             write_b1(20, u);
         },
         "### Fichier endommagé : " + f + "B1_donn (u.c.e. n° 7 de l'u.c.i. n° 9 après l'u.c.i. n° 6)" + again},
        {"empty", [&] { write_b1(20, uce_of_three(12)); box.write_file(f + "B1_donn", ""); },
         "### Fichier endommagé : " + f + "B1_donn (vide)" + again},
        {"B1_dim of another analysis",
         [&] {
             write_b1(20, uce_of_three(12));
             box.write_lines(f + "B1_dim", {ints({31, 20, 21, 22, 0, 712, 1}, 6)});
         },
         "### Fichiers de deux analyses différentes : " + f + "B1_donn (12 u.c.e. de 1 u.c.i.)" + dimSays +
             "712 u.c.e. de 1 u.c.i.)" + again},
        {"the head of B1_donn of another analysis",
         [&] {
             write_b1(20, uce_of_three(12));
             const std::string donn = box.read_file(f + "B1_donn");
             // The rest is taken from the first line feed on, so the head changes and the u.c.e.
             // records stay as they were.
             box.write_file(f + "B1_donn", ints({30, 31, 32}, 5) + donn.substr(donn.find('\n')));
         },
         "### Fichiers de deux analyses différentes : " + f +
             "B1_donn (30 mots analysés, 31 mots en tout, 32 lignes du dictionnaire)" + dimSays +
             "20 mots analysés, 21 mots en tout, 22 lignes du dictionnaire)" + again},
        {"B1_DICB that lost its last line",
         [&] {
             write_b1(20, uce_of_three(12));
             Lines dicb = box.read_lines(f + "B1_DICB");
             // The line removed is the starred one, so 20 and 21 still agree and the number of
             // lines alone differs, 21 against 22.
             dicb.pop_back();
             box.write_lines(f + "B1_DICB", dicb);
         },
         "### Fichiers de deux analyses différentes : " + f +
             "B1_DICB (20 mots analysés, 21 mots en tout, 21 lignes du dictionnaire)" + dimSays +
             "20 mots analysés, 21 mots en tout, 22 lignes du dictionnaire)" + again},
        {"B1_is of another analysis",
         [&] {
             write_b1(20, uce_of_three(12));
             box.write_lines(f + "B1_dim", {ints({40, 20, 21, 22, 0, 12, 1}, 6)});
         },
         "### Fichiers de deux analyses différentes : " + f + "B1_is (31 formes)" + dimSays + "40 formes)" + again},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one sandbox; each begins with write_b1, which rewrites the four "B1_*"
        // files and so undoes the damage of the case before.
        c.make();
        lengths({3});
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(box.stop_message(), cp(c.message));
        EXPECT_FALSE(box.exists(f + "B2_donn.1"));
        // Without this, the "B2#" of one stop would still be there when the next case runs.
        box.remove("B2#");
    }
}

}  // namespace
