/*
 * Prepares a corpus folder for an analysis and reports problems as messages for the user.
 * layoutCorpusFolder leads: it checks the path and looks for symbolic links before anything is
 * written, then creates the folders, the empty lists, the processing code and the copy of the key
 * file. A failure up to the creation of the folders ends the work; later ones only add a message.
 * An empty list means that every step succeeded.
 */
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
    // The source has been read whole by now, so an unreadable one never touches the copy in the
    // corpus folder.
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

std::optional<std::string> linkedAnalysisFolder(const std::string& dossierCorpus, int b11) {
    const std::string corpus = SansBlancs(dossierCorpus);
    // Only the last digit of b11 names the folder: 12 gives the mark followed by 2.
    const std::string own = std::string(tvr::protocol::kAnalysisMark) + std::to_string(b11).back();
    // The first link found is the one reported.
    for (const std::string& folder : {std::string("&&_0"), own, std::string("&&_base")}) {
        if (fsx::is_link(fsx::join(corpus, folder)))
            return "Le dossier " + folder + " du dossier du corpus " + corpus +
                   " est un lien symbolique : une analyse n'écrit que dans ses propres dossiers, jamais là où "
                   "mène un lien. Remplacez ce lien par un dossier (une copie de ce qu'il contient), puis "
                   "relancez l'analyse.";
    }
    return std::nullopt;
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
    if (auto linked = linkedAnalysisFolder(corpus)) {
        messages.push_back(*linked);
        return messages;
    }
    const std::string analysis = fsx::join(corpus, "&&_0");
    // &&_base is not attempted when &&_0 fails.
    const bool made = fsx::make_directories(analysis) && fsx::make_directories(fsx::join(corpus, "&&_base"));
    if (!made) {
        messages.push_back("Impossible de créer les dossiers d'analyse dans le dossier du corpus");
        return messages;
    }
    for (const char* list : {"formes.txt", "variables.txt"}) {
        const std::string path = fsx::join(analysis, list);
        // A list that already exists keeps its content; only a missing one is created, empty.
        if (!fsx::exists(path) && !writeWholeFile(path, ""))
            messages.push_back(std::string("Impossible de créer le fichier &&_0/") + list);
    }
    if (!EcrireCodeTraitement(corpus, codeTraitement))
        messages.push_back("Impossible d'écrire le fichier &&_0/plan.txt");
    // An empty text stands for a successful copy, so it must not enter the list.
    const std::string keys = messageCopieCles(CopierCles(base, corpus));
    if (!keys.empty()) messages.push_back(keys);
    return messages;
}

}  // namespace runner
