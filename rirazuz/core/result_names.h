// The names of the files that the viewer looks for in a corpus folder and
// in its results folder "&&_0/". Names compare without regard to case; each
// is spelt here once, as its writer spells it; those that the run protocol
// names are taken from it.
#pragma once

#include "stages/common/protocol.h"

#include <string_view>

namespace rirazuz::noms {

inline constexpr std::string_view kDossierResultats = "&&_0/";

// Results folder, followed by the treatment identifier.
inline constexpr std::string_view kProfils = "C2_PROFp.";
inline constexpr std::string_view kAntiProfils = "C2_ANTIP.";
inline constexpr std::string_view kTableUce = "C2_TUCE.";
inline constexpr std::string_view kCles = "C2_CATG.";
inline constexpr std::string_view kDictionnaireClasses = "C2_DICB.";
inline constexpr std::string_view kDendrogramme = "C_Dendro.";
inline constexpr std::string_view kAfc = tvr::protocol::results::kAfcListing;
inline constexpr std::string_view kUce = "D1_UCE.";
inline constexpr std::string_view kUciClasses = "D1_let.";
inline constexpr std::string_view kSegments = "D2_SR.";
inline constexpr std::string_view kCah = "D3_CAHa.";

// Results folder, without identifier.
inline constexpr std::string_view kSegmentsTexte = "D2_SR";
inline constexpr std::string_view kListeFormes = "formes.txt";
inline constexpr std::string_view kListeVariables = "variables.txt";

// Corpus folder.
inline constexpr std::string_view kDictionnaire = tvr::protocol::results::kDictionary;
inline constexpr std::string_view kDictionnaireReduit = tvr::protocol::results::kReducedDictionary;
inline constexpr std::string_view kListeCles = tvr::protocol::results::kKeyList;
inline constexpr std::string_view kRapport = tvr::protocol::results::kReport;
inline constexpr std::string_view kArchive = "Archive";
inline constexpr std::string_view kArchiveGraphique = "Archive graphique.doc";  // in kArchive

}  // namespace rirazuz::noms
