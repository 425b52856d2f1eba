/*
 * Runs the stage's four routines in sequence, with a console line after each.
 */
#include "stages/common/recio.h"
#include "stages/d/d1/muce.h"
#include "stages/d/d1/report.h"

namespace d1 {

void work(tvr::StageContext& ctx) {
    VOCSP(ctx);
    io::write(io::Console, "(a)", "---> Fin de VOCSP");
    D1Tables t;
    MUCE(ctx, t);
    io::write(io::Console, "(a)", "---> Fin de MUCE");
    // Follows MUCE, which, unless the C1 suffix is blank, has written "D1_voc." and left
    // units::kProf open.
    CALDIC(ctx);
    io::write(io::Console, "(a)", "---> Fin de CALDIC");
    TRIUCE(ctx);
    io::write(io::Console, "(a)", "---> Fin de TRIUCE");
}

}  // namespace d1
