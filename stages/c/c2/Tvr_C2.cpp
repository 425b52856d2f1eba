// Tvr_C2: class profiles, keys, tables of units and the ascending
// classification of the classes of a cross-sort.
#include "stages/c/c2/stage.h"

int main() { return tvr::run_stage(tvr::stage_info("C2"), c2::work); }
