/*
 * Writes plans out to memory before touching the disk, so a plan that EcrirePlan refuses leaves
 * the file alone. A save elsewhere is detected by comparing parsed plans rather than bytes, and
 * the open plan can then take over the parameters found on disk. A companion file beside the plan
 * holds the two states around a cross-sort's set-up, and it is read back only for the same corpus.
 */
#include "plan_save.h"

#include "platform/file_read.h"

#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <sstream>
#include <utility>

namespace {

bool echec(std::string* raison, const std::string& quoi) {
    // The cause comes from errno, so it must hold the failure's code by the time this runs.
    if (raison) *raison = quoi + " : " + fsx::error_reason(errno);
    return false;
}

}  // namespace

bool SauverPlanEntier(const std::string& chemin, const PlanAnalyse& plan, std::string* raison) {
    std::ostringstream texte;
    // EcrirePlan returns a message on failure and nothing on success, so a true condition means
    // the plan could not be written.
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

bool PlanEnregistreAilleurs(const std::string& chemin, const PlanAnalyse& plan) {
    const std::optional<PlanAnalyse> fichier = PlanEnregistre(chemin);
    std::ostringstream texte;
    if (!fichier || EcrirePlan(texte, plan)) return false;
    // The written text is parsed over a copy of the file's plan, so whatever the parsing leaves
    // untouched compares equal and cannot pass for a change.
    PlanAnalyse ici = *fichier;
    if (AnalyserPlan(texte.str(), ici).etat != EtatLecture::Ok) return false;
    return ici != *fichier;
}

void ReprendreParametres(PlanAnalyse& plan, const PlanAnalyse& enregistre) {
    // Starts from the whole saved plan and puts back six members, so a member added to PlanAnalyse
    // is taken from the file unless it is listed here too.
    PlanAnalyse repris = enregistre;
    repris.DossierCorpus = plan.DossierCorpus;
    repris.CheminCorpus = plan.CheminCorpus;
    repris.FichierCorpus = plan.FichierCorpus;
    repris.FichierPlan = plan.FichierPlan;
    repris.CheminPlan = plan.CheminPlan;
    repris.CodeTraitement = plan.CodeTraitement;
    plan = std::move(repris);
}

bool ReprendrePlanEnregistreAilleurs(PlanAnalyse& plan) {
    if (!PlanEnregistreAilleurs(plan.CheminPlan, plan)) return false;
    // Read a second time because the check above returns only a yes or no; if this reading fails,
    // the plan stays as it was.
    const std::optional<PlanAnalyse> fichier = PlanEnregistre(plan.CheminPlan);
    if (!fichier) return false;
    ReprendreParametres(plan, *fichier);
    return true;
}

namespace {

// The two plans of a cross-sort's set-up, one after the other, each as its
// plan file holds it; this line parts them.
constexpr std::string_view kSeparation = "--";

std::string cheminPrepare(const std::string& cheminPlan) { return cheminPlan + std::string(kSuffixeTriCroise); }

}  // namespace

bool GarderTriCroisePrepare(const param::TriCroisePrepare& prepare) {
    std::ostringstream texte;
    if (EcrirePlan(texte, prepare.avant)) return false;
    texte << kSeparation << "\r\n";
    if (EcrirePlan(texte, prepare.triCroise)) return false;
    return fsx::replace_file(cheminPrepare(prepare.cheminPlan), texte.str());
}

void OublierTriCroisePrepare(const std::string& cheminPlan) {
    // An empty path would leave the bare suffix as the name of the file to remove.
    if (!cheminPlan.empty()) fsx::remove(cheminPrepare(cheminPlan));
}

std::optional<param::TriCroisePrepare> RelireTriCroisePrepare(const PlanAnalyse& plan) {
    if (plan.CheminPlan.empty()) return std::nullopt;
    const fsx::FileRead lu = fsx::read_file(cheminPrepare(plan.CheminPlan));
    if (!lu.ok()) return std::nullopt;
    const std::string& octets = lu.bytes;
    std::size_t separation = std::string::npos;
    // Only a whole line equal to the separator parts the plans; the same two characters inside a
    // longer line do not. When the last line has no line feed, fin is the size, debut moves past
    // it and the loop ends.
    for (std::size_t debut = 0; debut < octets.size();) {
        std::size_t fin = octets.find('\n', debut);
        if (fin == std::string::npos) fin = octets.size();
        std::string_view ligne(octets.data() + debut, fin - debut);
        if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
        if (ligne == kSeparation) {
            separation = debut;
            break;
        }
        debut = fin + 1;
    }
    if (separation == std::string::npos) return std::nullopt;
    const std::size_t suite = octets.find('\n', separation);
    if (suite == std::string::npos) return std::nullopt;
    // Both plans start as copies of the open one, so whatever the parsing does not set keeps the
    // open plan's value.
    param::TriCroisePrepare prepare{plan.CheminPlan, plan, plan};
    if (AnalyserPlan(std::string_view(octets).substr(0, separation), prepare.avant).etat != EtatLecture::Ok ||
        AnalyserPlan(std::string_view(octets).substr(suite + 1), prepare.triCroise).etat != EtatLecture::Ok)
        return std::nullopt;
    // Kept for the plan of this corpus only: the plan file may have been
    // given another corpus since.
    if (SansBlancs(prepare.triCroise.DossierCorpus) != SansBlancs(plan.DossierCorpus)) return std::nullopt;
    return prepare;
}
