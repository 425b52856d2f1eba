// The session of the main program: the state that its windows share.
//
// The main program creates one session and gives it to its main window,
// which creates the other windows and hands each of them the session (or
// the part of it that it needs). The fields keep the names under which the
// windows know them.
#pragma once

#include "main/params/param_validation.h"
#include "plan/plan.h"
#include "main/runner/run_request.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

struct Session {
    // --- Folders ---
    std::string DossierBase;      // the folder current at start, no trailing "/"
    std::string DossierAnalyses;  // "~/Analyses Tavelor"

    // --- The open plan and its corpus ---
    ::PlanAnalyse PlanAnalyse;
    bool PlanFerme = true;  // no plan is open: a close request may end the program
    std::int64_t TailleCorpusOctets = 0;
    QString TailleCorpus;           // "812 Octets", "35 Ko", "2,41 Mo"
    QString DateCorpus;             // the corpus file's last modification, in French
    QString LangueDico;             // the active dictionary language
    std::string FinLigne = "\r\n";  // the line end of the files written

    // --- A new plan: the name offered and the name typed ---
    QString NomPlanPropose;
    QString NomPlanSaisi;

    // --- A run ---
    bool AnalyseOk = false;         // the run is still good
    bool AnalyseDemandee = false;   // a run is prepared and not started yet
    int PasProgression = 0;         // the steps of the progress bar
    bool TriCroiseComplet = false;  // the cross-sort set-up is the complete variant
    // What the cross-sort set-up last did to a plan: a classification set
    // after it in a parameter form takes back the values it replaced.
    std::optional<param::TriCroisePrepare> TriCroisePrepare;

    // --- The viewer ---
    // What this window last wrote into "Init.txt" (its bytes): the viewer
    // that it starts opens this window's analysis, whatever another window
    // of the program wrote into the file since. Empty until it wrote it.
    std::string InitVue;

    // "<base>/Tvr/Prog": the programs, the plans and the control files.
    std::string DossierProgrammes() const;
    // The corpus folder of the open plan, without blanks at its ends.
    std::string corpusFolder() const;
    // What a run of the open plan needs.
    runner::RunRequest runRequest() const;
};
