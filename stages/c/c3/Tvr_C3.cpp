// Tvr_C3: the correspondence analysis of the classes × words table.
#include "stages/c/c3/stage.h"

int main() { return tvr::run_stage(tvr::stage_info("C3"), c3::work); }
