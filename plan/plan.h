// The analysis plan: the set of choices for one analysis of one corpus, and
// its plan file "<name>.pl" (23 lines) that the stage programs read.
//
// Qt-free, so that the main program, its parameter forms and the tests of
// the stage programs share one reader and one writer.
//
// Every text is kept as the bytes that stand in the file: the corpus folder,
// the corpus file name and the plan path are the file system's own bytes
// (UTF-8 on Linux), the other texts are Windows-1252. The windows decode them
// for display. Folders end with "/".
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PlanAnalyse {
    // Files and names.
    std::string DossierCorpus;  // corpus folder, ending "/"
    std::string CheminCorpus;   // DossierCorpus + FichierCorpus
    std::string FichierCorpus;  // corpus file name, without folder
    std::string FichierPlan;    // plan file name with ".pl", without folder
    std::string C12 = "121";    // analysis identifier (the suffix of result files)
    std::string CheminPlan;     // full path of the plan file

    // Parameters held as texts.
    std::string C21 = "0";
    std::string D11 = "0";
    std::string D32 = "a";
    std::string D42 = "-2";
    std::string D51 = "0";
    std::string D52 = "0";

    // Not in the plan file: "&&_0/plan.txt" of the corpus folder holds it.
    // "d" double classification, "s" simple, "f" cross-sort on a form,
    // "v" cross-sort on a starred variable.
    std::string CodeTraitement = "d";

    // Operation flags (1 = selected) each followed by its parameters.
    int OperationA1 = 1, A11 = 1, A12 = 0, A13 = 0;
    int OperationA2 = 1, A21 = 3, A22 = 0;
    int OperationA3 = 1, A31 = 1, A32 = 1, A33 = 0;
    int OperationB1 = 1, B11 = 0, B12 = 4, B13 = 0, B14 = 1, B15 = 1, B16 = 0, B17 = 1;
    int OperationB2 = 1, B21 = 2, B22 = 2, B23 = 0, B24 = 0, B25 = 0, B26 = 0, B27 = 0, B28 = 0;
    int OperationB3 = 1, B31 = 10, B32 = 4;
    // One flag per table B21..B28: the classification runs on that table.
    std::array<int, 8> TablesCDH{1, 1, 0, 0, 0, 0, 0, 0};
    int OperationC1 = 1, C11 = 0;
    int OperationC2 = 1, C22 = 2;
    int OperationC3 = 1, C31 = 0, C32 = 0, C33 = 1, C34 = 1, C35 = 1, C36 = 2;
    int OperationD1 = 1, D12 = 2, D13 = 2;
    int OperationD2 = 1, D21 = 0;
    int OperationD3 = 1, D31 = 5, D33 = 2;
    int OperationD4 = 0, D41 = 1;
    int OptionD4 = 1;  // D43, third value of the line "D4"; always 1
    int OperationD5 = 0;

    // Step flags.
    int EtapeA = 1, EtapeB = 1, EtapeC = 1, EtapeD = 1;

    bool operator==(const PlanAnalyse&) const = default;
};

// Limits of the lines of a plan file. The corpus folder and the corpus file
// name (lines 1 and 2) are long enough for the paths of a Linux home folder;
// every other line keeps the 60 columns that the stages copy.
inline constexpr std::size_t kLongueurLigneDossier = 255;
inline constexpr std::size_t kLongueurLignePlan = 60;
// The longest corpus folder: the stages write the analysis folder ("&&_0/")
// after it in a folder line of kLongueurLigneDossier characters.
inline constexpr std::size_t kLongueurDossierCorpus = kLongueurLigneDossier - 5;
inline constexpr int kNombreLignesPlan = 23;

// Sets every flag, parameter, C12 and CodeTraitement to the standard values;
// leaves the file and name fields alone.
void PlanStandard(PlanAnalyse& plan);

// The 4-column field of a value, right-aligned; nothing when the value is
// empty or longer than 4 characters (no field can hold it).
std::optional<std::string> Cadrer4(std::string_view valeur);

// Why the plan cannot be written as a plan file (a French message naming the
// value), or nothing when it can. A plan that passes reads back unchanged.
std::optional<std::string> ErreurPlan(const PlanAnalyse& plan);

// Why a corpus folder and corpus file name cannot be analysed (a French
// message), or nothing when they can: a folder longer than
// kLongueurDossierCorpus, three blanks in a row or "&&_" (the stages cut
// the folder line there, and would write elsewhere), or a corpus
// named as a file the analysis writes or reads in the corpus folder (case
// ignored). ErreurPlan includes this check.
std::optional<std::string> ErreurCheminCorpus(std::string_view dossier, std::string_view fichier);

