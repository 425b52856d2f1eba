// The summary that the headless run prints after a good run: the lines of
// Tvr_Fin's "resume" that a reader reads. The file is cut for a listing
// (69 columns, blanks to the edge) and carries the records of the values
// that the stages hand on ("Valeur reprise de C1_val.121 : $C1y ..."), whose
// figures its own lines give already, and its end mark "$".
#pragma once

#include <string>

namespace runner {

// `resume`: the file's text (UTF-8, LF line ends). Whole lines without
// their trailing blanks, no record of a handed value nor the end mark, at
// most one empty line in a row, none at either end.
std::string readableSummary(const std::string& resume);

}  // namespace runner
