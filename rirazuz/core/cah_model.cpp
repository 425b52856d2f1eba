/*
 * Turns the text listing of a hierarchical classification into one binary tree per class and
 * computes the figures for drawing and hit-testing those trees. The listing is cut at its class
 * headers, and lireBloc reads a block's leaves, merges, drawing order and bands in turn, each step
 * relying on the one before. Nodes sit in one vector, leaves first and each merge after its
 * children, and the layout and colouring depend on that order. Child fields hold listing numbers
 * from 1, with 0 for a leaf, while node arguments are indices from 0.
 */
#include "cah_model.h"

#include "text_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rirazuz {

namespace {

constexpr std::string_view kEnteteClasse = " contexte lexical ";
// The literal is split because the hex escape would otherwise take in the following "e" as another
// digit.
constexpr std::string_view kAnalysees = "analys\xE9" "es";

bool blanche(std::string_view l) { return trimBlanks(l).empty(); }

// The whole trimmed text must be a number: "12.5" reads, while "12.5*" or a field of asterisks
// gives nullopt. from_chars ignores the locale, so the decimal separator is ".".
std::optional<double> reel(std::string_view t) {
    t = trimBlanks(t);
    if (t.empty()) return std::nullopt;
    double v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return v;
}

std::string sansBlancsFin(std::string_view t) {
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    return std::string(t);
}

// The tables of one computed block, its header at line h and its last
// line before `fin`; the fault (line, what) when they do not read whole.
struct DefautBloc {
    std::size_t ligne;  // 0-based
    std::string quoi;
};

// Fills `a` step by step, so after a fault it is half built and the caller must drop it.
std::optional<DefautBloc> lireBloc(const std::vector<std::string>& l, std::size_t h, std::size_t fin, ArbreCAH& a) {
    std::size_t i = h + 1;
    while (i < fin && l[i].find("INERTIE") == std::string::npos) ++i;
    if (i >= fin) return DefautBloc{h, "table des colonnes absente"};
    i += 2;  // past the column header and the blank line under it
    for (; i < fin && !blanche(l[i]); ++i) {
        NoeudCAH f;
        f.code = sansBlancsFin(columns(l[i], 6, 7));
        f.forme = sansBlancsFin(columns(l[i], 9, 20));
        const auto poids = reel(columns(l[i], 22, 27));
        // The inertia is not used: whatever it holds (asterisks when the
        // figure is wider than its field) costs the tree nothing.
        if (!poids || f.forme.empty()) return DefautBloc{i, "ligne de la table des colonnes illisible"};
        f.poids = static_cast<int>(*poids);
        a.noeuds.push_back(std::move(f));
    }
    a.nombreFeuilles = static_cast<int>(a.noeuds.size());
    const int n = a.nombreFeuilles;
    if (n < 2) return DefautBloc{i, "moins de deux formes dans la table des colonnes"};
    while (i < fin && l[i].find("INDICE") == std::string::npos) ++i;
    if (i >= fin) return DefautBloc{i, "table des noeuds absente"};
    i += 2;
    // n leaves need n - 1 merges to reach one root, hence 2n - 1 nodes: with n = 4, indices 0 to 3
    // are leaves and 4 to 6 merges. The resize must precede the references taken below.
    a.noeuds.resize(static_cast<std::size_t>(2 * n - 1));
    // Each merge is numbered once, in turn, and takes two nodes that no
    // merge took yet: the drawing and the bands walk the tree by these
    // numbers.
    std::vector<bool> pris(a.noeuds.size(), false);
    int lus = 0;
    // A surplus row cannot write past the vector: after n - 1 merges only one node is still free,
    // so the check for two distinct free children rejects it.
    for (; i < fin && !blanche(l[i]); ++i) {
        const auto noeud = parseInteger(columns(l[i], 4, 6));
        const auto aine = parseInteger(columns(l[i], 13, 17));
        const auto benj = parseInteger(columns(l[i], 18, 22));
        const auto indice = reel(columns(l[i], 28, 37));
        // Only the node, its children and its index make the tree. VARI.,
        // POIDS (the children's sum) and the last column are not used: the
        // stage writes asterisks there when a figure is wider than its field
        // (the last column passes 999,999.99999 on large classes), and the
        // tree reads whole all the same.
        if (!noeud || !aine || !benj || !indice) return DefautBloc{i, "ligne de la table des noeuds illisible"};
        // Each merge comes after the merges of its children.
        if (*noeud != n + 1 + lus || *aine < 1 || *benj < 1 || *aine >= *noeud || *benj >= *noeud || *aine == *benj ||
            pris[static_cast<std::size_t>(*aine - 1)] || pris[static_cast<std::size_t>(*benj - 1)])
            return DefautBloc{i, "noeud impossible dans la table des noeuds"};
        pris[static_cast<std::size_t>(*aine - 1)] = pris[static_cast<std::size_t>(*benj - 1)] = true;
        NoeudCAH& m = a.noeuds[static_cast<std::size_t>(*noeud - 1)];
        NoeudCAH& b = a.noeuds[static_cast<std::size_t>(*aine - 1)];
        NoeudCAH& c = a.noeuds[static_cast<std::size_t>(*benj - 1)];
        // Heights run at 90 per unit of index, so an index of 0.5 gives 45. A child learns its
        // upper end from its merge, so the last merge receives no hauteurParent here.
        b.hauteurParent = c.hauteurParent = 90 * *indice;
        m.hauteur = 90 * *indice;
        m.aine = static_cast<int>(*aine);
        m.benjamin = static_cast<int>(*benj);
        m.poids = b.poids + c.poids;
        ++lus;
    }
    if (lus != n - 1) return DefautBloc{i, "table des noeuds incomplète"};
    a.nombreNoeudsInternes = lus;
    // The text drawing: after the relative error, the scale line and a blank.
    while (i < fin && l[i].find("ERREUR RELATIVE") == std::string::npos) ++i;
    if (i >= fin) return DefautBloc{i, "dessin de l'arbre absent"};
    i += 4;
    std::vector<bool> place(static_cast<std::size_t>(n), false);
    a.rangFeuilles.assign(static_cast<std::size_t>(n), -1);
    // One drawing line per leaf, each naming a leaf not named yet.
    for (int L = 0; L < n; ++L, ++i) {
        if (i >= fin) return DefautBloc{i, "dessin de l'arbre incomplet"};
        const std::string forme = sansBlancsFin(columns(l[i], 5, 16));
        bool trouvee = false;
        // Leaves whose forms read the same are told apart only by `place`: the first such drawing
        // line takes the first of them, the next line the second.
        for (int k = 0; k < n && !trouvee; ++k)
            if (!place[static_cast<std::size_t>(k)] && a.noeuds[static_cast<std::size_t>(k)].forme == forme) {
                place[static_cast<std::size_t>(k)] = true;
                a.rangFeuilles[static_cast<std::size_t>(k)] = L;
                trouvee = true;
            }
        if (!trouvee) return DefautBloc{i, "ligne du dessin de l'arbre illisible"};
    }
    // Bands from the bottom line up.
    const double G = n > 1 ? std::min(5.0, 50.0 / (n - 1)) : 5.0;
    // Gaps take at most 50 of the 100 units: 11 leaves get gaps of 5, 26 leaves gaps of 50 / 25 =
    // 2.
    a.ecartBandes = G;
    const double W = a.racine().poids;
    std::vector<int> parLigne(static_cast<std::size_t>(n), -1);
    for (int k = 0; k < n; ++k) parLigne[static_cast<std::size_t>(a.rangFeuilles[static_cast<std::size_t>(k)])] = k;
    double haut = 0;
    // With three leaves weighing 2, 3 and 5 from the bottom and W = 10, the gap is 5 and 90 units
    // are shared: the bands are 0 to 18, 23 to 50 and 55 to 100.
    for (int m = 0; m < n; ++m) {
        const int k = parLigne[static_cast<std::size_t>(n - 1 - m)];
        NoeudCAH& f = a.noeuds[static_cast<std::size_t>(k)];
        f.bandeBas = m == 0 ? 0 : haut + G;
        f.bandeHaut = f.bandeBas + (W > 0 ? (100 - (n - 1) * G) * f.poids / W : 0);
        haut = f.bandeHaut;
    }
    // Going up in index guarantees that both children already have their bands.
    for (std::size_t m = static_cast<std::size_t>(n); m < a.noeuds.size(); ++m) {
        NoeudCAH& x = a.noeuds[m];
        // The listing's drawing does not always put the first child above
        // the second: the band covers both children's bands.
        const NoeudCAH& b = a.noeuds[static_cast<std::size_t>(x.benjamin - 1)];
        const NoeudCAH& c = a.noeuds[static_cast<std::size_t>(x.aine - 1)];
        x.bandeBas = std::min(b.bandeBas, c.bandeBas);
        x.bandeHaut = std::max(b.bandeHaut, c.bandeHaut);
    }
    return std::nullopt;
}

// Whether a block holds any part of the tables of a classification.
bool blocCalcule(const std::vector<std::string>& l, std::size_t h, std::size_t fin) {
    for (std::size_t i = h + 1; i < fin; ++i)
        for (const char* marque : {"DISTRIBUTIONS DES COLONNES", "NOEUD VARI.", "ERREUR RELATIVE"})
            if (l[i].find(marque) != std::string::npos) return true;
    return false;
}

std::string texteDefaut(std::size_t ligne, const std::string& quoi) {
    return "ligne " + std::to_string(ligne + 1) + " : " + quoi;
}

}  // namespace

