// Stops of the classification stage.
#pragma once

#include <string>

namespace b3 {

// Every stop of Tvr_B3's own routines carries the marker "B3#".
[[noreturn]] void stop(const std::string& message);

}  // namespace b3
