/*
 * Builds a throwaway installation in a temporary folder and gives tests the means to fill it, run
 * a plan in it and look at what came out. The constructor lays out the folders that the other
 * methods write to. Tests then put programs in place, real or fake, and write a corpus and a plan
 * before a run. Orders to the fake programs and their log of starts pass through two text files in
 * the program folder, "fake_stages.txt" and "fake_log.txt". Methods that take a relative path
 * resolve it against the root of the tree.
 */
#include "install_tree.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>

#include "main/runner/analysis_folder.h"
#include "plan/plan.h"
#include "main/runner/run_preparation.h"
#include "tests/support/temp_folder.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNoLeakCheck = "detect_leaks=0";

// An unset variable and an empty one both throw, so no path is ever built on an empty folder name.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) throw std::runtime_error(std::string("variable d'environnement absente : ") + name);
    return v;
}

}  // namespace

InstallTree::InstallTree() {
    root_ = folder_.path();
    base_ = root_ + "/base";
    prog_ = base_ + "/Tvr/Prog";
    corpus_ = root_ + "/Analyses Tavelor/corpus/";
    fs::create_directories(prog_ + "/Tvr");
    fs::create_directories(corpus_);
    // The active dictionary set of the build, when there is one.
    const fs::path set = fs::path(env("TAVELOR_PROG_DIR")) / "Tvr";
    std::error_code ec;
    // Without that folder the tree starts with an empty Tvr/Prog/Tvr, and a failed copy does not
    // throw either.
    if (fs::is_directory(set, ec))
        fs::copy(set, prog_ + "/Tvr", fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
}

// TAVELOR_KEEP_TREE=1 keeps the tree for a look after a failure (TempFolder).
InstallTree::~InstallTree() = default;

bool InstallTree::realProgramExists(const std::string& program) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(env("TAVELOR_PROG_DIR")) / program, ec);
}

bool InstallTree::installReal(const std::string& program) {
    if (!realProgramExists(program)) return false;
    // The real programs started from a tree run without the leak check of
    // the sanitizers: the end-to-end tests start thousands of them, and the
    // check at each one's end was a third of their time. The tests of each
    // stage (StageSandbox) start the same programs with it. This process
    // keeps its own check, read from its options as it began; the variable
    // is set once, as the first program is installed, before any run.
    const char* given = std::getenv("ASAN_OPTIONS");
    std::string options = given ? given : "";
    // The search keeps repeated installs from adding the option again: "halt_on_error=1" becomes
    // "halt_on_error=1:detect_leaks=0" once, then stays as it is.
    if (options.find(kNoLeakCheck) == std::string::npos) {
        options += (options.empty() ? "" : ":") + std::string(kNoLeakCheck);
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    }
    // The name must be free: neither the hard link nor the plain copy below replaces an existing
    // file, and a fake left there is a symbolic link.
    uninstall(program);
    // A hard link where the build and the tree share a file system: a test
    // installs the programs once per run, and a copy of each (tens of MB
    // under the sanitizers) cost most of a short run's time. The program's
    // path stays the tree's. No test writes into an installed program.
    const fs::path built = fs::path(env("TAVELOR_PROG_DIR")) / program;
    std::error_code ec;
    fs::create_hard_link(built, fs::path(prog_) / program, ec);
    // Reached on any link error, such as two file systems. A failure of the copy itself throws.
    if (ec) fs::copy_file(built, fs::path(prog_) / program);
    return true;
}

void InstallTree::installFake(const std::string& program) {
    uninstall(program);
    // One fake binary serves every name, since each link in the program folder points to the same
    // file.
    fs::create_symlink(fs::path(env("TAVELOR_BIN_DIR")) / "fake_stage", fs::path(prog_) / program);
}

bool InstallTree::installHeld(const std::string& program) {
    if (!installReal(program)) return false;
    // Outside the program folder: a run sees there only the stand-in.
    const std::string held = gate(program);
    fs::remove(held + ".open");
    // The real program has to leave its place before installFake(), which removes whatever bears
    // that name.
    fs::rename(fs::path(prog_) / program, held);
    installFake(program);
    behave(program, "held " + held);
    return true;
}

