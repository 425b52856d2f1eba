#include "synthesis_data.h"

#include "shares.h"
#include "text_lines.h"
#include "tree_joins.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace rirazuz {

// ---------------------------------------------------------------- the dendrogram

bool estFeuille(const LigneArbre& l) { return l.feuille; }

std::optional<int> classeFeuille(const LigneArbre& l) {
    std::string chiffres;
    for (char c : columns(l.texte, 8, 10))
        if (c != ' ') chiffres += c;
    const auto n = parseInteger(chiffres);
    if (!n || *n < 1 || *n > 999) return std::nullopt;
    return static_cast<int>(*n);
}

namespace {

constexpr std::string_view kTitreClassification = " Classification Descendante Hi\xE9rarchique";

bool croisement(Genre g) { return g == Genre::Formes || g == Genre::Variable; }

// The index of the character that ends a row's label, from `depuis` on: a
// "+", or a "|" followed by "+" or "-"; npos when the line has none.
std::size_t finLibelle(std::string_view ligne, std::size_t depuis) {
    for (std::size_t j = depuis; j < ligne.size(); ++j) {
        if (ligne[j] == '+') return j;
        if (ligne[j] == '|' && j + 1 < ligne.size() && (ligne[j + 1] == '+' || ligne[j + 1] == '-')) return j;
    }
    return std::string_view::npos;
}

// A leaf row: its label (a class's "Cl. n (nnuce)" or a modality's name)
// begins on the line's second character; the label of a join is blank or
// its node number stands further right.
bool ligneFeuille(std::string_view ligne) { return ligne.size() > 1 && ligne[1] != ' '; }

// The drawing of a row starts after its label: a blank, 15 characters and
// a blank. A leaf's label may itself hold a "+" or a "|-".
constexpr std::size_t kDebutDessin = 17;

int tirets(std::string_view ligne, std::size_t depuis) {
    int n = 0;
    for (std::size_t j = depuis; j < ligne.size() && ligne[j] != '+'; ++j) n += ligne[j] == '-';
    return n;
}

}  // namespace

Dendrogramme LireDendrogramme(std::string_view octets, Genre genre, RegleArbre regle) {
    Dendrogramme d;
    d.lu = true;
    const std::vector<std::string> lignes = splitLines(octets);
    std::size_t premiere = 4;
    if (!croisement(genre)) {
        std::size_t t = 0;
        while (t < lignes.size() && lignes[t].find(kTitreClassification) == std::string::npos) ++t;
        if (t == lignes.size()) return d;
        premiere = t + 6;
    }
    // The rows: the lines holding a "+", up to the first empty line; a line
    // between them without "+" keeps two joins of one column apart.
    std::vector<std::string_view> rangs, separations;
    std::string_view separation;
    for (std::size_t i = premiere; i < lignes.size() && !trimBlanks(lignes[i]).empty(); ++i) {
        if (ligneSeparation(lignes[i])) {
            separation = lignes[i];
            continue;
        }
        rangs.push_back(lignes[i]);
        separations.push_back(separation);
        separation = {};
    }

    // A cross-sort's classes are its leaves in byte order of their names
    // (leaves and joins do not always alternate).
    std::vector<std::string> noms;
    if (croisement(genre)) {
        std::set<std::string> tries;
        for (std::string_view r : rangs)
            if (ligneFeuille(r)) tries.insert(std::string(trimBlanks(r.substr(0, kDebutDessin))));
        noms.assign(tries.begin(), tries.end());
    }

    std::vector<bool> feuilles;
    for (std::string_view r : rangs) feuilles.push_back(ligneFeuille(r));
    const JonctionsArbre jonctions = grouperJonctions(rangs, feuilles, separations);

    for (std::size_t u = 0; u < rangs.size(); ++u) {
        const std::string_view r = rangs[u];
        const bool feuille = feuilles[u];
        const std::size_t j = finLibelle(r, feuille ? std::min(kDebutDessin, r.size()) : 0);
        if (j == std::string_view::npos) continue;
        LigneArbre l;
        l.feuille = feuille;
        l.jonction = jonctions.groupe[u];
        l.jonctionRacine = l.jonction >= 0 && l.jonction == jonctions.racine;
        const std::string_view libelle = r.substr(0, j);
        int p = static_cast<int>(j) + 1;
        const std::size_t plus = r.find('+', j);
        const int n = tirets(r, j);
        // A lone "+": the row joins its parent in its own column, which its
        // sibling's branch reaches one column before its own "+".
        const bool seul = r[j] == '+';

        if (feuille && !noms.empty()) {
            const auto nom = std::find(noms.begin(), noms.end(), trimBlanks(libelle));
            if (nom != noms.end()) {
                const int k = static_cast<int>(nom - noms.begin()) + 1;
                l.texte = " Classe " + std::to_string(k) + " (  00uce)";
                // Up to the branch's first "-"; a leaf drawn as a lone "+"
                // has no branch to reach.
                const std::size_t tiret = r.find('-', j);
                const std::size_t fin = tiret == std::string_view::npos || tiret > plus ? plus : tiret;
                for (std::size_t c = j + 1; c < fin && c < r.size(); ++c) {
                    l.texte += ' ';
                    ++p;
                }
                l.branche = n;
                l.colonneJonction = seul ? p - 1 : p + n;
                d.lignes.push_back(std::move(l));
                continue;
            }
        }
        if (regle == RegleArbre::Impression && feuille && libelle[1] == 'C') {
            l.texte = " Classe " + std::string(columns(libelle, 5, 6)) + " (" + std::string(columns(libelle, 9, 12)) +
                      "uce) ";
            l.branche = n;
            l.colonneJonction = seul ? p - 1 : p + n;
            d.lignes.push_back(std::move(l));
            continue;
        }
        l.texte = "   " + std::string(libelle);
        const bool racine =
            !feuille && plus == r.size() - 1 && plus > 0 && (r[plus - 1] == ' ' || r[plus - 1] == '|');
        if (racine || seul) {
            // The root, or a node merged into the join of its own column:
            // no branch of its own.
            l.branche = 0;
            l.colonneJonction = p - 1;
        } else {
            l.branche = n + 1;
            l.colonneJonction = p + n;
        }
        d.lignes.push_back(std::move(l));
    }
    return d;
}

