// The open treatment: its folders, identifier and kind, the names of its
// profile files, its counts, and the data loaded from its results (the
// class records and the in-memory corpus), which it owns. The main window
// holds the current one; every view keeps a reference to the one it shows,
// so that opening another treatment never pulls data from under a view.
#pragma once

#include "class_profiles.h"
#include "treatment_list.h"
#include "view_history.h"

#include "corpus/corpus.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct TraitementOuvert {
    std::string dossierAnalyse;    // the corpus folder, ending with "/"
    std::string dossierResultats;  // dossierAnalyse + "&&_0/"
    std::string identifiant;       // the suffix of the result files ("121", "$doc_")
    rirazuz::Genre genre = rirazuz::Genre::Double;
    bool estClassification = false;
    std::string fichierProfils;      // dossierResultats + "C2_PROFp." + identifiant
    std::string fichierAntiProfils;  // dossierResultats + "C2_ANTIP." + identifiant
    int nombreClasses = 0;
    std::string totalUce;       // whole number, right-aligned in at least 4 characters
    std::string uceClassees;    // whole number, right-aligned in at least 4 characters
    std::string fichierCorpus;  // corpus file name, without folder (line 4 of "init.txt")
    std::string fichierPlan;    // plan file path (line 5 of "init.txt")
    std::uint32_t dateProfils = 0;
    std::string textePourcentage;    // "Pourcentage des UCE classées : 85.50%" (UTF-8)
    std::string identifiantInitial;  // line 2 of "init.txt"
    // The mark of the last run when it was interrupted; a treatment is
    // offered then only when its classification is whole.
    std::optional<tvr::run_mark::Interruption> interruption;

    // Loaded by the opening; null when their file could not be read.
    std::shared_ptr<const rirazuz::ClassesProfil> classes;
    std::shared_ptr<const TCorpusUce> corpus;

    // dossierResultats + prefix + identifiant.
    std::string fichierResultat(std::string_view prefixe) const;
    // The treatment text: "1.2.1", or the cross-sort identifier (UTF-8).
    std::string texteTraitement() const;
    // Every u.c.e. by decreasing khi2 (empty without corpus).
    const std::vector<const TUce*>& toutesUce() const;
};

namespace rirazuz {

// Sets the folders from line 1 of "init.txt" (kept when that line is empty).
void fixerDossiers(TraitementOuvert& t, const std::string& dossierAnalyse);

// Fills the fields that the opening takes from the chosen row.
void ouvrirLigne(TraitementOuvert& t, const LigneTraitement& ligne);

// Which views and menu items the open treatment enables, from the files that
// exist (names compared without regard to case).
struct EtatVues {
    bool presences = false;        // C2_PROFp.
    bool absences = false;         // C2_ANTIP.
    bool cles = false;             // C2_CATG.
    bool uce = false;              // D1_UCE.
    bool segments = false;         // D2_SR. and D2_SR
    bool afc = false;              // C3_AFC.
    bool cdh = false;              // D1_UCE., and a classification
    bool cah = false;              // D3_CAHa.
    bool secteurs = false;         // C2_PROFp., C2_DICB. and D1_let.
    bool formesCompletes = false;  // A2_DICO of the corpus folder
    bool formesReduites = false;   // A3_DICB of the corpus folder
    bool texte = false;            // the corpus file
    // Why the treatment has no factor analysis when its last run said it
    // (Tvr_C3 keeps two classes alone), UTF-8; empty otherwise.
    std::string sansAfc;

