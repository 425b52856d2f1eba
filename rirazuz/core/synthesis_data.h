// The data of the synthesis page of an open treatment: the rows of the text
// dendrogram "C_Dendro." + identifier, the integer class percentages, the
// class lines, the places of the tree's rows and joins on the page, and the
// small factor map (class envelopes and axis texts).
//
// Every number is written and read with "." as decimal separator.
#pragma once

#include "afc_data.h"
#include "afc_envelope.h"
#include "class_profiles.h"
#include "treatment.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rirazuz {

// ---------------------------------------------------------------- the dendrogram

// One row of the tree: a leaf (a class) or a join.
struct LigneArbre {
    // The row's text as the page keeps it: its length sets the row's height
    // on the page.
    std::string texte;
    int branche = 0;          // branch length in characters of the dendrogram (0 for the root row)
    int colonneJonction = 0;  // the column where the branch ends, from 1
    // A leaf: the row's label names a class (it begins right after the
    // line's first blank); a join's label is blank or starts further right.
    bool feuille = false;
    // The join the row hangs from (from 0; -1 for none: the root, a node
    // merged into the join of its own column, a row the file does not join),
    // and whether that join is the root's.
    int jonction = -1;
    bool jonctionRacine = false;
};

bool estFeuille(const LigneArbre& l);
// The class of a leaf row: the digits among characters 8 to 10 of its text;
// nullopt when they are not a number.
std::optional<int> classeFeuille(const LigneArbre& l);

// The rows for the screen, or for the printed page (which names the
// classification leaves " Classe nn (nnnnuce) " and matches no cross-sort
// name).
enum class RegleArbre { Ecran, Impression };

struct Dendrogramme {
    bool lu = false;  // false when the file cannot be read
    std::vector<LigneArbre> lignes;
};

// Reads the rows from the dendrogram's bytes. A classification ("double",
// "simple") has its rows from the sixth line after the first line holding
// " Classification Descendante Hiérarchique"; a cross-sort from line 5. The
// rows end at the first empty line or the end of the file.
//
// A leaf joined to another in its own column (a join at height zero, or
// too low for a column of its own) is drawn as a lone "+", without "|" nor
// "-"; the join above it may stand in the leaves' column too. Such rows are
// read as the leaves and joins they are, each class once. Nodes at one
// height make one join of all the rows they gather.
Dendrogramme LireDendrogramme(std::string_view octets, Genre genre, RegleArbre regle);
Dendrogramme LireDendrogrammeFichier(const std::string& fichier, Genre genre, RegleArbre regle);

// ---------------------------------------------------------------- classes

// Integer percentages that add up to 100 where they can: the integer parts,
// then one unit more for the largest remainders while the sum is below 100
// (one unit a class at most, none for a whole value). Equal remainders get
// equal treatment: when the units left are fewer than the values of the
// next group of equal remainders, that group gains one each if that brings
// the sum nearer 100 (above it) than leaving them would (below it), and no
// smaller remainder gains; equal values thus show equal figures. Values
// whose integer parts reach 100 are kept as they are.
std::vector<int> PourcentagesEntiers(const std::vector<float>& valeurs);
// The same for the shares 100 x valeur / tout of the counts of one whole,
// computed in integers: the remainders compare exactly, so which share
// gains a point never rests on the rounding of a float (4, 1 and 10 of 15
// all leave two thirds). All 0 for a whole of 0 or less.
std::vector<int> PourcentagesEntiersExacts(const std::vector<long long>& valeurs, long long tout);

// The count of u.c.e. of each class (0 for a class without a block), in
// class order, nombreClasses of them.
std::vector<long long> effectifsClasses(const ClassesProfil* classes, int nombreClasses);
// Each count x 100 / classified u.c.e.; 0 for every class when there is no
// classified u.c.e.
std::vector<float> pourcentagesClasses(const std::vector<long long>& effectifs, long long uceClassees);

// "Classe  1    350 u.c.e. 35%" (the page's class line): the blanks before
// the count and the share stand for the digits they lack, and one blank
// always keeps the number, the count and the share apart from the words
// before them ("Classe 12", not "Classe12").
std::string ligneClasse(std::string_view numero, std::string_view effectif, int pourcentage);

// A number with that many decimals and "." ("85.50").
std::string texteDecimal(double valeur, int decimales);

// A whole number of a text with blanks around it; 0 when it is none.
long long entierTexte(std::string_view texte);

// ---------------------------------------------------------------- the tree on screen

struct GeometrieArbre {
    struct Rang {
        int x = 0, y = 0;  // the row's point: its node, or the top of its pie
        int yHaut = 0;     // the top of its branch: the line of its join (y without a branch)
        bool feuille = false;
        std::optional<int> classe;  // leaves
    };
    std::vector<Rang> rangs;
    struct Jonction {
        int h = 0, i = 0;  // the first and the last row joined
        int y = 0;         // height of the join line
        int x1 = 0, x2 = 0;
    };
    std::vector<Jonction> jonctions;  // in drawing order
    // The root join: its middle and height.
    std::optional<int> xRacine, ordonneeRacine;
};

// The steps of the tree: B between rows, A on the left, the base line of
// the rows and the height of one character of the dendrogram.
struct EchelleArbre {
    int B = 0;
    int A = 0;
    int base = 110;
    int parCaractere = 1;
    // The least distance between two join lines of different heights: at
    // one pixel a column, a join one column above another would be drawn
    // on the same line. 0 keeps the heights as the columns give them.
    int ecartJonctions = 0;
    int largeur = 0;  // the picture's width
};
// The pairs of adjacent leaf rows: each adds a slot between its two leaves.
int pairesFeuilles(const std::vector<LigneArbre>& lignes);
// On screen, N classes, R rows and `paires` pairs of adjacent leaves
// (R + paires slots): B 65 from four classes on (A 5, or what centres the
// tree in 654 pixels), the width 3 steps past the last slot; else B 100
// centred in 654, wider when the last class would not stand whole in it.
EchelleArbre echelleEcran(int N, int R, int paires = 0);

// The places of the rows: row `u` at x = (u + g(u) + 1) x B + A, where g(u)
// counts the pairs of adjacent leaves up to u. A leaf stands at y = base -
// the length of its text x parCaractere; a join line, and the node that
// goes on from it, at the height of its column (the dendrogram column of
// its rows' "+"), further right in the dendrogram standing higher; the
// heights of distinct columns are kept at least ecartJonctions apart
// (between the lowest and the root's, which stay where their columns put
// them). Each join line links the first and the last row hanging from it,
// and each row's branch reaches the line of its join.
GeometrieArbre placerArbre(const std::vector<LigneArbre>& lignes, const EchelleArbre& e);

// ---------------------------------------------------------------- the small factor map

struct MiniatureDonnees {
    bool dessinable = false;  // two axes at least and a non-empty extent
    std::string texteAxe1, texteAxe2;  // "26 %"
    float echelle = 0;  // pixels per factor unit for a map of 60 pixels
    float etendue = 0;  // the larger extent of the points on axes 1 and 2, in factor units
    // Slot m - 1 for class m: the class's curve, empty when it has no form.
    std::vector<std::vector<PointCourbe>> enveloppes;
    int nombreEnveloppes = 0;
};

// The axis texts, the scale and one envelope per class of the listing's
// forms (its points on axes 1 and 2; margin 2 % of the extent).
MiniatureDonnees MiniatureAfc(const DonneesAfc& donnees, int nombreClasses);

}  // namespace rirazuz
