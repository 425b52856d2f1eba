// The public interface compiles with the item kinds the stages use.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "stages/common/datetime.h"
#include "stages/common/recio.h"

namespace {

// Passes scalars, texts, vectors, arrays, spans and vectors of texts through the formatted, list,
// binary, direct and internal calls of the record I/O. Nothing calls uses(), so no unit has to be
// open and no format meets real data. The check happens when the templates are instantiated: an
// item kind the interface stops taking breaks the build.
[[maybe_unused]] void uses() {
    io::Text line(60), name(30);
    int a = 0, b = 0;
    long l = 0;
    float f = 0;
    double d = 0;
    char c = ' ';
    std::string s;
    std::vector<int> v(20);
    std::array<float, 4> fa{};
    int ca[5] = {};
    std::vector<io::Text> texts(3, io::Text(15));
    std::vector<char> block(5000);
    io::write(6, "(1X,A,'éliminé')", name);
    io::write(6, "(20I5)", v);
    io::write(6, "(a,i6,f6.2,a)", std::string("x"), a, f, "é");
    io::write(6, "(i4,(62F5.0))", a, fa);
    io::write(6, "(20i5)", std::span(v).subspan(2, 5), ca, v.size());
    io::read(1, "(a)", line);
    io::read(1, "(5000a1)", std::span(block).subspan(10, 100));
    (void)io::try_read(1, "(2x,f4.1,2i4,3x,a)", f, a, b, s);
    (void)io::read_more(1, "(20I5)", std::span(v));
    (void)io::read_more(1, "(20a15)", texts, c, l, d, ca);
    io::read_internal(line, "(2x,4i2)", a, b, ca[0], ca[1]);
    io::write_internal(name, "(6HA2_dic,i1)", 1);
    std::string k = io::format("(4H$A24,i1)", 1);
    io::write_list(6, " Nombre de classes retenues :", 7, 1.5f, 2.5, true);
    io::write_bin(9, a, f, name, v);
    io::read_bin(9, a, f, name, v);
    io::write_direct(10, 3, "(i4,i8)", a, b);
    io::read_direct(10, 3, "(i4,i8)", a, b);
    (void)io::try_read_list(1, a, f);
    (void)io::try_read_list_internal(line.view().substr(13), v);
    (void)(name == "éliminé");
    (void)io::date_text(io::today());
}

// Has nothing to check at run time. It gives the test program an entry for this file, and its
// passing means that uses() above was compiled.
TEST(RecioApi, Compiles) { SUCCEED(); }

}  // namespace
