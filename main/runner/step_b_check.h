// Whether the classifications of step B in the analysis folder are those of
// the plan, before Tvr_C1 crosses them. Tvr_C1 reads whatever tables lie
// there: one left by an earlier run, or made with other unit lengths, would
// give a mixture of two analyses that no later stage can tell. The run
// stops before Tvr_C1 instead and says what is out of step.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "plan/plan.h"
#include "stages/common/protocol.h"
#include "stages/common/unit_lengths.h"

namespace runner {

// The record, in the analysis folder, of the settings of steps A and B with
// which the results of each operation of those steps there were made
// (written by Tavelor, read by it alone).
inline constexpr std::string_view kStepsABSettings = tvr::protocol::results::kStepsABSettings;

// Said when the record cannot be written.
inline constexpr std::string_view kSettingsRecordFailure =
    "Impossible d'écrire le fichier Tvr_reglages_AB du dossier d'analyse : une analyse ultérieure des seules "
    "étapes C et D ne pourra pas comparer ses réglages des étapes A et B à ceux de cette analyse.";

// The last line of the message when a run from step B mends it.
inline constexpr std::string_view kRunStepBAgain = "Relancez l'analyse à partir de l'étape B.";

struct StepBOutOfStep {
    // French, UTF-8: what is out of step, one table a line, then what to do.
    std::string message;
    // A run from step B with this plan makes the tables again; false when
    // the plan itself makes no table that its identifier crosses.
    bool runStepBAgain = true;
    // The earliest step that a run again from mends every cause, when the
    // plan makes the tables ('A' for a setting of step A, a result of step A
    // damaged or of another analysis); 0 when no run does.
    char runAgainFrom = 'B';
    // Every cause is a setting that nothing tells (an analysis made before
    // the record): the tables may be the plan's as well.
    bool settingsUnknown = false;
};

// The record names the results by their content: an operation's settings
// stand while the seals of its result files (as "Tvr_sceaux" holds them)
// are those its run left, whatever the files' times; results made since by
// a run that did not note them have settings that nothing tells.
// Before a run that runs an operation of steps A or B: writes the record in
// its current form (an older record's settings that still tell something
// kept; settings of other results than the folder's, and the corpus line of
// another analysis's record, left out), so that a record that cannot be
// written is told before the run.
// False then (the record is removed). A run of steps C and D alone leaves
// the record as it is.
bool recordStepsABSettings(const std::string& corpusFolder, const PlanAnalyse& plan);

// After the last stage of `operation` ("A1", "A2", "A3", "B1", "B3") ended
// well in a run of `plan`: its results are made with the plan's settings.
// For "A1", `corpusPrint` is the print of the corpus as the stage read it.
// False when the record cannot be written (it is then removed).
bool recordOperationMade(const std::string& corpusFolder, const PlanAnalyse& plan, std::string_view operation,
                         const std::string& corpusPrint = {});

// The print (size and hash) of a corpus file; empty when it cannot be read.
std::string corpusPrint(const std::string& corpusFile);

// The corpus that the step A whose results lie in the folder read, as the
// record of an analysis of the folder tells it (the plan's own first):
// its file's name (empty for a record made before names were kept) and its
// print. nullopt when no record speaks of those results.
struct StepACorpus {
    std::string name;
    std::string print;
};
std::optional<StepACorpus> corpusOfStepA(const std::string& corpusFolder, const PlanAnalyse& plan);

// Whether the corpus's bytes are those the last step A of the plan's
// analysis read, as the record tells it; nullopt when nothing tells.
std::optional<bool> corpusReadByStepA(const std::string& corpusFolder, const PlanAnalyse& plan);

// For a plan whose identifier is a classification ("121", "111"): each
// table that it crosses ("B2_donn.", "B2_nuce." and "B3_rcdh." of its
// digit) must be one that the plan makes (their unit length, their flag of
// the line "B3"), and, when it lies in the analysis folder, be as its stage
// wrote it for this analysis (its seal), be readable, have the length that
// the plan asks for (an automatic one from the mean that the analysis
// recorded of its last Tvr_B1, "B1_val"), and cover the u.c.e. that step B
// selected ("B1_dim"). For a cross-sort: the selection of step B that it
// crosses ("B1_dim", "B1_donn.0", "B1_DICB") must be this analysis's, and
// "B1_dim" of the run that "B1_val" records. A table of the plan that is
// not there and that the analysis's last step B did not make (no seal of
// it) is named, so that the run stops before Tvr_C1 would on it; any other
// table that is not there mixes nothing (Tvr_C1 names it). Only the
// analysis's own files and records are judged, whichever plan made them:
// never the running plan's trace, which may be of another analysis.
// In both cases every setting of steps A and B that the tables depend on
// (A11 to B17, B31 and B32; the unit lengths above) must be the one with
// which its operation made the results there (recordOperationMade). A
// record whose settings of step A speak of other results than the folder's
// (another analysis's, put in its place) is named as such, with step A.
std::optional<StepBOutOfStep> stepBOutOfStep(const std::string& corpusFolder, const std::string& programFolder,
                                             const PlanAnalyse& plan);

// What a run of `plan` would write anew, other than it lies, of the results
// of steps A and B in its analysis folder, judged before the run by the
// record of the settings they were made with (the stages write the same
// bytes for the same corpus and settings): `all`, the results that every
// treatment reads (an operation of step A or Tvr_B1 run with other
// settings, or on a corpus changed since step A read it); `table[k - 1]`,
// the table of digit k that Tvr_B2 makes with another unit length, or
// that Tvr_B3 classifies with other settings or on a new table. Settings
// that nothing tells count as other ones.
struct StepsABChange {
    bool all = false;
    std::array<bool, tvr::kUnitTables> table{};
};
StepsABChange resultsChangedByRun(const std::string& corpusFolder, const std::string& programFolder,
                                  const PlanAnalyse& plan);

}  // namespace runner
