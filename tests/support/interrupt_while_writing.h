// Interrupting a real stage in the middle of its work: a run driven step by
// step, which watches the stages it started and acts (kills the stage,
// presses "Annuler") at the moment the one named holds a file of the corpus
// folder open for writing, not as it starts.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "main/runner/run_engine.h"

namespace e2e {

// A stage program that this process started and that holds a file under
// `folder` open for writing (the report "Rapport" aside, which every stage
// appends to): its process id, else 0. `program` is its file name
// ("Tvr_A21").
pid_t stageWritingIn(const std::string& program, const std::string& folder);

// Starts the run and polls it to its end; the first time the stage
// `program` is seen writing a file of `folder` (holding one open for
// writing, or having written one since it was seen start, while it still
// runs), `act` is called with its process id (and the engine). True when
// that moment was seen.
bool runAndActWhileWriting(runner::RunEngine& engine, const std::string& program, const std::string& folder,
                           const std::function<void(pid_t, runner::RunEngine&)>& act);

}  // namespace e2e