void InstallTree::hold(const std::string& program) {
    const std::string held = gate(program);
    // The order given is the same as in installHeld(); what differs is that no real program lies
    // at the gate's path, so one held there before must go.
    fs::remove(held);
    fs::remove(held + ".open");
    behave(program, "held " + held);
}

// Although const, this creates the "held" folder on disk, so callers can use the path at once.
std::string InstallTree::gate(const std::string& program) const {
    fs::create_directories(root_ + "/held");
    return root_ + "/held/" + program;
}

void InstallTree::release(const std::string& program) const {
    // The gate's signal is an empty file beside it, "<gate>.open", created by merely opening the
    // stream.
    std::ofstream(gate(program) + ".open") << "";
}

bool InstallTree::installRealOrFake(const std::string& program) {
    if (installReal(program)) return true;
    installFake(program);
    return false;
}

void InstallTree::installStages() {
    for (const char* p :
         {"Tvr_A1", "Tvr_A21",   "Tvr_A22", "Tvr_A23", "Tvr_A3",  "Tvr_B1",  "Tvr_B2",  "Tvr_B3",
          "Tvr_C1", "Tvr_C2",    "Tvr_C3",  "Tvr_D1",  "Tvr_D21", "Tvr_D22", "Tvr_D23", "Tvr_D24",
          "Tvr_D3", "Tvr_Index", "Tvr_D4",  "Tvr_D5",  "Rirazuz", "Redigel"})
        installFake(p);
    installRealOrFake("Tvr_Debut");
    installRealOrFake("Tvr_Fin");
}

// A name that is not installed is no error. Removing a hard link leaves the build's own file
// intact.
void InstallTree::uninstall(const std::string& program) {
    std::error_code ec;
    fs::remove(fs::path(prog_) / program, ec);
}

void InstallTree::behave(const std::string& program, const std::string& action) {
    // Lines accumulate, since the file is opened for appending: a second call for the same program
    // adds a line and keeps the first.
    std::ofstream(prog_ + "/fake_stages.txt", std::ios::app) << program << ' ' << action << '\n';
}

std::string InstallTree::writeCorpus(const std::string& name, const std::string& text) {
    std::ofstream(corpus_ + name, std::ios::binary) << text;
    return name;
}

PlanAnalyse InstallTree::writePlan(const std::string& corpusName, const std::string& planName,
                                   void (*change)(PlanAnalyse&)) {
    PlanAnalyse plan;
    PlanStandard(plan);
    plan.DossierCorpus = corpus_;
    plan.FichierCorpus = corpusName;
    plan.CheminCorpus = corpus_ + corpusName;
    plan.FichierPlan = planName;
    plan.CheminPlan = prog_ + "/" + planName;
    // Runs after the defaults and before the folders are laid out, so a changed CodeTraitement
    // takes effect there. CheminCorpus is already composed: a change of FichierCorpus or
    // DossierCorpus has to update it too.
    if (change) change(plan);
    runner::layoutCorpusFolder(base_, plan.DossierCorpus, plan.CodeTraitement);
    const EcriturePlan written = EnregistrerPlan(plan.CheminPlan, plan);
    if (written.etat != EtatEcriture::Ok) throw std::runtime_error("plan non écrit : " + written.message);
    return plan;
}

runner::RunRequest InstallTree::request(const PlanAnalyse& plan) const {
    return runner::RunRequest{base_, plan};
}

