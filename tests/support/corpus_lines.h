// Lines of corpora for the tests that build corpora line by line: the
// editor's check and the stages must take the same lines.
#pragma once

#include "platform/cp1252.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tvr::testing {

// The text with every line end made CR LF.
inline std::string crlf(const std::string& lf) {
    std::string out;
    for (char c : lf) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// A starred line of `n` characters before its line end, with no trailing
// blank: "****" and starred words.
inline std::string starred_line(std::size_t n) {
    std::string l = "****";
    while (n - l.size() >= 15) l += " *abcdefghij";
    l += " *" + std::string(n - l.size() - 2, 'x');
    return l;
}

// UTF-8 as the editor's text area holds it (UTF-16).
inline std::u16string utf16(std::string_view utf8) {
    std::u16string t;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = c < 0x80 ? 1 : cp1252::utf8_char_at(utf8, i, c);
        i += n == 0 ? 1 : n;
        if (c > 0xFFFF) {
            t += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            t += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            t += static_cast<char16_t>(c);
        }
    }
    return t;
}

}  // namespace tvr::testing
