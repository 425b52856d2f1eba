// Tvr_D3: the result files of steps B and C that the classification of the
// classes' vocabulary reads, each read once into memory.
#pragma once

#include <string>
#include <vector>

#include "stages/d/d3/tables.h"

namespace d3 {

// Streams of the stage.
namespace units {
inline constexpr int kDicb = 1;      // "C2_DICB."
inline constexpr int kRprof = 2;     // "C2_rprof."
inline constexpr int kDonn0 = 3;     // "B1_donn.0"
inline constexpr int kTuce = 4;      // "C2_TUCE."
inline constexpr int kListing = 11;  // "D3_CAH" + type
}  // namespace units

// "C2_DICB.", read "(2I4,A1,A1,I1,2A1,1X,A19,1X,62I5)" to its end; a type
// left blank reads "a". A line that cannot be read stops the stage.
std::vector<DicRow> read_dicb(const std::string& path);

// "C2_rprof.": its second line, the number of classes and the u.c.e. of
// each (the whole part of its five-column fields).
void read_rprof(const std::string& path, D3Inputs& in);

// "C2_TUCE.": the records after the head, continuation lines included, to
// the end of the file or the first record that cannot be read.
std::vector<TuceRow> read_tuce(const std::string& path);

// "B1_donn.0": the u.c.e. records after the head, to the end of the file or
// the first record that cannot be read whole.
DonnTable read_donn0(const std::string& path);

}  // namespace d3
