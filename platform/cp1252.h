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

// Windows-1252 bytes to UTF-8.
std::string to_utf8(std::string_view bytes);

// UTF-8 to Windows-1252. A character the code page lacks becomes a blank
// and is counted in *lacking. A byte that is not part of a valid UTF-8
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
