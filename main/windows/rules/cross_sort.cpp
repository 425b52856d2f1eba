/*
 * Reads the fixed-column list of forms, groups the starred forms into variables, and prepares a
 * cross sort on one chosen element. AnalyserA3Tri yields both lists in file order and again by
 * falling count; FiltrerFormes and LigneRecherche then work on what is displayed. ErreurElement
 * and ErreurVariable return a message when a choice is refused and nothing when it passes. The
 * choice can then be appended to a list file and set in the plan.
 */
#include "cross_sort.h"

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace {

constexpr std::size_t kLargeurForme = 20;

std::string colonnes(std::string_view ligne, std::size_t debut, std::size_t largeur) {
    // substr throws when the start lies beyond the end, so a short line gives an empty field
    // instead.
    if (debut >= ligne.size()) return {};
    return std::string(ligne.substr(debut, largeur));
}

std::string_view sansBlancs(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

// from_chars does not skip leading blanks, hence the trim. An empty, non-numeric or overflowing
// field counts as 0.
int entier(std::string_view champ) {
    champ = sansBlancs(champ);
    int valeur = 0;
    const auto [fin, erreur] = std::from_chars(champ.data(), champ.data() + champ.size(), valeur);
    return erreur == std::errc() ? valeur : 0;
}

}  // namespace

// The name runs up to the first underscore, which is kept: "*SEXE_1" and "*SEXE_2" both give
// "*SEXE_". Without an underscore the whole text, padding included, gets one at its end.
std::string NomVariable(std::string_view forme) {
    const std::size_t souligne = forme.find('_');
    if (souligne == std::string_view::npos) return std::string(forme) + "_";
    return std::string(forme.substr(0, souligne)) + "_";
}

std::vector<EntreeTri> ParEffectif(const std::vector<EntreeTri>& liste) {
    // Each entry goes before the first one placed whose count is not greater:
    // a stable sort of the reversed list.
    std::vector<EntreeTri> triee(liste.rbegin(), liste.rend());
    // Equal counts therefore come out in the reverse of their list order: A 3, B 5, C 3 becomes B
    // 5, C 3, A 3.
    std::stable_sort(triee.begin(), triee.end(),
                     [](const EntreeTri& a, const EntreeTri& b) { return a.effectif > b.effectif; });
    return triee;
}

ListesTri AnalyserA3Tri(std::string_view contenu) {
    ListesTri l;
    while (!contenu.empty()) {
        const std::size_t fin = contenu.find('\n');
        std::string_view ligne = contenu.substr(0, fin);
        contenu.remove_prefix(fin == std::string_view::npos ? contenu.size() : fin + 1);
        if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
        if (ligne.empty()) continue;

        EntreeTri e;
        e.forme = colonnes(ligne, 0, kLargeurForme);
        // Padding to the full width gives forms of short lines the same shape as the others, so
        // equal forms compare equal.
        e.forme.resize(kLargeurForme, ' ');
        e.effectif = entier(colonnes(ligne, 20, 4));
        e.numero = colonnes(ligne, 24, 4);
        e.typeCle = colonnes(ligne, 28, std::string_view::npos);
        l.formes.push_back(e);

        // Only starred forms feed the variables; the others stop here, already stored in the list
        // of forms.
        if (e.forme.front() != '*') continue;
        const std::string nom = NomVariable(e.forme);
        auto variable = std::find_if(l.variables.begin(), l.variables.end(),
                                     [&](const EntreeTri& v) { return v.forme == nom; });
        if (variable != l.variables.end()) {
            // A variable's count is the sum over its forms: "*SEXE_1" with 12 and "*SEXE_2" with 8
            // give 20.
            variable->effectif += e.effectif;
        } else {
            // The number and key type of a variable are those of its first form in the file.
            EntreeTri v = e;
            v.forme = nom;
            l.variables.push_back(std::move(v));
        }
    }
    l.formesEffectif = ParEffectif(l.formes);
    l.variablesEffectif = ParEffectif(l.variables);
    return l;
}

std::optional<ListesTri> LireA3Tri(const std::string& chemin, std::string* raison) {
    const fsx::FileRead lu = fsx::read_file(chemin);
    if (!lu.ok()) {
        if (raison && lu.unreadable()) *raison = fsx::read_fault_reason(lu);
        return std::nullopt;
    }
    return AnalyserA3Tri(lu.bytes);
}

// The result holds pointers into `liste`, which must outlive it and must not be resized or
// reordered meanwhile. An empty choice shows nothing, while kToutesLesFormes shows the whole list.
FormesMontrees FiltrerFormes(const std::vector<EntreeTri>& liste, std::string_view variableChoisie) {
    FormesMontrees m;
    if (variableChoisie == kToutesLesFormes || variableChoisie.empty()) {
        if (variableChoisie == kToutesLesFormes) {
            for (const EntreeTri& e : liste) m.entrees.push_back(&e);
        }
        return m;
    }
    for (const EntreeTri& e : liste) {
        // The text may match anywhere in the form, not only at its start.
        if (e.forme.find(variableChoisie) != std::string::npos) m.entrees.push_back(&e);
    }
    // With no match the label keeps its default, as it does for the whole list.
    if (!m.entrees.empty()) m.libelle = FormesMontrees::Modalites;
    return m;
}

// Gives the first row not less than `texte` in byte order, which supposes ascending cells, or the
// last row when all are smaller. In "a", "c", "e" the text "b" gives 1 and "z" gives 2. An empty
// list also gives 0, so the caller cannot take 0 as proof of a row.
int LigneRecherche(const std::vector<std::string>& cellules, const std::string& texte) {
    if (cellules.empty()) return 0;
    const int derniere = static_cast<int>(cellules.size()) - 1;
    int ligne = 0;
    if (!(cellules[0] > texte)) {
        while (cellules[ligne] < texte && ligne != derniere) ++ligne;
    }
    // An empty last cell is not a result: the search falls back to row 1.
    if (ligne == derniere && cellules[ligne].empty() && derniere >= 1) ligne = 1;
    return ligne;
}

std::optional<std::string> ErreurElement(std::string_view element) {
    if (element.empty() || element == kToutesLesFormes || element == "Variables" || element == "Formes") {
        return std::string("Vous n'avez pas sélectionné de forme ou de variable");
    }
    // The identifier becomes the suffix of result files and of a file that
    // the end of a run deletes: it must stay a plain part of a file name.
    const bool controle = std::any_of(element.begin(), element.end(), [](char c) {
        // Where char is signed, accented Windows-1252 letters are negative and would pass for
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
    if (controle || element.find('/') != std::string_view::npos ||
        element.find('\\') != std::string_view::npos || element.find("..") != std::string_view::npos) {
        return std::string(
            "Cette forme ou cette variable ne peut pas servir au tri-croisé : elle contient « / », « \\ », "
            "« .. » ou un caractère de contrôle, qui ne peuvent pas entrer dans un nom de fichier de "
            "résultats");
    }
    return std::nullopt;
}

std::optional<std::string> ErreurVariable(const ListesTri& listes, std::string_view variable) {
    // A set, so that a form listed several times counts as one modality.
    std::set<std::string> modalites;
    for (const EntreeTri& e : listes.formes)
        if (e.forme.front() == '*' && NomVariable(e.forme) == variable) modalites.insert(e.forme);
    // No modality at all also passes, which is the case when `variable` is an ordinary form.
    if (modalites.size() != 1) return std::nullopt;
    const std::string modalite = cp1252::to_utf8(std::string(sansBlancs(*modalites.begin())));
    return "La variable " + cp1252::to_utf8(std::string(variable)) +
           " n'a qu'une modalité parmi les textes du corpus (" + modalite +
           ") : un tri-croisé sur elle ne donnerait qu'une classe. Choisissez une variable qui a au moins deux "
           "modalités.";
}

std::string IdentifiantCroisement(std::string_view element) {
    std::string id(element);
    // A star cannot stand in a Windows file name, so "*SEXE_" becomes "$SEXE_".
    if (!id.empty() && id.front() == '*') id.front() = '$';
    return id;
}

// Adds one line at the end of the list without looking for an earlier identical one; the result is
// that of the append.
bool AjouterCroisement(const std::string& fichierListe, std::string_view element) {
    return fsx::append_file(fichierListe, IdentifiantCroisement(element) + "\r\n");
}

// Overwrites only the fields below, so the rest of the plan, its corpus included, stays as the
// caller set it.
void PlanTriCroise(PlanAnalyse& p, bool complet, const std::string& element) {
    // Whole strings, not literals: GCC 12 sees a false overlap (-Wrestrict)
    // in the assignment of a short literal to a field once inlined.
    using namespace std::string_literals;
    p.EtapeA = 0;
    p.EtapeB = 0;
    p.EtapeC = 1;
    // `complet` decides this step alone; the D settings below are filled in either way.
    p.EtapeD = complet ? 1 : 0;
    p.OperationC1 = 1;
    p.OperationC2 = 1;
    p.OperationC3 = 0;
    p.OperationD1 = 1;
    p.OperationD2 = 1;
    p.OperationD3 = 1;
    p.OperationD4 = 0;
    p.OperationD5 = 0;
    p.C11 = 1;
    // The element goes in as chosen, with its star, unlike the identifier written to the list
    // file.
    p.C12 = element;
    p.C21 = "0"s;
    p.C22 = 2;
    p.C31 = 0;
    p.C32 = 0;
    p.C33 = 1;
    p.C34 = 1;
    p.C35 = 1;
    p.C36 = 2;
    p.D11 = "0"s;
    p.D12 = 2;
    p.D13 = 2;
    p.D21 = 0;
    p.D31 = 5;
    p.D32 = "a"s;
    p.D33 = 2;
    p.D41 = 1;
    p.D42 = "-2"s;
    p.OptionD4 = 1;
    p.D51 = "0"s;
    p.D52 = "0"s;
}
