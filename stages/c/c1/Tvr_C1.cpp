// Tvr_C1: the stable classes of two descending classifications, or the
// classes of a cross-sort.
#include "stages/c/c1/c1.h"

int main() { return tvr::run_stage(tvr::stage_info("C1"), c1::work); }
