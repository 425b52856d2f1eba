// The characteristic context units of the classes as the viewer shows them:
// the styled text of a tab (a class, the units of no class, the whole
// corpus) or of a class by decreasing khi2, and the export of a tab's
// units as a corpus that a new analysis can read.
//
// Texts are file bytes (Windows-1252); colours are colour texts of the
// class colour table's kind ("clRed", a decimal BGR number).
#pragma once

#include "corpus/corpus.h"

#include <string>
#include <vector>

namespace rirazuz {

inline constexpr const char* kNoir = "clBlack";
inline constexpr const char* kRougeMarque = "clRed";
inline constexpr const char* kBleuUce = "clBlue";
inline constexpr const char* kVertUci = "4243280";  // red 80, green 191, blue 64
inline constexpr const char* kArgent = "clSilver";

// A run of text with its look; "\n" ends a line.
struct Passage {
    std::string texte;
    bool gras = false;
    std::string couleur = kNoir;

    bool operator==(const Passage&) const = default;
};

// What a tab of the view shows, for N classes: tabs 0 to N - 1 the classes
// 1 to N, tab N the units of no class, tab N + 1 the whole corpus.
enum class GenreOnglet { Classe, NonClasses, Toutes };
GenreOnglet genreOnglet(int onglet, int nombreClasses);
// The class of a tab: its number, 0 for the units of no class, -1 for the
// whole corpus.
int classeOnglet(int onglet, int nombreClasses);

// The text of a tab, its units grouped under their u.c.i. in corpus order.
std::vector<Passage> texteOnglet(const TCorpusUce& corpus, int onglet, int nombreClasses);

// The units of class `classe` by decreasing khi2 (the later unit first
// among equal scores), each under its u.c.i.'s header. Empty for the tabs
// that are not a class.
std::vector<Passage> texteParKhi2(const TCorpusUce& corpus, int onglet, int nombreClasses);

// The text of a unit with its marked words set off (bold red).
void ajouterTexteMarque(std::vector<Passage>& passages, const std::string& texte);
// The text of a unit without its marks.
std::string sansMarques(const std::string& texte);

// The u.c.i. header line ("uci n°12 *37  *sexe_f *K_3 ") and the unit
// header line ("uce n°5  Classe 2  Khi2=14 ").
std::string enteteUci(const TUci& uci);
std::string enteteUce(const TUce& uce);

// The units of a tab written as a corpus: per u.c.i. kept, its starred
// line ("**** " and each of its own starred words followed by a blank: the
// u.c.i. key and the class mark are not starred words of the corpus), an
// empty line, one line per unit (its text without marks, then " $"), and
// an empty line; CR LF line ends. The whole corpus keeps the u.c.i. without
// units.
std::string corpusDeLOnglet(const TCorpusUce& corpus, int onglet, int nombreClasses);

}  // namespace rirazuz
