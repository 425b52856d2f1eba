// analysis_results_fixture <folder>
//
// Lays out an installation tree in <folder> and runs three real analyses of
// the French sample corpus there, through the same runner as the main
// program: the standard plan (double classification "121"), a simple
// classification "111" and a cross-sort on the variable "*doc_". The viewer's
// tests open the results and check their figures, so the analyses run with
// the French set kept beside the corpus (tests/fixtures/sample-fr/
// dictionaries), not the shipped one: a regeneration of the shipped set
// changes the classes, never what the viewer's tests expect of them. The operations whose programs the build lacks are
// left out of the plans.
//
// When the folder holds the results of the same programs already (a stamp
// of their sizes and dates), nothing is run again.
//
// Layout: <folder>/base/Tvr/Prog (programs, dictionaries, plans),
// <folder>/Analyses Tavelor/corpus/ (corpus.txt and its "&&_0/").
#include "main/runner/analysis_folder.h"
#include "plan/plan.h"
#include "main/runner/run_engine.h"
#include "main/runner/run_preparation.h"
#include "main/runner/stage_table.h"

#include "platform/files.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The sizes and dates of the stage programs and of the fixture's dictionary
// set: the results stand as long as these do not change.
std::string stamp(const fs::path& programs, const fs::path& set, const fs::path& self) {
    std::ostringstream s;
    std::error_code ec;
    const auto line = [&](const fs::path& p) {
        if (!fs::is_regular_file(p, ec)) return;
        s << p.filename().string() << " " << fs::file_size(p, ec) << " "
          << fs::last_write_time(p, ec).time_since_epoch().count() << "\n";
    };
    for (const auto& row : runner::stageTable()) line(programs / std::string(row.program));
    std::vector<fs::path> dictionnaires;
    for (const auto& e : fs::directory_iterator(set, ec)) dictionnaires.push_back(e.path());
    std::sort(dictionnaires.begin(), dictionnaires.end());
    for (const fs::path& p : dictionnaires) line(p);
    line(self);
    return s.str();
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Run {
    const char* planName;
    const char* c12;
    const char* code;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage : analysis_results_fixture <dossier>\n";
        return 2;
    }
    const fs::path root = fs::absolute(argv[1]);
    const fs::path programs = env("TAVELOR_PROG_DIR");
    const fs::path source = env("TAVELOR_SOURCE_DIR");
    if (programs.empty() || source.empty()) {
        std::cerr << "TAVELOR_PROG_DIR et TAVELOR_SOURCE_DIR sont nécessaires\n";
        return 2;
    }
    const fs::path set = source / "tests/fixtures/sample-fr/dictionaries";
    const std::string expected = stamp(programs, set, fs::canonical("/proc/self/exe"));
    if (readAll(root / "fixture.stamp") == expected) {
        std::cout << "Résultats à jour : " << root.string() << "\n";
        return 0;
    }

    std::error_code ec;
    fs::remove_all(root, ec);
    const fs::path base = root / "base";
    const fs::path prog = base / "Tvr" / "Prog";
    const fs::path corpus = root / "Analyses Tavelor" / "corpus";
    fs::create_directories(prog / "Tvr");
    fs::create_directories(corpus);
    fs::copy(set, prog / "Tvr", fs::copy_options::recursive, ec);
    for (const auto& row : runner::stageTable())
        if (fs::is_regular_file(programs / std::string(row.program)))
            fs::copy_file(programs / std::string(row.program), prog / std::string(row.program));
    fs::copy_file(source / "tests/fixtures/sample-fr/corpus_fr.txt", corpus / "corpus.txt");

    const Run runs[] = {{"simple.pl", "111", "s"}, {"croise.pl", "*doc_", "v"}, {"standard.pl", "121", "d"}};
    std::time_t lastEnd = 0;
    for (const Run& r : runs) {
        // The viewer dates a run to the second and sorts its list by date:
        // each run starts in a second after the previous one ended.
        while (std::time(nullptr) <= lastEnd) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        runner::RunRequest request;
        request.dossierBase = base.string();
        PlanAnalyse& plan = request.plan;
        PlanStandard(plan);
        plan.DossierCorpus = corpus.string() + "/";
        plan.FichierCorpus = "corpus.txt";
        plan.CheminCorpus = plan.DossierCorpus + plan.FichierCorpus;
        plan.FichierPlan = r.planName;
        plan.CheminPlan = (prog / r.planName).string();
        plan.C12 = r.c12;
        plan.CodeTraitement = r.code;
        if (plan.CodeTraitement == "v") plan.C11 = 6;
        std::string dropped;
        for (std::size_t i = runner::kFirstStage + 1; i < runner::kLastStage; ++i) {
            const runner::StageRow& row = runner::stageTable()[i];
            if (!runner::stageSelected(row, plan) || fs::is_regular_file(prog / std::string(row.program)))
                continue;
            plan.*(row.operation) = 0;
            dropped += " " + std::string(row.program);
        }
        runner::layoutCorpusFolder(request.dossierBase, plan.DossierCorpus, plan.CodeTraitement);
        // The cross-sort set-up of the main program records the variable,
        // its star written "$", in the list that the viewer reads.
        if (plan.CodeTraitement == "v")
            std::ofstream(fsx::resolve(plan.DossierCorpus + "&&_0/variables.txt"),
                          std::ios::app | std::ios::binary)
                << "$" << plan.C12.substr(1) << "\r\n";
        if (EnregistrerPlan(plan.CheminPlan, plan).etat != EtatEcriture::Ok) {
            std::cerr << "plan non écrit : " << plan.CheminPlan << "\n";
            return 1;
        }
        if (!runner::PreparerAnalyse(request).canStart) {
            std::cerr << "l'analyse " << r.c12 << " ne peut pas être lancée\n";
            return 1;
        }
        runner::RunEngine engine(request, nullptr, runner::RunEngine::Options{});
        const runner::RunOutcome& outcome = engine.runToEnd();
        lastEnd = std::time(nullptr);
        std::cout << "Analyse " << r.c12 << (outcome.analyseOk ? " : bonne" : " : arrêtée")
                  << "; sans :" << (dropped.empty() ? " (rien)" : dropped) << "\n";
        if (!outcome.analyseOk) {
            std::cerr << outcome.failureText << "\n";
            return 1;
        }
    }
    std::ofstream(root / "fixture.stamp", std::ios::binary) << expected;
    std::cout << "Résultats : " << corpus.string() << "/\n";
    return 0;
}
