#include "analysis_folder.h"

#include <fstream>
#include <iterator>

#include "plan/plan.h"
#include "platform/files.h"
#include "run_preparation.h"
#include "stages/common/protocol.h"

namespace runner {

CopieCles CopierCles(const std::string& base, const std::string& dossierCorpus) {
  const std::string_view keyList = tvr::protocol::results::kKeyList;
  std::ifstream in(fsx::resolve(fsx::join(fsx::join(programFolder(base), "Tvr"), keyList)), std::ios::binary);
  if (!in) return CopieCles::SourceIllisible;
  const std::string keys{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return CopieCles::SourceIllisible;
  return writeWholeFile(fsx::join(dossierCorpus, keyList), keys) ? CopieCles::Ok : CopieCles::CopieImpossible;
}

std::string messageCopieCles(CopieCles copie) {
  switch (copie) {
    case CopieCles::Ok:
      return {};
    case CopieCles::SourceIllisible:
      return "Problème lors de l'ouverture du fichier tvr_cle";
    case CopieCles::CopieImpossible:
      return "Problème lors de la copie du fichier Tvr_cle";
  }
  return {};
}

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
  const std::string keys = messageCopieCles(CopierCles(base, corpus));
  if (!keys.empty()) messages.push_back(keys);
  return messages;
}

}  // namespace runner
