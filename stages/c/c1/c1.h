// Tvr_C1: the classes of context units that the later stages describe. A
// classification identifier ("121", "111") gives the stable classes of two
// descending classifications (CPCDH, SCPAR, CLASSE with DENDRO_CS); any
// other identifier gives the classes of a cross-sort (CLAS_TC).
#pragma once

#include <climits>
#include <string>
#include <string_view>

#include "stages/common/outputs.h"
#include "stages/common/recio.h"
#include "stages/common/stage.h"

namespace c1 {

// Limits of the tables.
inline constexpr int kMaxTreeNodes = 30;  // nodes of a crossed tree, root included
inline constexpr int kMaxNodeTable = 80;  // nodes of a "B3_rcdh." node table
inline constexpr int kMaxUc = 9999;       // u.c. numbers 0 to 9999
inline constexpr int kMaxUce = 10000;     // u.c.e. numbers 1 to 10000
inline constexpr int kMaxRequests = 19;   // regrouping requests
inline constexpr int kRecodedNodes = 40;  // positions of a recoding record
inline constexpr int kMaxStable = 15;     // classes of the recoded trees
inline constexpr int kStableSlots = 20;   // classes counted by CLASSE
inline constexpr int kMinAdvised = 2;     // classes of an advised partition
inline constexpr int kMaxAdvised = 20;
inline constexpr int kMaxPath = 29;          // rows of a path of DENDRO_CS
inline constexpr int kMaxCrossClasses = 62;  // classes of a cross-sort
inline constexpr float kCoupleChi2 = 20.0f;  // a couple's chi-square exceeds it

// Streams of the stage.
namespace units {
inline constexpr int kPar = 60;      // "TVR_PAR", read for the "C1" line
inline constexpr int kRcdh1 = 61;    // "B3_rcdh." + s1
inline constexpr int kNuce1 = 62;    // "B2_nuce." + s1
inline constexpr int kRcdh2 = 63;    // "B3_rcdh." + s2
inline constexpr int kNuce2 = 64;    // "B2_nuce." + s2
inline constexpr int kXcdh = 65;     // "C1_xcdh."
inline constexpr int kCpcdh = 66;    // "C1_cpcdh."
inline constexpr int kRcdh = 67;     // "C1_rcdh."
inline constexpr int kDendro = 68;   // "C_Dendro."
inline constexpr int kCrois = 69;    // "C_Crois."
inline constexpr int kChoix = 70;    // "C1_choix." (input)
inline constexpr int kOldList = 71;  // "C1_cpcdh." + x named by the request
inline constexpr int kNuceOut = 72;  // "C1_nuce."
inline constexpr int kPcla = 73;     // "C1_pcla."
inline constexpr int kDonn0 = 74;    // "B1_donn.0"
inline constexpr int kDicb = 75;     // "B1_DICB"
inline constexpr int kNom = 76;      // "C1_NOM."
inline constexpr int kNvar = 77;     // "TVR=nvar"
inline constexpr int kWork = 78;     // existence tests and deletions
inline constexpr int kDim = 79;      // "B1_dim"
inline constexpr int kDonn = 80;     // "B2_donn." + s, for its first record
}  // namespace units

// One spelling per file.
namespace names {
inline constexpr std::string_view kRcdhIn = "B3_rcdh.";
inline constexpr std::string_view kNuceIn = "B2_nuce.";
inline constexpr std::string_view kDonnIn = "B2_donn.";
inline constexpr std::string_view kXcdh = "C1_xcdh.";
inline constexpr std::string_view kCpcdh = "C1_cpcdh.";
inline constexpr std::string_view kRcdh = "C1_rcdh.";
inline constexpr std::string_view kNuce = "C1_nuce.";
inline constexpr std::string_view kPcla = "C1_pcla.";
inline constexpr std::string_view kDendro = "C_Dendro.";
inline constexpr std::string_view kCrois = "C_Crois.";
inline constexpr std::string_view kChoix = "C1_choix.";
inline constexpr std::string_view kNom = "C1_NOM.";
inline constexpr std::string_view kNvar = "TVR=nvar";
inline constexpr std::string_view kDonn0 = "B1_donn.0";
inline constexpr std::string_view kDicb = "B1_DICB";
inline constexpr std::string_view kDim = "B1_dim";
}  // namespace names

using tvr::kNoUnit;
using tvr::Out;

// Every stop of Tvr_C1's own routines carries the marker "C1#".
[[noreturn]] inline void stop(tvr::TextArg message) { tvr::S_ARRET(message, "C1#"); }

// The plan line "C1" read with "(2x,i4,3x,a)": C11 and the identifier C12.
struct PlanC1 {
    int c11 = 0;
    std::string identifier;  // 30 characters from column 10
    std::string suffix;      // the identifier up to its first blank: the end of the file names
    char s1 = ' ';           // the first classification
    char s2 = ' ';           // the second, s1 when the second character is not 1 to 9
    bool is_double() const { return s1 != s2; }
};
PlanC1 read_plan_c1(std::string_view line);

// An identifier up to its first blank: the suffix of the result files.
std::string file_suffix(std::string_view identifier);

// Deletes the file when it exists.
void remove_file(const std::string& path);

// The work of the stage.
void work(tvr::StageContext& ctx);

}  // namespace c1
