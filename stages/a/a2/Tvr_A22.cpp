// Tvr_A22: tool words, usual forms, verbs and the selection of frequent forms.
#include "stages/a/a2/a22_stage.h"
#include "stages/common/stage.h"

int main() { return tvr::run_stage(tvr::stage_info("A22"), a22::work); }
