// Tvr_C2: the profiles, keys and tables of units of the classes that
// Tvr_C1 defined, and the ascending classification of the classes of a
// cross-sort.
#pragma once

#include "stages/common/stage.h"

namespace c2 {

// The work of the stage: PROFIL, TCL, CAH (a cross-sort only), TRI.
void work(tvr::StageContext& ctx);

}  // namespace c2
