#include "stages/b/b1/step_a_counts.h"

#include "platform/files.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace b1 {

namespace {

std::string_view without_cr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The number after the ":" of a line of "A2_Mot" that holds `label`.
std::optional<long> labelled_count(const std::string& path, std::string_view label) {
    std::ifstream in(fsx::resolve(path), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.find(label) == std::string::npos) continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) return std::nullopt;
        const char* from = line.c_str() + colon + 1;
        char* end = nullptr;
        const long value = std::strtol(from, &end, 10);
        const bool whole = without_cr(end).find_first_not_of(' ') == std::string_view::npos;
        if (end == from || value < 0 || !whole) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

// The text segments of "A2_num": the record after each "99999" that ends a
// record of "A1_STC" is "       0" for a starred line, the segment's
// number otherwise.
std::optional<long> segment_records(const std::string& path) {
    std::ifstream in(fsx::resolve(path), std::ios::binary);
    if (!in) return std::nullopt;
    long segments = 0;
    bool after_end = false;
    for (std::string line; std::getline(in, line);) {
        const std::string_view record = without_cr(line);
        if (after_end && record != "       0") ++segments;
        after_end = record == "99999";
    }
    if (in.bad()) return std::nullopt;
    return segments;
}

}  // namespace

std::optional<StepACounts> read_step_a_counts(const std::string& corpus_folder) {
    const std::optional<long> occurrences = labelled_count(corpus_folder + "A2_Mot", "Nombre d'occurrences");
    if (!occurrences) return std::nullopt;
    const std::optional<long> segments = segment_records(corpus_folder + "A2_num");
    if (!segments) return std::nullopt;
    return StepACounts{*occurrences, *segments};
}

}  // namespace b1
