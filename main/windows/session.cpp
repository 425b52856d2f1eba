// The session of the main program: the state that its windows share.

#include "session.h"

std::string Session::DossierProgrammes() const { return runner::programFolder(DossierBase); }

std::string Session::corpusFolder() const { return runner::corpusFolder(PlanAnalyse); }

runner::RunRequest Session::runRequest() const { return {DossierBase, PlanAnalyse}; }
