/*
 * Builds the three command lines for the editor without starting it; each goes through one helper,
 * so program and working folder always come from the same start folder.
 */
#include "redigel_commands.h"

#include "result_names.h"

#include "platform/files.h"

namespace rirazuz {

namespace {

CommandeProgramme redigel(const std::string& dossier, std::vector<std::string> arguments) {
    return {fsx::resolve(fsx::join(dossier, "Redigel")), std::move(arguments), dossier};
}

}  // namespace

CommandeProgramme RedigelResume(const std::string& dossierDemarrage, const std::string& fichierPlan,
                                const std::string& identifiant) {
    return redigel(dossierDemarrage, {"R", fichierPlan, identifiant});
}

CommandeProgramme RedigelTexte(const std::string& dossierDemarrage, const std::string& cheminCorpus) {
    return redigel(dossierDemarrage, {cheminCorpus});
}

CommandeProgramme RedigelRapport(const std::string& dossierDemarrage, const std::string& dossierAnalyse) {
    // Folder and report name are joined as they stand, with no separator added.
    return redigel(dossierDemarrage, {dossierAnalyse + std::string(noms::kRapport)});
}

}  // namespace rirazuz
