// What the creation of a plan lays out in a corpus folder for the stages:
// the analysis folders "&&_0" and "&&_base", the cross-sort lists (kept when
// present), the processing code and the copy of the active key list.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace runner {

// The copy of the key list "Tvr_cle" of the active dictionary set into a
// corpus folder, byte for byte.
enum class CopieCles { Ok, SourceIllisible, CopieImpossible };
CopieCles CopierCles(const std::string& dossierBase, const std::string& dossierCorpus);

// What the user is told of a failed copy (French); empty for Ok.
std::string messageCopieCles(CopieCles copie);

// The folders of a corpus folder where a run writes ("&&_0", the plan's
// own analysis folder "&&_" + the last digit of B11, "&&_base") that are
// symbolic links: a run would write its results wherever they lead, outside
// the analysis. The message (French) naming the first, none when none is.
// The corpus folder itself may be reached through a link.
std::optional<std::string> linkedAnalysisFolder(const std::string& dossierCorpus, int b11 = 0);

// Returns the messages of what could not be done (French), empty when all
// went well.
std::vector<std::string> layoutCorpusFolder(const std::string& dossierBase, const std::string& dossierCorpus,
                                            const std::string& codeTraitement);

}  // namespace runner
