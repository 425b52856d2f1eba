// Tvr_A21: dictionary of the raw forms of the corpus.
#include "stages/a/a2/a21_dictionary.h"
#include "stages/common/stage.h"

int main() { return tvr::run_stage(tvr::stage_info("A21"), a21::CALC_DICO); }
