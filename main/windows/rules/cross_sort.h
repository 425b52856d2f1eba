// The rules of the cross-sort set-up: the entries of the sorted dictionary
// "A3_Tri" and the lists built from it, the filter of the forms grid, the
// search in it, the check of the chosen item, the lists of requested
// cross-sorts "&&_0/formes.txt" and "&&_0/variables.txt" and the plan values
// of a cross-sort.
//
// Qt-free. Texts are the bytes of the files (Windows-1252).
#pragma once

#include "plan/plan.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of "A3_Tri", or one starred variable.
struct EntreeTri {
    std::string forme;    // the 20 characters of columns 1-20; for a variable its name
    int effectif = 0;     // columns 21-24; for a variable the sum over its modalities
    std::string numero;   // columns 25-28 as read
    std::string typeCle;  // columns 29-34 as read
};

// The four lists of the window.
struct ListesTri {
    std::vector<EntreeTri> formes;             // in the file's order
    std::vector<EntreeTri> formesEffectif;     // by decreasing count
    std::vector<EntreeTri> variables;          // in the order of their first modality
    std::vector<EntreeTri> variablesEffectif;  // by decreasing count
};

// The variable of a starred form: its text up to its first "_", then "_";
// a text without "_" gives its whole 20 characters (trailing blanks
// included) followed by "_".
std::string NomVariable(std::string_view forme);

// Entries by decreasing count; equal counts in the reverse of their order
// in `liste`.
std::vector<EntreeTri> ParEffectif(const std::vector<EntreeTri>& liste);

// The lists built from the text of "A3_Tri" (lines ended by LF or CR LF).
ListesTri AnalyserA3Tri(std::string_view contenu);

// Reads the file; nothing when it cannot be read, with in `raison` (when
// given) why a file that is there cannot be read.
std::optional<ListesTri> LireA3Tri(const std::string& chemin, std::string* raison = nullptr);

// Texts of the variables grid and of the forms grid (first cells).
inline constexpr const char* kToutesLesFormes = "Toutes les formes";

// What the forms grid shows for the variable chosen: the entries shown and
// the text of the label over the grid. The label names the variable only
// over its modalities: a choice that lists nothing (the title row, an empty
// row) shows "Liste des formes" with no variable, never the caption of an
// earlier choice over an empty grid.
struct FormesMontrees {
    enum Libelle { ListeDesFormes, Modalites };
    std::vector<const EntreeTri*> entrees;
    Libelle libelle = ListeDesFormes;
};
FormesMontrees FiltrerFormes(const std::vector<EntreeTri>& liste, std::string_view variableChoisie);

// The row that the search reaches for `texte` (trimmed by the caller) in a
// grid whose trimmed first cells are `cellules` (row 0 the title row).
// Texts compare on their byte values.
int LigneRecherche(const std::vector<std::string>& cellules, const std::string& texte);

// Why the chosen item cannot be a cross-sort, or nothing when it can: no
// choice at all (a title row, "Toutes les formes", an empty row), or an
// item that cannot become a part of file names (it holds "/", "\", ".." or
// a control character). French messages.
std::optional<std::string> ErreurElement(std::string_view element);

// Why the variable `variable` (as the variables grid names it) cannot define
// the classes of a cross-sort, or nothing when it can: it has one modality
// alone among the texts, which would make one class. French message.
std::optional<std::string> ErreurVariable(const ListesTri& listes, std::string_view variable);

// The identifier of a cross-sort as its list file and its result files
// name it: a leading "*" written "$".
std::string IdentifiantCroisement(std::string_view element);

// Appends the identifier line of `element` to a list of requested
// cross-sorts (creating the file); false when it cannot be opened.
bool AjouterCroisement(const std::string& fichierListe, std::string_view element);

// The plan of a cross-sort on `element`: steps C (and D for the complete
// variant), the standard values of C21 to D52; the operations and
// parameters of steps A and B and the table flags keep their values.
void PlanTriCroise(PlanAnalyse& plan, bool complet, const std::string& element);
