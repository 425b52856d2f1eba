// The result files of the treatments of an analysis (its classifications and
// cross-sorts), which a new analysis from step A or B leaves behind: they
// describe classes of the former units and dictionaries, and no program may
// offer them as results of the analysis now in the folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace runner {

// Whether `name` is a result file of a treatment (protocol::kTreatmentFiles,
// case ignored, followed by an identifier).
bool isTreatmentFile(std::string_view name);

// Removes every result file of a treatment from `analysisFolder`. Any
// other file of the folder (the lists of cross-sorts, a regrouping request,
// the viewer's archives and exports, the tables of step B) stays.
struct RemovedTreatments {
    std::vector<std::string> removed;  // names
    std::vector<std::string> left;     // names that could not be removed
};
RemovedTreatments removeTreatments(const std::string& analysisFolder);

}  // namespace runner
