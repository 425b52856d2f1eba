// Tvr_D5: the corpus text with the class of each context unit.
#include "stages/d/d4/concord.h"
#include "stages/d/d4/marked_units.h"

int main() {
    tvr::StageInfo info = tvr::stage_info("D5");
    if (d4::read_cumul_mode().on) info.deletes = {};
    return tvr::run_stage(info, d5::work);
}