// Falls back to the nearest lower class: with trees for 1 and 4, class 3 gets the tree of 1. The
// early break needs ascending keys. The result points into `arbres`, or is null when no class is
// low enough.
const ArbreCAH* ListingCAH::arbrePour(int classe) const {
    const ArbreCAH* r = nullptr;
    for (const auto& [k, a] : arbres) {
        if (k > classe) break;
        r = &a;
    }
    return r;
}

// A tie keeps the lowest class, as the test is strict. Without a tree in range both the result and
// *classeMax are 0.
int ListingCAH::maxFeuilles(int nombreClasses, int* classeMax) const {
    int m = 0;
    int c = 0;
    for (const auto& [k, a] : arbres)
        if (k >= 1 && k <= nombreClasses && a.nombreFeuilles > m) {
            m = a.nombreFeuilles;
            c = k;
        }
    if (classeMax) *classeMax = c;
    return m;
}

std::string ListingCAH::defautPour(int nombreClasses) const {
    if (!defaut.empty()) return defaut;
    // The stage writes no block when the classes it was given are wrong,
    // and then counts no class analysed.
    if (blocs.empty() && nombreClassesAnalysees == 0) return {};
    for (int k = 1; k <= nombreClasses; ++k)
        if (!blocs.count(k)) return "classe " + std::to_string(k) + " absente";
    return {};
}