// The plan name as the stage programs take it from "Tvr_np": the plan file
// name, ".pl" included, in their 60 columns. Tvr_Fin counts the name part
// as the characters before its first "."; for a name without one, or
// beginning with one, the characters before its first run of three blanks
// (the name taken as followed by blanks).
int LongueurNomPlanEtapes(std::string_view nomPlan);
// Tvr_Fin refuses, at the very end of a run, a name part of two characters
// (bytes) or fewer, unless the name begins with "P_" or "p_".
bool NomPlanTropCourt(std::string_view nomPlan);
// Tvr_Debut and Tvr_Fin refuse a name that leaves no two blanks in a row in
// their 60 columns: a plan file name of 59 bytes or more.
bool NomPlanTropLong(std::string_view nomPlan);
// Why the stage programs would refuse the plan file name `fichierPlan`
// ("essai.pl"), as a French message; nothing when they take it.
std::optional<std::string> ErreurNomPlanEtapes(std::string_view fichierPlan);

// The 23 lines of the plan file, without line ends. Throws
// std::invalid_argument (with the message of ErreurPlan) for a plan that
// cannot be written.
std::vector<std::string> LignesPlan(const PlanAnalyse& plan);

// Writes the 23 lines, each ended by CR LF, into a stream that the caller has
// opened (binary). Checks the whole plan first: when it cannot be written it
// writes nothing and returns the message. Changes no field of the plan.
std::optional<std::string> EcrirePlan(std::ostream& out, const PlanAnalyse& plan);

// Result of writing a plan file as a whole.
enum class EtatEcriture { Ok, PlanIncorrect, OuvertureImpossible };
struct EcriturePlan {
    EtatEcriture etat = EtatEcriture::Ok;
    // For PlanIncorrect, what is wrong; for OuvertureImpossible, the
    // system's reason and the file ("No space left on device (/x/essai.pl)").
    std::string message;
};

// Checks the plan, then creates or empties `chemin` and writes it. A plan
// that cannot be written leaves the file as it was; on OuvertureImpossible
// the caller shows its own message, with the reason.
EcriturePlan EnregistrerPlan(const std::string& chemin, const PlanAnalyse& plan);

// Result of reading a plan file.
enum class EtatLecture { Ok, OuvertureImpossible, PlanIncorrect };
struct LecturePlan {
    EtatLecture etat = EtatLecture::Ok;
    int ligne = 0;        // line at fault for PlanIncorrect
    std::string message;  // French message when not Ok
};

// Reads the lines of a plan file into `plan`, all or nothing: every field is
// checked first, and `plan` changes only when the whole plan is sound. Sets
// DossierCorpus, FichierCorpus, CheminCorpus (lines 1 and 2 without their
// end blanks), the flags and the parameters; leaves FichierPlan, CheminPlan
// and CodeTraitement alone. Lines may end with LF or CR LF; lines after the
// 23rd are ignored.
LecturePlan AnalyserPlan(std::string_view contenu, PlanAnalyse& plan);

// Opens `chemin` read-only and reads it with AnalyserPlan; on success also
// sets CheminPlan and FichierPlan (the part after the last "/").
LecturePlan LirePlanFichier(const std::string& chemin, PlanAnalyse& plan);

// The file "&&_0/plan.txt" of a corpus folder (blanks at the folder's ends
// removed).
std::string CheminPlanTxt(std::string_view dossierCorpus);

// The processing code kept in "&&_0/plan.txt": its first line, or "d" when
// the file cannot be opened.
std::string LireCodeTraitement(std::string_view dossierCorpus);

// Writes "&&_0/plan.txt": the code and a line end. False when the file
// cannot be created.
bool EcrireCodeTraitement(std::string_view dossierCorpus, std::string_view code);

// The five lines of "Init.txt" that the results viewer reads: corpus folder,
// C12 unchanged, processing code, corpus file name without its end blanks,
// plan path.
std::vector<std::string> LignesInit(const PlanAnalyse& plan);

// LignesInit, each line ended by CR LF: the bytes of "Init.txt".
std::string TexteInit(const PlanAnalyse& plan);

// Creates or empties `chemin` and writes TexteInit. False when the file
// cannot be created.
bool EcrireInit(const std::string& chemin, const PlanAnalyse& plan);

// Removes leading and trailing blanks (and control characters), as the plan
// reader does with lines 1 and 2.
std::string SansBlancs(std::string_view texte);

// Replaces or creates `chemin` (under the spelling of an existing
// case-variant) with `contenu`: written into a temporary file beside it,
// then renamed over it, so that a failed write (a full disk) leaves the file
// as it was. False when any step fails.
bool EcrireFichierEntier(const std::string& chemin, std::string_view contenu);

namespace plan_testing {
// The n-th call of EcrireFichierEntier from now fails as on a full disk,
// writing nothing (n = 0: none fails).
void EchecEcriture(long n);
}  // namespace plan_testing