Dendrogramme LireDendrogrammeFichier(const std::string& fichier, Genre genre, RegleArbre regle) {
    const std::optional<std::string> octets = readBytes(fichier);
    if (!octets) return {};
    return LireDendrogramme(*octets, genre, regle);
}

// ---------------------------------------------------------------- classes

namespace {

// The points that the integer parts `r` leave below 100 go to the largest
// remainders, so that no share passes its value rounded up; a whole value
// never gains one. Equal remainders gain together or not at all, so that
// equal counts never show apart: a group that needs more points than are
// left gains them all when that brings the sum nearer 100 than leaving it
// does (the sum then passes 100), and after it no smaller remainder gains,
// so that a smaller class never shows above a larger one.
template <class Reste>
std::vector<int> repartirPoints(std::vector<int> r, const std::vector<Reste>& restes) {
    long long s = 0;
    for (int v : r) s += v;
    std::vector<std::size_t> ordre(r.size());
    for (std::size_t i = 0; i < ordre.size(); ++i) ordre[i] = i;
    // Largest remainder first; equal remainders side by side, in class
    // order.
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](std::size_t a, std::size_t b) { return restes[a] > restes[b]; });
    for (std::size_t debut = 0; debut < ordre.size();) {
        const std::size_t i = ordre[debut];
        if (s >= 100 || !(restes[i] > Reste{})) break;
        std::size_t fin = debut + 1;
        while (fin < ordre.size() && restes[ordre[fin]] == restes[i]) ++fin;
        const long long groupe = static_cast<long long>(fin - debut);
        const long long reste = 100 - s;
        const bool dernier = groupe > reste;
        if (dernier && groupe - reste >= reste) break;
        for (std::size_t j = debut; j < fin; ++j) ++r[ordre[j]];
        s += groupe;
        if (dernier) break;
        debut = fin;
    }
    return r;
}

}  // namespace

std::vector<int> PourcentagesEntiers(const std::vector<float>& valeurs) {
    std::vector<int> r;
    std::vector<double> restes;
    for (float v : valeurs) {
        const double x = std::isfinite(v) ? static_cast<double>(v) : 0.0;
        r.push_back(static_cast<int>(std::trunc(x)));
        restes.push_back(x - std::trunc(x));
    }
    return repartirPoints(std::move(r), restes);
}

std::vector<int> PourcentagesEntiersExacts(const std::vector<long long>& valeurs, long long tout) {
    std::vector<int> r;
    std::vector<long long> restes;
    for (long long v : valeurs) {
        // 100 x v / tout as an integer part and a remainder over `tout`:
        // shares of one whole compare exactly, two thirds as two thirds
        // whatever the integer part beside them.
        const long long cent = tout > 0 ? 100 * v : 0;
        const long long diviseur = tout > 0 ? tout : 1;
        r.push_back(static_cast<int>(cent / diviseur));
        restes.push_back(cent % diviseur);
    }
    return repartirPoints(std::move(r), restes);
}

