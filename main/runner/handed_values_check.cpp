#include "handed_values_check.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "run_request.h"
#include "stages/common/protocol.h"

namespace runner {

namespace {

namespace results = tvr::protocol::results;

// A value that a stage of the plan reads from a record of an earlier step.
struct Reading {
    std::string_view record;  // "A2_val", "B1_val"
    bool inAnalysisFolder;
    std::string_view sibling;  // a result that the same stage writes beside it
    char writerStep;           // the step whose run writes the record
    std::string_view value;    // as the message names it
    std::string_view reader;   // the operation that reads it, as the message names it
    // What the record holds, as the message names it; empty for a record
    // of handed values.
    std::string_view holds = {};
};

// The setting "D11" as Tvr_D1 reads it (an integer of 4 columns); 0 when blank.
int thresholdD11(const PlanAnalyse& plan) { return std::atoi(plan.D11.c_str()); }

std::vector<Reading> readings(const PlanAnalyse& plan) {
    std::vector<Reading> read;
    const bool writesA = plan.EtapeA == 1 && plan.OperationA2 == 1;
    const bool writesB = plan.EtapeB == 1 && plan.OperationB1 == 1;
    // Each reading in the order of the stages: the first missing is named.
    if (plan.EtapeA == 1 && plan.OperationA3 == 1 && plan.A33 >= 1 && plan.A33 <= 9 && !writesA)
        read.push_back({results::kHandedA, false, "A2_Mot", 'A', "$A24", "l'opération A3 (A33, fréquence maximale par classe)"});
    // The automatic unit length of Tvr_B1 is made of the counts of the
    // corpus that Tvr_A21 leaves in "A2_Mot": without it, the stage would
    // take default counts and make other tables than this analysis's.
    if (plan.EtapeB == 1 && plan.OperationB1 == 1 && plan.B16 <= 1 && !writesA)
        read.push_back({"A2_Mot", false, "A2_num", 'A', "le nombre d'occurrences du corpus",
                        "l'opération B1 (B16 automatique, longueur des u.c.e.)",
                        "où l'étape A compte les occurrences du corpus"});
    if (plan.EtapeB == 1 && plan.OperationB2 == 1 && !writesB)
        read.push_back({results::kHandedB, true, "B1_dim", 'B', "$B17", "l'opération B2 (longueur des u.c.)"});
    if (plan.EtapeD == 1 && plan.OperationD1 == 1 && thresholdD11(plan) == 0 && !writesB)
        read.push_back({results::kHandedB, true, "B1_dim", 'B', "$B16", "l'opération D1 (D11 automatique)"});
    if (plan.EtapeD == 1 && plan.OperationD2 == 1 && !writesB)
        read.push_back({results::kHandedB, true, "B1_dim", 'B', "$B1A", "l'opération D2 (nombre de couples)"});
    if (plan.EtapeD == 1 && plan.OperationD2 == 1 && plan.D21 < 1 && !writesA)
        read.push_back({results::kHandedA, false, "A2_Mot", 'A', "$A22", "l'opération D2 (D21 automatique)"});
    return read;
}

}  // namespace

std::optional<HandedRecordMissing> handedRecordMissing(const PlanAnalyse& plan) {
    const std::string corpus = corpusFolder(plan);
    if (!fsx::is_directory(corpus)) return std::nullopt;
    const std::string analysisName = std::string(tvr::protocol::kAnalysisMark) + std::to_string(plan.B11).back();
    const std::string analysis = fsx::join(corpus, analysisName);
    for (const Reading& r : readings(plan)) {
        const std::string path = fsx::join(r.inAnalysisFolder ? analysis : corpus, std::string(r.record));
        if (fsx::exists(path)) continue;
        // A folder whose earlier step made nothing yet is told by the stage
        // that finds nothing to read.
        if (!fsx::exists(fsx::join(r.inAnalysisFolder ? analysis : corpus, std::string(r.sibling)))) continue;
        const std::string shown = (r.inAnalysisFolder ? analysisName + "/" : std::string()) + std::string(r.record);
        const std::string step(1, r.writerStep);
        if (!r.holds.empty())
            return HandedRecordMissing{
                r.writerStep, "L'analyse n'est pas lancée : le fichier " + shown + " des résultats de l'étape " + step +
                                  ", " + std::string(r.holds) + ", n'est pas dans le dossier (fichier supprimé) : " +
                                  std::string(r.reader) + " y lit " + std::string(r.value) +
                                  ", qu'elle prendrait sinon par défaut, et ferait d'autres tableaux que ceux de "
                                  "cette analyse. Seule l'étape " + step +
                                  " l'écrit.\nRelancez l'analyse à partir de l'étape " + step + "."};
        return HandedRecordMissing{r.writerStep, "L'analyse n'est pas lancée : le fichier " + shown + ", où l'étape " + step +
               " de cette analyse note les valeurs qu'elle transmet aux étapes suivantes, n'est pas dans le "
               "dossier (analyse faite par une version antérieure de Tavelor, ou fichier supprimé) : " +
               std::string(r.reader) + " y lit la valeur " + std::string(r.value) +
               ", qu'elle prendrait sinon pour 0. Seule l'étape " + step + " l'écrit.\nRelancez l'analyse à partir "
               "de l'étape " + step + "."};
    }
    return std::nullopt;
}

}  // namespace runner
