// Saving the open plan from the parameter forms, as a whole or not at all:
// the plan is written to a temporary file in the plan's folder, every write
// and the close are checked, and only then does the file take the plan's
// name. On any failure the old plan file stays as it was.
#pragma once

#include "plan/plan.h"

#include <string>

// The message that the forms show when the plan cannot be saved.
inline constexpr const char* kMessageEchecEnregistrement =
    "Problème rencontré lors de l'enregistrement du plan d'analyse";

// Writes `plan` into the file `chemin` (found ignoring case). True when the
// file now holds the plan; on false `*raison` (when given) says why, for the
// curious reader of a log, and the file is unchanged.
bool SauverPlanEntier(const std::string& chemin, const PlanAnalyse& plan, std::string* raison = nullptr);
