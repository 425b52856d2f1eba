// The files that an output of the windows (an export, a picture, a summary
// saved) may never replace: those that an analysis reads or wrote. Its
// result files and the stages' work files, the lists and requests that
// the windows write for a later stage ("formes.txt", "variables.txt",
// "plan.txt", "C1_choix."), the key list, the records of the analysis, the
// report, and its corpus; every file of the program folder (the stage
// programs, the plans and their traces, the plan list, the control files)
// and of the dictionary sets; and a file that is no file (a named pipe, a
// device), which a replacement would put a file in the place of.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tvr::analysis_files {

// Why an output may not write the file `path` (UTF-8, "ce n'est pas un
// fichier ordinaire"); nothing when it may (a file of the user's). A file
// that is not there yet is refused by its name alone, when a stage reads or
// writes that name in its folder: in the program folder and the sets the
// protocol's names (those beginning with "Tvr", the markers, the control
// files), in a corpus or analysis folder the names of the results, of what
// the windows write for a stage ("C1_choix.121") and the records. A file
// lies in an analysis when its folder is an analysis folder ("&&_0",
// "&&_base") or a corpus folder (one that holds an analysis folder); a file lies in the installation when its folder is a program
// folder (one that holds the stage program "Tvr_Debut" or the active set's
// "Tvr/Tvr_type"), that set "Tvr" or a stored set "<base>/Tvr/Tvr_<langue>".
// `corpora` are the corpus files of the analyses open in the
// program. Names compare ignoring case, as the writers replace them.
std::optional<std::string> outputRefusal(const std::string& path, const std::vector<std::string>& corpora = {});

}  // namespace tvr::analysis_files
