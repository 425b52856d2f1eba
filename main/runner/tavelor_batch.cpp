// tavelor-batch --base <base> [--standard] [--stage-timeout SECONDS] [--] <corpus>
//
// Runs one analysis of a corpus file headless, through the same runner as
// the progress window: the corpus is copied into a fresh analysis folder
// under <base>/Analyses (the user's file is never written), a plan of its
// own ("tavelor-batch.pl", a name no plan of Tavelor takes) is written into
// the program folder <base>/Tvr/Prog with the control files of the run, the stages run one after another, and the summary "resume" is
// printed, as a reader reads it, with the place of the results and the time of each stage. The
// exit status is 0 after a good run, 1 after a failed one, 2 when the run
// could not be prepared (the analysis folder it made is then removed),
// 128 + the signal number when SIGINT, SIGTERM or SIGHUP ended it (the
// running stage is ended first). A run that ends before its first stage
// after Tvr_Debut (a failure or a stop signal there) has changed nothing:
// the analysis folder it made is removed. A run that a stage of step A refuses for
// the size of the corpus (a full table, a file too large to sort, too few
// occurrences to analyse) removes the analysis folder it made, with its
// copy of the corpus and the stages' work files: the analysis has no result
// yet. A later refusal keeps the folder, with the results of the steps that
// ran.
//
// "--" ends the options: what follows is the corpus, even when its name
// begins with "-". A corpus path that the stages would cut (three blanks in
// a row, "&&_", an analysis folder too long for their folder line) or a
// corpus named as a file of the analysis is refused before anything is
// written, and so is a second run on the same program folder while one is
// under way. --stage-timeout ends a stage that runs longer and fails the run;
// by default a stage may run as long as it needs.
//
// By default the plan is the standard plan restricted to the operations
// whose programs are installed (step A is always kept, so that a missing
// stage A program is reported); --standard runs the standard plan as it is.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "analysis_folder.h"
#include "batch_summary.h"
#include "plan/plan.h"
#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "run_engine.h"
#include "run_lock.h"
#include "run_preparation.h"
#include "stage_table.h"
#include "stages/common/protocol.h"

namespace fs = std::filesystem;

namespace {

// A plan of its own, which no plan of the user has: the plan window and the
// opening of a plan file refuse its name.
constexpr std::string_view kPlanName = tvr::protocol::kBatchPlan;

int usage() {
    std::cerr << "usage : tavelor-batch --base <dossier de base> [--standard] "
                 "[--stage-timeout SECONDES] [--] <corpus>\n"
                 "  « -- » termine les options : ce qui suit est le corpus, même si son nom\n"
                 "  commence par « - » (tavelor-batch --base base -- -c.txt).\n";
    return 2;
}

// The signal that asks the driver to stop (0: none).
volatile std::sig_atomic_t stopSignal = 0;
// Written by the handler, so that a wait for the running stage ends at once.
int wakeUp[2] = {-1, -1};

extern "C" void onStopSignal(int signal) {
    stopSignal = signal;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeUp[1], &byte, 1);
    errno = saved;
}

// A hang-up (the terminal closed) stops the run as SIGTERM does, rather than
// leaving it without a word.
void catchStopSignals() {
    if (::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) wakeUp[0] = wakeUp[1] = -1;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

// Waits for the end of the running stage, the engine's deadline or a stop
// signal, whichever comes first.
void waitForEngine(const runner::RunEngine& engine) {
    const runner::RunEngine::Wait w = engine.nextWait();
    pollfd fds[2] = {{wakeUp[0], POLLIN, 0}, {w.handle, POLLIN, 0}};
    ::poll(fds, w.handle >= 0 ? 2 : 1, w.timeout ? static_cast<int>(w.timeout->count()) : -1);
    char drain[16];
    while (::read(wakeUp[0], drain, sizeof drain) > 0) {
    }
}

// The analysis folder this run made, removed when the run does not start.
struct MadeFolder {
    fs::path path;
    void remove() {
        if (path.empty()) return;
        std::error_code ec;
        fs::remove_all(path, ec);
        path.clear();
    }
};

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &local);
    return text;
}

