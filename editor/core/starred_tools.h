// The rules of the starred-words window and of the crossing of variables,
// without widgets: the list items, the statistics, the export of the
// initial units (u.c.i.) that hold chosen starred words, the default names
// of derived corpora, and the crossing of variables on the starred lines.
#pragma once

#include "corpus_lists.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace redigel {

// An item of the starred-lines list: "n°", a blank, the line counted from
// 1, a tab, the line (UTF-8).
std::string itemLigneEtoilee(const LigneEtoilee& l);
// An item of the starred-words list: the word, blanks up to 20 characters
// (one at least), the count (UTF-8).
std::string itemMotEtoile(const MotEtoile& m);
// The chosen word of an item: a star and the item's text up to its first blank.
std::u16string motChoisi(std::u16string_view item);

// 1 plus the blanks, line feeds and apostrophes of the text.
std::size_t CompterMots(std::u16string_view texte);
// The lines of a text as a reader counts them: a last line without its
// line feed counts, an empty text has none.
std::size_t compterLignes(std::u16string_view texte);

// A starred line: a line holding a star that does not follow a hyphen.
bool estLigneEtoilee(std::u16string_view ligne);

// The text to export: every u.c.i. whose starred line holds all the chosen
// words (whole words, case not significant), from that line up to the next
// starred line, each line followed by a line feed. `progression` is told
// the number of lines of each u.c.i. taken.
std::u16string exporterUci(std::u16string_view texte, const std::vector<std::u16string>& mots,
                           const std::function<void(std::size_t)>& progression = {});

// The default name of a derived corpus from the main window's caption:
// the caption up to its first dot, the suffix, then the caption from that
// dot up to the next blank ("corpus.txt - Redigel", "_EXP1" give
// "corpus_EXP1.txt"); the whole caption and the suffix when it has no dot.
std::string nomParDefaut(std::string_view caption, std::string_view suffixe);
// Raises the character before the first dot of the name (the last one when
// it has none) to the next character code as long as `existe` says a file
// of that name exists.
std::string NumeroterNom(std::string nom, const std::function<bool(const std::string&)>& existe);

// The variables of the starred words: each word up to its first "_" (the
// whole word when it has none), once each, in list order.
std::vector<std::string> ConstruireVariables(const std::vector<MotEtoile>& mots);

// A crossing as its list shows it: "age + sexe = as".
std::string texteCroisement(const std::vector<std::string>& variables, const std::string& nom);
struct Croisement {
    std::vector<std::string> variables;
    std::string nom;
};
Croisement lireCroisement(std::string_view texte);

// Applies the crossings, in order, to the starred lines of the text
// (UTF-8, LF line ends; `lignesEtoilees` the 0-based indexes of its starred
// lines). A starred line that holds a starred word of every variable of a
// crossing ("*age_30" or "*age") gets a blank, a star, the crossing's name,
// "_" and the first three characters of each variable's modality, in the
// crossing's order (the joined modalities start again empty at a variable
// written without modality). Returns the number of lines changed.
// `motsLus`, when given, holds for each starred line (in the order of
// `lignesEtoilees`) its starred words as the segmentation reads them
// (UTF-8, separated by blanks): the modalities are taken from them rather
// than from the line as typed ("*age 2" is "*age_2").
std::size_t AffecterCroisements(std::string& texte, const std::vector<int>& lignesEtoilees,
                                const std::vector<Croisement>& croisements,
                                const std::vector<std::string>& motsLus = {});

}  // namespace redigel
