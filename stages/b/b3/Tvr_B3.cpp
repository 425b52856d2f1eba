// Tvr_B3: the descending hierarchical classification (CDH) of the context units.
#include "stages/b/b3/stage.h"

int main() { return tvr::run_stage(tvr::stage_info("B3"), b3::work); }