// The analysis folder is named after the corpus, then "_" and the time
// ("_20261214_113000"); a name of a folder holds at most kLongestName bytes.
constexpr std::size_t kLongestName = 255;
constexpr std::size_t kTimeSuffix = 16;
constexpr std::size_t kLongestStem = kLongestName - kTimeSuffix;

// A folder of <base>/Analyses that does not exist yet, named after the
// corpus; nothing when none can be found (then `ec` says why).
std::optional<fs::path> freshAnalysisFolder(const fs::path& base, const fs::path& corpus, std::error_code& ec) {
    const fs::path parent = base / "Analyses";
    const std::string stem = corpus.stem().string() + "_" + timestamp();
    fs::path folder = parent / stem;
    for (int n = 2; fs::exists(folder, ec) && n < 100; ++n) folder = parent / (stem + "_" + std::to_string(n));
    if (ec || fs::exists(folder, ec)) {
        if (!ec) ec = std::make_error_code(std::errc::file_exists);
        return std::nullopt;
    }
    return folder;
}

// Why the corpus file's name cannot name an analysis folder under `base`
// (French), before anything is written: the name is the cause, and the
// message says so with its limit.
std::optional<std::string> nameFault(const std::string& base, const fs::path& corpus) {
    const auto control = [](const std::string& text) {
        return std::any_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    };
    // The base folder's path begins the analysis folder's: the stages could
    // not read it back either.
    if (control(base))
        return "Le chemin du dossier de base contient un caractère de contrôle (un saut de ligne, une "
               "tabulation…) : choisissez un dossier de base dont le nom n'en a pas : " + base;
    const std::string name = corpus.filename().string();
    if (control(name))
        return "Le nom du fichier corpus contient un caractère de contrôle (un saut de ligne, une tabulation…) : "
               "renommez le corpus.";
    const std::size_t stem = corpus.stem().string().size();
    // "<base>/Analyses/<stem>_<time>/", and the stages' "&&_0/" after it:
    // both the folder's own name and the whole path bound the corpus name,
    // and the advice gives the tighter bound.
    const std::size_t fixed = (fs::path(base) / "Analyses").string().size() + 1 + kTimeSuffix + 1;
    const std::size_t byPath = fixed < kLongueurDossierCorpus ? kLongueurDossierCorpus - fixed : 0;
    const std::size_t longest = std::min(kLongestStem, byPath);
    if (stem <= longest) return std::nullopt;
    if (byPath == 0)
        return "Le chemin du dossier de base " + base + " est trop long : le dossier d'analyse y dépasserait " +
               std::to_string(kLongueurDossierCorpus) + " caractères quel que soit le nom du corpus. "
               "Choisissez un dossier de base plus court.";
    const std::string shorten = "Raccourcissez le nom du corpus à " + std::to_string(longest) +
                                " octets au plus sans son extension (une lettre accentuée en compte deux)";
    if (stem > kLongestStem)
        return "Le nom du fichier corpus compte " + std::to_string(stem) +
               " octets sans son extension : le dossier d'analyse prend ce nom suivi de la date et de l'heure (" +
               std::to_string(kTimeSuffix) + " caractères), et un nom de dossier a au plus " +
               std::to_string(kLongestName) + " octets" +
               (longest < kLongestStem ? std::string(" ; le chemin du dossier d'analyse, dossier de base compris, "
                                                     "en a au plus ") +
                                             std::to_string(kLongueurDossierCorpus)
                                       : std::string()) +
               ". " + shorten + (longest < kLongestStem ? ", ou choisissez un dossier de base plus court" : "") +
               " : " + name;
    return "Le chemin du dossier d'analyse dépasserait " + std::to_string(kLongueurDossierCorpus) +
           " caractères (" + std::to_string(fixed + stem) + ") : il est fait du dossier de base et du nom du "
           "fichier corpus (" + std::to_string(stem) + " octets sans son extension). " + shorten +
           ", ou choisissez un dossier de base plus court.";
}

// The operations of the standard plan whose programs are all installed.
struct Selection {
    std::vector<std::string> kept, dropped;
};

