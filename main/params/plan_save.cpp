#include "plan_save.h"

#include "platform/file_read.h"

#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <sstream>
#include <utility>

namespace {

bool echec(std::string* raison, const std::string& quoi) {
    if (raison) *raison = quoi + " : " + fsx::error_reason(errno);
    return false;
}

}  // namespace

bool SauverPlanEntier(const std::string& chemin, const PlanAnalyse& plan, std::string* raison) {
    std::ostringstream texte;
    if (auto erreur = EcrirePlan(texte, plan)) {
        if (raison) *raison = *erreur;
        return false;
    }
    const std::string octets = texte.str();

    int err = 0;
    if (!fsx::replace_file(chemin, octets, &err)) {
        errno = err;
        return echec(raison, "écriture de " + fsx::create_name(chemin));
    }
    return true;
}

std::optional<PlanAnalyse> PlanEnregistre(const std::string& chemin) {
    if (chemin.empty()) return std::nullopt;
    PlanAnalyse lu;
    if (LirePlanFichier(chemin, lu).etat != EtatLecture::Ok) return std::nullopt;
    return lu;
}

void ReprendreParametres(PlanAnalyse& plan, const PlanAnalyse& enregistre) {
    PlanAnalyse repris = enregistre;
    repris.DossierCorpus = plan.DossierCorpus;
    repris.CheminCorpus = plan.CheminCorpus;
    repris.FichierCorpus = plan.FichierCorpus;
    repris.FichierPlan = plan.FichierPlan;
    repris.CheminPlan = plan.CheminPlan;
    repris.CodeTraitement = plan.CodeTraitement;
    plan = std::move(repris);
}
