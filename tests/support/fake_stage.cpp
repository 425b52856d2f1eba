// A stand-in for any program of the installation tree (a stage, the viewer,
// the editor), installed under that program's name. What it does is chosen
// by the test in "fake_stages.txt" of its working folder, one line per
// program: "<program> <action> [argument]". Without a line it succeeds as
// its program would. Every start is logged to "fake_log.txt" of the working
// folder: "<program>|<argument count>|<working folder>|<pid>" and, for the
// viewer, the first line of "init.txt".
//
// Actions: ok, fail <message>, sp <message> (stop through "SP#"),
// status <text> (that status with the success marker), failmarker (the
// failure marker beside a good status), notice <text> (a line added to the
// notices of the run, then ok), consolestop <message> (the stop on
// "output_from_tavelor" and the failure marker, no status), crash (killed by a signal, no
// marker), exit <code> (no marker), nostatus (the success marker, no status
// file at all), sleep <ms> (then ok), hang, outlive <ms> (a stage that
// survives its runner: it escapes the signal of its runner's death, waits
// <ms>, or for the gate when the argument is a path (see held), then adds
// a line to the report of the corpus folder that the plan of the run names
// at that moment, and succeeds), and for
// Tvr_Fin: ok (copies the report into "resume", "noproblem$") and
// sleep <ms> (waits first); and for any stage, dropcorpus (the corpus
// folder is deleted, then ok), drop <name> (that file or folder of the
// corpus folder is deleted, then ok; "*": every file of the corpus folder,
// its sub-folders kept), put <path> <text> (another window writes the
// text into that file of the program folder, or of the corpus folder when
// the path begins with "@/", then ok), held <path> (waits until the file
// "<path>.open" exists, the gate that InstallTree::release opens; then the
// real program installed at <path> by InstallTree::installHeld runs in this
// process, or without one the stage succeeds: InstallTree::hold).
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include <sys/prctl.h>
#include <unistd.h>

#include "stages/common/protocol.h"
#include "tests/support/temp_folder.h"

