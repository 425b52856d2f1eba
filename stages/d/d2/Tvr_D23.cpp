// Tvr_D23: the repeated segments, step 3 of 4: the runs sorted by class.
#include "stages/d/d2/stage.h"

int main() { return tvr::run_stage(tvr::stage_info("D23"), d2::work_d23); }
