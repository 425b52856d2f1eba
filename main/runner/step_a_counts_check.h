// Before a run of step B without step A: what step B needs of step A, it
// reads from step A's results in the corpus folder, never from a plan's
// trace. When they do not tell it, the run is told so before it starts.
#pragma once

#include <optional>
#include <string>

#include "plan/plan.h"

namespace runner {

// For a plan that runs Tvr_B1 with an automatic unit length (B16 of 0 or
// 1) but not Tvr_A21: the counts of step A that this length is made of
// (the corpus's occurrences in "A2_Mot", its text segments in "A2_num")
// cannot be read, so that step B would take default counts: what the user
// should know and the run from step A that mends it (French, UTF-8); else
// nothing. Without "A2_num" step B cannot run and says so itself.
std::optional<std::string> stepACountsUnknown(const PlanAnalyse& plan);

}  // namespace runner
