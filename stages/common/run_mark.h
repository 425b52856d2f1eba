// The mark of an interrupted run ("Tvr_incomplet" in the corpus folder) and
// what it leaves whole. The runner writes it; Tavelor's menus, the viewer's
// treatment list and views, and the editor's summary of an analysis all read
// it through this one rule, so that the three programs agree on which
// results may be offered.
//
// The mark names the earliest stage whose files may be mixed: the stage that
// was under way when a run stopped (or an earlier one, when runs were
// interrupted in turn). Every stage of an earlier step was written by runs
// that ended those steps well, from files of their own steps or earlier
// ones, so those steps are whole; the step of the marked stage and every
// later step may hold the files of two runs. A result file belongs to the
// step its name begins with ("A2_DICO", "C2_PROFp.", "C_Dendro.", "D1_UCE.").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tvr::run_mark {

struct Interruption {
    std::size_t stage = 0;  // place in the run order (protocol::kStages)
    char step = 'A';        // 'A' to 'D': this step and later ones may be mixed
};

// The mark of `corpusFolder`; nullopt when its last run ended well. A mark
// that names no known stage (an older or damaged file) counts as step A, so
// that nothing is offered from it.
std::optional<Interruption> read(const std::string& corpusFolder);

// Writes the mark naming the stage at `stage` (run order), whole. False when
// it cannot be written (then `error`, when given, holds the errno).
bool write(const std::string& corpusFolder, std::size_t stage, int* error = nullptr);
// Removes the mark; true when no mark remains.
bool clear(const std::string& corpusFolder);

// Whether the results of `step` ('A' to 'D') are whole.
bool stepWhole(const std::optional<Interruption>& mark, char step);
// The step of a result file by its name ('A' to 'D'), 0 for a name of no
// step (the file then follows the mark's earliest step: it is whole only
// when there is no mark).
char stepOfFile(std::string_view fileName);
bool fileWhole(const std::optional<Interruption>& mark, std::string_view fileName);

// What the programs say of it (French, UTF-8).
// "La dernière analyse de ce corpus a été interrompue pendant l'étape C."
std::string interruptedSentence(const Interruption& mark);
// "Relancez l'analyse à partir de l'étape C."
std::string restartSentence(const Interruption& mark);
// Said in a view or summary of results of an interrupted step: "Ces
// résultats proviennent d'une analyse interrompue pendant l'étape C : ..."
std::string interruptedResultsNotice(const Interruption& mark);

}  // namespace tvr::run_mark
