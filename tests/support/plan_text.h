// The bytes of a plan file as the plan writer gives them, for tests that lay
// out a plan by hand or compare one.
#pragma once

#include "plan/plan.h"

#include <string>

namespace tvr::testing {

inline std::string planText(const PlanAnalyse& plan) {
    std::string t;
    for (const auto& l : LignesPlan(plan)) t += l + "\r\n";
    return t;
}

// The standard plan of the corpus `fichier` of the folder `dossier` (ending
// with "/").
inline std::string standardPlanText(const std::string& dossier, const std::string& fichier) {
    PlanAnalyse plan;
    PlanStandard(plan);
    plan.DossierCorpus = dossier;
    plan.FichierCorpus = fichier;
    return planText(plan);
}

}  // namespace tvr::testing
