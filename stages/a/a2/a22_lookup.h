// Recognition of tool words and usual forms by the language tables "TVR_MO"
// and "TVR_FO", with the suffix classes of "TVR_SFX".
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace a22 {

inline constexpr int kMaxForms = 12000;  // entries of one lookup table
inline constexpr int kMaxKw = 500;       // two-letter gates, closing slot included
inline constexpr int kMaxKww = 50;       // first-letter gates, closing slot included

// Two levels of gates over a table whose entries sharing their first two
// characters are consecutive. Entries and gates are numbered from 0 here;
// each list ends with its closing slot.
struct Gates {
    std::vector<std::string> kw_label;  // two characters per gate
    std::vector<int> kw_start;          // first entry of each gate; closing slot = entry count
    std::string kww_label;              // first letter of each first-letter gate
    std::vector<int> kww_start;         // first two-letter gate of each letter; closing = kw count

    // Opens the gates that an entry (or record) with this text needs; the
    // gate starts at entry `first_entry`.
    void open_for(std::string_view text, int first_entry);
    // Adds the closing slots.
    void close(int entry_count);
    int kw_count() const { return static_cast<int>(kw_start.size()); }
    int kww_count() const { return static_cast<int>(kww_start.size()); }
    // Two-letter gate of the form's first two characters: -1 when its first
    // letter has no gate, -2 when the letter has one but not the pair.
    int find(std::string_view form) const;
};

// The lookup table of "TVR_MO" or "TVR_FO".
struct LookupTable {
    std::vector<std::string> forms;  // 32 columns: the whole form, or the stem
    std::vector<int> length_codes;   // > 0: length of a whole form; <= 0: minus the suffix class
    std::vector<char> keys;
    Gates gates;
};

// The 26 suffix classes "a" to "z" of "TVR_SFX".
struct SuffixClasses {
    std::array<std::string, 26> codes;    // 3 columns
    std::array<std::string, 26> endings;  // 100 columns
};

// Loads the lines of "TVR_MO" (fo = false) or "TVR_FO" (fo = true).
void IN_MO(const std::vector<std::string>& lines, bool fo, LookupTable& table);

// Loads the lines of "TVR_SFX".
void CHERCH0(const std::vector<std::string>& lines, SuffixClasses& sfx);

// Looks a form (32 columns, rewritten in place) up; sets the key.
void CHERCH_MOT(std::string& form, char& key, const LookupTable& table, const SuffixClasses& sfx);

// True when blank + word + blank occurs in the list.
bool in_list(std::string_view list, std::string_view word);

}  // namespace a22
