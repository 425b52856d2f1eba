// What the stages always make of the result files that the viewer reads,
// checked before their figures are shown: a last line ended like the others,
// the counts that a file's head announces, the fields of each line. Each
// check gives what is wrong in a few French words ("fichier vide", "coupé
// avant sa fin", "ligne 12 : ..."), or an empty text when the file looks
// as its writer makes it. A figure changed into another figure cannot be
// seen.
#pragma once

#include "class_profiles.h"
#include "treatment_list.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rirazuz {

// "fichier vide" or "coupé avant sa fin"; empty when the text ends with a
// line end.
std::string defautFin(std::string_view octets);

// The head of the table of u.c.e. by class key "C2_TUCE.": the u.c.e. it
// records (columns 13-24 of its first line); nullopt when its first line is
// not three numbers of 12 columns with a count of keys from 0 to 62.
struct EnteteTableUce {
    int cles = 0;
    long long uce = 0;
};
std::optional<EnteteTableUce> lireEnteteTableUce(std::string_view octets);
// The whole table: its head, then as many records (one line each, or more
// past 60 keys) as the head announces, each starting with five numbers.
std::string defautTableUce(std::string_view octets);

// The text dendrogram "C_Dendro.": each tree of a classification (two for a
// double classification, one for a simple one) has one line per class and
// one per join, a join less than classes, every line as wide as the
// drawing. A cross-sort's tree is only checked for its end.
std::string defautDendrogramme(std::string_view octets, Genre genre);
// The same, then each tree of a classification against the class records
// of its treatment (when given): one leaf per class of the profile file,
// each class once, each leaf with its class's u.c.e. A dendrogram that
// disagrees is not this analysis's (a file left by another run, in a folder
// without seals) and draws no tree.
std::string defautDendrogramme(std::string_view octets, Genre genre, const ClassesProfil* classes,
                               int nombreClasses);

// The units file "D1_UCE.": its end, and the u.c.e. read against those that
// "C2_TUCE." records (unknown: not compared).
std::string defautUnites(std::string_view octets, std::size_t uceLues, std::optional<long long> uceAnnoncees);

// The words x classes table "C2_DICB.": every line holds its number, count,
// type, key and form (34 columns) and one count of 5 columns per class; the
// lines are numbered 1 to their count.
std::string defautDictionnaireClasses(std::string_view octets, int nbClasses);

// The initial units of "D1_let.": one line per u.c.i. ("nnnn *key ..."),
// as many as the units file holds (unknown: not compared).
std::string defautUciClasses(std::string_view octets, std::optional<std::size_t> nbUci);

// The key list "Tvr_cle": lines "<letter> <digit> <label>" ended by a line
// "$".
std::string defautListeCles(std::string_view octets);

}  // namespace rirazuz
