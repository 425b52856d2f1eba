// A tiny classified corpus as stages A to C leave it: two u.c.i., three
// u.c.e., six reduced forms, two classes of the analysis "121".
#pragma once

#include "stages/common/class_results.h"
#include "stages/common/recio.h"
#include "stages/common/testing/stage_testing.h"

#include <string>
#include <vector>

namespace d4test {

inline std::string dico_line(int number, const std::string& form) {
    return io::format("(I5,31X,A)", number, form);
}

// Writes the control files and the inputs of the index into the sandbox.
inline void write_classified_corpus(tvr::testing::StageSandbox& box) {
    box.write_batch_run({tvr::testing::StageSandbox::operation_trace_line("B1")});
    const std::string a = box.analysis_folder();
    const std::string c = box.corpus_folder();
    box.write_lines(c + "A0_STC", {"**** *0001  *a_x", "    1 le chat mange", "    2 la souris dort",
                                   "**** *0002  *a_y", "    3 le chien court", "    4 le chat dort"});
    box.write_lines(c + "A2_DICO", {dico_line(10, "le"), dico_line(11, "chat"), dico_line(12, "mange"),
                                    dico_line(13, "la"), dico_line(14, "souris"), dico_line(15, "dort"),
                                    dico_line(16, "chien"), dico_line(17, "court")});
    // Forms by u.c.e. (u.c.i., u.c.e., count, forms) and reduced forms.
    box.write_lines(a + "B1_donn",
                    {"    6    6    6", "    1    1    3   10   11   12", "    1    2    3   13   14   15",
                     "    2    3    6   10   16   17   10   11   15"});
    box.write_lines(a + "B1_donn.0", {"   6   6   6", "   1   1   2   1   2", "   1   2   2   3   4",
                                      "   2   3   4   5   6   1   4"});
    box.write_lines(a + "B1_is",
                    {"   17    0    0    0    0    0    0    0    0    0    0    1    2    0    3"
                     "    4    5    6"});
    box.write_lines(a + "B1_dim", {"    17     2     3     6     6     3     2"});
    box.write_lines(a + "B1_tuce", {"    1    1       1    1    1", "    2    1       1    2    2",
                                    "    3    2       2    3    4"});
    // Class 1 confirmed for u.c.e. 1, u.c.e. 2 moved to class 2 (so
    // unclassified), u.c.e. 3 confirmed in class 2 with a chi2 above 99.
    io::open(48, a + "C2_TUCE.121", io::Status::Replace);
    tvr::write_tuce_head(48, {2, 3, 10, "AB", {0, 4, 6}});
    tvr::write_tuce_record(48, {1, 1, 1, 1, 1, 5, {0, 2, 0}});
    tvr::write_tuce_record(48, {2, 1, 1, 1, 2, 3, {0, 0, 2}});
    tvr::write_tuce_record(48, {3, 2, 2, 2, 2, 120, {0, 2, 4}});
    io::close(48);
    box.write_lines(a + "B1_DICB", {"   1   2    A chat", "   2   1    A manger", "   4   2    A dormir"});
    box.write_lines(a + "C2_DICB.121", {"   1   2 A3   chat", "   2   1 A1   manger", "   4   2 B2   dormir",
                                        "   5   1 B1   chien"});
}

}  // namespace d4test
