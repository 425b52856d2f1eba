// CDD0: the table of the selected u.c.e. against the lines of "B1_DICB",
// "B1_donn.0": for each u.c.e., its distinct lines in ascending order.
#pragma once

#include "stages/common/stage.h"

namespace b1 {

void CDD0(tvr::StageContext& ctx);

}  // namespace b1
