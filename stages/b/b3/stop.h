// Stops of the classification stage.
#pragma once

#include "stages/common/stage.h"

namespace b3 {

// Every stop of Tvr_B3's own routines carries the marker "B3#".
[[noreturn]] inline void stop(tvr::TextArg message) { tvr::S_ARRET(message, "B3#"); }

}  // namespace b3
