// The command line of the editor's timing runs, `PROGRAM CORPUS [MEGABYTES]`:
// the corpus slice read whole and the size to repeat it up to.
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

struct BenchCorpus {
    std::string slice;
    std::size_t megabytes = 10;
};

// nullopt, once the usage or the read error is printed, when the run cannot go on.
inline std::optional<BenchCorpus> readBenchCorpus(int argc, char** argv, const char* program) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS [MEGABYTES]\n", program);
        return std::nullopt;
    }
    BenchCorpus corpus;
    if (argc > 2) corpus.megabytes = std::stoul(argv[2]);
    std::ifstream in(argv[1], std::ios::binary);
    corpus.slice.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (corpus.slice.empty()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return std::nullopt;
    }
    return corpus;
}
