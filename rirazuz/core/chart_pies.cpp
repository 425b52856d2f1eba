/*
 * Turns the loaded counts of a treatment into pies ready to draw, each with a title, a legend and
 * labelled slices, and converts slices to and from tab-separated text. Counts are gathered in a
 * Tranches, which works out whole percentages against a base chosen by the caller and appends the
 * lines to a SpecPie. The pies of a variable pass through refusVariable first and return either a
 * refusal or nullopt, the latter meaning that the slices are filled in. The loaded data is only
 * read.
 */
#include "chart_pies.h"

#include "shares.h"

#include "platform/cp1252.h"
#include "text_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace rirazuz {

namespace {

constexpr const char* kLegendeG3 = "u.c.e. par classe";
constexpr const char* kTitreG3 = "Répartition u.c.e. / classe";
constexpr const char* kLegendeG4 = "u.c.e. par classe y compris les éliminées";
constexpr const char* kTitreG4 = "Répartition avec les éliminées";

// Whole values are written without decimals, and the 1e15 bound keeps the cast within long long.
// Others keep six significant digits: 1234.5678 gives "1234.57".
std::string texteNombre(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char tampon[64];
    std::snprintf(tampon, sizeof tampon, "%.6g", v);  // "." whatever the locale of the C library
    return tampon;
}

std::string classe(int numero) { return "Cl" + std::to_string(numero) + " "; }

SpecPie pie(const char* legende, const char* titre) {
    SpecPie p;
    p.legende = legende;
    p.titre = titre;
    return p;
}

RefusPie tropDeModalites() { return {"Trop de modalites pour les calculs graphiques", "Trop de modalites"}; }

}  // namespace

// The blank before the percentage must come from the caller's text: "Cl1 ", 40, 12 and "uce" give
// "Cl1 40% 12uce".
std::string libelleTranche(std::string_view texte, int pourcentage, long long valeur, std::string_view unite) {
    return std::string(texte) + std::to_string(pourcentage) + "% " + std::to_string(valeur) + std::string(unite);
}

namespace {

// The slices of a pie and their labels: the shares of one whole, integers
// that add up to 100 as the synthesis page gives them.
struct Tranches {
    // Parallel lists: ajouter grows both, so one index serves text, value and share.
    std::vector<std::string> textes;
    std::vector<long long> valeurs;
    void ajouter(std::string texte, long long valeur) {
        textes.push_back(std::move(texte));
        valeurs.push_back(valeur);
    }
    // Leaves the slices in place, so a caller can fill one pie, add a slice, then fill a second
    // pie on a larger base.
    void remplir(SpecPie& p, long long base, std::string_view unite) const {
        const std::vector<int> parts = partsEntieres(valeurs, base);
        for (std::size_t i = 0; i < textes.size(); ++i)
            p.lignes.push_back({libelleTranche(textes[i], parts[i], valeurs[i], unite), double(valeurs[i])});
    }
};

}  // namespace

std::string textePourcentageClassees(const DonneesGraphiques& d) {
    return std::to_string(partEntiere(d.nbUceClassees, d.nbUce)) + " %";
}

std::pair<SpecPie, SpecPie> piesUceParClasse(const DonneesGraphiques& d) {
    SpecPie g3 = pie(kLegendeG3, kTitreG3);
    SpecPie g4 = pie(kLegendeG4, kTitreG4);
    // Not nbUce itself: horsClasses is held at 0 or above, so this base equals the sum of its two
    // parts even when the total is below the classified count.
    const long long base4 = static_cast<long long>(d.nbUceClassees) + d.horsClasses();
    Tranches t;
    for (int k = 0; k < d.nbClasses; ++k) t.ajouter(classe(k + 1), d.uceParClasse[static_cast<std::size_t>(k)]);
    // Must run before "NCl " is added, or the pie of the classes alone would show the eliminated
    // units too.
    t.remplir(g3, d.nbUceClassees, "uce");
    t.ajouter("NCl ", d.horsClasses());
    t.remplir(g4, base4, "uce");
    return {g3, g4};
}

// Only neighbours are compared, as in the loader: *a_1, *a_2, *b_1 give a, b, but a variable that
// comes back after another is listed again.
std::vector<std::string> nomsVariables(const DonneesGraphiques& d) {
    std::vector<std::string> noms;
    for (const Modalite& m : d.modalites) {
        std::string v = nomVariable(m.nom);
        if (noms.empty() || noms.back() != v) noms.push_back(std::move(v));
    }
    return noms;
}

// The pointers lead into d.modalites and hold only while d lives and that list is unchanged.
std::vector<const Modalite*> modalitesDe(const DonneesGraphiques& d, std::string_view variable) {
    std::vector<const Modalite*> r;
    for (const Modalite& m : d.modalites)
        if (nomVariable(m.nom) == variable) r.push_back(&m);
    return r;
}