Selection selectInstalled(PlanAnalyse& plan, const std::string& prog) {
    Selection s;
    const auto& table = runner::stageTable();
    for (std::size_t i = runner::kFirstStage + 1; i < runner::kLastStage; ++i) {
        const runner::StageRow& row = table[i];
        if (!runner::stageSelected(row, plan)) continue;
        const bool step_a = row.step == &PlanAnalyse::EtapeA;
        const bool present = fsx::is_file(fsx::join(prog, row.program));
        if (!present && !step_a) {
            plan.*(row.operation) = 0;  // its other programs go with it
            s.dropped.emplace_back(row.program);
        }
    }
    for (std::size_t i = runner::kFirstStage + 1; i < runner::kLastStage; ++i)
        if (runner::stageSelected(table[i], plan)) s.kept.emplace_back(table[i].program);
    return s;
}

std::string readText(const std::string& path) {
    const fsx::FileRead read = fsx::read_file(path);
    if (read.unreadable())
        return "(le fichier " + fsx::file_name(path) + " ne peut pas être lu : " + fsx::read_fault_reason(read) + ")";
    std::string text;
    for (char c : read.bytes)
        if (c != '\r') text += c;
    return cp1252::to_utf8(text);
}

// The language of the active dictionary set, which every run reads
// whatever the corpus (the window's "Choix des dictionnaires" changes it for
// headless runs too), and its folder.
std::string dictionarySet(const std::string& prog) {
    const std::string folder = fsx::join(prog, "Tvr");
    const std::string type = fsx::join(folder, "Tvr_type");
    if (!fsx::is_file(type)) return "aucun jeu actif (" + type + " est introuvable)";
    const fsx::FileRead read = fsx::read_file(type);
    if (read.unreadable()) return "inconnus (" + type + " ne peut pas être lu : " + fsx::read_fault_reason(read) + ")";
    std::string language = read.bytes.substr(0, read.bytes.find_first_of("\r\n"));
    while (!language.empty() && language.back() == ' ') language.pop_back();
    return (language.empty() ? std::string("langue inconnue") : cp1252::to_utf8(language)) + " (" + folder + "/)";
}

std::string join(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
    return line.empty() ? "(aucune)" : line;
}

// The explanation of an interrupted run quotes the stage's stop; the console
// has just shown that stop as the stage wrote it: the explanation points at
// it rather than print its lines a second time.
std::string sameStop(std::string said, const std::string& shown) {
    std::string stop = runner::stageStopMessage(shown);
    while (!stop.empty() && (stop.back() == '\n' || stop.back() == '\r')) stop.pop_back();
    if (stop.empty()) return said;
    const std::string lead = " sur ce message :\n";
    for (const std::string& quoted : {lead + stop + ".\n", lead + stop + "\n"})
        if (const std::size_t at = said.find(quoted); at != std::string::npos) {
            said.replace(at, quoted.size(), " sur le message ci-dessus.\n");
            break;
        }
    return said;
}

// Whether the run stopped before any result of the analysis: in Tvr_Debut
// or a stage of step A (segmentation and dictionaries).
bool stoppedBeforeResults(const std::string& program) {
    for (const runner::StageRow& row : runner::stageTable())
        if (row.program == program) return row.step == nullptr || row.step == &PlanAnalyse::EtapeA;
    return false;
}

// The wall time of each stage, and of the run.
void printTimes(const runner::RunOutcome& outcome) {
    if (outcome.stageTimes.empty()) return;
    std::cout << "\nDurées des étapes :\n";
    for (const runner::StageTime& t : outcome.stageTimes) {
        std::string name = t.program;
        name.resize(std::max<std::size_t>(name.size(), 12), ' ');
        std::string time = runner::secondsText(t.wall);
        time.insert(0, time.size() < 12 ? 12 - time.size() : 0, ' ');
        std::cout << "  " << name << time << "\n";
    }
    std::cout << "Durée de l'analyse : " << runner::secondsText(outcome.wall) << "\n";
}

