// Recognition of tool words and usual forms by the language tables "TVR_MO"
// and "TVR_FO", with the suffix classes of "TVR_SFX".
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "stages/a/a2/a2_files.h"

namespace a22 {

inline constexpr int kMaxForms = 12000;  // entries of one lookup table
inline constexpr int kMaxKw = 500;       // two-letter gates, closing slot included
inline constexpr int kMaxKww = 50;       // first-letter gates, closing slot included

// A form of 32 columns in a fixed buffer: the lookups over the whole
// dictionary work on it without allocating.
inline constexpr int kFormWidth = 32;
using FormBuf = std::array<char, kFormWidth>;
// The text cut or padded with blanks to 32 columns.
FormBuf to_form(std::string_view text);
inline std::string_view view(const FormBuf& f) { return {f.data(), f.size()}; }
// The form becomes the parts end to end, cut or padded to 32 columns.
void set_form(FormBuf& form, std::initializer_list<std::string_view> parts);
// A lookup over a buffer applied to a form held in a string, which
// becomes 32 columns.
template <class Lookup>
void on_buffer(std::string& form, Lookup lookup) {
    FormBuf f = to_form(form);
    lookup(f);
    form.assign(f.data(), f.size());
}

// The start of the lookups of tool words, usual forms and regular verbs:
// the length of the word (its first blank minus 1), with a final
// apostrophe read as "e". A word of one letter or none (or a form with no
// blank) takes the key "r" and false is returned.
bool open_word(FormBuf& form, int& len, char& key);

// A quick test of "the first n bytes of two texts agree": the first 8
// bytes of an entry (of 8 bytes at least) under a mask of its first
// min(n, 8) bytes.
struct Prefix {
    std::uint64_t head = 0;
    std::uint64_t mask = 0;
    static Prefix of(const char* text, int n);
    bool admits(std::uint64_t form_head) const { return (form_head & mask) == head; }
};
// The first 8 bytes of a form, as Prefix compares them.
std::uint64_t head_of(const char* form);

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
    // find() over a form's first two bytes, read from the table of every
    // pair that close() builds.
    int find_pair(unsigned char c1, unsigned char c2) const;
    bool paired = false;                       // the answers below are built
    std::array<std::int16_t, 256> pair_row{};  // by first byte: its row of answers, -1 for none
    std::vector<std::int16_t> pair_gate;       // rows of 256 answers of find(), by second byte
};

// The lookup table of "TVR_MO" or "TVR_FO", by entry.
struct LookupTable {
    std::vector<char> texts;        // 32 columns each, end to end: the whole form, or the stem
    std::vector<int> length_codes;  // > 0: length of a whole form; <= 0: minus the suffix class
    std::vector<char> keys;
    Gates gates;
    // For the search: the first bytes of each entry and its stem length
    // (its word length).
    std::vector<Prefix> prefixes;
    std::vector<int> stem_lengths;
    int count() const { return static_cast<int>(keys.size()); }
    std::string_view text(int e) const { return {&texts[static_cast<size_t>(e) * kFormWidth], kFormWidth}; }
};

// True when blank + word + blank occurs in the list.
bool in_list(std::string_view list, std::string_view word);

// An ending list ready for in_list(): its blank-delimited words found by
// length and first and last letters instead of a search of the whole list.
class EndingSet {
public:
    EndingSet() = default;
    explicit EndingSet(std::string_view list);
    // in_list(list, word).
    bool contains(std::string_view word) const;

private:
    static unsigned bucket(std::string_view word);
    std::string list_;
    bool two_blanks_ = false;  // the empty word
    struct Word {
        std::uint16_t at;
        std::uint16_t size;
    };
    std::vector<Word> words_;                 // by bucket
    std::array<std::uint16_t, 65> starts_{};  // first word of each bucket; closing slot
};

// The 26 suffix classes "a" to "z" of "TVR_SFX".
struct SuffixClasses {
    std::array<std::string, 26> codes;    // 3 columns
    std::array<std::string, 26> endings;  // 100 columns
    std::array<EndingSet, 26> ending_sets;
};

// Loads the lines of "TVR_MO" (fo = false) or "TVR_FO" (fo = true).
// `line_count`, when known, gives the table its room at once.
void IN_MO(const a2::LineFeed& lines, bool fo, LookupTable& table, size_t line_count = 0);
void IN_MO(const std::vector<std::string>& lines, bool fo, LookupTable& table);

// Loads the lines of "TVR_SFX".
void CHERCH0(const std::vector<std::string>& lines, SuffixClasses& sfx);

// Looks a form (32 columns, rewritten in place) up; sets the key. A form of
// one character is looked up only as a whole form, and takes the key "r"
// when the table does not hold it.
void CHERCH_MOT(std::string& form, char& key, const LookupTable& table, const SuffixClasses& sfx);
void CHERCH_MOT(FormBuf& form, char& key, const LookupTable& table, const SuffixClasses& sfx);

}  // namespace a22
