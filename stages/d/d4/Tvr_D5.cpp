// Tvr_D5: the corpus text with the class of each context unit.
#include "stages/d/d4/marked_units.h"

int main() { return tvr::run_stage(d5::stage_for_run(), d5::work); }
