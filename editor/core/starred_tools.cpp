/*
 * Turns starred words and lines into list items, exports the units that hold chosen words, and
 * writes crossed variables back into the corpus. No state is kept between calls: results depend on
 * the arguments and, for the file names, on the answers of a callback. The export works on UTF-16
 * views of the text, the crossings on UTF-8 bytes, and the list items are converted from
 * Windows-1252. A crossing goes from texteCroisement to its displayed text, from lireCroisement
 * back to a Croisement, and from there into AffecterCroisements, which edits the text in place.
 */
#include "starred_tools.h"

#include "find_replace.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <optional>
#include <set>

namespace redigel {

std::string itemLigneEtoilee(const LigneEtoilee& l) {
    return "n° " + std::to_string(l.ligne + 1) + "\t" + cp1252::to_utf8(l.texte);
}

std::string itemMotEtoile(const MotEtoile& m) {
    // A word of 20 characters or more keeps one blank before its count, so
    // that the word can be read back up to the blank.
    const std::size_t n = m.texte.size();
    // The length is taken before the conversion to UTF-8, so an accented letter counts as one
    // character: a word of 5 gets 15 blanks.
    return cp1252::to_utf8(m.texte) + std::string(n < 20 ? 20 - n : 1, ' ') + std::to_string(m.effectif);
}

std::u16string motChoisi(std::u16string_view item) {
    return u"*" + std::u16string(item.substr(0, item.find(u' ')));
}

std::size_t CompterMots(std::u16string_view texte) {
    // Counts separators, not words: an empty text gives 1, and "l'eau  bleue" with its two blanks
    // gives 4.
    return 1 + static_cast<std::size_t>(std::count_if(texte.begin(), texte.end(), [](char16_t c) {
               return c == u' ' || c == u'\n' || c == u'\'';
           }));
}

std::size_t compterLignes(std::u16string_view texte) {
    if (texte.empty()) return 0;
    const auto n = static_cast<std::size_t>(std::count(texte.begin(), texte.end(), u'\n'));
    return texte.back() == u'\n' ? n : n + 1;
}

bool estLigneEtoilee(std::u16string_view ligne) {
    for (std::size_t i = 0; i < ligne.size(); ++i) {
        // "-*theme" is no starred line, but "-*theme *a" is one through its second star.
        if (ligne[i] == u'*' && (i == 0 || ligne[i - 1] != u'-')) return true;
    }
    return false;
}

namespace {

// The views point into `texte`, which must outlive them. Empty lines are kept, but a final line
// feed opens no further line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::u16string_view> couperLignes(std::u16string_view texte) {
    std::vector<std::u16string_view> lignes;
    std::size_t i = 0;
    while (i < texte.size()) {
        std::size_t lf = texte.find(u'\n', i);
        if (lf == std::u16string_view::npos) lf = texte.size();
        lignes.push_back(texte.substr(i, lf - i));
        i = lf + 1;
    }
    return lignes;
}

bool contient(std::u16string_view ligne, std::u16string_view mot) {
    return findText(ligne, mot, 0, ligne.size(), {false, true}) != kNotFound;
}

// The first line from `depuis` that holds the word, or lines.size().
std::size_t chercher(const std::vector<std::u16string_view>& lignes, std::size_t depuis, std::u16string_view mot) {
    for (std::size_t i = depuis; i < lignes.size(); ++i) {
        if (contient(lignes[i], mot)) return i;
    }
    return lignes.size();
}

}  // namespace

