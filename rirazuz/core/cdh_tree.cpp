/*
 * Reads the classification trees drawn with characters in a report and computes where to draw
 * them, across or upright. LireArbresCDH cuts the report into trees, and lireLigneArbre turns each
 * row into a text, a stem length and a column, kept in parallel vectors with one entry per row.
 * trouverJointures then finds which rows meet. Both layouts rest on one measure: text length plus
 * stem length is the place of a row's join. The horizontal layout multiplies it by 7 and the
 * vertical one subtracts it from 150.
 */
#include "cdh_tree.h"

#include "text_lines.h"
#include "tree_joins.h"

#include <algorithm>
#include <charconv>

namespace rirazuz {

namespace {

// " Classification Descendante Hiérarchique" in the file's code page.
constexpr std::string_view kTitreArbre = " Classification Descendante Hi\xE9rarchique";

bool vide(std::string_view l) { return l.empty(); }

}  // namespace

long long valeurEntiere(std::string_view texte) {
    texte = trimBlanks(texte);
    long long v = 0;
    // Leading digits are enough: "12uce" gives 12. An empty text, a leading "+" or a number too
    // large gives 0.
    const auto [p, ec] = std::from_chars(texte.data(), texte.data() + texte.size(), v);
    return ec == std::errc() ? v : 0;
}

int ArbreCDH::numeroClasse(int i) const {
    if (i < 0 || i >= n() || !classe[static_cast<std::size_t>(i)]) return 0;
    const std::string& l = lignes[static_cast<std::size_t>(i)];
    std::string chiffres;
    // Reads the class text built by lireLigneArbre, where " Classe " fills places 0 to 7 and the
    // number places 8 and 9. Changing that text means changing these bounds.
    for (std::size_t c = 7; c < 10 && c < l.size(); ++c)
        if (l[c] != ' ') chiffres += l[c];
    const auto v = parseInteger(chiffres);
    return v && *v > 0 && *v < 1000 ? static_cast<int>(*v) : 0;
}

void lireLigneArbre(std::string_view ligne, ArbreCDH& arbre) {
    // The lead runs up to the first "|" followed by "+" or "-", or the first
    // "+"; `colonne` counts the characters scanned, the stopping one included.
    std::size_t arret = ligne.size();
    for (std::size_t c = 0; c < ligne.size(); ++c) {
        if (ligne[c] == '+') {
            arret = c;
            break;
        }
        // A "|" followed by anything else is another branch passing through the row, so the scan
        // goes on.
        if (ligne[c] == '|' && c + 1 < ligne.size() && (ligne[c + 1] == '+' || ligne[c + 1] == '-')) {
            arret = c;
            break;
        }
    }
    // Only the kept text is cut at 71 characters; arret stays the true position, on which the stem
    // and the column are counted.
    const std::string_view tete = ligne.substr(0, std::min<std::size_t>(arret, 71));
    int colonne = static_cast<int>(std::min(arret + 1, ligne.size()));
    // The run of "-" after the stopping character, up to the "+".
    int tirets = 0;
    std::size_t c = arret + 1;
    while (c < ligne.size() && ligne[c] == '-') {
        ++tirets;
        ++c;
    }
    // A class row has a "C" as its second character; any other row is an inner node.
    const bool classe = tete.size() > 1 && tete[1] == 'C';
    // A lone "+": the line joins its parent in its own column (a join at
    // height zero, or too low for a column of its own), where its
    // sibling's branch ends one column before its "+".
    const bool seul = arret < ligne.size() && ligne[arret] == '+';
    // With "|" at index 17 and three dashes, colonne is 18 + 3 = 21. A sibling with a lone "+" at
    // index 21 gets 22 - 1 = 21 too, so both end in the same column.
    std::string texte;
    int tige = 0;
    if (classe) {
        auto car = [&](std::size_t from, std::size_t to) {  // 1-based, inclusive
            std::string s;
            // Places beyond the lead give blanks, so a short row still yields fields of full
            // width.
            for (std::size_t k = from; k <= to; ++k) s += k - 1 < tete.size() ? tete[k - 1] : ' ';
            return s;
        };
        // 8 + 2 + 2 + 4 + 5 = 21 characters for every class, a length on which the vertical layout
        // counts for its base line at 129.
        texte = " Classe " + car(5, 6) + " (" + car(9, 12) + "uce) ";
        tige = arret < ligne.size() && ligne[arret] == '|' ? tirets : 0;
        if (seul) colonne -= 1;
    } else {
        // The three blanks put nodes on the scale of the class texts. A node with "|" at index a
        // and t dashes ends at (3 + a) + (t + 1); a class whose "|" is at index 17 ends at 21 + t,
        // the same formula.
        texte = "   " + std::string(tete);
        // The root's line: its "+" ends the line after a blank or a "|".
        const std::size_t plus = ligne.find('+', arret < ligne.size() ? arret : ligne.size());
        // This also covers a row ending in "|+", which starts with a "|" and would otherwise get a
        // stem of 1.
        const bool racine = plus != std::string_view::npos && plus + 1 == ligne.size() &&
                            (plus == 0 || ligne[plus - 1] == ' ' || ligne[plus - 1] == '|');
        if (racine || seul) {
            // The root, or a node merged into the join of its own column:
            // no stem of its own.
            tige = 0;
            colonne -= 1;
        } else {
            tige = arret < ligne.size() ? tirets + 1 : 0;
        }
    }
    colonne += tirets;
    // These five vectors must grow together. The sixth, separations, is filled by the caller, one
    // entry per call.
    arbre.lignes.push_back(std::move(texte));
    arbre.tiges.push_back(tige);
    arbre.colonnes.push_back(colonne);
    arbre.classe.push_back(classe);
    // The untouched row is kept because trouverJointures works on the drawing itself, not on the
    // rebuilt text.
    arbre.dessins.emplace_back(ligne);
}

std::vector<ArbreCDH> LireArbresCDH(std::string_view bytes) {
    const std::vector<std::string> lignes = splitLines(bytes);
    std::vector<ArbreCDH> arbres;
    std::size_t i = 0;
    while (i < lignes.size()) {
        if (lignes[i].find(kTitreArbre) == std::string::npos) {
            ++i;
            continue;
        }
        // The subtitle, two empty lines, the scale and a line of two blanks.
        i += 6;
        ArbreCDH arbre;
        std::string separation;
        for (; i < lignes.size() && !vide(lignes[i]); ++i) {
            // A separation is held back and stored with the row that follows it. A line of blanks
            // alone is not held back but read as a row, and only a line of length zero ends the
            // tree.
            if (ligneSeparation(lignes[i]) && !trimBlanks(lignes[i]).empty()) {
                separation = lignes[i];
                continue;
            }
            lireLigneArbre(lignes[i], arbre);
            arbre.separations.push_back(std::move(separation));
            // Gives the moved-from string a known empty value, so that the next row does not
            // inherit this separation.
            separation.clear();
        }
        arbres.push_back(std::move(arbre));
    }
    return arbres;
}

Jointures trouverJointures(const ArbreCDH& arbre) {
    // These views point into the strings of arbre, which must stay unchanged until the grouping is
    // done.
    const std::vector<std::string_view> rangs(arbre.dessins.begin(), arbre.dessins.end());
    const std::vector<std::string_view> separations(arbre.separations.begin(), arbre.separations.end());
    const JonctionsArbre g = grouperJonctions(rangs, arbre.classe, separations);
    std::vector<std::vector<int>> groupes(static_cast<std::size_t>(g.nombre));
    // Rows are added in increasing order, so front() is the top row of a join and back() the
    // bottom one; both layouts rely on this.
    for (std::size_t u = 0; u < g.groupe.size(); ++u)
        if (g.groupe[u] >= 0) groupes[static_cast<std::size_t>(g.groupe[u])].push_back(static_cast<int>(u));
    // A join of one row (a file cut short) links nothing.
    Jointures j;
    for (std::size_t k = 0; k < groupes.size(); ++k) {
        if (groupes[k].size() < 2) continue;
        // Dropping groups shifts the numbers, so the root's is taken again: if group 0 has one row
        // and the root was group 2, it becomes 1.
        if (g.racine == static_cast<int>(k)) j.racine = static_cast<int>(j.groupes.size());
        j.groupes.push_back(std::move(groupes[k]));
    }
    return j;
}

std::optional<double> partClassees(const std::string& uceClassees, const std::string& totalUce) {
    const auto u = parseInteger(uceClassees);
    const auto t = parseInteger(totalUce);
    // A total of zero or less has no share, and the test also prevents a division by zero.
    if (!u || !t || *t <= 0 || *u < 0) return std::nullopt;
    return static_cast<double>(*u) / static_cast<double>(*t) * 100.0;
}

namespace {

ArbreHorizontal disposerArbreH(const ArbreCDH& a, int o, int s, int& yRacine) {
    ArbreHorizontal h;
    h.origine = o;
    h.titre = {150 * s, (o == 10 ? 10 : o) * s};
    const int n = a.n();
    for (int i = 0; i < n; ++i) {
        const auto u = static_cast<std::size_t>(i);
        RangeeH r;
        // Rows are 20 units apart: for o = 10 and s = 1 the first is at 50 and the second at 70.
        r.y = ((i + 1) * 20 + o + 20) * s;
        // A character counts for 7 units, so the stem of a class starts at 7 x 21 = 147 and runs 7
        // units per dash.
        r.xTige = 7 * static_cast<int>(a.lignes[u].size()) * s;
        r.longueurTige = 7 * a.tiges[u] * s;
        r.classe = a.classe[u];
        r.numeroClasse = a.numeroClasse(i);
        r.texte = a.lignes[u];
        r.point = !r.classe && a.tiges[u] != 0;
        h.rangees.push_back(std::move(r));
    }
    const Jointures j = trouverJointures(a);
    for (std::size_t k = 0; k < j.groupes.size(); ++k) {
        const int pa = j.groupes[k].front(), pb = j.groupes[k].back();
        const auto ua = static_cast<std::size_t>(pa);
        // The end of the stem of the top row stands for the whole join. The rows must already be
        // placed, since their y values are read here.
        const int xa = 7 * (static_cast<int>(a.lignes[ua].size()) + a.tiges[ua]);
        h.jointures.push_back({xa * s, h.rangees[ua].y, h.rangees[static_cast<std::size_t>(pb)].y});
        if (static_cast<int>(k) == j.racine) {
            // For rows 0 and 3 with o = 10 and s = 1 this gives 20 + 30 + 10 = 60, which is 20
            // above the middle of the join line from 50 to 110.
            h.racine = Point{xa * s, ((pa + 1) * 20 + (pb - pa) * 10 + o) * s};
            yRacine = h.racine->y;
        }
    }
    h.axeY = (20 * n + o + 50) * s;
    return h;
}

}  // namespace

DispositionHorizontale disposerHorizontal(const std::vector<ArbreCDH>& arbres, bool deux, int s) {
    DispositionHorizontale d;
    d.s = s;
    // Stands in for an absent tree, so the layout goes on with no rows. It is static because the
    // references below must stay valid.
    static const ArbreCDH vide;
    const ArbreCDH& a1 = arbres.empty() ? vide : arbres[0];
    d.hauteurImage = 40 * a1.n() + 230;
    d.arbres.push_back(disposerArbreH(a1, 10, s, d.yRacine));
    if (deux) {
        d.decalageArbre2 = 20 * a1.n() + 100 + 20;
        const ArbreCDH& a2 = arbres.size() > 1 ? arbres[1] : vide;
        // yRacine is shared by both calls: when the second tree has a root, its height replaces
        // that of the first.
        d.arbres.push_back(disposerArbreH(a2, d.decalageArbre2, s, d.yRacine));
    } else {
        // A single tree takes half the height: with 5 rows, 430 becomes 215, and the image is then
        // set (554 - 215) / 2 = 169 from the top.
        d.hauteurImage /= 2;
    }
    d.hautImage = d.hauteurImage < 554 ? (554 - d.hauteurImage) / 2 : 40;
    return d;
}

std::vector<int> abscissesVerticales(const ArbreCDH& arbre, int pas, int A) {
    std::vector<int> x;
    int paires = 0;
    for (int i = 0; i < arbre.n(); ++i) {
        // Two classes in a row get an extra step, so neighbouring classes are at least two steps
        // apart. With pas 100 and A 75, rows class, class, node stand at 175, 375 and 475.
        if (i > 0 && arbre.classe[static_cast<std::size_t>(i - 1)] && arbre.classe[static_cast<std::size_t>(i)])
            ++paires;
        x.push_back((i + paires + 1) * pas + A);
    }
    return x;
}

namespace {

// Two join lines of the vertical tree at least this far apart.
constexpr int kEcartJointures = 5;

// Must count the same pairs as abscissesVerticales, since the image width is computed from it.
int pairesAdjacentes(const ArbreCDH& a) {
    int p = 0;
    for (int i = 1; i < a.n(); ++i)
        if (a.classe[static_cast<std::size_t>(i - 1)] && a.classe[static_cast<std::size_t>(i)]) ++p;
    return p;
}

ArbreVertical disposerArbreV(const ArbreCDH& a, int t, int pas, int A, int classifications) {
    ArbreVertical v;
    v.arbre = t;
    v.pas = pas;
    v.A = A;
    const std::vector<int> xs = abscissesVerticales(a, pas, A);
    // A column of the dendrogram is a pixel: the joins of neighbouring
    // columns are moved apart (the class lines, 21 characters, stand at
    // 129), each node on the line of the join it goes on from, each stem up
    // to the line of its own join.
    const Jointures j = trouverJointures(a);
    const auto hauteurJointure = [&a](const std::vector<int>& g) {
        const auto ui = static_cast<std::size_t>(g.front());
        // Measured on the top row: a class with 10 dashes gives 150 - 21 - 10 = 119. Smaller
        // values are higher on the picture.
        return 150 - static_cast<int>(a.lignes[ui].size()) - a.tiges[ui];
    };
    std::vector<int> hauteurs;
    std::vector<int> jointureDe(static_cast<std::size_t>(a.n()), -1);
    for (std::size_t k = 0; k < j.groupes.size(); ++k) {
        hauteurs.push_back(hauteurJointure(j.groupes[k]));
        for (int r : j.groupes[k]) jointureDe[static_cast<std::size_t>(r)] = static_cast<int>(k);
    }
    // Needs the heights of all joins at once to spread them, so it is built before any row is
    // placed.
    const EtagesJonctions etages(hauteurs, 150 - 21, kEcartJointures);
    bool premiere = true;
    for (int i = 0; i < a.n(); ++i) {
        const auto u = static_cast<std::size_t>(i);
        const int L = static_cast<int>(a.lignes[u].size());
        // When a node's "|" stands under the "+" of the join below it, 150 - L is exactly that
        // join's height, and etages.y moves both alike. Classes keep their common base line.
        const int y = a.classe[u] ? 150 - L : etages.y(150 - L);
        const int k = jointureDe[u];
        // The stem must reach the shifted line of its own join. A row that belongs to no join
        // falls back on its own length.
        const int haut = a.tiges[u] == 0 ? y
                         : k >= 0        ? etages.y(hauteurJointure(j.groupes[static_cast<std::size_t>(k)]))
                                         : etages.y(150 - L - a.tiges[u]);
        LigneVerticale l{xs[u], y, a.tiges[u] == 0 ? 0 : y - haut, !a.classe[u] && a.tiges[u] != 0};
        v.lignes.push_back(l);
        if (!a.classe[u]) continue;
        ClasseVerticale c;
        c.classe = a.numeroClasse(i);
        c.arbre = t;
        c.x = l.x;
        c.y = l.y;
        c.cercle = a.tiges[u] != 0;
        c.libelle = {l.x - 25, l.y + 50};
        c.taillePolice = premiere ? 8 : 7;
        premiere = false;
        c.etiquette = {l.x - 25, l.y + 40, 50, 50};
        c.panneauFormes = {l.x - pas, l.y + 115, 140, 15};
        c.panneauKhi2 = {l.x - pas + 140, l.y + 115, 30, 15};
        c.panneauEff = {l.x - pas + 170, l.y + 115, 28, 15};
        c.gaucheBoite = l.x - pas;
        // Two steps wide: 200 for steps of 100 when one tree is shown, 100 for steps of 50 when
        // both are. Classes are at least two steps apart, so neighbouring boxes do not overlap.
        c.largeurBoite = classifications == t ? 200 : 100;
        v.classes.push_back(c);
    }
    for (std::size_t k = 0; k < j.groupes.size(); ++k) {
        const int pi = j.groupes[k].front(), pj = j.groupes[k].back();
        const int Y = etages.y(hauteurJointure(j.groupes[k]));
        v.jointures.push_back({xs[static_cast<std::size_t>(pi)], xs[static_cast<std::size_t>(pj)], Y});
        if (static_cast<int>(k) == j.racine && Y != 0)
            v.racine = Point{(pj - pi) * pas / 2 + (pi + 1) * pas + 20 + A, Y};
    }
    return v;
}

}  // namespace

DispositionVerticale disposerVertical(const std::vector<ArbreCDH>& arbres, int classifications) {
    DispositionVerticale d;
    // Any other value is treated as 1, the first tree alone; 2 is the second alone and 3 both.
    if (classifications < 1 || classifications > 3) classifications = 1;
    d.classifications = classifications;
    static const ArbreCDH vide;
    const ArbreCDH& a1 = arbres.empty() ? vide : arbres[0];
    d.pas = classifications == 3 ? 50 : 100;
    // With 5 rows, 2 adjacent pairs and a step of 100 this is 400 + 200 = 600. It is taken from
    // the first tree even when only the second is shown.
    d.W = 50 * (a1.n() + 3) + d.pas * pairesAdjacentes(a1);
    d.largeurImage = 2 * d.W + (classifications == 3 ? 150 : 0);
    d.largeurFenetre = d.W + 75;
    if (classifications != 2) d.arbres.push_back(disposerArbreV(a1, 1, d.pas, 75, classifications));
    if (classifications != 1 && arbres.size() > 1) {
        const int pas = classifications == 2 ? 100 : 50;
        // Beside the first tree, the second starts at W + 125, beyond the first one's last row,
        // which is at most at W + 75.
        const int A = classifications == 2 ? 75 : d.W + 75 + 50;
        d.arbres.push_back(disposerArbreV(arbres[1], 2, pas, A, classifications));
    }
    return d;
}

Rect barreRacineVerticale(Point r, double p) {
    // Each edge is truncated by itself and the width taken from the two: r.x = 400 and p = 66.7
    // give 366 and 433, a width of 67.
    const int x1 = static_cast<int>(r.x - p / 2);
    const int x2 = static_cast<int>(r.x + p / 2);
    return {x1, r.y - 40, x2 - x1, 23};
}

void trierParKhi2Decroissant(std::vector<M>& formes) {
    for (std::size_t r = 0; r < formes.size(); ++r)
        for (std::size_t s = 0; s < formes.size(); ++s)
            if (formes[r].khi2 > formes[s].khi2) std::swap(formes[r], formes[s]);
}

std::string ligneBoite(const M& m, int arbre) {
    auto part = [](const std::string& t, std::size_t from, std::size_t to) {  // 1-based
        std::string s;
        for (std::size_t k = from; k <= to; ++k) s += k - 1 < t.size() ? t[k - 1] : ' ';
        return s;
    };
    // Fixed widths keep the columns aligned: " vie" gives "vie" and 15 blanks. The first character
    // of both fields is left out for tree 1 only.
    if (arbre == 1) return part(m.forme, 2, 19) + part(m.khi2, 2, 5) + " " + m.effectif;
    return m.forme + m.khi2 + " " + m.effectif;
}

}  // namespace rirazuz
