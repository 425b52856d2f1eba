// TCL and RECLAS: the tables of u.c.e. and u.c.i. by class keys and the
// reclassification of every unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "c2_fixtures.h"
#include "stages/c/c2/profil.h"
#include "stages/c/c2/tcl.h"
#include "stages/common/class_results.h"
#include "stages/common/recio.h"

namespace {

using namespace c2test;

// A unit's reclassification among `keys` keys of these totals (G = 100, a
// unit of 10 forms): its value and its new class.
struct Reclassified {
    const char* what;
    const std::vector<int>* counts;
    int origin, type, value, cls;
};
void expect_reclassifications(const std::vector<int>& totals, int keys,
                              const std::vector<Reclassified>& cases) {
    for (const Reclassified& c : cases) {
        const c2::Reclassement r = c2::RECLAS(*c.counts, totals, 100, 10, keys, c.origin, c.type);
        EXPECT_EQ(r.value, c.value) << c.what;
        EXPECT_EQ(r.new_class, c.cls) << c.what;
    }
}

// Keys 0 to 2 with totals 50, 30 and 20 (G = 100). A unit of 10 forms with
// 6 of key 1: chi-square (100*6-30*10)^2*100/(10*30*70*90) = 4.76 in key 1,
// 0 in key 2. A unit with 1 of key 1 and 1 of key 2: -2.12 and -0.69.
TEST(Reclas, TypesOfReclassification) {
    const std::vector<int> totals{50, 30, 20};
    const std::vector<int> strong{2, 6, 2}, weak{8, 1, 1};
    expect_reclassifications(totals, 2,
                             {
                                 {"contextual, no origin: 4.76 reaches 2.7", &strong, 0, 1, 5, 1},
                                 {"contextual: the best key, not the origin", &strong, 2, 1, 5, 1},
                                 {"origin kept, its chi-square 0", &strong, 2, 2, 0, 2},
                                 {"origin kept, its chi-square rounded", &strong, 1, 2, 5, 1},
                                 {"validation: a key reaches 0.5", &strong, 2, 3, 5, 1},
                                 {"contextual: nothing reaches 0.5", &weak, 1, 1, 0, 0},
                                 {"validation: the origin's chi-square is negative", &weak, 1, 3, 0, 0},
                                 {"origin kept, a negative chi-square gives 0", &weak, 1, 2, 0, 1},
                                 {"a type below 2 acts as 1", &strong, 2, 0, 5, 1},
                                 {"a type above 3 acts as 3", &weak, 1, 4, 0, 0},
                             });
}

// One key of total 50 (G = 100), a unit of 10 forms: 6 of them give 0.44,
// 7 give 1.78.
TEST(Reclas, ThresholdsAndTheOriginsChiSquare) {
    const std::vector<int> totals{50, 50};
    const std::vector<int> six{4, 6}, seven{3, 7};
    expect_reclassifications(
        totals, 1,
        {
            {"validation keeps an origin above 0.1 below the threshold", &six, 1, 3, 0, 1},
            {"contextual drops it", &six, 1, 1, 0, 0},
            {"0.5 suffices with a class of origin", &seven, 1, 1, 2, 1},
            {"without one 2.7 is needed", &seven, 0, 1, 0, 0},
            {"a u.c.i.", &seven, 0, 0, 0, 0},
        });
}

TEST(Reclas, OfEqualValuesTheLaterKeyWins) {
    const std::vector<int> totals{40, 30, 30}, counts{0, 5, 5};
    const c2::Reclassement r = c2::RECLAS(counts, totals, 100, 10, 2, 1, 1);
    EXPECT_EQ(r.new_class, 2);
}

class Tcl : public ::testing::Test {
protected:
    C2Box c2;
    Inputs in = small_table();