    bool profils() const { return presences || absences || uce || segments || cles; }
    bool graphiques() const { return afc || cdh || cah || secteurs; }
    bool dictionnaires() const { return formesCompletes || formesReduites; }
};
EtatVues ActiverVues(const TraitementOuvert& t);
// What the last run of the treatment `identifiant` said in the runs' report
// of the corpus folder `dossierAnalyse` when its factor analysis was left
// out for the classes that C32 kept (UTF-8); empty when it said nothing.
std::string raisonSansAfc(const std::string& dossierAnalyse, const std::string& identifiant);

// The files that the view of a command reads: result files by their
// prefix, files of the corpus folder by their name; the units file for the
// views whose concordances search the units held in memory.
std::vector<std::string_view> fichiersDeVue(Commande c);
// What the view of a command says of its results after an interrupted run
// that may have mixed the files it reads (UTF-8); empty when they are whole.
std::string avisInterruption(const TraitementOuvert& t, Commande c);

// The state of the files that the treatment's page and views read (its
// results and the dictionaries of its corpus folder): for each, whether it
// is a file there, its size, its last modification and a print of its
// bytes. A run that writes a file again with the same bytes (the shared
// "D2_SR" of every run of the repeated segments) gives it a new date, not
// a new print: the results read from it are the same.
struct EmpreinteFichier {
    std::string fichier;
    bool present = false;  // a file that can be read
    std::int64_t taille = 0;
    std::int64_t modification = 0;  // nanoseconds of the file clock
    // The hash of its bytes; nullopt when they could not be read whole.
    std::optional<std::uint64_t> contenu;
    // Gone since a check that saw it: the size, date and print are those
    // it had then, so that the same bytes put back are no change.
    bool vu = false;
    bool operator==(const EmpreinteFichier&) const = default;
};
using EmpreinteTraitement = std::vector<EmpreinteFichier>;
// Every file of the treatment; or only those that the view of `vue` reads,
// with the class records that every view of the treatment shows. A file
// whose size and date are those of a file read before keeps that print:
// the bytes are read again only after a change.
EmpreinteTraitement empreinteTraitement(const TraitementOuvert& t);
EmpreinteTraitement empreinteTraitement(const TraitementOuvert& t, Commande vue);
// Whether a run has written the treatment's files since `avant`: one of
// them is a file that was not there or whose bytes differ (a date alone
// changes nothing). A file gone, or that can no longer be read, is not a
// run's mark: the view that reads it names it.
bool resultatsReecrits(const EmpreinteTraitement& avant, const EmpreinteTraitement& maintenant);
// The print to judge the next command by, once `maintenant` showed no run:
// a file gone keeps the print it had while it was there, and a file that
// the seals refuse the print it had before, so that the same bytes put
// back are no change.
EmpreinteTraitement empreinteSuivie(const EmpreinteTraitement& avant, const EmpreinteTraitement& maintenant);

// What changed the files since `avant`, as the views say it: a run of the
// analysis (a changed file that the seals of its corpus folder accept: the
// stage that wrote it sealed it), damage (every changed file is refused by
// the seals: changed by hand, or copied from elsewhere), or a change whose
// cause cannot be told (a folder without seals, a file that is no stage's
// result, such as the key list).
struct ChangementResultats {
    enum class Genre { Aucun, Refaits, Endommages, Changes };
    Genre genre = Genre::Aucun;
    std::string fichier;  // damage: the first file refused
    std::string refus;    // its refusal, in the words of refusSceau (UTF-8)
};
ChangementResultats changementResultats(const EmpreinteTraitement& avant, const EmpreinteTraitement& maintenant);

// "1023 Octets", "1 Ko", "1023 Ko", "3.34 Mo".
std::string texteTailleCorpus(std::int64_t octets);

// "Corpus : <file>; taille : <size>; analyse faite le : <date>" (UTF-8);
// the size part is "?" when the corpus cannot be read, and the size of the
// text that step A read, then the file's, when the file was saved since.
// When the results were made from another corpus of the folder than the
// plan's (corpusDesResultats), that corpus is named, and its size and
// changes are the ones said.
std::string texteEnteteCorpus(const TraitementOuvert& t);
// The corpus file that the step A of the treatment's results read: the
// name its analysis recorded, else (an analysis of an earlier version) the
// file of the folder that has the bytes it read when the plan's has not,
// else the plan's.
std::string corpusDesResultats(const TraitementOuvert& t);

// The default dendrogram of a cross-sort that has none: nine lines, two
// classes. False when it cannot be written.
bool EcrireDendroParDefaut(const TraitementOuvert& t);
// Its bytes, by which the page knows it from a tree a stage wrote.
std::string texteDendroParDefaut();

// The texts of the Résumé window (UTF-8).
struct TextesResume {
    std::string titre;        // "Resume " + the corpus folder
    std::string traitement;   // "1.2.1"
    std::string type;         // "dendrogrammes de la classification double", ...
    std::string date;         // "Du lundi 3 mars 2025 à 14 h 05"
    std::string pourcentage;  // textePourcentage
};
TextesResume textesResume(const TraitementOuvert& t);

}  // namespace rirazuz
