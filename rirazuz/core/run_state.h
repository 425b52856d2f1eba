// Whether a run of an analysis goes on, as every view of the viewer says it:
// the treatment list, the synthesis page, each open view and the readers of
// result files ask this one rule, so that none calls a run that goes on
// interrupted, nor its files those of another analysis.
//
// The runner holds the corpus folder (tvr::run_mark::runGoingOn) from before
// its first stage, Tvr_Debut, to the end of the run, whatever stage runs or
// waits to start, and a run from step C or a cross-sort as well as a whole
// one: the lock, not a stage process, a marker or the mark, tells that the
// run goes on. The kernel gives it back when the runner ends, however it
// ends; the mark then left says how the run stopped.
#pragma once

#include "stages/common/run_mark.h"

#include <cstddef>
#include <optional>
#include <string>

namespace rirazuz {

struct EtatAnalyse {
    // A run of this corpus goes on.
    bool enCours = false;
    // The mark of the corpus folder. While a run goes on it names the stage
    // under way: what it withholds is being written, not broken.
    std::optional<tvr::run_mark::Interruption> marque;
};

// Whether a run of the analysis of the corpus folder `dossierAnalyse` goes on.
bool analyseEnCours(const std::string& dossierAnalyse);
// The same with the mark of the folder.
EtatAnalyse etatAnalyse(const std::string& dossierAnalyse);

// What the treatment list shows for the state of its analysis, once it has
// kept `offerts` treatments and left out `retenus` that the mark withholds
// (both 0 when it withholds the whole classification).
enum class ReponseListe {
    Liste,               // the treatments
    ListeEnCours,        // the treatments, and that a run goes on
    BoiteEnCours,        // none yet: a run goes on
    BoiteInterrompue,    // none: the last run was interrupted
    BoiteAucunTraitement // none was made
};
ReponseListe reponseListe(const EtatAnalyse& etat, std::size_t offerts, std::size_t retenus);

// What a view, the page or the list says while a run goes on (UTF-8).
std::string avisAnalyseEnCoursListe();
// What a view says once the run has ended and its files changed (UTF-8).
std::string avisAnalyseFinie();
// The reason of a result file that the seals refuse while a run of its
// corpus goes on: it is being written again (UTF-8).
std::string raisonAnalyseEnCours();

}  // namespace rirazuz
