// Tvr_D21, first step: the couples of consecutive analysed words of
// "B1_cple", sampled down to about 100 000 by whole chains drawn over the
// whole file, counted, and the repeated ones written to "D2_cpl0".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stages/common/stage.h"

namespace d2 {

// The draws that keep or leave out whole chains when "B1_cple" lists more
// couples than the table holds.
struct Sampling {
    bool on = false;
    int percent = 0;        // p: share of the couples that fits the table
    std::int32_t seed = 0;  // seed of the generator, held here
    float factor = 0;       // c: the keeping rule keeps a chain when y <= c x
    std::int64_t read = 0;  // couples of the file, kept or not
};

// Percentage and calibration: p from the number of couples listed, the
// seed from that same number (the same corpus and plan draw the same
// sample), the factor c measured with the generator itself. Prints the
// lines of the test.
Sampling calibrate_sampling(int listed);

// The copy of "B1_cple" (unit kB1Cple) to "D2_cple" (unit kCple): every
// record, or whole chains drawn at random when sampling is on, to the end of
// the file. Returns the couple codes kept, in file order, that
// decode into two word numbers (others are copied but not counted).
std::vector<int> copy_couples(Sampling& sampling, int& copied);

// The codes in ascending order, by two stable bucket passes (second word,
// then first word), buckets 1 to 2000.
void sort_couples(std::vector<int>& codes);

// A run of equal codes in the sorted table.
struct CoupleCount {
    int count = 0;
    int code = 0;
};
// The runs longer than threshold, in table order.
std::vector<CoupleCount> repeated_couples(const std::vector<int>& sorted, int threshold);

// The threshold loop: "D2_cpl0" (unit kCpl0, open) written again for each
// threshold from 3 up until at most 50 000 couples are repeated, one line
// "D2_cpl0" to "file_19" (unit kFile19, open) per pass. Returns the number
// of repeated couples and sets threshold to the one kept.
int write_repeated_couples(const std::vector<int>& sorted, int& threshold);

// CPLE: the couples of "B1_cple" into "D2_cple", "D2_cpl0" and "file_19".
void CPLE(tvr::StageContext& ctx);

// The report line of the repeated-segment sections when CPLE took a sample
// (its rate is the trace value "D28"); nothing when it took every couple.
void write_sample_rate(tvr::StageContext& ctx);

}  // namespace d2
