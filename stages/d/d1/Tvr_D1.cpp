// Tvr_D1: the characteristic context units, the associated forms and the
// specific vocabulary of every class.
#include "stages/d/d1/report.h"

int main() { return tvr::run_stage(tvr::stage_info("D1"), d1::work); }
