/*
 * Parses the tables of counts and of signed chi-squares, one letter per key, and turns them into
 * rows of text for one class. lireClesClasses builds the key list, nommerCles then fills in the
 * labels, and lignesCles needs those labels because it stops at a key without one. trierCles works
 * on the finished rows and reads the numbers back from their padded text. defautTableCles goes
 * through the same tables with the same helpers but keeps nothing: it reports the first fault as
 * text, while lireClesClasses passes over what it cannot read.
 */
#include "category_keys.h"

#include "text_lines.h"

#include <algorithm>

namespace rirazuz {

namespace {

bool blanche(const std::string& l) { return trimBlanks(l).empty(); }

// The class numbers of a block's "* Classes *" line: fields of six
// columns from column 20.
std::vector<int> classesDuBloc(const std::string& ligne) {
    // Class k of the block (from 0) stands in columns 20 + 6k to 25 + 6k, so a line of 31
    // characters names two classes. An unreadable field becomes 0 instead of being dropped, which
    // keeps the later classes on their own columns.
    std::vector<int> c;
    for (std::size_t col = 20; col <= ligne.size(); col += 6)
        c.push_back(static_cast<int>(parseInteger(columns(ligne, col, col + 5)).value_or(0)));
    return c;
}

// Reads the rows of one table starting after its "Clés" head line: the
// line after it is blank, then one row per key up to a blank line.
// Calls `ligne(code, values)` for each row.
template <typename F>
std::size_t lireTable(const std::vector<std::string>& lignes, std::size_t i, const std::vector<int>& classes,
                      F&& ligne) {
    // i: the "* Classes *" line; the "Clés" line follows after an empty one.
    while (i < lignes.size() && lignes[i].find("Poids") == std::string::npos) ++i;
    // When no "Poids" line exists, this leaves i one past the end of the lines, so callers must
    // compare the returned index with >= or < and never with ==.
    ++i;                                              // the line after the "Clés" head
    while (i < lignes.size() && blanche(lignes[i])) ++i;  // its blank line
    for (; i < lignes.size() && !blanche(lignes[i]); ++i) {
        const std::string& l = lignes[i];
        // The seventh character is the key's letter. A line that is too short or blank there
        // belongs to no key and is passed over without ending the table.
        if (l.size() < 7 || l[6] == ' ') continue;
        std::vector<std::pair<int, int>> valeurs;
        for (std::size_t k = 0; k < classes.size(); ++k) {
            // The same column grid as in classesDuBloc: the value at 20 + 6k belongs to
            // classes[k]. An unreadable or blank cell counts as 0.
            const std::size_t col = 20 + 6 * k;
            valeurs.emplace_back(classes[k],
                                 static_cast<int>(parseInteger(columns(l, col, col + 5)).value_or(0)));
        }
        ligne(l[6], valeurs);
    }
    return i;
}

}  // namespace

std::optional<std::vector<Cle>> lireClesClasses(const std::string& chemin, int nombreClasses) {
    const auto octets = readBytes(chemin);
    if (!octets) return std::nullopt;
    const std::vector<std::string> lignes = splitLines(*octets);
    std::vector<Cle> cles;
    // The pointer returned here holds only until the next emplace_back on cles, so it is used at
    // once and never kept from one row to the next.
    auto cle = [&](char code) -> Cle* {
        for (Cle& c : cles)
            if (c.code == code) return &c;
        return nullptr;
    };
    // Class numbers come from the file, so those outside 1 to nombreClasses, including the 0 of an
    // unreadable field, are dropped before they can index the vector. When two blocks name the
    // same class, the later value stays.
    auto ranger = [&](std::vector<int>& v, const std::vector<std::pair<int, int>>& valeurs) {
        for (const auto& [classe, valeur] : valeurs)
            if (classe >= 1 && classe <= nombreClasses) v[classe - 1] = valeur;
    };
    bool premierBloc = true;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        if (lignes[i].find("Tableau croisant classes et cl") == std::string::npos) continue;
        std::size_t t = i + 1;
        while (t < lignes.size() && lignes[t].find("* Classes *") == std::string::npos) ++t;
        // Without a line of classes the columns have no owner, so reading ends here with the keys
        // gathered so far.
        if (t >= lignes.size()) break;
        const std::vector<int> classes = classesDuBloc(lignes[t]);
        // The counts.
        std::size_t fin = lireTable(lignes, t, classes, [&](char code, const auto& valeurs) {
            Cle* c = cle(code);
            if (!c) {
                // The first block alone creates keys and so fixes their order. A letter that first
                // appears in a later block is ignored.
                if (!premierBloc) return;
                c = &cles.emplace_back();
                c->code = code;
                // Both vectors get their full size at once, filled with 0, so that ranger can
                // write any class of any later block, and a class absent from the file reads as 0.
                c->khi2Classes.assign(static_cast<std::size_t>(nombreClasses), 0);
                c->effectifsClasses.assign(static_cast<std::size_t>(nombreClasses), 0);
            }
            ranger(c->effectifsClasses, valeurs);
        });
        premierBloc = false;
        // The signed chi-squares of the same block.
        std::size_t k = fin;
        // The search also stops at the next table of counts, so that a block without chi-squares
        // does not take those of the following block.
        while (k < lignes.size() && lignes[k].find("Tableau des chi2") == std::string::npos &&
               lignes[k].find("Tableau croisant classes et cl") == std::string::npos)
            ++k;
        if (k >= lignes.size() || lignes[k].find("Tableau des chi2") == std::string::npos) {
            i = k - 1;
            continue;
        }
        while (k < lignes.size() && lignes[k].find("* Classes *") == std::string::npos) ++k;
        // The columns are matched to the classes of the block's table of counts; the classes line
        // above the chi-squares only marks where to start.
        fin = lireTable(lignes, k, classes, [&](char code, const auto& valeurs) {
            // A key missing from the counts is ignored.
            if (Cle* c = cle(code)) ranger(c->khi2Classes, valeurs);
        });
        i = fin;
    }
    return cles;
}

