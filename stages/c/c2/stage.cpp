#include "stages/c/c2/stage.h"

#include "stages/c/c2/cah.h"
#include "stages/c/c2/plan.h"
#include "stages/c/c2/profil.h"
#include "stages/c/c2/tcl.h"
#include "stages/c/c2/tri.h"
#include "stages/common/class_results.h"
#include "stages/common/recio.h"

namespace c2 {

void work(tvr::StageContext& ctx) {
    // Without a "C1" line there is nothing to describe.
    if (!par_has_c1_line()) return;
    io::write(io::Console, "(a)", "APPEL DE PROFIL");
    PROFIL(ctx);
    TCL(ctx);
    if (!tvr::is_classification_id(read_c1_line(ctx.par("C1").line).c12)) CAH(ctx);
    TRI(ctx);
}

}  // namespace c2
