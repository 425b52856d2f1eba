// Tvr_C2: its plan values, the names and streams of its files, and the
// small helpers that its routines share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stages/common/recio.h"
#include "stages/common/stage.h"

namespace c2 {

// Class codes: class k (1 to 62) is written with the k-th character.
inline constexpr std::string_view kClassCodes =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Table limits.
inline constexpr int kMaxClasses = 62;
inline constexpr int kMaxForms = 3000;      // lines of "B1_DICB"
inline constexpr int kMaxUce = 10000;       // u.c.e. numbers 1 to 10000
inline constexpr int kMaxUceForms = 1000;   // forms of one u.c.e. in "B1_donn.0" (TCL)
inline constexpr int kMaxSortLines = 4000;  // lines of "C2_DICB." that TRI sorts
inline constexpr int kMaxCahRows = 1500;    // rows of the ascending classification
inline constexpr int kMaxNodes = 200;       // nodes of a dendrogram

// Length of the identifier as the routines read it: PROFIL takes 32
// characters, the other routines 30; file names use the first 30.
inline constexpr int kIdLength = 30;
inline constexpr int kLongIdLength = 32;

// The code of class k (1 to 62).
inline char class_code(int k) { return kClassCodes[static_cast<std::size_t>(k - 1)]; }
// The class of a code, 0 when the character is not one.
int class_of_code(char c);

// File names (a dot and the identifier follow those that end with ".").
namespace names {
inline constexpr std::string_view kDonn0 = "B1_donn.0";
inline constexpr std::string_view kDicb = "B1_DICB";
inline constexpr std::string_view kDim = "B1_dim";
inline constexpr std::string_view kTuce = "B1_tuce";
inline constexpr std::string_view kNuce = "B2_nuce.";
inline constexpr std::string_view kC1Rcdh = "C1_rcdh.";
inline constexpr std::string_view kC1Nom = "C1_NOM.";
inline constexpr std::string_view kC2Rcdh = "C2_rcdh.";
inline constexpr std::string_view kRprof = "C2_rprof.";
inline constexpr std::string_view kProfp = "C2_PROFp.";
inline constexpr std::string_view kAntip = "C2_ANTIP.";
inline constexpr std::string_view kC2Dicb = "C2_DICB.";
inline constexpr std::string_view kCatg = "C2_CATG.";
inline constexpr std::string_view kC2Tuce = "C2_TUCE.";
inline constexpr std::string_view kC2Tuci = "C2_TUCI.";
inline constexpr std::string_view kDendro = "C_Dendro.";
inline constexpr std::string_view kResume = "TVR_resume";  // program folder
inline constexpr std::string_view kNvar = "TVR=nvar";      // program folder
}  // namespace names

// Streams of the stage (the frame keeps 6, 7, 29, 51, 84 and 94).
namespace units {
inline constexpr int kDonn0 = 10;
inline constexpr int kDicb = 11;
inline constexpr int kDim = 12;
inline constexpr int kC1Rcdh = 13;
inline constexpr int kC2Rcdh = 14;
inline constexpr int kProfp = 15;
inline constexpr int kAntip = 16;
inline constexpr int kCatg = 17;
inline constexpr int kC2Dicb = 18;
inline constexpr int kRprof = 19;
inline constexpr int kResume = 20;
inline constexpr int kNuce = 21;
inline constexpr int kTuce = 22;
inline constexpr int kC2Tuce = 23;
inline constexpr int kC2Tuci = 24;
inline constexpr int kC1Nom = 25;
inline constexpr int kDendro = 26;
inline constexpr int kNvar = 27;
inline constexpr int kTraceScan = 28;
}  // namespace units

// Every stop of Tvr_C2's own routines carries the marker "C2#".
[[noreturn]] inline void stop(tvr::TextArg message) { tvr::S_ARRET(message, "C2#"); }

// The "C1" line: C11 (columns 3-6) and C12 (from column 10), read with
// "(2x,i4,3x,a)" and C12 cut to `id_length` characters.
struct C1Line {
    int c11 = 0;
    std::string c12;  // id_length characters, blank-padded
};
C1Line read_c1_line(const std::string& line, int id_length = kIdLength);

// The "C2" line, read with "(2x,f4.1,2i4,3x,a)": the chi-square threshold
// C21, the type of reclassification C22 and the option (1, 2, or 3 for any
// other value).
struct C2Line {
    float c21 = 0;
    int c22 = 0;
    int option = 3;
    int option_read = 0;  // as the line holds it
};
C2Line read_c2_line(const std::string& line);

// The identifier as it ends the file names: up to its first blank.
std::string suffix_of(std::string_view c12);
bool is_blank(std::string_view text);

// A classification is double when the two characters that name its tables
// differ; a second character that is not a digit 1 to 9 stands for the first.
bool is_double_classification(std::string_view c12);

// Whether the "TVR_PAR" of the current folder holds a "C1" line; prints
// its lines up to that one and "suff =" with the first character of C12,
// as the stage does before it starts its routines.
bool par_has_c1_line();

// Writes the same record on several streams.
template <class... T>
void write_to(std::initializer_list<int> units, std::string_view layout, const T&... items) {
    for (int u : units) io::write(u, layout, items...);
}
template <class... T>
void list_to(std::initializer_list<int> units, const T&... items) {
    for (int u : units) io::write_list(u, items...);
}

// One u.c.e. of "B1_donn.0": "(20I4)" lines, the record going on over as
// many lines as its m forms need.
struct Donn0Record {
    int ordinal = 0;
    int uce = 0;
    int m = 0;
    std::vector<int> forms;
};
// Reads the next record. Bad when it cannot be read whole; a record of more
// than `limit` forms is returned with m set and no forms read (the caller
// stops): its length cannot be trusted.
io::Rd read_donn0_record(int unit, Donn0Record& record, int limit);

// Opens an input of the stage; stops with "###C2: <name> est introuvable!"
// when it is missing.
void open_input(int unit, const std::string& folder, std::string_view name);

// The analysis folder of the stage's line, once "B1_donn.0" is known to be
// there; stops, naming the file on the screen, when it is not.
std::string folder_with_donn0(const tvr::ParLine& par);

// Appends lines to the trace file: opens it at its end on the trace stream.
void open_trace_for_append();
void close_trace();

}  // namespace c2