// Does not stop at a fault: blocks that read whole still give their trees, while `defaut` keeps
// the first fault and `endommagees` the classes whose block failed.
ListingCAH analyserListingCAH(std::string_view bytes) {
    const std::vector<std::string> l = splitLines(bytes);
    ListingCAH r;
    auto signaler = [&r](std::string quoi) {
        if (r.defaut.empty()) r.defaut = std::move(quoi);
    };
    if (bytes.empty()) signaler("fichier vide");
    bool compte = false;
    for (const std::string& ligne : l) {
        const std::size_t p = ligne.find(kAnalysees);
        if (p == std::string::npos) continue;
        const std::size_t colon = ligne.find(':', p);
        if (colon != std::string::npos)
            if (const auto n = parseInteger(ligne.substr(colon + 1))) {
                r.nombreClassesAnalysees = static_cast<int>(*n);
                compte = true;
            }
        break;
    }
    if (!compte) signaler("ligne « Nombre de classes analysées » absente ou illisible");
    // The class blocks: each header and the class it names (0 for "$", -1
    // for a letter that names none).
    std::vector<std::pair<std::size_t, int>> entetes;
    for (std::size_t h = 0; h < l.size(); ++h) {
        const std::size_t p = l[h].find(kEnteteClasse);
        if (p == std::string::npos) continue;
        const std::string code = sansBlancsFin(std::string_view(l[h]).substr(p + kEnteteClasse.size()));
        // The class is the character's position in the code table plus one, so the third character
        // is class 3.
        const std::size_t k = code.size() == 1 ? kCodesClassesCAH.find(code[0]) : std::string_view::npos;
        entetes.push_back({h, code == "$" ? 0 : k == std::string_view::npos ? -1 : static_cast<int>(k) + 1});
    }
    for (std::size_t b = 0; b < entetes.size(); ++b) {
        const auto [h, classe] = entetes[b];
        // A block runs to the next header, even an unreadable one, so a bad header's lines are not
        // read as part of the class before.
        const std::size_t fin = b + 1 < entetes.size() ? entetes[b + 1].first : l.size();
        if (classe < 0) {
            signaler(texteDefaut(h, "en-tête de classe illisible"));
            continue;
        }
        // Recorded before the tables are looked for, so defautPour does not call a class without
        // tables absent.
        if (classe > 0) r.blocs.insert(classe);
        if (!blocCalcule(l, h, fin)) continue;
        ArbreCAH a;
        if (auto d = lireBloc(l, h, fin, a)) {
            signaler(texteDefaut(d->ligne, d->quoi));
            if (classe > 0) r.endommagees.insert(classe);
            continue;
        }
        if (classe == 0) continue;  // all classes together: not shown
        a.classe = classe;
        // A second block for the same class replaces the first. std::move is only a cast, so
        // a.classe is still intact when it serves as the key.
        r.arbres[a.classe] = std::move(a);
    }
    // Every line of the stage ends: a file that stops elsewhere was cut
    // short, in the block of its last header.
    if (coupeAvantSaFin(bytes)) {
        signaler("fichier coupé avant sa fin");
        if (!entetes.empty() && entetes.back().second > 0) {
            r.endommagees.insert(entetes.back().second);
            r.arbres.erase(entetes.back().second);
        }
    }
    return r;
}

