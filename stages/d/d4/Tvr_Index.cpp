// Tvr_Index: builds the index base of the corpus for the concordances.
#include "stages/d/d4/index_base.h"

int main() { return tvr::run_stage(tvr::stage_info("Index"), ind::work); }
