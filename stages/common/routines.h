// Shared sort and numeric routines of the stage programs, and the
// pseudo-random generator that stages B and D share.
//
// Indexes are 0-based in C++: S_TRI returns the 0-based indexes of the keys in
// sorted order. Character positions (first, last) and string lengths keep the
// 1-based counting of the record layouts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tvr {

// ---------------------------------------------------------------------------
// S_TRI: stable bucket sort on the collating order of the stages.

// The 83 characters of the collating order, weights 1 to 83 when ascending.
inline constexpr std::string_view kCollatingAlphabet =
    " 0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ*+=-./<>\",:;!?$%^&()";
inline constexpr int kOtherWeight = 84;  // every byte outside the alphabet, both directions
inline constexpr int kSortWidth = 100;   // S_TRI sees a key through its first 100 characters

// Weight of byte c: its place 1..83 in the alphabet when ascending, 84 minus
// that place when descending; 84 for any other byte.
int collating_weight(unsigned char c, bool ascending);

// The order of the keys by their characters first..last (1-based positions;
// a position beyond a key, or beyond kSortWidth, reads as a blank). Keys equal
// over those positions keep their index order. first > last gives the index
// order. The result holds the 0-based indexes of the keys.
std::vector<int> S_TRI(std::span<const std::string> keys, int first, int last, bool ascending);
std::vector<int> S_TRI(std::span<const std::string_view> keys, int first, int last, bool ascending);
// The same over any key store: key(i) gives key i, 0 <= i < n.
std::vector<int> S_TRI(int n, const std::function<std::string_view(int)>& key, int first, int last,
                       bool ascending);

// ---------------------------------------------------------------------------
// RETRACT: orders and de-duplicates a list of positive integers.

inline constexpr int kRetractLimit = 3000;

// list[0..count) becomes the values above 3000 in their input order (repeats
// kept), then the distinct values 1..bound in ascending order; count is
// updated. marks holds kRetractLimit entries (marks[v - 1] for the value v),
// all 0 between calls. Stops ("SP#") with "### RETRACT : nk > 3000" when
// count > 3000 and "### RETRACT : ll = 0" on a value 0.
void RETRACT(int bound, std::span<int> list, std::span<int> marks, int& count);
// The same with marks of its own; the vector's size is the count.
void RETRACT(int bound, std::vector<int>& list);

// ---------------------------------------------------------------------------
// Small numeric routines (reals are 4-byte floats).

// Signed chi-square of a two-by-two table: a the cell, b and c the margins,
// n the grand total. Positive when the cell is above its expected count.
float S_KHI2(float a, float b, float c, float n);
inline void S_KHI2(float a, float b, float c, float n, float& result) { result = S_KHI2(a, b, c, n); }

inline float S_RATIO(float a, float b, float c) { return a / (b + c); }
inline float S_REEL(float x) { return x; }

// Turns a keyword into a search key: drops its first character (the marker),
// upper-cases "a" to "z", blanks position len and lowers len by one. Stops
// ("SP#") with "### Erreur dans trmM" when len < 2 or len > 32. word is
// blank-padded to len characters when shorter.
void trmM(std::string& word, int& len);

// Position of the last non-blank among the first n characters, 0 when blank.
int S_LONG(std::string_view text, int n);
inline void S_LONG(std::string_view text, int n, int& result) { result = S_LONG(text, n); }

// Blanks the first n texts of an array (std::string, std::array<char, N>, or
// any text type with mutable begin() and end()).
template <class T>
void S_BLANC(std::span<T> texts, int n) {
    for (int i = 0; i < n && i < static_cast<int>(texts.size()); ++i)
        std::fill(std::begin(texts[i]), std::end(texts[i]), ' ');
}
inline void S_BLANC(std::span<char> chars, int n) {
    std::fill_n(chars.begin(), std::clamp(n, 0, static_cast<int>(chars.size())), ' ');
}

// Sets the first n elements of an array of integers or reals to 0 (S_RAZ1,
// S_RAZ2) or to value (S_INIT1 to S_INIT4): the same operation under the
// names the stages call.
template <class T>
requires std::is_arithmetic_v<T>
void S_INIT1(std::span<T> a, int n, T value) {
    std::fill_n(a.begin(), std::clamp(n, 0, static_cast<int>(a.size())), value);
}
template <class T>
requires std::is_arithmetic_v<T>
void S_INIT2(std::span<T> a, int n, T value) { S_INIT1(a, n, value); }
template <class T>
requires std::is_arithmetic_v<T>
void S_INIT3(std::span<T> a, int n, T value) { S_INIT1(a, n, value); }
template <class T>
requires std::is_arithmetic_v<T>
void S_INIT4(std::span<T> a, int n, T value) { S_INIT1(a, n, value); }
template <class T>
requires std::is_arithmetic_v<T>
void S_RAZ1(std::span<T> a, int n) { S_INIT1(a, n, T{}); }
template <class T>
requires std::is_arithmetic_v<T>
void S_RAZ2(std::span<T> a, int n) { S_INIT1(a, n, T{}); }

// Moves a text left to its first non-blank character, blank-padded.
void S_CADRE_G(std::string& text);

// ---------------------------------------------------------------------------
// Pseudo-random generator of the stages (minimal standard of Park and Miller,
// multiplier 48271, modulus 2^31 - 1, Schrage's decomposition in 32 bits).
// The caller holds the seed; each draw replaces it by the next value and
// returns that value divided by 2^31 as a 4-byte real (between 0 and 1).
float random_draw(std::int32_t& seed);

}  // namespace tvr
