/*
 * Finds which other treatments of an analysis folder lose their basis when a plan runs, and words
 * the messages about them. Identifiers are taken from file names, narrowed to treatments that have
 * class profiles, then checked against what the run changes in steps A and B. They stay in
 * file-name form until shownTreatment turns them into display text.
 */
#include "replaced_treatments.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "launch_commands.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "step_b_check.h"
#include "stages/common/protocol.h"
#include "treatments.h"

namespace runner {

namespace {

constexpr std::string_view kClassProfiles = "C2_PROFp.";

bool tableDigit(char c) { return c >= '1' && c <= '9'; }

// Keeps the first spelling met, since several files of one treatment give the same identifier.
void addOnce(std::vector<std::string>& ids, const std::string& id) {
    if (std::none_of(ids.begin(), ids.end(), [&id](const std::string& i) { return fsx::same_name_ignoring_case(i, id); }))
        ids.push_back(id);
}

}  // namespace

// The identifier "121" is kept only if "C2_PROFp.121" is also in the list, whatever the case of
// its letters.
std::vector<std::string> treatmentsWithClassesIn(const std::vector<std::string>& files) {
    std::vector<std::string> ids;
    for (const std::string& name : files)
        if (const std::optional<std::string> id = treatmentOfFile(name))
            if (std::any_of(files.begin(), files.end(), [&id](const std::string& f) {
                    return fsx::same_name_ignoring_case(f, std::string(kClassProfiles) + *id);
                }))
                addOnce(ids, *id);
    return ids;
}

std::vector<std::string> treatmentsReplacedBy(const std::string& corpusFolder, const std::string& programFolder,
                                              const PlanAnalyse& plan) {
    // The folder takes the last digit of B11: 12 leads to "&&_2".
    const std::string analysis = fsx::join(
        corpusFolder, std::string(tvr::protocol::kAnalysisMark) + std::to_string(plan.B11).back());
    // The plan's identifier must have its "*" turned into "$" before it can be compared with those
    // drawn from file names.
    const std::string own = summarySelector(plan.C12);
    std::vector<std::string> others;
    for (const std::string& id : treatmentsWithClassesIn(earlierTreatmentFiles(analysis, own)))
        if (!fsx::same_name_ignoring_case(id, own)) others.push_back(id);
    // With no other treatment there is nothing to compare, so the changes of the run are not
    // worked out.
    if (others.empty()) return {};
    const StepsABChange change = resultsChangedByRun(corpusFolder, programFolder, plan);
    std::vector<std::string> replaced;
    for (const std::string& id : others) {
        bool anew = change.all;
        // A classification reads the tables of its first two digits too.
        if (id.size() >= 2 && tableDigit(id[0]) && tableDigit(id[1]))
            anew = anew || change.table[static_cast<std::size_t>(id[0] - '1')] ||
                   change.table[static_cast<std::size_t>(id[1] - '1')];
        if (anew) replaced.push_back(id);
    }
    return replaced;
}

std::string shownTreatment(const std::string& id) {
    if (!id.empty() && tableDigit(id[0])) {
        std::string shown;
        // At most three characters are shown, with a point before each but the first: "121" gives
        // "1.2.1".
        for (std::size_t i = 0; i < id.size() && i < 3; ++i) shown += (i ? "." : "") + id.substr(i, 1);
        return shown;
    }
    std::string shown = id;
    // Undoes the change made by summarySelector, so that the user sees the "*" again.
    if (!shown.empty() && shown[0] == '$') shown[0] = '*';
    return cp1252::to_utf8(shown);
}

std::string treatmentsNamed(const std::vector<std::string>& ids) {
    std::string names;
    // The last name is joined by " et ", the earlier ones by commas: "1.2.1, 1.3.1 et *lieu".
    for (std::size_t i = 0; i < ids.size(); ++i)
        names += (i == 0 ? "" : i + 1 == ids.size() ? " et " : ", ") + shownTreatment(ids[i]);
    return (ids.size() == 1 ? "le traitement " : "les traitements ") + names;
}

std::string removedTreatmentsNotice(const std::vector<std::string>& ids) {
    std::string named = treatmentsNamed(ids);
    // treatmentsNamed begins with "le" or "les" in every case, so the first character exists and
    // becomes the capital of the sentence.
    named[0] = 'L';
    return named + (ids.size() == 1 ? " a été supprimé" : " ont été supprimés") +
           " du dossier d'analyse : cette analyse a refait les résultats des étapes A et B "
           "sur lesquels " + (ids.size() == 1 ? "il reposait." : "ils reposaient.");
}

}  // namespace runner