long long entierTexte(std::string_view texte) {
    texte = trimBlanks(texte);
    if (!texte.empty() && texte.back() == '.') texte.remove_suffix(1);
    return parseInteger(texte).value_or(0);
}

std::vector<long long> effectifsClasses(const ClassesProfil* classes, int nombreClasses) {
    std::vector<long long> e(static_cast<std::size_t>(std::max(nombreClasses, 0)), 0);
    if (!classes) return e;
    for (std::size_t k = 0; k < e.size() && k < classes->classes.size(); ++k)
        e[k] = std::max(0LL, entierTexte(classes->classes[k].nombreUce));
    return e;
}

std::vector<float> pourcentagesClasses(const std::vector<long long>& effectifs, long long uceClassees) {
    std::vector<float> p;
    for (long long e : effectifs) p.push_back(partPourCent(e, uceClassees));
    return p;
}

std::string ligneClasse(std::string_view numero, std::string_view effectif, int pourcentage) {
    numero = trimBlanks(numero);
    effectif = trimBlanks(effectif);
    const std::string pct = std::to_string(pourcentage) + "%";
    const auto blancs = [](long long n) { return std::string(static_cast<std::size_t>(std::max(0LL, n)), ' '); };
    // One blank at least between the words: "Classe12" or "4123456" would
    // read as one word or one figure.
    return "Classe" + blancs(std::max(1LL, 2 * (2 - static_cast<long long>(numero.size())))) +
           std::string(numero) + blancs(std::max(1LL, 2 * (5 - static_cast<long long>(effectif.size())))) +
           std::string(effectif) + " u.c.e." +
           // One blank at least: "48 u.c.e.15%" would read as one figure.
           blancs(1 + std::max(0LL, 2 * (3 - static_cast<long long>(pct.size())))) + pct;
}

std::string texteDecimal(double valeur, int decimales) {
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, valeur, std::chars_format::fixed, decimales);
    return std::string(b, r.ptr);
}

// ---------------------------------------------------------------- the tree

namespace {
// On screen a column of the dendrogram is one pixel: two join lines this
// far apart at least read as two, a node's dot (radius 3) between them.
constexpr int kEcartJonctionsEcran = 5;
}  // namespace

int pairesFeuilles(const std::vector<LigneArbre>& lignes) {
    int paires = 0;
    for (std::size_t u = 1; u < lignes.size(); ++u)
        paires += estFeuille(lignes[u - 1]) && estFeuille(lignes[u]);
    return paires;
}

EchelleArbre echelleEcran(int N, int R, int paires) {
    EchelleArbre e;
    // Every pair of adjacent leaves takes a slot of its own: the last row
    // stands at (R + paires) x B + A.
    const int places = R + std::max(paires, 0);
    e.ecartJonctions = kEcartJonctionsEcran;
    if (N >= 4) {
        e.B = 65;
        e.A = (places + 1) * 65 < 654 ? (654 - (places + 1) * 65) / 2 : 5;
        e.largeur = (places + 3) * e.B + e.A;
    } else {
        e.B = 100;
        // The first class's forms (65 pixels left of its row) stay inside
        // the picture, and the last one's (60 right of it) too.
        e.A = std::max((654 - (places + 1) * 100) / 2, 70 - e.B);
        e.largeur = std::max(654, places * e.B + e.A + 70);
    }
    return e;
}

namespace {

// A join's height in characters: its rows' "+" column, as a join row's
// text counts it (a cross-sort's class names are two characters shorter
// than the labels they stand for, so a leaf's own length does not tell).
int hauteurJonction(const LigneArbre& l) { return l.colonneJonction + 3; }

// The line itself is drawn at the top of its first row's branch, which a
// cross-sort's class name puts that much lower.
int ligneJonction(const EtagesJonctions& h, const LigneArbre& premier, const EchelleArbre& e) {
    const int q = hauteurJonction(premier);
    return h.y(e.base - q * e.parCaractere) +
           (q - static_cast<int>(premier.texte.size()) - premier.branche) * e.parCaractere;
}

}  // namespace

