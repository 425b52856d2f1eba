// The summary of one finished analysis, "RAPPORT D'ANALYSE", read from the
// result files that the stages left in the corpus folder and in its results
// folder "&&_0/": the vocabulary figures, the class profiles with the
// associated complete forms, the characteristic u.c.e., the repeated
// segments, the categorical keys and the crossing of the two
// classifications. The text itself is written by analysis_summary_text.h.
//
// Texts are the files' bytes (Windows-1252); lines are read whole, CR LF or
// LF. A file that cannot be opened gives its message and the rest of the
// summary goes on; a file cut short (without its final line end, or ending
// before what its head announces) is named as damaged and nothing of it is
// shown. After an interrupted run (the mark "Tvr_incomplet") the summary
// reads only the files of the steps that the shared rule of that mark
// holds whole.
#pragma once

#include "corpus/corpus.h"
#include "stages/common/run_mark.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace redigel {

// One form of a class, one row of the class's profile.
struct TFormes {
    std::string libelle;          // a blank and the form (a starred word begins with "*" once trimmed)
    std::string khi2;             // the chi-square as the 8 characters the stage wrote
    int effectifClasse = 0;       // u.c.e. of the class that hold the form
    int effectifTotal = 0;        // classified u.c.e. that hold the form
    std::string formesAssociees;  // " : form(n), form(n);" from "D1_Prof.", empty when none
    bool marque = false;          // a form that is not analysed (a supplementary word)
};

// One class of the profile file; its forms by decreasing chi-square text.
struct TClasse {
    int numero = 0;  // the number its title names
    std::vector<TFormes> formes;
};

// One categorical key of "Tvr_cle".
struct TCles {
    std::string libelle;
    char code = ' ';
    char statut = ' ';  // '1' analysed, '0' eliminated, any other supplementary
};

// The crossing of the two classifications ("C_Crois."): rows are the
// classes of the first, columns those of the second.
struct TCroisement {
    std::vector<int> classesColonnes;  // the column numbers as written
    std::vector<int> poidsColonnes;
    std::vector<int> classesLignes;  // the row numbers as written
    std::vector<int> poidsLignes;
    std::vector<std::vector<int>> effectifs;   // row by row, one value per column
    std::vector<std::vector<int>> khi2Signes;  // the same cells, signed chi-squares
    int nbUceClassees = 0;  // the classified u.c.e. the file names, the tables' total; 0 when it names none
};

// One key of the tables crossing classes and keys ("C2_CATG.").
struct CleClasses {
    std::string libelle;  // from "Tvr_cle"
    char code = ' ';
    std::map<int, int> effectifsClasses;  // by class number
    std::map<int, int> khi2Classes;       // by class number
};

// One repeated segment of a class ("D2_SR.").
struct SegmentClasse {
    std::string segment;
    std::string classe;     // the class number as written, blanks removed
    std::string frequence;  // blanks removed
};

// One repeated segment of the whole text ("D2_SR").
struct SegmentTexte {
    std::string segment;
    std::string frequence;
};

// The caption of the summaries' boxes about their files, a damaged file's
// included.
inline constexpr const char* kProblemeFichier = "Problème fichier";

// A message box that the reading asks for.
struct MessageFichier {
    std::string texte;  // UTF-8
    std::string titre;  // "Erreur fichier", "Problème fichier" or "Analyse interrompue"
    bool avertissement = false;  // a warning rather than an error
};

class TAnalyse {
public:
    // Set by the caller before Creer: the plan file and the analysis
    // identifier (the suffix of the result files: "121", "$doc_"; a leading
    // "*" stands for "$").
    std::string fichierPlan;
    std::string identifiant;

    // Reads the plan and every result file; each file that cannot be opened
    // adds its message to `messages` and the rest goes on. When the plan
    // cannot be read nothing else is.
    void Creer();

    // The readers, each also callable alone once the plan has been read.
    void charguce();
    void recupseg();
    void recupsegtexte();
    void recupcle();
    void recupcrois();
    void recupprof();

    // Messages, in the order the reading met them.
    std::vector<MessageFichier> messages;

    // The mark of the corpus folder's last run, when it was interrupted:
    // the files of its step and later ones are not read.
    std::optional<tvr::run_mark::Interruption> interruption;
    // What the plan tells of a run stopped for the size of its corpus.
    tvr::run_mark::SmallCorpusFacts faitsInterruption;

    // From the plan.
    bool planLu = false;
    std::string nomPlan;         // the plan file's name part
    std::string dossierAnalyse;  // line 1 of the plan: the corpus folder, ending with "/"
    std::string fichierCorpus;   // line 2 of the plan
    // The corpus file that the results were made from, when the record of
    // their step A names another one (a corpus of the same folder analysed
    // since, or before); empty when they are the plan's.
    std::string corpusResultats;

    // Vocabulary figures, as written after the colon of their lines.
    std::string nbOccurrences, nbFormesDistinctes, frequenceMoyenne, nbHapax;          // "A2_Mot"
    std::string nbUci, nbUce, nbFormesReduites, nbMotsEtoilesB1, nbMotsSupplementaires;  // "B1_mot"

    // Class profiles.
    int nbUceClassees = 0;
    int nbClasses = 0;  // the highest class number of the profile file
    std::vector<TClasse> classes;  // the classes whose block was read, in file order

    // Characteristic u.c.e. (the corpus also holds toutesUce, by decreasing khi2).
    std::shared_ptr<TCorpusUce> corpus;

    std::vector<TCles> cles;          // "Tvr_cle", in file order
    std::vector<CleClasses> tableCles;  // "C2_CATG.", in the order of its rows
    TCroisement croisement;
    std::vector<SegmentClasse> segments;
    std::vector<SegmentTexte> segmentsTexte;

    bool profilsLus = false, uceLues = false, segmentsLus = false, clesLues = false, croisementLu = false;

    // Paths of the result files (for the messages and the tests).
    std::string cheminResultat(const std::string& nom) const;  // "&&_0/" + nom + identifiant
    std::string cheminCorpus(const std::string& nom) const;    // corpus folder + nom

private:
    bool lirePlan();
    void lireVocabulaire();
    void lireProfils();
    void signaler(const char* texte, const char* titre);
    // Whether a result file's step is whole (no interrupted run mixed it).
    bool etapeEntiere(std::string_view nom) const;
    // The lines of a result file, or nullopt when it cannot be read; a file
    // without its final line end is named as damaged, and one that is there
    // but cannot be read is named with the reason; neither gives a line
    // (`*endommage` then set).
    std::optional<std::vector<std::string>> lireResultat(const std::string& chemin, bool* endommage);
    // A file that is there but cannot be read (a folder, no permission, a
    // read error): the summary names it with the reason, not as missing.
    void signalerIllisible(const std::string& chemin, const std::string& raison);
    // A result file that is there but holds nothing its reader knows: the
    // summary says which, as for a missing one.
    void signalerEndommage(const std::string& chemin);
};

// What the summary of an interrupted run shows: the steps it holds whole,
// and from which step to run the analysis again (UTF-8).
std::string phraseEtapesEntieres(const tvr::run_mark::Interruption& marque,
                                 const tvr::run_mark::SmallCorpusFacts& faits = {});

// The class number of a class code: "A"-"Z" 1-26, "a"-"z" 27-52, "0"-"9"
// 53-62; 0 for any other character.
int numeroDeCode(char code);

}  // namespace redigel
