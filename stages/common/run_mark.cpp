#include "run_mark.h"

#include <fstream>
#include <iterator>

#include "platform/files.h"
#include "stages/common/protocol.h"

namespace tvr::run_mark {

namespace {

std::string markPath(const std::string& corpus) { return fsx::join(corpus, protocol::results::kIncompleteRun); }

// Tvr_Debut and Tvr_Fin have no step of their own: before the first stage of
// step A nothing is whole, and Tvr_Fin writes only the summary of step D.
char stepOfStage(std::size_t stage) {
    if (stage >= protocol::kLastStage) return 'D';
    const char step = protocol::kStages[stage].step;
    return step == 0 ? 'A' : step;
}

}  // namespace

std::optional<Interruption> read(const std::string& corpus) {
    std::ifstream in(fsx::resolve(markPath(corpus)), std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
    Interruption mark;
    for (std::size_t i = 0; i < protocol::kStageCount; ++i)
        if (protocol::kStages[i].program == bytes) {
            mark.stage = i;
            mark.step = stepOfStage(i);
        }
    return mark;
}

bool write(const std::string& corpus, std::size_t stage, int* error) {
    if (stage >= protocol::kStageCount) return false;
    return fsx::replace_file(markPath(corpus), std::string(protocol::kStages[stage].program) + "\r\n", error);
}

bool clear(const std::string& corpus) { return fsx::remove(markPath(corpus)) || !fsx::exists(markPath(corpus)); }

bool stepWhole(const std::optional<Interruption>& mark, char step) { return !mark || step < mark->step; }

char stepOfFile(std::string_view name) {
    if (name.size() < 2) return 0;
    const char c = name[0] >= 'a' && name[0] <= 'z' ? static_cast<char>(name[0] - 'a' + 'A') : name[0];
    if (c < 'A' || c > 'D') return 0;
    if (name[1] != '_' && !(name[1] >= '0' && name[1] <= '9')) return 0;
    return c;
}

bool fileWhole(const std::optional<Interruption>& mark, std::string_view name) {
    if (!mark) return true;
    const char step = stepOfFile(name);
    return step != 0 && stepWhole(mark, step);
}

std::string interruptedSentence(const Interruption& mark) {
    return "La dernière analyse de ce corpus a été interrompue pendant l'étape " + std::string(1, mark.step) + ".";
}

std::string restartSentence(const Interruption& mark) {
    return "Relancez l'analyse à partir de l'étape " + std::string(1, mark.step) + ".";
}

std::string interruptedResultsNotice(const Interruption& mark) {
    return "Ces résultats proviennent d'une analyse interrompue pendant l'étape " + std::string(1, mark.step) +
           " : ils peuvent mêler deux analyses. " + restartSentence(mark);
}

}  // namespace tvr::run_mark