// Shows the progress of the stages on the console. It counts the stage
// programs only: the closing steps of the run after Tvr_Fin start none and
// print no line.
class ConsoleProgress : public runner::RunObserver {
public:
    void stageStarted(const runner::StageRow& row) override {
        std::cout << "[" << (value_ + 1) << "/" << maximum_ - runner::kPasDeCloture << "] " << oper_ << " : "
                  << row.program << std::endl;
    }
    void operationChanged(std::string_view oper) override { oper_ = oper; }
    void progressChanged(int value, int maximum) override {
        value_ = value;
        maximum_ = maximum;
    }
    void statusFailure(const std::string& text) override {
        std::cout << "\nÉchec de l'analyse :\n" << text << "\n" << std::endl;
    }

private:
    std::string oper_;
    int value_ = 0, maximum_ = 0;
};

}  // namespace

static int run(int argc, char** argv) {
    std::string baseArg, corpusArg;
    bool standard = false;
    long stageTimeout = 0;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (optionsEnd || a.empty() || a[0] != '-') {
            if (!corpusArg.empty()) return usage();
            corpusArg = a;
        } else if (a == "--") {
            optionsEnd = true;
        } else if (a == "--base" && i + 1 < argc) {
            baseArg = argv[++i];
        } else if (a == "--standard") {
            standard = true;
        } else if (a == "--stage-timeout" && i + 1 < argc) {
            char* end = nullptr;
            const std::string value = argv[++i];
            stageTimeout = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || stageTimeout <= 0 || stageTimeout > 1000000) return usage();
        } else {
            return usage();
        }
    }
    if (baseArg.empty() || corpusArg.empty()) return usage();

    std::error_code ec;
    const fs::path base = fs::absolute(baseArg, ec).lexically_normal();
    const std::string prog = runner::programFolder(base.string());
    if (!fs::is_directory(prog, ec)) {
        std::cerr << "tavelor-batch : dossier des programmes introuvable : " << prog << "\n";
        return 2;
    }
    const fs::path corpus = fs::absolute(corpusArg, ec);
    // Only a corpus that is not there is "introuvable": a folder, a FIFO, a
    // link that loops or a file the user may not read is named with its
    // cause, in the stages' words.
    const fs::file_status status = fs::symlink_status(corpus, ec);
    if (!fs::exists(status) || (fs::is_symlink(status) && !fs::exists(corpus, ec) && ec.value() != ELOOP)) {
        std::cerr << "tavelor-batch : corpus introuvable : " << corpusArg << "\n";
        return 2;
    }
    const fsx::FileRead there = fsx::check_readable(corpus.string(), fsx::FileKind::Corpus);
    // A corpus far beyond what Tvr_A1 admits is refused before it is copied.
    if (there.fault == fsx::ReadFault::TooLarge) {
        std::cerr << "tavelor-batch : " << corpusArg << " : " << fsx::corpus_too_large(there.size) << ".\n";
        return 2;
    }
    if (!there.ok()) {
        std::cerr << "tavelor-batch : "
                  << (there.fault == fsx::ReadFault::Absent ? "corpus introuvable : " + corpusArg
                                                            : fsx::unreadable_file(corpusArg, there))
                  << "\n";
        return 2;
    }

    // Refused before anything is written: a corpus whose name cannot name
    // an analysis folder here.
    if (auto fault = nameFault(base.string(), corpus)) {
        std::cerr << "tavelor-batch : " << *fault << "\n";
        return 2;
    }
    runner::RunRequest request;
    request.dossierBase = base.string();
    // The viewer that Tavelor starts opens the plan open there, whatever
    // this run analyses.
    request.handOverToViewer = false;
    PlanAnalyse& plan = request.plan;
    PlanStandard(plan);
    const std::optional<fs::path> fresh = freshAnalysisFolder(base, corpus, ec);
    if (!fresh) {
        std::cerr << "tavelor-batch : aucun dossier d'analyse ne peut être nommé d'après le corpus dans "
                  << (base / "Analyses").string() << " (" << ec.message() << ")\n";
        return 2;
    }
    const fs::path folderPath = *fresh;
    plan.DossierCorpus = folderPath.string() + "/";
    plan.FichierCorpus = corpus.filename().string();
    plan.CheminCorpus = plan.DossierCorpus + plan.FichierCorpus;
    plan.FichierPlan = std::string(kPlanName);
    plan.CheminPlan = fsx::join(prog, plan.FichierPlan);

    // Refused before anything is written: a path or a name the stages would
    // mistake, or another run on this program folder.
    // The corpus name first: it names the analysis folder too.
    auto fault = ErreurCheminCorpus(base.string() + "/", corpus.filename().string());
    if (!fault) fault = ErreurNomPlanEtapes(plan.FichierPlan);
    if (!fault) fault = ErreurPlan(plan);
    if (fault) {
        std::cerr << "tavelor-batch : " << *fault << "\n";
        return 2;
    }
    if (auto locked = runner::lockProgramFolder(prog)) {
        std::cerr << "tavelor-batch : " << *locked << "\n";
        return 2;
    }
    catchStopSignals();

    // The corpus is analysed in a copy, in a folder of its own that this run
    // makes: one that exists already is never taken (nor removed).
    MadeFolder folder;
    std::string failed;  // what failed; ec holds the system's reason
    fs::create_directories(folderPath.parent_path(), ec);
    if (ec) {
        failed = "création de " + folderPath.parent_path().string();
    } else if (fs::create_directory(folderPath, ec)) {
        folder.path = folderPath;
    } else {
        failed = "création du dossier";
        if (!ec) ec = std::make_error_code(std::errc::file_exists);
    }
    const fs::path copy = folderPath / corpus.filename();
    if (failed.empty() && !fs::copy_file(corpus, copy, ec)) failed = "copie du corpus " + corpus.string();
    if (!failed.empty()) {
        std::cerr << "tavelor-batch : impossible de préparer le dossier d'analyse " << folderPath.string()
                  << " (" << failed << " : " << ec.message() << ")\n";
        folder.remove();
        return 2;
    }

    std::cout << "Corpus          : " << corpus.string() << "\n"
              << "Dossier analysé : " << plan.DossierCorpus << "\n";
    // The plan as it runs: reduced only when an operation was left out.
    if (standard) {
        std::cout << "Plan            : plan standard\n";
    } else if (const Selection s = selectInstalled(plan, prog); s.dropped.empty()) {
        std::cout << "Plan            : plan standard (tous ses programmes sont installés)\n";
    } else {
        std::cout << "Plan            : plan standard réduit aux programmes installés\n"
                  << "  programmes retenus    : " << join(s.kept) << "\n"
                  << "  non installés, omis   : " << join(s.dropped) << "\n";
    }
    std::cout << "Dictionnaires   : " << dictionarySet(prog) << "\n";

    for (const std::string& m :
         runner::layoutCorpusFolder(request.dossierBase, plan.DossierCorpus, plan.CodeTraitement))
        std::cout << "*** " << m << "\n";
    const EcriturePlan written = EnregistrerPlan(plan.CheminPlan, plan);
    if (written.etat != EtatEcriture::Ok) {
        // The reason: what is wrong in the plan, or the system's.
        std::cerr << "tavelor-batch : le plan ne peut pas être écrit"
                  << (written.message.empty() ? "" : " : " + written.message) << "\n";
        folder.remove();
        return 2;
    }
    const runner::Preparation prep = runner::PreparerAnalyse(request);
    for (const std::string& m : prep.messages) std::cout << "*** " << m << "\n";
    if (!prep.canStart || stopSignal != 0) {
        folder.remove();
        return stopSignal != 0 ? 128 + stopSignal : 2;
    }
    std::cout << std::endl;

    ConsoleProgress progress;
    runner::RunEngine::Options options;
    options.stageTimeout = std::chrono::seconds(stageTimeout);
    runner::RunEngine engine(request, &progress, options);
    std::cout << "Sorties des programmes : " << engine.stageLogPath() << "\n" << std::endl;
    engine.start();
    std::string stopped;  // the stage running when a stop signal came
    while (!engine.finished()) {
        if (stopSignal != 0 && stopped.empty()) {
            const auto& started = engine.outcome().started;
            stopped = started.empty() ? "-" : started.back();
            engine.cancel();
            continue;
        }
        waitForEngine(engine);
        if (stopSignal == 0) engine.poll();
    }
    const runner::RunOutcome& outcome = engine.outcome();
    // Ended in Tvr_Debut or before: no stage has written a result, and the
    // folder holds only what this run made for it.
    const bool neverStarted = !outcome.analyseOk && outcome.started.size() <= 1;
    if (neverStarted) folder.remove();
    // What a stage that went on has to say (a limit it applied).
    if (!outcome.notices.empty()) {
        std::cout << "\nAvis :\n";
        for (const std::string& notice : outcome.notices) std::cout << notice << "\n";
    }
    std::string left = "Résultats partiels : " + plan.DossierCorpus + "\n";
    if (!neverStarted && !fs::is_directory(folderPath, ec)) {
        left = "Le dossier d'analyse " + plan.DossierCorpus + " n'existe plus.\n";
    } else if (neverStarted) {
        left = "L'analyse n'a pas commencé : le dossier d'analyse " + plan.DossierCorpus + " a été supprimé.\n";
    } else if (const std::string said = runner::messageAnalyseInterrompue(plan.DossierCorpus, plan); !said.empty()) {
        left += sameStop(said, outcome.failureText) + "\n";
    } else {
        // No mark: every stage that writes results ended well (only Tvr_Fin,
        // which writes the summary alone, was stopped), and the results are
        // whole and offered.
        left = "Résultats : " + plan.DossierCorpus + "\n" +
               (!outcome.started.empty() && outcome.started.back() == runner::stageTable()[runner::kLastStage].program
                    ? "Les résultats de l'analyse sont entiers et proposés ; seul le résumé « resume » de Tvr_Fin "
                      "manque.\n"
                    : std::string());
    }

    if (!stopped.empty()) {
        std::cout << "\nAnalyse interrompue (signal " << stopSignal << ") : l'étape en cours (" << stopped
                  << ") a été arrêtée.\n"
                  << left;
        printTimes(outcome);
        return 128 + stopSignal;
    }
    if (!outcome.analyseOk) {
        std::cout << "Analyse arrêtée"
                  << (outcome.failedProgram.empty() ? "" : " (" + outcome.failedProgram + ")") << ".\n";
        if (runner::refusedForSize(outcome.failedProgram, outcome.failureText) &&
            stoppedBeforeResults(outcome.failedProgram)) {
            // A corpus refused before any result: its copy and the work files
            // of the stages go with the folder.
            folder.remove();
            const tvr::StageInfo* stage = tvr::protocol::find_stage(outcome.failedProgram);
            const tvr::protocol::SizeStop* size = stage ? tvr::protocol::find_size_stop(stage->code) : nullptr;
            std::cout << (size && size->too_small ? "Corpus trop petit" : "Corpus trop grand")
                      << " pour cette analyse : le dossier d'analyse " << plan.DossierCorpus << " a été supprimé.\n";
        } else {
            std::cout << left;
        }
        std::cout << "Messages des étapes : " << fsx::join(prog, "output_from_tavelor") << "\n"
                  << "Sorties des programmes : " << engine.stageLogPath() << "\n";
        printTimes(outcome);
        return 1;
    }
    std::cout << "\nRésumé de l'analyse :\n"
              << runner::readableSummary(readText(fsx::join(prog, "resume"))) << "\n"
              << "Résultats : " << plan.DossierCorpus << "\n"
              << "Messages des étapes : " << fsx::join(prog, "output_from_tavelor") << "\n"
              << "Sorties des programmes : " << engine.stageLogPath() << "\n";
    printTimes(outcome);
    return 0;
}

int main(int argc, char** argv) {
    // Whatever the run meets, the user gets a message and an exit status,
    // never an abort.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "tavelor-batch : erreur inattendue (" << e.what() << ")\n";
    } catch (...) {
        std::cerr << "tavelor-batch : erreur inattendue\n";
    }
    return 2;
}