GeometrieArbre placerArbre(const std::vector<LigneArbre>& lignes, const EchelleArbre& e) {
    GeometrieArbre g;
    const std::size_t R = lignes.size();
    // The rows of each join, in row order: one line from the first to the
    // last, whatever the number of rows at that height.
    std::vector<std::vector<std::size_t>> membres;
    for (std::size_t u = 0; u < R; ++u) {
        const int k = lignes[u].jonction;
        if (k < 0) continue;
        if (membres.size() <= static_cast<std::size_t>(k)) membres.resize(static_cast<std::size_t>(k) + 1);
        membres[static_cast<std::size_t>(k)].push_back(u);
    }
    // Heights in pixels as the columns give them, a character a
    // parCaractere; the leaves' "|" stands after the label's 17 characters.
    const auto lineaire = [&e](int q) { return e.base - q * e.parCaractere; };
    std::vector<int> hauteurs;
    for (const std::vector<std::size_t>& m : membres)
        if (m.size() >= 2) hauteurs.push_back(lineaire(hauteurJonction(lignes[m.front()])));
    const EtagesJonctions h(hauteurs, lineaire(static_cast<int>(kDebutDessin) + 3), e.ecartJonctions);

    int paires = 0;
    for (std::size_t u = 0; u < R; ++u) {
        const LigneArbre& l = lignes[u];
        if (u >= 1 && estFeuille(lignes[u - 1]) && estFeuille(l)) ++paires;
        GeometrieArbre::Rang r;
        r.x = (static_cast<int>(u) + paires + 1) * e.B + e.A;
        const int longueur = static_cast<int>(l.texte.size());
        // A node stands on the line of the join it goes on from, whose
        // column is that of its own "|".
        r.y = estFeuille(l) ? lineaire(longueur) : h.y(lineaire(longueur));
        const std::size_t k = static_cast<std::size_t>(l.jonction);
        const bool joint = l.jonction >= 0 && k < membres.size() && membres[k].size() >= 2;
        r.yHaut = l.branche == 0 ? r.y
                  : joint        ? ligneJonction(h, lignes[membres[k].front()], e)
                                 : h.y(lineaire(longueur + l.branche));
        r.feuille = estFeuille(l);
        if (r.feuille) r.classe = classeFeuille(l);
        g.rangs.push_back(r);
    }
    for (const std::vector<std::size_t>& m : membres) {
        if (m.size() < 2) continue;
        const std::size_t premier = m.front(), dernier = m.back();
        GeometrieArbre::Jonction j;
        j.h = static_cast<int>(premier);
        j.i = static_cast<int>(dernier);
        j.y = ligneJonction(h, lignes[premier], e);
        j.x1 = g.rangs[premier].x;
        j.x2 = g.rangs[dernier].x;
        g.jonctions.push_back(j);
        if (lignes[premier].jonctionRacine) {
            // The middle of the join line as drawn.
            g.xRacine = (j.x1 + j.x2) / 2;
            g.ordonneeRacine = j.y;
        }
    }
    return g;
}

// ---------------------------------------------------------------- the small factor map

MiniatureDonnees MiniatureAfc(const DonneesAfc& d, int nombreClasses) {
    MiniatureDonnees m;
    m.enveloppes.resize(static_cast<std::size_t>(std::max(nombreClasses, 0)));
    if (d.nbAxes < 2 || d.valeursPropres.size() < 2 || d.maxCoordonnees.size() < 2) return m;
    m.texteAxe1 = texteDecimal(d.valeursPropres[0].pourcentage, 0) + " %";
    m.texteAxe2 = texteDecimal(d.valeursPropres[1].pourcentage, 0) + " %";
    m.etendue = std::max(d.maxCoordonnees[0] - d.minCoordonnees[0], d.maxCoordonnees[1] - d.minCoordonnees[1]);
    if (!(m.etendue > 0)) return m;
    m.echelle = 60.0f / m.etendue;
    m.dessinable = true;
    for (int c = 1; c <= nombreClasses; ++c) {
        std::vector<PointCourbe> points;
        for (const FormeAfc& f : d.listeFormes)
            if (f.categorie == c && f.coordonnees.size() >= 2)
                points.push_back({f.coordonnees[0], f.coordonnees[1], static_cast<std::uint32_t>(points.size() + 1)});
        if (points.empty()) continue;
        ++m.nombreEnveloppes;
        m.enveloppes[static_cast<std::size_t>(c - 1)] =
            CalculerEnveloppe(points, static_cast<int>(d.listeFormes.size()), m.etendue).points;
    }
    return m;
}

}  // namespace rirazuz
