// The concordance engine of the viewer: every view that shows a form in its
// contexts uses it.
//
// Two searches:
// - over the corpus held in memory (`TCorpusUce`): the search texts are
//   turned into groups of complete forms through the dictionary "A2_dico",
//   the u.c.e. that hold every group ("et") or any group ("ou") are selected,
//   optionally within one class, and laid out one unit per line or one
//   occurrence per line (keyword in context);
// - over the unit file "D1_uce." + identifier: a scan records, for a form,
//   the units where it occurs as file positions (`UnitesTrouvees`), and the
//   displays read those units back.
//
// Results are data: selections, occurrence lists and styled texts
// (`TexteStyle`, a list of coloured runs). The windows write a styled text
// into a pane in one edit (styled_text.h on the windows side). Texts are the
// files' bytes (Windows-1252).
#pragma once

#include "dictionaries.h"

#include "corpus/corpus.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rirazuz {

// ---------------------------------------------------------------- styled text

enum class Couleur { Noir, Bleu, Rouge, Vert };  // Vert: RGB (80, 191, 64)

struct Segment {
    std::string texte;  // "\n" ends a line
    Couleur couleur = Couleur::Noir;
    bool gras = false;
    bool souligne = false;
    bool operator==(const Segment&) const = default;
};

struct TexteStyle {
    std::vector<Segment> segments;

    // Appends a run, merged with the last one when their styles agree.
    void ajouter(std::string_view texte, Couleur couleur = Couleur::Noir, bool gras = false,
                 bool souligne = false);
    void ajouter(const TexteStyle& autre);
    bool vide() const { return segments.empty(); }
    // The plain text, every run joined.
    std::string texte() const;
};

// ---------------------------------------------------------- whole-word search

// The word characters of the whole-word search: letters (accented ones
// included), digits, "_" and "-" (so that a locution such as "en-principe"
// is one word). Everything else ends a word: the blank, punctuation, the
// apostrophe and the marker "#".
bool caractereDeMot(unsigned char c);

// The start of every occurrence of `forme` in `texte` that is a whole word
// (neither preceded nor followed by a word character where the form itself
// begins or ends with one, so that punctuation is found glued to a word),
// left to right, as the same case. An empty form occurs nowhere.
std::vector<std::size_t> occurrencesMotEntier(std::string_view texte, std::string_view forme);
bool contientMotEntier(std::string_view texte, std::string_view forme);

// The text without its "#" markers.
std::string sansDieses(std::string_view texte);

// ------------------------------------------------- search over the loaded corpus

// One group of complete forms per search text, in the order of the texts:
// the complete forms of the dictionary lines whose reduced-form field or
// complete form equals the search text (blanks around the text and around
// the fields do not count; whole fields are compared); a punctuation form
// "P_?" is looked for as its character "?". A starred word ("*doc_a") is its
// own group, looked for in the u.c.i. lines rather than in the units' texts.
// A search text that is empty or found nowhere gives an empty group.
using GroupesFormes = std::vector<std::vector<std::string>>;
GroupesFormes GroupesConcordance(const std::vector<EntreeDictionnaire>& dictionnaire,
                                 const std::vector<std::string>& textes);

enum class Liaison { Et, Ou };  // every group must occur, or one is enough

struct RequeteConcordance {
    GroupesFormes groupes;
    Liaison liaison = Liaison::Et;
    int classe = 0;  // 0: every unit; else only the units of that class
};

struct UciSelectionnee {
    const TUci* uci = nullptr;
    std::vector<const TUce*> uce;  // its selected units, in file order
};

struct SelectionConcordance {
    std::vector<UciSelectionnee> uci;  // in file order; only those with a selected unit
    int testees = 0;                   // units examined (those of other classes included)
    int trouvees = 0;                  // units selected
};

// Selects the units of the corpus: a group is found in a unit when one of
// its forms occurs in the unit's text or, for a starred word, in the line of
// the unit's u.c.i. A query without any group selects nothing. `progression` (testees, trouvees) is called now and then during
// the search and once at its end.
SelectionConcordance SelectionnerUce(const TCorpusUce& corpus, const RequeteConcordance& requete,
                                     const std::function<void(int, int)>& progression = {});

