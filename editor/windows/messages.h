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
// A check without error, said by the message of "Vérification des
// données..." and by the box of a check asked on the command line.
inline constexpr const char* kPasDErreur = "Il n'y a pas d'erreur de saisie";
inline constexpr const char* kVerificationDuCorpus = "Vérification du corpus";
// The window of a summary, which is an unnamed document: the summary of an
// analysis from its result files, and that of a run of a report file.
inline constexpr const char* kTitreRapportAnalyse = "Rapport d'analyse";
inline constexpr const char* kTitreResumeAnalyse = "Résumé d'analyse";

}  // namespace redigel::texts
