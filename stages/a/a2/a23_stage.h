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

// The stage routines, over the files of the corpus folder. TRIDICO sorts
// "A2_DICO" on columns 11 to 36 (for reduction type 3 once more into
// "A2_dic4"); CONTRAC gives an "a" line of "A2_dic4" whose reduced form
// neither neighbour shares its raw form back, into "A2_DICO".
void REDUC(tvr::StageContext& ctx);
void TRIDICO(tvr::StageContext& ctx);
void CONTRAC(tvr::StageContext& ctx);
void DEL_DIC(tvr::StageContext& ctx);
void work(tvr::StageContext& ctx);

// The suffix list read from a file, as the reduction reads it.
ReducTables load_suffix_list(const std::string& path);

}  // namespace a23
