// The texts of the launch confirmation that depend on the plan.
#pragma once

#include <string>
#include <string_view>

// The kind of analysis and its identifier as the confirmation shows them:
// for a classification ("d" or "s") "Traitement     :" and the first three
// characters of the identifier joined by "." (121 is shown 1.2.1, 12 as
// "1.2."); for a cross-sort "Croisement     :" and the identifier whole.
struct TexteTraitement {
    std::string libelle;
    std::string valeur;
};
TexteTraitement IndicTraitement(std::string_view codeTraitement, std::string_view c12);