std::u16string exporterUci(std::u16string_view texte, const std::vector<std::u16string>& mots,
                           const std::function<void(std::size_t)>& progression) {
    std::u16string sortie;
    if (mots.empty()) return sortie;
    const std::vector<std::u16string_view> lignes = couperLignes(texte);
    std::size_t i = 0;
    while (i < lignes.size()) {
        // The first chosen word leads the search; the others are then looked for from the line
        // where it was found.
        const std::size_t candidat = chercher(lignes, i, mots[0]);
        if (candidat == lignes.size()) break;
        // Only a starred line opens a u.c.i.: a word met in a theme line
        // ("-*") is passed over.
        if (!estLigneEtoilee(lignes[candidat])) {
            i = candidat + 1;
            continue;
        }
        bool fini = false;
        std::size_t plusLoin = candidat;
        for (std::size_t k = 1; k < mots.size(); ++k) {
            const std::size_t l = chercher(lignes, candidat, mots[k]);
            if (l == lignes.size()) {
                // No line from the candidate to the end holds this word, so no later unit can
                // qualify and the whole search ends.
                fini = true;
                break;
            }
            plusLoin = std::max(plusLoin, l);
            if (l > candidat) break;
        }
        if (fini) break;
        if (plusLoin > candidat) {
            i = plusLoin;
            continue;
        }
        std::size_t fin = candidat + 1;
        while (fin < lignes.size() && !estLigneEtoilee(lignes[fin])) ++fin;
        if (progression) progression(fin - candidat);
        for (std::size_t l = candidat; l < fin; ++l) {
            sortie += lignes[l];
            sortie += u'\n';
        }
        i = fin;
    }
    return sortie;
}

std::string nomParDefaut(std::string_view caption, std::string_view suffixe) {
    const std::size_t point = caption.find('.');
    if (point == std::string_view::npos) return std::string(caption) + std::string(suffixe);
    // The blank is sought from the dot on, so that blanks inside the name stay: "mon corpus.txt -
    // Redigel" keeps "mon corpus".
    std::size_t blanc = caption.find(' ', point);
    if (blanc == std::string_view::npos) blanc = caption.size();
    return std::string(caption.substr(0, point)) + std::string(suffixe) +
           std::string(caption.substr(point, blanc - point));
}

std::string NumeroterNom(std::string nom, const std::function<bool(const std::string&)>& existe) {
    // The index computed below needs at least one character.
    if (nom.empty()) return nom;
    // The dot of the name part: a folder's dot is no extension.
    const std::size_t debutNom = nom.find_last_of('/') == std::string::npos ? 0 : nom.find_last_of('/') + 1;
    const std::size_t point = nom.find('.', debutNom);
    // The index stays fixed while the character there is raised: if "corpus_EXP1.txt" exists,
    // "corpus_EXP2.txt" is tried next. A dot at offset 0 makes the subtraction wrap, which the
    // next line replaces.
    std::size_t i = point == std::string::npos ? nom.size() - 1 : point - 1;
    if (point == debutNom) i = point;  // a name that starts with its dot
    // At most the codes up to the last byte value: the names run out there.
    while (existe(nom) && static_cast<unsigned char>(nom[i]) < 0x7E) nom[i] = static_cast<char>(nom[i] + 1);
    return nom;
}

std::vector<std::string> ConstruireVariables(const std::vector<MotEtoile>& mots) {
    std::vector<std::string> variables;
    std::set<std::string> vues;
    for (const MotEtoile& m : mots) {
        std::string v = m.texte.substr(0, m.texte.find('_'));
        // The set only tells whether the variable is new; the vector keeps the list order. The
        // insertion copies `v`, which can then be moved.
        if (vues.insert(v).second) variables.push_back(std::move(v));
    }
    return variables;
}

std::string texteCroisement(const std::vector<std::string>& variables, const std::string& nom) {
    std::string t;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        t += variables[i];
        t += i + 1 < variables.size() ? " + " : " = ";
    }
    return t + nom;
}

// "age + sexe = as" is cut at offset 10 into "age + sexe" and "as", then the left part at " + ".
// Without " = " the name stays empty, and an empty text still gives one empty variable.
Croisement lireCroisement(std::string_view texte) {
    Croisement c;
    const std::size_t egal = texte.find(" = ");
    std::string_view gauche = texte.substr(0, egal);
    if (egal != std::string_view::npos) c.nom = std::string(texte.substr(egal + 3));
    std::size_t i = 0;
    for (;;) {
        const std::size_t plus = gauche.find(" + ", i);
        c.variables.emplace_back(gauche.substr(i, plus == std::string_view::npos ? gauche.size() - i : plus - i));
        if (plus == std::string_view::npos) break;
        i = plus + 3;
    }
    return c;
}

