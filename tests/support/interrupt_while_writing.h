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

// Starts the run and polls it to its end. The stage `program` is stopped
// (SIGSTOP) as soon as the run has started it, then let run in short steps,
// each followed by a look while it is stopped; the first time it is seen
// writing a file of `folder` (holding one open for writing, or having
// written one since it started), `act` is called with its process id (and
// the engine) while it is still stopped, so that a busy machine cannot let
// it reach its end first. With `when`, only a moment when it also holds
// (the stage has put a file in place). True when that moment was seen;
// false when a step took the stage past its last file (the caller may run
// again).
bool runAndActWhileWriting(runner::RunEngine& engine, const std::string& program, const std::string& folder,
                           const std::function<void(pid_t, runner::RunEngine&)>& act,
                           const std::function<bool()>& when = {});

}  // namespace e2e
