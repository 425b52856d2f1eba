// The works of the four programs of the repeated segments, run by the
// stage frame in this order under the operation "D2".
#pragma once

#include "stages/common/stage.h"

namespace d2 {

// Tvr_D21: CPLE, TRI32 ("D2_cpl0"), SDICBC, TRI32 ("D2_sccr.").
void work_d21(tvr::StageContext& ctx);
// Tvr_D22: SSR, TRI64 ("D2_SR").
void work_d22(tvr::StageContext& ctx);
// Tvr_D23: TRI32 ("D2_sccr." by class).
void work_d23(tvr::StageContext& ctx);
// Tvr_D24: SSR2, TRI64 ("D2_SR." by class).
void work_d24(tvr::StageContext& ctx);

}  // namespace d2
