// How the runner judges a stage and closes a run: the status file, the
// report, the sorted dictionary "A3_Tri" and the correspondence-analysis
// listing.
#pragma once

#include <string>

#include "plan/plan.h"

namespace runner {

struct StageStatus {
    enum Kind { Good, Bad, Unreadable };
    Kind kind = Unreadable;
    std::string text;  // for Bad: the whole status file (UTF-8, lines ended by "\n")
};

// Reads "Tvr_verif" of the program folder: good when its first 10
// characters are "noproblem$". For Unreadable, `text` is the message.
StageStatus VerifierEtape(const std::string& programFolder);

// Deletes the analysis report "Rapport" of the corpus folder when it exists.
void deleteReport(const std::string& corpusFolder);

// Keeps the report of a run readable after its deletion: appends the bytes
// of "Rapport" of the corpus folder to "&rapconv.tvr" there (created when
// missing), whose runs the editor's report summary tells apart by their
// banners. A report that does not end with a line end gets CR LF, so that
// the next run's first line stays a line of its own. The file is replaced
// whole through a temporary file: a failure leaves the earlier runs as
// they were.
enum class ReportKeeping { NoReport, Kept, Failed };
ReportKeeping keepReport(const std::string& corpusFolder);

// The message of a report that could not be kept (UTF-8).
std::string reportKeepingFailure(const std::string& corpusFolder);

// Whether "A3_Tri" of the corpus folder must be rebuilt from "A3_Dicb":
// when it is missing, or when "A3_Dicb" was modified strictly later.
bool trierDicbNeeded(const std::string& corpusFolder);

// Writes `destination` as the records of the dictionary of reduced forms
// `source` sorted on their form text, through a temporary file renamed over
// it. False when the source cannot be read or the destination cannot be
// written whole (then the destination is left as it was).
bool TrierDicb(const std::string& source, const std::string& destination);

// Deletes "&&_0/C3_AFC." + identifier of the corpus folder (a leading "*"
// written "$") when it lacks the column table "Poids, inerties et
// pourcentages des colonnes :". An identifier that is no plain part of a
// file name deletes nothing.
// Returns true when it deleted the listing.
bool VerifierAfc(const std::string& corpusFolder, const std::string& c12);

// The mark of a run under way in the corpus folder ("Tvr_incomplet"): set
// before the first stage starts, cleared only by a run that ended well. A
// run that was cancelled, failed or died leaves it, since its folder may
// then hold the new files of some stages beside the old files of others.
// It names the first stage that such a run started from (the earliest one
// when runs were interrupted in turn); a good run clears it only when it
// started from that stage or an earlier one, so that it has written again
// every step whose files may be mixed.
void MarquerAnalyseEnCours(const std::string& corpusFolder, const PlanAnalyse& plan);
void MarquerAnalyseComplete(const std::string& corpusFolder, const PlanAnalyse& plan);
bool AnalyseInterrompue(const std::string& corpusFolder);
// What the user is told of a folder whose last run was interrupted (French),
// with the step to run again from.
std::string messageAnalyseInterrompue(const std::string& corpusFolder);

// The result-menu state after a run. Nothing is offered from a folder
// whose last run was interrupted.
struct ResultMenus {
    bool triCroise = false;   // "A3_dicb" exists: "Analyse tri-croisé"
    bool resultats = false;   // "A2_DICO" exists: "Résultats" and its items
    bool interrompue = false;  // the last run did not end well
};
ResultMenus resultMenus(const std::string& corpusFolder);

// Whether the status of a failed run (StageStatus::text) is a stage's stop
// for a limit that the corpus passed: "Plus de 99999 segments de texte
// calibrés", "Le fichier à trier est trop grand" and the like. A failure of
// the runner itself (a missing program, a crash) is none.
bool refusedForSize(const std::string& failureText);

}  // namespace runner
