/*
 * Converts text between Windows-1252 and UTF-8, and judges in which of the two a text from outside
 * is written. The strict decoder utf8_char_at serves the validity test, the census, the repair and
 * the conversion to the code page alike, so they agree on which bytes form a character. On the way
 * to the code page a character is tried in a fixed order: its own byte, a mark joined to the
 * letter before it, a fold to other letters, then a blank. decode_outside_text takes the census
 * first, and only then converts the text or leaves it as it is. No state is kept between calls.
 */
#include "cp1252.h"

#include <algorithm>
#include <cstring>

#include "file_read.h"
#include "files.h"

namespace cp1252 {
namespace {

// The characters of 0x80-0x9F; the unassigned places keep their C1 control.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The lead byte tells the length and each following byte carries six bits: U+20AC gives E2 82 AC.
// The range is not checked here; the callers pass what to_unicode returns.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The letters of the code page written as a base letter and one
// combining mark: the composed byte, its base and its mark.
struct Composition {
    unsigned char composed;
    char base;
    char16_t mark;
};
// Each pair of base and mark stands here once, so the order of the rows does not matter to
// compose. The bases are all ASCII letters: a letter that already has its accent matches no row.
constexpr Composition kCompositions[] = {
    {0xC0, 'A', 0x300}, {0xC1, 'A', 0x301}, {0xC2, 'A', 0x302}, {0xC3, 'A', 0x303}, {0xC4, 'A', 0x308},
    {0xC5, 'A', 0x30A}, {0xC7, 'C', 0x327}, {0xC8, 'E', 0x300}, {0xC9, 'E', 0x301}, {0xCA, 'E', 0x302},
    {0xCB, 'E', 0x308}, {0xCC, 'I', 0x300}, {0xCD, 'I', 0x301}, {0xCE, 'I', 0x302}, {0xCF, 'I', 0x308},
    {0xD1, 'N', 0x303}, {0xD2, 'O', 0x300}, {0xD3, 'O', 0x301}, {0xD4, 'O', 0x302}, {0xD5, 'O', 0x303},
    {0xD6, 'O', 0x308}, {0xD9, 'U', 0x300}, {0xDA, 'U', 0x301}, {0xDB, 'U', 0x302}, {0xDC, 'U', 0x308},
    {0xDD, 'Y', 0x301}, {0x9F, 'Y', 0x308}, {0x8A, 'S', 0x30C}, {0x8E, 'Z', 0x30C},
    {0xE0, 'a', 0x300}, {0xE1, 'a', 0x301}, {0xE2, 'a', 0x302}, {0xE3, 'a', 0x303}, {0xE4, 'a', 0x308},
    {0xE5, 'a', 0x30A}, {0xE7, 'c', 0x327}, {0xE8, 'e', 0x300}, {0xE9, 'e', 0x301}, {0xEA, 'e', 0x302},
    {0xEB, 'e', 0x308}, {0xEC, 'i', 0x300}, {0xED, 'i', 0x301}, {0xEE, 'i', 0x302}, {0xEF, 'i', 0x308},
    {0xF1, 'n', 0x303}, {0xF2, 'o', 0x300}, {0xF3, 'o', 0x301}, {0xF4, 'o', 0x302}, {0xF5, 'o', 0x303},
    {0xF6, 'o', 0x308}, {0xF9, 'u', 0x300}, {0xFA, 'u', 0x301}, {0xFB, 'u', 0x302}, {0xFC, 'u', 0x308},
    {0xFD, 'y', 0x301}, {0xFF, 'y', 0x308}, {0x9A, 's', 0x30C}, {0x9E, 'z', 0x30C},
};

}  // namespace

// The caller must give i < s.size(), as the first byte is read unchecked. `out` is written only on
// success, so it must not be read when the result is 0. "\xC3\xA9" starts with v = 3, then (3 <<
// 6) | 0x29 gives 0xE9, with length 2.
std::size_t utf8_char_at(std::string_view s, std::size_t i, char32_t& out) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) {
        out = c;
        return 1;
    }
    std::size_t n;
    char32_t v;
    char32_t min;
    // C0 and C1 are left out because they could only start an overlong form of an ASCII character;
    // F5 and above would pass U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        v = c & 0x1F;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        v = c & 0x0F;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        v = c & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut by the end of the text is refused before its missing bytes are read.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        v = (v << 6) | (b(i + k) & 0x3F);
    }
    // The lead byte alone does not rule out every bad form: E0 80 80 has the right shape but gives
    // 0, below its minimum of 0x800; ED A0 80 gives the surrogate U+D800, and F4 90 80 80 gives
    // U+110000.
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    out = v;
    return n;
}

