// How the viewer starts the editor Redigel: the program of the viewer's
// start folder, an argument list (each argument arrives whole: no quotes
// are added), the start folder as working folder. The viewer does not wait
// for the editor.
#pragma once

#include <string>
#include <vector>

namespace rirazuz {

struct CommandeProgramme {
    std::string programme;               // full path
    std::vector<std::string> arguments;  // argv[1]...
    std::string dossier;                 // working folder
};

// The summary of an analysis from its result files: "R", the plan file,
// the treatment identifier.
CommandeProgramme RedigelResume(const std::string& dossierDemarrage, const std::string& fichierPlan,
                                const std::string& identifiant);
// The corpus text.
CommandeProgramme RedigelTexte(const std::string& dossierDemarrage, const std::string& cheminCorpus);
// The detailed report "Rapport" of the corpus folder.
CommandeProgramme RedigelRapport(const std::string& dossierDemarrage, const std::string& dossierAnalyse);

}  // namespace rirazuz
