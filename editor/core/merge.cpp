#include "merge.h"

#include "text_files.h"

#include "platform/cp1252.h"
#include "platform/file_read.h"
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

LectureFusion lireFusion(const std::vector<FichierFusion>& fichiers) {
    LectureFusion l;
    for (const FichierFusion& f : fichiers) {
        fsx::FileRead lu = fsx::read_file(f.chemin);
        if (lu.fault == fsx::ReadFault::Absent) {
            l.refusees.push_back({f, "introuvable (déplacé ou supprimé depuis qu'il a été choisi ?)"});
            continue;
        }
        if (!lu.ok()) {
            l.refusees.push_back({f, "illisible : " + fsx::read_fault_reason(lu)});
            continue;
        }
        // What the stages refuse, the merged file would pass on to them.
        const cp1252::TextFault defaut = cp1252::text_fault(lu.bytes);
        if (defaut != cp1252::TextFault::None) {
            l.refusees.push_back({f, cp1252::text_fault_message(defaut)});
            continue;
        }
        const DetectedEncoding e = detectEncoding(lu.bytes);
        if (e.bom) lu.bytes.erase(0, 3);
        l.textes.emplace_back(std::move(lu.bytes), e);
    }
    return l;
}

bool ecrireFusion(const LectureFusion& lecture, const std::string& sortie, std::string* erreur) {
    // The merged file is UTF-8 as soon as one of the texts is, so that no
    // character changes on the way.
    bool utf8 = false;
    for (const auto& [texte, e] : lecture.textes) utf8 = utf8 || e.encoding == Encoding::Utf8;
    std::string fusion;
    for (const auto& [texte, e] : lecture.textes) {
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
    int err = 0;
    if (fsx::replace_file(sortie, fusion, &err)) return true;
    if (erreur) *erreur = fsx::error_reason(err);
    return false;
}

}  // namespace redigel
