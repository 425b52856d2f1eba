// TRI: the sort of the class dictionary "C2_DICB." by class and strength of
// marking, in place.
#pragma once

#include <string>
#include <string_view>

#include "stages/c/c2/plan.h"

namespace c2 {

// Columns 10-13 of a line as the sort sees them, from the type (column 9)
// and the key field (columns 10-13): the classes by code and by decreasing
// level, then the unmarked forms ("+"), then the supplementary forms and
// the starred words ("=").
std::string sort_key_columns(char type, std::string_view key);

// The number of classes of the identifier: the "$C1x" line whose
// identifier (columns 5-34) is c12 whole, its columns 37-40; 0 when there
// is none. The line is the one Tvr_C1 left for the identifier in the
// analysis folder ("C1_val." + suffix); for an analysis made before Tvr_C1
// left it, the one of the plan's trace file.
int fetch_class_count(tvr::StageContext& ctx, std::string_view c12);

// The routine of the stage.
void TRI(tvr::StageContext& ctx);

}  // namespace c2