std::optional<ListingCAH> LireListingCAH(const std::string& chemin) {
    const auto bytes = readBytes(chemin);
    if (!bytes) return std::nullopt;
    return analyserListingCAH(*bytes);
}

EchelleCAH echelleCAH(bool zoomDemande, double ecartDemande, float echelleDemandee) {
    EchelleCAH e;
    if (zoomDemande) {
        e.g = ecartDemande;
        e.p = static_cast<double>(echelleDemandee);
        e.taillePolice = static_cast<int>(e.g / 6 + 5);
    }
    return e;
}

DispositionCAH disposerCAH(const ArbreCAH& a, const EchelleCAH& e) {
    DispositionCAH d;
    d.largeur = static_cast<int>((3 - e.p) * 50 + e.p * 230);
    d.hauteur = static_cast<int>((e.g + 2) * (a.nombreFeuilles + 4));
    d.positions.resize(a.noeuds.size());
    for (std::size_t k = 0; k < a.noeuds.size(); ++k) {
        const NoeudCAH& n = a.noeuds[k];
        PositionNoeud& p = d.positions[k];
        p.hauteur = n.hauteur;
        p.hauteurParent = n.hauteurParent;
        p.aine = n.aine;
        p.benjamin = n.benjamin;
        // A merge sits halfway between its children, whose y must already be set: with a gap of
        // 20, leaves of ranks 0 and 1 lie at 20 and 40, their merge at 30.
        if (k < static_cast<std::size_t>(a.nombreFeuilles))
            p.y = (a.rangFeuilles[k] + 1) * e.g;
        else
            p.y = d.positions[static_cast<std::size_t>(n.benjamin - 1)].y +
                  (d.positions[static_cast<std::size_t>(n.aine - 1)].y -
                   d.positions[static_cast<std::size_t>(n.benjamin - 1)].y) /
                      2;
    }
    return d;
}

namespace {

// The whole part of a khi2 text: the characters before its first ".",
// blanks left out.
std::string partieEntiere(const std::string& khi2) {
    std::string t;
    for (char c : khi2.substr(0, khi2.find('.')))
        if (c != ' ') t += c;
    return t;
}

}  // namespace

