// Whether the plan that a window edits is still the open plan.
//
// Closing a plan empties its corpus folder: a window that outlives the plan
// (a parameter form, the launch confirmation) must then neither write the
// plan nor start a run, or the plan file would lose its first line.
#pragma once

#include "plan/plan.h"

inline bool PlanOuvert(const PlanAnalyse& plan) {
    return !plan.DossierCorpus.empty() && !plan.CheminPlan.empty();
}

// Shown when a form is confirmed after its plan was closed.
inline constexpr const char* kMessageAucunPlan =
    "Aucun plan d'analyse n'est ouvert : les paramètres ne sont pas enregistrés";
// Shown when a run is asked for without an open plan.
inline constexpr const char* kMessageLancementSansPlan =
    "Aucun plan d'analyse n'est ouvert : l'analyse ne peut pas être lancée";
