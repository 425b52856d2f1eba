// Where the lines of the correspondence analysis go: the console, the
// listing "C3_AFC." and the report.
#pragma once

#include "stages/common/outputs.h"
#include "stages/common/stage.h"

namespace c3 {

using tvr::kNoUnit;
using tvr::Out;

// Every stop of Tvr_C3's own routines carries the marker "C3#".
[[noreturn]] inline void stop(tvr::TextArg message) { tvr::S_ARRET(message, "C3#"); }

}  // namespace c3
