// A corpus folder holds one corpus's results: step A's files and the report
// lie in the folder itself, shared by every analysis of it, so a run of a
// plan on another corpus file of that folder replaces them. Such a run is
// told before it starts, whose results it replaces: a window asks the user,
// a run that cannot ask does not start.
#pragma once

#include <optional>
#include <string>

#include "plan/plan.h"

namespace runner {

// The corpus whose results lie in the plan's corpus folder, when the plan
// names another one. The record of step A's settings names it (kept with
// its print since names are recorded); a record of an earlier version
// keeps only the print: the results are then another corpus's when another
// file of the folder has those bytes, and the plan's own when its file
// has them or when nothing tells (a corpus saved since is the plan's, as
// it was). A corpus renamed in its folder with its bytes kept (the named
// file gone, the plan's file of the print recorded) is the plan's. nullopt
// when the results are the plan's corpus's, when no result of step A is
// recorded there, or when the plan runs no step.
std::optional<std::string> otherCorpusOfResults(const PlanAnalyse& plan);

// The same, whatever steps the plan runs: whose results the folder holds
// for the list of plans.
std::optional<std::string> otherCorpusInFolder(const PlanAnalyse& plan);

// What is said of it (French, UTF-8). A run with step A replaces the other
// corpus's results: `question` is the window's question, `refusal` the
// reason of a run that cannot ask. A run without Tvr_A1 would describe the
// other corpus's text under this plan's name: it is refused, with the step
// to run from.
std::string otherCorpusQuestion(const PlanAnalyse& plan, const std::string& other);
std::string otherCorpusRefusal(const PlanAnalyse& plan, const std::string& other);

// Whether the plan reads the corpus again (Tvr_A1), making step A's results
// its own corpus's.
bool readsCorpusAgain(const PlanAnalyse& plan);

}  // namespace runner
