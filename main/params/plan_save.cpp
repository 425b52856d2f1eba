#include "plan_save.h"

#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool echec(std::string* raison, const std::string& quoi) {
    if (raison) *raison = quoi + " : " + std::strerror(errno);
    return false;
}

bool toutEcrire(int fd, const std::string& octets) {
    std::size_t fait = 0;
    while (fait < octets.size()) {
        const ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        fait += static_cast<std::size_t>(n);
    }
    return true;
}

// The permissions of a new plan file: those of the file it replaces, or the
// usual ones under the process's mask.
mode_t droits(const std::string& cible) {
    struct stat st;
    if (::stat(cible.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t masque = ::umask(0);
    ::umask(masque);
    return 0666 & ~masque;
}

}  // namespace

bool SauverPlanEntier(const std::string& chemin, const PlanAnalyse& plan, std::string* raison) {
    std::ostringstream texte;
    if (auto erreur = EcrirePlan(texte, plan)) {
        if (raison) *raison = *erreur;
        return false;
    }
    const std::string octets = texte.str();

    const std::string cible = fsx::create_name(chemin);
    std::string dossier = fsx::parent(cible);
    if (dossier.empty()) dossier = ".";
    std::string modele = fsx::join(dossier, "." + fsx::file_name(cible) + ".XXXXXX");
    const int fd = ::mkstemp(modele.data());
    if (fd < 0) return echec(raison, "création d'un fichier temporaire dans " + dossier);
    const std::string temporaire = modele;

    auto abandon = [&](const std::string& quoi) {
        const int e = errno;
        ::unlink(temporaire.c_str());
        errno = e;
        return echec(raison, quoi);
    };
    if (!toutEcrire(fd, octets)) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return abandon("écriture de " + temporaire);
    }
    if (::fchmod(fd, droits(cible)) != 0 || ::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return abandon("écriture de " + temporaire);
    }
    if (::close(fd) != 0) return abandon("fermeture de " + temporaire);
    if (::rename(temporaire.c_str(), cible.c_str()) != 0) return abandon("remplacement de " + cible);
    return true;
}
