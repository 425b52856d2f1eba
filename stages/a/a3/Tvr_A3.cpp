// Tvr_A3: dictionary of reduced forms and its categorical keys.
#include "stages/a/a3/dicb.h"
#include "stages/common/stage.h"

int main() { return tvr::run_stage(tvr::stage_info("A3"), a3::work); }
