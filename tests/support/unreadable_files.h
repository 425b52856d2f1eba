// Files that are there but cannot be read, for the tests of the readers of
// the three programs: a folder in a file's place, a link to a file whose
// reading fails (the first page of the process's memory, never mapped), a
// FIFO (an open would wait for a writer for ever), a link to itself, and a
// file without read permission where permissions hold.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tvr::testing {

enum class Illisible { Dossier, ErreurDeLecture, Fifo, BoucleDeLiens, SansPermission };

struct VarianteIllisible {
    const char* raison;  // what the programs say of it
    Illisible sorte;
};

// The variants this process can make: root reads a file without read
// permission all the same (as in CI), so that one is left out for root.
inline std::vector<VarianteIllisible> variantesIllisibles() {
    std::vector<VarianteIllisible> v = {{"c'est un dossier", Illisible::Dossier},
                                        {"erreur d'entrée-sortie", Illisible::ErreurDeLecture},
                                        {"ce n'est pas un fichier ordinaire", Illisible::Fifo},
                                        {"boucle de liens symboliques", Illisible::BoucleDeLiens}};
    if (::geteuid() != 0) v.push_back({"accès refusé", Illisible::SansPermission});
    return v;
}

inline void rendreIllisible(const std::string& chemin, Illisible sorte) {
    namespace fs = std::filesystem;
    if (sorte == Illisible::SansPermission) {
        fs::permissions(chemin, fs::perms::none);
        return;
    }
    fs::remove(chemin);
    if (sorte == Illisible::Dossier) fs::create_directory(chemin);
    if (sorte == Illisible::ErreurDeLecture) fs::create_symlink("/proc/self/mem", chemin);
    if (sorte == Illisible::Fifo) ::mkfifo(chemin.c_str(), 0600);
    if (sorte == Illisible::BoucleDeLiens) fs::create_symlink(fs::path(chemin).filename(), chemin);
}

// Puts the file back with `octets`.
inline void rendreLisible(const std::string& chemin, Illisible sorte, const std::string& octets) {
    namespace fs = std::filesystem;
    if (sorte == Illisible::SansPermission)
        fs::permissions(chemin, fs::perms::owner_read | fs::perms::owner_write);
    else
        fs::remove(chemin);
    std::ofstream(chemin, std::ios::binary | std::ios::trunc) << octets;
}

}  // namespace tvr::testing
