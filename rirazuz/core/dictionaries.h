// The dictionaries of a corpus folder as the dictionary views hold them: the
// categorical keys "tvr_cle", the dictionary of complete forms "A2_dico" and
// the dictionary of reduced forms "A3_dicb"; the category labels, the sorts
// and the search as the user types. Texts are the files' bytes
// (Windows-1252).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rirazuz {

// One key of "tvr_cle": its letter and its label (from column 4, so that it
// begins with a blank, the parenthesised remarks left out).
struct CleCategorie {
    char code = ' ';
    std::string libelle;
};

// The keys in file order, up to the "$" line or the end of the file;
// nullopt when the file cannot be read.
std::optional<std::vector<CleCategorie>> LireCles(const std::string& chemin);
std::vector<CleCategorie> lireClesTexte(std::string_view octets);

// One line of "A2_dico" or of "A3_dicb".
struct EntreeDictionnaire {
    char type = ' ';       // " " or "a": a full word; anything else: a tool word
    char categorie = ' ';  // the category key letter
    std::string libelleCategorie;
    std::string formeReduite;   // the whole reduced-form field, trailing blanks removed
    std::string formeComplete;  // "A2_dico" only, trailing blanks removed
    std::string effectif;       // the count field as it stands: 5 characters ("A2_dico"), 4 ("A3_dicb")

    bool motPlein() const { return type == ' ' || type == 'a'; }
};

// The label of a category: " Mots étoiles" for a starred word,
// " Ponctuations" and " Articles" for the two kinds of "z", the label of the
// last key of that letter for the other words, " Categorie non repertoriee"
// otherwise.
std::string LibelleCategorie(const std::vector<CleCategorie>& cles, char type, char categorie);

// "A2_dico": count in columns 6-10, type 11, key 15, reduced form 17-36,
// complete form from 37. nullopt when the file cannot be read.
//
// With `defaut`, the lines that the stage does not write are left out and
// the first fault is named there (UTF-8, empty when there is none): an
// empty file, a file cut short (its last line without a line end: that
// line is left out), a line whose number or count is not a whole number,
// whose type is none of the stage's (" ", "a", "r", "s", "z"), whose
// separating blanks are not blank or that has no form ("ligne 12 :
// effectif illisible"). Without it every non-blank line is read.
std::optional<std::vector<EntreeDictionnaire>> LireFormesCompletes(const std::string& chemin,
                                                                   const std::vector<CleCategorie>& cles,
                                                                   std::string* defaut = nullptr);
std::vector<EntreeDictionnaire> lireFormesCompletesTexte(std::string_view octets,
                                                         const std::vector<CleCategorie>& cles,
                                                         std::string* defaut = nullptr);

// "A3_dicb": count in columns 5-8, type 9, key 13, reduced form from 15;
// `defaut` as above.
std::optional<std::vector<EntreeDictionnaire>> LireFormesReduites(const std::string& chemin,
                                                                  const std::vector<CleCategorie>& cles,
                                                                  std::string* defaut = nullptr);
std::vector<EntreeDictionnaire> lireFormesReduitesTexte(std::string_view octets,
                                                        const std::vector<CleCategorie>& cles,
                                                        std::string* defaut = nullptr);

// The columns by which a dictionary sorts and searches.
enum class ColonneDictionnaire { FormeComplete, Effectif, Categorie, FormeReduite };

const std::string& cleDeTri(const EntreeDictionnaire& e, ColonneDictionnaire colonne);

// Sorts by one column, comparing bytes as unsigned characters (right-aligned
// counts therefore sort in numeric order). Entries with equal keys come out
// in the reverse of their order before the sort, in both directions, so that
// sorting twice on a column reverses the list.
void TrierDictionnaire(std::vector<EntreeDictionnaire>& liste, ColonneDictionnaire colonne, bool ascendant);

// The search as the user types: the index of the first entry whose text in
// that column is not less than `texte`; the last entry when every one is
// less; -1 for an empty list.
int rangRecherche(const std::vector<EntreeDictionnaire>& liste, ColonneDictionnaire colonne,
                  std::string_view texte);

// Whether "Chercher" finds the search text in that column: an entry's text
// begins with it (always true for an empty text, which looks for the row
// chosen). The search as the user types selects the nearest entry even when
// none begins with the text: that row is not what was looked for.
bool rechercheTrouvee(const std::vector<EntreeDictionnaire>& liste, ColonneDictionnaire colonne,
                      std::string_view texte);
// What "Chercher" says when no entry begins with the text (UTF-8).
std::string messageRechercheSansResultat(std::string_view texteUtf8);

// Cell texts of the grids: five blanks and the field; a count has each of
// its blanks doubled so that numbers stay aligned.
std::string celluleTexte(std::string_view champ);
std::string celluleEffectif(std::string_view effectif);

}  // namespace rirazuz
