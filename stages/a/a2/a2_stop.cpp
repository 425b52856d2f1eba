/*
 * Converts the message to code page 1252, then throws StageStop.
 */
#include "stages/a/a2/a2_stop.h"

#include "platform/cp1252.h"
#include "stages/common/stop.h"

namespace a2 {

void stop(std::string_view message) { throw StageStop(cp1252::from_source(message)); }

}  // namespace a2
