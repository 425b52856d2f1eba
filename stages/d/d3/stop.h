// Stops of the classification of the classes' vocabulary.
#pragma once

#include "stages/common/stage.h"

namespace d3 {

// Every stop of Tvr_D3's own routines carries the marker "D3#".
[[noreturn]] inline void stop(tvr::TextArg message) { tvr::S_ARRET(message, "D3#"); }

}  // namespace d3