namespace {

// The name of an entry of the working folder equal to `name` ignoring case,
// else `name`: the system's file names ignore case.
std::string here(const std::string& name) {
    auto lower = [](std::string t) {
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(".", ec)) {
        const std::string n = e.path().filename().string();
        if (n == name) return n;
        if (lower(n) == lower(name)) return n;
    }
    return name;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return tvr::testing::readAll(in);
}

std::string firstLine(const std::string& path) {
    std::ifstream in(here(path), std::ios::binary);
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Files of the working folder take the spelling of an existing case-variant.
void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(here(name), std::ios::binary | std::ios::trunc) << bytes;
}

void appendFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

struct Markers {
    std::string success, failure;
};

// The markers of a stage as the run protocol names them; none for a program
// that is not awaited (Tvr_Fin) or no stage at all.
Markers markersOf(const std::string& program) {
    const tvr::StageInfo* s = tvr::protocol::find_stage(program);
    if (!s || !s->awaited) return {};
    return {std::string(s->success), std::string(s->failure)};
}

const std::string kVerif(tvr::protocol::kVerif);
const std::string kStatusGood = std::string(tvr::protocol::kNoProblem) + "\r\n";

// The corpus folder, as the plan of the run names it on its first line (the
// plan named in "Tvr_np", "$" first); a headless run hands nothing over to
// the viewer.
std::string corpusFolder() {
    std::string plan = firstLine(std::string(tvr::protocol::kNp));
    if (!plan.empty() && plan[0] == '$') plan.erase(0, 1);
    std::string folder = firstLine(plan);
    while (!folder.empty() && folder.back() == ' ') folder.pop_back();
    while (!folder.empty() && folder.front() == ' ') folder.erase(0, 1);
    return folder;
}

void succeed(const std::string& program, const Markers& m) {
    if (program == "Tvr_Debut") {
        // The first stage opens the report; it leaves the seeded status alone.
        appendFile(corpusFolder() + std::string(tvr::protocol::results::kReport), "* Logiciel TAVELOR *\r\n");
    } else if (program == "Tvr_Fin") {
        appendFile(corpusFolder() + std::string(tvr::protocol::results::kReport), "* Fin de l'analyse *\r\n");
        writeFile(std::string(tvr::protocol::results::kSummary),
                  readFile(corpusFolder() + std::string(tvr::protocol::results::kReport)) + "$\r\n");
        writeFile(kVerif, kStatusGood);
        return;
    } else {
        writeFile(kVerif, kStatusGood);
    }
    writeFile(m.success, "");
}

void stop(const std::string& message, const std::string& marker) {
    writeFile(kVerif, std::string(tvr::protocol::kStopHeading) + "\r\n" + message + "\r\n");
    if (!marker.empty()) writeFile(marker, "");
}

// Waits until the file "<path>.open" exists (the test opened the gate);
// false after ten minutes, a test that forgot it.
bool waitForGate(const std::string& path) {
    const std::string gate = path + ".open";
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    std::error_code ec;
    while (!std::filesystem::exists(gate, ec)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = std::filesystem::path(argv[0]).filename().string();
    const std::string cwd = std::filesystem::current_path().string();
    std::string entry = program + "|" + std::to_string(argc - 1) + "|" + cwd + "|" + std::to_string(getpid());
    if (program == "Rirazuz") entry += "|" + firstLine("init.txt");
    for (int i = 1; i < argc; ++i) entry += std::string("|") + argv[i];
    appendFile("fake_log.txt", entry + "\n");

    std::string action = "ok", argument;
    {
        std::ifstream in("fake_stages.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string name;
            words >> name;
            if (name != program) continue;
            words >> action;
            std::getline(words >> std::ws, argument);
        }
    }
    if (action == "held") {
        // Held until the test opens the gate: what the test does while "the
        // stage runs" is done before the stage reads or writes anything,
        // however slow or fast the machine. A real program installed there
        // then runs in this process, with its arguments; else the stage
        // succeeds.
        if (!waitForGate(argument)) {
            stop("### " + program + " : la porte du test (" + argument + ".open) ne s'est jamais ouverte",
                 markersOf(program).failure);
            return 1;
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(argument, ec)) {
            succeed(program, markersOf(program));
            return 0;
        }
        ::execv(argument.c_str(), argv);
        stop("### " + program + " : " + argument + " n'a pas pu être lancé", markersOf(program).failure);
        return 1;
    }
    // A stage talks on its standard output and error: the runner keeps both
    // out of the user's terminal.
    std::printf("%s : sortie standard\n", program.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "%s : sortie d'erreur\n", program.c_str());
    const Markers m = markersOf(program);
    if (program == "Rirazuz" || program == "Redigel") return 0;

    if (action == "outlive") {
        ::prctl(PR_SET_PDEATHSIG, 0);
        if (!argument.empty() && argument[0] == '/')
            waitForGate(argument);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argument.c_str())));
        appendFile(corpusFolder() + std::string(tvr::protocol::results::kReport),
                   "* chiffres de l'analyse interrompue *\r\n");
        action = "ok";
    }
    if (action == "dropcorpus") {
        // The user deletes the corpus folder while the stage runs.
        std::error_code ec;
        std::filesystem::remove_all(corpusFolder(), ec);
        action = "ok";
    }
    if (action == "drop") {
        // The user deletes results while the stage runs.
        std::error_code ec;
        if (argument == "*") {
            for (const auto& e : std::filesystem::directory_iterator(corpusFolder(), ec))
                if (e.is_regular_file(ec)) std::filesystem::remove(e.path(), ec);
        } else {
            std::filesystem::remove_all(corpusFolder() + argument, ec);
        }
        action = "ok";
    }
    if (action == "put") {
        const std::size_t blank = argument.find(' ');
        std::string path = argument.substr(0, blank);
        if (path.rfind("@/", 0) == 0) path = corpusFolder() + path.substr(2);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << (blank == std::string::npos ? std::string() : argument.substr(blank + 1));
        action = "ok";
    }
    if (action == "sleep") {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argument.c_str())));
        action = "ok";
    }
    if (action == "ok") {
        succeed(program, m);
    } else if (action == "fail") {
        stop(argument, m.failure);
    } else if (action == "sp") {
        stop(argument, std::string(tvr::protocol::kSharedFailure));
    } else if (action == "status") {
        writeFile(kVerif, argument);
        writeFile(m.success, "");
    } else if (action == "nostatus") {
        std::filesystem::remove(here(kVerif));
        writeFile(m.success, "");
    } else if (action == "notice") {
        // A stage that applied a limit and tells the user (the argument in
        // the code page), then ends well.
        appendFile(std::string(tvr::protocol::kNotices), argument + "\r\n");
        succeed(program, m);
    } else if (action == "consolestop") {
        // A stop that reached the console but not the status file (a
        // read-only "Tvr_verif").
        writeFile(std::string(tvr::protocol::kBatchOutput),
                  std::string(tvr::protocol::kStopHeading) + "\n" + argument + "\n");
        writeFile(m.failure, "");
    } else if (action == "failmarker") {
        writeFile(kVerif, kStatusGood);
        writeFile(m.failure, "");
    } else if (action == "crash") {
        std::raise(SIGKILL);
    } else if (action == "exit") {
        return std::atoi(argument.c_str());
    } else if (action == "hang") {
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
    return 0;
}
