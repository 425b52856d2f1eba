// Whether the plan that a window edits is still the open plan.
//
// Closing a plan empties its corpus folder: a window that outlives the plan
// (a parameter form, the launch confirmation) must then neither write the
// plan nor start a run, or the plan file would lose its first line.
#pragma once

#include "main/windows/rules/plan_list.h"
#include "plan/plan.h"
#include "platform/files.h"

#include <string>

inline bool PlanOuvert(const PlanAnalyse& plan) {
    return !plan.DossierCorpus.empty() && !plan.CheminPlan.empty();
}

// Shown when a form is confirmed after its plan was closed.
inline constexpr const char* kMessageAucunPlan =
    "Aucun plan d'analyse n'est ouvert : les paramètres ne sont pas enregistrés";
// Shown when a run is asked for without an open plan.
inline constexpr const char* kMessageLancementSansPlan =
    "Aucun plan d'analyse n'est ouvert : l'analyse ne peut pas être lancée";

// Whether the file of the open plan is gone: "Supprimer" in another window,
// or another program, deleted it after the plan was opened. A save would
// write it again without a word.
inline bool PlanSupprime(const PlanAnalyse& plan) { return PlanOuvert(plan) && !fsx::is_file(plan.CheminPlan); }

// A plan written again after "Supprimer" took it out of the list of plans
// goes back into the list of its program folder.
inline void ReinscrirePlan(const PlanAnalyse& plan) {
    InscrirePlan(fsx::join(fsx::parent(plan.CheminPlan), "Analyses.txt"), plan.FichierPlan, plan.CheminCorpus);
}

// Asked when a form would save a plan deleted since it was opened.
inline std::string QuestionPlanSupprimeFormulaire(const PlanAnalyse& plan) {
    return "Le plan d'analyse « " + plan.FichierPlan +
           " » a été supprimé par une autre fenêtre ou un autre programme depuis son ouverture.\n\n"
           "Oui : l'enregistrer de nouveau, avec les valeurs de ce formulaire.\n"
           "Non : le laisser supprimé (les modifications du formulaire sont abandonnées).\n"
           "Annuler : revenir au formulaire sans rien enregistrer.";
}

// Asked when a window would save a plan deleted since it was opened, to
// run it.
inline std::string QuestionPlanSupprimeAnalyse(const PlanAnalyse& plan) {
    return "Le plan d'analyse « " + plan.FichierPlan +
           " » a été supprimé par une autre fenêtre ou un autre programme depuis son ouverture.\n\n"
           "L'enregistrer de nouveau et lancer l'analyse ?";
}
