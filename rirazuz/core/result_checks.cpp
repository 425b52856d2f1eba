/*
 * Checks the text of a result file and gives its first fault as a short French message, or an
 * empty string when none is found. Most checks go from the whole to the detail: the end of the
 * text, its split into lines, then the count of lines or the fields of each one. Some also compare
 * the file with figures the caller took from another, such as the class records or a number of
 * units. Nothing is kept between calls, so the checks may run in any order.
 */
#include "result_checks.h"

#include "cdh_tree.h"
#include "text_lines.h"

#include <algorithm>

namespace rirazuz {

namespace {

// Numbers are 1-based, so the callers pass their index plus one.
std::string ligne(std::size_t numero, std::string_view quoi) {
    return "ligne " + std::to_string(numero) + " : " + std::string(quoi);
}

bool nombre(std::string_view champ) { return parseInteger(champ).has_value(); }

// The lines of a text, its end checked first.
std::optional<std::vector<std::string>> lignesEntieres(std::string_view octets, std::string& defaut) {
    // Filled on every call: the result is nullopt exactly when `defaut` is not empty, and callers
    // then return `defaut` as it is.
    defaut = defautFin(octets);
    if (!defaut.empty()) return std::nullopt;
    return splitLines(octets);
}

// The title is matched byte for byte, with its accented letter as the single byte E9. The escape
// ends there because the "r" that follows is no hexadecimal digit.
constexpr std::string_view kTitreArbre = " Classification Descendante Hi\xE9rarchique";
// A node line of the drawing: a blank, the label (15), a blank and the 50
// columns of the scale.
constexpr std::size_t kLargeurLigneArbre = 67;

}  // namespace

std::string defautFin(std::string_view octets) {
    if (octets.empty()) return "fichier vide";
    // Tested after the empty text, which has a message of its own.
    if (coupeAvantSaFin(octets)) return "coupé avant sa fin";
    return {};
}

std::optional<EnteteTableUce> lireEnteteTableUce(std::string_view octets) {
    const std::size_t fin = octets.find_first_of("\r\n");
    // When the text has no line end, `fin` is npos and substr takes all of it.
    const std::string_view premiere = octets.substr(0, fin);
    if (premiere.size() != 36) return std::nullopt;
    const auto cles = parseInteger(premiere.substr(0, 12));
    const auto uce = parseInteger(premiere.substr(12, 12));
    // The range is checked before the cast to int and before the caller computes line counts from
    // these two numbers.
    if (!cles || *cles < 0 || *cles > 62 || !uce || *uce < 0 || !nombre(premiere.substr(24, 12)))
        return std::nullopt;
    return EnteteTableUce{static_cast<int>(*cles), *uce};
}

std::string defautTableUce(std::string_view octets) {
    std::string defaut;
    const auto lignes = lignesEntieres(octets, defaut);
    if (!lignes) return defaut;
    const auto entete = lireEnteteTableUce(octets);
    if (!entete) return ligne(1, "en-tête illisible");
    // The head: its line of counts, the key codes, the totals of keys 0 to
    // K, 63 to a line; then each record, 62 values to a line after its five
    // leading numbers.
    const std::size_t valeursCles = static_cast<std::size_t>(entete->cles) + 1;
    // Division rounded up. With 62 keys there are 63 totals, and (63 + 62) / 63 = 1 line, so the
    // head takes three lines for every accepted count of keys.
    const std::size_t tete = 2 + (valeursCles + 62) / 63;
    // Rounded up in the same way over the keys plus two: 60 keys give 123 / 62 = 1 line, 61 keys
    // give 124 / 62 = 2.
    const std::size_t parUce = (static_cast<std::size_t>(entete->cles) + 2 + 61) / 62;
    const std::size_t attendues = tete + static_cast<std::size_t>(entete->uce) * parUce;
    // The min keeps the unsigned subtraction from wrapping when the file is shorter than its head.
    // With one line per record, 103 lines against 120 announced read as 100 u.c.e. out of 120.
    if (lignes->size() != attendues)
        return std::to_string((lignes->size() - std::min(lignes->size(), tete)) / parUce) + " u.c.e. sur " +
               std::to_string(entete->uce) + " annoncées";
    // Steps from record to record: only the first line of each holds the five leading numbers, so
    // continuation lines are not read.
    for (std::size_t i = tete; i < lignes->size(); i += parUce) {
        const std::string& l = (*lignes)[i];
        if (!nombre(columns(l, 1, 5)) || !nombre(columns(l, 6, 13)) || !nombre(columns(l, 14, 17)) ||
            !nombre(columns(l, 18, 21)) || !nombre(columns(l, 22, 25)))
            return ligne(i + 1, "u.c.e. illisible");
    }
    return {};
}

std::string defautDendrogramme(std::string_view octets, Genre genre) {
    std::string defaut;
    const auto lignes = lignesEntieres(octets, defaut);
    if (!lignes) return defaut;
    // Other kinds stop here, with only the end of their text checked.
    if (genre != Genre::Double && genre != Genre::Simple) return {};
    std::size_t arbres = 0;
    for (std::size_t i = 0; i < lignes->size(); ++i) {
        if ((*lignes)[i].find(kTitreArbre) == std::string::npos) continue;
        ++arbres;
        // The subtitle, two empty lines, the scale and a line of two
        // blanks; then the rows up to the first empty line.
        std::size_t j = std::min(i + 6, lignes->size());
        // Kept to tell a title with no row under it, including one so near the end that `j` was
        // held to the number of lines.
        const std::size_t debut = j;
        for (; j < lignes->size() && !trimBlanks((*lignes)[j]).empty(); ++j) {
            const std::string& l = (*lignes)[j];
            if (l.size() != kLargeurLigneArbre) return ligne(j + 1, "ligne de l'arbre coupée");
            // A class row " Cl. 1 (  65uce) |...": its count is drawn as
            // it stands.
            if (l.compare(0, 5, " Cl. ") == 0 && (!nombre(columns(l, 5, 6)) || !nombre(columns(l, 9, 12))))
                return ligne(j + 1, "effectif de classe illisible");
        }
        // The tree is rebuilt alone, from its title to its last row, so that the reader's first
        // tree is this one and not another of the file.
        const std::string bloc = [&] {
            std::string b;
            for (std::size_t k = i; k < j; ++k) b += (*lignes)[k] + "\n";
            return b;
        }();
        const std::vector<ArbreCDH> lu = LireArbresCDH(bloc);
        const int n = lu.empty() ? 0 : lu.front().n();
        const int classes =
            lu.empty() ? 0 : static_cast<int>(std::count(lu.front().classe.begin(), lu.front().classe.end(), true));
        // Joining two branches at a time, n classes need n - 1 joins, hence 2n - 1 nodes: 4
        // classes make 7. An unread tree has 0 classes and is refused here too.
        if (j == debut || classes < 2 || n != 2 * classes - 1)
            return "arbre " + std::to_string(arbres) + " incomplet (" + std::to_string(classes) + " classes, " +
                   std::to_string(std::max(n - classes, 0)) + " jonctions)";
        // Resumes at the blank line that ended the rows, which the loop's increment then passes.
        i = j;
    }
    const std::size_t attendus = genre == Genre::Double ? 2 : 1;
    if (arbres < attendus)
        return std::to_string(arbres) + " arbre" + (arbres > 1 ? "s" : "") + " sur " + std::to_string(attendus);
    return {};
}

std::string defautDendrogramme(std::string_view octets, Genre genre, const ClassesProfil* classes,
                               int nombreClasses) {
    // The drawing must pass on its own first, so the comparisons below work on complete trees.
    if (std::string d = defautDendrogramme(octets, genre); !d.empty()) return d;
    if (!classes || (genre != Genre::Double && genre != Genre::Simple)) return {};
    const std::vector<ArbreCDH> arbres = LireArbresCDH(octets);
    for (std::size_t t = 0; t < arbres.size(); ++t) {
        const ArbreCDH& a = arbres[t];
        const std::string arbre = "arbre " + std::to_string(t + 1) + " : ";
        const int feuilles = static_cast<int>(std::count(a.classe.begin(), a.classe.end(), true));
        if (feuilles != nombreClasses)
            return arbre + std::to_string(feuilles) + " classes, le fichier des profils en compte " +
                   std::to_string(nombreClasses);
        // Indexed by class number, slot 0 unused. The leaf count was matched just above, so
        // distinct numbers within 1 to `nombreClasses` mean that each class appears once.
        std::vector<bool> vues(static_cast<std::size_t>(nombreClasses) + 1, false);
        for (int i = 0; i < a.n(); ++i) {
            const auto u = static_cast<std::size_t>(i);
            if (!a.classe[u]) continue;
            const int k = a.numeroClasse(i);
            if (k < 1 || k > nombreClasses || vues[static_cast<std::size_t>(k)])
                return arbre + "classe " + std::to_string(k) + " inattendue";
            vues[static_cast<std::size_t>(k)] = true;
            // The leaf's count as the file draws it (" Cl. 1 (  65uce)"),
            // against the class's block.
            const Cl* c = classes->classe(k);
            // A class without a record or a written count is still marked as seen; only its figure
            // goes uncompared.
            if (!c || trimBlanks(c->nombreUce).empty()) continue;
            const auto dessine = parseInteger(std::string(trimBlanks(columns(a.dessins[u], 9, 12))));
            const auto profil = parseInteger(std::string(trimBlanks(c->nombreUce)));
            if (dessine && profil && *dessine != *profil)
                return arbre + "classe " + std::to_string(k) + " de " + std::to_string(*dessine) +
                       " u.c.e., le fichier des profils lui en donne " + std::to_string(*profil);
        }
    }
    return {};
}

std::string defautUnites(std::string_view octets, std::size_t uceLues, std::optional<long long> uceAnnoncees) {
    if (std::string d = defautFin(octets); !d.empty()) return d;
    if (uceAnnoncees && static_cast<long long>(uceLues) != *uceAnnoncees)
        return std::to_string(uceLues) + " u.c.e. sur les " + std::to_string(*uceAnnoncees) +
               " du tableau des u.c.e.";
    return {};
}

std::string defautDictionnaireClasses(std::string_view octets, int nbClasses) {
    std::string defaut;
    const auto lignes = lignesEntieres(octets, defaut);
    if (!lignes) return defaut;
    // For 3 classes, 34 + 15 = 49 columns. The max keeps a negative count from turning into a huge
    // unsigned width.
    const std::size_t largeur = 34 + 5 * static_cast<std::size_t>(std::max(nbClasses, 0));
    // The lines are numbered 1 to their count, in the order of a sort of
    // their keys: each number once.
    std::vector<bool> vus(lignes->size() + 1, false);
    for (std::size_t i = 0; i < lignes->size(); ++i) {
        const std::string& l = (*lignes)[i];
        if (l.size() != largeur) return ligne(i + 1, "nombre de colonnes inattendu");
        const auto numero = parseInteger(columns(l, 1, 4));
        // The range test comes before the lookup in `vus`, which it protects. As many distinct
        // numbers as lines, all within 1 to that count, leave no gap. A number that cannot be read
        // passes here and is refused below as "effectif illisible".
        if (numero && (*numero < 1 || static_cast<std::size_t>(*numero) >= vus.size() ||
                       vus[static_cast<std::size_t>(*numero)]))
            return ligne(i + 1, "numéro " + std::to_string(*numero) + " pour " + std::to_string(lignes->size()) +
                                    " lignes");
        if (numero) vus[static_cast<std::size_t>(*numero)] = true;
        // A count too wide for its field is written as asterisks.
        const auto compte = [](std::string_view c) { return nombre(c) || c.find_first_not_of('*') == c.npos; };
        if (!nombre(columns(l, 1, 4)) || !compte(columns(l, 5, 8))) return ligne(i + 1, "effectif illisible");
        // Columns count from 1, so a 49-column line gives fields starting at 35, 40 and 45, the
        // last ending exactly at 49.
        for (std::size_t c = 35; c + 4 <= l.size(); c += 5)
            if (!compte(columns(l, c, c + 4))) return ligne(i + 1, "effectif de classe illisible");
    }
    return {};
}

std::string defautUciClasses(std::string_view octets, std::optional<std::size_t> nbUci) {
    std::string defaut;
    const auto lignes = lignesEntieres(octets, defaut);
    if (!lignes) return defaut;
    for (std::size_t i = 0; i < lignes->size(); ++i) {
        const std::string& l = (*lignes)[i];
        if (!nombre(columns(l, 1, 4)) || columns(l, 5, 6) != " *") return ligne(i + 1, "u.c.i. illisible");
    }
    // Compared last, so an unreadable line is reported before a wrong total.
    if (nbUci && lignes->size() != *nbUci)
        return std::to_string(lignes->size()) + " u.c.i. sur les " + std::to_string(*nbUci) + " du fichier des u.c.e.";
    return {};
}

// Does not use the common end check: the "$" line marks the end here, and whatever follows it is
// ignored.
std::string defautListeCles(std::string_view octets) {
    if (octets.empty()) return "fichier vide";
    const std::vector<std::string> lignes = splitLines(octets);
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const std::string& l = lignes[i];
        if (!l.empty() && l[0] == '$') return {};
        // The length is tested first, as the indexes after it rely on it. Five characters leave at
        // least one for the label, and an empty line is refused.
        if (l.size() < 5 || l[1] != ' ' || l[2] < '0' || l[2] > '9' || l[3] != ' ')
            return ligne(i + 1, "clé illisible");
    }
    return "coupé avant sa fin";
}

}  // namespace rirazuz
