// The shared stage routines that the classification uses.
#pragma once

namespace b3 {

// Signed chi-square of the 2 x 2 table of a cell a, its row total r, its
// column total c and the grand total n (positive above expectation).
float S_KHI2(float a, float r, float c, float n);

}  // namespace b3
