// Tvr_A23: reduction to stems, sort and contraction of the dictionary of forms.
#include "stages/a/a2/a23_stage.h"
#include "stages/common/stage.h"

int main() { return tvr::run_stage(tvr::stage_info("A23"), a23::work); }
