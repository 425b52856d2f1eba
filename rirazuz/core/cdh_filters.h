// The sorts and filters of the class boxes of the vertical descending tree:
// a click on a box's header sorts the box by forms, khi2 or count; the three
// filter dialogs choose which forms of the class the box lists (the n forms
// of highest khi2 or count, those above a value, all; or by type of form).
// Qt-free.
#pragma once

#include "class_profiles.h"

#include <optional>
#include <string>
#include <vector>

namespace rirazuz {

enum class CleForme { Forme, Khi2, Effectif, Marque };

// The header sorts of a box list: forms increasing, khi2 and count
// decreasing (an exchange sort over the pairs r <= s).
void trierBoite(std::vector<M>& liste, CleForme cle, bool croissant);

// The filters' sort of the class's master chain: every pair exchanged when
// the first ranks above the second, so that it ends in decreasing order
// (for the type of form: the marked forms first).
void trierChaine(std::vector<M>& chaine, CleForme cle);

enum class Filtre { Khi2, Effectif, Type };

// The choice of a filter dialog: its selected item (0, 1 or 2) and the
// texts of its two combo boxes.
struct ChoixFiltre {
    Filtre filtre = Filtre::Khi2;
    int item = 0;
    std::string nombre;  // ComboBox1: how many forms
    std::string seuil;   // ComboBox2: the threshold
};

// The entered value, checked and with its leading blanks; `texte` is what
// the combo box shows afterwards (also when the check fails).
struct SaisieFiltre {
    bool correcte = false;
    std::string texte;
};

// Checks the value of the selected item: the count of forms (item 0, digits
// and blanks), the khi2 threshold (item 1 of the khi2 filter: digits, "."
// and blanks, completed to two decimals) or the count threshold (item 1 of
// the count filter: digits, "," and blanks). Item 2 and the type filter
// need no value.
SaisieFiltre verifierSaisie(Filtre filtre, int item, const std::string& texte);

// Applies a checked choice: sorts the master chain by the filter's key and
// returns the forms the box lists, in chain order. A value that holds no
// number lists nothing.
std::vector<M> filtrerFormes(std::vector<M>& chaine, const ChoixFiltre& choix);

}  // namespace rirazuz
