#include "analysis_folder.h"


#include "plan/plan.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "run_preparation.h"
#include "stages/common/protocol.h"

namespace runner {

CopieCles CopierCles(const std::string& base, const std::string& dossierCorpus) {
    const std::string_view keyList = tvr::protocol::results::kKeyList;
    const fsx::FileRead keys = fsx::read_file(fsx::join(fsx::join(programFolder(base), "Tvr"), keyList));
    if (!keys.ok()) return CopieCles::SourceIllisible;
    return writeWholeFile(fsx::join(dossierCorpus, keyList), keys.bytes) ? CopieCles::Ok
                                                                   : CopieCles::CopieImpossible;
}

std::string messageCopieCles(CopieCles copie) {
    switch (copie) {
        case CopieCles::Ok:
            return {};
        case CopieCles::SourceIllisible:
            return "Problème lors de l'ouverture du fichier tvr_cle";
        case CopieCles::CopieImpossible:
            return "Problème lors de la copie du fichier Tvr_cle";
    }
    return {};
}

std::vector<std::string> layoutCorpusFolder(const std::string& base, const std::string& dossierCorpus,
                                            const std::string& codeTraitement) {
    std::vector<std::string> messages;
    const std::string corpus = SansBlancs(dossierCorpus);
    // A folder the stages would cut: nothing is laid out in it.
    if (auto fault = ErreurCheminCorpus(corpus, "")) {
        messages.push_back(*fault);
        return messages;
    }
    const std::string analysis = fsx::join(corpus, "&&_0");
    const bool made = fsx::make_directories(analysis) && fsx::make_directories(fsx::join(corpus, "&&_base"));
    if (!made) {
        messages.push_back("Impossible de créer les dossiers d'analyse dans le dossier du corpus");
        return messages;
    }
    for (const char* list : {"formes.txt", "variables.txt"}) {
        const std::string path = fsx::join(analysis, list);
        if (!fsx::exists(path) && !writeWholeFile(path, ""))
            messages.push_back(std::string("Impossible de créer le fichier &&_0/") + list);
    }
    if (!EcrireCodeTraitement(corpus, codeTraitement))
        messages.push_back("Impossible d'écrire le fichier &&_0/plan.txt");
    const std::string keys = messageCopieCles(CopierCles(base, corpus));
    if (!keys.empty()) messages.push_back(keys);
    return messages;
}

}  // namespace runner
