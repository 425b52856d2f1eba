#include "merge.h"

#include "text_files.h"

#include "platform/cp1252.h"
#include "platform/files.h"

#include <filesystem>
#include <utility>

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
    // Each file is read as the corpus reader reads it (UTF-8 or
    // Windows-1252); the merged file is UTF-8 as soon as one of them is,
    // so that no character changes on the way.
    std::vector<std::pair<std::string, DetectedEncoding>> textes;
    bool utf8 = false;
    for (const FichierFusion& f : fichiers) {
        if (!fsx::is_file(f.chemin)) {
            signaler(ProblemeFusion::Introuvable, f);
            continue;
        }
        std::optional<std::string> octets = readFileBytes(f.chemin);
        if (!octets) {
            signaler(ProblemeFusion::Illisible, f);
            continue;
        }
        const DetectedEncoding e = detectEncoding(*octets);
        if (e.bom) octets->erase(0, 3);
        utf8 = utf8 || e.encoding == Encoding::Utf8;
        textes.emplace_back(std::move(*octets), e);
    }
    std::string fusion;
    for (auto& [texte, e] : textes) {
        // The next file's first line (its starred line) starts a line.
        if (!fusion.empty() && fusion.back() != '\n') fusion += "\r\n";
        if (!utf8 || (e.encoding == Encoding::Utf8 && e.census.invalid == 0)) {
            fusion += texte;
        } else if (e.encoding == Encoding::Windows1252) {
            fusion += cp1252::to_utf8(texte);
        } else {
            // A byte that is no part of a UTF-8 character is the Windows-1252
            // character the stages read in its file: it is written as such.
            fusion += cp1252::valid_utf8(texte);
        }
    }
    return fsx::replace_file(sortie, fusion);
}

}  // namespace redigel
