// The records of the files of characteristic u.c.e.: writer and readers
// agree on where a record ends, continuation lines included.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "stages/common/recio.h"
#include "stages/common/testing/stage_testing.h"
#include "stages/common/uce_records.h"

namespace {

using tvr::UceLayout;

// A text of n characters: words of five letters and a blank.
std::string text_of(std::size_t n) {
    // The blank falls at offsets 0, 6, 12 and so on, so a text opens with one; a length of 4999
    // also ends with one, 4998 being a multiple of 6.
    std::string t;
    while (t.size() < n) t += t.size() % 6 == 0 ? ' ' : static_cast<char>('a' + t.size() % 26);
    return t;
}

// Drops the carriage return before each line feed, so that the lengths checked below count only
// the record's own characters. A final line feed adds no empty entry.
std::vector<std::string> split_lines(const std::string& bytes) {
    std::vector<std::string> out;
    std::istringstream in(bytes);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

class UceRecords : public ::testing::Test {
protected:
    // Must stay declared before path, whose initialiser asks the box for its folder.
    tvr::testing::StageSandbox box;
    std::string path = box.analysis_folder() + "D1_UCE.121";

    // Writes the records with the unit writer and returns the file's bytes.
    std::string write(UceLayout layout, const std::vector<std::string>& texts) {
        // Replace gives each case a fresh file, and the unit is closed before the bytes are read
        // back. The u.c.e. are numbered from 1, all with class 2 and score 17.
        io::open(40, path, io::Status::Replace);
        int n = 0;
        for (const std::string& t : texts) tvr::write_uce_record(40, layout, ++n, 2, 17, t);
        io::close(40);
        return box.read_file(path);
    }
};

TEST_F(UceRecords, LongTextsContinueOnLinesOf5000AndReadBackWhole) {
    struct Case {
        std::size_t length;
        std::vector<std::size_t> line_lengths;  // Corpus layout
    };
    // The Corpus prefix takes 13 characters on the first line only: 4999 characters make one line
    // of 5012, and 12000 make 5013, 5000 and 2000.
    const Case
        cases[] =
            {
                {10, {23}},
                {4999, {5012}},
                {5000, {5013, 1}},  // a full line always announces a continuation line
                {5001, {5013, 1}},
                {9999, {5013, 4999}},
                {10000, {5013, 5000, 1}},
                {12000, {5013, 5000, 2000}},
            };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text = text_of(c.length);
        // The short second record shows where the first one ends: a reader taking one line too
        // many would swallow it, one stopping early would return a continuation line instead.
        const std::vector<std::string> lines = split_lines(write(UceLayout::Corpus, {text, "x"}));
        ASSERT_EQ(lines.size(), c.line_lengths.size() + 1);
        for (std::size_t i = 0; i < c.line_lengths.size(); ++i) EXPECT_EQ(lines[i].size(), c.line_lengths[i]);
        EXPECT_EQ(lines[0].substr(0, 13), "   1   2  17 ");
        EXPECT_EQ(lines.back(), "   2   2  17 x");

        std::ifstream in(path, std::ios::binary);
        tvr::UceRecordReader reader(in, UceLayout::Corpus);
        tvr::UceRecord r;
        ASSERT_TRUE(reader.next(r));
        tvr::UceLine f;
        ASSERT_TRUE(tvr::parse_uce_line(r.line, UceLayout::Corpus, f));
        EXPECT_EQ(f.uce, 1);
        EXPECT_EQ(f.cls, 2);
        EXPECT_EQ(f.score, 17);
        // Trailing blanks are left out of the comparison: at 5000 characters the extra
        // continuation line adds a blank to the text read back, and the 4999 text ends with one
        // itself.
        EXPECT_EQ(std::string(io::trim_right(f.text)), std::string(io::trim_right(text)));
        EXPECT_EQ(r.lines, static_cast<int>(c.line_lengths.size()));
        EXPECT_EQ(r.offset, 0);
        ASSERT_TRUE(reader.next(r));
        EXPECT_EQ(r.line, "   2   2  17 x");
        EXPECT_FALSE(reader.next(r));
    }
}

// Without the class column the prefix is 9 characters, so 6000 characters give lines of 5009 and
// 1000. Reading goes through a unit here, not a stream, and the parsed class is 0.
TEST_F(UceRecords, ClassFilesHaveNoClassColumn) {
    const std::string text = text_of(6000);
    const std::vector<std::string> lines = split_lines(write(UceLayout::Class, {text}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 5009u);
    EXPECT_EQ(lines[0].substr(0, 9), "   1  17 ");
    EXPECT_EQ(lines[1].size(), 1000u);

    io::open(41, path, io::Status::Old);
    tvr::UceRecord r;
    ASSERT_EQ(tvr::read_uce_record(41, UceLayout::Class, r), io::Rd::Ok);
    EXPECT_EQ(r.lines, 2);
    tvr::UceLine f;
    ASSERT_TRUE(tvr::parse_uce_line(r.line, UceLayout::Class, f));
    EXPECT_EQ(f.uce, 1);
    EXPECT_EQ(f.cls, 0);
    EXPECT_EQ(f.score, 17);
    EXPECT_EQ(f.text, text);
    EXPECT_EQ(tvr::read_uce_record(41, UceLayout::Class, r), io::Rd::End);
    io::close(41);
}

// The three columns include the sign, so 1234 becomes 999 and -150 becomes -99, while 999 still
// fits.
TEST_F(UceRecords, ScoresThatDoNotFitThreeColumnsAreCapped) {
    io::open(40, path, io::Status::Replace);
    tvr::write_uce_record(40, UceLayout::Corpus, 1, 3, 1234, " a");
    tvr::write_uce_record(40, UceLayout::Class, 2, 0, 999, " b");
    tvr::write_uce_record(40, UceLayout::Class, 3, 0, -150, " c");
    io::close(40);
    EXPECT_EQ(split_lines(box.read_file(path)),
              (std::vector<std::string>{"   1   3 999  a", "   2 999  b", "   3 -99  c"}));
}

TEST_F(UceRecords, OffsetsCountBothLineEndCharacters) {
    box.write_file(path, "  12 *37  *a *K_3\r\n  10   3  35  le #chat\r\n   4 *38  \n");
    std::ifstream in(path, std::ios::binary);
    tvr::UceRecordReader reader(in, UceLayout::Corpus);
    tvr::UceRecord r;
    ASSERT_TRUE(reader.next(r));
    EXPECT_TRUE(r.is_header());
    EXPECT_EQ(r.offset, 0);
    // 17 characters plus two for the line end. The second record adds 22 + 2 to reach 43; the last
    // has a lone line feed, so 10 + 1 gives 54.
    EXPECT_EQ(r.end, 19);
    ASSERT_TRUE(reader.next(r));
    EXPECT_FALSE(r.is_header());
    EXPECT_EQ(r.offset, 19);
    EXPECT_EQ(r.end, 43);
    ASSERT_TRUE(reader.next(r));
    EXPECT_EQ(r.line, "   4 *38  ");
    EXPECT_EQ(r.end, 54);
    EXPECT_FALSE(reader.next(r));
}

TEST(UciHeaders, KeyStarredWordsAndClassMark) {
    struct Case {
        const char* line;
        int number;
        const char* key;
        std::vector<std::string> starred;
        int mark;
    };
    // A class mark is *K with a number, a single digit being preceded by an underscore, and it is
    // kept out of the starred words. *K_x has no number, so it stays a starred word and the mark
    // is 0.
    const Case cases[] = {
        {"  12 *37  *sexe_f *age_3 *K_3", 12, "37", {"*sexe_f", "*age_3"}, 3},
        {"  12 *37   *K12", 12, "37", {}, 12},
        {"  12 *37  *sexe_f", 12, "37", {"*sexe_f"}, 0},
        {"   1 *5  *K_x", 1, "5", {"*K_x"}, 0},
        {"9999 *12345678  *a", 9999, "12345678", {"*a"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        tvr::UciHeader h;
        ASSERT_TRUE(tvr::parse_uci_header(c.line, h));
        EXPECT_EQ(h.number, c.number);
        EXPECT_EQ(h.key, c.key);
        EXPECT_EQ(std::vector<std::string>(h.starred.begin(), h.starred.end()), c.starred);
        EXPECT_EQ(h.class_mark, c.mark);
    }
    tvr::UciHeader h;
    EXPECT_FALSE(tvr::parse_uci_header("  10   3  35  le #chat", h));
    EXPECT_EQ(tvr::class_mark_text(3), " *K_3");
    EXPECT_EQ(tvr::class_mark_text(12), " *K12");
}

}  // namespace
