// The report of the runs of an analysis ("&rapconv.tvr": the report that
// each run appends, or any text file of its layout), and the summary of one
// of its runs, "RESUME D'ANALYSE": the runs with their titles, then, run
// chosen, the values that each section of the stages' report gives.
//
// The file is read whole, as lines (CR LF or LF), in its bytes
// (Windows-1252). Positions are line numbers. A section that is not found
// in the run clears its flag; nothing is reported.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace redigel {

// The line that opens each run in the report.
inline constexpr const char* kBanniere = "* Logiciel TAVELOR (";

class TSynthese {
public:
    // A variable of a class profile.
    struct Variable {
        std::string texte, uceTotal, uceClasse, khi2;
    };
    // Another word of a class profile.
    struct Mot {
        std::string khi2, forme;
    };
    struct Profil {
        int classe = 0;          // the number its title names
        std::string entete;      // its three header lines, each ending with a line feed
        std::vector<Variable> variables;
        std::vector<Mot> mots;
    };
    // One line of a block of associated forms.
    struct LigneFormes {
        std::string cle;              // " " + key digit, or two blanks on a continuation line
        std::string formeReduite;     // begins with blanks
        std::string formesCompletes;  // complete forms
    };
    struct BlocFormes {
        int classe = 0;
        std::vector<LigneFormes> lignes;
    };
    struct Uce {
        std::string numero, khi2, texte;  // the text cut into lines of at most 49 characters
    };
    struct BlocUce {
        int classe = 0;
        std::vector<Uce> entrees;
    };
    struct Segment {
        std::string frequence, segment;
    };
    struct BlocSegments {
        int classe = 0;
        std::vector<Segment> entrees;
    };
    struct LigneKhi2Cle {
        char cle = ' ';
        std::vector<std::string> cellules;  // one per class, 5 characters
    };

    // Reads the file and lists its runs. A file that cannot be read has no run.
    explicit TSynthese(const std::string& chemin);

    bool ouvert = false;
    // Why a file that is there could not be read (a folder, no permission, a
    // read error); empty when it was read or is absent.
    std::string raisonIllisible;

    // The runs, in file order.
    int nbAnalyses() const { return static_cast<int>(debutsAnalyses.size()); }
    std::vector<std::size_t> debutsAnalyses;         // the line after each banner
    std::vector<std::string> titresAnalyses;         // UTF-8, for the run choice
    std::vector<std::string> identifiantsAnalyses;   // 20 characters from column 11 of the plan's "C1" line
    std::vector<bool> analysesSpecificites;
    std::vector<bool> analysesCompletes;  // the run reaches its end line "* Fin de l'analyse *"
    std::string nomFichier;               // the file's name, UTF-8, for the messages

    // What the summary of a run cannot be trusted for, said to the user
    // (UTF-8): a run without its end (cut, or interrupted), or the last run
    // of a file cut short; empty when the run is whole. A report cut
    // exactly after a run's end line cannot be told from a whole one.
    std::string defautAnalyse(int analyse) const;

    // Positions the object on a run: its plan name and class descriptors.
    void choisirAnalyse(int analyse);
    int analyseChoisie = -1;

    // The section readers, in the order the summary calls them.
    void lireClassification();
    void lireEntete();
    void lireResultatsGeneraux();
    void lireFin();
    void lireCles();
    void lireCroisement();
    void lireProfils();
    void lireFormesAssociees();
    void lireSeuilsCles();
    void lireKhi2Cles();
    void lireUceCaracteristiques();
    void lireSegmentsRepetes();

    // Header of the run.
    std::string nomPlan;
    std::vector<std::string> descripteursClasses;
    std::string dateAnalyse;  // " dd/mm/yy"
    std::string heureDebut;   // " hh:mm:ss"
    std::string heureFin;     // "hh:mm:ss"
    std::string nomCorpus;    // followed by a line feed
    std::string minUcePlan;

    // Sections.
    std::string texteGeneral, texteClassification, texteCroisement, texteDiagonale, texteStabilite, texteFin;
    std::string minUceEtape, nbUceCorpus, nbUceClassees, pourcentageClassees;
    std::string ligneRcdh1, ligneRcdh2;
    bool rcdh2 = false;
    std::size_t positionCroisement = 0;
    int nbClasses = 0;
    std::vector<std::string> numerosClasses;
    std::vector<std::string> poidsClasses;                // 4 characters each
    std::vector<std::vector<std::string>> tableauCroise;  // rows; the last cell is the row weight
    std::vector<std::vector<std::string>> tableauStabilite;
    std::vector<std::string> codeCle, valeurCle, etatCle, libelleCle;
    int nbCles() const { return static_cast<int>(codeCle.size()); }
    std::vector<Profil> profils;
    std::vector<BlocFormes> formesAssociees;
    std::vector<std::string> seuilsKhi2, clesContexte;
    std::vector<LigneKhi2Cle> lignesKhi2Cles;
    std::vector<BlocUce> uceCaracteristiques;
    std::vector<Segment> segmentsCorpus;
    std::vector<BlocSegments> segmentsClasses;

    bool enteteValide = true, classificationValide = true, clesValides = true, croisementValide = true,
         profilsValides = true, khi2ClesValide = true, formesValides = true, uceValides = true,
         segmentsValides = true;

    // The lines of the file (for the tests).
    const std::vector<std::string>& lignes() const { return lignes_; }

private:
    bool lireEnteteDepuis(std::size_t debut);
    std::size_t finAnalyse(int analyse) const;
    // The first line from `depuis` to the end of the chosen run that holds
    // the text; npos when none does.
    std::size_t chercher(std::size_t depuis, const std::string& texte) const;
    const std::string& ligne(std::size_t i) const;

    std::vector<std::string> lignes_;
    bool finDeLigneFinale_ = true;
    std::size_t pos_ = 0;  // the next line to read
    std::size_t fin_ = 0;  // the end of the chosen run
};

// The duration from a start to an end time ("hh:mm:ss", a blank in front
// allowed): "1 H. et 20 Sec. ", empty for none. A run across midnight counts
// the hours to the next day.
std::string CalculerDuree(const std::string& debut, const std::string& fin);

// The text of a characteristic unit in lines of at most 49 characters, cut
// at the last blank of each line; the lines joined with line feeds.
std::string CouperTexte(const std::string& texte);

// The 0 a date's day or month lacks: " 5/ 3/99" becomes "05/03/99".
std::string dateAvecZeros(std::string date);

}  // namespace redigel

namespace redigel {

// The minimum of u.c.e. per class shown: the plan's when it is set and
// below the classification's, else the classification's.
std::string minimumUceMontre(const std::string& plan, const std::string& etape);

// The run that a selector names: the last whose identifier holds it (an
// empty selector names the last run); -1 when none does.
int analyseDuSelecteur(const std::vector<std::string>& identifiants, const std::string& selecteur);

// The run of an entry of the run choice, which lists the newest first.
inline int analyseDeLEntree(int nbAnalyses, int entree) { return nbAnalyses - 1 - entree; }

}  // namespace redigel
