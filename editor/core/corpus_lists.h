// What a verification of the corpus gives the editor's corpus tools: the
// syntax errors, the starred lines and the distinct starred words, built
// from the checker's result; the mapping of the checker's byte positions
// to the text area's positions; the caret movements to errors and to
// starred words.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1252.h"
#include "stages/a/a1/tables.h"

namespace redigel {

struct ErreurCorpus {
    int position = 0;     // the checker's position: 1-based byte offset
    int ligne = 0;        // the checker's line number
    std::string message;  // Windows-1252
    // The other characters of the line that the same fault names (each
    // stray "*" of the line), listed once but marked each.
    std::vector<int> autresPositions = {};
};

struct LigneEtoilee {
    std::string texte;  // Windows-1252, without carriage returns and line feed
    int ligne = 0;      // 0-based index of the line of the text
    // The starred words that the segmentation reads in it, each with its
    // stars (Windows-1252): "**** *a_1 mot *age 2" gives "*a_1_mot", "*age_2".
    std::vector<std::string> mots = {};
};

struct MotEtoile {
    std::string texte;  // Windows-1252, without its star
    int effectif = 0;   // occurrences in the starred lines
};

// The count of starred lines at which the user is warned.
inline constexpr std::size_t kLignesEtoileesAvertissement = 10000;

struct ListesCorpus {
    std::vector<ErreurCorpus> erreurs;
    // Lines that the analysis takes but reads otherwise than they look.
    std::vector<ErreurCorpus> avertissements;
    std::vector<LigneEtoilee> lignesEtoilees;
    // The starred words as the segmentation reads them, in the order of
    // their last occurrence, from the end.
    std::vector<MotEtoile> motsEtoiles;
    bool avertissementLignes = false;    // the starred lines reached the warning count
};

// The text area's text as the checker reads it: the bytes that the stages
// read from the text once saved. One byte per character (Windows-1252; a
// blank for a character the code page lacks, as the stages read it, a
// character beyond 16 bits included), a carriage return before each line
// feed; a carriage return alone stays one.
class TexteVerifie {
public:
    // `sautes`: positions of the text (sorted) that a saved file leaves out
    // (pictures, frame marks), given no byte.
    explicit TexteVerifie(std::u16string_view document, const std::vector<std::size_t>& sautes = {});

    const std::string& octets() const { return octets_; }
    // The offsets of the bytes that a ligature's letters add ("ﬁ" is one
    // character of the text area, "fi" two bytes): the check measures the
    // lines as the user typed them, as the stage does.
    const std::vector<std::size_t>& ajoutees() const { return ajoutees_; }
    // The text area's position of the byte at a checker position (1-based
    // offset; 0 stands for the start). A line end's carriage return and
    // line feed both map to the line end of the text area.
    std::size_t positionDocument(int positionVerificateur) const;

private:
    std::string octets_;
    std::vector<std::size_t> ajoutees_;
    // From each of these bytes on, the text area's position is the byte's
    // offset plus `ecart` (a line feed's added carriage return, the two
    // units of a character beyond 16 bits, a position left out).
    struct Ecart {
        std::size_t octet;
        std::ptrdiff_t ecart;
    };
    std::vector<Ecart> ecarts_;
};

// Checks the bytes as the segmentation stage reads them (see
// segmentation_reading.h) and builds the three lists. With the stage's
// character table, the text's calibrated segments are also counted as the
// stage counts them, and a text over its limit is refused; without it,
// the size is not judged.
// With its coding tables too, the segments that the stage leaves out (a
// text that codes to nothing, a line of hyphens) are not counted.
// `ajoutees`: the bytes that ligatures added (TexteVerifie::ajoutees).
ListesCorpus VerifierCorpus(std::string_view octets, const a1::CharTable* caracteres = nullptr,
                            const a1::CodingTables* codage = nullptr,
                            const std::vector<std::size_t>& ajoutees = {});
// Runs the checker and builds the error list only.
std::vector<ErreurCorpus> RelireErreurs(std::string_view octets, const a1::CharTable* caracteres = nullptr,
                                        const a1::CodingTables* codage = nullptr,
                                        const std::vector<std::size_t>& ajoutees = {});

// The character table by which the segmentation stage cuts the corpus:
// the copy "TVR_CDB" of the corpus folder, else that of the active
// dictionary set ("TVR/TVR_CDB" of the program folder), names found
// ignoring case; nullopt when neither can be read. Folders end with "/"
// or are empty (no corpus folder for a text not yet saved).
std::optional<a1::CharTable> tableDesCaracteres(const std::string& dossierCorpus,
                                                const std::string& dossierProgrammes);
// The coding tables by which the stage leaves out a segment, each ("TVR_COD",
// "TVR_LOC") found as the character table is; nullopt when either cannot be
// read.
std::optional<a1::CodingTables> tablesDeCodage(const std::string& dossierCorpus,
                                               const std::string& dossierProgrammes);

// The fault of a file's own bytes that the editor's text no longer shows
// (CR-only line ends, UTF-16, NUL bytes), put first among the errors (once),
// as the segmentation refuses the file for it until it is saved.
void ajouterDefautFichier(std::vector<ErreurCorpus>& erreurs, cp1252::TextFault defaut);

// The lines that the verification window lists, one per error:
// "ligne  <n>\t<message>\n" (Windows-1252).
std::string texteErreurs(const std::vector<ErreurCorpus>& erreurs);

// A selection in the text area: start and length, in its positions.
struct Selection {
    std::size_t debut = 0;
    std::size_t longueur = 0;
    bool operator==(const Selection&) const = default;
};

// The index of the first error whose character stands at or after the
// caret (positions of the text area, one per error, in list order), or -1.
int erreurSuivante(const std::vector<std::size_t>& positions, std::size_t caret);

// The starred word after the end of the selection: from the character
// after the next star up to the next blank or line end (the end of the
// text when there is neither); nothing when no star follows.
std::optional<Selection> motEtoileSuivant(std::u16string_view texte, std::size_t finSelection);
// The starred word before the caret: the star looked for from two
// characters before the caret (the star of a word these commands selected
// is passed over), then back to the first of a run of stars.
std::optional<Selection> motEtoilePrecedent(std::u16string_view texte, std::size_t caret);

}  // namespace redigel
