// The counts of step A that the automatic unit length of Tvr_B1 needs: the
// word occurrences of the corpus and its text segments, as Tvr_A21 counted
// them. They are read from the results of step A in the corpus folder, so
// that step B gives the same tables whichever plan ran step A there.
#pragma once

#include <optional>
#include <string>

namespace b1 {

struct StepACounts {
    long occurrences = 0;
    long segments = 0;
};

// "A2_Mot" (its line "Nombre d'occurrences") and "A2_num" (one record per
// text segment after the end of its words), both written by the last run
// of Tvr_A21 on the corpus; nullopt when either is missing or unreadable.
// `corpus_folder` ends with "/".
std::optional<StepACounts> read_step_a_counts(const std::string& corpus_folder);

}  // namespace b1
