#include "run_preparation.h"

#include "treatment_identifier.h"
#include "treatments.h"

#include "platform/cp1252.h"
#include "platform/file_read.h"

#include <cstring>
#include <filesystem>

#include <fstream>

#include "analysis_folder.h"
#include "other_corpus.h"
#include "handed_values_check.h"
#include "platform/files.h"
#include "run_end.h"
#include "run_lock.h"
#include "step_a_counts_check.h"
#include "step_b_check.h"
#include "stage_table.h"
#include "treatments.h"

namespace runner {

int PasProgression(const PlanAnalyse& plan) {
    int count = 2 + kPasDeCloture;
    const auto& table = stageTable();
    for (std::size_t i = kFirstStage + 1; i < kLastStage; ++i)
        if (stageSelected(table[i], plan)) ++count;
    return count;
}

bool anyStepSelected(const PlanAnalyse& plan) {
    return plan.EtapeA == 1 || plan.EtapeB == 1 || plan.EtapeC == 1 || plan.EtapeD == 1;
}

bool writeWholeFile(const std::string& path, const std::string& content, int* error) {
    return fsx::replace_file(path, content, error);
}

namespace {

// A control file that cannot be written stops the run before it starts.
std::string controlFileFailure(std::string_view name, int error) {
    return "Impossible d'écrire le fichier " + std::string(name) + " dans le dossier des programmes (" +
           fsx::error_reason(error) + ") : l'analyse ne peut pas être lancée.";
}

}  // namespace

std::optional<std::string> corpusChangedSinceStepA(const PlanAnalyse& plan) {
    if (!anyStepSelected(plan) || (plan.EtapeA == 1 && plan.OperationA1 == 1)) return std::nullopt;
    // The print of the corpus that step A read, kept with the settings of
    // its results, tells by the bytes: a copy or a touch changes none.
    if (const std::optional<bool> same = corpusReadByStepA(corpusFolder(plan), plan)) {
        if (*same) return std::nullopt;
    } else {
        // An analysis whose step A left no print (made by an earlier
        // version) is judged as it was then: "A1_STC" is written by Tvr_A1
        // as it reads the corpus.
        std::error_code ec;
        const auto read = std::filesystem::last_write_time(fsx::resolve(fsx::join(corpusFolder(plan), "A1_STC")), ec);
        if (ec) return std::nullopt;
        const auto corpus = std::filesystem::last_write_time(
            fsx::resolve(fsx::join(corpusFolder(plan), SansBlancs(plan.FichierCorpus))), ec);
        if (ec || corpus <= read) return std::nullopt;
    }
    return "Le corpus " + SansBlancs(plan.FichierCorpus) +
           " a été modifié depuis la dernière étape A de son analyse : cette analyse, qui ne lance pas "
           "l'étape A, en décrira le texte d'avant. Pour analyser le texte modifié, lancez l'analyse à "
           "partir de l'étape A.";
}

Preparation PreparerAnalyse(const RunRequest& request) {
    Preparation p;
    const PlanAnalyse& plan = request.plan;
    const std::string prog = programFolder(request.dossierBase);
    // A plan whose paths would lead the stages elsewhere, or whose corpus is
    // named as a file of the analysis, never starts: nothing is written.
    if (auto fault = ErreurCheminCorpus(corpusFolder(plan), SansBlancs(plan.FichierCorpus))) {
        p.messages.push_back(*fault);
        return p;
    }
    // An analysis folder that is a link would take the results elsewhere.
    if (auto linked = linkedAnalysisFolder(corpusFolder(plan), plan.B11)) {
        p.messages.push_back("L'analyse n'est pas lancée. " + *linked);
        return p;
    }
    // A plan name that the stages refuse would lose the whole run at its end.
    if (auto fault = ErreurNomPlanEtapes(plan.FichierPlan)) {
        p.messages.push_back(*fault);
        return p;
    }
    // Another corpus's results in the folder: a run that reads its own
    // corpus replaces them, which the user is asked; a run that does not
    // would describe the other text under this plan's name.
    if (const std::optional<std::string> other = otherCorpusOfResults(plan)) {
        if (!readsCorpusAgain(plan)) {
            p.messages.push_back(otherCorpusRefusal(plan, *other));
            p.stepAInputChanged = true;
            return p;
        }
        if (!request.replacesOtherCorpus) {
            p.messages.push_back(otherCorpusRefusal(plan, *other));
            p.otherCorpus = *other;
            return p;
        }
    }
    // The cross-sorts whose results lie in the folder keep their line in the
    // lists of the cross-sort window, whatever became of those lists: one
    // run again is one of them.
    if (fsx::is_directory(fsx::join(corpusFolder(plan), "&&_0")))
        relistCrossSorts(fsx::join(corpusFolder(plan), "&&_0"));
    // A plan may come from elsewhere than the forms: an identifier under
    // which no window would offer the results never starts.
    if (auto fault = identifierFault(plan)) {
        p.messages.push_back("L'analyse n'est pas lancée. " + *fault +
                             "\n\nChangez l'identificateur dans « Analyse » → « Paramétrage ».");
        return p;
    }
    // The dictionary set and the keys are settings of step A: steps B to D
    // on the tables that step A made with others would mix the two, or
    // silently keep the earlier ones.
    if (auto changed = stepAInputChanged(request.dossierBase, plan)) {
        p.messages.push_back(*changed);
        p.stepAInputChanged = true;
        return p;
    }
    // A stop of Tvr_B1 that this run does not start again: every later file
    // it would read is missing or the stopped stage's, which says why.
    if (auto stopped = stoppedStepNotRun(plan)) {
        p.messages.push_back(*stopped);
        return p;
    }
    // A value handed by an earlier step whose record is not there would be
    // read as 0 by the stage that needs it.
    if (auto missing = handedRecordMissing(plan)) {
        p.messages.push_back(missing->message);
        p.runAgainFrom = missing->step;
        return p;
    }
    // A key list cut short stops step A once the stages before Tvr_A3 have
    // written their results again: the run does not start. Steps that do
    // not read it run, and the list is named (below).
    const std::optional<std::string> keysCut = keyListCut(plan);
    if (keysCut && plan.EtapeA == 1 && plan.OperationA3 == 1) {
        p.messages.push_back("L'analyse n'est pas lancée. " + *keysCut);
        return p;
    }
    // Another run on this program folder would share its control files.
    if (auto locked = lockProgramFolder(prog)) {
        p.messages.push_back(*locked);
        return p;
    }
    bool controlFilesOk = true;
    int error = 0;
    if (!writeWholeFile(fsx::join(prog, tvr::protocol::kVerif), std::string(tvr::protocol::kNoProblem) + kLineEnd,
                        &error)) {
        p.messages.push_back(controlFileFailure(tvr::protocol::kVerif, error));
        controlFilesOk = false;
    }
    if (!writeWholeFile(fsx::join(prog, tvr::protocol::kNp), "$" + plan.FichierPlan + kLineEnd, &error)) {
        p.messages.push_back(controlFileFailure(tvr::protocol::kNp, error));
        controlFilesOk = false;
    }
    if (request.handOverToViewer) {
        p.init = TexteInit(planOfItsIdentifier(plan));
        if (!EcrireInit(fsx::join(prog, tvr::protocol::kInit), planOfItsIdentifier(plan)))
            p.messages.push_back("Problème lors de la création du fichier init.txt");
    }
    // Without its analysis folder the code is not kept, silently; a failed
    // write into it (a full disk) is told.
    if (!EcrireCodeTraitement(corpusFolder(plan), plan.CodeTraitement) &&
        fsx::is_directory(fsx::join(corpusFolder(plan), "&&_0")))
        p.messages.push_back(
            "Impossible d'écrire le fichier &&_0/plan.txt du dossier du corpus : le code du "
            "traitement n'est pas conservé.");
    // The key list that stage A uses lies in the corpus folder, where the
    // viewer reads the labels of the keys: one deleted since the plan was
    // made is copied again from the active set. One that the keys editor
    // changed stays. A set without a key list is told by stage A.
    const std::string keys = fsx::join(corpusFolder(plan), tvr::protocol::results::kKeyList);
    if (fsx::is_directory(corpusFolder(plan)) && !fsx::exists(keys) &&
        CopierCles(request.dossierBase, corpusFolder(plan)) == CopieCles::CopieImpossible)
        p.messages.push_back(messageCopieCles(CopieCles::CopieImpossible));
    // A run that does not read the corpus again describes the text that
    // step A last read: a corpus changed since is said before the run.
    if (const std::optional<std::string> edited = corpusChangedSinceStepA(plan)) p.messages.push_back(*edited);
    if (const std::optional<std::string> unknown = stepACountsUnknown(plan)) p.messages.push_back(*unknown);
    if (keysCut) p.messages.push_back(*keysCut);
    for (const std::string& damaged : stepAInputRecordDamaged(request.dossierBase, plan)) p.messages.push_back(damaged);
    p.pasProgression = PasProgression(plan);
    if (!anyStepSelected(plan)) {
        p.messages.push_back("Pas d'analyse possible, aucune étape n'est cochée");
    } else {
        p.canStart = controlFilesOk;
    }
    // The settings that this run gives the results of steps A and B, which a
    // later run of steps C and D alone compares with its plan's.
    if (p.canStart && !recordStepsABSettings(corpusFolder(plan), plan)) {
        p.messages.push_back(std::string(kSettingsRecordFailure));
    }
    // The run's end releases the lock; a run that does not start releases it now.
    if (!p.canStart) unlockProgramFolder(prog);
    return p;
}

void EffacerMarqueurs(const std::string& prog) {
    for (std::string_view m : successMarkers()) fsx::remove(fsx::join(prog, m));
}

}  // namespace runner
