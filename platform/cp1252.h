// Windows-1252, the code page of every file the system reads and writes.
// Only the bytes 0x80-0x9F differ from Latin-1; five of them are unassigned
// and decode to the C1 control of the same value, so that every byte
// survives a round trip.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cp1252 {

// The character a byte stands for.
char32_t to_unicode(unsigned char byte);

// The byte for a character, or -1 when the code page lacks it.
int from_unicode(char32_t ch);

// Text pasted from other programs (PDF exports, word processors,
// spreadsheets) carries characters that stand for characters of the code
// page: a letter followed by combining marks is one letter, a ligature is
// its letters, the modifier apostrophe and the prime are an apostrophe, the
// zero-width characters are nothing. The readers of such text (the corpus
// reader of the segmentation, the editor's check, the notices that count
// what the code page lacks) take them alike through these.

// True for a combining mark (U+0300-U+036F, U+1AB0-U+1AFF, U+1DC0-U+1DFF,
// U+20D0-U+20FF, U+FE20-U+FE2F): it belongs to the letter before it.
constexpr bool is_combining_mark(char32_t ch) {
    return (ch >= 0x0300 && ch <= 0x036F) || (ch >= 0x1AB0 && ch <= 0x1AFF) || (ch >= 0x1DC0 && ch <= 0x1DFF) ||
           (ch >= 0x20D0 && ch <= 0x20FF) || (ch >= 0xFE20 && ch <= 0xFE2F);
}

// The code page's letter for a letter (a byte) and a combining mark after
// it ("e" and U+0301 give "\xE9"), or 0 when the code page has none (the
// mark is then dropped: the letter stays as it is).
unsigned char compose(unsigned char base, char32_t mark);

// A character the code page lacks (from_unicode gives -1) that stands for
// some of its characters: their bytes, written to out (room for 3), and
// their count (0 for a zero-width character). -1 when it stands for none:
// it becomes a blank and counts among the characters the code page lacks.
// Combining marks are not judged here (see compose).
int fold_lacking(char32_t ch, char* out);

// A full-width digit (U+FF10 to U+FF19, typed with an Asian input method)
// is no digit: the corpus readers (the segmentation, the editor's check)
// make it this byte, an unassigned place of the code page that the
// character table reads as a blank, so that a unit's number typed in such
// digits can be said to be none. It counts among the characters the code
// page lacks.
constexpr bool is_fullwidth_digit(char32_t ch) { return ch >= 0xFF10 && ch <= 0xFF19; }
constexpr char kFullWidthDigit = '\x81';

// True when the code page lacks a character and it stands for none of its
// characters (neither a combining mark nor one that fold_lacking folds):
// it becomes a blank.
bool lacks(char32_t ch);

// Windows-1252 bytes to UTF-8.
std::string to_utf8(std::string_view bytes);

// UTF-8 to Windows-1252. A character the code page lacks becomes what it
// stands for (fold_lacking, compose), else a blank counted in *lacking. A byte that is not part of a valid UTF-8
// sequence is kept as it is (it is taken to be Windows-1252 already).
std::string from_utf8(std::string_view utf8, std::size_t* lacking = nullptr);

// True when the bytes form valid UTF-8.
bool is_valid_utf8(std::string_view bytes);

// Length of the valid UTF-8 sequence at s[i] and its character; 0 when the
// bytes there are not a valid sequence.
std::size_t utf8_char_at(std::string_view s, std::size_t i, char32_t& out);

// True when the bytes are valid UTF-8 and hold at least one non-ASCII byte:
// such text from outside is taken to be UTF-8 and converted.
bool looks_like_utf8(std::string_view bytes);

// Converts a text in the source encoding of the programs (UTF-8) to the
// code page; text that is not valid UTF-8 with non-ASCII bytes is returned
// as it is. This is the rule for literals and layouts of the stages.
std::string from_source(std::string_view text);

// How the non-ASCII bytes of a text from outside read as UTF-8.
struct Utf8Census {
    std::size_t characters = 0;  // valid multi-byte characters
    std::size_t invalid = 0;     // bytes that are no part of one
    std::size_t first_invalid = std::string_view::npos;  // offset of the first of those
    std::size_t first_character = std::string_view::npos;  // offset of the first valid multi-byte character
    std::size_t lacking = 0;     // characters of the first kind the code page lacks
};
Utf8Census census_utf8(std::string_view bytes);

// Whether a text from outside is read as UTF-8: a byte-order mark says so;
// else its valid multi-byte characters must outnumber the bytes that are no
// part of one (a Windows-1252 text has hardly any of the first, a UTF-8
// text with a stray or cut byte hardly any of the second). Read as UTF-8,
// each such byte is taken on its own as Windows-1252 (kept as it is).
constexpr bool reads_as_utf8(std::size_t characters, std::size_t invalid, bool bom) {
    return bom || characters > invalid;
}

// A text read as UTF-8 (reads_as_utf8), in valid UTF-8: each byte that is
// no part of a UTF-8 character becomes the character it stands for in
// Windows-1252, as the corpus reader takes it.
std::string valid_utf8(std::string_view bytes);

// What the corpus reader says of a text read as UTF-8 with bytes that are
// no part of a character, and of one read as Windows-1252 that holds UTF-8
// characters all the same (UTF-8, for the console, the report and the
// editor alike).
std::string invalid_bytes_notice(std::size_t count, std::size_t first_line);
// ... and of a text read as UTF-8 holding characters the code page lacks.
std::string lacking_characters_notice(std::size_t count);
std::string utf8_characters_notice(std::size_t count, std::size_t first_line);

// Text that comes from outside the system (a corpus, a file opened in the
// editor), as Windows-1252 bytes.
struct DecodedText {
    std::string text;         // Windows-1252 bytes
    bool was_utf8 = false;    // read as UTF-8 (reads_as_utf8) with non-ASCII bytes
    std::size_t lacking = 0;  // characters that became a blank
    bool had_bom = false;     // a UTF-8 byte-order mark led the text (dropped)
    std::size_t invalid = 0;  // read as UTF-8: bytes taken on their own as Windows-1252
    std::size_t first_invalid_line = 0;  // the line (from 1) of the first of them; 0 when none
};

DecodedText decode_outside_text(std::string_view bytes);

// What makes a file no corpus the system can read: a UTF-16 text (its
// byte-order mark, or NUL bytes at every other place beside characters of
// text), NUL bytes of some other file, or line ends made of a carriage
// return alone. UTF-16 and the line ends are judged from the first bytes,
// NUL bytes anywhere in what is given.
enum class TextFault { None, Utf16, Binary, CrOnlyLineEnds };
TextFault text_fault(std::string_view text);

// What the reader is told for a fault: what the file is and what to do
// (empty for None). One wording for the corpus check and the segmentation.
std::string text_fault_message(TextFault fault);

// Reads a whole file and decodes it; nullopt when it cannot be read.
// The name is resolved ignoring case.
std::optional<DecodedText> read_outside_text(const std::string& path);

}  // namespace cp1252
