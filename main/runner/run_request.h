// What a run of an analysis needs: the installation and the open plan. The
// window hands over its own plan; the headless driver the plan it wrote.
#pragma once

#include <string>

#include "plan/plan.h"

namespace runner {

struct RunRequest {
    std::string dossierBase;  // <base>, the folder that holds "Tvr/Prog"
    PlanAnalyse plan;
    // Whether the run hands its results over to the viewer ("Init.txt" of
    // the program folder). A headless run starts no viewer and leaves the
    // file to the window, whose open plan it names.
    bool handOverToViewer = true;
    // The user was told that the run replaces the results of another
    // corpus of the folder and asked for it. A run that cannot ask leaves
    // it false and is refused (otherCorpusOfResults).
    bool replacesOtherCorpus = false;
};

// <base>/Tvr/Prog, where the programs, the control files and the markers lie.
std::string programFolder(const std::string& dossierBase);

// The corpus folder without its leading and trailing blanks.
std::string corpusFolder(const PlanAnalyse& plan);

}  // namespace runner
