// What a confirmed run writes before its stages start: the status seed, the
// plan name for the stages, the hand-over to the viewer and the processing
// code; the step count of the progress bar; the removal of the success
// markers of an earlier run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "run_request.h"
#include "step_a_inputs_check.h"

namespace runner {

// Line end of the files the main program writes (a text stream's line end).
inline constexpr const char* kLineEnd = "\r\n";

// The steps of the progress bar after Tvr_Fin, which start no program.
inline constexpr int kPasDeCloture = 2;

// 4 fixed steps (Tvr_Debut, Tvr_Fin and the two closing steps of the run)
// plus one per stage program that the plan selects.
int PasProgression(const PlanAnalyse& plan);

bool anyStepSelected(const PlanAnalyse& plan);

struct Preparation {
    bool canStart = false;
    // Refused because what step A would read now (the dictionary set, the
    // categorical keys) is not what the analysis's last step A read
    // (stepAInputChanged, the message): a run from step A makes the
    // analysis with it.
    bool stepAInputChanged = false;
    // Refused, writing nothing, because the folder holds the results of
    // another corpus, that the run would replace (otherCorpusOfResults):
    // its name; the message says it. A window that asks the user runs
    // again with the request's replacesOtherCorpus set.
    std::string otherCorpus;
    // The bytes of "Init.txt" that it wrote for the viewer; empty when it
    // wrote none.
    std::string init;
    // Refused because a record that the run's stages read is missing
    // (handedRecordMissing, the message): the step whose run writes it.
    char runAgainFrom = 0;
    int pasProgression = 0;
    // Messages for the user, in the order they arise (French, UTF-8).
    std::vector<std::string> messages;
};

// For a plan that does not run Tvr_A1: the corpus file's bytes are not those
// that Tvr_A1 last read (by the print its run left; for an analysis that
// left none, the file is newer than "A1_STC"), so that the run's results
// will describe the earlier text (French, UTF-8); else nothing.
std::optional<std::string> corpusChangedSinceStepA(const PlanAnalyse& plan);

// Refuses, writing nothing, a corpus path that ErreurCheminCorpus refuses
// (one the stages would cut, or a corpus named as a file of the analysis),
// a run on a corpus folder that holds another corpus's results, unless the
// request says the user accepted that they are replaced (a plan that does
// not run Tvr_A1 then counts as stepAInputChanged: a run from step A
// mends it),
// a plan file name that ErreurNomPlanEtapes refuses (Tvr_Fin would stop
// the run at its end), an identifier that names no treatment the viewer
// can show (identifierFault), a plan without step A when the dictionary set
// or the keys changed since its analysis's last step A (stepAInputChanged),
// a plan whose stages read a value handed by an earlier step from a record
// that is not there and that the run does not write first
// (handedRecordMissing), a plan that runs Tvr_A3 on a key list cut short (keyListCut; a plan that
// does not is told and starts) and a program folder where another run
// holds the lock; else
// takes the lock of the program folder (released at the end of the run, or
// at once when the run does not start).
// First gives the cross-sorts whose results lie in the analysis folder
// their line in its lists (relistCrossSorts).
// Writes "Tvr_verif", "Tvr_np", "Init.txt" (unless the request hands nothing
// over to the viewer), "&&_0/plan.txt" and, when the corpus folder has
// none, the active key list "Tvr_cle" there; counts the
// steps, then refuses when no step is selected (the files stay written).
// A plan that does not run Tvr_A1 on a corpus changed since is told so
// (corpusChangedSinceStepA), and the run starts.
// A run never starts on a stale "Tvr_verif" or "Tvr_np": when either cannot
// be written the run is refused with a message.
Preparation PreparerAnalyse(const RunRequest& request);

// Deletes the success markers of all stages in the program folder.
void EffacerMarqueurs(const std::string& programFolder);

// Writes `content` into `path` (under the spelling of an existing
// case-variant) through a temporary file renamed over it: a failed write
// leaves the file as it was. False when it cannot be written, with the
// system's error number in `error` when given.
bool writeWholeFile(const std::string& path, const std::string& content, int* error = nullptr);

}  // namespace runner