char32_t to_unicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
    return byte;
}

// Outside 0x80-0x9F the byte equals the character. The C1 controls of the five unassigned places
// are found in the table too (U+0081 gives 0x81), which keeps the round trip whole; U+0080 is not
// in it and gives -1.
int from_unicode(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<int>(ch);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == ch) return 0x80 + i;
    return -1;
}

unsigned char compose(unsigned char base, char32_t mark) {
    for (const Composition& c : kCompositions)
        if (c.mark == mark && static_cast<unsigned char>(c.base) == base) return c.composed;
    return 0;
}

// The result 0 means "known, and worth no byte", which callers must keep apart from -1. The bytes
// in `out` have no closing NUL: only the count tells where they end.
int fold_lacking(char32_t ch, char* out) {
    switch (ch) {
        // Zero-width space, non-joiner, joiner, word joiner, and the
        // byte-order mark inside a text (a zero-width no-break space).
        case 0x200B:
        case 0x200C:
        case 0x200D:
        case 0x2060:
        case 0xFEFF:
            return 0;
        // The modifier letter apostrophe and the prime, typed or set for
        // an apostrophe.
        case 0x02BC:
        case 0x2032:
            out[0] = '\'';
            return 1;
        default:
            break;
    }
    // Ligatures: ff, fi, fl, ffi, ffl, long s t, st; IJ and ij.
    static constexpr const char* kLigatures[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    const char* letters = nullptr;
    // The table follows the order of the code points: U+FB03 is at index 3, "ffi". These
    // three-letter ligatures set the room that `out` needs.
    if (ch >= 0xFB00 && ch <= 0xFB06) letters = kLigatures[ch - 0xFB00];
    if (ch == 0x0132) letters = "IJ";
    if (ch == 0x0133) letters = "ij";
    if (!letters) return -1;
    int n = 0;
    for (; letters[n] != '\0'; ++n) out[n] = letters[n];
    return n;
}

std::string to_utf8(std::string_view bytes) {
    // Most texts are plain ASCII, the same bytes in both encodings.
    std::size_t ascii = 0;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    if (ascii == bytes.size()) return std::string(bytes);
    std::string out;
    // The reserve is only a guess at the growth: a high byte takes two or three bytes in UTF-8,
    // and the string still grows when there are many.
    out.reserve(bytes.size() + bytes.size() / 8);
    out.append(bytes.substr(0, ascii));
    for (char c : bytes.substr(ascii)) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x80)
            out += c;
        else
            append_utf8(out, to_unicode(u));
    }
    return out;
}

