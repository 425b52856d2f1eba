// The start of the outside dendrogram display program "Ramivue", which is
// not part of this system: it is looked for in the program folder only
// (never the current folder or the search path), it finds the folder of the
// report in the one-line file "init.txt" of its working folder, and the
// editor waits until it ends. Its working folder is a private folder made
// for the start and removed afterwards, so that no "init.txt" of the program
// or corpus folder is ever replaced.
#pragma once

#include <string>
#include <string_view>

namespace redigel {

inline constexpr std::string_view kRamivue = "Ramivue";
inline constexpr std::string_view kInitRamivue = "init.txt";

// The folder of a report path, up to and including its last "\" or "/";
// empty when it has none.
std::string dossierDuRapport(std::string_view cheminRapport);

struct DemarrageRamivue {
    enum Etat {
        PasDeRapport,      // no report opened yet: nothing done
        Absent,            // no program "Ramivue" in the program folder
        EchecInit,         // "init.txt" could not be written
        EchecDemarrage,    // the program could not be started
        Termine,           // started and ended (its own result is not judged)
    };
    Etat etat = PasDeRapport;
    std::string programme;  // the path looked for
    std::string detail;     // why a start failed
};

// Writes "init.txt" (the report's folder, no line end) into a private
// working folder, starts `dossierProgrammes`/Ramivue there and waits for its
// end.
DemarrageRamivue VisualiserDendrogrammes(const std::string& cheminRapport, const std::string& dossierProgrammes);

}  // namespace redigel
