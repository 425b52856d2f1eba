// Tvr_D22: the repeated segments, step 2 of 4: the repeated segments of the whole text.
#include "stages/d/d2/stage.h"

int main() { return tvr::run_stage(tvr::stage_info("D22"), d2::work_d22); }
