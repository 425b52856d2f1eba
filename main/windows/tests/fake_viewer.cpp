// A stand-in for the viewer Rirazuz and the editor Redigel, installed under
// their names in a program folder. Each start appends to
// "fake_viewer_log.txt" of its working folder a block:
//   start <program>
//   cwd <working folder>
//   arg <argument>          (one line per argument)
//   init <line>             (one line per line of "init.txt", any case, or
//                           of the lines its starter gave it)
//   given                   (the lines were given, not read)
//   end
// With FAKE_VIEWER_WAIT_MS set it waits that long before writing "end", so
// that a test can tell whether its starter waited for it.
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

std::string lower(std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
}

void log(const std::string& line) {
    std::ofstream("fake_viewer_log.txt", std::ios::binary | std::ios::app) << line << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    log("start " + std::filesystem::path(argv[0]).filename().string());
    log("cwd " + std::filesystem::current_path().string());
    for (int i = 1; i < argc; ++i) log(std::string("arg ") + argv[i]);
    // A window of the main program gives the start its own "Init.txt", in
    // hexadecimal: the lines the viewer opens.
    if (const char* given = std::getenv("TAVELOR_INIT")) {
        std::string bytes;
        for (std::size_t i = 0; given[i] && given[i + 1]; i += 2)
            bytes += static_cast<char>(std::stoi(std::string(given + i, 2), nullptr, 16));
        std::string line;
        for (const char c : bytes) {
            if (c == '\r') continue;
            if (c == '\n') {
                log("init " + line);
                line.clear();
            } else {
                line += c;
            }
        }
        if (!line.empty()) log("init " + line);
        log("given");
    }
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(".", ec)) {
        if (std::getenv("TAVELOR_INIT")) break;
        if (lower(e.path().filename().string()) != "init.txt") continue;
        std::ifstream in(e.path(), std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            log("init " + line);
        }
    }
    if (const char* wait = std::getenv("FAKE_VIEWER_WAIT_MS")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(wait)));
    }
    log("end");
    return 0;
}
