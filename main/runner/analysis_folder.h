// What the creation of a plan lays out in a corpus folder for the stages:
// the analysis folders "&&_0" and "&&_base", the cross-sort lists (kept when
// present), the processing code and the copy of the active key list.
#pragma once

#include <string>
#include <vector>

namespace runner {

// The copy of the key list "Tvr_cle" of the active dictionary set into a
// corpus folder, byte for byte.
enum class CopieCles { Ok, SourceIllisible, CopieImpossible };
CopieCles CopierCles(const std::string& dossierBase, const std::string& dossierCorpus);

// What the user is told of a failed copy (French); empty for Ok.
std::string messageCopieCles(CopieCles copie);

// Returns the messages of what could not be done (French), empty when all
// went well.
std::vector<std::string> layoutCorpusFolder(const std::string& dossierBase, const std::string& dossierCorpus,
                                            const std::string& codeTraitement);

}  // namespace runner
