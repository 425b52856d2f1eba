/*
 * Warns before a run in which step B would size its units from default counts, testing the plan's
 * flags first and touching the corpus folder only when they leave the question open.
 */
#include "step_a_counts_check.h"

#include "platform/files.h"
#include "run_request.h"
#include "stages/b/b1/step_a_counts.h"

namespace runner {

std::optional<std::string> stepACountsUnknown(const PlanAnalyse& plan) {
    if (plan.EtapeB != 1 || plan.OperationB1 != 1 || plan.B16 > 1) return std::nullopt;
    if (plan.EtapeA == 1 && plan.OperationA2 == 1) return std::nullopt;
    std::string folder = corpusFolder(plan);
    // File names are appended by plain concatenation; an empty folder stays empty, since a slash
    // would make it the root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    if (!fsx::exists(folder + "A2_num") || b1::read_step_a_counts(folder)) return std::nullopt;
    return "Rien ne dit combien d'occurrences et de segments de texte la dernière étape A a comptés dans ce "
           "corpus (le fichier A2_Mot du dossier du corpus manque ou ne se lit pas) : l'étape B calculera la "
           "longueur des u.c.e. (B16 automatique) sur des nombres par défaut, qui ne sont pas ceux du corpus. "
           "Pour une longueur tirée du corpus, lancez l'analyse à partir de l'étape A.";
}

}  // namespace runner