std::string defautTableCles(std::string_view octets, int nombreClasses) {
    const std::vector<std::string> lignes = splitLines(octets);
    auto a = [](std::size_t i, const std::string& quoi) { return "ligne " + std::to_string(i + 1) + " : " + quoi; };
    // Indexed by class number, so entry 0 stays unused. The size is at least 1 even for a negative
    // count of classes.
    std::vector<bool> vues(static_cast<std::size_t>(std::max(nombreClasses, 0)) + 1, false);
    // The classes and keys of the last table of counts, until its table of
    // chi-squares comes.
    std::vector<int> classesEffectifs;
    std::string clesEffectifs;
    // True between a table of counts and its table of chi-squares; the two kinds must alternate,
    // beginning with counts.
    bool attendChi2 = false;
    bool fin = false;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const bool effectifs = lignes[i].find("Tableau croisant classes et cl") != std::string::npos;
        const bool chi2 = lignes[i].find("Tableau des chi2") != std::string::npos;
        if (lignes[i].find("Chi2 du tableau") != std::string::npos) fin = true;
        if (!effectifs && !chi2) continue;
        // Counts while chi-squares are awaited mean that the previous block lacks its second
        // table; chi-squares while none are awaited mean that their counts are missing.
        if (effectifs == attendChi2) return a(i, attendChi2 ? "tableau des chi2 absent" : "tableau des effectifs absent");
        // Its "* Classes *" line comes before its "Poids" line.
        std::size_t t = i + 1;
        // Stopping at "Poids" keeps a table without its own line of classes from borrowing that of
        // a later table.
        while (t < lignes.size() && lignes[t].find("* Classes *") == std::string::npos &&
               lignes[t].find("Poids") == std::string::npos)
            ++t;
        if (t >= lignes.size() || lignes[t].find("* Classes *") == std::string::npos)
            return a(i, "tableau sans sa ligne des classes");
        const std::vector<int> classes = classesDuBloc(lignes[t]);
        // classesDuBloc gives 0 for an unreadable field. Refusing it here also keeps every index
        // into vues at 1 or more.
        for (int c : classes)
            if (c < 1) return a(t, "classes illisibles");
        std::string cles;
        // The letters are joined in row order, so "AB" and "BA" count as different tables.
        const std::size_t apres = lireTable(lignes, t, classes, [&](char code, const auto&) { cles += code; });
        if (effectifs) {
            for (int c : classes)
                if (c <= nombreClasses) vues[static_cast<std::size_t>(c)] = true;
            classesEffectifs = classes;
            clesEffectifs = cles;
        } else if (classes != classesEffectifs || cles != clesEffectifs) {
            return a(apres, "tableau des chi2 différent du tableau des effectifs");
        }
        attendChi2 = effectifs;
        // The search resumes on the line that ended the table, so a header standing there is still
        // seen.
        i = apres > i ? apres - 1 : i;
    }
    if (attendChi2) return "tableau des chi2 absent";
    for (int c = 1; c <= nombreClasses; ++c)
        if (!vues[static_cast<std::size_t>(c)]) return "classe " + std::to_string(c) + " absente";
    if (!fin) return "ligne « Chi2 du tableau » absente";
    return {};
}

