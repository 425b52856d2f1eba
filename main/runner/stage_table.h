// The fixed order of the stage programs of a run, with the flags that
// select each one and the markers that tell its end: the runner's view of
// the run protocol (stages/common/protocol.h).
#pragma once

#include <array>
#include <vector>
#include <string_view>

#include "run_request.h"
#include "stages/common/protocol.h"

namespace runner {

struct StageRow {
    std::string_view program;  // file name in the program folder
    int PlanAnalyse::*step;    // null: no condition of its own
    int PlanAnalyse::*operation;
    std::string_view successMarker;  // empty: not awaited
    std::string_view failureMarker;
    std::string_view oper;        // what the progress window shows
    const tvr::StageInfo* stage;  // its row of the run protocol
};

inline constexpr std::string_view kSharedFailureMarker = tvr::protocol::kSharedFailure;

inline constexpr std::size_t kStageCount = tvr::protocol::kStageCount;
inline constexpr std::size_t kFirstStage = tvr::protocol::kFirstStage;  // Tvr_Debut
inline constexpr std::size_t kLastStage = tvr::protocol::kLastStage;    // Tvr_Fin

const std::array<StageRow, kStageCount>& stageTable();

// True when the plan selects the row (both flags exactly 1). Tvr_Debut and
// Tvr_Fin have no flags of their own and are always selected.
bool stageSelected(const StageRow& row, const PlanAnalyse& plan);

// The markers of every stage that writes one, in run order, and "Fin$":
// what a new run deletes before it starts.
std::vector<std::string_view> successMarkers();

}  // namespace runner
