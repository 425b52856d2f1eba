// Stops of Tvr_B1's own routines.
#pragma once

#include "stages/common/stage.h"

namespace b1 {

// The stage's own stops carry "B1#"; those of the dictionary sort "SP#".
[[noreturn]] inline void stop(tvr::TextArg message) { tvr::S_ARRET(message, "B1#"); }

}  // namespace b1
