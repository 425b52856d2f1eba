/*
 * Runs the stage's steps on one context; only the sorted lines pass directly between them.
 */
#include "stages/b/b1/stage.h"

#include "stages/b/b1/bselec.h"
#include "stages/b/b1/cdd0.h"
#include "stages/b/b1/tridicb.h"

namespace b1 {

void work(tvr::StageContext& ctx) {
    const std::vector<std::string> sorted = Tridicb(ctx);
    BSELEC(ctx, sorted);
    CDD0(ctx);
}

}  // namespace b1
