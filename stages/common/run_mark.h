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
#include <utility>
#include <vector>

#include "plan/plan.h"

namespace tvr::run_mark {

struct Interruption {
    Interruption() = default;
    Interruption(std::size_t at, char ofStep) : stage(at), step(ofStep) {}

    std::size_t stage = 0;  // place in the run order (protocol::kStages)
    char step = 'A';        // 'A' to 'D': this step and later ones may be mixed
    // The run ended on a stop that says its cause (a stage refused the
    // corpus or the plan, a file could not be written), not cut short: the
    // cause must be changed before a run again can help.
    bool stopped = false;
    // No file of an earlier run lay in the folder from this step on when the
    // run started: the results of these steps are incomplete, not mixed.
    bool alone = false;
    std::string message;  // the stop as the user was told it (UTF-8), when stopped
    // The mark is there but cannot be read (a folder, a read error): why, in
    // the words of the shared reader. Such a mark counts as step A.
    std::string unreadable;
    // A cross-sort run of steps C and D alone writes only the files of its
    // own treatment: its result suffix (file bytes, "$uni_"), whose files
    // alone may be mixed. Empty: the files of every treatment may be.
    std::string treatment;
    // The treatment whose run left the mark (its result suffix), when that
    // run alone wrote the files that its step and later ones may mix: the
    // stages of steps C and D write only their own treatment's files. A
    // later good run of another treatment leaves the mark said for that
    // one. Empty when unknown, or when two runs' treatments may be mixed.
    std::string madeBy;
    // What the treatments in the folder stand on: a print of the results of
    // steps A and B as they lay before the first of the interrupted runs
    // changed them (hexadecimal), when known. A later run that leaves those
    // results as they were then keeps the treatments.
    std::string standsOn;
};

// Whether the mark concerns the results of the treatment of result suffix
// `suffix` ("121", "$uni_"; a leading "*" counts as "$").
bool concerns(const Interruption& mark, std::string_view suffix);

// The mark of `corpusFolder`; nullopt when its last run ended well. A mark
// that names no known stage (an older or damaged file) or that cannot be
// read counts as step A, so that nothing is offered from it.
std::optional<Interruption> read(const std::string& corpusFolder);

// Writes the mark naming the stage at `stage` (run order), whole. False when
// it cannot be written (then `error`, when given, holds the errno).
bool write(const std::string& corpusFolder, std::size_t stage, int* error = nullptr);
// The same with what is known of the stop: the stage on the first line,
// then the words "arret" (stopped), "seul" (alone), "tri=" followed by
// the treatment, "par=" followed by the treatment whose run left it and
// "ab=" followed by the print that the treatments stand on, on the second, then the message in the code page. A mark of one line is an interruption that
// may have mixed two runs' files.
bool write(const std::string& corpusFolder, const Interruption& mark, int* error = nullptr);

// The step of the stage at `stage` (run order): Tvr_Debut counts as step A
// (nothing is whole before step A), Tvr_Fin as step D.
char stepOfStage(std::size_t stage);
// Removes the mark; true when no mark remains.
bool clear(const std::string& corpusFolder);

// Whether a run of the analysis in `corpusFolder` goes on now. Besides its
// lock of the program folder, which keeps two runs of one installation
// apart whatever corpus they analyse, the runner holds an exclusive lock on
// the corpus folder itself for the whole run: the mark it writes there
// meanwhile names the stage under way, not an interruption, while a run of
// another corpus tells nothing of this one. The test takes a shared lock
// and gives it back at once, never waiting.
bool runGoingOn(const std::string& corpusFolder);
// The runner's side: takes that lock on `corpusFolder` and returns the open
// folder that holds it (closing it gives the lock back), or -1 when it
// cannot be had (no such folder, another run of it from another program
// folder). It waits a moment for a viewer that is asking.
int holdAnalysis(const std::string& corpusFolder);

// The step that a stop's message asks to run the analysis again from
// ("Relancez l'analyse à partir de l'étape A", "… depuis l'étape B",
// "Relancez-la à partir de l'étape A"), the earliest when it names several;
// nullopt when it names none (UTF-8, as the mark holds it).
std::optional<char> stepNamedIn(std::string_view message);
// The earliest step whose results the mark leaves not whole: the marked
// stage's, or the earlier one that the stop's message asks to run again
// from (a file of that step is missing or not this analysis's).
char firstStepNotWhole(const Interruption& mark);
// Whether the results of `step` ('A' to 'D') are whole.
bool stepWhole(const std::optional<Interruption>& mark, char step);
// Whether the mark is a stop of the factor analysis of a classification
// run from step C (Tvr_C3 or later in step C), after Tvr_C1 and Tvr_C2
// ended well: the files of those two stages are whole, and the
// classification is offered.
bool classificationWholeAtStop(const Interruption& mark);
// The step of a result file by its name ('A' to 'D'), 0 for a name of no
// step (the file then follows the mark's earliest step: it is whole only
// when there is no mark).
char stepOfFile(std::string_view fileName);
// A file of a treatment that the mark does not concern ("C2_PROFp.111"
// beside a cross-sort's mark) is whole.
bool fileWhole(const std::optional<Interruption>& mark, std::string_view fileName);

// What the programs say of it (French, UTF-8).
// "La dernière analyse de ce corpus a été interrompue pendant l'étape C.",
// or for a stop, that it stopped there on its message (given whole).
std::string interruptedSentence(const Interruption& mark);
// "Relancez l'analyse à partir de l'étape C.", or for a stop, to change
// what its message asks first.
std::string restartSentence(const Interruption& mark);
// For a stop that says the corpus is too small to classify (too few
// analysed words or units): what it means and what may help, said in place
// of the request to change what the message asks; nullopt for any other
// message (UTF-8, as the mark holds it).
std::optional<std::string> tooSmallToClassify(std::string_view message);

// What is known of the run that stopped for the size of its corpus, each
// absent when not known: the plan's B12, whether it asked for a double
// classification, and how many u.c.e. step B retained. Also what the seals
// say of the plan's own treatment.
struct SmallCorpusFacts {
    std::optional<int> b12;
    std::optional<bool> doubleClassification;
    std::optional<int> uce;
    std::optional<int> b21, b22;  // the unit lengths of the first two tables
    std::optional<int> a12;       // 3: the lines of the text are the u.c.e.
    std::optional<int> c11;       // the u.c.e. a class needs (0: computed, at least 10)
    // The plan's treatment (its result suffix, "121", "$lieu_") and, when its
    // class profiles no longer stand on what the folder holds (tables of
    // step B that another treatment's run made before it stopped), the step
    // that the seals name for them: a run from a later step would be refused.
    std::string treatment;
    std::optional<char> sealsFrom;
};
// The facts of the analysis in `corpusFolder` made with `plan`: its B12 and
// kind of classification, and the u.c.e. that its step B retained. Every
// program weighs the advice with them, so that all say the same.
SmallCorpusFacts smallCorpusFactsOf(const std::string& corpusFolder, const PlanAnalyse& plan);
// The same with the plan file `planFile` (none known when it cannot be read).
SmallCorpusFacts smallCorpusFactsOf(const std::string& corpusFolder, const std::string& planFile);
// The advice for such a stop: its text, the settings it tells to change
// (code and value as the forms take them; none when no setting helps) and
// the step to run again from.
struct SmallCorpusAdvice {
    std::string text;
    std::vector<std::pair<std::string, std::string>> changes;
    char from = 'B';
};
std::optional<SmallCorpusAdvice> smallCorpusAdvice(std::string_view message, const SmallCorpusFacts& facts);
// The step to run the analysis again from: the one that every program's
// sentence names (Tavelor's message, the viewer's list and views, the
// editor's summary), so that following any of them mends the stop. For a
// mark that concerns the facts' treatment, no later than the step that the
// seals name for its results.
char restartStep(const Interruption& mark, const SmallCorpusFacts& facts = {});
// restartSentence, with what is known of the run that stopped.
std::string restartSentence(const Interruption& mark, const SmallCorpusFacts& facts);
// What the results of the marked step and later ones may be: "peuvent
// mêler deux analyses", or "sont incomplets" when no earlier run's files
// lay there.
std::string resultsState(const Interruption& mark);
// Said in a view or summary of results of an interrupted step: "Ces
// résultats proviennent d'une analyse interrompue pendant l'étape C : ..."
std::string interruptedResultsNotice(const Interruption& mark, const SmallCorpusFacts& facts = {});

}  // namespace tvr::run_mark
