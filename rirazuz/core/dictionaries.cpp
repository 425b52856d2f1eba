#include "dictionaries.h"

#include "text_lines.h"

#include <algorithm>

namespace rirazuz {

namespace {

std::string sansBlancsFinaux(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

char colonne(std::string_view ligne, std::size_t c) { return c >= 1 && c <= ligne.size() ? ligne[c - 1] : ' '; }

// The fields of a dictionary line, by their columns.
struct FormatDictionnaire {
    std::size_t finNumero;    // the line's number: columns 1 to finNumero
    std::size_t finEffectif;  // the count: up to this column
    std::size_t type;         // the type's column; blanks from the next one
    std::size_t cle;          // the key's column, blanks up to it and after it
    std::size_t forme;        // the column where the form begins
    // Every number from this one to the highest is on one line: the forms
    // are numbered in turn (the separators of the complete forms, 1 to 9,
    // only when the corpus holds them).
    long long premierNumeroSuivi;
};
constexpr FormatDictionnaire kFormesCompletes{5, 10, 11, 15, 37, 10};
constexpr FormatDictionnaire kFormesReduites{4, 8, 9, 13, 15, 1};

// What is wrong with a non-blank line; nullptr for a line as the stage
// writes it.
const char* defautLigne(std::string_view l, const FormatDictionnaire& f) {
    if (!parseInteger(columns(l, 1, f.finNumero))) return "numéro illisible";
    if (!parseInteger(columns(l, f.finNumero + 1, f.finEffectif))) return "effectif illisible";
    if (std::string_view(" arsz").find(colonne(l, f.type)) == std::string_view::npos) return "type inconnu";
    if (!trimBlanks(columns(l, f.type + 1, f.cle - 1)).empty() || colonne(l, f.cle + 1) != ' ')
        return "colonnes mal placées";
    if (colonne(l, f.forme) == ' ') return "forme absente";
    return nullptr;
}

// The non-blank lines of a dictionary. With `defaut`, the lines the stage
// does not write are left out, the last one too when the file was cut
// short, and the first fault is named there (empty for none).
std::vector<std::string> lignesDictionnaire(std::string_view octets, const FormatDictionnaire& f,
                                            std::string* defaut) {
    std::vector<std::string> lignes = splitLines(octets);
    if (!defaut) return lignes;
    defaut->clear();
    auto signaler = [defaut](std::string quoi) {
        if (defaut->empty()) *defaut = std::move(quoi);
    };
    // Every line of the stage ends: a file that stops elsewhere was cut
    // short inside its last line.
    if (octets.empty()) signaler("fichier vide");
    if (coupeAvantSaFin(octets)) {
        signaler("fichier coupé avant sa fin");
        lignes.pop_back();
    }
    std::vector<std::string> bonnes;
    // The numbers met: a line doubled is shown once, a line lost or a file
    // cut at a line end leaves a number that no line holds.
    std::vector<bool> vus;
    long long plusHaut = 0;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        if (trimBlanks(lignes[i]).empty()) continue;
        if (const char* quoi = defautLigne(lignes[i], f)) {
            signaler("ligne " + std::to_string(i + 1) + " : " + quoi);
            continue;
        }
        const long long numero = *parseInteger(columns(lignes[i], 1, f.finNumero));
        if (numero < 1 || numero > 999999) {
            signaler("ligne " + std::to_string(i + 1) + " : numéro illisible");
            continue;
        }
        if (static_cast<std::size_t>(numero) >= vus.size()) vus.resize(static_cast<std::size_t>(numero) + 1, false);
        if (vus[static_cast<std::size_t>(numero)]) {
            signaler("ligne " + std::to_string(i + 1) + " : numéro " + std::to_string(numero) + " en double");
            continue;
        }
        vus[static_cast<std::size_t>(numero)] = true;
        plusHaut = std::max(plusHaut, numero);
        bonnes.push_back(std::move(lignes[i]));
    }
    long long manquants = 0;
    for (long long k = f.premierNumeroSuivi; k <= plusHaut; ++k) manquants += !vus[static_cast<std::size_t>(k)];
    if (manquants > 0)
        signaler(std::to_string(manquants) + (manquants > 1 ? " formes manquantes" : " forme manquante") +
                 " dans la suite des numéros 1 à " + std::to_string(plusHaut));
    return bonnes;
}

}  // namespace

std::vector<CleCategorie> lireClesTexte(std::string_view octets) {
    std::vector<CleCategorie> cles;
    for (const std::string& ligne : splitLines(octets)) {
        // The list ends at its "$" line, or at the end of the file when the
        // line is missing.
        if (!ligne.empty() && ligne[0] == '$') break;
        if (ligne.empty()) continue;
        CleCategorie cle;
        cle.code = ligne[0];
        bool remarque = false;
        for (char c : columnsFrom(ligne, 4)) {
            if (remarque) {
                if (c == ')') remarque = false;
            } else if (c == '(') {
                remarque = true;
            } else {
                cle.libelle += c;
            }
        }
        cles.push_back(std::move(cle));
    }
    return cles;
}

std::optional<std::vector<CleCategorie>> LireCles(const std::string& chemin) {
    const auto octets = readBytes(chemin);
    if (!octets) return std::nullopt;
    return lireClesTexte(*octets);
}

std::string LibelleCategorie(const std::vector<CleCategorie>& cles, char type, char categorie) {
    static const std::string nonRepertoriee = " Categorie non repertoriee";
    switch (type) {
        case ' ':
        case 'a':
        case 'r':
            // The later line of a letter wins.
            for (auto it = cles.rbegin(); it != cles.rend(); ++it)
                if (it->code == categorie) return it->libelle;
            return nonRepertoriee;
        case 's':
            return " Mots \xe9toiles";
        case 'z':
            if (categorie == ' ') return " Ponctuations";
            if (categorie == 'Z') return " Articles";
            return nonRepertoriee;
        default:
            return nonRepertoriee;
    }
}

std::vector<EntreeDictionnaire> lireFormesCompletesTexte(std::string_view octets,
                                                         const std::vector<CleCategorie>& cles, std::string* defaut) {
    std::vector<EntreeDictionnaire> entrees;
    for (const std::string& ligne : lignesDictionnaire(octets, kFormesCompletes, defaut)) {
        if (trimBlanks(ligne).empty()) continue;
        EntreeDictionnaire e;
        e.effectif = std::string(columns(ligne, 6, 10));
        e.effectif.resize(5, ' ');
        e.type = colonne(ligne, 11);
        e.categorie = colonne(ligne, 15);
        e.formeReduite = sansBlancsFinaux(columns(ligne, 17, 36));
        e.formeComplete = sansBlancsFinaux(columnsFrom(ligne, 37));
        e.libelleCategorie = LibelleCategorie(cles, e.type, e.categorie);
        entrees.push_back(std::move(e));
    }
    return entrees;
}

std::optional<std::vector<EntreeDictionnaire>> LireFormesCompletes(const std::string& chemin,
                                                                   const std::vector<CleCategorie>& cles,
                                                                   std::string* defaut) {
    const auto octets = readBytes(chemin);
    if (!octets) return std::nullopt;
    return lireFormesCompletesTexte(*octets, cles, defaut);
}

std::vector<EntreeDictionnaire> lireFormesReduitesTexte(std::string_view octets,
                                                        const std::vector<CleCategorie>& cles, std::string* defaut) {
    std::vector<EntreeDictionnaire> entrees;
    for (const std::string& ligne : lignesDictionnaire(octets, kFormesReduites, defaut)) {
        if (trimBlanks(ligne).empty()) continue;
        EntreeDictionnaire e;
        e.effectif = std::string(columns(ligne, 5, 8));
        e.effectif.resize(4, ' ');
        e.type = colonne(ligne, 9);
        e.categorie = colonne(ligne, 13);
        e.formeReduite = sansBlancsFinaux(columnsFrom(ligne, 15));
        e.libelleCategorie = LibelleCategorie(cles, e.type, e.categorie);
        entrees.push_back(std::move(e));
    }
    return entrees;
}

std::optional<std::vector<EntreeDictionnaire>> LireFormesReduites(const std::string& chemin,
                                                                  const std::vector<CleCategorie>& cles,
                                                                  std::string* defaut) {
    const auto octets = readBytes(chemin);
    if (!octets) return std::nullopt;
    return lireFormesReduitesTexte(*octets, cles, defaut);
}



const std::string& cleDeTri(const EntreeDictionnaire& e, ColonneDictionnaire colonne) {
    switch (colonne) {
        case ColonneDictionnaire::FormeComplete:
            return e.formeComplete;
        case ColonneDictionnaire::Effectif:
            return e.effectif;
        case ColonneDictionnaire::Categorie:
            return e.libelleCategorie;
        case ColonneDictionnaire::FormeReduite:
            break;
    }
    return e.formeReduite;
}

void TrierDictionnaire(std::vector<EntreeDictionnaire>& liste, ColonneDictionnaire colonne, bool ascendant) {
    // Inserting each entry before the first one whose key is not beyond its
    // own puts equal keys in reverse order: a stable sort of the reversed
    // list gives the same order. std::string compares bytes as unsigned.
    std::reverse(liste.begin(), liste.end());
    std::stable_sort(liste.begin(), liste.end(),
                     [colonne, ascendant](const EntreeDictionnaire& a, const EntreeDictionnaire& b) {
                         const std::string& ka = cleDeTri(a, colonne);
                         const std::string& kb = cleDeTri(b, colonne);
                         return ascendant ? ka < kb : kb < ka;
                     });
}

int rangRecherche(const std::vector<EntreeDictionnaire>& liste, ColonneDictionnaire colonne,
                  std::string_view texte) {
    if (liste.empty()) return -1;
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (!(std::string_view(cleDeTri(liste[i], colonne)) < texte)) return static_cast<int>(i);
    return static_cast<int>(liste.size()) - 1;
}

bool rechercheTrouvee(const std::vector<EntreeDictionnaire>& liste, ColonneDictionnaire colonne,
                      std::string_view texte) {
    if (texte.empty()) return true;
    return std::any_of(liste.begin(), liste.end(), [&](const EntreeDictionnaire& e) {
        return std::string_view(cleDeTri(e, colonne)).substr(0, texte.size()) == texte;
    });
}

std::string messageRechercheSansResultat(std::string_view texte) {
    return "Aucune forme de ce dictionnaire ne commence par « " + std::string(texte) +
           " » : aucun concordancier n'est ouvert.";
}

std::string celluleTexte(std::string_view champ) { return "     " + std::string(champ); }

std::string celluleEffectif(std::string_view effectif) {
    std::string cellule = "     ";
    for (char c : effectif) {
        cellule += c;
        if (c == ' ') cellule += ' ';
    }
    return cellule;
}

}  // namespace rirazuz
