// Tvr_D24: the repeated segments, step 4 of 4: the repeated segments by class.
#include "stages/d/d2/stage.h"

int main() { return tvr::run_stage(tvr::stage_info("D24"), d2::work_d24); }
