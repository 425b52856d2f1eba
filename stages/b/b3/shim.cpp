// Stand-ins for the shared stage routines until the stage frame provides them.
#include <cmath>

#include "stages/b/b3/stage_routines.h"
#include "stages/b/b3/stop.h"
#include "stages/common/stop.h"

namespace b3 {

float S_KHI2(float a, float r, float c, float n) {
    const float d = n * a - c * r;
    float den = r * c * (n - c) * (n - r);
    if (den <= 1.0f) den = 1.0f;
    return d * std::fabs(d) * n / den;
}

void stop(const std::string& message) { throw StageStop(message, "B3#"); }

}  // namespace b3
