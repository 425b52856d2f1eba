// Tridicb: the sort of the dictionary that the selection reads, so that the
// analysed words come first, then the supplementary words "r", then the
// starred words "s", each group by key zone and form.
#pragma once

#include "stages/common/stage.h"

#include <string>
#include <vector>

namespace b1 {

// The sort on lines as read: each line cut (or padded) to 45 columns and
// ordered on columns 9 to 34 (stable), with a blank key column 10 after the
// letters and digits and the level digits of column 11 from "9" down to
// "0", a blank last. Returns the lines as they are written back: without
// their trailing blanks, blank lines dropped. Stops when there are more
// than 10000 lines.
std::vector<std::string> sort_dictionary(const std::vector<std::string>& lines);

// The dictionary the plan names: "A3_DICB" of the corpus folder, or the
// "C2_DICB." + suffix of an earlier analysis, which the "B1" line names in
// its columns 42 and 44-46.
std::string dictionary_path(const std::string& corpus_folder, const std::string& b1_line);

// Sorts the dictionary of the plan and returns its sorted lines. "A3_DICB"
// is rewritten in that order through a temporary file renamed over it, so
// that a stop cannot leave it cut short; the dictionary of an earlier
// analysis is that analysis's result and is only read.
std::vector<std::string> Tridicb(tvr::StageContext& ctx);

}  // namespace b1
