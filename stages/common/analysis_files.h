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

// Why an output may not replace the file `path` (UTF-8, "ce n'est pas un
// fichier ordinaire"); nothing when it may (no such file, or a file of the
// user's). A file lies in an analysis when its folder is an analysis folder
// ("&&_0", "&&_base") or a corpus folder (one that holds an analysis
// folder); a file lies in the installation when its folder is a program
// folder (one that holds the stage program "Tvr_Debut" or the active set's
// "Tvr/Tvr_type"), that set "Tvr" or a stored set "<base>/Tvr/Tvr_<langue>".
// `corpora` are the corpus files of the analyses open in the
// program. Names compare ignoring case, as the writers replace them.
std::optional<std::string> outputRefusal(const std::string& path, const std::vector<std::string>& corpora = {});

}  // namespace tvr::analysis_files
