// The descending classification trees of a treatment, read from its text
// dendrogram "C_Dendro." + identifier, and their two layouts: horizontal
// (the classes as rows, the root at the right) and vertical (the classes in
// a row at the bottom, the root at the top). Qt-free: the windows paint
// what these layouts compute.
#pragma once

#include "class_profiles.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rirazuz {

// The line tables of one tree of the text dendrogram.
struct ArbreCDH {
    // A class line: " Classe " + number (2) + " (" + count (4) + "uce) " (21
    // characters); any other line: three blanks and the line's lead.
    std::vector<std::string> lignes;
    std::vector<int> tiges;     // length of the line's stem in characters, 0 without stem
    std::vector<int> colonnes;  // column of the line's "+" minus 1
    std::vector<bool> classe;   // the line is a class (leaf) line
    std::vector<std::string> dessins;  // the lines as the file holds them
    // Per line: the line without "+" that stands before it in the file,
    // keeping two joins of one column apart (empty for none).
    std::vector<std::string> separations;

    int n() const { return static_cast<int>(lignes.size()); }
    // The class number of a class line; 0 when the line names none.
    int numeroClasse(int i) const;
};

// The trees of a text dendrogram (file bytes), in file order: each begins
// after a line holding " Classification Descendante Hiérarchique" and runs
// to the first empty line. A file without that title holds no tree.
std::vector<ArbreCDH> LireArbresCDH(std::string_view bytes);

// One line of a tree: the parsing of a single text line.
void lireLigneArbre(std::string_view ligne, ArbreCDH& arbre);

// The joins of a tree, each the rows that hang from it in row order (two,
// or more where nodes stand at one height), in the order of their first
// row; and the root join (an index into `groupes`, -1 without root).
struct Jointures {
    std::vector<std::vector<int>> groupes;
    int racine = -1;
};
Jointures trouverJointures(const ArbreCDH& arbre);

// ------------------------------------------------------------ horizontal

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int largeur = 0;
    int hauteur = 0;
    bool operator==(const Rect&) const = default;
};

struct RangeeH {
    int y = 0;             // the row's line
    int xTige = 0;         // start of the stem
    int longueurTige = 0;  // 0: no stem
    bool classe = false;   // a class label is written at (0, y - 10 s)
    int numeroClasse = 0;
    std::string texte;     // the label (the line's text of `lignes`)
    bool point = false;    // a dot on the inner node at (xTige, y)
};

struct TraitVertical {
    int x = 0;
    int y1 = 0;
    int y2 = 0;
};

struct ArbreHorizontal {
    int origine = 0;
    Point titre;                       // "1ère classification descendante" ...
    std::vector<RangeeH> rangees;
    std::vector<TraitVertical> jointures;
    std::optional<Point> racine;       // R
    int axeY = 0;                      // the 0 % - 100 % axis
};

struct DispositionHorizontale {
    int s = 1;  // 1 on the screen, 4 on the printer
    int largeurImage = 730;
    int hauteurImage = 0;
    int gaucheImage = 60;
    int hautImage = 0;
    int decalageArbre2 = 0;
    int yRacine = 0;
    std::vector<ArbreHorizontal> arbres;  // one, or two for a double treatment
};

// Lays out the first tree (and the second for a double treatment; an
// absent second tree gives only its title and axis).
DispositionHorizontale disposerHorizontal(const std::vector<ArbreCDH>& arbres, bool deux, int s = 1);

// The share of classified u.c.e. drawn at the root: 100 uceClassees /
// totalUce; nullopt when either is not a positive whole number.
std::optional<double> partClassees(const std::string& uceClassees, const std::string& totalUce);

// -------------------------------------------------------------- vertical

struct ClasseVerticale {
    int classe = 0;
    int arbre = 1;
    int x = 0;           // the line's x
    int y = 0;           // the line's y (150 - 21)
    bool cercle = false; // the class line has a stem: a circle (x - 25, y) - (x + 25, y + 50)
    Point libelle;       // " Classe" at (x - 25, y + 50), the number at (x + 25, y + 50)
    int taillePolice = 7;  // 8 for the first class of a tree
    Rect panneauFormes;  // "Pf"
    Rect panneauKhi2;    // "Pk"
    Rect panneauEff;     // "Pe"
    Rect etiquette;      // "L" + t + k, over the circle
    int gaucheBoite = 0; // in the scroll box
    int largeurBoite = 100;
};

struct LigneVerticale {
    int x = 0;
    int y = 0;
    int tige = 0;       // the stem goes up from (x, y) to (x, y - tige)
    bool noeud = false; // a dot at (x, y)
};

struct TraitHorizontal {
    int x1 = 0;
    int x2 = 0;
    int y = 0;
};

struct ArbreVertical {
    int arbre = 1;
    int pas = 100;
    int A = 75;
    std::vector<LigneVerticale> lignes;
    std::vector<ClasseVerticale> classes;
    std::vector<TraitHorizontal> jointures;
    std::optional<Point> racine;  // R
};

struct DispositionVerticale {
    int classifications = 1;  // 1, 2 or 3
    int pas = 100;
    int W = 0;
    int largeurImage = 0;
    int largeurFenetre = 0;
    std::vector<ArbreVertical> arbres;  // in drawing order
};

// The x of each line of a tree: (i + a_i + 1) pas + A, a_i the adjacent
// class-line pairs up to i.
std::vector<int> abscissesVerticales(const ArbreCDH& arbre, int pas, int A);

// Lays out the vertical presentation: mode 1 the first tree, 2 the second,
// 3 both side by side. A second tree that is missing (a simple treatment)
// is not drawn; each tree is drawn with its own line count.
DispositionVerticale disposerVertical(const std::vector<ArbreCDH>& arbres, int classifications);

// The part of the root bar (vertical layout): from R.x - p/2 to R.x + p/2,
// y from R.y - 40 to R.y - 17.
Rect barreRacineVerticale(Point racine, double p);

// ----------------------------------------------------------- class boxes

// Sorts a class's forms by decreasing khi2 as the drawing does (an exchange
// of every pair, so that ties keep that sort's order).
void trierParKhi2Decroissant(std::vector<M>& formes);

// The line of a form in a class box: on the first tree characters 2 to 19
// of the form, characters 2 to 5 of the khi2, a blank and the count; on the
// second tree the whole form and khi2.
std::string ligneBoite(const M& m, int arbre);

// The height of a box of `lignes` lines: 29 + 15 per line.
inline int hauteurBoite(int lignes) { return 29 + 15 * lignes; }

// The whole number a text holds (leading blanks allowed); 0 when none.
long long valeurEntiere(std::string_view texte);

}  // namespace rirazuz
