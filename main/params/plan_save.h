// Saving the open plan from the parameter forms, as a whole or not at all:
// the plan is written to a temporary file in the plan's folder, every write
// and the close are checked, and only then does the file take the plan's
// name. On any failure the old plan file stays as it was.
#pragma once

#include "main/params/param_validation.h"
#include "plan/plan.h"

#include <optional>
#include <string>

// The message that the forms show when the plan cannot be saved.
inline constexpr const char* kMessageEchecEnregistrement =
    "Problème rencontré lors de l'enregistrement du plan d'analyse";

// Writes `plan` into the file `chemin` (found ignoring case). True when the
// file now holds the plan; on false `*raison` (when given) says why, for the
// curious reader of a log, and the file is unchanged.
bool SauverPlanEntier(const std::string& chemin, const PlanAnalyse& plan, std::string* raison = nullptr);

// The plan that the file `chemin` holds now, or nothing when it cannot be
// read as a plan. Two readings compare equal exactly when the file's plan
// is the same: a form compares them to know whether the file changed.
std::optional<PlanAnalyse> PlanEnregistre(const std::string& chemin);

// Whether the file `chemin` holds a plan other than `plan` would be once
// saved (as a reading gives it back: the file may write a value in other
// bytes): the plan was saved elsewhere since `plan` was read or saved here.
// False when the file cannot be read as a plan, or `plan` not written.
bool PlanEnregistreAilleurs(const std::string& chemin, const PlanAnalyse& plan);

// `plan` takes the flags and parameters of `enregistre`, a plan read from
// its file; it keeps its corpus, its names and its processing code, which
// the main window shows and which the file does not decide.
void ReprendreParametres(PlanAnalyse& plan, const PlanAnalyse& enregistre);

// When the file of `plan` was saved elsewhere since `plan` was read or saved
// here (PlanEnregistreAilleurs), `plan` takes its flags and parameters
// (ReprendreParametres) and the function returns true: a window that then
// changes a few of them and saves writes them over that save, not over the
// plan as it read it.
bool ReprendrePlanEnregistreAilleurs(PlanAnalyse& plan);

// What a cross-sort's set-up replaced in a plan is kept beside the plan file
// (its name and this suffix), so that going back to a classification gives
// it back after a restart of the program too.
inline constexpr std::string_view kSuffixeTriCroise = ".tricroise";

// Keeps `prepare` beside its plan file; false when it cannot be written.
bool GarderTriCroisePrepare(const param::TriCroisePrepare& prepare);

// Forgets what was kept beside the plan file `cheminPlan`.
void OublierTriCroisePrepare(const std::string& cheminPlan);

// What was kept beside the file of `plan`, for this corpus; nothing when
// nothing sound was kept.
std::optional<param::TriCroisePrepare> RelireTriCroisePrepare(const PlanAnalyse& plan);
