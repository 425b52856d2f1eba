// Where the lines of Tvr_D3 go: the console, the report and the listing
// "D3_CAH".
#pragma once

#include "stages/common/outputs.h"

namespace d3 {

using tvr::kNoUnit;
using tvr::Out;

}  // namespace d3
