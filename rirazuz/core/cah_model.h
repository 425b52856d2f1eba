// The ascending classifications of the forms of each class, read from the
// listing "D3_CAHa." + identifier, and what the windows compute from them:
// the places of the nodes of the drawn tree, the khi2 scale of the leaves,
// the groups cut by the ruler, the forms under a branch, and the boxes of
// the proportional dendrogram. Qt-free.
#pragma once

#include "class_profiles.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rirazuz {

// The class letters of the listing: class k (from 1) is the k-th letter;
// "$" stands for all classes together (class 0).
inline constexpr std::string_view kCodesClassesCAH =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// One node of the tree of one class.
struct NoeudCAH {
    std::string forme;  // a leaf's form as the listing writes it (its first 12 characters)
    std::string code;   // a leaf's class letter and key value digit ("A5")
    int poids = 0;      // a leaf's weight; a merge's: the sum of its children's
    double hauteur = 0;        // 90 x the INDICE of the merge that forms it; 0 for a leaf
    double hauteurParent = 0;  // 90 x the INDICE of the merge that absorbs it; 0 for the root
    double bandeHaut = 0;      // its band on the 0-100 scale of the proportional dendrogram
    double bandeBas = 0;
    int aine = 0;      // first child, node number from 1; 0 for a leaf
    int benjamin = 0;  // second child
    std::uint32_t couleur = 0;  // the box colour of the proportional dendrogram (0xRRGGBB)
};

// The tree of one class: the leaves in the order of the listing's column
// table, then the merges (node m at entry m - 1), the root last.
struct ArbreCAH {
    int classe = 0;
    int nombreFeuilles = 0;
    int nombreNoeudsInternes = 0;
    std::vector<NoeudCAH> noeuds;
    std::vector<int> rangFeuilles;  // per leaf, its line in the listing's drawing (0 the top)
    double ecartBandes = 5;         // the gap between two leaf bands

    const NoeudCAH& racine() const { return noeuds.back(); }
};

struct ListingCAH {
    int nombreClassesAnalysees = 0;  // the count after "Nombre de classes analysées"
    std::map<int, ArbreCAH> arbres;  // the computed classes, by class number (class 0 left out)
    // What the stage never writes: the first fault found (UTF-8, "ligne 49 :
    // ..." or what the file lacks), empty when none; the classes whose block
    // it is in, and the classes that have a block at all (header found).
    std::string defaut;
    std::set<int> endommagees;
    std::set<int> blocs;

    // The fault of the listing for a treatment of `nombreClasses` classes:
    // `defaut`, or the first class without a block (the stage writes one per
    // class, computed or not, unless it analysed none); empty when there is
    // none.
    std::string defautPour(int nombreClasses) const;
    // In a listing with a fault, whether the tree of `classe` cannot be
    // shown because of it (and not because the stage did not compute it).
    bool endommagee(int classe) const { return endommagees.count(classe) > 0 || blocs.count(classe) == 0; }

    bool calculee(int classe) const { return arbres.count(classe) > 0; }
    int nombreClassesCalculees() const { return static_cast<int>(arbres.size()); }
    // The tree that a reading for `classe` leaves: that of the last computed
    // class numbered at most `classe`; null when there is none.
    const ArbreCAH* arbrePour(int classe) const;
    // The largest leaf count of classes 1 to `nombreClasses` and the first
    // class that has it (0 when no class is computed).
    int maxFeuilles(int nombreClasses, int* classeMax = nullptr) const;
};

// Reads a listing (file bytes). Each class block is found by its header,
// " C.A.H. du contexte lexical " and the class letter, and runs to the next
// header; a block is computed when it holds the tables of a classification
// ("DISTRIBUTIONS DES COLONNES", the nodes, the relative error): what the
// tree uses must then read (each leaf's form and weight; each node's
// number, children and index), with a drawing line per leaf, or the class
// is damaged. The other figures of the tables are not read. A block
// without them is a class the stage did not compute. The bands use
// a gap of 5, smaller for classes of many forms so that the gaps never take
// more than half of the scale.
ListingCAH analyserListingCAH(std::string_view bytes);
// Reads the listing file; nullopt when it cannot be read.
std::optional<ListingCAH> LireListingCAH(const std::string& chemin);

