#include "run_preparation.h"

#include <fstream>

#include "platform/files.h"
#include "stage_table.h"

namespace runner {

int PasProgression(const PlanAnalyse& plan) {
  int count = 4;
  const auto& table = stageTable();
  for (std::size_t i = kFirstStage + 1; i < kLastStage; ++i)
    if (stageSelected(table[i], plan)) ++count;
  return count;
}

bool anyStepSelected(const PlanAnalyse& plan) {
  return plan.EtapeA == 1 || plan.EtapeB == 1 || plan.EtapeC == 1 || plan.EtapeD == 1;
}

bool writeWholeFile(const std::string& path, const std::string& content) {
  std::ofstream out(fsx::create_name(path), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  return static_cast<bool>(out);
}

Preparation PreparerAnalyse(const RunRequest& request) {
  Preparation p;
  const PlanAnalyse& plan = request.plan;
  const std::string prog = programFolder(request.dossierBase);
  bool controlFilesOk = true;
  if (!writeWholeFile(fsx::join(prog, tvr::protocol::kVerif),
                      std::string(tvr::protocol::kNoProblem) + kLineEnd)) {
    p.messages.push_back(
        "Impossible d'écrire le fichier Tvr_verif dans le dossier des programmes : "
        "l'analyse ne peut pas être lancée.");
    controlFilesOk = false;
  }
  if (!writeWholeFile(fsx::join(prog, tvr::protocol::kNp), "$" + plan.FichierPlan + kLineEnd)) {
    p.messages.push_back(
        "Impossible d'écrire le fichier Tvr_np dans le dossier des programmes : "
        "l'analyse ne peut pas être lancée.");
    controlFilesOk = false;
  }
  if (!EcrireInit(fsx::join(prog, tvr::protocol::kInit), plan))
    p.messages.push_back("Problème lors de la création du fichier init.txt");
  EcrireCodeTraitement(plan.DossierCorpus, plan.CodeTraitement);  // silent when it fails
  p.pasProgression = PasProgression(plan);
  if (!anyStepSelected(plan)) {
    p.messages.push_back("Pas d'analyse possible, aucune étape n'est cochée");
    return p;
  }
  p.canStart = controlFilesOk;
  return p;
}

void EffacerMarqueurs(const std::string& prog) {
  for (std::string_view m : successMarkers()) fsx::remove(fsx::join(prog, m));
}

}  // namespace runner
