// Tvr_B2: the tables of context units (u.c.), runs of consecutive selected
// u.c.e. of one u.c.i. holding at least a chosen number of analysed word
// occurrences, for each unit length that the plan asks for.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "stages/common/stage.h"
#include "stages/common/unit_lengths.h"

namespace b2 {

inline constexpr int kTables = tvr::kUnitTables;
inline constexpr int kMaxLength = tvr::kLongestUnit;
inline constexpr int kMaxUc = 9999;      // more u.c. lengthen the units
inline constexpr int kMinUc = 10;
inline constexpr int kMaxUce = 10000;
inline constexpr int kMaxEntries = 3000;  // analysed occurrences of one u.c.

// Streams of the stage.
namespace units {
inline constexpr int kDonn = 40;   // "B1_donn"
inline constexpr int kDicb = 41;   // "B1_DICB"
inline constexpr int kIs = 42;     // "B1_is"
inline constexpr int kTable = 43;  // "B2_donn." + k
inline constexpr int kNuce = 44;   // "B2_nuce." + k
inline constexpr int kDim = 45;    // "B1_dim"
}  // namespace units

using Lengths = tvr::UnitLengths;
using tvr::unit_lengths;

// What "B1_DICB" tells of its lines.
struct DicbCounts {
    int lines = 0;                                       // lines with a number other than 0
    int supplementary = 0;                               // "r"
    int starred = 0;                                     // "s" and "t"
    int ntot = 0;                                        // lines - starred
    int na = 0;                                          // ntot - supplementary
    std::vector<int> place = std::vector<int>(6001, 0);  // place of each line number

    bool analysed(int line) const {
        return place[static_cast<std::size_t>(line)] >= 1 && place[static_cast<std::size_t>(line)] <= na;
    }
};
DicbCounts count_dicb(int unit);

// The u.c.e. of "B1_donn" with their analysed lines, read once for every
// table.
struct UceTable {
    std::vector<int> ordinal, number, items;  // per u.c.e.: its ordinal, number, items
    std::vector<int> first;                   // its analysed lines: lines[first[i]..first[i+1])
    std::vector<std::uint16_t> lines;         // at most kMaxLine: 16 bits hold them
    int last_number = 0;          // the last u.c.e. number read
    int max_uci_occurrences = 0;  // analysed occurrences of the longest u.c.i.

    std::size_t size() const { return ordinal.size(); }
};
UceTable read_uce(int unit, const std::vector<int>& line_of_form, const DicbCounts& counts);

// One table: its u.c. records written to "B2_donn." + k (open on its
// unit), the number of u.c., the sum of their lengths and the u.c. of every
// u.c.e. (0: none). Its console lines name the eliminated u.c.
struct TableCounts {
    int uc = 0;
    long sum = 0;
    std::vector<int> uc_of_uce = std::vector<int>(kMaxUce + 1, 0);
};
TableCounts build_table(const UceTable& uce, int length);

// CDD2: every table that the "B2" line asks for.
void CDD2(tvr::StageContext& ctx);

// The work of the stage.
void work(tvr::StageContext& ctx);

}  // namespace b2
