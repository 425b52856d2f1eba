// Lines of the final "A2_DICO" that the tests of Tvr_A3 start from.
#pragma once

#include <string>

#include "stages/common/stage.h"
#include "stages/common/testing/stage_testing.h"

namespace a3test {

// A line of the final "A2_DICO": number, frequency, type, key letter, the
// reduced form (20 columns) and the raw form.
inline std::string dico(long number, long frequency, char type, char key, const std::string& reduced) {
    using tvr::testing::rjust;
    return rjust(number, 5) + rjust(frequency, 5) + type + "   " + key + " " + tvr::padded(reduced, 20) +
           "raw ";
}

}  // namespace a3test
