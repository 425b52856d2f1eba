// Reduction of the forms that no language table recognised to the stems
// they share, with the suffix list "TVR_SU".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stages/a/a2/a23_lines.h"

namespace a23 {

inline constexpr int kMaxSuffixes = 200;  // entries of one table of "TVR_SU"
inline constexpr int kMaxSection = 9;     // longest ending of a section
inline constexpr int kGroupSlots = 1000;  // a group holds at most 999 forms
static_assert(kMaxSuffixes < 256, "entries of a table are numbered in one byte");

// One table of "TVR_SU". Entries are numbered from 1 (index 0 unused).
struct SuffixTable {
    int count = 0;
    std::vector<std::string> texts{std::string()};  // 10 columns: letters and ending, no dot
    std::vector<int> letters{0};
    std::vector<int> weights{0};
    std::vector<int> polarities{0};
    // The ending part of each entry (its text from the letter after the
    // stem letters on), blank-padded to 10 columns, as two numbers (columns
    // 1-8 and 9-10): what BSUF compares.
    std::vector<std::uint64_t> ending_head{0};
    std::vector<std::uint16_t> ending_tail{0};
    // Sections whose entries all have a valid count of stem letters: BSUF
    // need not check them one by one, and looks up only the entries whose
    // ending has the same hash: first_of[L][hash] is the first such entry
    // of section L, next_of[k] the one after k (0 when none), in table order.
    std::array<bool, 31> checked{};
    static constexpr int kHashes = 32;
    std::array<std::array<std::uint8_t, kHashes>, 31> first_of{};
    std::vector<std::uint8_t> next_of;
    // For each ending length L, the number of entries before section L;
    // entries of section L are start[L] + 1 .. start[L + 1].
    std::array<int, 31> start{};
};

// The suffix tables and the match weight. The weight is one value for the
// whole reduction: a comparison that does not set it leaves the value of
// the one before it, across groups, and the scores count it so.
struct ReducTables {
    SuffixTable table1, table2;
    int weight = 0;
};

// One "a" record of the group being reduced.
struct Slot {
    long number = 0;
    long frequency = 0;
    std::string key_field = "  ";  // columns 14-15
    std::string raw;               // 32 columns
    std::string work;              // 20 columns: first the raw form, then the reduced form
    std::string next_form;         // 20 columns
    int best = 0;
};

// Reads one table from lines[pos] on, leaving pos after it.
void lect(const std::vector<std::string>& lines, size_t& pos, SuffixTable& t);
// Reads table 1 and table 2.
void LEC_SU(const std::vector<std::string>& lines, ReducTables& r);
// The line (from 1) of the suffix list that the last stop of LEC_SU is
// about.
size_t su_stop_line();

// Longest common prefix of two 20-column forms: its length.
int PREF_COM(std::string_view a, std::string_view b);

bool BSUF(ReducTables& r, std::string_view stem, int L, std::string_view ending, int le,
          const SuffixTable& t);
bool SUFF1(ReducTables& r, std::string_view stem, int L, std::string_view ending, int le, int& kind);
bool SUFF2(ReducTables& r, std::string_view stem, int L, std::string_view ending, int le, int& kind);
// Does the form (length lw) match the stem (length L)? Sets kind; may set
// the shared weight.
bool COMPAR(ReducTables& r, std::string_view stem, int L, std::string_view form, int lw, int& kind);

// Reduces the group held in slots[1..last] (slot last + 1 blank); returns
// the number of matches that counted.
int MOTCLE(ReducTables& r, std::vector<Slot>& slots, int last);

// The whole dictionary "A2_dic3", record by record from the source, through
// the reduction: the records of "A2_DICO" as the reduction writes them, into
// `out` (emptied first).
void reduce_dictionary(LineSource& dic3, ReducTables& r, LineBlock& out);

// Length of a form as the reduction takes it: position of its first blank
// minus 1, -1 for a form of 20 characters (it has no valid length).
int form_length(std::string_view form20);

}  // namespace a23