// Line layout: per u.c.i. a green bold header "uci n°..." and, per unit, a
// blue bold header "uce n°N  Classe C  Khi2=K " and its text without "#",
// an empty line after each u.c.i.; every occurrence of a group's form (the
// headers included, where a starred word stands) red and bold.
TexteStyle ConcordanceEnLignes(const SelectionConcordance& selection, const GroupesFormes& groupes);

// Column layout (dictionaries): per group, one line per occurrence of one of
// its forms in a selected unit: "uce n°" and the number in 5 characters
// (blue, bold), W characters of left context, the character before the
// occurrence and the occurrence (red, bold), W characters of right context,
// with W = (57 - longest form of the group) / 2. A starred word gives one
// such line per u.c.i. that carries it, "uci n°" and its number, the u.c.i.
// line as its context.
TexteStyle ConcordanceEnColonnes(const SelectionConcordance& selection, const GroupesFormes& groupes);

// The whole search of a view over the loaded corpus. nullopt when the
// dictionary cannot be read (the view then closes). `corpus` may be null
// (a treatment whose unit file was missing): nothing is selected.
struct ResultatConcordance {
    GroupesFormes groupes;
    SelectionConcordance selection;
    TexteStyle texte;  // the pane's text (empty when nothing is selected)
};
// `largeurCoupe`: the width at which the caller's table cut its forms (0:
// never cut); a starred word of that length may be the start of a longer
// one, and stands for every starred word of the corpus that begins with it.
enum class Disposition { Lignes, Colonnes };
std::optional<ResultatConcordance> ConstruireConcordance(const std::string& fichierDictionnaire,
                                                         const TCorpusUce* corpus,
                                                         const std::vector<std::string>& textes,
                                                         Liaison liaison, int classe,
                                                         Disposition disposition,
                                                         const std::function<void(int, int)>& progression = {},
                                                         std::size_t largeurCoupe = 0);

// The starred words of the u.c.i. of the corpus that begin with `debut`
// (itself included when one is), each once, in the order of the corpus.
std::vector<std::string> motsEtoilesCommencantPar(const TCorpusUce& corpus, std::string_view debut);

// ------------------------------------------------------ search in the unit file

// An occurrence: where it starts in its record (0-based byte index in the
// record's line, continuation lines joined) and its length.
struct OccurrenceTrouvee {
    long long position = 0;
    int longueur = 0;
    bool operator==(const OccurrenceTrouvee&) const = default;
};

// A record of the unit file where the form occurs: the byte offsets of its
// u.c.i. header and of the record itself (equal when the occurrence lies in
// the header: a starred word), and its occurrences in ascending position.
struct UniteTrouvee {
    long long positionUci = 0;
    long long positionUce = 0;
    std::vector<OccurrenceTrouvee> occurrences;
};

// The units found, in ascending `positionUce`; the view holds it until its
// next search or its closing, and the export reads it.
using UnitesTrouvees = std::vector<UniteTrouvee>;

// The units a search over the loaded corpus selected, as the export reads
// them: the places of their records and of their u.c.i. headers in the unit
// file, in file order, without their occurrences.
UnitesTrouvees unitesDeSelection(const SelectionConcordance& selection);

// Scans the unit file for a form and adds its occurrences to `liste`,
// stopping after n occurrences. The text is the form followed by one blank;
// "P_" and a character stands for that punctuation character. A text that
// begins with "*" is looked for in the u.c.i. headers, any other in the unit
// texts. Words are separated by the blank, "#", the line end and
// , ; . : ? ! ( ) $ £ " / } [ ]. False when the file cannot be read.
// `progression` gets the share of the file read, 0-100.
bool ChercherForme(const std::string& fichierUce, std::string_view texte, int n, UnitesTrouvees& liste,
                   const std::function<void(int)>& progression = {});

