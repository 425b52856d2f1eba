/*
 * Turns a corpus of units into the styled runs of a viewer tab, and into corpus text for export. A
 * tab index is first resolved to a kind and a class number, which together pick the units and
 * their colours. The text then goes through ajouter, which drops empty runs and joins neighbours
 * of the same look, so the lists stay short. Marked words carry a leading '#' in the units' text:
 * a class tab turns it into a bold red run, the other tabs and the export drop it.
 */
#include "class_units.h"

#include "class_profiles.h"

namespace rirazuz {

namespace {

void ajouter(std::vector<Passage>& p, std::string texte, bool gras, const std::string& couleur) {
    if (texte.empty()) return;
    // Consecutive runs of the same look make one.
    if (!p.empty() && p.back().gras == gras && p.back().couleur == couleur) {
        p.back().texte += texte;
        return;
    }
    p.push_back({std::move(texte), gras, couleur});
}

// Classes count from 1, so 0 and negative numbers get silver without a look at the class colour
// table.
std::string couleurDeClasse(int classe) { return classe > 0 ? couleurClasse(classe) : kArgent; }

}  // namespace

GenreOnglet genreOnglet(int onglet, int nombreClasses) {
    // With 3 classes, tabs 0 to 2 are classes, tab 3 the units of no class, and 4 or more the
    // whole corpus. A negative index would pass for a class, so the index must be 0 or more.
    if (onglet < nombreClasses) return GenreOnglet::Classe;
    return onglet == nombreClasses ? GenreOnglet::NonClasses : GenreOnglet::Toutes;
}

int classeOnglet(int onglet, int nombreClasses) {
    switch (genreOnglet(onglet, nombreClasses)) {
        case GenreOnglet::Classe:
            return onglet + 1;
        case GenreOnglet::NonClasses:
            return 0;
        case GenreOnglet::Toutes:
            break;
    }
    // Callers test for Toutes before they compare classes: -1 is a marker, not a class that would
    // match every unit.
    return -1;
}

std::string enteteUci(const TUci& uci) {
    std::string e = "uci n\xB0" + std::to_string(uci.numero) + " " + uci.premierMotEtoile + " ";
    for (const std::string& w : uci.motsEtoiles) e += w + " ";
    return e;
}

std::string enteteUce(const TUce& uce) {
    return "uce n\xB0" + std::to_string(uce.numero) + "  Classe " + std::to_string(uce.classe) +
           "  Khi2=" + std::to_string(uce.khi2) + " ";
}

std::string sansMarques(const std::string& texte) {
    std::string r;
    r.reserve(texte.size());
    for (char c : texte)
        if (c != '#') r += c;
    return r;
}

void ajouterTexteMarque(std::vector<Passage>& passages, const std::string& texte) {
    std::size_t i = 0;
    while (i < texte.size()) {
        const std::size_t diese = texte.find('#', i);
        if (diese == std::string::npos) {
            ajouter(passages, texte.substr(i), false, kNoir);
            return;
        }
        // In "les #citoyens libres", "les " is black, "citoyens " is red with its blank, and
        // "libres" is left for the next round. A '#' at the very start gives an empty black run,
        // which ajouter drops.
        ajouter(passages, texte.substr(i, diese - i), false, kNoir);
        const std::size_t blanc = texte.find(' ', diese + 1);
        if (blanc == std::string::npos) {
            // A marked word that ends the text ("les #citoyens.") is set off
            // like every other: the report and the concordance mark it too.
            ajouter(passages, sansMarques(texte.substr(diese + 1)), true, kRougeMarque);
            return;
        }
        ajouter(passages, texte.substr(diese + 1, blanc + 1 - (diese + 1)), true, kRougeMarque);
        i = blanc + 1;
    }
}

std::vector<Passage> texteOnglet(const TCorpusUce& corpus, int onglet, int nombreClasses) {
    const GenreOnglet genre = genreOnglet(onglet, nombreClasses);
    const int classe = classeOnglet(onglet, nombreClasses);
    std::vector<Passage> p;
    for (const TUci& uci : corpus.listeUci) {
        std::vector<const TUce*> unites;
        for (const TUce* e : uci.listeUce)
            if (genre == GenreOnglet::Toutes || e->classe == classe) unites.push_back(e);
        // A u.c.i. without a unit of the class is left out.
        if (genre != GenreOnglet::Toutes && unites.empty()) continue;
        // In the whole corpus the colour tells the class; in the other tabs the class is already
        // known, so headers keep fixed colours.
        const std::string couleurUci = genre == GenreOnglet::Toutes ? couleurDeClasse(uci.valeurK) : kVertUci;
        ajouter(p, enteteUci(uci) + "\n", true, couleurUci);
        for (const TUce* e : unites) {
            const std::string couleurUce = genre == GenreOnglet::Toutes ? couleurDeClasse(e->classe) : kBleuUce;
            ajouter(p, enteteUce(*e) + "\n", true, couleurUce);
            switch (genre) {
                case GenreOnglet::Classe:
                    ajouterTexteMarque(p, e->texte);
                    // The line end is a run of its own, because the text before it may end in a
                    // red word.
                    ajouter(p, "\n", false, kNoir);
                    break;
                case GenreOnglet::NonClasses:
                    ajouter(p, sansMarques(e->texte) + "\n", false, kNoir);
                    break;
                case GenreOnglet::Toutes:
                    ajouter(p, sansMarques(e->texte) + "\n", false, couleurUce);
                    break;
            }
        }
        ajouter(p, "\n", false, kNoir);
    }
    return p;
}

std::vector<Passage> texteParKhi2(const TCorpusUce& corpus, int onglet, int nombreClasses) {
    std::vector<Passage> p;
    if (genreOnglet(onglet, nombreClasses) != GenreOnglet::Classe) return p;
    const int classe = onglet + 1;
    // Nothing is sorted here: the units come out in the order toutesUce already has.
    for (const TUce* e : corpus.toutesUce) {
        if (e->classe != classe) continue;
        ajouter(p, e->entete + "\n", true, kVertUci);
        ajouter(p, enteteUce(*e) + "\n", true, kBleuUce);
        ajouterTexteMarque(p, e->texte);
        ajouter(p, "\n", false, kNoir);
    }
    // A class without units gives an empty list, not a lone blank line.
    if (!p.empty()) ajouter(p, "\n", false, kNoir);
    return p;
}

std::string corpusDeLOnglet(const TCorpusUce& corpus, int onglet, int nombreClasses) {
    const GenreOnglet genre = genreOnglet(onglet, nombreClasses);
    const int classe = classeOnglet(onglet, nombreClasses);
    std::string f;
    for (const TUci& uci : corpus.listeUci) {
        std::vector<const TUce*> unites;
        for (const TUce* e : uci.listeUce)
            if (genre == GenreOnglet::Toutes || e->classe == classe) unites.push_back(e);
        if (genre != GenreOnglet::Toutes && unites.empty()) continue;
        f += "**** ";
        // The class mark, when there is one, is the last word: the class of
        // the u.c.i. in this analysis, not a starred word of its corpus.
        std::size_t n = uci.motsEtoiles.size();
        // With valeurK 3 and the words "*sexe_f" and "*K_3", only "*sexe_f" is written. A valeurK
        // of 0 keeps every word, and the test on n stops the unsigned count from wrapping below
        // zero.
        if (uci.valeurK != 0 && n > 0) --n;
        for (std::size_t k = 0; k < n; ++k) f += uci.motsEtoiles[k] + " ";
        f += "\r\n\r\n";
        for (const TUce* e : unites) f += sansMarques(e->texte) + " $\r\n";
        f += "\r\n";
    }
    return f;
}

}  // namespace rirazuz
