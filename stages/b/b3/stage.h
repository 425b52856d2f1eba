// Tvr_B3: the files of the classification stage and its work.
#pragma once

#include <string>
#include <vector>

#include "stages/b/b3/reading.h"
#include "stages/b/b3/tables.h"
#include "stages/common/stage.h"

namespace b3 {

// Streams of the stage.
namespace units {
inline constexpr int kDonn = 10;     // "B2_donn." + k
inline constexpr int kDicb = 11;     // "B1_DICB"
inline constexpr int kFile12 = 12;   // "file12"
inline constexpr int kListing = 17;  // "B3_cdh." + k
inline constexpr int kArbre = 18;    // "B3_arbre." + k
inline constexpr int kRcdh = 19;     // "B3_rcdh." + k
}  // namespace units

inline constexpr std::string_view kFile12 = "file12";

// The parameters of the "B3" line: C21, C22 and the eight table fields.
struct B3Line {
    int c21 = 0;
    int c22 = 0;
    std::vector<std::string> fields;  // 8 fields of 4 characters
};
B3Line read_b3_line(const std::string& line);

// A table field asks for a classification unless it is "   0" or blank.
bool field_asks(const std::string& field);

// "B1_DICB" whole, read with "(2I4,A1,A4,1X,A)" (the text cut to 20).
std::vector<DicRecord> read_dicb(int unit);

// "B2_donn." from its start: the header's first value and the unit records,
// each read with "(4X,I4,T1,(20I4))", until the end of the file, a malformed
// record or a 10000th record.
DonnFile read_donn(int unit);

// CDH1: the driver of classification k, once "B2_donn." + k, "B1_DICB",
// the listing and the tree file are open; writes "file12" records 3 to 10.
void CDH1(int k, int c21, float c22, const std::string& field);

// CDH: the set-up of classification k from the stage's "B3" line of
// "TVR_PAR": parameters, files, report section.
void CDH(int k, const tvr::ParLine& par);

// SORTCDH: the results of classification k from "file12": "B3_rcdh." + k
// and the text trees appended to "B3_arbre." + k; deletes "file12".
void SORTCDH(const tvr::ParLine& par);

// The work of the stage: each table that the "B3" line asks for.
void work(tvr::StageContext& ctx);

}  // namespace b3