// The same within one class (the view's selected tab index + 1), also
// stopping once `unitesAChercher` new units are found; it is lowered by one
// for each new unit.
bool ChercherFormeClasse(const std::string& fichierUce, std::string_view texte, int n, int classe,
                         int& unitesAChercher, UnitesTrouvees& liste,
                         const std::function<void(int)>& progression = {});

// The scans of a reduced form: every complete form of the list whose
// reduced form is `formeReduite`, each scanned with the sum of their counts
// as its limit. `longueurFormeMax` is raised to the longest complete form
// (its blank included). False when the file cannot be read.
bool ChercherFormesCompletes(const std::string& fichierUce, std::string_view formeReduite,
                             const std::vector<EntreeDictionnaire>& liste, int& longueurFormeMax,
                             UnitesTrouvees& trouvees, const std::function<void(int)>& progression = {});

// Line display of the dictionaries: per new u.c.i. "UCI n°..." (blue,
// bold), per unit "UCE n°..., Classe n°..., Khi2 =... " (green, bold) and
// its text without "#", the occurrences red and bold. An empty list gives
// "\n\t Il n'y a pas d'UCE contenant ces Formes" (black, bold). nullopt when
// the unit file cannot be read.
std::optional<TexteStyle> AfficherConcordanceEnLigne(const std::string& fichierUce, const UnitesTrouvees& liste);

// Column display of the dictionaries: one line per occurrence, contexts of
// W = (72 - longueurFormeMax) / 2 characters cut at word and sentence ends.
std::optional<TexteStyle> AfficherConcordanceEnColonne(const std::string& fichierUce,
                                                       const UnitesTrouvees& liste, int longueurFormeMax);

// Line display of the class concordance and of the CAH window: as the
// dictionaries' line display with the u.c.i. header green and the unit
// header blue, and nothing for an empty list. A caller that writes several
// forms one after the other puts, for each form in table order, a line feed,
// its heading and this text.
std::optional<TexteStyle> AfficherConcordanceClasse(const std::string& fichierUce, const UnitesTrouvees& liste);
inline std::optional<TexteStyle> LignesConcordance(const std::string& fichierUce, const UnitesTrouvees& liste) {
    return AfficherConcordanceClasse(fichierUce, liste);
}

// ------------------------------------------------- the unit file read once

// The unit file held in memory with the words of its records indexed, for
// the views that scan it for many forms in a row (the class concordance of
// every form of a table): the file is read once and each form's scan walks
// its own occurrences only. Its scans and displays give exactly what the
// scans of the file give.
class UnitesEnMemoire {
public:
    // Reads the file; only the records of `classe` are indexed (0: every
    // record), so only scans of that class (or, with 0, of every class)
    // can be asked. nullopt when the file cannot be read.
    static std::optional<UnitesEnMemoire> lire(const std::string& fichierUce, int classe);

    int classe() const { return classe_; }
    // As `ChercherFormeClasse` for the class read (or `ChercherForme` when
    // it is 0 and `unitesAChercher` is null).
    void chercher(std::string_view texte, int n, int* unitesAChercher, UnitesTrouvees& liste) const;
    // The record that starts at that offset (continuation lines joined);
    // empty when no record starts there.
    const std::string& ligneA(long long position) const;

private:
    struct Enregistrement {
        long long position = 0;
        long long positionUci = 0;
        std::string ligne;
        bool entete = false;
    };
    struct Occurrence {
        std::uint32_t enregistrement = 0;
        std::uint32_t position = 0;
    };
    int classe_ = 0;
    std::vector<Enregistrement> enregistrements_;  // file order
    std::unordered_map<std::string_view, std::vector<Occurrence>> mots_;
    std::array<std::vector<Occurrence>, 256> separateurs_;
};

// The class line display (`AfficherConcordanceClasse`) from the file in memory.
TexteStyle AfficherConcordanceClasse(const UnitesEnMemoire& unites, const UnitesTrouvees& liste);

