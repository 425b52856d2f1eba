// The dictionary sets of the languages: the active set in "<base>/Tvr/Prog/Tvr/",
// a stored set per language in "<base>/Tvr/Tvr_<Langue>/", each of thirteen
// files; "Tvr_type" names the language of a set on its first line.
#pragma once

#include <QString>

#include <array>
#include <functional>
#include <string>
#include <vector>

// The twelve languages, in the order in which the stored sets are searched.
extern const std::array<const char*, 12> kLangues;
// The thirteen files of a set, in the order in which a switch moves them.
extern const std::array<const char*, 13> kFichiersDico;

std::string DossierSetActif(const std::string& base);
std::string DossierSetStocke(const std::string& base, const QString& langue);

// A language is stored when its "Tvr_type" exists.
bool LangueStockee(const std::string& base, const QString& langue);

struct LangueLue {
    enum Etat { Ok, Absent, OuvertureImpossible } etat = Ok;
    QString langue;      // first line of the active "Tvr_type"
    std::string chemin;  // the "Tvr_type" looked for
};

// The language of the active set, from the first line of its "Tvr_type"
// (Windows-1252, opened read-only).
LangueLue LireLangueActive(const std::string& base);

struct Bascule {
    bool ok = true;
    QString message;  // why the switch was refused or undone
};

using Renommer = std::function<bool(const std::string& de, const std::string& vers)>;

// Moves the active set, of the language `depuis`, to its stored folder and
// the stored set of `vers` into the active folder. Checks first that the
// thirteen files of both sets are there (so that each set stays whole, and
// can be switched back), that the active set is the one of `depuis` and
// that no file would land on another; on a failed move every
// file goes back where it was, so the active set is never a mix of two
// languages.
Bascule BasculerSets(const std::string& base, const QString& depuis, const QString& vers,
                     const Renommer& renommer = {});

// True when the key list "Tvr_cle" of the corpus folder `dossierCorpus`
// differs from the active set's (edited in the keys editor, or copied from
// another language): the switch from the menu replaces it by the new
// language's. False when it is missing or either cannot be read.
bool ClesDuCorpusModifiees(const std::string& base, const std::string& dossierCorpus);
