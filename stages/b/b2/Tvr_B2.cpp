// Tvr_B2: the tables of context units for each unit length of the plan.
#include "stages/b/b2/cdd2.h"

int main() { return tvr::run_stage(tvr::stage_info("B2"), b2::work); }
