#include "merge.h"

#include "text_files.h"

#include "platform/files.h"

#include <filesystem>

namespace redigel {

bool ListeFusion::inserer(std::size_t y, FichierFusion f) {
    if (y > fichiers_.size()) return false;
    fichiers_.insert(fichiers_.begin() + static_cast<std::ptrdiff_t>(y), std::move(f));
    return true;
}

bool ListeFusion::supprimer(std::size_t y) {
    if (y >= fichiers_.size()) return false;
    fichiers_.erase(fichiers_.begin() + static_cast<std::ptrdiff_t>(y));
    return true;
}

std::string nomSortieFusion(const std::string& choisi) {
    if (choisi.size() >= 4) {
        std::string fin = choisi.substr(choisi.size() - 4);
        for (char& c : fin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (fin == ".txt") return choisi;
    }
    return choisi + ".txt";
}

bool estUnFichierDeLaListe(const std::string& sortie, const std::vector<FichierFusion>& fichiers) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string reel = fsx::resolve(sortie);
    if (!fs::exists(reel, ec)) return false;
    for (const FichierFusion& f : fichiers) {
        if (fs::equivalent(reel, fsx::resolve(f.chemin), ec)) return true;
    }
    return false;
}

bool fusionner(const std::vector<FichierFusion>& fichiers, const std::string& sortie,
               const std::function<void(ProblemeFusion, const FichierFusion&)>& signaler) {
    std::string fusion;
    for (const FichierFusion& f : fichiers) {
        if (!fsx::is_file(f.chemin)) {
            signaler(ProblemeFusion::Introuvable, f);
            continue;
        }
        const std::optional<std::string> octets = readFileBytes(f.chemin);
        if (!octets) {
            signaler(ProblemeFusion::Illisible, f);
            continue;
        }
        fusion += *octets;
    }
    return fsx::replace_file(sortie, fusion);
}

}  // namespace redigel
