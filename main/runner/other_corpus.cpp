/*
 * Decides whose results a corpus folder holds, and words what the user is told about it. The
 * record of step A is compared with the plan's corpus file, by name when the record has one and by
 * the print of the bytes otherwise. The name found is then handed by the caller to the question or
 * to the refusal. Nothing here writes to the folder.
 */
#include "other_corpus.h"

#include "run_preparation.h"
#include "step_b_check.h"

#include "platform/files.h"
#include "stages/common/corpus_print.h"

namespace runner {

bool readsCorpusAgain(const PlanAnalyse& plan) { return plan.EtapeA == 1 && plan.OperationA1 == 1; }

// A plan that runs no step replaces nothing, so the folder is not even looked at.
std::optional<std::string> otherCorpusOfResults(const PlanAnalyse& plan) {
    if (!anyStepSelected(plan)) return std::nullopt;
    return otherCorpusInFolder(plan);
}

std::optional<std::string> otherCorpusInFolder(const PlanAnalyse& plan) {
    const std::string folder = corpusFolder(plan);
    const std::optional<StepACorpus> read = corpusOfStepA(folder, plan);
    if (!read) return std::nullopt;
    const std::string own = SansBlancs(plan.FichierCorpus);
    if (!read->name.empty()) {
        // Names that differ only by case count as the same corpus.
        if (fsx::same_name_ignoring_case(read->name, own)) return std::nullopt;
        // The corpus renamed in its folder, its bytes kept: its results.
        if (tvr::corpus_print::renamedCorpus(folder, read->name, read->print, own)) return std::nullopt;
        return read->name;
    }
    // A record without the name: judged by the bytes.
    if (read->print.empty() || tvr::corpus_print::of(fsx::join(folder, own)) == read->print) return std::nullopt;
    // Reached only when the plan's own file does not have the recorded print. An empty answer
    // means that no other file bears it either, so nothing is reported.
    const std::string other = tvr::corpus_print::fileWithPrint(folder, read->print, own);
    if (other.empty()) return std::nullopt;
    return other;
}

// The wording promises a replacement, which holds only for a plan that readsCorpusAgain accepts.
std::string otherCorpusQuestion(const PlanAnalyse& plan, const std::string& other) {
    return "Le dossier du corpus contient les résultats de l'analyse du corpus " + other +
           " (étape A, rapport et traitements) : cette analyse du corpus " + SansBlancs(plan.FichierCorpus) +
           " les remplacera.\n\nVoulez-vous lancer l'analyse et remplacer les résultats du corpus " + other + " ?";
}

std::string otherCorpusRefusal(const PlanAnalyse& plan, const std::string& other) {
    const std::string own = SansBlancs(plan.FichierCorpus);
    // Tested first because the message below speaks of replacing results, which a run without
    // Tvr_A1 would not do.
    if (!readsCorpusAgain(plan))
        return "L'analyse n'est pas lancée. Les résultats de l'étape A du dossier du corpus sont ceux du corpus " +
               other + ", non de " + own + " : cette analyse, qui ne lance pas l'étape A, décrirait le texte de " +
               other + " sous le nom de " + own + ". Relancez l'analyse à partir de l'étape A.";
    return "L'analyse n'est pas lancée. Le dossier du corpus contient les résultats de l'analyse du corpus " + other +
           " (étape A, rapport et traitements) : cette analyse du corpus " + own +
           " les remplacerait. Pour garder ces résultats, placez le corpus " + own +
           " dans un dossier à lui ; pour les remplacer, lancez l'analyse depuis la fenêtre de Tavelor, "
           "qui le demande.";
}

}  // namespace runner