std::string from_utf8(std::string_view utf8, std::size_t* lacking) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t missing = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        auto u = static_cast<unsigned char>(utf8[i]);
        if (u < 0x80) {
            out += utf8[i++];
            continue;
        }
        char32_t ch;
        std::size_t n = utf8_char_at(utf8, i, ch);
        // Only one byte is passed over, so that a valid character starting right after a stray
        // byte is still recognised.
        if (n == 0) {  // not UTF-8: the byte is taken as it is
            out += utf8[i++];
            continue;
        }
        i += n;
        int b = from_unicode(ch);
        if (b >= 0) {
            out += static_cast<char>(b);
            continue;
        }
        // This test must come before the fold, which answers -1 for a mark and would turn it into
        // a blank.
        if (is_combining_mark(ch)) {
            // The mark changes the byte already written: "e" then U+0301 leaves the single byte
            // E9. A second mark finds E9, which is no base in the table, and is dropped; so is a
            // mark with nothing before it. Dropped marks are not counted as missing.
            const unsigned char c = out.empty() ? 0 : compose(static_cast<unsigned char>(out.back()), ch);
            if (c != 0) out.back() = static_cast<char>(c);
            continue;
        }
        char folded[3];
        const int k = fold_lacking(ch, folded);
        if (k >= 0) {
            // With k = 0, for a zero-width character, nothing is appended and nothing is counted.
            out.append(folded, static_cast<std::size_t>(k));
        } else {
            out += ' ';
            ++missing;
        }
    }
    if (lacking) *lacking = missing;
    return out;
}

// An empty text is valid, and so is plain ASCII; looks_like_utf8 adds the need for a high byte.
bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t ch;
        std::size_t n = utf8_char_at(bytes, i, ch);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

bool looks_like_utf8(std::string_view bytes) {
    bool high = false;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            high = true;
            break;
        }
    return high && is_valid_utf8(bytes);
}

std::string from_source(std::string_view text) {
    if (!looks_like_utf8(text)) return std::string(text);
    return from_utf8(text);
}

// These are the same three tests as in from_utf8, so that the census counts just the characters
// which become a blank there. A change to one must be made in the other.
bool lacks(char32_t ch) {
    char folded[3];
    return from_unicode(ch) < 0 && !is_combining_mark(ch) && fold_lacking(ch, folded) < 0;
}

// A broken sequence counts once for each of its bytes, not once in all: E2 82 followed by "a" adds
// two to `invalid`. The offsets are bytes into the given text and stay npos when nothing of their
// kind is found.
Utf8Census census_utf8(std::string_view bytes) {
    Utf8Census c;
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t ch;
        const std::size_t n = utf8_char_at(bytes, i, ch);
        if (n == 0) {
            if (c.invalid++ == 0) c.first_invalid = i;
            ++i;
            continue;
        }
        if (c.characters++ == 0) c.first_character = i;
        if (lacks(ch)) ++c.lacking;
        i += n;
    }
    return c;
}

// Valid sequences are copied unchanged, even for characters the code page lacks. A lone E9 becomes
// C3 A9, so the result can be longer than the input and offsets into one do not fit the other.
std::string valid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 64);
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char32_t ch;
        const std::size_t n = b < 0x80 ? 1 : utf8_char_at(bytes, i, ch);
        if (n == 0) {
            append_utf8(out, to_unicode(b));
            ++i;
            continue;
        }
        out.append(bytes.substr(i, n));
        i += n;
    }
    return out;
}

std::string invalid_bytes_notice(std::size_t count, std::size_t first_line) {
    return "Octets hors UTF-8 (lus chacun en Windows-1252) : " + std::to_string(count) +
           ", le premier à la ligne " + std::to_string(first_line);
}

std::string lacking_characters_notice(std::size_t count) {
    return "Caractères absents de Windows-1252 (remplacés par un blanc) : " + std::to_string(count);
}

std::string utf8_characters_notice(std::size_t count, std::size_t first_line) {
    return "Caractères UTF-8 dans un corpus lu en Windows-1252 (chacun lu comme deux caractères ou plus) : " +
           std::to_string(count) + ", le premier à la ligne " + std::to_string(first_line);
}