// A unit carrying two modalities would be counted in two slices, so the slices would no longer
// share out one whole. An unknown name gets the same refusal.
std::optional<RefusPie> refusVariable(const DonneesGraphiques& d, std::string_view variable) {
    const Variable* v = d.variable(variable);
    if (!v || v->multiple)
        return RefusPie{"Certaines u.c.i. sont marquées par plusieurs modalités de cette variable.\n"
                        "Dans ce cas là les calculs graphiques ne sont pas possibles.",
                        "Variable multiples"};
    return std::nullopt;
}

std::optional<RefusPie> pieVariableTexte(const DonneesGraphiques& d, std::string_view variable, SpecPie& p) {
    if (auto refus = refusVariable(d, variable)) return refus;
    const std::vector<const Modalite*> ms = modalitesDe(d, variable);
    p = SpecPie{};
    // Names are matched as raw file bytes above and converted to UTF-8 only for display.
    p.titre = p.legende = cp1252::to_utf8(variable) + " / texte (u.c.i.)";
    if (static_cast<int>(ms.size()) > kMaxModalitesTexte) return tropDeModalites();
    long long somme = 0;
    Tranches t;
    for (const Modalite* m : ms) {
        t.ajouter(cp1252::to_utf8(m->nom) + " ", m->nbUciAvec);
        somme += m->nbUciAvec;
    }
    // With 10 lines and modalities carried by 4 and 3 of them, 3 remain unmarked.
    t.ajouter("Non marquées ", std::max<long long>(d.nbLignesLet - somme, 0));
    t.remplir(p, d.nbLignesLet, "uci");
    return std::nullopt;
}

// Positions 1 to n are the classes and n + 1 the units outside them: with 3 classes, position 4
// reads index 3, the last entry of both count lists.
std::optional<RefusPie> pieVariableClasse(const DonneesGraphiques& d, std::string_view variable, int position,
                                          SpecPie& p) {
    if (auto refus = refusVariable(d, variable)) return refus;
    const std::vector<const Modalite*> ms = modalitesDe(d, variable);
    const bool eliminees = position == d.nbClasses + 1;
    p = SpecPie{};
    p.titre = p.legende = cp1252::to_utf8(variable) +
                          (eliminees ? std::string(" / u.c.e. éliminées") : " / classe " + std::to_string(position));
    if (static_cast<int>(ms.size()) > kMaxModalitesClasse) return tropDeModalites();
    // Has to precede the index: position 0 would wrap to a huge unsigned value.
    if (position < 1 || position > d.nbClasses + 1) return RefusPie{"Classe inconnue", "Classe"};
    const std::size_t index = static_cast<std::size_t>(position) - 1;
    const long long base = d.uceParClasse[index];
    long long somme = 0;
    Tranches t;
    for (const Modalite* m : ms) {
        const int v = m->effectifsClasses[index];
        t.ajouter(cp1252::to_utf8(m->nom) + (eliminees ? "  " : " "), v);
        somme += v;
    }
    t.ajouter("Non marquées  ", std::max<long long>(base - somme, 0));
    t.remplir(p, base, "uce");
    return std::nullopt;
}

// The modality must come from the same data, since its counts are indexed by d.nbClasses. A total
// of 50 with 8 outside the classes gives bases 42 and 50.
std::pair<SpecPie, SpecPie> piesMotEtoile(const DonneesGraphiques& d, const Modalite& m) {
    SpecPie g3 = pie(kLegendeG3, kTitreG3);
    SpecPie g4 = pie(kLegendeG4, kTitreG4);
    const int nc = m.horsClasses();
    Tranches t;
    for (int i = 0; i < d.nbClasses; ++i) t.ajouter(classe(i + 1), m.effectifsClasses[static_cast<std::size_t>(i)]);
    t.remplir(g3, m.effectif - nc, "uce");
    t.ajouter("NCl ", nc);
    t.remplir(g4, m.effectif, "uce");
    return {g3, g4};
}

// One bad line rejects the whole paste; blank lines are skipped, and each other line needs exactly
// one tab.
std::optional<std::vector<LignePie>> lignesCollees(std::string_view texte) {
    std::vector<LignePie> lignes;
    for (const std::string& l : splitLines(texte)) {
        if (trimBlanks(l).empty()) continue;
        const std::size_t tab = l.find('\t');
        if (tab == std::string::npos || l.find('\t', tab + 1) != std::string::npos) return std::nullopt;
        const std::string_view valeur = trimBlanks(std::string_view(l).substr(tab + 1));
        double v = 0;
        const auto [fin, ec] = std::from_chars(valeur.data(), valeur.data() + valeur.size(), v);
        // The number must fill the whole field, so "2,5" or "3 uce" is refused. from_chars also
        // accepts "inf" and "nan", hence the finite test.
        if (valeur.empty() || ec != std::errc() || fin != valeur.data() + valeur.size() || !std::isfinite(v) ||
            v < 0)
            return std::nullopt;
        lignes.push_back({std::string(trimBlanks(std::string_view(l).substr(0, tab))), v});
    }
    if (lignes.empty()) return std::nullopt;
    return lignes;
}

std::string texteLignes(const std::vector<LignePie>& lignes) {
    std::string texte;
    for (const LignePie& l : lignes) texte += l.libelle + "\t" + texteNombre(l.valeur) + "\r\n";
    return texte;
}

}  // namespace rirazuz
