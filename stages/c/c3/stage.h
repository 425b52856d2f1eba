// Tvr_C3: the correspondence analysis of the classes × words table that
// Tvr_C2 wrote ("C2_DICB." + suffix), its listing "C3_AFC." + suffix in the
// analysis folder, its report section with the table of eigenvalues and
// the text plots.
#pragma once

#include "stages/common/stage.h"

namespace c3 {

// AFC: the whole analysis, from the plan lines "C1" and "C3" to the plots.
// Ends quietly (the stage still succeeds) on a blank suffix, a missing
// "C2_rprof.", two classes, fewer than three columns after the weight
// control, a table without inertia, or a plane that cannot be plotted.
void AFC(tvr::StageContext& ctx);

// The work of the stage.
void work(tvr::StageContext& ctx);

}  // namespace c3
