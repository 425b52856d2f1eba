/*
 * Turns the run protocol's stage list into rows that pair each program with pointers to the plan
 * flags that select it. The rows are built once, on the first request, and shared from then on.
 * Selection applies a row's pointers to the plan it is given, so one table serves every plan.
 */
#include "stage_table.h"

#include <stdexcept>

#include "platform/files.h"

namespace runner {

namespace {

using F = PlanAnalyse;

int F::*stepFlag(char step) {
    switch (step) {
        case 'A':
            return &F::EtapeA;
        case 'B':
            return &F::EtapeB;
        case 'C':
            return &F::EtapeC;
        case 'D':
            return &F::EtapeD;
        default:
            return nullptr;
    }
}

int F::*operationFlag(std::string_view operation) {
    static constexpr struct {
        std::string_view code;
        int F::*flag;
    } flags[] = {
        {"A1", &F::OperationA1}, {"A2", &F::OperationA2}, {"A3", &F::OperationA3}, {"B1", &F::OperationB1},
        {"B2", &F::OperationB2}, {"B3", &F::OperationB3}, {"C1", &F::OperationC1}, {"C2", &F::OperationC2},
        {"C3", &F::OperationC3}, {"D1", &F::OperationD1}, {"D2", &F::OperationD2}, {"D3", &F::OperationD3},
        {"D4", &F::OperationD4}, {"D5", &F::OperationD5},
    };
    if (operation.empty()) return nullptr;
    for (const auto& f : flags)
        if (f.code == operation) return f.flag;
    // Reached while the table is being built: the static then stays uninitialised, so the next
    // call builds again and throws again.
    throw std::logic_error("opération inconnue du plan : " + std::string(operation));
}

// Blanks both markers of a stage that is not awaited; `stage` points at the protocol's own entry,
// not at a copy.
StageRow rowOf(const tvr::StageInfo& s) {
    return StageRow{s.program,
                    stepFlag(s.step),
                    operationFlag(s.operation),
                    s.awaited ? s.success : std::string_view(),
                    s.awaited ? s.failure : std::string_view(),
                    s.progress,
                    &s};
}

}  // namespace

const std::array<StageRow, kStageCount>& stageTable() {
    static const std::array<StageRow, kStageCount> table = [] {
        std::array<StageRow, kStageCount> rows{};
        for (std::size_t i = 0; i < kStageCount; ++i) rows[i] = rowOf(tvr::protocol::kStages[i]);
        return rows;
    }();
    return table;
}

bool stageSelected(const StageRow& row, const PlanAnalyse& plan) {
    if (row.step == nullptr) return true;
    // A row with a step flag must have an operation flag too: only the first is tested for null.
    return plan.*(row.step) == 1 && plan.*(row.operation) == 1;
}

// Reads the protocol, not the table, whose rows hold an empty marker for a stage that is not
// awaited.
std::vector<std::string_view> successMarkers() {
    std::vector<std::string_view> markers;
    for (const tvr::StageInfo& s : tvr::protocol::kStages) markers.push_back(s.success);
    return markers;
}

std::string programFolder(const std::string& dossierBase) {
    return fsx::join(fsx::join(dossierBase, "Tvr"), "Prog");
}

std::string corpusFolder(const PlanAnalyse& plan) { return SansBlancs(plan.DossierCorpus); }

}  // namespace runner
