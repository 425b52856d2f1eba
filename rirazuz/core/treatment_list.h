// The treatments of an analysis that have results: the rows of the
// treatment list, read from the results folder "&&_0/" of the corpus folder.
// A treatment exists when any of its result files lies there; one whose
// class profile file "C2_PROFp." + identifier is gone is listed without
// figures, with the step whose run makes it again.
#pragma once

#include "file_dates.h"
#include "stages/common/run_mark.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rirazuz {

enum class Genre { Double, Simple, Formes, Variable, Tous };

// "double", "simple", "formes", "variable", "tous".
const char* texteGenre(Genre g);
// The kind of the processing code of "init.txt": 'd', 's', 'f', 'v'.
std::optional<Genre> genreDeCode(char code);
// The heading of the list: "Classifications doubles", ...
const char* enteteGenre(Genre g);
// The kind prefix of a row of the list of all treatments, without blanks:
// "Classification double", ...
const char* prefixeGenre(Genre g);
inline bool estClassificationGenre(Genre g) { return g == Genre::Double || g == Genre::Simple; }

// The identifiers tried for a classification, in scan order: jkl with
// j < k (double) or jjl (simple), j and k from 1 to 8, l from 1 to 9.
std::vector<std::string> identifiantsClassification(Genre g);

// The identifiers of a list file ("formes.txt", "variables.txt"): one per
// line, empty lines and repeats left out. Empty when the file is missing.
std::vector<std::string> identifiantsListe(const std::string& path);

// The result suffix of an identifier given by the main program: a leading
// "*" is written "$" in the file names.
std::string suffixeResultats(const std::string& identifiant);

struct LigneTraitement {
    Genre genre = Genre::Double;  // never Tous
    std::string identifiant;      // the result suffix, file bytes ("121", "$doc_")
    bool cocheeAvance = false;    // the treatment named by "init.txt"
    std::uint32_t dateProfils = 0;
    std::optional<int> nombreClasses;
    std::optional<long long> totalUce;     // "C2_TUCE." line 1, columns 13-24
    std::optional<long long> uceClassees;  // profile file, line 5
    std::string pourcentage;  // "85.50%", " 8.33%", "100.00%"; "     ?" when it cannot be computed
    // Its class profiles are gone, its other results are there: the step
    // whose run writes them again ('C', or an earlier one that the seals of
    // its other results name); 0 when they are there.
    char etapeProfilsAbsents = 0;

    bool estClassification() const { return estClassificationGenre(genre); }
    // "1.2.1", or the cross-sort identifier (UTF-8, for display).
    std::string texteTraitement() const;
};

// The mark of an interrupted last run on the corpus folder `dossierAnalyse`
// (through the rule shared with Tavelor and Redigel); nullopt when that run
// ended well.
std::optional<tvr::run_mark::Interruption> interruptionAnalyse(const std::string& dossierAnalyse);
// Whether the treatments can be offered: their classification (step C) is
// whole. The views of later steps then say that they come from an
// interrupted run.
bool classificationEntiere(const std::optional<tvr::run_mark::Interruption>& mark);
// The same for one treatment (its result suffix): a cross-sort's mark keeps
// only that cross-sort from the list.
bool traitementEntier(const std::optional<tvr::run_mark::Interruption>& mark, const std::string& identifiant);
// The list's box when the classification itself is not whole (UTF-8); the
// advice for a corpus too small to classify weighs `facts` (those of the
// plan that init.txt names), as Tavelor's does.
std::string messageAnalyseInterrompue(const tvr::run_mark::Interruption& mark,
                                      const tvr::run_mark::SmallCorpusFacts& facts = {});
// The same box while a run still holds the program folder: its mark names
// the stage under way, not an interruption (UTF-8).
std::string messageAnalyseEnCours();
// What a view of the steps that run may still write says meanwhile.
std::string avisAnalyseEnCours();

// Scans the results folder for the treatments of a kind ("tous": double,
// simple, formes, variable in that order). The cross-sorts are those of
// the lists "formes.txt" and "variables.txt", then those whose results lie
// in the folder without a line there. `identifiantInitial` is line 2
// of "init.txt".
std::vector<LigneTraitement> ScannerTraitements(const std::string& dossierResultats, Genre genre,
                                                const std::string& identifiantInitial);

// One row of a treatment: reads its counts and date; nullopt when neither
// its profile file nor any other of its result files exists.
// It is dated by the run that made it (DatesDesRuns; read from the folder
// when not given). `dansLeDossier`, when given, holds the identifiers of
// the treatments whose results lie in the folder (read when not given).
std::optional<LigneTraitement> lireTraitement(const std::string& dossierResultats, Genre genre,
                                              const std::string& identifiant, const DatesDesRuns* dates = nullptr,
                                              const std::set<std::string>* dansLeDossier = nullptr);

// For a row whose profile file is not there (its other results are): why
// it is not opened and what makes it whole (UTF-8); nothing when the file
// is there.
std::optional<std::string> profilsManquants(const std::string& dossierResultats, const LigneTraitement& ligne);

// The percentage text of the classified u.c.e., with the two decimals of
// the synthesis page and the report (single precision, rounded half away
// from zero): 171/200 "85.50%", 17/20 "85.00%", 200/200 "100.00%", 2/3
// "66.67%".
std::string textePourcentage(long long classees, long long total);

// The six cells of a grid row (UTF-8): treatment (with its kind in the list
// of all treatments), number of classes, percentage, date, time, FAT date
// number.
std::array<std::string, 6> cellulesLigne(const LigneTraitement& ligne, bool tous);

// Sorting of the grid by a heading: 0 treatment, 1 number of classes,
// 2 percentage, 3 date, 4 time. The first click sorts descending, later
// clicks alternate; `etat` is the heading's state (0 never sorted, 2 last
// descending, 1 last ascending) and is updated. Equal keys keep their order.
void trierLignes(std::vector<std::size_t>& ordre, const std::vector<LigneTraitement>& lignes, bool tous,
                 int colonne, int& etat);

}  // namespace rirazuz