// A line "Tvr_A1|2|/x|41|p|q" gives program "Tvr_A1", 2 arguments, folder "/x", pid 41 and rest
// {"p", "q"}. Without a log file the result is empty; lines of fewer than four fields are skipped,
// and a count or pid that is not a number throws.
std::vector<Start> InstallTree::starts() const {
    std::vector<Start> result;
    std::ifstream in(prog_ + "/fake_log.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream words(line);
        for (std::string f; std::getline(words, f, '|');) fields.push_back(f);
        if (fields.size() < 4) continue;
        Start s;
        s.program = fields[0];
        s.argumentCount = std::stoi(fields[1]);
        s.workingFolder = fields[2];
        s.pid = std::stoi(fields[3]);
        s.rest.assign(fields.begin() + 4, fields.end());
        result.push_back(std::move(s));
    }
    return result;
}

std::vector<std::string> InstallTree::startedPrograms() const {
    std::vector<std::string> names;
    for (const Start& s : starts()) names.push_back(s.program);
    return names;
}

std::string InstallTree::corpusFile(const std::string& name) const {
    // Drops the root and its slash: with root "/tmp/t", "A2_DICO" gives "Analyses
    // Tavelor/corpus/A2_DICO".
    return corpus_.substr(root_.size() + 1) + name;
}

std::string InstallTree::path(const std::string& relative) const {
    return relative.empty() ? root_ : root_ + "/" + relative;
}

bool InstallTree::exists(const std::string& relative) const {
    std::error_code ec;
    return fs::exists(path(relative), ec);
}

std::string InstallTree::read(const std::string& relative) const {
    std::ifstream in(path(relative), std::ios::binary);
    return tvr::testing::readAll(in);
}

void InstallTree::write(const std::string& relative, const std::string& bytes) const {
    fs::create_directories(fs::path(path(relative)).parent_path());
    std::ofstream(path(relative), std::ios::binary) << bytes;
}

// Stops at the first program missing from the build; those before it in the list stay installed.
std::string InstallTree::installAllReal(const std::vector<std::string>& programs) {
    for (const std::string& program : programs)
        if (!installReal(program)) return program;
    return {};
}

std::string InstallTree::sampleCorpus(const std::string& name) {
    // Falls back to the current folder when the variable is unset. A sample that cannot be opened
    // gives an empty text.
    const char* source = std::getenv("TAVELOR_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/fixtures/sample-fr/" + name,
                     std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string InstallTree::surveyCorpus(const std::string& words) {
    std::istringstream in(sampleCorpus("corpus_fr.txt"));
    std::string out;
    int text = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("****", 0) == 0) {
            // The carriage return goes first, or the added words would land after it.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The counter moves only on starred lines: the first gets "a", the third "c", the
            // fourth "a" again.
            line += words + "abc"[text++ % 3];
        }
        out += line + "\n";
    }
    return out;
}

void InstallTree::useKeptDictionarySet() {
    const char* source = std::getenv("TAVELOR_SOURCE_DIR");
    // Files of the same name are replaced, others already in the folder remain. Unlike the
    // constructor's copy, a failure here throws.
    fs::copy(fs::path(source ? source : ".") / "tests/fixtures/sample-fr/dictionaries", prog_ + "/Tvr",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

runner::RunOutcome InstallTree::runPlan(const std::string& corpusName, void (*change)(PlanAnalyse&)) {
    const PlanAnalyse plan = writePlan(corpusName, "essai.pl", change);
    const runner::RunRequest req = request(plan);
    // The plan is already on disk at this point; a refusal returns before any engine is created.
    if (!runner::PreparerAnalyse(req).canStart) {
        runner::RunOutcome refused;
        refused.failureText = "preparation refused";
        return refused;
    }
    runner::RunEngine::Options options;
    options.finTimeout = std::chrono::seconds(60);
    runner::RunEngine engine(req, nullptr, options);
    return engine.runToEnd();
}

std::string InstallTree::analysisFile(const std::string& name) const {
    return corpus_.substr(root_.size() + 1) + "&&_0/" + name;
}

// Empty lines inside the file are kept, but a final line end adds none: "a\r\n\r\nb\r\n" gives
// "a", "" and "b".
std::vector<std::string> InstallTree::lines(const std::string& relative) const {
    std::vector<std::string> out;
    std::istringstream in(read(relative));
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

}  // namespace e2e
