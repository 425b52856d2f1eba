// The data of the factor map of an open treatment, read from the
// correspondence-analysis listing "C3_AFC." + identifier and from the class
// profile file: one point per row of the analysed table (analysed forms,
// supplementary forms, starred words), one record per column (class), one
// per factor, and the extremes of the points per axis.
//
// The listing is read by its structure, as the stage writes it: the data
// table after "Sortie du tableau des donnees :", the counts after the weight
// control ("Nombre de lignes analysees"), the eigenvalue table between its
// frames of asterisks, the number of factors kept (" Les   q premiers
// facteurs"), and the six tables " Tableau des ..." found by their titles.
// Nothing depends on the length of the title, on the optional block of the
// starred profiles, on the number of classes (rows of more than twelve
// classes go on over further lines) or on the number of factors written.
//
// A listing is refused only where a figure that the maps show is not a
// figure: the points' values, the eigenvalues of the factors kept, the
// points' counts in the treatment's classes. The values of the columns,
// the eigenvalues of the other factors and the counts of other columns are
// kept as 0 where they do not read (asterisks of a figure too wide for its
// field); the quality at the end of a row of cosines is not read.
//
// Every number is read with "." as decimal separator; nothing global is
// changed. Texts stay as the file's bytes (Windows-1252).
#pragma once

#include "class_profiles.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rirazuz {

enum class StatutForme { Analyse, Supplementaire, Etoile };
// "analysé", "supplémentaire", "étoilé" (UTF-8).
const char* texteStatut(StatutForme s);

// One point of the map (a row of the listing).
struct FormeAfc {
    // 19 characters for a starred word (its first is "*"); for any other
    // form its first 16 characters followed by two blanks.
    std::string libelle;
    std::string ligne;  // the row's whole 19-character label in the listing ("A9_construction+   ")
    int numero = 0;     // position in DonneesAfc::listeFormes, from 0
    // Class of the form: 1 to 62 from its class code ("A".."Z", "a".."z",
    // "0".."9"), 0 without class ("Z", see categorieDeCode), -1 for a
    // starred word.
    int categorie = 0;
    StatutForme statut = StatutForme::Analyse;
    std::vector<int> effectifs;        // count in each class, entry c - 1 for class c (nbClasses)
    std::vector<float> coordonnees;    // per axis (nbAxes)
    std::vector<float> correlations;   // per axis, signed
    std::vector<float> contributions;  // per axis, with the sign of the coordinate
    float khi2 = 0;                    // from the profile file, 0 when none
};

// One column of the analysed table.
struct ClasseAfc {
    std::string libelle;  // "#01"
    int classe = 0;       // the class number that the label names (1 for "#01"), 0 when unreadable
    std::vector<float> coordonnees, correlations, contributions;  // per axis
};

struct ValeurPropre {
    float valeur = 0;       // eigenvalue
    float pourcentage = 0;  // share of inertia, in per cent
};

struct DonneesAfc {
    int nbClasses = 0;          // classes of the open treatment (the caller's)
    int nbLignesAnalysees = 0;  // rows analysed, after the weight control
    int nbFormes = 0;           // rows (points), after the weight control
    int nbColonnes = 0;         // columns (classes) after the weight control
    int nbAxes = 0;             // factors written in the tables (at most 6)

    std::vector<FormeAfc> listeFormes;        // nbFormes points, in listing order
    std::vector<ClasseAfc> classesAfc;        // nbColonnes columns
    std::vector<ValeurPropre> valeursPropres;  // the rows of the eigenvalue table (at most nbColonnes - 1)

    // Largest and smallest value of the points per axis; both start at 0,
    // so the largest is never below 0 and the smallest never above 0. For
    // the contributions only the analysed forms count.
    std::vector<float> maxCoordonnees, minCoordonnees;
    std::vector<float> maxCorrelations, minCorrelations;
    std::vector<float> maxContributions, minContributions;
};

enum class EtatAfc {
    Ok,
    Absent,        // the listing cannot be opened
    SansFacteurs,  // the stage stopped before the factors (fewer than three columns left): counts and points only
    // Not the listing the stage writes: empty, without its counts line, cut
    // short (no line end at its end, a table missing or short of rows), a
    // value that is not a number, rows that do not match from one table to
    // the next. `erreur` says where.
    Illisible,
};

struct LectureAfc {
    EtatAfc etat = EtatAfc::Ok;
    DonneesAfc donnees;  // what was read before any failure
    std::string erreur;  // UTF-8, empty unless Illisible: "ligne 974 : ..." or what the file lacks
};

// Reads the listing `fichier` (found ignoring case) for a treatment of
// `nbClasses` classes.
LectureAfc LireAfc(const std::string& fichier, int nbClasses);
// The same on the listing's bytes.
LectureAfc LireAfcTexte(std::string_view octets, int nbClasses);

// The class of a class code: "A".."Z" 1..26, "a".."z" 27..52, "0".."9"
// 53..62. The stage writes "Z" for a form without class; "Z" therefore
// means no class (0) unless the treatment has 26 classes or more.
int categorieDeCode(char code, int nbClasses);

// Sets `khi2` of every point from the class profiles: the khi2 of the
// first form, in file order (class by class), whose first 16 characters
// equal the point's. A starred word keeps 0.
void ChargerKhi2Afc(DonneesAfc& donnees, const ClassesProfil& profils);

// A real number of a fixed field, blanks around it allowed, "." as the
// decimal separator; nullopt for anything else (stars of an overflowed
// field included).
std::optional<float> lireReel(std::string_view champ);

}  // namespace rirazuz
