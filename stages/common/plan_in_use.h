// Whether a run uses a plan file now, and the refusal that every writer of
// a plan gives while it does: the forms, the new plan and the opening of a
// plan file from elsewhere in Tavelor, the editor's saves, the outputs of
// the viewer and the editor. They are separate programs: each judges from
// what the run leaves in its program folder, its lock and "Tvr_np".
//
// A run's stages copy the plan as the run read it back over its file as
// each one ends: a plan saved, replaced or deleted meanwhile would come back
// as it was, and the run would end on results of another plan.
#pragma once

#include <optional>
#include <string>

namespace tvr::plan_in_use {

// Whether a run uses the plan file `planFile` now, whichever program or
// window started it: the run of the program folder that holds the file
// holds the folder's lock and names the plan in "Tvr_np" (compared
// ignoring case).
bool usedByRun(const std::string& planFile);

// What a writer would do to the plan.
enum class Change {
    Save,     // its own plan, edited (a form, the editor's own file)
    Delete,   // "Supprimer"
    Replace,  // another plan or file written under its name
};

// The refusal (French, UTF-8), naming the plan.
std::string refusal(const std::string& planFile, Change change);

// The one question every writer asks before it writes `planFile`: the
// refusal while a run uses it, nothing otherwise.
std::optional<std::string> refused(const std::string& planFile, Change change);

}  // namespace tvr::plan_in_use
