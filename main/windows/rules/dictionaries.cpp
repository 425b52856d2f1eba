/*
 * Exchanges the active dictionary set for a stored one by renaming files, and answers the
 * questions that surround such a switch. Each path is built from the base folder that the caller
 * passes, and no state is kept between calls. A switch runs all its checks before the first
 * rename, then moves the active files out and the stored ones in: the incoming files take the
 * names that the outgoing ones have just freed. The moves done are recorded so that a failed one
 * can be undone.
 */
#include "dictionaries.h"

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"

#include <fstream>
#include <iterator>
#include <sstream>

const std::array<const char*, 12> kLangues = {"Français",  "Anglais",  "Allemand", "Italien",
                                              "Portugais", "Espagnol", "Arabe",    "Hollandais",
                                              "Chinois",   "Russe",    "Grec",     "Vietnamien"};

const std::array<const char*, 13> kFichiersDico = {"Tvr_type", "Tvr_fo",  "Tvr_fvi", "Tvr_cdb", "Tvr_cod",
                                                   "Tvr_cle",  "Tvr_loc", "Tvr_sfx", "Tvr_vi",  "Tvr_vr",
                                                   "Tvr_su",   "Tvr_svr", "Tvr_mo"};

std::string DossierSetActif(const std::string& base) { return base + "/Tvr/Prog/Tvr/"; }

std::string DossierSetStocke(const std::string& base, const QString& langue) {
    // A name built from the system's own text becomes a UTF-8 path.
    return base + "/Tvr/Tvr_" + langue.toStdString() + "/";
}

// Looks at one file of the set only; BasculerSets checks all thirteen before it moves anything.
bool LangueStockee(const std::string& base, const QString& langue) {
    return fsx::is_file(DossierSetStocke(base, langue) + "Tvr_type");
}

LangueLue LireLangueActive(const std::string& base) {
    LangueLue r;
    r.chemin = DossierSetActif(base) + "Tvr_type";
    if (!fsx::is_file(r.chemin)) {
        r.etat = LangueLue::Absent;
        return r;
    }
    std::ifstream in(fsx::resolve(r.chemin), std::ios::binary);
    if (!in) {
        r.etat = LangueLue::OuvertureImpossible;
        return r;
    }
    // An empty file leaves the state Ok with an empty language, which BasculerSets then refuses as
    // different from `depuis`.
    std::string ligne;
    std::getline(in, ligne);
    // With a CR LF ending, getline leaves "Anglais\r", which would not compare equal to "Anglais".
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    r.langue = QString::fromStdString(cp1252::to_utf8(ligne));
    return r;
}

Bascule BasculerSets(const std::string& base, const QString& depuis, const QString& vers,
                     const Renommer& renommer) {
    // An empty std::function tests false, so a caller that passes no `renommer` gets fsx::rename.
    // The undo goes through the same function as the moves.
    const Renommer deplacer =
        renommer ? renommer
                 : Renommer([](const std::string& a, const std::string& b) { return fsx::rename(a, b); });
    const QString refus = QString::fromUtf8("Changement de dictionnaires impossible : ");
    auto echec = [&](const QString& pourquoi) { return Bascule{false, refus + pourquoi}; };
    auto affiche = [](const std::string& chemin) { return QString::fromStdString(chemin); };

    if (depuis.isEmpty()) return echec(QString::fromUtf8("la langue des dictionnaires actifs est inconnue"));
    const std::string actif = DossierSetActif(base);
    const std::string sortie = DossierSetStocke(base, depuis);
    const std::string entree = DossierSetStocke(base, vers);

    for (const char* f : kFichiersDico) {
        if (!fsx::is_file(entree + f))
            return echec(QString::fromUtf8("le fichier ") + affiche(entree + f) +
                         QString::fromUtf8(" est absent"));
    }
    const LangueLue lue = LireLangueActive(base);
    // An absent "Tvr_type" passes this test and is refused by the loop below, which names the
    // missing file.
    if (lue.etat == LangueLue::Ok && lue.langue != depuis) {
        return echec(QString::fromUtf8("les dictionnaires actifs sont ceux de la langue ") + lue.langue);
    }
    // A set moved out without one of its files could never come back.
    for (const char* f : kFichiersDico) {
        if (fsx::exists(actif + f) && !fsx::is_file(actif + f)) {
            return echec(affiche(actif + f) + QString::fromUtf8(" n'est pas un fichier"));
        }
        if (!fsx::is_file(actif + f)) {
            return echec(QString::fromUtf8("le fichier ") + affiche(actif + f) + QString::fromUtf8(" est absent"));
        }
        // Also stops a switch from a language to itself: the stored files that the first loop
        // requires are then the very ones found here.
        if (fsx::exists(sortie + f)) {
            return echec(QString::fromUtf8("le fichier ") + affiche(sortie + f) +
                         QString::fromUtf8(" existe déjà"));
        }
    }
    fsx::make_directories(sortie);

    // Every move done, so that a failure can undo them in reverse order.
    std::vector<std::pair<std::string, std::string>> faits;
    // Each pair is (from, to), hence the swapped arguments. Reverse order matters: incoming files
    // must leave the active folder before the outgoing ones return to the same names.
    auto annuler = [&]() {
        for (auto it = faits.rbegin(); it != faits.rend(); ++it) deplacer(it->second, it->first);
    };
    for (const char* f : kFichiersDico) {
        const std::string de = fsx::resolve(actif + f);
        const std::string vers_ = sortie + fsx::file_name(de);
        if (!deplacer(de, vers_)) {
            annuler();
            return echec(QString::fromUtf8("le déplacement de ") + affiche(de) +
                         QString::fromUtf8(" a échoué"));
        }
        faits.emplace_back(de, vers_);
    }
    // `faits` still holds the thirteen outgoing moves. If the third incoming file fails, fifteen
    // moves are undone: two incoming, then thirteen outgoing.
    for (const char* f : kFichiersDico) {
        const std::string de = fsx::resolve(entree + f);
        const std::string vers_ = actif + fsx::file_name(de);
        if (!deplacer(de, vers_)) {
            annuler();
            return echec(QString::fromUtf8("le déplacement de ") + affiche(de) +
                         QString::fromUtf8(" a échoué"));
        }
        faits.emplace_back(de, vers_);
    }
    return {};
}

bool ClesDuCorpusModifiees(const std::string& base, const std::string& dossierCorpus) {
    if (dossierCorpus.empty()) return false;
    const fsx::FileRead corpus = fsx::read_file(fsx::join(dossierCorpus, "Tvr_cle"));
    const fsx::FileRead actives = fsx::read_file(DossierSetActif(base) + "Tvr_cle");
    // Compares raw bytes, so a difference in line endings alone counts as a change.
    return corpus.ok() && actives.ok() && corpus.bytes != actives.bytes;
}
