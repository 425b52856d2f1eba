// Fixed-column helpers shared by the three programs of operation A2, and the
// record of the dictionary of forms that all of them read and write.
#pragma once

#include <string>
#include <string_view>

namespace a2 {

// Text of exactly n bytes: cut, or padded on the right with blanks.
std::string pad(std::string_view s, size_t n);

// 1-based position of the first blank of s, 0 when s has none.
int first_blank(std::string_view s);

// Length of a word held in a blank-padded field: position of its first blank
// minus 1 (the field's own length when it holds no blank).
int word_length(std::string_view s);

bool is_blank(std::string_view s);

// s with its trailing blanks removed.
std::string_view trim_right(std::string_view s);

// Byte i (1-based) of s, a blank beyond its end.
inline char at(std::string_view s, size_t i) { return i >= 1 && i <= s.size() ? s[i - 1] : ' '; }

// Columns a..b (1-based, inclusive) of a record, blank-padded to b - a + 1.
std::string cols(std::string_view line, size_t a, size_t b);

// Integer field read as the stages read "Iw": blanks are ignored, a blank
// field is 0, a sign may lead. False when the field is not a number.
bool read_int(std::string_view field, long& value);
// Hexadecimal field ("Zw").
bool read_hex(std::string_view field, long& value);

// "Iw" and "Zw" output: right-aligned, w asterisks when too wide.
void put_int(std::string& out, long value, int w);
void put_hex(std::string& out, long value, int w);

// One line of the dictionary of forms and of its work files:
// entry number (1-5), frequency (6-10), type letter (11), key letter (15),
// reduced form (17-36), raw form (37-66).
struct DicoRecord {
    long number = 0;
    long frequency = 0;
    char type = ' ';
    char key = ' ';
    std::string reduced;  // 20 columns
    std::string raw;      // up to 32 columns as read
};

// Read with "(2I5,A1,3X,A1,1X,A20,A30)": false when a number is malformed.
bool parse_dico(std::string_view line, DicoRecord& r);
// Write with "(2I5,A1,3X,A1,1X,A20,A30)" (66 columns).
std::string format_dico(const DicoRecord& r);

}  // namespace a2
