/*
 * Each work prints the banner, then runs its steps in a fixed order, a sort coming after the step
 * that prepares its file.
 */
#include "stages/d/d2/stage.h"

#include "stages/common/recio.h"
#include "stages/d/d2/couples.h"
#include "stages/d/d2/sccr.h"
#include "stages/d/d2/segments.h"
#include "stages/d/d2/sorts.h"

namespace d2 {

namespace {

void banner() {
    io::write(io::Console, "(a)", "");
    io::write_list(io::Console, "**** CALCUL DES SEGMENTS REPETES ****");
    io::write(io::Console, "(a)", "");
}

}  // namespace

void work_d21(tvr::StageContext& ctx) {
    banner();
    CPLE(ctx);
    TRI32();
    SDICBC(ctx);
    // The same call sorts another file here, since TRI32 takes its target from "file_19".
    TRI32();
}

void work_d22(tvr::StageContext& ctx) {
    banner();
    SSR(ctx);
    TRI64();
}

void work_d23(tvr::StageContext&) {
    banner();
    TRI32();
}

void work_d24(tvr::StageContext& ctx) {
    banner();
    SSR2(ctx);
    TRI64();
}

}  // namespace d2
