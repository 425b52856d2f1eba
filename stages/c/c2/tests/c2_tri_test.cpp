// TRI: the key sort of the class dictionary "C2_DICB.".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "c2_fixtures.h"
#include "stages/c/c2/tri.h"
#include "stages/common/recio.h"

namespace {

using namespace c2test;

TEST(SortKey, ColumnsTenToThirteen) {
    struct Case {
        char type;
        const char* key;
        const char* cols;
    };
    const Case cases[] = {
        {' ', "A4 N", "A5N+"},  // the level reversed, then the categorical key
        {'a', "   V", "++V+"},  // unmarked
        {'r', "B0 A", "=A+B"},  // supplementary: its key, then its class
        {'s', "C5  ", "===="}, {' ', "09 J", "00J+"},
    };
    for (const Case& c : cases) EXPECT_EQ(c2::sort_key_columns(c.type, c.key), c.cols) << c.key;
}

class Tri : public ::testing::Test {
protected:
    C2Box c2;
    void SetUp() override {
        c2.set_c1(0, "121");
        c2.write_trace({C2Box::c1x_line("12", 5), C2Box::c1x_line("121", 2)});
    }
    int run() {
        return c2.box.run_in_process(tvr::stage_info("C2"), [](tvr::StageContext& ctx) { c2::TRI(ctx); });
    }
    static std::string line(const char* head, int a, int b) {
        return io::format("(A,2I5)", tvr::padded(cp(head), 34), a, b);
    }
    static std::string line3(const char* head, int a, int b, int c) {
        return io::format("(A,3I5)", tvr::padded(head, 34), a, b, c);
    }
};

// Classes coded by digits, then lower-case, then upper-case letters; the
// level from 9 down; the categorical key; the unmarked forms; the
// supplementary forms and the starred words. Equal keys keep their order; a
// blank line goes.
TEST_F(Tri, OrderOfTheClassDictionary) {
    const std::vector<std::string> in = {
        line("   1  10 B2 Nzeta", 1, 0),    line("   2  10 B7 Nalpha", 2, 0),
        line("   3  10 a1 Vbeta", 3, 0),    line("   4  10 03 Ngamma", 4, 0),
        line("   5  10a   Vdelta", 5, 0),   "",
        line("   6  10rB0 Aoutil", 6, 0),   line("   7  10s     *var_1", 7, 0),
        line("   8  10 B7 Aepsilon", 8, 0), line("   9  10a   Vélan", 9, 0),
        line("  10  10a   Vdelta", 10, 1),
    };
    c2.box.write_lines(c2.analysis("C2_DICB.121"), in);
    ASSERT_EQ(run(), 0) << c2.box.verif();
    const std::vector<std::string> out = c2.lines("C2_DICB.121");
    ASSERT_EQ(out.size(), 10u);
    const int order[] = {4, 3, 8, 2, 1, 5, 10, 9, 6, 7};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int w = order[i];
        EXPECT_EQ(out[i], in[static_cast<std::size_t>(w <= 5 ? w - 1 : w)]) << i;
    }
}

// The count of classes is that of the whole identifier "121", not of "12"
// which shares its beginning; a dictionary written with more classes keeps
// all its columns.
TEST_F(Tri, ClassCountOfTheWholeIdentifier) {
    c2.box.write_lines(c2.analysis("C2_DICB.121"),
                       {line3("   1  10 B2 Nzeta", 1, 2, 3), line3("   2  10 A2 Nalpha", 4, 5, 6)});
    ASSERT_EQ(run(), 0) << c2.box.verif();
    const std::vector<std::string> out = c2.lines("C2_DICB.121");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], line3("   2  10 A2 Nalpha", 4, 5, 6));
    EXPECT_EQ(out[1], line3("   1  10 B2 Nzeta", 1, 2, 3));
}

TEST_F(Tri, BlankIdentifierTakesItsClassesFromTheExchangeFile) {
    c2.set_c1(0, "");
    c2.box.write_lines("TVR=nvar", {io::format("(a,i4)", tvr::padded("$var_", 32), 2)});
    c2.box.write_lines(c2.analysis("C2_DICB.$var_"),
                       {line("   1  10 B2 Nzeta", 1, 0), line("   2  10 A2 Nalpha", 2, 0)});
    ASSERT_EQ(run(), 0) << c2.box.verif();
    EXPECT_EQ(c2.lines("C2_DICB.$var_")[0], line("   2  10 A2 Nalpha", 2, 0));
}

TEST_F(Tri, StopsOnABadClassCountOrTooManyLines) {
    {
        C2Box box;
        box.set_c1(0, "999");
        box.write_trace({C2Box::c1x_line("999", 1)});
        box.box.write_lines(box.analysis("C2_DICB.999"), {line("   1  10 B2 Nzeta", 1, 0)});
        ASSERT_EQ(box.box.run_in_process(tvr::stage_info("C2"), [](tvr::StageContext& ctx) { c2::TRI(ctx); }),
                  1);
        EXPECT_TRUE(stopped_with(box, "###C2: Nombre de classes incorrect..."));
    }
    std::vector<std::string> many(4001, line("   1  10 B2 Nzeta", 1, 0));
    c2.box.write_lines(c2.analysis("C2_DICB.121"), many);
    const std::string before = c2.box.read_file(c2.analysis("C2_DICB.121"));
    ASSERT_EQ(run(), 1);
    EXPECT_TRUE(stopped_with(c2, "###C2: Plus de 4000 mots dans DICB..."));
    EXPECT_EQ(c2.box.read_file(c2.analysis("C2_DICB.121")), before);
}

}  // namespace
