// The index base: its lists reproduce the tables of stage B they index, and
// it is rebuilt only when its inputs change.
#include "stages/d/d4/index_base.h"
#include "stages/d/d4/index_lists.h"
#include "index_fixture.h"

#include <gtest/gtest.h>

namespace {

using tvr::testing::StageSandbox;

std::vector<int> chain(const std::string& path, int wv, int wn, int head) {
    ind::ListRecords records;
    EXPECT_TRUE(ind::read_list_file(path, wv, wn, records)) << path;
    return ind::walk(records, head);
}

TEST(IndexLists, ListsFollowTheirRecordsToTheEndRecord) {
    ind::ListBuilder b(3);
    for (auto [list, e] : {std::pair{2, 4}, {2, 9}, {2, 12}, {1, 7}}) b.add(list, e);
    const ind::ListRecords r = b.finish();
    // Head 2 = (4, a), a = (9, b), b = (12, c), c = (0, 0); list 3 stays empty.
    EXPECT_EQ(ind::walk(r, 2), (std::vector<int>{4, 9, 12}));
    EXPECT_EQ(ind::walk(r, 1), (std::vector<int>{7}));
    EXPECT_TRUE(ind::walk(r, 3).empty());
    EXPECT_EQ(r[2].value, 4);
    EXPECT_EQ(r[static_cast<std::size_t>(r[r[r[2].next].next].next)].next, 0);
}

class Index : public ::testing::Test {
protected:
    StageSandbox box;
    std::string base;
    void SetUp() override {
        d4test::write_classified_corpus(box);
        base = box.corpus_folder() + "&&_base/";
    }
    int run() { return box.run_in_process(tvr::stage_info("Index"), ind::work); }
};

TEST_F(Index, ChainsReproduceTheTablesTheyIndex) {
    ASSERT_EQ(run(), 0) << box.verif();
    // Reduced form -> its u.c.e., record by record of "B1_donn.0".
    const std::vector<std::vector<int>> units_of = {{}, {1, 3}, {1}, {2}, {2, 3}, {3}, {3}};
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(chain(base + "B_fr", 4, 8, r), units_of[r]) << r;
    // Reduced form -> its complete forms ("B1_is").
    EXPECT_EQ(chain(base + "B_is", 5, 5, 1), std::vector<int>{11});
    EXPECT_EQ(chain(base + "B_is", 5, 5, 4), std::vector<int>{15});
    // U.c.e. -> its forms in text order ("B1_donn") and its reduced forms.
    ind::ListRecords uce;
    ASSERT_TRUE(ind::read_list_file(base + "B_uce", 5, 8, uce));
    EXPECT_EQ(uce[3].value, 2);  // the u.c.i. of u.c.e. 3
    EXPECT_EQ(ind::walk(uce, uce[3].next), (std::vector<int>{10, 16, 17, 10, 11, 15}));
    ind::ListRecords uce2;
    ASSERT_TRUE(ind::read_list_file(base + "B_uce2", 4, 8, uce2));
    EXPECT_EQ(ind::walk(uce2, uce2[2].next), (std::vector<int>{3, 4}));
    // Class -> its confirmed u.c.e.: u.c.e. 2 was moved, so it is in no class.
    EXPECT_EQ(chain(base + "B_cdh.121", 4, 5, 1), std::vector<int>{1});
    EXPECT_EQ(chain(base + "B_cdh.121", 4, 5, 2), std::vector<int>{3});

    EXPECT_EQ(box.read_lines(base + "B_tuce.121"),
              (std::vector<std::string>{"    1    1    1 1 1 1 5", "    1    2    2 1 2 0 3",
                                        "    2    3    4 2 2 299"}));
    EXPECT_EQ(box.read_lines(base + "B_let"),
              (std::vector<std::string>{"   1   0 0001  *a_x", "   2   2 0002  *a_y"}));
    const auto dim = box.read_lines(base + "B_dim");
    ASSERT_EQ(dim.size(), 6u);
    EXPECT_EQ(dim[1].substr(0, 8), "    2121");
    EXPECT_EQ(dim[2], "   3");
    EXPECT_EQ(dim[3], "   1   0   2");
    EXPECT_EQ(dim[5], "   1   1");
    const auto stc = box.read_lines(base + "B_stc.121");
    ASSERT_EQ(stc.size(), 4u);
    EXPECT_EQ(stc[3], tvr::padded("le chat dort", 256));
    EXPECT_TRUE(box.exists("Index$"));

    // The files are direct-access files of the record I/O.
    ind::ListRecords fr;
    ASSERT_TRUE(ind::read_list_file(base + "B_fr", 4, 8, fr));
    io::open_direct(49, base + "B_fr", 12, io::Status::Old);
    for (int r = 1; r < static_cast<int>(fr.size()); ++r) {
        int value = -1, next = -1;
        io::read_direct(49, r, "(i4,i8)", value, next);
        EXPECT_EQ(value, fr[r].value);
        EXPECT_EQ(next, fr[r].next);
    }
    io::close(49);
    io::open_direct(49, base + "B_tuce.121", 23, io::Status::Old);
    int uci = 0, first = 0, last = 0;
    io::read_direct(49, 3, "(3i5)", uci, first, last);
    EXPECT_EQ(last, 4);
    io::close(49);
}

TEST_F(Index, SecondRunRebuildsOnlyWhatItsInputsChanged) {
    ASSERT_EQ(run(), 0) << box.verif();
    // A file the base holds is taken as it is while its inputs stay the same.
    const std::string stamp = "   9       0";
    box.write_lines(base + "B_fr", {stamp});
    box.write_lines(base + "B_cdh.121", {"   9    2"});
    ASSERT_EQ(run(), 0) << box.verif();
    EXPECT_EQ(box.read_lines(base + "B_fr"), std::vector<std::string>{stamp});

    // A new run of stage B and a changed classification rebuild their files.
    auto donn0 = box.read_lines(box.analysis_folder() + "B1_donn.0");
    donn0[1] = "   1   1   2   1   3";
    box.write_lines(box.analysis_folder() + "B1_donn.0", donn0);
    ASSERT_EQ(run(), 0) << box.verif();
    EXPECT_EQ(chain(base + "B_fr", 4, 8, 3), (std::vector<int>{1, 2}));
    EXPECT_EQ(chain(base + "B_cdh.121", 4, 5, 1), std::vector<int>{9});  // its inputs did not change
    box.write_lines(
        box.analysis_folder() + "B1_tuce",
        {"    1    1       1    1    1", "    2    1       1    2    2", "    3    2       2    3    4", ""});
    ASSERT_EQ(run(), 0) << box.verif();
    EXPECT_EQ(chain(base + "B_cdh.121", 4, 5, 1), std::vector<int>{1});
}

TEST_F(Index, StoppedBuildLeavesNoFileTakenForWhole) {
    box.remove(box.analysis_folder() + "B1_dim");
    EXPECT_NE(run(), 0);
    EXPECT_TRUE(box.exists("Index#"));
    EXPECT_TRUE(box.exists(base + "B_fr"));    // built before the stop
    EXPECT_FALSE(box.exists(base + "B_uce"));  // its temporary file was never put in place
}

TEST_F(Index, MissingClassificationStops) {
    box.remove(box.analysis_folder() + "C2_TUCE.121");
    EXPECT_NE(run(), 0);
    EXPECT_TRUE(box.exists("Index#"));
    EXPECT_NE(box.verif().find("C2_TUCE est introuvable"), std::string::npos);
}

}  // namespace
