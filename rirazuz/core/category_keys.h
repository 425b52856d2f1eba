// The categorical keys of the classes: the counts and signed chi-squares
// of each key (one letter each) per class, read from "C2_CATG." +
// identifier, with the labels of the key list "Tvr_cle"; the cells and the
// sorts of the view that shows them.
//
// "C2_CATG." holds the classes in blocks of at most ten, each block with
// its table of counts and its table of signed chi-squares; the class of a
// column is read from the block's "* Classes *" line, so that every class
// of the treatment is found, whatever the block it lies in.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rirazuz {

struct Cle {
    std::string libelle;  // from "Tvr_cle" (Windows-1252); empty when the list has no line for the key
    char code = ' ';
    std::vector<int> khi2Classes;       // index = class number - 1
    std::vector<int> effectifsClasses;  // index = class number - 1
};

// Reads the keys of "C2_CATG." for `nombreClasses` classes, in the order of
// the first table of counts. nullopt when the file cannot be read.
std::optional<std::vector<Cle>> lireClesClasses(const std::string& chemin, int nombreClasses);

// What the stage always writes of "C2_CATG." (file bytes) and the reader
// needs: each table of counts with its table of chi-squares, both under a
// "* Classes *" line naming the same classes and holding the same keys,
// every class 1 to `nombreClasses` in a block, and the line "Chi2 du
// tableau" after the last block. A few French words on what is wrong
// ("classe 5 absente"), empty when nothing is.
std::string defautTableCles(std::string_view octets, int nombreClasses);

// The first key without a label, nullptr when every key has one: the
// table of a class stops before it.
const Cle* premiereCleSansLibelle(const std::vector<Cle>& cles);

// Gives the keys their labels from "Tvr_cle": the line from its fourth
// character (a blank first), up to a line beginning with "$". False when
// the file cannot be read.
bool nommerCles(std::vector<Cle>& cles, const std::string& cheminTvrCle);

// A number shown in the table: 2 x (8 - its length) blanks, then it.
std::string nombreCle(int valeur);

// The rows of the table of class `classe` (from 1): label, khi2, count; up
// to the first key without a label.
using LigneCle = std::array<std::string, 3>;
std::vector<LigneCle> lignesCles(const std::vector<Cle>& cles, int classe);

// The exchange sort on the integer value of column 1 or 2: every pair of
// rows (a, b) is exchanged when v(a) > v(b) (decreasing) or v(a) < v(b).
void trierCles(std::vector<LigneCle>& lignes, int colonne, bool decroissant);

}  // namespace rirazuz
