// The writing shared by the editor's two summaries (of an analysis from its
// result files, of a report file): the fonts, the header of the program,
// the titles and the crossing table, each written into a styled-text sink.
#pragma once

#include "rich_sink.h"

#include <string>
#include <string_view>
#include <vector>

namespace redigel::resume {

inline constexpr const char* kTimes = "Times New Roman";
inline constexpr const char* kCourier = "Courier New";
inline constexpr const char* kArial = "Arial";

// Inserts file bytes (Windows-1252).
void octets(RichSink& s, std::string_view texte);

// What tells the two headers apart: the text before the name, the size of
// the name, whether a thin blank line precedes the small lines, and what
// the summary was made from.
struct EnTete {
    const char* avantNom;
    double tailleNom;
    bool ligneFine;
    const char* source;
};

// The header in blue: the program's name and what the summary is.
void enTete(RichSink& s, const EnTete& e);

// A section title: centred, in 14 points.
void titreSection(RichSink& s, const std::string& texte, Couleur couleur = Couleur::Bleu);

// Back to the running text: left-aligned, black, in the given size.
void texteCourant(RichSink& s, double taille = 10);

// A class's title "DANS LA CLASSE N° k" after the given text, all centred
// and underlined.
void titreClasse(RichSink& s, int classe, Couleur couleur, const char* avant = "");

// A thin blank line in 3 points, then back to 10 points.
void ligneFine(RichSink& s, const std::string& texte);

// A chi-square in red bold after two tabs.
void khi2Rouge(RichSink& s, std::string_view khi2);

// A repeated segment: its frequency in bold in the given colour, then the
// segment in black.
void ligneSegment(RichSink& s, Couleur couleur, std::string_view frequence, std::string_view segment);

// A crossing table of two classifications, as texts of the files.
struct TableCroisement {
    struct Ligne {
        std::string classe;
        std::vector<std::string> cellules;
        std::size_t diagonale;  // the column in red; past the end for none
        std::string poids;
        bool poidsPresent = true;
    };
    std::vector<std::string> classesColonnes;
    std::vector<Ligne> lignes;
    std::size_t milieu = 0;        // the row that carries the label of the first classification
    std::string marqueMilieu;      // that label
    std::string retrait;           // in front of each row's class
    std::vector<std::string> poidsColonnes;
    bool khi2 = false;             // a table of chi-squares: no total
    std::string total;             // the classified units, after the weights
};

// The head row, the rows and the row of weights, up to the mark after the
// weights (the dashes of a chi-square table, or the total in red).
void ecrireTableCroisement(RichSink& s, const TableCroisement& t);

}  // namespace redigel::resume
