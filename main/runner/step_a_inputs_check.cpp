#include "step_a_inputs_check.h"

#include "run_preparation.h"
#include "run_request.h"

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/corpus_print.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <map>

namespace runner {

namespace inputs = tvr::step_a_inputs;

namespace {

std::string analysisFolderOfPlan(const PlanAnalyse& plan) {
    return fsx::join(corpusFolder(plan), std::string(tvr::protocol::kAnalysisMark) + std::to_string(plan.B11).back());
}

std::string keyListPath(const PlanAnalyse& plan) {
    return fsx::join(corpusFolder(plan), tvr::protocol::results::kKeyList);
}

// The plan runs the operation of step A that reads the input again.
bool readsAgain(const PlanAnalyse& plan, std::string_view operation) {
    if (plan.EtapeA != 1) return false;
    return operation == "A2" ? plan.OperationA2 == 1 : plan.OperationA3 == 1;
}

std::string damagedRecord(const PlanAnalyse& plan, std::string_view name, const char* what) {
    return "Le fichier « " + fsx::file_name(analysisFolderOfPlan(plan)) + "/" + std::string(name) + " » de cette analyse, qui note " + what +
           " que sa dernière étape A a lus, est endommagé : rien ne dit avec quoi ses résultats ont été "
           "faits. Relancez l'analyse à partir de l'étape A, qui le réécrit.";
}

// The stages of step A that the plan runs read the dictionary set: those
// that do not read it again (Tvr_A21 does) would mix their results with
// those of a set that nothing tells.
bool runsAStageOfStepA(const PlanAnalyse& plan) {
    return plan.EtapeA == 1 && (plan.OperationA1 == 1 || plan.OperationA2 == 1 || plan.OperationA3 == 1);
}

// A record damaged or deleted that the plan's stages do not need: said, and
// the run goes on.
std::string recordNotRead(const PlanAnalyse& plan, std::string_view name, const char* what, std::string_view state) {
    return "Le fichier « " + fsx::file_name(analysisFolderOfPlan(plan)) + "/" + std::string(name) +
           " » de cette analyse, qui note " + what + " que sa dernière étape A a lus, " + std::string(state) +
           " avec quoi les résultats de l'étape A ont été faits. Les étapes que cette analyse lance ne le lisent "
           "pas ; la prochaine analyse à partir de l'étape A le réécrit.";
}

std::string damagedRecordNotRead(const PlanAnalyse& plan, std::string_view name, const char* what) {
    return recordNotRead(plan, name, what, "est endommagé : rien ne dit");
}

std::string recordGone(const PlanAnalyse& plan, std::string_view name, const char* what) {
    return recordNotRead(plan, name, what, "a été supprimé : rien ne dit plus");
}

// Whether the last step A of the analysis, made by a version that notes what
// it read, ended well: its record of handed values was written under the
// table of seals (which versions without those notes never did), its
// dictionary of reduced forms is there, and no interrupted run left step A
// incomplete. Its notes are then missing only when deleted.
bool stepANotedItsInputs(const PlanAnalyse& plan) {
    const std::string corpus = corpusFolder(plan);
    const fsx::FileRead handed = fsx::read_file(fsx::join(corpus, tvr::protocol::results::kHandedA));
    if (!handed.ok() || !fsx::is_file(fsx::join(corpus, tvr::protocol::results::kReducedDictionary))) return false;
    bool sealed = false;
    for (std::size_t at = 0; at < handed.bytes.size() && !sealed;) {
        std::size_t end = handed.bytes.find('\n', at);
        if (end == std::string::npos) end = handed.bytes.size();
        std::string_view line(handed.bytes.data() + at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        sealed = line == tvr::protocol::results::kSealedMark;
        at = end + 1;
    }
    return sealed && tvr::run_mark::stepWhole(tvr::run_mark::read(corpus), 'A');
}

// Whether a key list has the line beginning with "$" that ends it, which
// Tvr_A3 stops without: a list cut short lost its last keys with it.
bool keyListEnded(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        if (bytes[at] == '$') return true;
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return false;
}

const char* valueName(int value) {
    switch (value) {
        case 1:
            return "Analysée";
        case 2:
            return "Supplémentaire";
        default:
            return "Rejetée";
    }
}

}  // namespace

std::string activeDictionarySet(const std::string& base) {
    const fsx::FileRead read = fsx::read_file(fsx::join(fsx::join(programFolder(base), "Tvr"), "Tvr_type"));
    if (!read.ok()) return {};
    std::string language = read.bytes.substr(0, read.bytes.find_first_of("\r\n"));
    while (!language.empty() && language.back() == ' ') language.pop_back();
    return language;
}

StepAInputRead stepAInputNow(const std::string& base, const PlanAnalyse& plan, std::string_view operation) {
    StepAInputRead read;
    const std::string set = fsx::join(programFolder(base), "Tvr");
    if (operation == "A2") {
        read.taken = true;
        const std::string language = activeDictionarySet(base);
        if (!language.empty()) read.content = language + "\r\n";
        // Each file of the set, by name and bytes: another file of its
        // folder (notes, an export) is read by no stage and changes nothing.
        for (std::string_view name : tvr::protocol::kDictionarySetFiles) {
            const std::string path = fsx::join(set, std::string(name));
            read.print += std::string(name) + "=" + tvr::corpus_print::of(path) + "\n";
        }
    } else if (operation == "A3") {
        read.taken = true;
        if (const fsx::FileRead keys = fsx::read_file(keyListPath(plan)); keys.ok()) {
            read.content = keys.bytes;
            read.print = tvr::corpus_print::of(keyListPath(plan));
        } else {
            read.print = "Tvr/" + tvr::corpus_print::of(fsx::join(set, tvr::protocol::results::kKeyList));
        }
    }
    return read;
}

std::optional<std::string> noteStepAInputs(const std::string& base, const PlanAnalyse& plan,
                                           std::string_view operation, const StepAInputRead& read) {
    if (!read.taken) return std::nullopt;
    const std::string folder = analysisFolderOfPlan(plan);
    const std::string_view name = operation == "A2" ? inputs::kDictionaries : inputs::kKeys;
    const StepAInputRead now = stepAInputNow(base, plan, operation);
    if (now.print != read.print || now.content != read.content) {
        fsx::remove(fsx::join(folder, name));
        if (operation == "A2") {
            const std::string was = cp1252::to_utf8(read.content.substr(0, read.content.find_first_of("\r\n")));
            const std::string is = cp1252::to_utf8(now.content.substr(0, now.content.find_first_of("\r\n")));
            return "### Les dictionnaires actifs ont changé pendant l'étape A de cette analyse : ses programmes ont "
                   "lu les dictionnaires " + was + ", " +
                   (was == is ? std::string("qui ont été modifiés depuis")
                              : "et les dictionnaires actifs sont maintenant les dictionnaires " + is) +
                   " (« Choix des dictionnaires »). Les résultats de l'étape A mêleraient les deux. Relancez "
                   "l'analyse à partir de l'étape A.";
        }
        return "### Les clés catégorielles de ce corpus ont changé pendant l'étape A de cette analyse, après que "
               "Tvr_A3 les a lues (« Modification des clés catégorielles ») : ses résultats ne les appliquent pas. "
               "Relancez l'analyse à partir de l'étape A pour les appliquer.";
    }
    if (!fsx::is_directory(folder)) return std::nullopt;
    if (read.content.empty() || !inputs::write(folder, name, read.content)) fsx::remove(fsx::join(folder, name));
    return std::nullopt;
}

void noteStepAInputs(const std::string& base, const PlanAnalyse& plan, std::string_view operation) {
    (void)noteStepAInputs(base, plan, operation, stepAInputNow(base, plan, operation));
}

std::optional<std::string> dictionarySetChangedSinceStepA(const std::string& base, const PlanAnalyse& plan) {
    if (readsAgain(plan, "A2")) return std::nullopt;
    const inputs::Record record = inputs::read(analysisFolderOfPlan(plan), inputs::kDictionaries);
    if (record.state == inputs::Record::Absent) return std::nullopt;
    const std::string now = activeDictionarySet(base);
    std::string made = record.content.substr(0, record.content.find_first_of("\r\n"));
    // A record of the earlier form names a set that this installation has,
    // or it is damaged: a name it never had cannot be chosen again.
    const bool known = !record.earlierForm || made == now || fsx::is_directory(fsx::join(fsx::join(base, "Tvr"), "Tvr_" + cp1252::to_utf8(made)));
    // Only the stages of step A read the set: steps B to D run on step A's
    // results as they lie (a record damaged is said, stepAInputRecordDamaged).
    if (record.state == inputs::Record::Damaged || made.empty() || !known)
        return runsAStageOfStepA(plan) ? std::optional<std::string>(damagedRecord(plan, inputs::kDictionaries, "les dictionnaires"))
                                       : std::nullopt;
    if (now.empty() || made == now) return std::nullopt;
    return "Les dictionnaires actifs sont les dictionnaires " + cp1252::to_utf8(now) +
           ", et la dernière étape A de cette analyse a lu les dictionnaires " + cp1252::to_utf8(made) +
           " (« Choix des dictionnaires » a changé depuis) : les étapes suivantes mêleraient les deux. Relancez "
           "l'analyse à partir de l'étape A pour la faire avec les dictionnaires " + cp1252::to_utf8(now) +
           ", ou choisissez de nouveau les dictionnaires " + cp1252::to_utf8(made) + ".";
}

std::optional<std::string> keysChangedSinceStepA(const PlanAnalyse& plan) {
    if (readsAgain(plan, "A3")) return std::nullopt;
    const inputs::Record record = inputs::read(analysisFolderOfPlan(plan), inputs::kKeys);
    if (record.state == inputs::Record::Absent) return std::nullopt;
    // No stage but Tvr_A3, which reads the keys again, applies them: a
    // record damaged holds no step back (stepAInputRecordDamaged says it).
    if (record.state == inputs::Record::Damaged) return std::nullopt;
    // A key list that cannot be read now, or cut short, is told by the
    // stage that reads it (keyListCut): these steps do not.
    const fsx::FileRead now = fsx::read_file(keyListPath(plan));
    if (!now.ok() || !keyListEnded(now.bytes)) return std::nullopt;
    const std::map<char, int> before = inputs::keyValues(record.content), after = inputs::keyValues(now.bytes);
    std::string changes;
    std::map<char, int> codes = before;
    codes.insert(after.begin(), after.end());
    for (const auto& [code, unused] : codes) {
        const auto was = before.find(code), is = after.find(code);
        const int a = was == before.end() ? 0 : was->second, b = is == after.end() ? 0 : is->second;
        if (a == b) continue;
        const std::string label = inputs::keyLabel(is == after.end() ? std::string_view(record.content) : std::string_view(now.bytes), code);
        changes += std::string(changes.empty() ? "" : ", ") + cp1252::to_utf8(label) + " " + valueName(b) +
                   " (" + valueName(a) + " à l'étape A)";
    }
    if (changes.empty()) return std::nullopt;
    return "Les clés catégorielles de ce corpus ne sont plus celles que la dernière étape A de cette analyse a "
           "appliquées (« Modification des clés catégorielles » les a changées depuis) : " + changes +
           ". Seule l'étape A applique les clés : les étapes suivantes garderaient celles d'avant. Relancez "
           "l'analyse à partir de l'étape A pour appliquer les nouvelles clés, ou remettez les clés d'avant.";
}

std::optional<std::string> keyListCut(const PlanAnalyse& plan) {
    const fsx::FileRead now = fsx::read_file(keyListPath(plan));
    if (!now.ok() || keyListEnded(now.bytes)) return std::nullopt;
    return "La liste des clés catégorielles « Tvr_cle » du dossier du corpus est coupée (elle n'a pas sa ligne "
           "finale « $ »)" + std::string(readsAgain(plan, "A3") ? " : l'étape A, qui la lit, s'arrêterait sur elle."
                                                                 : " ; les étapes de cette analyse ne la lisent pas, "
                                                                   "l'étape A s'arrêterait sur elle.") +
           " Refaites-la dans « Analyse » → « " + std::string(kKeysEditor) + " » : « Initialiser » puis « Ok » "
           "y remettent les clés des dictionnaires actifs.";
}

std::vector<std::string> stepAInputRecordDamaged(const std::string& base, const PlanAnalyse& plan) {
    std::vector<std::string> said;
    const bool noted = anyStepSelected(plan) && !runsAStageOfStepA(plan) && stepANotedItsInputs(plan);
    if (!readsAgain(plan, "A2") && !runsAStageOfStepA(plan)) {
        const inputs::Record record = inputs::read(analysisFolderOfPlan(plan), inputs::kDictionaries);
        if (record.state == inputs::Record::Absent && noted)
            said.push_back(recordGone(plan, inputs::kDictionaries, "les dictionnaires"));
        const std::string made = record.content.substr(0, record.content.find_first_of("\r\n"));
        const bool known = !record.earlierForm || made == activeDictionarySet(base) ||
                           fsx::is_directory(fsx::join(fsx::join(base, "Tvr"), "Tvr_" + cp1252::to_utf8(made)));
        if (record.state == inputs::Record::Damaged ||
            (record.state == inputs::Record::Whole && (made.empty() || !known)))
            said.push_back(damagedRecordNotRead(plan, inputs::kDictionaries, "les dictionnaires"));
    }
    if (!readsAgain(plan, "A3")) {
        const inputs::Record::State state = inputs::read(analysisFolderOfPlan(plan), inputs::kKeys).state;
        if (state == inputs::Record::Damaged)
            said.push_back(damagedRecordNotRead(plan, inputs::kKeys, "les clés catégorielles"));
        // Noted from the key list of the corpus folder, which every run
        // copies there first.
        else if (state == inputs::Record::Absent && noted)
            said.push_back(recordGone(plan, inputs::kKeys, "les clés catégorielles"));
    }
    return said;
}

std::optional<std::string> stepAInputChanged(const std::string& base, const PlanAnalyse& plan) {
    if (std::optional<std::string> set = dictionarySetChangedSinceStepA(base, plan)) return set;
    return keysChangedSinceStepA(plan);
}

}  // namespace runner
