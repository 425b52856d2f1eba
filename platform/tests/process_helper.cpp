// A small program for the process tests.
//   args FILE ...   writes each argument on a line of FILE
//   pwd FILE        writes the current folder into FILE
//   exit N          ends with code N
//   sleep MS        sleeps, then ends with 0
//   say TEXT        writes TEXT on its standard output and "err" on its error
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) return 100;
    std::string mode = argv[1];
    if (mode == "args") {
        std::ofstream out(argv[2]);
        for (int i = 3; i < argc; ++i) out << argv[i] << '\n';
        return 0;
    }
    if (mode == "pwd") {
        char buf[4096];
        std::ofstream(argv[2]) << (getcwd(buf, sizeof buf) ? buf : "?");
        return 0;
    }
    if (mode == "say") {
        std::fprintf(stdout, "%s\n", argv[2]);
        std::fflush(stdout);
        std::fprintf(stderr, "err\n");
        return 0;
    }
    if (mode == "exit") return std::atoi(argv[2]);
    if (mode == "sleep") {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        return 0;
    }
    return 101;
}
