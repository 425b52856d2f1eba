// Tvr_B1: the dictionary sort, the selection of the analysed forms and of
// the u.c.e., and the table of u.c.e. x reduced forms.
#pragma once

#include "stages/common/stage.h"

namespace b1 {

// The work of the stage: Tridicb, BSELEC, CDD0, in that order.
void work(tvr::StageContext& ctx);

}  // namespace b1
