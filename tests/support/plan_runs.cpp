/*
 * Saves, prepares and runs a plan in an installation tree, and offers small helpers to set up such
 * a plan and to query its outcome.
 */
#include "tests/support/plan_runs.h"

#include <algorithm>
#include <chrono>

#include "main/runner/run_preparation.h"

namespace e2e {

runner::RunOutcome runSavedPlan(InstallTree& tree, const PlanAnalyse& plan) {
    // Saved exactly as received, at the plan's own CheminPlan; unlike InstallTree::writePlan,
    // nothing here lays out the corpus folder.
    if (EnregistrerPlan(plan.CheminPlan, plan).etat != EtatEcriture::Ok) return {};
    if (!runner::PreparerAnalyse(tree.request(plan)).canStart) return {};
    runner::RunEngine::Options options;
    options.finTimeout = std::chrono::seconds(60);
    runner::RunEngine engine(tree.request(plan), nullptr, options);
    return engine.runToEnd();
}

bool started(const runner::RunOutcome& outcome, const std::string& program) {
    return std::find(outcome.started.begin(), outcome.started.end(), program) != outcome.started.end();
}

void simpleClassificationOnUce(PlanAnalyse& plan) {
    plan.B21 = 1;
    plan.B22 = 0;
    plan.TablesCDH[1] = 0;
    plan.C12 = "111";
    plan.CodeTraitement = "s";
}

}  // namespace e2e