// The class concordance of the forms of a table: for each row, in table
// order, skipping the starred words, a line feed, its heading
// "Concordance de la forme :" + the form cell (black, bold, underlined), a
// line feed, and the class line display of its units. A row's units are
// those of the complete forms of the dictionary whose reduced form's first
// 18 characters are the form cell, taken in dictionary order with each
// form's count as the limit of its occurrences, until as many units as the
// row's "UCE cl" cell says are found.
struct FormeDeTable {
    std::string forme;   // the form cell as it stands
    std::string unites;  // the "UCE cl" cell: its digits make the number of units
};
struct ConcordanceDeClasse {
    enum class Issue { Faite, UnitesAbsentes, Annulee };
    Issue issue = Issue::Faite;
    // The text of the rows done, up to the one that failed or the cancel.
    TexteStyle texte;
    // The units of the last row scanned and what remained to find of them.
    UnitesTrouvees unitesTrouvees;
    int unitesAChercher = 0;
    bool formeCherchee = false;  // false when every row was a starred word
};
// The same made a part at a time, so that a window can show each part as it
// comes and stop between two parts: a row's heading comes with its first
// units, and a row of many units comes in several parts.
class ConcordanceClasseParLignes {
public:
    // `unitesParPartie`: the units of a row written in one part at most.
    ConcordanceClasseParLignes(std::string fichierUce, std::vector<EntreeDictionnaire> dictionnaire,
                               std::vector<FormeDeTable> formes, int classe, std::size_t unitesParPartie = 200);
    // The text of the next part: the rest of the row under way, else the
    // next row that has one (a starred word has none); false when no row is
    // left or the unit file cannot be read (the issue then says so).
    bool suivante(TexteStyle& bloc);
    // Rows looked at so far (starred words included), out of the total.
    int faites() const { return static_cast<int>(prochaine_); }
    int total() const { return static_cast<int>(formes_.size()); }
    // `Faite` while rows remain and after the last; `UnitesAbsentes` once
    // the unit file could not be read.
    ConcordanceDeClasse::Issue issue() const { return issue_; }
    // The units of the last row begun.
    UnitesTrouvees& unitesTrouvees() { return unitesTrouvees_; }
    int unitesAChercher() const { return unitesAChercher_; }
    bool formeCherchee() const { return formeCherchee_; }

private:
    std::string fichierUce_;
    std::vector<EntreeDictionnaire> dictionnaire_;
    std::vector<FormeDeTable> formes_;
    int classe_ = 0;
    std::size_t prochaine_ = 0;
    std::optional<UnitesEnMemoire> unites_;
    ConcordanceDeClasse::Issue issue_ = ConcordanceDeClasse::Issue::Faite;
    UnitesTrouvees unitesTrouvees_;
    std::size_t unitesParPartie_ = 200;
    std::size_t unitesEcrites_ = 0;  // of the row under way
    long long uciPrecedente_ = -1;
    int unitesAChercher_ = 0;
    bool formeCherchee_ = false;
};

// The whole class concordance at once. `bloc` receives the text of each row
// as soon as it is made, with the number of rows done out of the total; it
// returns false to stop (the issue is then `Annulee` and the text holds the
// rows done). The unit file is read at the first row that needs it.
ConcordanceDeClasse ConcordanceClasse(
    const std::string& fichierUce, const std::vector<EntreeDictionnaire>& dictionnaire,
    const std::vector<FormeDeTable>& formes, int classe,
    const std::function<bool(const TexteStyle& bloc, int faites, int total)>& bloc = {});

// The export of a concordance in the syntax of a corpus: per new u.c.i.
// "****" and its header from its fifth character, per unit its text from
// column 15 without "#" and "$"; lines end with a line feed. nullopt when
// the unit file cannot be read. `avance` gets the number of units taken so
// far, one unit after the other.
std::optional<std::string> TexteExportConcordance(const std::string& fichierUce, const UnitesTrouvees& liste,
                                                  const std::function<void(int)>& avance = {});

// The message of a missing unit file (UTF-8), caption "Problème fichier".
inline constexpr const char* kMessageUniteAbsente =
    "Pour accéder aux concordances d'une forme il faut que l'étape D1 de l'analyse soit effectuée";

}  // namespace rirazuz
