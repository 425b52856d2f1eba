// How the main program starts the viewer and the editor: the program of the
// program folder, an argument list (each argument arrives whole, no quotes
// added or stripped), the program folder as working folder.
#pragma once

#include <string>
#include <vector>

namespace runner {

struct Command {
    std::string program;            // full path of the program
    std::vector<std::string> args;  // argv[1]...
    std::string workingFolder;
};

// The viewer: no argument; it reads "Init.txt" of the program folder.
Command RirazuzStart(const std::string& dossierBase);

// The four forms of the editor's start.
Command RedigelStartEmpty(const std::string& dossierBase);
Command RedigelStartCorpus(const std::string& dossierBase, const std::string& cheminCorpus);
Command RedigelStartCorpusCheck(const std::string& dossierBase, const std::string& cheminCorpus);
Command RedigelStartSummary(const std::string& dossierBase, const std::string& cheminPlan,
                            const std::string& c12);

// The analysis suffix of the result files: the identifier itself, or "$"
// in place of a leading "*".
std::string summarySelector(const std::string& c12);

}  // namespace runner
