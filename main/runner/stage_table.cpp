#include "stage_table.h"

#include "platform/files.h"

namespace runner {

const std::array<StageRow, kStageCount>& stageTable() {
  using F = PlanAnalyse;
  static const std::array<StageRow, kStageCount> table = {{
      {"Tvr_Debut", nullptr, nullptr, "Lancement$", "Debut#", "Initialisation"},
      {"Tvr_A1", &F::EtapeA, &F::OperationA1, "A1$", "A1#", "Opération A1"},
      {"Tvr_A21", &F::EtapeA, &F::OperationA2, "A21$", "A21#", "Opération A2"},
      {"Tvr_A22", &F::EtapeA, &F::OperationA2, "A22$", "A22#", "Opération A2"},
      {"Tvr_A23", &F::EtapeA, &F::OperationA2, "A23$", "A23#", "Opération A2"},
      {"Tvr_A3", &F::EtapeA, &F::OperationA3, "A3$", "A3#", "Opération A3"},
      {"Tvr_B1", &F::EtapeB, &F::OperationB1, "B1$", "B1#", "Opération B1"},
      {"Tvr_B2", &F::EtapeB, &F::OperationB2, "B2$", "B2#", "Opération B2"},
      {"Tvr_B3", &F::EtapeB, &F::OperationB3, "B3$", "B3#", "Opération B3"},
      {"Tvr_C1", &F::EtapeC, &F::OperationC1, "C1$", "C1#", "Opération C1"},
      {"Tvr_C2", &F::EtapeC, &F::OperationC2, "C2$", "C2#", "Opération C2"},
      {"Tvr_C3", &F::EtapeC, &F::OperationC3, "C3$", "C3#", "Opération C3"},
      {"Tvr_D1", &F::EtapeD, &F::OperationD1, "D1$", "D1#", "Opération D1"},
      {"Tvr_D21", &F::EtapeD, &F::OperationD2, "D21$", "D21#", "Opération D2"},
      {"Tvr_D22", &F::EtapeD, &F::OperationD2, "D22$", "D22#", "Opération D2"},
      {"Tvr_D23", &F::EtapeD, &F::OperationD2, "D23$", "D23#", "Opération D2"},
      {"Tvr_D24", &F::EtapeD, &F::OperationD2, "D24$", "D24#", "Opération D2"},
      {"Tvr_D3", &F::EtapeD, &F::OperationD3, "D3$", "D3#", "Opération D3"},
      {"Tvr_Index", &F::EtapeD, &F::OperationD4, "Index$", "Index#", "Opération D4"},
      {"Tvr_D4", &F::EtapeD, &F::OperationD4, "D4$", "D4#", "Opération D4"},
      {"Tvr_D5", &F::EtapeD, &F::OperationD5, "D5$", "D5#", "Opération D5"},
      {"Tvr_Fin", nullptr, nullptr, "", "", "Fin de l'analyse"},
  }};
  return table;
}

bool stageSelected(const StageRow& row, const PlanAnalyse& plan) {
  if (row.step == nullptr) return true;
  return plan.*(row.step) == 1 && plan.*(row.operation) == 1;
}

std::string programFolder(const std::string& dossierBase) {
  return fsx::join(fsx::join(dossierBase, "Tvr"), "Prog");
}

std::string corpusFolder(const PlanAnalyse& plan) { return SansBlancs(plan.DossierCorpus); }

}  // namespace runner
