// Tvr_D3: the ascending hierarchical classification of each class's
// vocabulary, written into the listing "D3_CAH" + type + "." + suffix and
// the report.
#pragma once

#include <string>

#include "stages/common/stage.h"
#include "stages/d/d3/out.h"
#include "stages/d/d3/tables.h"

namespace d3 {

// The listing's name: "D3_CAH" + D32 + "." + suffix, "D3_CAHar." + suffix
// when D32 is "+".
std::string listing_name(char d32, const std::string& suffix);

// The listing's opening: the retained classes and their minimum key levels
// (levels from class_levels()), then the number of analysed classes.
void write_class_list(const D3Inputs& in, const std::vector<int>& levels, int d33, const Out& out);

// One class of the loop, once the listing and the report hold its title:
// selection of its words and u.c.e., co-occurrence table, weight control and
// classification. Returns false when the class could not be classified (the
// reason is written into its block).
bool classify_class(const D3Inputs& in, int cls, const D3Line& d3, int level, const Out& out, int trace_unit);

// CAH_CL: the whole stage work once the plan lines are known.
void CAH_CL(tvr::StageContext& ctx);

// The work of the stage.
void work(tvr::StageContext& ctx);

}  // namespace d3
