// The merging of texts: the list of files to merge in the user's order,
// the name of the merged file, and the merge itself (the bytes of the
// files one after the other, each read in its own encoding).
#pragma once

#include "text_files.h"

#include <string>
#include <utility>
#include <vector>

namespace redigel {

struct FichierFusion {
    std::string nom;     // the name shown
    std::string chemin;  // the full path
};

class ListeFusion {
public:
    const std::vector<FichierFusion>& fichiers() const { return fichiers_; }
    std::size_t taille() const { return fichiers_.size(); }
    // At the end of the list.
    void ajouter(FichierFusion f) { fichiers_.push_back(std::move(f)); }
    // Before row `y` (at the end when y is the size); false when y is past it.
    bool inserer(std::size_t y, FichierFusion f);
    // Row `y`; false when there is none.
    bool supprimer(std::size_t y);
    void vider() { fichiers_.clear(); }

private:
    std::vector<FichierFusion> fichiers_;
};

// The merged file's name: the chosen name, with ".txt" added only when it
// does not already end so (in any case).
std::string nomSortieFusion(const std::string& choisi);

// Whether a path names the same file as one of the list.
bool estUnFichierDeLaListe(const std::string& sortie, const std::vector<FichierFusion>& fichiers);

// A file of the list that cannot go into the merge, and why (French).
struct EntreeRefusee {
    FichierFusion fichier;
    std::string cause;
};

// The files of a list read for a merge, before anything is written: read
// the one way a file is opened (`lireTexte`), so that the merged file is
// what the user sees of each.
struct LectureFusion {
    // The files that go into the merge, in list order: their text, its
    // mark dropped, and how it reads.
    std::vector<std::pair<std::string, DetectedEncoding>> textes;
    // Those that cannot: missing, unreadable, or refused by the stages
    // (UTF-16, NUL bytes, lone-CR line ends).
    std::vector<EntreeRefusee> refusees;
};
LectureFusion lireFusion(const std::vector<FichierFusion>& fichiers);

// Writes the texts read, one after the other, into `sortie` (in UTF-8 when
// one of them is UTF-8, a Windows-1252 one converted, as is a stray byte
// of a UTF-8 one, read as the stages read it; a line end added after a
// file that lacks its last one), through a temporary file: a failed write
// leaves any file of that name as it was. False with the reason (French)
// in *erreur when it cannot be written.
bool ecrireFusion(const LectureFusion& lecture, const std::string& sortie, std::string* erreur = nullptr);

}  // namespace redigel
