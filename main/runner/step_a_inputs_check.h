// What step A read beside the corpus (the dictionary set, the categorical
// keys) is a setting of its results: the runner notes it once the stages
// that read it end well, and a later run that does not read it again is
// compared with what it would now read. One rule for both records.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plan/plan.h"
#include "stages/common/step_a_inputs.h"

namespace runner {

// The dictionary set record, as the analysis folder names it.
inline constexpr std::string_view kStepADictionaries = tvr::step_a_inputs::kDictionaries;

// The language of the set active now in the program folder of `base`
// (Windows-1252, as its "Tvr_type" names it); empty when none can be read.
std::string activeDictionarySet(const std::string& base);

// What the stages of an operation of step A read beside the corpus, taken
// just before the first of them starts: for "A2", the language of the
// dictionary set and a print of the bytes of its files (every stage of
// step A reads the set); for "A3", the key list that Tvr_A3 reads (the
// corpus folder's, else the set's).
struct StepAInputRead {
    bool taken = false;
    std::string content;  // what the record notes: the set's language line, the corpus folder's key list
    std::string print;    // the bytes read, as a print
};
StepAInputRead stepAInputNow(const std::string& base, const PlanAnalyse& plan, std::string_view operation);

// After the last stage of the operation `operation` of step A ended well:
// notes `read`, what its stages read, when the input is still byte for byte
// what they read; else removes the note and gives the stop that says how it
// changed while they ran (French, UTF-8, asking for a run from step A): the
// results would come from two settings. A record that cannot be written is
// removed, so that no earlier one speaks for these results.
std::optional<std::string> noteStepAInputs(const std::string& base, const PlanAnalyse& plan,
                                           std::string_view operation, const StepAInputRead& read);
// The same with what the input is now.
void noteStepAInputs(const std::string& base, const PlanAnalyse& plan, std::string_view operation);

// For a plan that does not run step A: the set active now is not the one
// that its analysis's last step A read, so that steps B to D would mix the
// two (French, UTF-8, naming both); else nothing. An analysis whose step A
// left no record tells nothing; a damaged record is told, with what mends
// it, to a plan that runs a stage of step A other than Tvr_A21 (they read
// the set); steps B to D do not read it and go on.
std::optional<std::string> dictionarySetChangedSinceStepA(const std::string& base, const PlanAnalyse& plan);

// For a plan that does not run Tvr_A3: the categorical keys of the corpus
// folder give a category another value than the keys that the last step A
// applied, which the later steps keep (French, UTF-8, naming each change);
// else nothing. As for the dictionary set, no record tells nothing; a
// damaged one holds nothing back (only Tvr_A3 applies the keys).
std::optional<std::string> keysChangedSinceStepA(const PlanAnalyse& plan);

// The menu item of the keys editor, which makes a key list whole again.
inline constexpr std::string_view kKeysEditor = "Modification des clés catégorielles";

// The corpus folder's key list is there but cut short (without its line
// "$"): what makes it whole, and whether the plan's step A would stop on it
// (French, UTF-8); else nothing. Steps that do not read it go on.
std::optional<std::string> keyListCut(const PlanAnalyse& plan);

// Each record of step A's inputs that is damaged and that the plan's
// stages do not read (French, UTF-8): said before a run that goes on, with
// the step whose run writes it again.
std::vector<std::string> stepAInputRecordDamaged(const std::string& base, const PlanAnalyse& plan);

// The first of the two above: what the run must not go on without step A.
std::optional<std::string> stepAInputChanged(const std::string& base, const PlanAnalyse& plan);

}  // namespace runner
