// What step A read beside the corpus (the dictionary set, the categorical
// keys) is a setting of its results: the runner notes it once the stages
// that read it end well, and a later run that does not read it again is
// compared with what it would now read. One rule for both records.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plan/plan.h"
#include "stages/common/step_a_inputs.h"

namespace runner {

// The dictionary set record, as the analysis folder names it.
inline constexpr std::string_view kStepADictionaries = tvr::step_a_inputs::kDictionaries;

// The language of the set active now in the program folder of `base`
// (Windows-1252, as its "Tvr_type" names it); empty when none can be read.
std::string activeDictionarySet(const std::string& base);

// After the last stage of the operation `operation` of step A ended well:
// notes what its stages read (the set active now after "A2", the corpus
// folder's key list after "A3"). A record that cannot be written is
// removed, so that no earlier one speaks for these results.
void noteStepAInputs(const std::string& base, const PlanAnalyse& plan, std::string_view operation);

// For a plan that does not run step A: the set active now is not the one
// that its analysis's last step A read, so that steps B to D would mix the
// two (French, UTF-8, naming both); else nothing. An analysis whose step A
// left no record tells nothing; a damaged record is told, with what mends it.
std::optional<std::string> dictionarySetChangedSinceStepA(const std::string& base, const PlanAnalyse& plan);

// For a plan that does not run Tvr_A3: the categorical keys of the corpus
// folder give a category another value than the keys that the last step A
// applied, which the later steps keep (French, UTF-8, naming each change);
// else nothing. As for the dictionary set, no record tells nothing and a
// damaged one is told.
std::optional<std::string> keysChangedSinceStepA(const PlanAnalyse& plan);

// The menu item of the keys editor, which makes a key list whole again.
inline constexpr std::string_view kKeysEditor = "Modification des clés catégorielles";

// The corpus folder's key list is there but cut short (without its line
// "$"): what makes it whole, and whether the plan's step A would stop on it
// (French, UTF-8); else nothing. Steps that do not read it go on.
std::optional<std::string> keyListCut(const PlanAnalyse& plan);

// The first of the two above: what the run must not go on without step A.
std::optional<std::string> stepAInputChanged(const std::string& base, const PlanAnalyse& plan);

}  // namespace runner
