// Tvr_D1: the routines that describe the classes in the report: VOCSP (the
// specific vocabulary), CALDIC (the forms associated with each class) and
// TRIUCE (the ranked context units of each class).
#pragma once

#include <string>
#include <string_view>

#include "stages/d/d1/tables.h"

namespace d1 {

// VOCSP: the report section "D1: Sélection de quelques mots par classe".
void VOCSP(tvr::StageContext& ctx);

// The end of a class line of VOCSP: the first position p from 2 on (1-based)
// whose characters p - 1 and p are both blank; 0 when there is none before
// the end of the line.
int sorlig2(std::string_view line);

// CALDIC: the report section "D1: Sélection des mots et des uce par classe"
// and "D1_Prof." (open on units::kProf when MUCE opened it); deletes
// "D1_voc.".
void CALDIC(tvr::StageContext& ctx);

// TRIUCE: the report section "D1: Tri des uce par classe" from the class
// files of MUCE.
void TRIUCE(tvr::StageContext& ctx);

// The work of the stage: VOCSP, MUCE, CALDIC, TRIUCE.
void work(tvr::StageContext& ctx);

}  // namespace d1
