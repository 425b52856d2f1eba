// Tvr_Index: the index base of a corpus ("&&_base/"), direct-access lists
// that lead from a reduced form to its u.c.e. and complete forms, from a
// u.c.e. to its words, from a class to its u.c.e., and the text segments and
// classes of every u.c.e. by record number.
#pragma once

#include "stages/common/stage.h"
#include "stages/d/d4/index_lists.h"

#include <string>
#include <vector>

namespace ind {

// Names of the index files (in the corpus folder's "&&_base/").
inline constexpr const char* kFr = "B_fr";
inline constexpr const char* kIs = "B_is";
inline constexpr const char* kUce = "B_uce";
inline constexpr const char* kUce2 = "B_uce2";
inline constexpr const char* kCdh = "B_cdh.";    // + suffix
inline constexpr const char* kStc = "B_stc.";    // + suffix
inline constexpr const char* kTuce = "B_tuce.";  // + suffix
inline constexpr const char* kDim = "B_dim";
inline constexpr const char* kLet = "B_let";
// The fingerprints of the inputs each index file was built from.
inline constexpr const char* kFingerprints = "B_empreinte";

// Record lengths of the direct-access files.
inline constexpr int kStcLength = 256;
inline constexpr int kTuceLength = 23;

// Where the index of one run lies and what it is built from.
struct IndexPlace {
    std::string analysis;  // analysis folder, ending with "/"
    std::string corpus;    // corpus folder, ending with "/"
    std::string base;      // corpus folder + "&&_base/"
    std::string suffix;    // C12, blank-trimmed
};

IndexPlace index_place(tvr::StageContext& ctx);

// The builders; each returns at once when its file exists and was built from
// the same inputs.
void IND_FR(const IndexPlace& at);
void Ind_is(const IndexPlace& at);
void ind_uce(const IndexPlace& at);
void ind_uce2(const IndexPlace& at);
void ind_cdh(const IndexPlace& at);
void ind_stc(const IndexPlace& at);

// A record of "B_tuce." + suffix.
struct UnitRecord {
    int uci = 0, first_segment = 0, last_segment = 0;
    int cls = 0, best = 0, listed = 0, chi2 = 0;
};
bool read_unit_records(const std::string& path, std::vector<UnitRecord>& records);

void work(tvr::StageContext& ctx);

}  // namespace ind