const Cle* premiereCleSansLibelle(const std::vector<Cle>& cles) {
    for (const Cle& c : cles)
        if (c.libelle.empty()) return &c;
    return nullptr;
}

bool nommerCles(std::vector<Cle>& cles, const std::string& cheminTvrCle) {
    const auto octets = readBytes(cheminTvrCle);
    if (!octets) return false;
    for (const std::string& l : splitLines(*octets)) {
        // A "$" anywhere in the line ends the list.
        if (l.find('$') != std::string::npos) break;
        // l[0] is read below, so an empty line must be skipped first. If two lines name the same
        // key, the last one gives the label.
        if (l.empty()) continue;
        for (Cle& c : cles)
            if (c.code == l[0]) c.libelle = std::string(columnsFrom(l, 4));
    }
    return true;
}

std::string nombreCle(int valeur) {
    const std::string n = std::to_string(valeur);
    // The sign counts as a character: 42 gets 12 blanks and -42 gets 10. From eight characters on
    // there are none.
    const int blancs = n.size() < 8 ? 2 * (8 - static_cast<int>(n.size())) : 0;
    return std::string(static_cast<std::size_t>(blancs), ' ') + n;
}

std::vector<LigneCle> lignesCles(const std::vector<Cle>& cles, int classe) {
    std::vector<LigneCle> r;
    for (const Cle& c : cles) {
        // Later keys are left out too, even those that have a label.
        if (c.libelle.empty()) break;
        // Class 0 wraps to the largest index, fails both range tests below and gives zeros.
        const auto k = static_cast<std::size_t>(classe - 1);
        const int khi2 = k < c.khi2Classes.size() ? c.khi2Classes[k] : 0;
        const int effectif = k < c.effectifsClasses.size() ? c.effectifsClasses[k] : 0;
        r.push_back({c.libelle, nombreCle(khi2), nombreCle(effectif)});
    }
    return r;
}

void trierCles(std::vector<LigneCle>& lignes, int colonne, bool decroissant) {
    const std::size_t n = lignes.size();
    std::vector<long long> v(n);
    // The cells are text with leading blanks of varying number, so they are converted once here to
    // be compared as numbers. A cell without a number sorts as 0.
    for (std::size_t r = 0; r < n; ++r) v[r] = parseInteger(lignes[r][colonne]).value_or(0);
    std::vector<std::size_t> ordre(n);
    for (std::size_t i = 0; i < n; ++i) ordre[i] = i;
    // Both loops cover all rows, and the test on (a, b) still ends in order: 1, 3, 2 decreasing
    // becomes 3, 1, 2 and then 3, 2, 1. Equal values may change places: 2, 2, 3 ends with the two
    // 2s reversed, so a stable library sort would give another order of ties.
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b)
            if (decroissant ? v[ordre[a]] > v[ordre[b]] : v[ordre[a]] < v[ordre[b]]) std::swap(ordre[a], ordre[b]);
    std::vector<LigneCle> triees;
    triees.reserve(n);
    // ordre is a permutation, so each row is moved from exactly once.
    for (std::size_t i : ordre) triees.push_back(std::move(lignes[i]));
    lignes = std::move(triees);
}

}  // namespace rirazuz
