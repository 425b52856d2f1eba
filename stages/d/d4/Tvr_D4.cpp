// Tvr_D4: the concordances of the selected forms.
#include "stages/d/d4/concord.h"

int main() { return tvr::run_stage(d4::stage_for_run(), d4::work); }
