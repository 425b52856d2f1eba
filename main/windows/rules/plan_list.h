// The list of plans "Analyses.txt" of the program folder: one line per plan
// created, the plan file name, a tab and the corpus path. A plan is listed
// once, ignoring case: a plan made anew under a listed name, for another
// corpus, takes the place of its line, and a plan deleted takes its line
// with it.
//
// Windows of several Tavelor programs write the list at once: every writer
// holds the lock file beside it (kSuffixeVerrouListePlans) from its read to
// its replacement, which is whole or nothing (a temporary file renamed over
// it), so that no writer loses another's line. Readers take no lock: they
// read the list before or after a replacement, never in between.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct EntreeListePlans {
    std::string fichierPlan;   // "texte.pl", no folder
    std::string cheminCorpus;  // corpus folder and file name
};

// The entries of the list file, opened read-only; nothing when it cannot be
// opened. A line ended by CR LF or LF, or by the end of the file, counts; a
// line without a tab is skipped.
std::optional<std::vector<EntreeListePlans>> LireListePlans(const std::string& chemin);

// The entries of the list's bytes, read as LireListePlans reads the file.
std::vector<EntreeListePlans> LignesListePlans(std::string_view octets);

// The name of the lock file, after the list's: "Analyses.txt.verrou".
inline constexpr const char* kSuffixeVerrouListePlans = ".verrou";

// Creates the list empty when it is missing; a list that exists keeps its
// lines. False when it cannot be made.
bool CreerListePlans(const std::string& cheminListe);

// True when an entry has this plan file name and this corpus path, both
// compared ignoring case.
bool PlanDansListe(const std::vector<EntreeListePlans>& liste, std::string_view fichierPlan,
                   std::string_view cheminCorpus);

enum class Inscription { Ajoutee, Remplacee, DejaListee, ListeIllisible, EcritureImpossible };

// Appends "fichierPlan TAB cheminCorpus" to the list unless the pair is
// listed already, alone. Lines of the plan with another corpus, or more
// than one, are taken out and the plan's line goes last (Remplacee); the
// other lines keep their bytes. A list that cannot be read is left alone;
// a list whose lock cannot be had (a writer stuck for seconds) is not
// written (EcritureImpossible).
Inscription InscrirePlan(const std::string& cheminListe, const std::string& fichierPlan,
                         const std::string& cheminCorpus);

// Takes every line of the plan file `fichierPlan` (ignoring case) out of
// the list, for "Supprimer"; the other lines keep their bytes. True when
// no line of it is left.
bool RetirerPlan(const std::string& cheminListe, std::string_view fichierPlan);

// Why a name cannot be used as a bare file name of the program folder
// (empty, or holding "/", "\", "..", a blank or a control character), as a
// French message; nothing when it can.
std::optional<QString> ErreurNomFichierPlan(std::string_view nom);

// True when the file of the plan name `nom` ("TVR_t_P_" or "TVR_t_P_.pl")
// is the trace file of another plan ("P_.pl"): it begins with "TVR_t_",
// case ignored, as the stages name a plan's trace.
bool NomDeTrace(std::string_view nom);

// Why `nom` cannot name a plan of the user: ErreurNomFichierPlan, the plan
// file of tavelor-batch (which replaces it at every headless run), or a
// name whose file would be the trace of another plan (NomDeTrace), which the
// stages write into during every run of that plan and "Supprimer" deletes
// with it.
std::optional<QString> ErreurNomPlan(std::string_view nom);

// The trace file of the plan `fichierPlan` ("TVR_t_essai.pl"), which
// "Supprimer" deletes with the plan.
std::string FichierTracePlan(std::string_view fichierPlan);

// The characters that the dialog of a new plan takes for its name.
inline constexpr int kLongueurNomPlan = 8;

// The name proposed for the plan of the corpus `fichierCorpus`: its name up
// to its last ".", made one that ErreurNomPlan accepts, whole and cut to its
// first kLongueurNomPlan characters as the dialog shows it. Blanks and
// separators become "_", control characters and leading dots go, ".."
// becomes "."; a name left empty is "plan". When the stage programs would
// refuse the name the dialog shows (ErreurNomPlanEtapes: too few characters
// before its first "."), or when it is a trace's (NomDeTrace), "P_" goes in
// front of it ("ab" gives "P_ab").
QString NomPlanPropose(const QString& fichierCorpus);

// Why NomPlanPropose put "P_" in front of the corpus's name, as the dialog
// says it; nothing when it did not.
std::optional<QString> RaisonPrefixePlan(const QString& fichierCorpus);

// True when the corpus folder holds results of a double or a simple
// classification ("&&_0/C2_Profp.121" or "&&_0/C2_Profp.111") that no
// interrupted run may have left mixed.
bool PlanAResultats(const std::string& dossierCorpus);

// One plan of the window "Liste des plans".
struct LigneListePlans {
    std::string fichierPlan;
    QString nomPlan;       // the plan file name, for display
    QString nomCorpus;     // the corpus file name (after the last "/")
    QString date;          // TexteDatePlan of the plan file
    // "Oui" when its corpus folder holds results (PlanAResultats) of its
    // corpus: another corpus of the folder whose run replaced them, or whose
    // results lie there before this plan ever ran, leaves it "Non"
    // (runner::otherCorpusInFolder; a folder whose record names no corpus
    // counts as the plan's).
    QString analyseFaite;
    QDateTime modification;
};

// The plans of the list whose file exists in the program folder, in the
// order of the list, each plan once (ignoring case): a plan listed on
// several lines shows with the corpus that its file names when a line has
// it, else with its last line. Names that are not bare file names are
// passed over; a plan listed under a trace's name (made before such names
// were refused) is shown, so that it can be opened or deleted.
std::vector<LigneListePlans> PlansListes(const std::string& dossierProgrammes,
                                         const std::vector<EntreeListePlans>& liste);

enum class ColonneTri { NomPlan, NomCorpus, Date, AnalyseFaite };

// Stable sort on one column: texts ignoring case, dates in time order.
void TrierPlans(std::vector<LigneListePlans>& lignes, ColonneTri colonne, bool descendant);
