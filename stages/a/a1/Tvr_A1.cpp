// Tvr_A1: the stage that cuts the corpus into calibrated text segments and
// codes them for the dictionary stage.

#include "stages/a/a1/tables.h"
#include "stages/common/stage.h"

int main() { return tvr::run_stage(tvr::stage_info("A1"), a1::work); }
