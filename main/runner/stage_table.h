// The fixed order of the stage programs of a run, with the flags that
// select each one and the markers that tell its end.
#pragma once

#include <array>
#include <string_view>

#include "run_request.h"

namespace runner {

struct StageRow {
  std::string_view program;        // file name in the program folder
  int PlanAnalyse::*step;          // null: no condition of its own
  int PlanAnalyse::*operation;
  std::string_view successMarker;  // empty: not awaited
  std::string_view failureMarker;
  std::string_view oper;           // what the progress window shows
};

inline constexpr std::string_view kSharedFailureMarker = "SP#";

inline constexpr std::size_t kStageCount = 22;
inline constexpr std::size_t kFirstStage = 0;   // Tvr_Debut
inline constexpr std::size_t kLastStage = 21;   // Tvr_Fin

const std::array<StageRow, kStageCount>& stageTable();

// True when the plan selects the row (both flags exactly 1). Tvr_Debut and
// Tvr_Fin have no flags of their own and are always selected.
bool stageSelected(const StageRow& row, const PlanAnalyse& plan);

}  // namespace runner
