// A temporary installation tree for end-to-end runs: <base>/Tvr/Prog with the
// programs (the real ones of the build, or the fake stage under their names),
// the active dictionary set in Tvr/Prog/Tvr/, and a corpus folder with its
// analysis folders "&&_0" and "&&_base". Removed at the end of the test,
// unless TAVELOR_KEEP_TREE is set (the path is then printed).
#pragma once

#include <string>
#include <vector>

#include "main/runner/run_engine.h"
#include "main/runner/run_request.h"
#include "temp_folder.h"

namespace e2e {

// One start logged by the fake programs.
struct Start {
    std::string program;
    int argumentCount = 0;
    std::string workingFolder;
    int pid = 0;
    std::vector<std::string> rest;  // the viewer's "init.txt" line 1, then the arguments
};

class InstallTree {
public:
    InstallTree();
    ~InstallTree();
    InstallTree(const InstallTree&) = delete;
    InstallTree& operator=(const InstallTree&) = delete;

    const std::string& root() const { return root_; }            // the temporary folder
    const std::string& base() const { return base_; }            // <base>
    const std::string& prog() const { return prog_; }            // <base>/Tvr/Prog
    const std::string& corpusFolder() const { return corpus_; }  // ends with "/"

    // The program built into the program folder of the build, when it exists.
    static bool realProgramExists(const std::string& program);
    // Installs the real program; false when the build has none.
    bool installReal(const std::string& program);
    // Installs the real programs; the first one the build lacks, or "" when
    // every one is installed.
    std::string installAllReal(const std::vector<std::string>& programs);
    // Installs the fake program under this name.
    void installFake(const std::string& program);
    // The real program when the build has it, else the fake one. True when real.
    bool installRealOrFake(const std::string& program);
    // Every stage program of the run as the fake one, and Tvr_Debut and
    // Tvr_Fin real when the build has them; the fake viewer and editor.
    void installStages();
    // Installs the real program held: a stand-in under its name waits at a
    // gate until release(program), then runs the real program in its own
    // process. What a test does as the stage starts (an observer's
    // stageStarted) is then done before the stage reads or writes anything,
    // whatever the load of the machine. False when the build has none.
    bool installHeld(const std::string& program);
    // Holds the fake program at its start until release(program); it then
    // succeeds. For what a test does while a stage runs, for as long as it
    // takes (another run tried beside it), however loaded the machine.
    void hold(const std::string& program);
    // The gate of a held program; outlive with it as argument waits for the
    // gate instead of a time.
    std::string gate(const std::string& program) const;
    // Opens the gate of a held program: its start goes on.
    void release(const std::string& program) const;
    // Removes an installed program.
    void uninstall(const std::string& program);

    // What a fake program does ("<action> [argument]", see fake_stage.cpp).
    void behave(const std::string& program, const std::string& action);

    // The corpus file in the corpus folder; returns its name.
    std::string writeCorpus(const std::string& name, const std::string& text);

    // A standard plan for the corpus, written as "<planName>" in the program
    // folder.
    PlanAnalyse writePlan(const std::string& corpusName, const std::string& planName,
                          void (*change)(PlanAnalyse&) = nullptr);

    runner::RunRequest request(const PlanAnalyse& plan) const;

    // A sample corpus of tests/fixtures/sample-fr ("corpus_fr.txt", "small_fr.txt").
    static std::string sampleCorpus(const std::string& name);
    // "corpus_fr.txt" with `words` and one of three places ("a", "b", "c" in
    // turn) added to each starred line: `words` " *lieu_" gives "*lieu_a".
    static std::string surveyCorpus(const std::string& words);
    // Makes the French set kept beside the sample corpora the active set, for
    // tests that need "small_fr.txt" classified whatever the shipped set: its
    // 60 u.c.e. hold so few analysed forms that one form more or less moves
    // its classification.
    void useKeptDictionarySet();
    // Writes the standard plan "essai.pl" for the corpus, changed by `change`,
    // and runs it to its end through the runner as the progress window does
    // (with the short waits of tests). A refused preparation is a failed run.
    runner::RunOutcome runPlan(const std::string& corpusName, void (*change)(PlanAnalyse&) = nullptr);
    // A result file of the analysis folder "&&_0", relative to the root.
    std::string analysisFile(const std::string& name) const;
    // The lines of a file of the tree (relative to the root), line ends removed.
    std::vector<std::string> lines(const std::string& relative) const;

    // The starts that the fake programs logged, in order.
    std::vector<Start> starts() const;
    std::vector<std::string> startedPrograms() const;

    // A file of the corpus folder, as a path relative to the root (for the
    // helpers below): corpusFile("A2_DICO").
    std::string corpusFile(const std::string& name) const;

    // Files of the tree, relative to the root.
    std::string path(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    std::string read(const std::string& relative) const;
    void write(const std::string& relative, const std::string& bytes) const;

private:
    tvr::testing::TempFolder folder_{"tvr-e2e"};
    std::string root_, base_, prog_, corpus_;
};

}  // namespace e2e