// Gives 0 for a null class or when no value reads, and caps the result so that the cast to int
// cannot overflow.
int khi2Maximum(const Cl* c) {
    long long K = 0;
    if (c)
        for (const M& m : c->formes)
            if (const auto v = parseInteger(partieEntiere(m.khi2))) K = std::max(K, *v);
    return static_cast<int>(std::min<long long>(K, 1'000'000'000));
}

// A form of 12 characters or more is treated as possibly cut and replaced by the longer forms of
// the class that begin with it. The result is never empty: with no such form it is `forme` itself.
std::vector<std::string> formesConcordance(const Cl* c, const std::string& forme) {
    std::vector<std::string> r;
    if (c && forme.size() >= 12)
        for (const M& m : c->formes) {
            const std::string f = sansBlancsFin(m.forme);
            if (f.size() > forme.size() && f.compare(0, forme.size(), forme) == 0 &&
                std::find(r.begin(), r.end(), f) == r.end())
                r.push_back(f);
        }
    if (r.empty()) r.push_back(forme);
    return r;
}

// The exact padded label is tried before the prefix, so that a longer form sharing the same start
// does not win. Failing both, the digit in the leaf's code picks a text from the table: a second
// character "4" gives "5".
std::string khi2Feuille(const Cl* c, const NoeudCAH& f) {
    if (c) {
        std::string cle = " " + f.forme;
        cle.resize(19, ' ');
        for (const M& m : c->formes)
            if (m.forme == cle) return partieEntiere(m.khi2);
        if (f.forme.size() >= 12)
            for (const M& m : c->formes)
                if (m.forme.compare(0, f.forme.size() + 1, " " + f.forme) == 0) return partieEntiere(m.khi2);
    }
    static const char* const kParChiffre[10] = {"1", "2", "3", "3", "5", "10", "15", "20", "25", "100"};
    if (f.code.size() > 1 && f.code[1] >= '0' && f.code[1] <= '9') return kParChiffre[f.code[1] - '0'];
    return {};
}

// Larger values lie further left: 0 falls at (w - 25) x p and K at 25 x p. A K of 0 puts each
// value at the right end instead of dividing by zero.
int xKhi2(long long v, int K, const EchelleCAH& e) {
    const int w = kOrigineArbre;
    const long long part = K > 0 ? (static_cast<long long>(w - 50) * v) / K : 0;
    return static_cast<int>(e.p * static_cast<double>((w - 25) - part));
}

// `noeud` is an index from 0 but the stored children are numbers from 1, hence the - 1 at each
// step down.
void ColorerSousArbre(std::vector<PositionNoeud>& positions, int noeud, std::uint32_t couleur) {
    if (noeud < 0 || noeud >= static_cast<int>(positions.size())) return;
    PositionNoeud& p = positions[static_cast<std::size_t>(noeud)];
    p.couleur = couleur;
    if (p.aine > 0 && p.benjamin > 0) {
        ColorerSousArbre(positions, p.aine - 1, couleur);
        ColorerSousArbre(positions, p.benjamin - 1, couleur);
    }
}

void colorerRegle(std::vector<PositionNoeud>& positions, int xRegle, const EchelleCAH& e,
                  const std::function<std::uint32_t()>& hasard) {
    for (PositionNoeud& p : positions) p.couleur = 0;
    const int w = kOrigineArbre;
    // The last node, the root, is left out. Parents come after their children, so when the rule
    // crosses both branches the later call repaints the whole subtree in the parent's colour.
    for (std::size_t L = 0; L + 1 < positions.size(); ++L) {
        // Drawn for each node, hit or not, so the number of draws does not depend on where the
        // rule lies. The remainder runs from 0 to 0xFFFFFE.
        const std::uint32_t c = hasard() % 0xFFFFFFu;
        const int x1 = static_cast<int>((w + positions[L].hauteur) * e.p);
        const int x2 = static_cast<int>((w + positions[L].hauteurParent) * e.p + e.g);
        if (xRegle > x1 && xRegle < x2) ColorerSousArbre(positions, static_cast<int>(L), c);
    }
}

std::vector<int> noeudsTouches(const std::vector<PositionNoeud>& positions, double X, double Y,
                               const EchelleCAH& e, double marge, bool tronquer) {
    std::vector<int> r;
    // Undoes x = (w + height) x p, the mapping used in colorerRegle.
    double c = X / e.p - kOrigineArbre;
    if (tronquer) c = std::trunc(c);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const PositionNoeud& p = positions[i];
        // Both ends count, so a point exactly at a merge's height can hit the merge and a child
        // together.
        if (p.hauteur <= c && c <= p.hauteurParent && p.y + e.g - marge <= Y && Y <= p.y + e.g + marge)
            r.push_back(static_cast<int>(i));
    }
    return r;
}

// Goes down depth first, the aine side before the benjamin side, and returns leaf indices in that
// order; an index out of range gives an empty list.
std::vector<int> ListerFeuillesNoeud(const ArbreCAH& a, int noeud) {
    std::vector<int> r;
    if (noeud < 0 || noeud >= static_cast<int>(a.noeuds.size())) return r;
    const NoeudCAH& n = a.noeuds[static_cast<std::size_t>(noeud)];
    if (n.aine == 0) {
        r.push_back(noeud);
        return r;
    }
    for (int enfant : {n.aine - 1, n.benjamin - 1}) {
        const auto sous = ListerFeuillesNoeud(a, enfant);
        r.insert(r.end(), sous.begin(), sous.end());
    }
    return r;
}

// Colours the children of c, not c itself, so the root keeps its own colour. With a = 0x10 and b =
// 0x10, started at depth 1, the children get 0x20 and their children 0x30.
void ColorerNoeuds(std::vector<NoeudCAH>& noeuds, std::uint32_t a, std::uint32_t b, int c, int profondeur) {
    if (c < 0 || c >= static_cast<int>(noeuds.size())) return;
    const NoeudCAH& n = noeuds[static_cast<std::size_t>(c)];
    if (n.aine == 0) return;
    // Computed in 64 bits so that the sum cannot wrap before it is capped at 0xFFFFFF.
    const long long v0 = static_cast<long long>(a) + static_cast<long long>(b) * profondeur;
    const std::uint32_t v = v0 > 0xFFFFFF ? 0xFFFFFFu : static_cast<std::uint32_t>(v0);
    const int aine = n.aine - 1;
    const int benj = n.benjamin - 1;
    noeuds[static_cast<std::size_t>(aine)].couleur = v;
    noeuds[static_cast<std::size_t>(benj)].couleur = v;
    ColorerNoeuds(noeuds, a, b, aine, profondeur + 1);
    ColorerNoeuds(noeuds, a, b, benj, profondeur + 1);
}

// Writes colours into the nodes of `a`, then reads them back for the boxes, so the colouring must
// come before the loop.
DendrogrammeProportionnel ConstruireDendrogrammeProportionnel(ArbreCAH& a) {
    DendrogrammeProportionnel d;
    const int n = a.nombreFeuilles;
    const int N = static_cast<int>(a.noeuds.size());
    int progression = 5;
    d.progression.push_back(progression);
    d.hauteurGraphe = static_cast<int>(n * 295 * 0.125);
    progression += 5;
    d.progression.push_back(progression);
    // The colour value 255 is red in the chart's byte order (0x0000FF: BGR).
    ColorerNoeuds(a.noeuds, 0xFF0000u, 0, N - 1, 1);
    for (int i = 0; i + 1 < N; ++i) {
        // The + 1 keeps the step above 0 when N exceeds 90.
        progression += 90 / N + 1;
        d.progression.push_back(progression);
        const NoeudCAH& x = a.noeuds[static_cast<std::size_t>(i)];
        // Leaf boxes start at 0, merge boxes at the merge's own height. The label sits mid-band:
        // at 35 for a band from 20 to 50.
        if (i < n) {
            d.etiquettes.emplace_back(x.bandeBas + (x.bandeHaut - x.bandeBas) * 0.5, x.forme);
            d.boites.push_back({0, x.bandeHaut, x.hauteurParent, x.bandeBas, x.couleur, {}});
        } else {
            d.boites.push_back({x.hauteur, x.bandeHaut, x.hauteurParent, x.bandeBas, x.couleur, {}});
        }
    }
    // The root, skipped by the loop, is shown by this fixed box over the full height, from 90 to
    // 100.
    d.boites.push_back({90, 100, 100, 0, 0xFF0000u, "Classe\nenti\xE8re"});
    // 13 leaves give 479, hence 489 and a window of 569; from 14 leaves on the scroll height keeps
    // its default.
    if (d.hauteurGraphe < 480) d.hauteurDefilement = d.hauteurGraphe + 10;
    d.hauteurFenetre = std::min(600, d.hauteurDefilement + 80);
    return d;
}

}  // namespace rirazuz
