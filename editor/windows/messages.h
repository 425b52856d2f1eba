// The texts of the editor's windows that more than one place shows.
#pragma once

namespace redigel::texts {

inline constexpr const char* kTitre = "Redigel";
inline constexpr const char* kSansTitre = "Sans Titre.txt";
inline constexpr const char* kSaveChanges = "Sauvegarder les modifications?";
inline constexpr const char* kConfirmation = "Confirmation";
inline constexpr const char* kNumberBetween = "Le nombre doit être compris entre 1 et 1638.";
inline constexpr const char* kBoiteDeMessage = "Boîte de message";
inline constexpr const char* kPasDOccurrence = "Il n'y a pas d'occurrence suivante";
inline constexpr const char* kModifie = "Modifié";

}  // namespace redigel::texts
