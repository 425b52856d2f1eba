// The figures of the pie charts of a treatment: the u.c.e. of every class,
// and for every starred word ("modalité", such as *sexe_1 of the variable
// sexe) its count in every class, outside the classes, and the initial units
// of the whole text that carry it. Read from the profile report "C2_PROFp.",
// the words x classes table "C2_DICB." and the unit file "D1_let.".
//
// The texts are the files' own bytes (Windows-1252).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TraitementOuvert;

namespace rirazuz {

// The charts refuse more classes than this, the loader included: one
// limit for both, checked before any table is read.
inline constexpr int kMaxClassesGraphiques = 24;
// The pie of a variable over the whole text holds at most this many
// modalities (one more slice for the unmarked units); a class pie 24.
inline constexpr int kMaxModalitesTexte = 23;
inline constexpr int kMaxModalitesClasse = 24;

struct Modalite {
    std::string nom;         // the starred word ("*sexe_1"), without its padding
    int effectif = 0;        // total count
    int nbUciAvec = 0;       // lines of "D1_let." that carry it
    int nbUciSans = 0;       // lines that do not
    // Its count in class 1..n (index 0..n-1), then at index n the count in
    // the u.c.e. outside every class (never below 0).
    std::vector<int> effectifsClasses;

    int horsClasses() const { return effectifsClasses.empty() ? 0 : effectifsClasses.back(); }
};

struct Variable {
    std::string nom;        // "sexe"
    bool multiple = false;  // some unit carries two or more of its modalities
};

struct DonneesGraphiques {
    int nbClasses = 0;
    int nbUce = 0;          // every u.c.e. of the corpus
    int nbUceClassees = 0;  // from the profile report
    // u.c.e. of class 1..n (index 0..n-1), then at index n those outside
    // the classes.
    std::vector<int> uceParClasse;
    int nbLignesLet = 0;  // lines of "D1_let."
    std::vector<Modalite> modalites;       // in the order of "C2_DICB."
    std::vector<Variable> listeVariables;  // in the order of their first modality
    std::uint32_t dateProfils = 0;         // packed date of the profile report, 0 when unknown

    int nbModalites() const { return static_cast<int>(modalites.size()); }
    int nbVariables() const { return static_cast<int>(listeVariables.size()); }
    int horsClasses() const { return uceParClasse.empty() ? 0 : uceParClasse.back(); }
    const Variable* variable(std::string_view nom) const;
};

// The variable of a starred word: what stands between the star and the
// first "_" ("*sexe_1" gives "sexe"); the whole word after the star when it
// has no "_".
std::string nomVariable(std::string_view modalite);

// What went wrong in a load: the text to show and the file it concerns.
struct ErreurGraphiques {
    enum Genre { Fichier, TropDeClasses } genre = Fichier;
    std::string texte;    // UTF-8
    std::string fichier;  // the path, empty for TropDeClasses
};

struct ChargementGraphiques {
    std::optional<DonneesGraphiques> donnees;
    std::optional<ErreurGraphiques> erreur;
};

// The load from the three files' contents (bytes, CR LF or LF). `nbUce` is
// the treatment's total. `progression` (optional) follows the reading of
// the class blocks: offset reached, size of the profile report.
ChargementGraphiques lireDonneesGraphiques(std::string_view profils, std::string_view dicb,
                                           std::string_view let, int nbUce,
                                           const std::function<void(std::int64_t, std::int64_t)>& progression = {});

// The whole load from the open treatment's results folder; every file is
// tested, and a missing or unreadable one is an error naming it.
ChargementGraphiques ChargerGraphiques(const TraitementOuvert& t,
                                       const std::function<void(std::int64_t, std::int64_t)>& progression = {});

}  // namespace rirazuz
