#include "analysis_folder.h"

#include <fstream>
#include <iterator>

#include "plan/plan.h"
#include "platform/files.h"
#include "run_preparation.h"

namespace runner {

std::vector<std::string> layoutCorpusFolder(const std::string& base,
                                            const std::string& dossierCorpus,
                                            const std::string& codeTraitement) {
  std::vector<std::string> messages;
  const std::string corpus = SansBlancs(dossierCorpus);
  const std::string analysis = fsx::join(corpus, "&&_0");
  fsx::make_directories(analysis);
  fsx::make_directories(fsx::join(corpus, "&&_base"));
  for (const char* list : {"formes.txt", "variables.txt"}) {
    const std::string path = fsx::join(analysis, list);
    if (!fsx::exists(path)) writeWholeFile(path, "");
  }
  EcrireCodeTraitement(corpus, codeTraitement);

  std::ifstream in(fsx::resolve(fsx::join(programFolder(base), "Tvr/Tvr_cle")), std::ios::binary);
  if (!in) {
    messages.push_back("Problème lors de l'ouverture du fichier tvr_cle");
    return messages;
  }
  const std::string keys{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!writeWholeFile(fsx::join(corpus, "Tvr_cle"), keys))
    messages.push_back("Problème lors de la copie du fichier Tvr_cle");
  return messages;
}

}  // namespace runner