namespace {

bool blanc(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The modality of a variable on a starred line: its starred word "*var_mod"
// gives "mod", "*var" gives "" ; nothing when the line has no such word.
std::optional<std::string> modalite(std::string_view ligne, std::string_view variable) {
    std::size_t i = 0;
    while (i < ligne.size()) {
        while (i < ligne.size() && blanc(ligne[i])) ++i;
        std::size_t fin = i;
        while (fin < ligne.size() && !blanc(ligne[fin])) ++fin;
        const std::string_view mot = ligne.substr(i, fin - i);
        if (mot.size() > variable.size() && mot[0] == '*' && mot.substr(1, variable.size()) == variable) {
            const std::string_view reste = mot.substr(1 + variable.size());
            if (reste.empty()) return std::string();
            // For "age", the word "*agent_x" leaves "nt_x", which is neither empty nor starts with
            // "_", so the search goes on with the next word.
            if (reste[0] == '_') return std::string(reste.substr(1));
        } else if (mot.size() == variable.size() + 1 && mot[0] == '*' && mot.substr(1) == variable) {
            return std::string();
        }
        i = fin;
    }
    return std::nullopt;
}

// The first three characters of a UTF-8 text.
std::string troisCaracteres(const std::string& t) {
    std::size_t i = 0;
    for (int n = 0; n < 3 && i < t.size(); ++n) {
        // Steps over a lead byte, then its continuation bytes (10xxxxxx), so that no character is
        // cut: "février" gives "fév", 4 bytes.
        ++i;
        while (i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) ++i;
    }
    return t.substr(0, i);
}

}  // namespace

std::size_t AffecterCroisements(std::string& texte, const std::vector<int>& lignesEtoilees,
                                const std::vector<Croisement>& croisements,
                                const std::vector<std::string>& motsLus) {
    // The words read are matched to the starred lines by rank, so they serve only when both lists
    // have the same length; otherwise the typed lines are used.
    const bool lus = motsLus.size() == lignesEtoilees.size();
    // The later crossings see the words of the earlier ones.
    std::vector<std::string> mots = lus ? motsLus : std::vector<std::string>();
    std::vector<std::string> lignes;
    std::size_t i = 0;
    // The "<=" keeps the empty piece after a final line feed, so that joining the pieces below
    // gives back the same line ends.
    while (i <= texte.size()) {
        std::size_t lf = texte.find('\n', i);
        if (lf == std::string::npos) lf = texte.size();
        lignes.emplace_back(texte.substr(i, lf - i));
        i = lf + 1;
    }
    std::set<int> changees;
    for (const Croisement& c : croisements) {
        if (c.variables.empty() || c.nom.empty()) continue;
        for (std::size_t k = 0; k < lignesEtoilees.size(); ++k) {
            const int index = lignesEtoilees[k];
            if (index < 0 || static_cast<std::size_t>(index) >= lignes.size()) continue;
            std::string& ligne = lignes[static_cast<std::size_t>(index)];
            std::string jointes;
            bool toutes = true;
            for (const std::string& v : c.variables) {
                const auto m = modalite(lus ? std::string_view(mots[k]) : std::string_view(ligne), v);
                if (!m) {
                    toutes = false;
                    break;
                }
                if (m->empty()) {
                    // With "*age_30 *sexe *reg_nord" crossed in that order, "30" is dropped here
                    // and only "nor" remains.
                    jointes.clear();
                } else {
                    jointes += troisCaracteres(*m);
                }
            }
            if (!toutes) continue;
            // The line end's carriage return stays at the end.
            const bool cr = !ligne.empty() && ligne.back() == '\r';
            if (cr) ligne.pop_back();
            // "*age_30 *sexe_femme" crossed as "as" gets " *as_30fem".
            ligne += " *" + c.nom + "_" + jointes;
            if (lus) mots[k] += " *" + c.nom + "_" + jointes;
            if (cr) ligne += '\r';
            // A set, so that a line changed by several crossings counts once.
            changees.insert(index);
        }
    }
    std::string sortie;
    sortie.reserve(texte.size() + changees.size() * 16);
    for (std::size_t k = 0; k < lignes.size(); ++k) {
        if (k) sortie += '\n';
        sortie += lignes[k];
    }
    texte = std::move(sortie);
    return changees.size();
}

}  // namespace redigel
