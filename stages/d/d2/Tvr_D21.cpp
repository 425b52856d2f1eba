// Tvr_D21: the repeated segments, step 1 of 4: the couples and their maximal runs.
#include "stages/d/d2/stage.h"

int main() { return tvr::run_stage(tvr::stage_info("D21"), d2::work_d21); }