    void SetUp() override {
        c2.set_c1(5, "121");
        c2.set_c2(" 3.0", 1, 3);
    }
    int run() {
        c2.write_inputs(in, "121");
        return c2.box.run_in_process(tvr::stage_info("C2"), [](tvr::StageContext& ctx) {
            c2::PROFIL(ctx);
            c2::TCL(ctx);
        });
    }
    std::vector<tvr::TuceRecord> tuce(tvr::TuceHead& head) {
        std::vector<tvr::TuceRecord> records;
        c2.box.in_prog([&] {
            io::open(30, c2.analysis("C2_TUCE.121"), io::Status::Old);
            EXPECT_EQ(tvr::read_tuce_head(30, head), io::Rd::Ok);
            tvr::TuceRecord r;
            while (tvr::read_tuce_record(30, head, r) == io::Rd::Ok) records.push_back(r);
            io::close(30);
        });
        return records;
    }
};

// Keys: maison is marked A at level 4 (key 1); jardin (level 0) and porte
// (unmarked) are key 0; tres and the starred words have no key.
TEST_F(Tcl, TablesOfUcesAndUcisByKey) {
    ASSERT_EQ(run(), 0) << c2.box.verif();
    const std::vector<std::string> lines = c2.lines("C2_TUCE.121");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "           1          22          19");
    EXPECT_EQ(lines[1], "A");
    EXPECT_EQ(lines[2], "       8      11");
    tvr::TuceHead head;
    const std::vector<tvr::TuceRecord> records = tuce(head);
    ASSERT_EQ(records.size(), 22u);
    // U.c.e. 1 (maison, porte): key 1 at (19*1-11*2)^2*19/(2*11*8*17) =
    // -0.06, below 0.5: unclassified. U.c.e. 5 (maison alone): 0.77.
    EXPECT_EQ(records[0].counts, (std::vector<int>{1, 1}));
    EXPECT_EQ(records[0].origin_class, 1);
    EXPECT_EQ(records[0].new_class, 0);
    EXPECT_EQ(records[4].counts, (std::vector<int>{0, 1}));
    EXPECT_EQ(records[4].new_class, 1);
    EXPECT_EQ(records[4].value, 1);
    EXPECT_EQ(records[4].uci_number, 1);
    // U.c.e. 21: the same counts without a class of origin need 2.7.
    EXPECT_EQ(records[20].origin_class, 0);
    EXPECT_EQ(records[20].new_class, 0);
    EXPECT_EQ(lines[3], "    1       1   1   1   0    0    1    1");

    const std::vector<std::string> tuci = c2.lines("C2_TUCI.121");
    ASSERT_EQ(tuci.size(), 4u);
    // U.c.i. 1 holds u.c.e. 1 to 5: 3 forms of key 0, 5 of key 1: 0.12.
    EXPECT_EQ(tuci[0], "       1   1   5   0       0       3       5");
    EXPECT_EQ(tuci[3].substr(0, 20), "       4  16  22   0");
    EXPECT_FALSE(c2.box.exists(c2.analysis("C2_rcdh.121")));
    const std::vector<std::string> trace = c2.box.read_lines("TVR_t_essai.pl");
    EXPECT_EQ(trace[trace.size() - 2].substr(0, 4), "$C23");
    EXPECT_EQ(trace[trace.size() - 2].substr(36), "   22");
    EXPECT_EQ(trace.back().substr(0, 4), "$C24");
}

TEST_F(Tcl, AReturningUciNumberMakesAnotherRecord) {
    in.uces[20].uci = 1;
    in.uces[21].uci = 1;
    ASSERT_EQ(run(), 0) << c2.box.verif();
    const std::vector<std::string> tuci = c2.lines("C2_TUCI.121");
    ASSERT_EQ(tuci.size(), 5u);
    EXPECT_EQ(tuci[3].substr(0, 16), "       4  16  20");
    EXPECT_EQ(tuci[4].substr(0, 16), "       1  21  22");
}

TEST_F(Tcl, OptionOneWritesNoTables) {
    c2.set_c2(" 3.0", 1, 1);
    ASSERT_EQ(run(), 0) << c2.box.verif();
    EXPECT_FALSE(c2.box.exists(c2.analysis("C2_TUCE.121")));
    EXPECT_FALSE(c2.box.exists(c2.analysis("C2_TUCI.121")));
    EXPECT_TRUE(c2.box.exists(c2.analysis("C2_rcdh.121")));
}

TEST_F(Tcl, UcesMissingFromTheUnitFile) {
    ASSERT_EQ(run(), 0);
    // Without u.c.e. 3 in "B1_tuce" the next line is taken; with fewer lines
    // than u.c.e. the stage stops.
    std::vector<std::string> t = c2.box.read_lines(c2.analysis("B1_tuce"));
    t.erase(t.begin() + 2);
    c2.box.write_lines(c2.analysis("B1_tuce"), t);
    const auto again = [&] {
        return c2.box.run_in_process(tvr::stage_info("C2"), [](tvr::StageContext& ctx) {
            c2::PROFIL(ctx);
            c2::TCL(ctx);
        });
    };
    ASSERT_EQ(again(), 1);
    EXPECT_TRUE(stopped_with(c2, "###C2: Erreur dans le nombre d'uce"));
    t.push_back(t.back());
    c2.box.write_lines(c2.analysis("B1_tuce"), t);
    ASSERT_EQ(again(), 0) << c2.box.verif();
    tvr::TuceHead head;
    const std::vector<tvr::TuceRecord> records = tuce(head);
    ASSERT_EQ(records.size(), 22u);
    EXPECT_EQ(records[2].uce, 3);
}

}  // namespace
