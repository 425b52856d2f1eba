// The list of the points beside the factor map: its four orders (label,
// class, class then khi2, class then count), the direction state of each
// sort button, the rows as the sorts write them, and the type-ahead search.
// And the three tables of values (coordinates, correlations, contributions)
// with their column sort and their export as tab-separated text.
#pragma once

#include "factor_map.h"

#include <array>
#include <string>
#include <vector>

namespace rirazuz::carte {

enum class Tri : int { Forme = 0, Classe = 1, Khi2 = 2, Effectif = 3 };

// The five cells of a row of the list: label, class, khi2, count, number.
using LigneListe = std::array<std::string, 5>;
LigneListe ligneListe(const PointCarte& p);

// Byte order of Windows-1252 texts (capitals, then small letters, then
// accented letters).
bool avantOctets(const std::string& a, const std::string& b);

class TriFormes {
public:
    // Every button starts "not built" (state 2).
    explicit TriFormes(const ModeleCarte& m);

    // Runs a sort button: builds its list the first time, then shows it in
    // list order when its state is 0 (state 1 after), else in reverse order
    // (state 0 after). Returns the rows 1..n, in the order shown. The khi2
    // sort shows the rows without a khi2 (starred words, khi2 0) last in
    // both directions; its list keeps them in their place.
    std::vector<int> executer(Tri t);

    // State of a button: 2 not built, 1 list order shown, 0 reverse order.
    int etat(Tri t) const { return etats_[static_cast<int>(t)]; }
    // Whether the button shows its "down" arrow after its last run.
    bool flecheBas(Tri t) const;
    // The list of a button (empty until built).
    const std::vector<int>& liste(Tri t) const { return listes_[static_cast<int>(t)]; }

    // The label sort run until the list shows ascending labels.
    std::vector<int> labelsCroissants();

    // The row (0-based among the n rows) the type-ahead selects for `texte`
    // in rows sorted by ascending label.
    static int rangRecherche(const ModeleCarte& m, const std::vector<int>& lignes, const std::string& texte);

private:
    void construire(Tri t);

    const ModeleCarte& m_;
    std::array<std::vector<int>, 4> listes_;
    std::array<int, 4> etats_{2, 2, 2, 2};
};

// ---------------------------------------------------------------- tables

// The rows of the table of one map: row 0 the headers, then one row per
// point. Columns: label, one per axis, " Classe", one per class count.
std::vector<std::vector<std::string>> tableauCarte(const ModeleCarte& m, Carte k);

// The sort of a table by a column (one direction state for all tables:
// 0 at the opening, 2 after a descending sort, 1 after an ascending one).
// Rows whose first cell is empty are then dropped. False when a cell of a
// numeric column is not a number (the table is left as it was).
bool TrierTableau(std::vector<std::vector<std::string>>& table, int colonne, int& etat);

// The export of a table: every cell followed by a tab, every row by CR LF.
std::string texteExport(const std::vector<std::vector<std::string>>& table);

}  // namespace rirazuz::carte
