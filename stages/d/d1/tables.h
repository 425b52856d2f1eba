// Tvr_D1: the tables, limits, file names and streams shared by its routines.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stages/common/stage.h"
#include "stages/common/table_memory.h"

namespace d1 {

// Limits of the tables.
inline constexpr int kMaxForms = 50000;        // complete forms of "A2_DICO" and "B1_is"
inline constexpr int kMaxReducedForms = 3000;  // reduced-form numbers 0-3000
inline constexpr int kMaxClasses = 62;
inline constexpr int kStarredLimit = 250;    // characters of the starred words of a header
inline constexpr int kFormTextLength = 32;   // a stored form: a blank and the form
inline constexpr int kFormReadLength = 30;   // characters of a form taken from "A2_DICO"
inline constexpr int kUciKeyLength = 9;
inline constexpr int kDistinctLines = 9999;    // CALDIC: distinct lines of "D1_voc."
inline constexpr int kProfWrapColumn = 210;    // CALDIC: an entry ending here closes its line
inline constexpr int kClassLineLength = 1000;  // VOCSP: one class line
inline constexpr int kClassLineDrop = 970;     // VOCSP: entries starting beyond are dropped
inline constexpr int kRankedLines = 20;        // TRIUCE: lines reported per class

// Class n (1-62) has the n-th letter.
inline constexpr std::string_view kClassLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Forms 1 to 9 are these signs (Windows-1252; the eighth is the pound sign).
inline constexpr std::string_view kSeparators = "/,:?!;.\xA3$";

// The class of a letter (1-62), 0 for a blank or any other character.
int class_of_letter(char letter);

// Streams of the stage.
namespace units {
inline constexpr int kDonn = 10;    // "B1_donn"
inline constexpr int kUce = 11;     // "D1_UCE."
inline constexpr int kLet = 12;     // "D1_let."
inline constexpr int kTuce = 13;    // "C2_TUCE."
inline constexpr int kTuci = 14;    // "C2_TUCI."
inline constexpr int kDico = 15;    // "A2_DICO"
inline constexpr int kProf = 16;    // "D1_Prof."
inline constexpr int kVoc = 17;     // "D1_voc."
inline constexpr int kIs = 18;      // "B1_is"
inline constexpr int kDicb = 19;    // "C2_DICB."
inline constexpr int kSorted = 20;  // a class file read by TRIUCE
// The class file of class n is open on kClassFile + n while MUCE writes.
inline constexpr int kClassFile = 100;
}  // namespace units

// The stops of the stage's own routines carry the marker "D1#".
[[noreturn]] inline void stop(tvr::TextArg message) { tvr::S_ARRET(message, "D1#"); }

// The analysis suffix of the "C1" line, read "(2x,i4,3x,a)".
struct C1Line {
    int number = 0;      // columns 3-6
    std::string suffix;  // columns 10-39, 30 characters
    // The suffix as it ends a file name (trailing blanks dropped).
    std::string name() const;
    bool blank() const;
};
C1Line read_c1_line(const tvr::ParLine& c1);

// An input of an earlier step that D1 needs: a missing one stops the stage
// with the file's name (through "SP#", the shared routines' marker), and one
// unlike its seal with the seal's words, before any result is written.
void require_input(std::string_view label, const std::string& path);

// "D1_UCE_" + letter for classes 1-26, "D1_UCE=" + letter for 27-62, then
// "." and the suffix.
std::string class_file_name(int cls, std::string_view suffix);

// What MUCE leaves for CALDIC.
struct D1Tables {
    // Complete forms 1..kMaxForms: the stored text (a blank and the form, or
    // the sign alone) and its length code (negative for a starred word, 0
    // for a form never read, whose text is never used and left unset: the
    // tables are sized for the largest dictionary, and only the pages of
    // the forms read are touched). The three tables by form number share
    // one block: one large page where the system has them.
    tvr::TableVector<std::byte> form_block;
    std::span<int> form_length;
    // Form number to reduced-form number ("B1_is").
    std::span<int> reduced_of_form;
    std::span<std::array<char, kFormTextLength>> form_text;
    int nl = 0;  // the highest form number of "A2_DICO"
    std::size_t reduced_set = 0;  // entries 1..reduced_set set by the last read of "B1_is"
    // Per reduced form 0..kMaxReducedForms: its key digit and its class.
    std::array<int, kMaxReducedForms + 1> key_digit{};
    std::array<int, kMaxReducedForms + 1> reduced_class{};
    // Per class 1..62: the u.c.e. written into its file.
    std::array<int, kMaxClasses + 1> class_count{};
    int marked_total = 0;  // marked occurrences
    int threshold = 0;     // chi2 threshold of the class files
    int min_marked = 0;    // marked forms a u.c.e. needs for its class file

    D1Tables();
    // The tables lie in this object's own block: a copy would share it; a
    // move takes it along.
    D1Tables(const D1Tables&) = delete;
    D1Tables& operator=(const D1Tables&) = delete;
    D1Tables(D1Tables&&) = default;
    D1Tables& operator=(D1Tables&&) = default;
};

}  // namespace d1
