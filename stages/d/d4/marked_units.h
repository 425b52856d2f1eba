// Tvr_D5: the corpus text written back with the classification: every u.c.e.
// behind its class marker, or the u.c.e. of one class; in the cumul mode the
// texts of the u.c.e. that "TVR_cumul" lists.
#pragma once

#include "stages/common/stage.h"

#include <string>
#include <vector>

namespace d5 {

inline constexpr int kMaxUnits = 10000;
inline constexpr int kMaxClass = 62;
inline constexpr int kSegmentLength = 256;

// One u.c.e. line of "D1_UCE.": its number, class and chi2.
struct MarkedUnit {
    int uce = 0;
    int cls = 0;
    int chi2 = 0;
    bool readable = true;
};

// The u.c.e. lines of "D1_UCE." in order; u.c.i. headers and the
// continuation lines of a long text are passed over.
std::vector<MarkedUnit> read_marked_units(const std::string& path);

void B_E2(tvr::StageContext& ctx);
void D5b(tvr::StageContext& ctx);
void work(tvr::StageContext& ctx);

// The stage as a run starts it: in the cumul mode it deletes no marker.
tvr::StageInfo stage_for_run();

}  // namespace d5
