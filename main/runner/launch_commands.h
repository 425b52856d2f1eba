// How the main program starts the viewer and the editor: the program of the
// program folder, an argument list (each argument arrives whole, no quotes
// added or stripped), the program folder as working folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace runner {

struct Command {
    std::string program;            // full path of the program
    std::vector<std::string> args;  // argv[1]...
    std::string workingFolder;
    // Variables added to the environment the program inherits.
    std::vector<std::pair<std::string, std::string>> environment;
};

// The viewer: no argument; it reads "Init.txt" of the program folder. With
// `init` (the bytes of "Init.txt" that the starter wrote), it opens what
// they name, whatever the file holds when it reads it: another window of
// the program may have written it since (protocol::kInitOfTheStart).
Command RirazuzStart(const std::string& dossierBase, const std::string& init = {});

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
