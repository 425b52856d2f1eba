// Tvr_D4: the concordances of the selected forms.
#include "stages/d/d4/concord.h"

int main() {
    tvr::StageInfo info = tvr::stage_info("D4");
    // The procedure that drives the cumul mode runs Tvr_D4 again and again on
    // one index base: the index's marker stays for the next round.
    if (d4::read_cumul_mode().on) info.deletes = {"lancement$"};
    return tvr::run_stage(info, d4::work);
}
