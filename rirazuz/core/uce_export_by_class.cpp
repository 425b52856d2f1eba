/*
 * Walks the list in its own order, keeps the u.c.e. whose class is wanted, and copies their text
 * out of the source bytes by the positions the corpus holds. A map from u.c.e. to u.c.i., built
 * first, finds the starred line that goes before them.
 */
#include "uce_export_by_class.h"

#include <unordered_map>

namespace rirazuz {

namespace {

// The bytes of a record, its line ends taken out (a long u.c.e. goes on
// over further lines).
std::string enregistrement(std::string_view d1, std::int64_t debut, std::int64_t fin, bool premiereLigne) {
    std::string s;
    // Positions count from 1 and the end is included: debut 5 and fin 7 copy the bytes at indexes
    // 4, 5 and 6.
    if (debut < 1) return s;
    for (std::size_t i = static_cast<std::size_t>(debut - 1); i < d1.size() && static_cast<std::int64_t>(i) < fin;
         ++i) {
        if (d1[i] == '\r' || d1[i] == '\n') {
            if (premiereLigne) break;
            continue;
        }
        s += d1[i];
    }
    return s;
}

}  // namespace

std::string ExporterUceClasses(const TCorpusUce& corpus, const std::vector<const TUce*>& liste,
                               const std::vector<bool>& classes, std::string_view d1) {
    std::unordered_map<const TUce*, const TUci*> uciDe;
    for (const TUci& uci : corpus.listeUci)
        for (const TUce* u : uci.listeUce) uciDe[u] = &uci;
    std::string s;
    const TUci* derniere = nullptr;
    for (const TUce* u : liste) {
        // The sign is tested before the cast, which would turn -1 into a huge index.
        if (!u || u->classe < 0 || static_cast<std::size_t>(u->classe) >= classes.size() || !classes[u->classe])
            continue;
        const auto it = uciDe.find(u);
        const TUci* uci = it == uciDe.end() ? nullptr : it->second;
        if (uci && uci != derniere) {
            const std::string ligne = enregistrement(d1, uci->debut, uci->fin, true);
            s += "****" + (ligne.size() > 4 ? ligne.substr(4) : std::string()) + "\r\n";
            derniere = uci;
        }
        std::string texte = enregistrement(d1, u->debut, u->fin, false);
        // A record of 14 bytes or fewer gives an empty text, still ended by "$".
        texte = texte.size() > 14 ? texte.substr(14) : std::string();
        std::erase(texte, '#');
        s += texte + "$\r\n";
    }
    return s;
}

}  // namespace rirazuz
