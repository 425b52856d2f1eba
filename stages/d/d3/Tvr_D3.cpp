// Tvr_D3: the ascending hierarchical classification of each class's vocabulary.
#include "stages/d/d3/stage.h"

int main() { return tvr::run_stage(tvr::stage_info("D3"), d3::work); }
