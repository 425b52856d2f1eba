// Where the lines of one classification go: the console and the listing
// "B3_cdh.".
#pragma once

#include "stages/common/outputs.h"

namespace b3 {

using tvr::kNoUnit;
using tvr::Out;

}  // namespace b3
