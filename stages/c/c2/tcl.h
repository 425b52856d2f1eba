// TCL: the tables of u.c.e. and u.c.i. by class keys ("C2_TUCE.",
// "C2_TUCI.") and the reclassification of every unit (RECLAS).
#pragma once

#include <span>

#include "stages/c/c2/plan.h"

namespace c2 {

// The class that the key forms of a unit point to.
struct Reclassement {
    int value = 0;      // the chi-square of the class given, rounded; 0 for no class
    int new_class = 0;  // 0 = unclassified
};

// RECLAS: counts and key_totals hold keys 0 to K; G is the grand total, T
// the unit's total; origin its class of origin (0 for a u.c.i.); type the
// type of reclassification (1 contextual, 2 origin, 3 validation of the
// origin; below 2 acts as 1, above 3 as 3).
Reclassement RECLAS(std::span<const int> counts, std::span<const int> key_totals, int G, int T, int K,
                    int origin, int type);

// The routine of the stage.
void TCL(tvr::StageContext& ctx);

}  // namespace c2
