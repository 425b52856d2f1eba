// The result files of the treatments of an analysis (its classifications and
// cross-sorts), and what tells whether a run made a new analysis of the
// corpus: the results of steps A and B that every treatment stands on. When
// a run changes them, the treatments of the former analysis describe units
// and dictionaries that are no longer there, and no program may offer them
// as results of the analysis now in the folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plan/plan.h"

namespace runner {

// The identifier of the treatment whose result file `name` is
// (protocol::kTreatmentFiles, case ignored): "121" for "C2_PROFp.121",
// "$lieu_" for "D1_UCE_A.$lieu_"; nothing for any other name.
std::optional<std::string> treatmentOfFile(std::string_view name);

// Removes from `analysisFolder` the result files of every treatment but
// those of the treatment `kept` (a result suffix, "121", "$lieu_") that the
// run wrote (`written`: names in the folder, case ignored). A treatment
// whose files are all removed leaves no name behind: its line of the lists
// of cross-sorts ("variables.txt", "formes.txt") and its files of the index
// base ("&&_base/B_cdh.", "B_stc.", "B_tuce." and their lines of
// "B_empreinte") go too. Any other file of the folder (a regrouping
// request, the viewer's archives and exports, the tables of step B) stays.
struct RemovedTreatments {
    std::vector<std::string> removed;  // names
    std::vector<std::string> left;     // names that could not be removed
};
// The treatments of `standing` (identifiers, case ignored) keep every file.
RemovedTreatments removeTreatments(const std::string& analysisFolder, const std::string& kept = {},
                                   const std::vector<std::string>& written = {},
                                   const std::vector<std::string>& standing = {});
// The names of the files that removeTreatments would remove.
std::vector<std::string> earlierTreatmentFiles(const std::string& analysisFolder, const std::string& kept = {},
                                               const std::vector<std::string>& written = {},
                                               const std::vector<std::string>& standing = {});

// Gives each cross-sort whose results lie in `analysisFolder` its line in
// the list of its kind ("variables.txt" for a starred word's, "$lieu_";
// "formes.txt" for a form's) when neither list has it: a list deleted, cut
// or changed since is whole again, and the cross-sort can be run again.
// False when a list cannot be written.
bool relistCrossSorts(const std::string& analysisFolder);

// The treatments (identifiers) of the result files `names` of the analysis
// folder that stand by the seals of its corpus folder: every file of them
// recorded there and made from files sealed now as they were when read
// (io::seal::Table::stands), as every reader judges them. nullopt when the
// corpus folder holds no table that can be read. `unrecorded`, when given,
// gets the treatments left out for a file that the table does not record.
std::optional<std::vector<std::string>> treatmentsStandingBySeals(const std::string& analysisFolder,
                                                                  const std::vector<std::string>& names,
                                                                  std::vector<std::string>* unrecorded = nullptr);

// Seals again the result files of the treatment `id` in `analysisFolder`
// that the seal table no longer records (a damaged table lost their
// lines), as made from the results of steps A and B that it reads
// (readByTreatment) as sealed now: for a treatment judged whole by the
// bytes of those results. False when the table cannot be written.
bool sealTreatmentAgain(const std::string& analysisFolder, const std::string& id);

// The results of steps A and B as they lie in the corpus folder (the corpus
// file `corpusFile`, the sorted dictionary and the tree that names the
// folder aside, so that the text does not depend on where the folder lies)
// and in its analysis folder: each file's name, size and a hash of its
// bytes, in name order. A file that is not there counts by its seal (the
// size and hash of what its stage last wrote), so that a run that writes a
// missing file again as it was leaves the same text. Two equal texts: the
// same results (the stages write the same bytes for the same corpus and
// plan). `presentOnly`, when given, gets the text of the files present
// alone, with the hash that the prints kept in marks of earlier runs were
// made of.
std::string stepsABFingerprint(const std::string& corpusFolder, const std::string& analysisFolder,
                               std::string_view corpusFile, std::string* presentOnly = nullptr);
// Whether the treatment `treatment` (its identifier) reads the result file
// `name` of steps A to D: not the tables of step B of a digit it does not
// cross ("B2_donn.2" for "111"; a cross-sort crosses none), nor the results
// of another treatment.
bool readByTreatment(std::string_view name, std::string_view treatment);
// The lines of such a text that name the files the treatment `treatment`
// reads (its identifier, "121", "$lieu_"): every file of steps A and B but
// the tables of step B that it does not cross ("B2_donn.", "B2_nuce.",
// "B3_cdh.", "B3_rcdh." of another digit; a cross-sort crosses none). The
// treatment stands while these lines are the same.
std::string fingerprintRead(const std::string& fingerprint, std::string_view treatment);
// A short print of such a text (16 hexadecimal digits), kept in the mark of
// an interrupted run.
std::string fingerprintPrint(const std::string& fingerprint);

// The plan as "Init.txt" hands it to the viewer: `plan` itself, or, when
// the mark of a cross-sort interrupted before step D withholds the plan's
// own treatment, the first treatment still offered (its identifier and
// processing code: double classifications, simple ones, cross-sorts on a
// form, on a variable; the plan's own kind first), so that the viewer opens
// the other treatments rather than a list with none. `plan` when none is
// offered.
PlanAnalyse planForTheViewer(const PlanAnalyse& plan);

// The plan with the kind of classification that its identifier names, as
// the stages make it: two equal table digits ("111") a simple
// classification, two different ones ("121") a double one, whichever kind
// the form ticked; the viewer lists each under its kind. A cross-sort's, or
// an identifier without two table digits, as it is.
PlanAnalyse planOfItsIdentifier(const PlanAnalyse& plan);

}  // namespace runner
