// Runs of a plan as Tavelor makes them, for the end-to-end tests: the plan
// saved as the forms save it, prepared, then run as the progress window
// runs it after the confirmation.
#pragma once

#include <string>

#include "main/runner/run_engine.h"
#include "tests/support/install_tree.h"

namespace e2e {

// An empty outcome when the plan cannot be saved or the run prepared.
runner::RunOutcome runSavedPlan(InstallTree& tree, const PlanAnalyse& plan);

// The settings that "Paramétrage" gives the simple classification on the
// u.c.e. (identifier 111): one table of B21 = 1, none of B22.
void simpleClassificationOnUce(PlanAnalyse& plan);

// Whether the run started the stage program `program` ("Tvr_C1").
bool started(const runner::RunOutcome& outcome, const std::string& program);

}  // namespace e2e
