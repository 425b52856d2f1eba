// Tvr_B1: the selection of the analysed forms and the tables of the
// elementary context units.
#include "stages/b/b1/stage.h"

int main() { return tvr::run_stage(tvr::stage_info("B1"), b1::work); }
