// Values that one step hands to a later one ("$A22", "$B17" ...) are read
// from the records that the step leaves with its results ("A2_val" in the
// corpus folder, "B1_val" in the analysis folder). An analysis made before
// those records has none: its readers would take the value from the
// running plan's trace, which may be another analysis's or, for a plan
// copied since, hold nothing, and go on with 0. A run whose stages read a
// record that is not there, and that does not write it first, is refused
// before it starts, naming the record and the step whose run writes it;
// a run that reads none of them goes on. So is a run of Tvr_B1 with an
// automatic unit length without "A2_Mot", whose count of occurrences that
// length is made of: with default counts, it would make other tables.
#pragma once

#include <optional>
#include <string>

#include "plan/plan.h"

namespace runner {

// The first record that a stage of the plan's run reads and that is
// missing: the step whose run writes it, and the message naming the record,
// what reads it and that step (French, UTF-8, its last line the advice
// "Relancez l'analyse à partir de l'étape " + step + "."); else nothing.
struct HandedRecordMissing {
    char step = 'A';
    std::string message;
};
std::optional<HandedRecordMissing> handedRecordMissing(const PlanAnalyse& plan);

}  // namespace runner
