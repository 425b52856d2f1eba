// Recognition of verb forms: irregular verbs ("TVR_VI", "TVR_FVI") and
// regular stems with their conjugation endings ("TVR_VR", "TVR_SVR").
#pragma once

#include <array>
#include <string>
#include <vector>

#include "stages/a/a2/a22_lookup.h"

namespace a22 {

inline constexpr int kMaxVerbs = 360;

// Irregular verbs and their forms.
struct IrregularTables {
    std::array<std::string, kMaxVerbs + 1> infinitives;  // 20 columns, by verb number
    std::array<char, kMaxVerbs + 1> verb_keys{};
    // By form:
    std::vector<char> texts;  // 32 columns each, end to end
    std::vector<int> lengths;
    std::vector<int> verbs;  // verb number
    Gates gates;
    // The forms by the hash of their 32 columns: the first form of each
    // slot (-1 for none), then the next form of the same slot, in order.
    std::vector<int> slot_first;
    std::vector<int> next_in_slot;
    int count() const { return static_cast<int>(verbs.size()); }
    const char* text(int e) const { return &texts[static_cast<size_t>(e) * kFormWidth]; }
    // The slot of a text of 32 columns.
    size_t slot_of(const char* text) const;
};

// Regular stems and the four lists of conjugation endings.
struct RegularTables {
    std::vector<char> texts;  // 32 columns each, end to end: stem, "+", infinitive ending
    std::vector<int> stem_lengths;
    std::vector<char> keys;
    std::vector<int> conjugations;       // 1 "er", 2 "ir", 3 any other
    std::array<std::string, 4> endings;  // 256 columns each
    std::array<EndingSet, 4> ending_sets;
    Gates gates;
    std::vector<Prefix> prefixes;  // first bytes of each stem, for the search
    int count() const { return static_cast<int>(keys.size()); }
    const char* text(int e) const { return &texts[static_cast<size_t>(e) * kFormWidth]; }
};

// Loads the lines of "TVR_VI" and "TVR_FVI".
// `fvi_lines`, when known, gives the tables their room at once.
void IN_VI(const a2::LineFeed& vi, const a2::LineFeed& fvi, IrregularTables& t, size_t fvi_lines = 0);
void IN_VI(const std::vector<std::string>& vi, const std::vector<std::string>& fvi, IrregularTables& t);
// Looks a form (32 columns) up among the irregular forms.
void CHERCH_VI(std::string& form, char& key, const IrregularTables& t);
void CHERCH_VI(FormBuf& form, char& key, const IrregularTables& t);

// Loads the lines of "TVR_SVR" and "TVR_VR".
// `vr_lines`, when known, gives the tables their room at once.
void IN_VR(const std::vector<std::string>& svr, const a2::LineFeed& vr, RegularTables& t,
           size_t vr_lines = 0);
void IN_VR(const std::vector<std::string>& svr, const std::vector<std::string>& vr, RegularTables& t);
// Looks a form (32 columns) up among the regular stems.
void CHERCH_VR(std::string& form, char& key, const RegularTables& t);
void CHERCH_VR(FormBuf& form, char& key, const RegularTables& t);
// Is the rest of the form after its first s characters a conjugation ending
// of conjugation c? When it is, the form is rewritten and true returned.
bool CONJUG(std::string& form, int s, const std::array<std::string, 4>& endings, int c);
bool CONJUG(FormBuf& form, int s, const std::array<EndingSet, 4>& endings, int c);

}  // namespace a22
