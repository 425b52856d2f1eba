// The repeated segments (Tvr_D21 to Tvr_D24): the names of their files, the
// limits of their tables and the helpers the four programs share.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "stages/common/stage.h"

namespace d2 {

// One spelling per file of the chain, for every writer and reader.
namespace names {
inline constexpr std::string_view kB1Cple = "B1_cple";
inline constexpr std::string_view kB1Dicb = "B1_DICB";
inline constexpr std::string_view kCple = "D2_cple";
inline constexpr std::string_view kCpl0 = "D2_cpl0";
inline constexpr std::string_view kDicbc = "D2_DICBC";
inline constexpr std::string_view kSccr = "D2_sccr.";    // + identifier
inline constexpr std::string_view kSccrm = "D2_sccrm.";  // + identifier
inline constexpr std::string_view kSr = "D2_SR";         // segments of the whole text
inline constexpr std::string_view kSrClass = "D2_SR.";   // + identifier
inline constexpr std::string_view kScm = "D2_SCM.";      // + identifier
inline constexpr std::string_view kTuce = "C2_TUCE.";    // + identifier
inline constexpr std::string_view kLet = "D1_let.";      // + identifier
inline constexpr std::string_view kFile19 = "file_19";   // program folder
}  // namespace names

// The keys that "file_19" hands from one sort to the next.
namespace keys {
inline constexpr std::string_view kCpl0 = "D2_cpl0";
inline constexpr std::string_view kSccr = "D2_sccr";
inline constexpr std::string_view kSccr2 = "D2_sccr2";
}  // namespace keys

// Streams of the chain (the frame keeps 1, 6, 7, 29, 51, 84 and 94).
namespace units {
inline constexpr int kFile19 = 19;
inline constexpr int kB1Cple = 20;
inline constexpr int kCpl0 = 21;
inline constexpr int kCple = 22;
inline constexpr int kDicbc = 23;
inline constexpr int kDicb = 24;
inline constexpr int kSccr = 25;
inline constexpr int kSccrm = 26;
inline constexpr int kTuce = 27;
inline constexpr int kSort = 28;
inline constexpr int kSr = 30;
inline constexpr int kScm = 31;
inline constexpr int kLet = 32;
}  // namespace units

// Limits of the tables.
inline constexpr int kMaxCouples = 100000;  // about as many couples kept from "B1_cple"
inline constexpr int kMaxRepeatedCouples = 50000;
inline constexpr int kFirstThreshold = 3;  // a couple must occur 4 times to be repeated
inline constexpr int kMaxWords = 2000;     // word texts of "B1_DICB", word numbers
inline constexpr int kWordLength = 20;
inline constexpr int kMaxRetained = 2000;    // retained couples of "D2_DICBC"
inline constexpr int kMaxChain = 2000;       // couples of one chain
inline constexpr int kMaxSegmentWords = 8;   // words of a written run
inline constexpr int kMaxUce = 10000;        // u.c.e. numbers of the class table
inline constexpr int kMaxClass = 62;
inline constexpr int kTri32Width = 32;
inline constexpr int kTri64Width = 64;
inline constexpr int kWordField = 24;  // eight word numbers, three hexadecimal columns each
// Largest counts that fit the columns of the files: "(Z4,Z6)" of "D2_cpl0",
// "(i2,i4,1x,a)" of "D2_SR", "(i2,i2,i3,1x,a)" of "D2_SR.".
inline constexpr int kMaxCpl0Count = 0xFFFF;
inline constexpr int kMaxSrCount = 9999;
inline constexpr int kMaxSrClassCount = 999;

// A couple of words a (first) and b (second), numbers 1 to 2000, coded as
// a × 2000 + b. Decoding takes b in 1..2000, so that a second word numbered
// 2000 decodes (the code of (a, 2000) is that of "(a + 1, 0)" read naively).
inline constexpr int kCoupleBase = 2000;
inline constexpr int couple_code(int a, int b) { return a * kCoupleBase + b; }
struct Couple {
    int a = 0;
    int b = 0;
};
Couple decode_couple(int code);
// Both words are word numbers 1 to 2000.
bool couple_is_valid(const Couple& c);

// A hexadecimal field as the layout's Z descriptor reads it, blanks
// ignored (columns beyond the record are blank); false when it holds
// anything else.
bool hex_field(std::string_view rec, std::size_t offset, std::size_t width, int& out);

// The plan line "C1" and the identifier C12 (columns 10-39) up to its first
// blank; c12 is empty when the identifier is blank.
struct C1Line {
    tvr::ParLine par;
    std::string c12;
    std::string analysis_folder() const { return par.analysis_folder(); }
};
C1Line read_c1();
// The first integer of the plan line "D2" (D21, columns 3-6).
int read_d21();

// The word texts of "B1_DICB" (20 characters each, index 1 = word 1), read
// up to the first starred word or the end of the file on `unit`, which is
// open. A 2001st word stops with `too_many` and `marker`.
std::vector<std::string> read_word_texts(int unit, tvr::TextArg too_many, std::string_view marker);

// The text of a run of words from its 24-character word field (eight
// hexadecimal fields of 3 columns; the fields after the last word blank):
// the words separated by one blank and followed by two blanks. words gives
// the texts (index 1 = word 1); a word number outside 1 to 2000 is reported
// on the console and left out. m receives the number of fields before the
// first blank one.
std::string segment_text(std::string_view word_field, const std::vector<std::string>& words, int& m);

// A record "(i7)" of the couple files "B1_cple" and "D2_cple" (a couple
// code, or minus a u.c.e. number before each chain): read as
// io::read_more(unit, "(i7)", v) reads it (false at the end of the file, a
// malformed record stops the stage) and written as io::write(unit, "(i7)",
// v) writes it. The files hold a million of them: the usual record is
// taken and put straight in the unit's buffer.
bool read_couple_record(int unit, int& v);
void write_couple_record(int unit, int v);

// Rewrites "file_19" of the program folder with the single line `key`.
void write_file19(std::string_view key);

// The first line of "file_19" (40 characters, trailing blanks removed).
// A missing or empty file stops with "SP#".
std::string read_file19_key();

}  // namespace d2
