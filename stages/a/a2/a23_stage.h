// Tvr_A23: the reduction of the unrecognised forms, the sort of the
// dictionary of forms with its type and key letters, the contraction of
// lone stems and the deletion of the work files.
#pragma once

#include <string>
#include <vector>

#include "stages/a/a2/a23_reduc.h"

namespace tvr {
class StageContext;
}

namespace a23 {

inline constexpr int kMaxDico = 50001;  // lines of "A2_DICO" held by the sort

// The type letter of a line as the sort recodes it: " ", "a", "r", "s" and
// "z" stay; any other becomes "r" after a digit key, "z" after the key "Z",
// " " otherwise.
char recoded_type(char type, char key);

// One pass of the sort over the lines of "A2_DICO": lines in the order of
// columns 11 to 36, the raw form ending each line with one blank. With
// `marking`, an "a" line more frequent than the mean and the threshold gets
// the key "X" and its raw form as reduced form; `marked` counts them.
struct SortOptions {
    bool recode = false;
    bool marking = false;
    long mean = 0;
    long threshold = 0;
};
std::vector<std::string> sort_dictionary(const std::vector<std::string>& lines, const SortOptions& options,
                                         long& marked);

// An "a" line whose reduced form neither neighbour shares gets its raw form
// back.
std::vector<std::string> contract(const std::vector<std::string>& dic4);

// The stage routines, over the files of the corpus folder.
void REDUC(tvr::StageContext& ctx);
void TRIDICO(tvr::StageContext& ctx);
void CONTRAC(tvr::StageContext& ctx);
void DEL_DIC(tvr::StageContext& ctx);
void work(tvr::StageContext& ctx);

// The suffix list read from a file, as the reduction reads it.
ReducTables load_suffix_list(const std::string& path);

}  // namespace a23
