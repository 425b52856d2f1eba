// The factor map of the correspondence analysis as the view works on it:
// its points (the rows of the listing) with the state the map gives them
// (colour, symbol, shown or not, labels, pixel positions on the three maps),
// the class centres, and the rules of the view that need no widget: the
// filters, the scaling onto a map, the axis choice, the zoom arithmetic, the
// hit test of a click, the mouse readings and the legend's geometry.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rirazuz::carte {

// The three maps, in the order of their tabs.
enum Carte : int { Coordonnees = 0, Correlations = 1, Contributions = 2 };
constexpr int kNbCartes = 3;

enum class Statut { Analyse, Supplementaire, Etoile };

// Colours as 0xRRGGBB.
using Couleur = std::uint32_t;
constexpr Couleur kNoir = 0x000000;
constexpr Couleur kBlanc = 0xFFFFFF;

// One point of the map (a form, a supplementary form, a starred word) or a
// class centre.
struct PointCarte {
    std::string libelle;  // Windows-1252 bytes, as the listing gives them
    int numero = 0;       // position in the list of points, from 0
    int categorie = 0;    // class 1..n, 0 for no class, -1 for a starred word
    Statut statut = Statut::Analyse;
    float khi2 = 0;
    std::vector<int> effectifs;                  // entry c-1 for class c
    std::array<std::vector<float>, 3> valeurs;  // per map, one value per axis

    Couleur couleur = kBlanc;
    int symbole = 1;
    bool visible = false;
    bool etiquetee = false;
    std::array<int, 3> x{};  // pixel position on each map, offset subtracted
    std::array<int, 3> y{};
};

struct ValeurPropre {
    float valeur = 0;
    float pourcentage = 0;
};

struct ModeleCarte {
    int nbClasses = 0;
    int nbColonnes = 0;
    int nbAxes = 0;
    std::vector<PointCarte> points;  // in listing order
    std::vector<ValeurPropre> valeursPropres;
    // Per map and axis, the largest and smallest value of the points.
    std::array<std::vector<float>, 3> maxi;
    std::array<std::vector<float>, 3> mini;
    // One per class: "Centre classe n", its positions on the maps.
    std::vector<PointCarte> centres;
};

// The colour of class c (1-based); classes beyond the colour table take the
// contrast colour of the background.
Couleur couleurClasse(int classe, Couleur fond);
// White on black, black on anything else.
Couleur couleurContraste(Couleur fond);
// The 15 colours of the classes.
const std::array<Couleur, 15>& couleursClasses();

// Colour and symbol of every point from its class: the class colour and
// the class's symbol (`symboles[c]`, entry 0 unused; symbol 1 for a class
// beyond the table), the contrast colour and symbol 0 for a starred word.
void fixerCouleursSymboles(ModeleCarte& m, Couleur fond, const std::vector<int>& symboles);
// The symbols that the view starts with: class c has symbol c up to 8,
// the filled square beyond.
std::vector<int> symbolesInitiaux(int nbClasses);

// The class centres, one per class, coloured by class.
void CreerCentresClasses(ModeleCarte& m);

// --------------------------------------------------------------- filters

struct Filtres {
    // Entry 0 for the forms of no class, entry c for class c.
    std::vector<bool> classes;
    bool analyses = true;
    bool etoiles = true;
    bool supplementaires = false;
    bool parKhi2 = true;  // else by count
    int seuil = 0;        // forms kept per class
};
Filtres filtresInitiaux(const ModeleCarte& m);

// Sets `visible` of every point. `ordre` is the khi2 list or the count
// list of the forms list (indices into the points).
void AppliquerFiltres(ModeleCarte& m, const Filtres& f, const std::vector<int>& ordre);

// True when the text is a threshold the dialog accepts (one or more
// digits) and fits an int.
bool seuilValide(const std::string& texte, int* valeur = nullptr);

// --------------------------------------------------------------- scaling

struct TailleCarte {
    int largeur = 0;
    int hauteur = 0;
};

// Pixels per unit of one map for the axes h and v: half the map's height
// over the larger of the two axis ranges. Both ranges 0: the range is
// taken as 1.
double echelleCarte(const ModeleCarte& m, Carte k, int h, int v, int hauteur);

// The scales of the three maps and every point's pixel positions (hidden
// points too); the class centres are not moved here.
std::array<double, 3> PositionnerFormes(ModeleCarte& m, int h, int v, const std::array<TailleCarte, 3>& tailles,
                                        int decalageX, int decalageY);

// The pixel of a value on a map (origin at the centre, y up).
int pixelX(double valeur, double echelle, int largeur, int decalage);
int pixelY(double valeur, double echelle, int hauteur, int decalage);