// The census is taken on the text without its byte-order mark, which would otherwise count as a
// valid character itself.
DecodedText decode_outside_text(std::string_view bytes) {
    DecodedText d;
    // Editors on Linux and Windows may lead a UTF-8 file with a byte-order
    // mark; it is not part of the text (a first line "&..." must stay one).
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    d.had_bom = bytes.substr(0, 3) == bom;
    const std::string_view text = d.had_bom ? bytes.substr(3) : bytes;
    const Utf8Census c = census_utf8(text);
    // Plain ASCII comes out here as well, since 0 > 0 is false: its bytes are the same in both
    // encodings. A tie, such as one valid character and one stray byte, also stays Windows-1252.
    if (!reads_as_utf8(c.characters, c.invalid, d.had_bom)) {
        d.text.assign(bytes);
        return d;
    }
    d.was_utf8 = d.had_bom || c.characters > 0;
    // Taken from the census, which is why from_utf8 is called without its counter below.
    d.lacking = c.lacking;
    d.text = from_utf8(text);
    d.invalid = c.invalid;
    if (c.invalid > 0)
        d.first_invalid_line =
            1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(c.first_invalid), '\n'));
    return d;
}

std::optional<DecodedText> read_outside_text(const std::string& path) {
    const fsx::FileRead read = fsx::read_file(path);
    if (!read.ok()) return std::nullopt;
    return decode_outside_text(read.bytes);
}

// The order of the tests matters: UTF-16 is looked for before Binary, because Latin text in UTF-16
// is full of NUL bytes and would be called binary.
TextFault text_fault(std::string_view text) {
    const std::string_view head = text.substr(0, 65536);
    if (head.size() >= 2 && ((head[0] == '\xFF' && head[1] == '\xFE') || (head[0] == '\xFE' && head[1] == '\xFF')))
        return TextFault::Utf16;
    // Index 0 counts the even offsets and index 1 the odd ones, that is, the two sides of the
    // 16-bit pairs.
    std::size_t nul[2] = {0, 0};
    std::size_t printable[2] = {0, 0};
    const std::size_t n = std::min<std::size_t>(head.size(), 4096);
    for (std::size_t i = 0; i < n; ++i) {
        if (head[i] == '\0') ++nul[i % 2];
        if (static_cast<unsigned char>(head[i]) >= 0x20) ++printable[i % 2];
    }
    // Latin text in UTF-16 has a NUL for nearly every character, all on
    // the same side of the pairs, and mostly characters of text beside them
    // (a run of NUL and line feed is no text at all).
    const std::size_t pairs = n / 2;
    // "Bonjour" and a line feed in little-endian UTF-16 make 8 pairs: nul[1] is 8 and nul[0] is 0,
    // 8 * 4 reaches 8 * 3, and the side without NUL has 7 printable bytes, of which 7 * 2 reaches
    // 8. NUL bytes on both sides rule UTF-16 out here.
    if (pairs >= 2 && (nul[0] + nul[1]) * 4 >= pairs * 3 && (nul[0] == 0 || nul[1] == 0) &&
        printable[nul[0] == 0 ? 0 : 1] * 2 >= pairs)
        return TextFault::Utf16;
    // The whole text is searched, not just the head, so a NUL far into a large file is still
    // found.
    if (std::memchr(text.data(), '\0', text.size()) != nullptr) return TextFault::Binary;
    // A single line feed in the head is enough for the line ends to pass, and so is a head with no
    // line end at all.
    if (head.find('\r') != std::string_view::npos && head.find('\n') == std::string_view::npos)
        return TextFault::CrOnlyLineEnds;
    return TextFault::None;
}

std::string text_fault_message(TextFault fault) {
    switch (fault) {
        case TextFault::None:
            return {};
        case TextFault::Utf16:
            return "Le fichier est codé en UTF-16 : enregistrez-le en UTF-8 ou en Windows-1252, avec des fins de "
                   "ligne ordinaires";
        case TextFault::Binary:
            return "Le fichier contient des octets nuls : ce n'est pas un texte ; enregistrez le corpus en texte "
                   "brut, en UTF-8 ou en Windows-1252";
        case TextFault::CrOnlyLineEnds:
            return "Les lignes du fichier ne finissent que par un retour chariot (CR) : enregistrez-le en UTF-8 "
                   "ou en Windows-1252, avec des fins de ligne ordinaires (CR LF ou LF)";
    }
    return {};
}

}  // namespace cp1252
