// The treatments of an analysis that a run replaces: those whose results of
// steps A and B the run writes anew, which the runner removes once they no
// longer stand. Told before the run, so that the user can cancel it, and
// after it, with what was removed.
#pragma once

#include <string>
#include <vector>

#include "plan/plan.h"

namespace runner {

// The identifiers of the treatments of the plan's analysis folder, other
// than the plan's own, that a run of `plan` would replace (file bytes:
// "121", "$lieu_"), in the order of their files.
std::vector<std::string> treatmentsReplacedBy(const std::string& corpusFolder, const std::string& programFolder,
                                              const PlanAnalyse& plan);

// The identifiers of the treatments that have classes among `files`: those
// whose class profiles are there. A run stopped before it wrote them (a
// partition refused in Tvr_C1) left files of no result the user could lose.
std::vector<std::string> treatmentsWithClassesIn(const std::vector<std::string>& files);

// A treatment as the forms show it: "1.2.1", "*lieu" (UTF-8).
std::string shownTreatment(const std::string& id);
// "le traitement 1.2.1", "les traitements 1.2.1 et *lieu" (UTF-8).
std::string treatmentsNamed(const std::vector<std::string>& ids);

// Said when a run has removed the results of `ids` (UTF-8).
std::string removedTreatmentsNotice(const std::vector<std::string>& ids);

}  // namespace runner
