// Stops of the programs of operation A2.
#pragma once

#include <string_view>

namespace a2 {

// Stops the stage with its own failure marker. The message is source text
// (UTF-8) and goes to the status file in the code page.
[[noreturn]] void stop(std::string_view message);

}  // namespace a2
