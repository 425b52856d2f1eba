// Whether the classifications of step B in the analysis folder are those of
// the plan, before Tvr_C1 crosses them. Tvr_C1 reads whatever tables lie
// there: one left by an earlier run, or made with other unit lengths, would
// give a mixture of two analyses that no later stage can tell. The run
// stops before Tvr_C1 instead and says what is out of step.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plan/plan.h"

namespace runner {

// The record, in the analysis folder, of the settings of steps A and B with
// which each operation of those steps last ran there (written by Tavelor,
// read by it alone).
inline constexpr std::string_view kStepsABSettings = "Tvr_reglages_AB";

// The last line of the message when a run from step B mends it.
inline constexpr std::string_view kRunStepBAgain = "Relancez l'analyse à partir de l'étape B.";

struct StepBOutOfStep {
    // French, UTF-8: what is out of step, one table a line, then what to do.
    std::string message;
    // A run from step B with this plan makes the tables again; false when
    // the plan itself makes no table that its identifier crosses.
    bool runStepBAgain = true;
    // Every cause is a setting that nothing tells (an analysis made before
    // the record): the tables may be the plan's as well.
    bool settingsUnknown = false;
};

// For a plan whose identifier is a classification ("121", "111"): each
// table that it crosses ("B2_donn.", "B2_nuce." and "B3_rcdh." of its
// digit) must be one that the plan makes (their unit length, their flag of
// the line "B3"), and, when it lies in the analysis folder, be as its stage
// wrote it for this analysis (its seal), be readable, have the length that
// the plan asks for, cover the u.c.e. that step B selected ("B1_dim"), and,
// when the plan's trace "TVR_t_" + plan records a run of step B, be the
// tables of that run, classified after it. For a cross-sort: the selection
// of step B that it crosses ("B1_dim", "B1_donn.0", "B1_DICB") must be this
// analysis's and, when the trace records a run of Tvr_B1, that run's. A
// table of the plan that is not there and that the plan's last run of
// Tvr_B2 did not make is named, so that the run stops before Tvr_C1 would
// on it; any other table that is not there mixes nothing (Tvr_C1 names it).
// The trace is read as its last run of each operation wrote it.
// In both cases every setting of steps A and B that the tables depend on
// (A11 to B17, B31 and B32; the unit lengths above) must be the one with
// which its operation last made the results there (recordStepsABSettings).
// Before a run: records, in the analysis folder of `plan`, the settings of
// the operations of steps A and B that the run selects, as those with which
// their results will be made. An operation's settings count once its result
// file is newer than the record (the operation ran after it); until then
// those of its run before stand. False when the record cannot be written
// (it is then removed).
bool recordStepsABSettings(const std::string& corpusFolder, const PlanAnalyse& plan);

std::optional<StepBOutOfStep> stepBOutOfStep(const std::string& corpusFolder, const std::string& programFolder,
                                             const PlanAnalyse& plan);

}  // namespace runner
