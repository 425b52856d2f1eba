// CDD0: the table of the selected u.c.e. against the lines of "B1_DICB",
// "B1_donn.0": for each u.c.e., its distinct lines in ascending order.
#pragma once

#include "stages/b/b1/tables.h"
#include "stages/common/stage.h"

namespace b1 {

// With `donn`, the records BSELEC has just written to the same "B1_donn"
// are taken from there rather than read back.
void CDD0(tvr::StageContext& ctx, const DonnKept* donn = nullptr);

}  // namespace b1
