// The tables of the significant presences and absences of each class, read
// from the class profile file "C2_PROFp." + identifier and the anti-profile
// file "C2_ANTIP." + identifier, with the category labels of the key list
// "Tvr_cle" and the exchange sort of their columns.
//
// Texts are file bytes (Windows-1252). A class block is found by the class
// number of its title line (" Classe n°" and the number in columns 11-13),
// never by counting blocks: a class that was not kept has no block.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rirazuz {

// One row of a class table: the six cell texts (form, khi2, u.c.e. of the
// class, classified u.c.e., percentage, category).
using LigneTable = std::array<std::string, 6>;

// The title row of the presences view and of the absences view.
LigneTable titresPresences();
LigneTable titresAbsences();

struct TableClasse {
    int numero = 0;           // columns 11-13 of the title line
    std::string effectif;     // the class's u.c.e. count, whole (no point)
    std::string pourcentage;  // columns 51-57 of the count line, as they are
    std::vector<LigneTable> lignes;  // file order; the category cell holds the key letter
};

struct RapportClasses {
    int nombreClasses = 0;    // line 4 of the profile file: the highest class number
    std::string uceClassees;  // line 5: the number of classified u.c.e., whole
    std::vector<TableClasse> classes;  // file order

    const TableClasse* classe(int numero) const;
};

// Reads "C2_PROFp." or "C2_ANTIP." (the anti-profile file has no head
// lines: nombreClasses is then the highest class number met). nullopt when
// the file cannot be read.
std::optional<RapportClasses> lireRapportClasses(const std::string& chemin);

// The classes of `classes` (those the profiles describe) that have no
// block in `r`: the stage writes an anti-profile block for each, so that a
// file cut at a line end lacks its last classes. "classe 5 absente", or
// empty.
std::string classesAbsentes(const RapportClasses& r, const std::vector<int>& classes);

// The anti-profile file as the stage writes it: each class block with its
// eight head lines and its rows (their figures, by increasing form
// number), nothing but blank and dash lines between the blocks. The first
// fault in a few French words ("ligne 12 : ligne hors d'un bloc de
// classe"), or empty. A row removed cannot be seen.
std::string defautAntiProfils(std::string_view octets);

// The cells of one row of the file (68 columns, see the profile layout):
// the blanks of each number are doubled so that the figures stay aligned.
// The form cell holds the file's 18 columns: a longer form is cut there.
inline constexpr std::size_t kLargeurForme = 18;
LigneTable cellulesLigne(std::string_view ligne);
std::string doublerBlancs(std::string_view texte);

// The key list "Tvr_cle": key letter and the label shown in the class
// tables (from column 5 up to the first "(").
struct CleTable {
    char lettre = ' ';
    std::string libelle;
};
// nullopt when the file cannot be read. Reading stops at a line beginning
// with "$" or at the end of the file.
std::optional<std::vector<CleTable>> lireClesCategories(const std::string& chemin);

// Labels the category cells: a starred word (blank key, form beginning
// with "*") becomes " Mots étoilés"; a key found in the list takes its
// label; any other keeps its letter. Without a list only starred words are
// labelled.
void etiqueterCategories(std::vector<LigneTable>& lignes, const std::vector<CleTable>* cles);

// The exchange sort of a column: byte order (unsigned), a prefix first.
// Every pair of rows (i, j) is exchanged when cell(i) > cell(j)
// (descending) or cell(i) < cell(j) (ascending).
void trierParEchange(std::vector<LigneTable>& lignes, int colonne, bool descendant);

// The class number of a tab caption ("Classe 3", "Classe  3"); 0 when none.
int numeroOnglet(std::string_view legende);

}  // namespace rirazuz
