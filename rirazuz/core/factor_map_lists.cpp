/*
 * Orders the forms for the list beside the map and makes the table of one map, its sorting and its
 * text export. TriFormes builds each order once, on first request, then serves it forwards and
 * backwards by turns, with a state per order that also decides the arrow. The khi2 and count
 * orders start from the class order, which settles their ties. The table is plain text cells under
 * a header row, so TrierTableau has to read the numbers back from them.
 */
#include "factor_map_lists.h"

#include "platform/cp1252.h"

#include <algorithm>
#include <charconv>

namespace rirazuz::carte {

// Compares as unsigned bytes: where char is signed, an accented letter such as 0xE9 would
// otherwise be negative and come before "a" instead of after "z".
bool avantOctets(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

LigneListe ligneListe(const PointCarte& p) {
    LigneListe l;
    l[0] = p.libelle;
    // Set before the early return, so that starred words carry their number too and a row can be
    // traced back to its point.
    l[4] = std::to_string(p.numero);
    if (p.categorie < 0) {
        l[1] = l[2] = l[3] = "*";
        return l;
    }
    l[1] = std::to_string(p.categorie);
    l[2] = p.khi2 != 0 ? texteDecimal(p.khi2, 3) : "-";
    if (p.categorie == 0)
        l[3] = "-";
    else
        l[3] = p.categorie <= static_cast<int>(p.effectifs.size()) ? std::to_string(p.effectifs[p.categorie - 1])
                                                                    : "0";
    return l;
}

TriFormes::TriFormes(const ModeleCarte& m) : m_(m) {}

namespace {
int effectifPropre(const PointCarte& p) {
    if (p.categorie < 1 || p.categorie > static_cast<int>(p.effectifs.size())) return 0;
    return p.effectifs[p.categorie - 1];
}
}  // namespace

// Each list is built by insertion before the first element the new form
// does not sort strictly after: equal forms end up in the reverse of their
// insertion order. A stable sort of the reversed source gives the same.
void TriFormes::construire(Tri t) {
    const auto& pts = m_.points;
    std::vector<int> source;
    if (t == Tri::Forme || t == Tri::Classe) {
        for (const PointCarte& p : pts) source.push_back(p.numero);
    } else {
        // The class list is their source; the view builds it first, but a
        // missing one is built here without touching its button's state.
        if (listes_[1].size() != pts.size()) construire(Tri::Classe);
        // Starting from the class list changes the order of ties. Points 0, 1, 2 of one class
        // stand there as 2, 1, 0; the reversal below turns them round, so with equal khi2 or
        // counts they come out as 0, 1, 2.
        source = listes_[1];
    }
    std::reverse(source.begin(), source.end());
    switch (t) {
        case Tri::Forme:
            std::stable_sort(source.begin(), source.end(),
                             [&](int a, int b) { return avantOctets(pts[a].libelle, pts[b].libelle); });
            break;
        case Tri::Classe:
            std::stable_sort(source.begin(), source.end(),
                             [&](int a, int b) { return pts[a].categorie < pts[b].categorie; });
            break;
        case Tri::Khi2:
            std::stable_sort(source.begin(), source.end(), [&](int a, int b) {
                if (pts[a].categorie != pts[b].categorie) return pts[a].categorie < pts[b].categorie;
                return pts[a].khi2 > pts[b].khi2;
            });
            break;
        case Tri::Effectif:
            std::stable_sort(source.begin(), source.end(), [&](int a, int b) {
                if (pts[a].categorie != pts[b].categorie) return pts[a].categorie < pts[b].categorie;
                return effectifPropre(pts[a]) > effectifPropre(pts[b]);
            });
            break;
    }
    listes_[static_cast<int>(t)] = std::move(source);
}

std::vector<int> TriFormes::executer(Tri t) {
    const int i = static_cast<int>(t);
    // State 2 means the list is not built yet; 1 that it was last given in its own order, 0 that
    // it was last given reversed. From 2 the first call therefore gives the reversed list and the
    // second the list itself.
    if (etats_[i] == 2) construire(t);
    std::vector<int> lignes = listes_[i];
    if (etats_[i] == 0) {
        etats_[i] = 1;
    } else {
        std::reverse(lignes.begin(), lignes.end());
        etats_[i] = 0;
    }
    // The rows that show no khi2 ("*" for a starred word, "-" for 0) come
    // after those that show one, in both directions, in the list's order.
    if (t == Tri::Khi2) {
        const auto sansKhi2 = [this](int n) { return m_.points[n].categorie < 0 || m_.points[n].khi2 == 0; };
        std::vector<int> sans;
        // Read from the stored list, not from `lignes`, which may be reversed by now; this keeps
        // these rows in the same order both ways.
        for (int n : listes_[i])
            if (sansKhi2(n)) sans.push_back(n);
        std::erase_if(lignes, sansKhi2);
        lignes.insert(lignes.end(), sans.begin(), sans.end());
    }
    return lignes;
}

bool TriFormes::flecheBas(Tri t) const {
    const int e = etats_[static_cast<int>(t)];
    if (e == 2) return false;
    const bool ordreListe = e == 1;
    // The class order has its arrow the other way round from the three others.
    return t == Tri::Classe ? !ordreListe : ordreListe;
}

std::vector<int> TriFormes::labelsCroissants() {
    std::vector<int> lignes = executer(Tri::Forme);
    // One more call is enough: whatever the state was, a first call that did not end in 1 ended in
    // 0, and the next gives the ascending list. The button's state moves along with it.
    if (etat(Tri::Forme) != 1) lignes = executer(Tri::Forme);
    return lignes;
}

int TriFormes::rangRecherche(const ModeleCarte& m, const std::vector<int>& lignes, const std::string& texte) {
    // Expects `lignes` in ascending label order. Stops at the first label not before the text, or
    // at the last row when all come before it; an empty list gives 0.
    int r = 0;
    const int n = static_cast<int>(lignes.size());
    while (r < n - 1 && avantOctets(m.points[lignes[r]].libelle, texte)) ++r;
    return r;
}

// ---------------------------------------------------------------- tables

std::vector<std::vector<std::string>> tableauCarte(const ModeleCarte& m, Carte k) {
    // Label, axes, class, then counts: 3 axes and 4 count columns make 9 columns, with the class
    // at 4 and the counts at 5 to 8.
    const int colonnes = m.nbColonnes + m.nbAxes + 2;
    std::vector<std::vector<std::string>> t(m.points.size() + 1, std::vector<std::string>(colonnes));
    auto& tete = t[0];
    tete[0] = cp1252::from_source(" Formes réduites");
    const std::string titres[3] = {cp1252::from_source(" Coordonnée axe "), cp1252::from_source(" Corrélation axe "),
                                   " Contribution axe "};
    for (int a = 1; a <= m.nbAxes; ++a) tete[a] = titres[k] + std::to_string(a);
    tete[m.nbAxes + 1] = " Classe";
    for (int c = 1; c <= m.nbColonnes; ++c) tete[m.nbAxes + 1 + c] = " Effectif classe " + std::to_string(c);
    for (std::size_t r = 0; r < m.points.size(); ++r) {
        const PointCarte& p = m.points[r];
        auto& ligne = t[r + 1];
        ligne[0] = p.libelle;
        for (int a = 1; a <= m.nbAxes; ++a)
            ligne[a] = texteDecimal(a - 1 < static_cast<int>(p.valeurs[k].size()) ? p.valeurs[k][a - 1] : 0, 3);
        ligne[m.nbAxes + 1] = p.categorie < 0 ? "*" : std::to_string(p.categorie);
        for (int c = 1; c <= m.nbColonnes; ++c)
            ligne[m.nbAxes + 1 + c] =
                std::to_string(c <= static_cast<int>(p.effectifs.size()) ? p.effectifs[c - 1] : 0);
    }
    return t;
}

namespace {
bool nombre(const std::string& s, double& v) {
    std::size_t d = s.find_first_not_of(' ');
    std::size_t f = s.find_last_not_of(' ');
    if (d == std::string::npos) return false;
    const char* debut = s.data() + d;
    const char* fin = s.data() + f + 1;
    // from_chars does not accept a plus sign, so it is skipped here.
    if (*debut == '+') ++debut;
    const auto r = std::from_chars(debut, fin, v);
    // The whole trimmed text must be used up: "12a" is refused although 12 could be read.
    return r.ec == std::errc() && r.ptr == fin;
}
}  // namespace

bool TrierTableau(std::vector<std::vector<std::string>>& table, int colonne, int& etat) {
    if (table.size() < 2 || colonne < 0 || colonne >= static_cast<int>(table[0].size())) return true;
    // State 2 is followed by an ascending sort and state 1; any other state by a descending sort
    // and state 2.
    const bool croissant = etat == 2;
    etat = croissant ? 1 : 2;
    // The class column may hold "*", which `nombre` refuses, so it is compared as text; "10" thus
    // comes before "2".
    const bool texte = colonne == 0 || table[0][colonne] == " Classe";
    if (texte) {
        std::stable_sort(table.begin() + 1, table.end(), [&](const auto& a, const auto& b) {
            return croissant ? avantOctets(a[colonne], b[colonne]) : avantOctets(b[colonne], a[colonne]);
        });
    } else {
        std::vector<std::pair<double, std::size_t>> cles;
        for (std::size_t r = 1; r < table.size(); ++r) {
            double v = 0;
            // The keys are all read before a row moves, so a cell that is not a number leaves the
            // rows as they were.
            if (!nombre(table[r][colonne], v)) return false;
            cles.emplace_back(v, r);
        }
        std::stable_sort(cles.begin(), cles.end(), [&](const auto& a, const auto& b) {
            return croissant ? a.first < b.first : b.first < a.first;
        });
        std::vector<std::vector<std::string>> triee;
        triee.reserve(table.size());
        // The header goes in first and takes no part in the sort. Each row index occurs once in
        // `cles`, so no row is moved from twice.
        triee.push_back(std::move(table[0]));
        for (const auto& c : cles) triee.push_back(std::move(table[c.second]));
        table = std::move(triee);
    }
    // Rows with an empty label are removed from the table itself, after either kind of sort; the
    // header is spared.
    table.erase(std::remove_if(table.begin() + 1, table.end(), [](const auto& l) { return l.empty() || l[0].empty(); }),
                table.end());
    return true;
}

std::string texteExport(const std::vector<std::vector<std::string>>& table) {
    std::string s;
    for (const auto& ligne : table) {
        for (const auto& cellule : ligne) {
            s += cellule;
            // Every cell is followed by a tab, the last one too: cells "a" and "b" give
            // "a\tb\t\r\n".
            s += '\t';
        }
        s += "\r\n";
    }
    return s;
}

}  // namespace rirazuz::carte