// ------------------------------------------------------------ axis choice

struct ChoixAxes {
    int horizontal = 0;  // factor - 1
    int vertical = 1;
};

// A click on the factor f (1-based) of one axis: the axis takes f; when the
// other axis shows f, the two exchange. False when nothing changes (f out
// of range, or already shown on that axis).
bool choisirFacteur(ChoixAxes& a, bool horizontal, int f, int nbAxes);

// --------------------------------------------------------------- the zoom

struct Zoom {
    bool enCours = false;
    int cadreGauche = 0, cadreHaut = 0, cadreDroite = 0, cadreBas = 0;
    int cadreCourantX = 0, cadreCourantY = 0;
    int taille = 0, hauteur = 0;                    // zoomTaille, zoomHauteur
    int taillePrecedente = 0, hauteurPrecedente = 0;
    int decalageX = 0, decalageY = 0;

    // Drops the zoom in force.
    void annuler() { taille = taillePrecedente = hauteur = decalageX = decalageY = 0; }
    // The press of the right button.
    void debut(int x, int y);
    // The release: true when the rectangle is kept (10 pixels or more each
    // way); the corners are then ordered and put on the enlarged map. A
    // release too close ends the drag; the caller drops the zoom.
    bool fin(int x, int y);
};

// Where a map stands on the tab control and its size.
struct PlaceCarte {
    int gauche = 0, haut = 0, largeur = 0, hauteur = 0;
};

// Places a map in a tab control of client size cw x ch with tabs th high:
// square, flush right; while a rectangle was just drawn, enlarged so that
// the rectangle fills the height, and the offsets set. `hauteurActuelle` is
// the map's height before the placing.
PlaceCarte placerCarte(Zoom& z, bool appliquerZoom, int cw, int ch, int th, int hauteurActuelle);

// ------------------------------------------------------------- the mouse

// "0.000" readings of the mouse at (x, y) on a map of that size.
std::string lectureX(int x, int largeur, int decalageX, double echelle);
std::string lectureY(int y, int hauteur, int decalageY, double echelle);

// Whether (px, py) lies within 3 pixels of (x, y), bounds included.
bool touche(int px, int py, int x, int y);

// The visible points hit at (px, py) on the map k, in listing order.
std::vector<int> pointsTouches(const ModeleCarte& m, Carte k, int px, int py);

// ------------------------------------------------------------- envelopes

// The envelope of one class on one map, in the units of the axes: its
// centre and the points of its closed curve (none for an empty curve).
struct EnveloppeClasse {
    int classe = 0;
    float centreX = 0, centreY = 0;
    std::vector<float> xs, ys;
};

// The envelopes of the classes that have forms, on the maps of coordinates
// and of contributions (the map of correlations has none). `longueur` is
// the map's width in the units of its axes: the margins of the circles are
// a share of it.
std::vector<EnveloppeClasse> enveloppesCarte(const ModeleCarte& m, Carte k, int h, int v, double longueur);

// Puts the class centres at their pixels on map k from the envelopes.
void placerCentres(ModeleCarte& m, Carte k, const std::vector<EnveloppeClasse>& env, double echelle, int largeur,
                   int hauteur, int decalageX, int decalageY);

// -------------------------------------------------------------- numbers

// "0.000" and friends: fixed decimals, "." separator, whatever the locale;
// a value that rounds to zero prints without sign.
std::string texteDecimal(double v, int decimales);

// ---------------------------------------------------------------- legend

struct GeometrieLegende {
    int hauteurFenetre = 0;  // legend window
    int hauteurLeg = 0;      // the class entries
    int hautLeg = 0;
};
GeometrieLegende geometrieLegende(int nbClasses);

}  // namespace rirazuz::carte

struct TraitementOuvert;
namespace rirazuz {
struct DonneesAfc;
}

namespace rirazuz::carte {

// The model of the map from the data read from the listing.
void modeleDepuisDonnees(const DonneesAfc& d, ModeleCarte& m);

// Reading of the map's data for the open treatment: the listing of the
// correspondence analysis and the khi2 of the profile report.
enum class Lecture {
    Ok,
    ListingIllisible,  // the listing cannot be opened
    Endommage,         // the listing is not the stage's (see EtatAfc::Illisible): nothing to show
    ProfilIllisible,   // the profile report cannot be read
};
// `erreur` receives, for a damaged listing, where it is damaged (UTF-8);
// `avantKhi2` is called when the listing is read and the khi2 of the forms
// are looked up.
Lecture chargerModele(const TraitementOuvert& t, ModeleCarte& m, std::string* erreur = nullptr,
                      const std::function<void()>& avantKhi2 = {});

}  // namespace rirazuz::carte