// ------------------------------------------------------------ the drawing

inline constexpr int kOrigineArbre = 105;  // w: units from the left edge to height 0

// The leaf spacing g, the horizontal scale p (pixels per unit) and the
// font size of a drawing.
struct EchelleCAH {
    double g = 25;
    double p = 3.5;
    int taillePolice = 10;
};
// The default scale, or the one asked (spacing, 32-bit scale) with its font
// size trunc(g / 6 + 5).
EchelleCAH echelleCAH(bool zoomDemande, double ecartDemande, float echelleDemandee);

struct PositionNoeud {
    double y = 0;  // the node's branch is at y + g
    double hauteur = 0;
    double hauteurParent = 0;
    int aine = 0;
    int benjamin = 0;
    std::uint32_t couleur = 0;  // black unless the ruler cut colours it
};

// The size of the tree picture and the node places.
struct DispositionCAH {
    int largeur = 0;
    int hauteur = 0;
    std::vector<PositionNoeud> positions;
};
DispositionCAH disposerCAH(const ArbreCAH& arbre, const EchelleCAH& e);

// x of a horizontal unit u: trunc(u p).
inline int xUnite(double u, const EchelleCAH& e) { return static_cast<int>(u * e.p); }

// K: the largest whole part of the khi2 of the class's forms, at least 0.
int khi2Maximum(const Cl* classe);
// The khi2 text T of a leaf: the whole part of its form's khi2 in the
// class (a form cut to 12 characters matches the class's form it begins),
// else the value of its key digit (0 "1" ... 9 "100"); "" for neither.
std::string khi2Feuille(const Cl* classe, const NoeudCAH& feuille);
// x of a leaf's khi2 dot: trunc(p ((w - 25) - (w - 50) v div K)), on the
// forms axis when K is 0.
int xKhi2(long long v, int K, const EchelleCAH& e);

// Colours of the ruler's cut: every node's colour black, then for each node
// but the root, in table order, a colour from `hasard` (0 to 0xFFFFFE), set
// on the node's subtree when the ruler's x lies strictly within its branch
// (the parent's colour wins where two branches overlap).
void colorerRegle(std::vector<PositionNoeud>& positions, int xRegle, const EchelleCAH& e,
                  const std::function<std::uint32_t()>& hasard);
// Sets a colour on a node and its whole subtree.
void ColorerSousArbre(std::vector<PositionNoeud>& positions, int noeud, std::uint32_t couleur);

// The nodes whose branch holds the point (X, Y) of the picture: c = trunc(X
// / p - w) between the node's heights and Y within `marge` pixels of the
// branch. `tronquer` false keeps X / p - w unrounded (the cursor's test).
std::vector<int> noeudsTouches(const std::vector<PositionNoeud>& positions, double X, double Y,
                               const EchelleCAH& e, double marge, bool tronquer = true);
// The leaves under a node, depth first, first child first (entries of
// `noeuds`).
std::vector<int> ListerFeuillesNoeud(const ArbreCAH& arbre, int noeud);

// The forms that a leaf stands for in a concordance: its form, or, when the
// listing cut it to 12 characters, the class's forms that begin with it.
std::vector<std::string> formesConcordance(const Cl* classe, const std::string& forme);

// ------------------------------------------------ proportional dendrogram

struct BoiteProportionnelle {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // level scale 0-100 x band scale 0-100
    std::uint32_t couleur = 0xFF0000;       // 0xRRGGBB
    std::string texte;
};

struct DendrogrammeProportionnel {
    std::vector<BoiteProportionnelle> boites;  // the node boxes in table order, the whole-class box last
    std::vector<std::pair<double, std::string>> etiquettes;  // the forms at the middle of their bands
    int hauteurGraphe = 0;
    int hauteurDefilement = 490;
    int hauteurFenetre = 565;
    std::vector<int> progression;  // the positions of the progress bar, step by step
};
// Colours the nodes under `noeud` (a + b x depth, white above 0xFFFFFF).
void ColorerNoeuds(std::vector<NoeudCAH>& noeuds, std::uint32_t a, std::uint32_t b, int noeud, int profondeur);
DendrogrammeProportionnel ConstruireDendrogrammeProportionnel(ArbreCAH& arbre);

}  // namespace rirazuz
