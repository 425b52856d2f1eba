// Tvr_C3: what the analysis reads: its plan lines, the trace values of
// Tvr_C2, the classes of "C2_rprof." and the rows of "C2_DICB.".
#pragma once

#include <string>
#include <vector>

#include "stages/c/c3/out.h"
#include "stages/c/c3/tables.h"

namespace c3 {

// Streams of the stage.
namespace units {
inline constexpr int kDicb = 10;     // "C2_DICB." + suffix
inline constexpr int kRprof = 11;    // "C2_rprof." + suffix
inline constexpr int kListing = 12;  // "C3_AFC." + suffix
}  // namespace units

inline constexpr int kSuffixLength = 30;

// The suffix of the "C1" line, read "(2x,i4,3x,a)": the 30-character field
// from column 10, and the name part (up to its first blank).
struct Suffix {
    std::string field;  // kSuffixLength characters
    std::string name;   // "" when blank
};
Suffix read_suffix(const std::string& c1_line);

// The six integers of the "C3" line, read "(2x,6i4)", as they stand.
Params read_c3_line(const std::string& c3_line);

// The defaults: C31 exactly 0 becomes max(u / 400, 8); C32 of 0 or below
// max(u / 30, 10); C33 of 0 or below max(u / 100, 6).
Params with_defaults(Params p, int u);

// A trace value of Tvr_C2 read "(5x,a,1x,i5)": the suffix field and the
// number. A blank or unreadable line gives a blank field and 0.
struct TraceCount {
    std::string suffix;  // kSuffixLength characters
    int count = 0;
};
TraceCount read_trace_count(const std::string& line);

// The classes of "C2_rprof.": line 1 (62 characters, the code of each kept
// class, blank for a dropped one), line 2 the number of classes n and the
// u.c.e. of each.
struct Classes {
    std::string codes;  // 62 characters
    int n = 0;
    std::vector<double> uce;  // n entries
};
// Reads an open unit. False when the lines cannot be read.
bool read_rprof(int unit, Classes& classes);

// The retention of the classes: a class whose code is blank or whose
// u.c.e. are fewer than min_uce gets 0 u.c.e. and its code blanked in the
// kept list. Returns the number of kept classes.
int retain_classes(Classes& classes, int min_uce, const Out& out);

// One line of "C2_DICB." read "(4X,I4,A1,A1,I1,1X,A1,1X,A19,1X,(62F5.0))".
struct DicbLine {
    int freq = 0;
    char type = ' ';
    char class_code = ' ';
    int level = 0;
    char category_key = ' ';
    std::string word;            // 19 characters
    std::vector<double> counts;  // n entries
};
// Ok, End, or Bad for a line that cannot be read.
io::Rd read_dicb_line(int unit, int n, DicbLine& line);

// The rows of "C2_DICB." (open on units::kDicb) into the tables, each
// stored row's data line written into the listing; the columns are made
// for the n classes. Stops on a 3001st row.
void read_rows(int unit, const Classes& classes, const Params& p, AfcTables& t, const Out& out);

// What a classification of small classes leaves to the factor analysis when
// nothing is left: the classes (before C32), the thresholds and the highest
// frequency of an analysed form.
struct Shortage {
    int classes = 0;
    int largest = 0;   // u.c.e. of the largest class
    int smallest = 0;  // u.c.e. of the smallest class
    int kept = 0;      // classes of C32 u.c.e. or more
    int c31 = 0;
    int c32 = 0;
    int highest_form_freq = 0;
};
// The lowest C31 that the stop asks for: forms seen fewer times say little.
inline constexpr int kAdvisedC31 = 4;
// The end of the stop's message: its cause in the user's words (" : trop
// peu de classes pour l'analyse factorielle : ...") and the values of C31
// and C32 that keep classes and forms for it, with the step to run again.
std::string too_little_for_afc(const Shortage& s);
// What the run says when C32 keeps two classes alone, which leave no factor
// analysis (UTF-8, one line): the treatment (result suffix, "121"), its
// cause, and the C32 that keeps a third class, given the u.c.e. of each
// class. It opens with protocol::kNoFactorMapOpening and the treatment.
std::string two_classes_for_afc(const std::string& treatment, const std::vector<int>& class_uce, int c32);

}  // namespace c3
